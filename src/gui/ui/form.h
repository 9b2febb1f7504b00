#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace korva::ui {

// A window of the program with the life of the original design's forms:
//  - load: once, the first time the window is shown (showForm());
//  - activate: each time the window becomes the program's active window
//    coming from another of the program's windows (not when the user merely
//    switches back from another program, nor after a message box);
//  - unload: when the window closes, unless the whole program is ending, in
//    which case windows close without their closing steps.
// A closed window is deleted; showing it again loads a new one.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Loads the window if needed, shows it and makes it the active window.
    void showForm();
    // Shows the window modally: returns when it has closed.
    void showModal();
    // Closes the window (its unload steps run).
    void unloadForm();

    bool isLoaded() const { return m_loaded; }

    // The window that opened this one and comes back when it closes; none
    // (or one already closed) brings back the main menu.
    void setReturnWindow(Form *opener) { m_returnWindow = opener; }
    Form *returnWindow() const { return m_returnWindow.data(); }

    // The window most recently activated (tests use it to follow navigation).
    static Form *lastActivated();

    // The button that Escape presses (the window's Cancel). Without one,
    // Escape closes a dialog and does nothing in other windows.
    void setCancelButton(QAbstractButton *button) { m_cancelButton = button; }
    // Presses a button from the keyboard as a click would: the focus moves
    // to it first (so that the control left runs its checks), and the button
    // is pressed only when it got the focus and can be pressed.
    static void pressFromKeyboard(QAbstractButton *button);

Q_SIGNALS:
    void activated();
    void unloaded();

protected:
    // Shows the window that opened this one, or the main menu when that one
    // has gone (createMenu: also when the main menu is not loaded).
    void showReturnWindow(bool createMenu = false);

    virtual void onLoad() {}
    virtual void onActivate() {}
    // Return false to keep the window open (for example after a question).
    virtual bool onQueryUnload() { return true; }
    virtual void onUnload() {}

    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Keys the focused control left alone: in a dialog Enter presses the
    // focused button or else the default one; Escape cancels.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    void releaseQueries();
    bool isDialog() const { return windowType() == Qt::Dialog; }
    QPointer<Form> m_returnWindow;
    QPointer<QAbstractButton> m_cancelButton;
    bool m_loaded = false;
    bool m_unloading = false;
};

} // namespace korva::ui

#pragma once

#include <QObject>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace korva::ui {
class Form;
}

namespace korva {

// "Work Order #:" and its box (txtFindWO) on a window that opens a work order
// by its number, typed or scanned from a printed form's barcode (ten
// zero-padded digits, then Enter). Enter opens that work order in the editor:
// the window hides and comes back when the editor closes, and the box is
// emptied. Enter never reaches the window, so no default button is pressed.
class WorkOrderFinder : public QObject
{
    Q_OBJECT
public:
    explicit WorkOrderFinder(ui::Form *window);

    // The box (txtFindWO), which the window's tab order takes in.
    QLineEdit *box() const { return m_box; }

    // The label and the box side by side, kept to the right, for the window's
    // layout.
    QHBoxLayout *row() const;

    // Enter in the box: opens the work order it names, or tells the clerk
    // why not and leaves the text selected for the next try.
    void find();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refuse(const QString &text);

    ui::Form *m_window;
    QLabel *m_label;
    QLineEdit *m_box;
};

} // namespace korva

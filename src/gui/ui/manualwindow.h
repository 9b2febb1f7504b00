#pragma once

#include "manual/manualbook.h"
#include "ui/form.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace korva::ui {

// The manual in a window of its own: the contents on the left, a page on the
// right, links followed as in a browser, Back and Forward, and a search within
// the page. F1 in any window opens it at that window's page.
class ManualWindow : public Form
{
    Q_OBJECT
public:
    ManualWindow();

    // Opens the manual at the page of a window (the contents when it has none).
    static ManualWindow *openFor(const QString &windowName);
    // Shows a page of the manual ("complaint-list.md").
    void showPage(const QString &file);
    // The page shown, as its file name.
    QString currentPage() const;

private:
    void findNext();
    // Chooses the page in the contents list (none for a page not listed).
    void markPage(const QString &file);

    QListWidget *contentsList;
    QTextBrowser *pageBrowser;
    QPushButton *backButton;
    QPushButton *forwardButton;
    QPushButton *contentsButton;
    QLineEdit *findEdit;
    QPushButton *findButton;
    QPushButton *closeButton;

    manual::ManualBook m_book;
};

} // namespace korva::ui

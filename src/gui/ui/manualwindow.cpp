#include "ui/manualwindow.h"

#include "ui/windowregistry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva::ui {

namespace {

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(name);
    return created;
}

} // namespace

ManualWindow::ManualWindow() : m_book(manual::ManualBook::builtIn())
{
    setObjectName(u"frmManual"_s);
    setWindowTitle(u"KORVA Manual"_s);

    contentsList = new QListWidget(this);
    contentsList->setObjectName(u"lstContents"_s);
    for (const manual::ManualPage &page : m_book.pages()) {
        auto *item = new QListWidgetItem(page.title, contentsList);
        item->setData(Qt::UserRole, page.file);
    }
    pageBrowser = new QTextBrowser(this);
    pageBrowser->setObjectName(u"txtManual"_s);
    pageBrowser->setOpenExternalLinks(true);
    pageBrowser->setSearchPaths({m_book.baseUrl().toString()});
    QFont reading = pageBrowser->font();
    reading.setPointSizeF(reading.pointSizeF() + 1);
    pageBrowser->setFont(reading);

    backButton = button(u"cmdBack"_s, u"&Back"_s, this);
    forwardButton = button(u"cmdForward"_s, u"&Forward"_s, this);
    contentsButton = button(u"cmdContents"_s, u"C&ontents"_s, this);
    auto *findLabel = new QLabel(u"Fi&nd on this page:"_s, this);
    findLabel->setObjectName(u"lblFind"_s);
    findEdit = new QLineEdit(this);
    findEdit->setObjectName(u"txtFind"_s);
    findLabel->setBuddy(findEdit);
    findButton = button(u"cmdFind"_s, u"Find Ne&xt"_s, this);
    closeButton = button(u"cmdClose"_s, u"&Close"_s, this);
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(backButton);
    bar->addWidget(forwardButton);
    bar->addWidget(contentsButton);
    bar->addSpacing(16);
    bar->addWidget(findLabel);
    bar->addWidget(findEdit, 1);
    bar->addWidget(findButton);
    bar->addSpacing(16);
    bar->addWidget(closeButton);
    auto *split = new QSplitter(this);
    split->addWidget(contentsList);
    split->addWidget(pageBrowser);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 690});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    resize(940, 680);
    setCancelButton(closeButton);

    connect(backButton, &QPushButton::clicked, pageBrowser, &QTextBrowser::backward);
    connect(forwardButton, &QPushButton::clicked, pageBrowser, &QTextBrowser::forward);
    connect(pageBrowser, &QTextBrowser::backwardAvailable, backButton, &QPushButton::setEnabled);
    connect(pageBrowser, &QTextBrowser::forwardAvailable, forwardButton, &QPushButton::setEnabled);
    // The signal comes before source() answers the new page: its own URL counts.
    connect(pageBrowser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl &page) { markPage(page.fileName()); });
    connect(contentsButton, &QPushButton::clicked, this,
            [this] { showPage(m_book.contentsFile()); });
    connect(contentsList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(contentsList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(findEdit, &QLineEdit::returnPressed, this, &ManualWindow::findNext);
    connect(findButton, &QPushButton::clicked, this, &ManualWindow::findNext);
    connect(closeButton, &QPushButton::clicked, this, &ManualWindow::unloadForm);

    showPage(m_book.contentsFile());
}

ManualWindow *ManualWindow::openFor(const QString &windowName)
{
    ManualWindow *window = windows::get<ManualWindow>();
    const QString page = window->m_book.pageOfWindow(windowName);
    window->showPage(page.isEmpty() ? window->m_book.contentsFile() : page);
    // Over a window that waits for an answer, the manual must take input too.
    const bool overModal =
        QApplication::activeModalWidget() && QApplication::activeModalWidget() != window;
    if (window->isModal() != overModal) {
        window->hide();
        window->setWindowModality(overModal ? Qt::ApplicationModal : Qt::NonModal);
    }
    window->showForm();
    return window;
}

void ManualWindow::showPage(const QString &file)
{
    if (m_book.isEmpty()) {
        pageBrowser->setPlainText(u"The manual is not part of this build of KORVA."_s);
        return;
    }
    pageBrowser->setSource(m_book.urlOf(file), QTextDocument::MarkdownResource);
}

QString ManualWindow::currentPage() const
{
    return pageBrowser->source().fileName();
}

void ManualWindow::markPage(const QString &file)
{
    for (int row = 0; row < contentsList->count(); ++row) {
        if (contentsList->item(row)->data(Qt::UserRole).toString() == file) {
            contentsList->setCurrentRow(row);
            return;
        }
    }
    contentsList->clearSelection();
}

void ManualWindow::findNext()
{
    const QString wanted = findEdit->text();
    if (wanted.isEmpty())
        return;
    // From the last find on, then once more from the top.
    if (!pageBrowser->find(wanted)) {
        pageBrowser->moveCursor(QTextCursor::Start);
        pageBrowser->find(wanted);
    }
}

} // namespace korva::ui

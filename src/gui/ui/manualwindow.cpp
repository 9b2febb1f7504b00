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

    lstContents = new QListWidget(this);
    lstContents->setObjectName(u"lstContents"_s);
    for (const manual::ManualPage &page : m_book.pages()) {
        auto *item = new QListWidgetItem(page.title, lstContents);
        item->setData(Qt::UserRole, page.file);
    }
    txtManual = new QTextBrowser(this);
    txtManual->setObjectName(u"txtManual"_s);
    txtManual->setOpenExternalLinks(true);
    txtManual->setSearchPaths({m_book.baseUrl().toString()});
    QFont reading = txtManual->font();
    reading.setPointSizeF(reading.pointSizeF() + 1);
    txtManual->setFont(reading);

    cmdBack = button(u"cmdBack"_s, u"&Back"_s, this);
    cmdForward = button(u"cmdForward"_s, u"&Forward"_s, this);
    cmdContents = button(u"cmdContents"_s, u"C&ontents"_s, this);
    auto *findLabel = new QLabel(u"Fi&nd on this page:"_s, this);
    findLabel->setObjectName(u"lblFind"_s);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(u"txtFind"_s);
    findLabel->setBuddy(txtFind);
    cmdFind = button(u"cmdFind"_s, u"Find Ne&xt"_s, this);
    cmdClose = button(u"cmdClose"_s, u"&Close"_s, this);
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(cmdBack);
    bar->addWidget(cmdForward);
    bar->addWidget(cmdContents);
    bar->addSpacing(16);
    bar->addWidget(findLabel);
    bar->addWidget(txtFind, 1);
    bar->addWidget(cmdFind);
    bar->addSpacing(16);
    bar->addWidget(cmdClose);
    auto *split = new QSplitter(this);
    split->addWidget(lstContents);
    split->addWidget(txtManual);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 690});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
    resize(940, 680);
    setCancelButton(cmdClose);

    connect(cmdBack, &QPushButton::clicked, txtManual, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, txtManual, &QTextBrowser::forward);
    connect(txtManual, &QTextBrowser::backwardAvailable, cmdBack, &QPushButton::setEnabled);
    connect(txtManual, &QTextBrowser::forwardAvailable, cmdForward, &QPushButton::setEnabled);
    // The signal comes before source() answers the new page: its own URL counts.
    connect(txtManual, &QTextBrowser::sourceChanged, this,
            [this](const QUrl &page) { markPage(page.fileName()); });
    connect(cmdContents, &QPushButton::clicked, this, [this] { showPage(m_book.contentsFile()); });
    connect(lstContents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(lstContents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(txtFind, &QLineEdit::returnPressed, this, &ManualWindow::findNext);
    connect(cmdFind, &QPushButton::clicked, this, &ManualWindow::findNext);
    connect(cmdClose, &QPushButton::clicked, this, &ManualWindow::unloadForm);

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
        txtManual->setPlainText(u"The manual is not part of this build of KORVA."_s);
        return;
    }
    txtManual->setSource(m_book.urlOf(file), QTextDocument::MarkdownResource);
}

QString ManualWindow::currentPage() const
{
    return txtManual->source().fileName();
}

void ManualWindow::markPage(const QString &file)
{
    for (int row = 0; row < lstContents->count(); ++row) {
        if (lstContents->item(row)->data(Qt::UserRole).toString() == file) {
            lstContents->setCurrentRow(row);
            return;
        }
    }
    lstContents->clearSelection();
}

void ManualWindow::findNext()
{
    const QString wanted = txtFind->text();
    if (wanted.isEmpty())
        return;
    // From the last find on, then once more from the top.
    if (!txtManual->find(wanted)) {
        txtManual->moveCursor(QTextCursor::Start);
        txtManual->find(wanted);
    }
}

} // namespace korva::ui

#include "ui/recordeditor.h"

#include "data/recordsource.h"
#include "ui/boundcontrols.h"
#include "ui/codecombo.h"
#include "ui/dialogs.h"
#include "ui/historyview.h"
#include "ui/richtextbox.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva::ui {

RecordEditor::RecordEditor(const QString &name, const QString &title, const QString &record)
    : m_title(title), m_record(record)
{
    setObjectName(name);
    setWindowTitle(title);
}

RecordEditor::~RecordEditor() = default;

void RecordEditor::refuseOpen(const QString &problem)
{
    m_openFailed = true;
    m_writeOnClose = false;
    msgBox(u"The %1 cannot be shown.\r\n\r\n"_s.arg(m_record) + problem, m_title, Buttons::Ok,
           Icon::Exclamation);
}

QLabel *RecordEditor::label(const QString &name, const QString &caption, QWidget *parent)
{
    auto *created = new QLabel(caption, parent);
    created->setObjectName(name);
    return created;
}

QPushButton *RecordEditor::button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(name);
    return created;
}

RichTextBox *RecordEditor::addNotesPage(QTabWidget *tabs, const QString &boxName,
                                        const QString &caption)
{
    auto *page = new QWidget;
    auto *notes = new RichTextBox(page);
    notes->setObjectName(boxName);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(notes);
    tabs->addTab(page, caption);
    return notes;
}

void RecordEditor::addHistoryPage(QTabWidget *tabs, const QString &table)
{
    m_historyTable = table;
    m_history = new HistoryView;
    m_history->setObjectName(u"pageHistory"_s);
    tabs->addTab(m_history, u"&History"_s);
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] {
        if (tabs->currentWidget() == m_history)
            refreshHistory();
    });
}

void RecordEditor::refreshHistory()
{
    if (!m_data1)
        return;
    const bool stored = m_data1->hasRow() && !m_data1->isNew();
    m_history->showHistory(m_korva, m_historyTable, stored ? m_data1->key() : QVariant());
}

void RecordEditor::setTabChain(const QList<QWidget *> &chain)
{
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void RecordEditor::setKeyButtons(QPushButton *save, QPushButton *cancel)
{
    setCancelButton(cancel);
    auto *saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(saveKey, &QShortcut::activated, save, [save] { pressFromKeyboard(save); });
}

bool RecordEditor::checkRequired(const QList<Required> &required)
{
    for (const Required &each : required) {
        if (each.missing) {
            msgBox(each.text, u"Missing Information"_s, Buttons::Ok, Icon::Exclamation);
            each.focus->setFocus();
            return false;
        }
    }
    return true;
}

bool RecordEditor::saveRow()
{
    if (m_data1->update())
        return true;
    if (m_data1->changedElsewhere()) {
        // Nothing is overwritten: the clerk sees the other desk's version, or
        // keeps the window's to copy from it.
        const Answer answer =
            msgBox(u"The %1 was not saved. "_s.arg(m_record) + m_data1->errorText() +
                       u"\r\n\r\nShow it as it is now? What you typed in this window will "
                       "be lost; answer No to keep it on screen and copy what you need first."_s,
                   m_title + u" Not Saved"_s, Buttons::YesNo, Icon::Exclamation, Answer::No);
        if (answer == Answer::Yes && m_data1->reload())
            showStoredRow();
        return false;
    }
    msgBox(u"The %1 could not be saved. Everything you typed is still in the window; save again "
           "once the problem is solved, or Cancel to leave it.\r\n\r\n"_s.arg(m_record) +
               m_data1->errorText(),
           m_title + u" Not Saved"_s, Buttons::Ok, Icon::Exclamation);
    return false;
}

void RecordEditor::showStoredRow()
{
    m_bound->reload();
}

void RecordEditor::announceNew()
{
    msgBox(m_title + u" # "_s + m_data1->key().toString() + u" created"_s, u"New "_s + m_title,
           Buttons::Ok, Icon::Information);
}

void RecordEditor::cancelEdits(bool newRow)
{
    if (newRow) {
        m_data1->cancelUpdate();
        m_writeOnClose = false;
        unloadForm();
        return;
    }
    // What the controls hold goes to the row only to see whether it differs;
    // every way on from here drops it or keeps it in both.
    writeControls();
    const bool changed = m_data1->isDirty();
    if (changed && !confirmDropEdits())
        return;
    m_data1->cancelUpdate();
    m_bound->reload();
    m_writeOnClose = false;
    unloadForm();
}

bool RecordEditor::confirmDropEdits()
{
    return msgBox(u"Exit without saving changes?"_s, u"Confirm Cancel"_s, Buttons::YesNo,
                  Icon::Question, Answer::No) == Answer::Yes;
}

void RecordEditor::keepUnknownCode(CodeComboBox *list, const QString &column,
                                   const QString &unknownText)
{
    const QVariant code = m_data1->value(column);
    if (code.isNull() || !list->code().isNull())
        return;
    list->addCode(code, unknownText.arg(code.toString()));
    list->setCode(code);
}

void RecordEditor::writeControls()
{
    m_bound->write();
}

bool RecordEditor::closeNewRow()
{
    return writeEdits();
}

bool RecordEditor::onQueryUnload()
{
    if (!m_writeOnClose || m_openFailed || !m_data1 || !m_bound)
        return true;
    return m_adding ? closeNewRow() : writeEdits();
}

bool RecordEditor::writeEdits()
{
    writeControls();
    if (!m_data1->isNew() && !m_data1->isDirty())
        return true;
    return saveRow();
}

} // namespace korva::ui

/*
 * Puts a label and a line edit on a host window so that a clerk can open one work order by its
 * number. The event filter catches a plain Enter in the box, with or without the keypad, and calls
 * find. find turns the text into a number, reads where that work order is through a connection
 * opened just for this lookup, and then hides the host window and hands the editor an opening with
 * that window as the opener. Every failed step goes through refuse, which reports it and leaves
 * the text ready for another try.
 */
#include "workorders/workorderfinder.h"

#include "data/database.h"
#include "data/programfolder.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/windowregistry.h"
#include "workorders/closewo.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderstore.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace korva {

namespace {
// Title of every refusal message box.
const QString kTitle = u"Find a Work Order"_s;
} // namespace

// The window is the QObject parent, so the finder is deleted with it; the label and box are
// children of the window too.
WorkOrderFinder::WorkOrderFinder(ui::Form *window) : QObject(window), m_window(window)
{
    setObjectName(u"findWO"_s);
    m_label = new QLabel(u"Wor&k Order #:"_s, window);
    m_label->setObjectName(u"lblFindWO"_s);
    m_box = new QLineEdit(window);
    m_box->setObjectName(u"txtFindWO"_s);
    // Room for a barcode's ten digits.
    m_box->setFixedWidth(m_box->fontMetrics().horizontalAdvance(u"00000000000"_s) + 16);
    m_box->setToolTip(u"Type or scan a work order number, then press Enter"_s);
    m_label->setBuddy(m_box);
    // The filter sees key presses before the box does, so Enter can be taken here.
    m_box->installEventFilter(this);
}

QHBoxLayout *WorkOrderFinder::row() const
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(6);
    layout->addStretch(1); // the pair keeps together at the right
    layout->addWidget(m_label);
    layout->addWidget(m_box);
    return layout;
}

bool WorkOrderFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is masked off, so the keypad's Enter counts as a plain Enter;
        // Shift+Enter or Ctrl+Enter reach the box unchanged.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            modifiers == Qt::NoModifier) {
            find();
            // Returning true consumes the press, so the window's default button is never pressed.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void WorkOrderFinder::find()
{
    const std::optional<qint64> number = workorders::scannedNumber(m_box->text());
    if (!number) {
        refuse(u"Please enter a work order number."_s);
        return;
    }
    // A connection of its own: the main menu holds none.
    data::Database korva;
    std::optional<workorders::WorkOrderPlace> row;
    // A failed open becomes a failed result carrying the connection's error text, so both kinds of
    // failure get the same message below.
    data::Result read = data::openKorva(korva, programFolder())
                            ? workorders::WorkOrderStore(korva).readPlace(*number, &row)
                            : data::Result::failure(korva.errorText());
    if (!read) {
        refuse(u"The work order could not be read.\r\n\r\n"_s + read.error);
        return;
    }
    if (!row) {
        refuse(u"Work Order # %1 was not found."_s.arg(*number));
        return;
    }
    WorkOrderEditor::Opening opening;
    opening.number = row->number;
    opening.street = row->street;
    opening.houseNumber = row->houseNumber;
    opening.complaintNumber = row->complaintNumber;
    // The box is emptied before the window hides, so it is blank when the editor shows the window
    // again.
    m_box->clear();
    m_window->hide();
    // The editor shows the window again when it closes.
    windows::get<WorkOrderEditor>()->openExisting(opening, m_window);
}

void WorkOrderFinder::refuse(const QString &text)
{
    ui::msgBox(text, kTitle, ui::Buttons::Ok, ui::Icon::Exclamation);
    // Focus and a full selection let the next typed or scanned number replace the refused text.
    m_box->setFocus(Qt::OtherFocusReason);
    m_box->selectAll();
}

} // namespace korva

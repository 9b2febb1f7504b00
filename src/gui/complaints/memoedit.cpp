#include "complaints/memoedit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace korva {

MemoEdit::MemoEdit(int maxLength, QWidget *parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    setTabChangesFocus(true);
}

int MemoEdit::room() const
{
    const int selected = int(textCursor().selectedText().size());
    return m_maxLength - int(toPlainText().size()) + selected;
}

void MemoEdit::keyPressEvent(QKeyEvent *event)
{
    const bool typesText = !event->text().isEmpty() && event->text().at(0).unicode() >= 32 &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((typesText || newLine) && room() < 1) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QString text = source->text().left(qMax(0, room()));
    if (!text.isEmpty())
        textCursor().insertText(text);
}

} // namespace korva

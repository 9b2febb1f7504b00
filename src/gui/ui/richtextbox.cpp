#include "ui/richtextbox.h"

#include "rtf/rtf.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace korva::ui {

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setRtf(QString()); // the notes' half-inch tab stops from the start
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_loading) {
            m_edited = true;
            Q_EMIT rtfChanged();
        }
    });
}

QString RichTextBox::rtf() const
{
    if (!m_edited)
        return m_loaded;
    if (document()->isEmpty())
        return QString();
    return rtf::write(*document());
}

void RichTextBox::setRtf(const QString &rtf)
{
    m_loading = true;
    m_loaded = rtf;
    m_edited = false;
    rtf::read(rtf, document());
    moveCursor(QTextCursor::Start);
    m_loading = false;
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
        const QTextCharFormat current = currentCharFormat();
        QTextCharFormat change;
        switch (event->key()) {
        case Qt::Key_B:
            change.setFontWeight(current.fontWeight() >= QFont::DemiBold ? QFont::Normal
                                                                         : QFont::Bold);
            mergeCurrentCharFormat(change);
            return;
        case Qt::Key_I:
            change.setFontItalic(!current.fontItalic());
            mergeCurrentCharFormat(change);
            return;
        case Qt::Key_U:
            change.setFontUnderline(!current.fontUnderline());
            mergeCurrentCharFormat(change);
            return;
        case Qt::Key_L: setAlignment(Qt::AlignLeft); return;
        case Qt::Key_E: setAlignment(Qt::AlignHCenter); return;
        case Qt::Key_R: setAlignment(Qt::AlignRight); return;
        default: break;
        }
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace korva::ui

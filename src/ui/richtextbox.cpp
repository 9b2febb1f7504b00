#include "ui/richtextbox.h"

namespace korva::ui {

// Interim implementation: plain text in and out. The RTF reader and writer
// replace it.
RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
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
    return toPlainText();
}

void RichTextBox::setRtf(const QString &rtf)
{
    m_loading = true;
    m_loaded = rtf;
    m_edited = false;
    setPlainText(rtf);
    m_loading = false;
}

} // namespace korva::ui

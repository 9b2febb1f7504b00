#pragma once

#include <QTextEdit>

namespace korva::ui {

// The rich-text box of the notes: shows RTF markup as formatted text and gives
// back RTF. Its value (the USER property, for bound controls) is the RTF text.
// Text loaded and not edited comes back exactly as it was stored, so notes
// written by other programs are never rewritten just by being viewed; that
// holds for markup the reader could read only in part, and for plain text.
// Once edited, the value is the box's content written as RTF, or empty when
// the box was emptied. Ctrl+B, Ctrl+I and Ctrl+U switch bold, italic and
// underline; Ctrl+L, Ctrl+E and Ctrl+R align left, centred and right.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString rtf READ rtf WRITE setRtf NOTIFY rtfChanged USER true)
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    QString rtf() const;
    void setRtf(const QString &rtf);

Q_SIGNALS:
    // The user changed the text or its formats.
    void rtfChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_loaded;      // the RTF as it was set
    bool m_edited = false; // the user changed the text since
    bool m_loading = false;
};

} // namespace korva::ui

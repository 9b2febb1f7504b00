#pragma once

#include <QTextEdit>

namespace korva::ui {

// The rich-text box of the notes: shows RTF markup as formatted text and gives
// back RTF. Its value (the USER property, for bound controls) is the RTF text.
// Text loaded and not edited comes back exactly as it was stored, so notes
// written by other programs are never rewritten just by being viewed.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QString rtf READ rtf WRITE setRtf NOTIFY rtfChanged USER true)
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    QString rtf() const;
    void setRtf(const QString &rtf);

Q_SIGNALS:
    void rtfChanged();

private:
    QString m_loaded;       // the RTF as it was set
    bool m_edited = false;  // the user changed the text since
    bool m_loading = false;
};

} // namespace korva::ui

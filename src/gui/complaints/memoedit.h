#pragma once

#include <QPlainTextEdit>

namespace korva {

// A multi-line text box with a maximum length, as the complaint's description
// and contact boxes have: typing stops at the limit and a paste is cut to what
// fits. Tab moves on to the next field. A longer text already on file is shown
// whole and kept unless the clerk edits it.
class MemoEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoEdit(int maxLength, QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int room() const;
    int m_maxLength;
};

} // namespace korva

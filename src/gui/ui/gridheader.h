#pragma once

#include <QHeaderView>

namespace korva::ui {

// A header of the grids. Qt measures the captions again for the header's size
// after each new result, although a new search brings the same captions in
// the same font: the size is kept for as long as they stay (for the row
// header, the row numbers, as long as they have as many digits).
class GridHeader : public QHeaderView
{
public:
    GridHeader(Qt::Orientation orientation, QWidget *parent);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    QString captions() const;

    mutable QString m_captions; // what the kept size was measured for
    mutable QSize m_size;
};

} // namespace korva::ui

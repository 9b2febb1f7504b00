#include "ui/gridheader.h"

#include <QEvent>

namespace korva::ui {

GridHeader::GridHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // As the headers QTableView makes itself.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QString GridHeader::captions() const
{
    // The row header shows the row numbers: its size follows their digits.
    if (orientation() == Qt::Vertical)
        return QString::number(QString::number(count()).size());
    // The sections Qt measures: the first and the last hundred shown.
    QString shown = QString::number(count());
    if (!model())
        return shown;
    const auto add = [&](int section) {
        shown += QChar(u'\n');
        shown += model()->headerData(section, orientation()).toString();
    };
    int checked = 0;
    int first = 0;
    for (; first < count() && checked < 100; ++first) {
        if (!isSectionHidden(first)) {
            add(first);
            ++checked;
        }
    }
    checked = 0;
    for (int last = count() - 1; last >= first && checked < 100; --last) {
        if (!isSectionHidden(last)) {
            add(last);
            ++checked;
        }
    }
    return shown;
}

QSize GridHeader::sizeHint() const
{
    const QString shown = captions();
    if (!m_size.isValid() || shown != m_captions) {
        m_captions = shown;
        m_size = QHeaderView::sizeHint();
    }
    return m_size;
}

void GridHeader::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_size = QSize();
    QHeaderView::changeEvent(event);
}

} // namespace korva::ui

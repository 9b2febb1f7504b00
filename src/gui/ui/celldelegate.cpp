#include "ui/celldelegate.h"

#include "data/codetables.h"
#include "ui/datagrid.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace korva::ui {

namespace {

// Enough for many screens of distinct texts; past it the shapes start over.
constexpr qsizetype kMaxTexts = 4096;

bool breaksLines(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

} // namespace

CellDelegate::CellDelegate(QObject *parent, QString format)
    : QStyledItemDelegate(parent), m_format(std::move(format))
{
}

QString CellDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (m_format.isEmpty())
        return QStyledItemDelegate::displayText(value, locale);
    if (!m_names.isEmpty())
        return data::codetables::namedCode(m_names, value);
    return formatValue(value, m_format);
}

void CellDelegate::setCodeNames(const QHash<QString, QString> &names)
{
    m_names = names;
    m_texts.clear();
}

const QStaticText &CellDelegate::shaped(const QString &text, const QFont &font, int width,
                                        Qt::TextElideMode elide) const
{
    if (!(font == m_font) || m_texts.size() > kMaxTexts) {
        m_texts.clear();
        m_font = font;
    }
    auto found = m_texts.find(text);
    if (found == m_texts.end()) {
        QStaticText whole(text);
        whole.setTextFormat(Qt::PlainText);
        whole.setPerformanceHint(QStaticText::AggressiveCaching);
        whole.prepare(QTransform(), font);
        found = m_texts.insert(text, whole);
    }
    if (elide == Qt::ElideNone || found->size().width() <= width)
        return *found;
    // Too wide for its cell: cut as the style cuts it, and keep the cut form.
    const QString key = text + QChar(0) + QString::number(width);
    auto cut = m_texts.find(key);
    if (cut == m_texts.end()) {
        QStaticText elided(QFontMetrics(font).elidedText(text, elide, width));
        elided.setTextFormat(Qt::PlainText);
        elided.setPerformanceHint(QStaticText::AggressiveCaching);
        elided.prepare(QTransform(), font);
        cut = m_texts.insert(key, elided);
    }
    return *cut;
}

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    constexpr auto laidOutByStyle =
        QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *widget = item.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = item.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText *text = nullptr;
    if (!(item.features & laidOutByStyle) && !(item.state & QStyle::State_Editing) &&
        !breaksLines(item.text)) {
        // A wrapped text wider than its cell breaks at a word: the style's way.
        const bool wraps = item.features & QStyleOptionViewItem::WrapText;
        text =
            &shaped(item.text, item.font, room.width(), wraps ? Qt::ElideNone : item.textElideMode);
        if (wraps && text->size().width() > room.width())
            text = nullptr;
    }
    if (!text) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    painter->save();
    painter->setClipRect(item.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

    QPalette::ColorGroup group =
        (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
        group = QPalette::Inactive;
    if (!item.text.isEmpty()) {
        // As the style places a line: across by the alignment within the
        // room (to a fraction of a pixel), down by the rounded line height.
        const QFontMetricsF metrics(item.font);
        const QSizeF line(text->size().width(), metrics.ascent() + metrics.descent());
        const Qt::Alignment across = QStyle::visualAlignment(item.direction, item.displayAlignment);
        qreal x = room.x();
        if (across & Qt::AlignRight)
            x += room.width() - line.width();
        else if (across & Qt::AlignHCenter)
            x += (room.width() - line.width()) / 2;
        const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto,
                                                 item.displayAlignment & Qt::AlignVertical_Mask,
                                                 line.toSize(), room);
        painter->setPen(item.palette.color(group, (item.state & QStyle::State_Selected)
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
        painter->setFont(item.font);
        painter->drawStaticText(QPointF(x, placed.top()), *text);
    }
    if (item.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(item);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &item, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup focusGroup =
            (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = item.palette.color(focusGroup, (item.state & QStyle::State_Selected)
                                                                   ? QPalette::Highlight
                                                                   : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

} // namespace korva::ui

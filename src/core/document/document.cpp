#include "document/document.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPicture>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <deque>
#include <vector>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

// Text is measured at this resolution, whatever the screen.
constexpr double kDpi = 1200.0;
constexpr double kEpsilon = 1e-6;
// Room between a table cell's edge and its text, in inches.
constexpr double kCellPadX = 0.03;
constexpr double kCellPadY = 0.015;
// Table grid lines, in points.
constexpr double kGridPen = 0.5;

QPaintDevice *measureDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(kDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// Metrics of a style at 1200 dpi, kept for the run (a report uses a handful
// of styles, and tables ask for them once per cell). The references handed
// out stay valid when styles are added (a table holds its style's metrics
// while a new-page notice prints in another font).
const QFontMetricsF &metrics(const TextStyle &style)
{
    struct Entry {
        TextStyle style;
        QFontMetricsF metrics;
    };
    static std::deque<Entry> cache;
    static std::size_t last = 0;
    auto same = [&style](const TextStyle &other) {
        return other.size == style.size && other.bold == style.bold &&
               other.italic == style.italic && other.underline == style.underline &&
               other.strikeOut == style.strikeOut && other.fontName == style.fontName;
    };
    if (last < cache.size() && same(cache[last].style))
        return cache[last].metrics;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        if (same(cache[i].style)) {
            last = i;
            return cache[i].metrics;
        }
    }
    cache.push_back({style, QFontMetricsF(style.font(), measureDevice())});
    last = cache.size() - 1;
    return cache[last].metrics;
}

double advance(const QString &text, const TextStyle &style)
{
    return metrics(style).horizontalAdvance(text) / kDpi;
}

double lineHeightOf(const TextStyle &style)
{
    return metrics(style).lineSpacing() / kDpi;
}

// Splits at CR LF, and at a lone LF or CR.
QStringList splitLines(const QString &text)
{
    static const QRegularExpression breaks(u"\r\n|\n|\r"_s);
    return text.split(breaks);
}

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// A line of text with its measured advance (inches).
struct Measured {
    QString text;
    double width = 0;
};

// Breaks a text into lines no wider than the widths (inches): the first line
// may have less room than the others. Lines broken off keep no trailing blanks;
// the last line keeps its text as given. The whole width is passed when known.
QList<Measured> wrapText(const QString &text, const TextStyle &style, double firstWidth,
                         double width, double wholeWidth = -1)
{
    if (wholeWidth < 0)
        wholeWidth = text.isEmpty() ? 0 : advance(text, style);
    if (text.isEmpty() || wholeWidth <= firstWidth + kEpsilon)
        return {{text, wholeWidth}};
    QTextLayout layout(text, style.font(), measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(0.0, (lines.isEmpty() ? firstWidth : width)) * kDpi);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << text;
    QList<Measured> measured;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = i + 1 < lines.size() ? trimmedRight(lines.at(i)) : lines.at(i);
        measured.append({line, advance(line, style)});
    }
    return measured;
}

QString firstWord(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    return text.left(end);
}

bool sameLength(double a, double b)
{
    return std::abs(a - b) < kEpsilon;
}

} // namespace

double inches(const QString &length, bool *ok)
{
    static const QRegularExpression pattern(
        u"^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))\\s*(in|pt|cm|mm|tw)?\\s*$"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(length);
    if (ok)
        *ok = match.hasMatch();
    if (!match.hasMatch())
        return 0;
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2).toLower();
    if (unit == u"pt")
        return number / 72.0;
    if (unit == u"cm")
        return number / 2.54;
    if (unit == u"mm")
        return number / 25.4;
    if (unit == u"tw")
        return number / 1440.0;
    return number;
}

namespace {
double length(const QString &text)
{
    bool ok = false;
    const double value = inches(text, &ok);
    if (!ok)
        qWarning("not a length: \"%s\"", qPrintable(text));
    return value;
}
} // namespace

QFont TextStyle::font() const
{
    QFont font(fontName);
    font.setPointSizeF(size > 0 ? size : 10);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    // Outlines at their design widths: what was measured is what is drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// ---- Page ----

QList<PageItem> Page::texts(PageItem::Region region) const
{
    QList<PageItem> found;
    for (const PageItem &item : items)
        if (item.kind == PageItem::Kind::Text && item.region == region)
            found << item;
    return found;
}

const PageItem *Page::findText(const QString &contains) const
{
    for (const PageItem &item : items)
        if (item.kind == PageItem::Kind::Text && item.text.contains(contains))
            return &item;
    return nullptr;
}

QString Page::allText() const
{
    QStringList lines;
    for (const PageItem &item : items)
        if (item.kind == PageItem::Kind::Text)
            lines << item.text;
    return lines.join(u'\n');
}

// ---- Table ----

Table::Table(int rows, int columns)
{
    setColumnCount(columns);
    setRowCount(rows);
}

Table Table::fromRecords(const QString &format, const QString &header,
                         const QList<QStringList> &records, const QColor &headerShade)
{
    const QStringList entries = format.split(u'|');
    Table table(int(records.size()), format.trimmed().isEmpty() ? 0 : int(entries.size()));
    for (int column = 0; column < table.columnCount(); ++column) {
        const QString entry = entries.at(column).trimmed();
        qsizetype pos = 0;
        for (; pos < entry.size(); ++pos) {
            const QChar mark = entry.at(pos);
            if (mark == u'<')
                table.setColumnAlignment(column, Align::Left);
            else if (mark == u'^')
                table.setColumnAlignment(column, Align::Center);
            else if (mark == u'>')
                table.setColumnAlignment(column, Align::Right);
            else if (mark == u'+')
                table.setColumnWrap(column, true);
            else
                break;
        }
        table.setColumnWidth(column, entry.mid(pos));
    }
    QStringList captions = header.split(u'|');
    captions.resize(table.columnCount());
    table.setHeader(captions, headerShade);
    for (int row = 0; row < table.rowCount(); ++row) {
        const QStringList &fields = records.at(row);
        for (int column = 0; column < table.columnCount() && column < fields.size(); ++column)
            table.setText(row, column, fields.at(column));
    }
    return table;
}

void Table::setRowCount(int rows)
{
    rows = std::max(0, rows);
    m_cells.resize(rows);
    for (QList<Cell> &row : m_cells)
        row.resize(m_columns.size());
}

void Table::setColumnCount(int columns)
{
    m_columns.resize(std::max(0, columns));
    for (QList<Cell> &row : m_cells)
        row.resize(m_columns.size());
}

bool Table::valid(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

void Table::setColumnWidth(int column, const QString &width)
{
    setColumnWidth(column, length(width));
}

void Table::setColumnWidth(int column, double widthInches)
{
    if (column >= 0 && column < columnCount())
        m_columns[column].width = std::max(0.0, widthInches);
}

void Table::setColumnAlignment(int column, Align align)
{
    if (column >= 0 && column < columnCount())
        m_columns[column].align = align;
}

void Table::setColumnWrap(int column, bool wrap)
{
    if (column >= 0 && column < columnCount())
        m_columns[column].wrap = wrap;
}

double Table::columnWidth(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns.at(column).width : 0;
}

Align Table::columnAlignment(int column) const
{
    return column >= 0 && column < columnCount() ? m_columns.at(column).align : Align::Left;
}

bool Table::columnWraps(int column) const
{
    return column >= 0 && column < columnCount() && m_columns.at(column).wrap;
}

void Table::setText(int row, int column, const QString &text)
{
    if (valid(row, column))
        m_cells[row][column].text = text;
}

QString Table::text(int row, int column) const
{
    return valid(row, column) ? m_cells.at(row).at(column).text : QString();
}

void Table::setAlignment(int row, int column, Align align)
{
    if (column < 0 || column >= columnCount())
        return;
    if (row == AllRows) {
        m_columns[column].alignAll = align;
        for (QList<Cell> &cells : m_cells)
            cells[column].align.reset();
    } else if (valid(row, column)) {
        m_cells[row][column].align = align;
    }
}

void Table::setBackground(int row, int column, const QColor &colour)
{
    if (column < 0 || column >= columnCount())
        return;
    if (row == AllRows) {
        m_columns[column].background = colour;
        for (QList<Cell> &cells : m_cells)
            cells[column].background = QColor();
    } else if (valid(row, column)) {
        m_cells[row][column].background = colour;
    }
}

Align Table::alignment(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return Align::Left;
    const Column &col = m_columns.at(column);
    if (valid(row, column) && m_cells.at(row).at(column).align)
        return *m_cells.at(row).at(column).align;
    return col.alignAll.value_or(col.align);
}

QColor Table::background(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    if (valid(row, column) && m_cells.at(row).at(column).background.isValid())
        return m_cells.at(row).at(column).background;
    return m_columns.at(column).background;
}

void Table::setHeader(const QStringList &captions, const QColor &shade)
{
    m_header = captions;
    m_headerShade = shade;
}

// ---- Document ----

Document::Document()
{
    m_headerStyle.size = 12;
    m_headerStyle.bold = true;
    m_footerStyle.size = 8;
}

void Document::setPaper(QPageSize::PageSizeId paper)
{
    // In millimetres to two places, every standard paper (those defined in
    // inches too) is exact.
    m_paper = QPageSize(paper).size(QPageSize::Millimeter) / 25.4;
}

void Document::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
}

QSizeF Document::pageSize() const
{
    const Orientation orientation = m_started ? m_docOrientation : m_orientation;
    const QSizeF paper = m_started ? m_docPaper : m_paper;
    return orientation == Orientation::Portrait ? paper : paper.transposed();
}

void Document::setMarginLeft(const QString &value)
{
    m_marginLeft = length(value);
}

void Document::setMarginRight(const QString &value)
{
    m_marginRight = length(value);
}

void Document::setMarginTop(const QString &value)
{
    m_marginTop = length(value);
}

void Document::setMarginBottom(const QString &value)
{
    m_marginBottom = length(value);
}

void Document::setMarginHeader(const QString &value)
{
    m_marginHeader = length(value);
}

void Document::setMarginFooter(const QString &value)
{
    m_marginFooter = length(value);
}

void Document::setFont(const QString &name, double size, bool bold, const QColor &colour)
{
    m_style.fontName = name;
    m_style.size = size;
    m_style.bold = bold;
    m_style.colour = colour;
}

void Document::setFontName(const QString &name)
{
    m_style.fontName = name;
}

void Document::setFontSize(double size)
{
    m_style.size = size;
}

void Document::setFontBold(bool bold)
{
    m_style.bold = bold;
}

void Document::setFontItalic(bool italic)
{
    m_style.italic = italic;
}

void Document::setFontUnderline(bool underline)
{
    m_style.underline = underline;
}

void Document::setTextColor(const QColor &colour)
{
    m_style.colour = colour;
}

void Document::setHeaderFont(const QString &name, double size, bool bold, const QColor &colour)
{
    m_headerStyle = TextStyle{};
    m_headerStyle.fontName = name;
    m_headerStyle.size = size;
    m_headerStyle.bold = bold;
    m_headerStyle.colour = colour;
}

void Document::setFooterFont(const QString &name, double size, bool bold, const QColor &colour)
{
    m_footerStyle = TextStyle{};
    m_footerStyle.fontName = name;
    m_footerStyle.size = size;
    m_footerStyle.bold = bold;
    m_footerStyle.colour = colour;
}

void Document::setHeader(const QString &text)
{
    m_header = text;
}

void Document::setFooter(const QString &text)
{
    m_footer = text;
}

void Document::setNewPageNotice(std::function<void(Document &)> notice)
{
    m_notice = std::move(notice);
}

double Document::bodyBottom() const
{
    return pageSize().height() - m_marginBottom;
}

double Document::rightEdge() const
{
    return pageSize().width() - marginRight();
}

double Document::lineHeight() const
{
    return lineHeightOf(m_style);
}

double Document::textWidth(const QString &text) const
{
    return text.isEmpty() ? 0 : advance(text, m_style);
}

void Document::textAt(double x, double top, const QString &text)
{
    if (drawing() && !text.isEmpty())
        addText(text, x, top, m_style);
}

void Document::startDoc()
{
    m_pages.clear();
    m_docOrientation = m_orientation;
    m_docPaper = m_paper;
    m_started = true;
    m_finished = false;
    beginPage();
}

void Document::endDoc()
{
    if (!drawing())
        return;
    closePage();
    m_finished = true;
}

void Document::newPage()
{
    if (drawing())
        breakPage();
}

void Document::beginPage()
{
    Page fresh;
    fresh.number = int(m_pages.size()) + 1;
    fresh.size = pageSize();
    // A report's pages are much alike: room for what the last one held, so
    // that a page of a long table is not moved as it grows.
    const qsizetype last = m_pages.isEmpty() ? 0 : m_pages.constLast().items.size();
    fresh.items.reserve(std::max<qsizetype>(256, last + last / 8));
    m_pages.append(std::move(fresh));
    m_x = m_marginLeft;
    m_y = m_marginTop;
    m_bodyStart = m_y;
    if (m_notice && !m_inNotice) {
        m_inNotice = true;
        m_notice(*this);
        m_inNotice = false;
    }
    m_bodyStart = m_y;
}

void Document::closePage()
{
    drawBand(m_header, m_headerStyle, PageItem::Region::Header);
    drawBand(m_footer, m_footerStyle, PageItem::Region::Footer);
}

void Document::breakPage()
{
    closePage();
    beginPage();
}

void Document::ensureRoom(double height)
{
    // A line that does not fit goes on the next page, unless the page is
    // still empty (then nothing would be gained).
    if (m_y + height > bodyBottom() + kEpsilon && m_y > m_bodyStart + kEpsilon) {
        const double x = m_x;
        breakPage();
        m_x = x;
    }
}

void Document::drawBand(const QString &text, const TextStyle &style, PageItem::Region region)
{
    if (text.isEmpty())
        return;
    QStringList parts = text.split(u'|');
    while (parts.size() > 3)
        parts[2] += u'|' + parts.takeAt(3);
    const QString number = QString::number(page().number);
    const double lh = lineHeightOf(style);
    const QSizeF size = pageSize();
    for (int part = 0; part < parts.size(); ++part) {
        QString content = parts.at(part);
        content.replace(u"%d"_s, number);
        const QStringList lines = splitLines(content);
        double top = region == PageItem::Region::Header
                         ? m_marginHeader
                         : size.height() - m_marginFooter - lh * double(lines.size());
        for (const QString &line : lines) {
            if (!line.isEmpty()) {
                const double width = advance(line, style);
                double x = m_marginLeft;
                if (part == 1)
                    x = (m_marginLeft + size.width() - marginRight() - width) / 2;
                else if (part == 2)
                    x = size.width() - marginRight() - width;
                addText(line, x, top, style, region, width);
            }
            top += lh;
        }
    }
}

void Document::setCurrentX(const QString &value)
{
    m_x = length(value);
}

void Document::setCurrentY(const QString &value)
{
    m_y = length(value);
}

void Document::setCurrentX(double x)
{
    m_x = x;
}

void Document::setCurrentY(double y)
{
    m_y = y;
}

void Document::addText(const QString &text, double x, double top, const TextStyle &style,
                       PageItem::Region region, double width)
{
    const QFontMetricsF &fm = metrics(style);
    if (width < 0)
        width = fm.horizontalAdvance(text) / kDpi;
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.region = region;
    item.text = text;
    item.style = style;
    item.rect = QRectF(x, top, width, fm.lineSpacing() / kDpi);
    item.baseline = top + fm.ascent() / kDpi;
    item.colour = style.colour;
    page().items.append(std::move(item));
}

void Document::addFill(const QRectF &rect, const QColor &colour)
{
    PageItem item;
    item.kind = PageItem::Kind::Fill;
    item.rect = rect;
    item.colour = colour;
    page().items.append(std::move(item));
}

void Document::addBox(const QRectF &rect, double penWidthPoints, const QColor &colour)
{
    PageItem item;
    item.kind = PageItem::Kind::Box;
    item.rect = rect;
    item.colour = colour;
    item.penWidth = penWidthPoints;
    page().items.append(std::move(item));
}

void Document::text(const QString &text)
{
    if (!drawing())
        return;
    const QStringList segments = splitLines(text);
    for (qsizetype i = 0; i < segments.size(); ++i)
        printLine(segments.at(i), i + 1 < segments.size());
}

void Document::printLine(const QString &segment, bool lineBreak)
{
    const double lh = lineHeight();
    if (!segment.isEmpty()) {
        double full = rightEdge() - m_marginLeft;
        if (full <= kEpsilon)
            full = pageSize().width() - m_marginLeft;
        double first = rightEdge() - m_x;
        const double whole = advance(segment, m_style);
        // A first word that does not fit in what is left of the line starts
        // the next line instead of being broken.
        if (first < full - kEpsilon && whole > first + kEpsilon &&
            advance(firstWord(segment), m_style) > first + kEpsilon) {
            m_x = m_marginLeft;
            m_y += lh;
            first = full;
        }
        const QList<Measured> lines = wrapText(segment, m_style, first, full, whole);
        for (qsizetype k = 0; k < lines.size(); ++k) {
            if (k > 0) {
                m_x = m_marginLeft;
                m_y += lh;
            }
            ensureRoom(lh);
            addText(lines.at(k).text, m_x, m_y, m_style, PageItem::Region::Body, lines.at(k).width);
            m_x += lines.at(k).width;
        }
    }
    if (lineBreak) {
        m_x = m_marginLeft;
        m_y += lh;
    }
}

void Document::drawRect(const QString &x1, const QString &y1, const QString &x2, const QString &y2)
{
    drawRect(length(x1), length(y1), length(x2), length(y2));
}

void Document::drawRect(double x1, double y1, double x2, double y2)
{
    if (drawing())
        addBox(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), m_penWidthPoints);
}

void Document::setPenWidth(int twips)
{
    m_penWidthPoints = std::max(0, twips) / 20.0;
}

void Document::fillRect(double x1, double y1, double x2, double y2, const QColor &colour)
{
    if (drawing())
        addFill(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), colour);
}

void Document::addPicture(PageItem item, double x, double y, double width, double height)
{
    if (!drawing())
        return;
    item.kind = PageItem::Kind::Picture;
    item.rect = QRectF(x, y, width, height);
    page().items.append(std::move(item));
}

void Document::drawPicture(const QImage &image, const QString &x, const QString &y)
{
    if (image.isNull())
        return;
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96.0;
    PageItem item;
    item.picture = std::make_shared<const PictureContent>(PictureContent{image, nullptr, {}});
    addPicture(std::move(item), length(x), length(y), image.width() / dpiX, image.height() / dpiY);
}

void Document::drawPicture(const QPicture &picture, const QString &x, const QString &y)
{
    const QRect bounds = picture.boundingRect();
    if (bounds.isEmpty())
        return;
    const double dpiX = picture.logicalDpiX() > 0 ? picture.logicalDpiX() : 96.0;
    const double dpiY = picture.logicalDpiY() > 0 ? picture.logicalDpiY() : 96.0;
    PageItem item;
    item.picture = std::make_shared<const PictureContent>(
        PictureContent{QImage(), std::make_shared<const QPicture>(picture), {}});
    addPicture(std::move(item), length(x), length(y), bounds.width() / dpiX,
               bounds.height() / dpiY);
}

void Document::drawVector(const VectorPainter &painter, const QString &x, const QString &y,
                          const QString &width, const QString &height)
{
    if (!painter)
        return;
    PageItem item;
    item.picture =
        std::make_shared<const PictureContent>(PictureContent{QImage(), nullptr, painter});
    addPicture(std::move(item), length(x), length(y), length(width), length(height));
}

void Document::table(const QString &format, const QString &header,
                     const QList<QStringList> &records, const QColor &headerShade)
{
    addTable(Table::fromRecords(format, header, records, headerShade));
}

void Document::addTable(const Table &table)
{
    if (!drawing() || table.columnCount() == 0)
        return;
    const TextStyle style = m_style;
    const QFontMetricsF &fm = metrics(style);
    const double lh = fm.lineSpacing() / kDpi;

    QList<double> lefts;
    double x = m_marginLeft;
    for (int column = 0; column < table.columnCount(); ++column) {
        lefts << x;
        x += table.columnWidth(column);
    }

    // Reports repeat the same values (dates, streets, codes) row after row.
    QHash<QString, double> widths;
    auto measure = [&](const QString &text) {
        auto it = widths.constFind(text);
        if (it == widths.constEnd())
            it = widths.insert(text, fm.horizontalAdvance(text) / kDpi);
        return it.value();
    };

    // One row laid out: the lines of each cell.
    struct RowLines {
        int row = -1; // -1: the header row
        QList<QList<Measured>> cells;
        int count = 1;
    };
    auto layoutRow = [&](int row) {
        RowLines lines;
        lines.row = row;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QString text = row < 0 ? table.header().value(column) : table.text(row, column);
            const double room = std::max(0.0, table.columnWidth(column) - 2 * kCellPadX);
            QList<Measured> cell;
            if (text.isEmpty()) {
                cell.append({QString(), 0});
            } else if (row < 0 || table.columnWraps(column)) {
                cell = wrapText(text, style, room, room, measure(text));
            } else {
                const double width = measure(text);
                if (width <= room + kEpsilon) {
                    cell.append({text, width});
                } else {
                    const QString cut = fm.elidedText(text, Qt::ElideRight, room * kDpi);
                    cell.append({cut, fm.horizontalAdvance(cut) / kDpi});
                }
            }
            lines.count = std::max(lines.count, int(cell.size()));
            lines.cells << cell;
        }
        return lines;
    };
    auto rowHeight = [&](int lineCount) { return lineCount * lh + 2 * kCellPadY; };
    // Draws lines [from, from + count) of a row with its top at the current y.
    auto emitRow = [&](const RowLines &lines, int from, int count) {
        const double height = rowHeight(count);
        for (int column = 0; column < table.columnCount(); ++column) {
            const QRectF cell(lefts.at(column), m_y, table.columnWidth(column), height);
            const QColor shade =
                lines.row < 0 ? table.headerShade() : table.background(lines.row, column);
            if (shade.isValid())
                addFill(cell, shade);
            const Align align =
                lines.row < 0 ? table.columnAlignment(column) : table.alignment(lines.row, column);
            const QList<Measured> &cellLines = lines.cells.at(column);
            for (int i = from; i < from + count && i < cellLines.size(); ++i) {
                const Measured &line = cellLines.at(i);
                if (line.text.isEmpty())
                    continue;
                double textX = cell.left() + kCellPadX;
                if (align == Align::Center)
                    textX = cell.left() + (cell.width() - line.width) / 2;
                else if (align == Align::Right)
                    textX = cell.right() - kCellPadX - line.width;
                addText(line.text, textX, m_y + kCellPadY + (i - from) * lh, style,
                        PageItem::Region::Body, line.width);
            }
            addBox(cell, kGridPen);
        }
        m_y += height;
    };

    std::optional<RowLines> header;
    if (table.hasHeader())
        header = layoutRow(-1);
    double freshTop = -1; // where rows begin on a page that holds only this table
    auto placeHeader = [&] {
        if (header)
            emitRow(*header, 0, header->count);
        freshTop = m_y;
    };

    m_x = m_marginLeft;
    const bool pageEmpty = m_y <= m_bodyStart + kEpsilon;
    {
        // The header row does not stay alone at the foot of a page.
        double need = header ? rowHeight(header->count) : 0;
        if (table.rowCount() > 0)
            need += rowHeight(layoutRow(0).count);
        if (!pageEmpty && m_y + need > bodyBottom() + kEpsilon)
            breakPage();
    }
    const bool fresh = m_y <= m_bodyStart + kEpsilon;
    placeHeader();
    if (!fresh)
        freshTop = -1;

    for (int row = 0; row < table.rowCount(); ++row) {
        const RowLines lines = layoutRow(row);
        int done = 0;
        while (done < lines.count) {
            const int remaining = lines.count - done;
            if (m_y + rowHeight(remaining) <= bodyBottom() + kEpsilon) {
                emitRow(lines, done, remaining);
                break;
            }
            if (!sameLength(m_y, freshTop)) {
                breakPage();
                placeHeader();
                continue;
            }
            // Taller than a whole page: as many lines as fit, the rest on the
            // next page (at least one line each time, so it always ends).
            int fit = int(std::floor((bodyBottom() - m_y - 2 * kCellPadY + kEpsilon) / lh));
            fit = std::clamp(fit, 1, remaining);
            emitRow(lines, done, fit);
            done += fit;
            if (done < lines.count) {
                breakPage();
                placeHeader();
            }
        }
    }
    m_x = m_marginLeft;
}

void Document::richText(const QTextDocument &source)
{
    if (!drawing() || source.isEmpty())
        return;
    std::unique_ptr<QTextDocument> doc(source.clone());
    doc->setDefaultFont(m_style.font());
    doc->documentLayout()->setPaintDevice(measureDevice());
    doc->setDocumentMargin(0);
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(0.5 * kDpi);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    double width = rightEdge() - m_marginLeft;
    if (width <= kEpsilon)
        width = pageSize().width() - m_marginLeft;
    doc->setTextWidth(width * kDpi);

    const double left = m_marginLeft;
    // Document y (inches) + offset = page y; the offset changes at each break.
    double offset = m_y;
    double bottom = m_y;
    auto *layoutOf = doc->documentLayout();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        layoutOf->blockBoundingRect(block); // makes sure the block is laid out
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const QPointF origin = layout->position();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            const double docTop = (origin.y() + line.y()) / kDpi;
            const double height = line.height() / kDpi;
            double top = docTop + offset;
            if (top + height > bodyBottom() + kEpsilon && top > m_bodyStart + kEpsilon) {
                breakPage();
                offset = m_y - docTop;
                top = m_y;
            }
            const double baseline = top + line.ascent() / kDpi;
            const int lineStart = line.textStart();
            const int lineEnd = lineStart + line.textLength();
            const QString blockText = block.text();
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const int fragStart = fragment.position() - block.position();
                const int from = std::max(fragStart, lineStart);
                const int to = std::min(fragStart + fragment.length(), lineEnd);
                if (from >= to)
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                const QFont font = format.font().resolve(doc->defaultFont());
                TextStyle style;
                style.fontName = font.family();
                style.size = font.pointSizeF() > 0 ? font.pointSizeF() : m_style.size;
                style.bold = font.bold();
                style.italic = font.italic();
                style.underline = font.underline();
                style.strikeOut = font.strikeOut();
                style.colour = format.foreground().style() != Qt::NoBrush
                                   ? format.foreground().color()
                                   : m_style.colour;
                double shift = 0;
                if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
                    style.size = style.size * 2 / 3;
                    shift = -line.ascent() / kDpi * 0.4;
                } else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) {
                    style.size = style.size * 2 / 3;
                    shift = line.descent() / kDpi * 0.6;
                }
                const QColor highlight = format.background().style() != Qt::NoBrush
                                             ? format.background().color()
                                             : QColor();
                // Pieces between tabs and line separators, each at its own x.
                int pieceStart = from;
                for (int pos = from; pos <= to; ++pos) {
                    const bool end = pos == to;
                    const QChar ch = end ? QChar() : blockText.at(pos);
                    const bool cut = end || ch == u'\t' || ch == QChar::LineSeparator ||
                                     ch == QChar::ObjectReplacementCharacter ||
                                     ch == QChar::ParagraphSeparator;
                    if (!cut)
                        continue;
                    if (pos > pieceStart) {
                        QString piece = blockText.mid(pieceStart, pos - pieceStart);
                        // Blanks where a line wraps hang past the margin: not drawn.
                        if (pos == lineEnd && lineEnd < blockText.size())
                            piece = trimmedRight(piece);
                        if (piece.isEmpty()) {
                            pieceStart = pos + 1;
                            continue;
                        }
                        const double x1 = left + (origin.x() + line.cursorToX(pieceStart)) / kDpi;
                        const double x2 =
                            left +
                            (origin.x() + line.cursorToX(pieceStart + int(piece.size()))) / kDpi;
                        if (highlight.isValid())
                            addFill(QRectF(x1, top, x2 - x1, height), highlight);
                        const QFontMetricsF &fm = metrics(style);
                        PageItem item;
                        item.kind = PageItem::Kind::Text;
                        item.text = piece;
                        item.style = style;
                        item.colour = style.colour;
                        item.rect = QRectF(x1, top, fm.horizontalAdvance(piece) / kDpi, height);
                        item.baseline = baseline + shift;
                        page().items.append(std::move(item));
                    }
                    pieceStart = pos + 1;
                }
            }
            bottom = top + height;
        }
    }
    m_x = m_marginLeft;
    m_y = bottom;
}

} // namespace korva::reports

#include "reports/dashboardbars.h"

#include "document/document.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

const QString kFont = u"Liberation Sans"_s;
constexpr double kTitleSize = 10;
constexpr double kLabelSize = 8;
constexpr double kValueSize = 7;
// Lines in inches: grid lines, the axes, the bars' outlines (in twips).
constexpr double kGridLine = 0.5 / 72;
constexpr double kAxisLine = 0.75 / 72;
constexpr int kOutlineTwips = 10;
constexpr double kGap = 0.05;
const QColor kGridColour(210, 210, 210);
const QColor kAxisColour(64, 64, 64);

QStringList quarters(const QDate &today)
{
    QStringList names;
    for (QDate q = DashboardStore::firstQuarter(today); q <= today; q = q.addMonths(3))
        names << u"%1-Q%2"_s.arg(q.year()).arg((q.month() + 2) / 3);
    return names;
}

// A whole step that gives about five divisions up to the largest figure:
// 1, 2 or 5 times a power of ten.
double roundStep(double largest)
{
    const double rough = std::max(largest, 1.0) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (rough <= factor * power * (1 + 1e-9))
            return std::max(1.0, factor * power);
    }
    return std::max(1.0, 10 * power);
}

QString valueText(double value)
{
    return std::floor(value) == value ? QString::number(qint64(value))
                                      : QString::number(value, 'f', 1);
}

// The text cut with an ellipsis where it is wider than the room.
QString fitted(const Document &doc, const QString &text, double room)
{
    if (doc.textWidth(text) <= room)
        return text;
    QString cut = text;
    while (!cut.isEmpty() && doc.textWidth(cut + u'\u2026') > room)
        cut.chop(1);
    return cut + u'\u2026';
}

void centredText(Document &doc, double centre, double top, const QString &text)
{
    doc.textAt(centre - doc.textWidth(text) / 2, top, text);
}

void rightAlignedText(Document &doc, double right, double top, const QString &text)
{
    doc.textAt(right - doc.textWidth(text), top, text);
}

// A swatch of the set's colour with the bars' outline.
void swatch(Document &doc, const QRectF &rect, int set)
{
    doc.fillRect(rect.left(), rect.top(), rect.right(), rect.bottom(), barColour(set));
    doc.drawRect(rect.left(), rect.top(), rect.right(), rect.bottom());
}

struct Legend {
    QStringList labels;
    double lineHeight = 0;
    double width = 0; // beside: the widest entry; below: the whole row
};

Legend measureLegend(Document &doc, const DashboardBarChart &chart, double room)
{
    Legend legend;
    if (chart.sets.size() < 2)
        return legend;
    doc.setFont(kFont, kLabelSize);
    legend.lineHeight = doc.lineHeight();
    const double mark = legend.lineHeight * 0.6 + kGap;
    for (const BarSet &set : chart.sets) {
        const QString label = chart.legendBeside ? fitted(doc, set.label, room - mark) : set.label;
        legend.labels << label;
        const double entry = mark + doc.textWidth(label);
        legend.width = chart.legendBeside ? std::max(legend.width, entry)
                                          : legend.width + entry + (legend.width > 0 ? 0.15 : 0);
    }
    return legend;
}

void drawLegend(Document &doc, const Legend &legend, double left, double top, bool beside)
{
    doc.setFont(kFont, kLabelSize);
    const double side = legend.lineHeight * 0.6;
    double x = left;
    double y = top;
    for (int i = 0; i < int(legend.labels.size()); ++i) {
        const double middle = y + legend.lineHeight / 2;
        swatch(doc, QRectF(x, middle - side / 2, side, side), i);
        doc.textAt(x + side + kGap, y, legend.labels.at(i));
        if (beside)
            y += legend.lineHeight;
        else
            x += side + kGap + doc.textWidth(legend.labels.at(i)) + 0.15;
    }
}

double largestValue(const DashboardBarChart &chart)
{
    double largest = 0;
    for (const BarSet &set : chart.sets)
        for (const double value : set.values)
            largest = std::max(largest, value);
    return largest;
}

} // namespace

QString dashboardChartTitle(DashboardChart which)
{
    switch (which) {
    case DashboardChart::Ages: return u"Open complaints by age"_s;
    case DashboardChart::Crews: return u"Work orders by crew (open and overdue)"_s;
    case DashboardChart::Months:
        return u"Last 24 months: complaints received and work orders completed"_s;
    case DashboardChart::Medians: return u"Median days from complaint to completed work order"_s;
    }
    return {};
}

DashboardBarChart dashboardBarChart(DashboardChart which, const DashboardFigures &figures)
{
    DashboardBarChart chart;
    chart.which = which;
    chart.title = dashboardChartTitle(which);
    switch (which) {
    case DashboardChart::Ages: {
        BarSet open{u"Open complaints"_s, {}};
        for (const AgeBand &band : figures.ages) {
            open.values << double(band.count);
            // "8-30", "91+": the axis says they are days, so the labels stay whole.
            QString label = QString(band.label).remove(u" days"_s);
            if (label.startsWith(u"over "_s))
                label = QString::number(label.mid(5).toInt() + 1) + u'+';
            chart.categories << BarCategory{label, {}, {}};
        }
        chart.sets << open;
        chart.categoryTitle = u"days since the complaint came in"_s;
        break;
    }
    case DashboardChart::Crews: {
        BarSet open{u"Open"_s, {}};
        BarSet overdue{u"Overdue"_s, {}};
        for (const CrewLoad &crew : figures.crews) {
            open.values << double(crew.open);
            overdue.values << double(crew.overdue);
            chart.categories << BarCategory{crew.name, {}, {}};
        }
        chart.sets << open << overdue;
        chart.horizontal = true;
        break;
    }
    case DashboardChart::Months: {
        BarSet received{u"Complaints received"_s, {}};
        BarSet completed{u"Work orders completed"_s, {}};
        for (const MonthCount &month : figures.months) {
            received.values << double(month.complaints);
            completed.values << double(month.completed);
            chart.categories << BarCategory{month.month.toString(u"MM/yy"_s),
                                            month.month.toString(u"MM"_s),
                                            QString::number(month.month.year())};
        }
        chart.sets << received << completed;
        // 48 bars: the numbers on them would only overlap.
        chart.valuesOnBars = false;
        break;
    }
    case DashboardChart::Medians: {
        const QStringList names = quarters(figures.today);
        for (const QString &quarter : names)
            chart.categories << BarCategory{quarter, quarter.mid(5), quarter.left(4)};
        for (const MedianDays &median : figures.medians) {
            auto it = std::find_if(chart.sets.begin(), chart.sets.end(),
                                   [&](const BarSet &set) { return set.label == median.crew; });
            if (it == chart.sets.end()) {
                chart.sets << BarSet{median.crew, QList<double>(names.size(), 0.0)};
                it = chart.sets.end() - 1;
            }
            if (const qsizetype at = names.indexOf(median.quarter); at >= 0)
                it->values[at] = median.days;
        }
        // A bar per crew and quarter: the table gives the figures. One crew a
        // line beside the bars: in a row below, five crews' names would each
        // be cut short.
        chart.valuesOnBars = false;
        chart.legendBeside = true;
        break;
    }
    }
    return chart;
}

QColor barColour(int set)
{
    // Navy, orange, green, red, pale blue, pink: greys of about 55, 200,
    // 132, 94, 230 and 168 of 255.
    static const QColor colours[] = {QColor(27, 58, 107),   QColor(250, 195, 110),
                                     QColor(90, 175, 90),   QColor(163, 58, 58),
                                     QColor(215, 235, 250), QColor(205, 135, 195)};
    constexpr int count = int(std::size(colours));
    return colours[((set % count) + count) % count];
}

void drawBarChart(Document &document, const DashboardBarChart &chart, const QRectF &area)
{
    Document &doc = document;
    const TextStyle saved = doc.font();
    const auto restoreFont = [&] {
        doc.setFont(saved.fontName, saved.size, saved.bold, saved.colour);
        doc.setFontItalic(saved.italic);
        doc.setFontUnderline(saved.underline);
    };
    const int categories = int(chart.categories.size());
    const int sets = int(chart.sets.size());

    // The title across the top.
    doc.setFont(kFont, kTitleSize, true);
    centredText(doc, area.center().x(), area.top(), fitted(doc, chart.title, area.width()));
    QRectF plot = area.adjusted(0, doc.lineHeight() * 1.4, 0, 0);

    // The legend, below the bars or beside them.
    const Legend legend = measureLegend(doc, chart, area.width() * 0.3);
    if (legend.width > 0) {
        if (chart.legendBeside)
            plot.setRight(plot.right() - legend.width - 2 * kGap);
        else
            plot.setBottom(plot.bottom() - legend.lineHeight * 1.5);
    }

    // The value axis from 0 in round steps, and the room of its labels.
    const double step = roundStep(largestValue(chart));
    const double top = std::max(step, std::ceil(largestValue(chart) / step) * step);
    const int steps = int(std::lround(top / step));
    doc.setFont(kFont, kLabelSize);
    const double labelHeight = doc.lineHeight();
    double valueLabels = 0;
    for (int i = 0; i <= steps; ++i)
        valueLabels = std::max(valueLabels, doc.textWidth(valueText(i * step)));
    doc.setFont(kFont, kValueSize);
    const double figureHeight = doc.lineHeight();
    const double figureWidth = doc.textWidth(valueText(largestValue(chart)));

    bool twoLines = false;
    for (const BarCategory &category : chart.categories)
        twoLines = twoLines || !category.year.isEmpty();
    const QString categoryTitle = chart.horizontal ? QString() : chart.categoryTitle;

    if (chart.horizontal) {
        doc.setFont(kFont, kLabelSize);
        double names = 0;
        for (const BarCategory &category : chart.categories)
            names = std::max(names, doc.textWidth(category.label));
        plot.setLeft(plot.left() + std::min(names, area.width() * 0.35) + kGap);
        plot.setBottom(plot.bottom() - labelHeight - kGap);
        plot.setRight(plot.right() - valueLabels / 2);
        if (chart.valuesOnBars)
            plot.setRight(plot.right() - figureWidth - kGap);
    } else {
        plot.setLeft(plot.left() + valueLabels + kGap);
        plot.setBottom(plot.bottom() - labelHeight * (twoLines ? 2 : 1) - kGap);
        if (!categoryTitle.isEmpty())
            plot.setBottom(plot.bottom() - labelHeight);
        if (chart.valuesOnBars)
            plot.setTop(plot.top() + figureHeight);
        else
            plot.setTop(plot.top() + labelHeight / 2);
    }
    if (plot.width() <= 0 || plot.height() <= 0 || categories == 0) {
        restoreFont();
        return;
    }

    // Grid lines and their labels.
    doc.setFont(kFont, kLabelSize);
    for (int i = 0; i <= steps; ++i) {
        const double share = i * step / top;
        const QString label = valueText(i * step);
        if (chart.horizontal) {
            const double x = plot.left() + share * plot.width();
            doc.fillRect(x - kGridLine / 2, plot.top(), x + kGridLine / 2, plot.bottom(),
                         kGridColour);
            centredText(doc, x, plot.bottom() + kGap, label);
        } else {
            const double y = plot.bottom() - share * plot.height();
            doc.fillRect(plot.left(), y - kGridLine / 2, plot.right(), y + kGridLine / 2,
                         kGridColour);
            rightAlignedText(doc, plot.left() - kGap, y - labelHeight / 2, label);
        }
    }

    // The bars, category by category; the first category and the first set
    // lie at the left (at the bottom when horizontal).
    const double band = (chart.horizontal ? plot.height() : plot.width()) / categories;
    const double group = band * (sets > 1 ? 0.75 : 0.55);
    const double bar = sets > 0 ? group / sets : 0;
    doc.setPenWidth(kOutlineTwips);
    for (int c = 0; c < categories; ++c) {
        for (int s = 0; s < sets; ++s) {
            const double value = chart.sets.at(s).values.value(c);
            const double length = value / top * (chart.horizontal ? plot.width() : plot.height());
            QRectF rect;
            if (chart.horizontal) {
                const double bottom = plot.bottom() - band * c - (band - group) / 2 - bar * s;
                rect = QRectF(plot.left(), bottom - bar, length, bar);
            } else {
                const double left = plot.left() + band * c + (band - group) / 2 + bar * s;
                rect = QRectF(left, plot.bottom() - length, bar, length);
            }
            if (value > 0) {
                doc.fillRect(rect.left(), rect.top(), rect.right(), rect.bottom(), barColour(s));
                doc.drawRect(rect.left(), rect.top(), rect.right(), rect.bottom());
            }
            if (!chart.valuesOnBars)
                continue;
            doc.setFont(kFont, kValueSize);
            if (chart.horizontal)
                doc.textAt(rect.right() + kGap / 2, rect.center().y() - figureHeight / 2,
                           valueText(value));
            else
                centredText(doc, rect.center().x(), rect.top() - figureHeight, valueText(value));
        }
    }
    doc.setPenWidth(25);

    // The axes over the bars' ends at 0.
    if (chart.horizontal)
        doc.fillRect(plot.left() - kAxisLine / 2, plot.top(), plot.left() + kAxisLine / 2,
                     plot.bottom(), kAxisColour);
    else
        doc.fillRect(plot.left(), plot.bottom() - kAxisLine / 2, plot.right(),
                     plot.bottom() + kAxisLine / 2, kAxisColour);

    // The category labels; a year once under all of its categories.
    doc.setFont(kFont, kLabelSize);
    for (int c = 0; c < categories; ++c) {
        const BarCategory &category = chart.categories.at(c);
        if (chart.horizontal) {
            const double middle = plot.bottom() - band * (c + 0.5);
            rightAlignedText(doc, plot.left() - kGap, middle - labelHeight / 2,
                             fitted(doc, category.label, area.width() * 0.35));
            continue;
        }
        const double centre = plot.left() + band * (c + 0.5);
        const QString tick = category.tick.isEmpty() ? category.label : category.tick;
        centredText(doc, centre, plot.bottom() + kGap, fitted(doc, tick, std::max(band, 0.2)));
        if (category.year.isEmpty() ||
            (c + 1 < categories && chart.categories.at(c + 1).year == category.year))
            continue;
        int first = c;
        while (first > 0 && chart.categories.at(first - 1).year == category.year)
            --first;
        const double from = plot.left() + band * first;
        const double to = plot.left() + band * (c + 1);
        centredText(doc, (from + to) / 2, plot.bottom() + kGap + labelHeight, category.year);
        // A mark between the years.
        if (first > 0)
            doc.fillRect(from - kGridLine / 2, plot.bottom(), from + kGridLine / 2,
                         plot.bottom() + kGap + 2 * labelHeight, kAxisColour);
    }
    const double below = plot.bottom() + kGap + labelHeight * (twoLines ? 2 : 1);
    if (!categoryTitle.isEmpty()) {
        doc.setFont(kFont, kLabelSize, true);
        centredText(doc, plot.center().x(), below, categoryTitle);
    }

    if (legend.width > 0) {
        if (chart.legendBeside)
            drawLegend(doc, legend, area.right() - legend.width,
                       plot.center().y() - legend.lineHeight * sets / 2, true);
        else
            drawLegend(doc, legend, area.center().x() - legend.width / 2,
                       area.bottom() - legend.lineHeight * 1.2, false);
    }

    restoreFont();
}

} // namespace korva::reports

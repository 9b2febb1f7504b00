#include "reports/dashboardcharts.h"

#include "document/pagepainter.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

QString daysText(double days)
{
    return std::floor(days) == days ? QString::number(qint64(days)) : QString::number(days, 'f', 1);
}

QStringList quarters(const QDate &today)
{
    QStringList names;
    for (QDate q = DashboardStore::firstQuarter(today); q <= today; q = q.addMonths(3))
        names << u"%1-Q%2"_s.arg(q.year()).arg((q.month() + 2) / 3);
    return names;
}

// Bars with their values on them, a category axis and a value axis from 0.
QChart *barChart(DashboardChart which, QAbstractBarSeries *series, const QStringList &categories,
                 bool horizontal)
{
    auto *chart = new QChart;
    chart->setTitle(dashboardChartTitle(which));
    chart->setAnimationOptions(QChart::NoAnimation);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSize(10);
    chart->setTitleFont(titleFont);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);

    auto *categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    QFont labelFont = categoryAxis->labelsFont();
    labelFont.setPointSize(8);
    categoryAxis->setLabelsFont(labelFont);
    auto *valueAxis = new QValueAxis;
    qreal top = 0;
    for (QBarSet *set : series->barSets())
        for (int i = 0; i < set->count(); ++i)
            top = std::max(top, set->at(i));
    valueAxis->setRange(0, std::max<qreal>(1, top));
    valueAxis->applyNiceNumbers();
    valueAxis->setLabelFormat(u"%d"_s);
    // Two dozen months or eight quarters: upright labels would be cut short.
    if (which == DashboardChart::Months || which == DashboardChart::Medians)
        categoryAxis->setLabelsAngle(-90);
    chart->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);
    chart->legend()->setVisible(series->count() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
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

QChart *makeDashboardChart(DashboardChart which, const DashboardFigures &figures)
{
    switch (which) {
    case DashboardChart::Ages: {
        auto *set = new QBarSet(u"Open complaints"_s);
        QStringList categories;
        for (const AgeBand &band : figures.ages) {
            *set << qreal(band.count);
            // "8-30", "91+": the axis says they are days, so the labels stay whole.
            QString label = QString(band.label).remove(u" days"_s);
            if (label.startsWith(u"over "_s))
                label = QString::number(label.mid(5).toInt() + 1) + u'+';
            categories << label;
        }
        auto *series = new QBarSeries;
        series->append(set);
        QChart *chart = barChart(which, series, categories, false);
        if (const auto axes = chart->axes(Qt::Horizontal); !axes.isEmpty())
            axes.first()->setTitleText(u"days since the complaint came in"_s);
        return chart;
    }
    case DashboardChart::Crews: {
        auto *open = new QBarSet(u"Open"_s);
        auto *overdue = new QBarSet(u"Overdue"_s);
        QStringList categories;
        for (const CrewLoad &crew : figures.crews) {
            *open << qreal(crew.open);
            *overdue << qreal(crew.overdue);
            categories << crew.name;
        }
        auto *series = new QHorizontalBarSeries;
        series->append(open);
        series->append(overdue);
        return barChart(which, series, categories, true);
    }
    case DashboardChart::Months: {
        auto *received = new QBarSet(u"Complaints received"_s);
        auto *completed = new QBarSet(u"Work orders completed"_s);
        QStringList categories;
        for (const MonthCount &month : figures.months) {
            *received << qreal(month.complaints);
            *completed << qreal(month.completed);
            categories << month.month.toString(u"MM/yy"_s);
        }
        auto *series = new QBarSeries;
        series->append(received);
        series->append(completed);
        QChart *chart = barChart(which, series, categories, false);
        // 48 bars: the numbers on them would only overlap.
        series->setLabelsVisible(false);
        return chart;
    }
    case DashboardChart::Medians: {
        const QStringList categories = quarters(figures.today);
        auto *series = new QBarSeries;
        QList<QBarSet *> sets;
        for (const MedianDays &median : figures.medians) {
            auto it = std::find_if(sets.begin(), sets.end(),
                                   [&](QBarSet *set) { return set->label() == median.crew; });
            QBarSet *set = it == sets.end() ? nullptr : *it;
            if (!set) {
                set = new QBarSet(median.crew);
                for (int i = 0; i < categories.size(); ++i)
                    *set << 0;
                sets << set;
                series->append(set);
            }
            if (const int at = categories.indexOf(median.quarter); at >= 0)
                set->replace(at, median.days);
        }
        QChart *chart = barChart(which, series, categories, false);
        // A bar per crew and quarter: the table below gives the figures.
        series->setLabelsVisible(false);
        // One crew a line beside the bars: in a row below, five crews' names
        // would each be cut short.
        chart->legend()->setAlignment(Qt::AlignRight);
        QFont legendFont = chart->legend()->font();
        legendFont.setPointSize(8);
        chart->legend()->setFont(legendFont);
        return chart;
    }
    }
    return nullptr;
}

QList<FigureTable> dashboardTables(const DashboardFigures &figures)
{
    QList<FigureTable> tables;
    FigureTable ages{
        dashboardChartTitle(DashboardChart::Ages), {u"Age"_s, u"Open complaints"_s}, {}};
    for (const AgeBand &band : figures.ages)
        ages.rows << QStringList{band.label, QString::number(band.count)};
    tables << ages;

    FigureTable crews{
        dashboardChartTitle(DashboardChart::Crews), {u"Crew"_s, u"Open"_s, u"Overdue"_s}, {}};
    for (const CrewLoad &crew : figures.crews)
        crews.rows << QStringList{crew.name, QString::number(crew.open),
                                  QString::number(crew.overdue)};
    tables << crews;

    FigureTable months{dashboardChartTitle(DashboardChart::Months),
                       {u"Month"_s, u"Complaints received"_s, u"Work orders completed"_s},
                       {}};
    for (const MonthCount &month : figures.months)
        months.rows << QStringList{month.month.toString(u"yyyy-MM"_s),
                                   QString::number(month.complaints),
                                   QString::number(month.completed)};
    tables << months;

    FigureTable medians{dashboardChartTitle(DashboardChart::Medians),
                        {u"Crew"_s, u"Quarter"_s, u"Work orders"_s, u"Median days"_s},
                        {}};
    for (const MedianDays &median : figures.medians)
        medians.rows << QStringList{median.crew, median.quarter, QString::number(median.workOrders),
                                    daysText(median.days)};
    tables << medians;
    return tables;
}

bool writeDashboardPdf(const DashboardFigures &figures, const QString &path,
                       QPageSize::PageSizeId pageSize, QString *error)
{
    if (const QString obstacle = reports::pdfObstacle(path); !obstacle.isEmpty()) {
        *error = obstacle;
        return false;
    }
    // Made in memory and written whole: a file that cannot be written leaves
    // the old one as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    constexpr int dpi = 300;
    QPdfWriter writer(&buffer);
    writer.setResolution(dpi);
    writer.setTitle(u"KORVA dashboard"_s);
    writer.setCreator(u"KORVA"_s);
    writer.setPageLayout(QPageLayout(QPageSize(pageSize), QPageLayout::Landscape,
                                     QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = reports::pdfNotWrittenText(path, u"the PDF document could not be started"_s);
        return false;
    }
    const QRectF page = writer.pageLayout().paintRectPixels(dpi).translated(
        -writer.pageLayout().paintRectPixels(dpi).topLeft());

    QFont heading(u"Liberation Sans"_s, 12);
    heading.setBold(true);
    painter.setFont(heading);
    const qreal headingHeight = painter.fontMetrics().height() * 1.6;
    painter.drawText(QRectF(0, 0, page.width(), headingHeight), Qt::AlignLeft | Qt::AlignTop,
                     u"KORVA dashboard, %1"_s.arg(figures.today.toString(Qt::ISODate)));

    // The charts are laid out at screen size and scaled onto the page; the
    // scene renders them as vectors.
    const qreal cellWidth = page.width() / 2;
    const qreal cellHeight = (page.height() - headingHeight) / 2;
    // Drawn at a size where the titles and labels fit, then scaled to the cell.
    const QSizeF chartSize(720, 720 * cellHeight / cellWidth);
    int index = 0;
    for (DashboardChart which : kDashboardCharts) {
        QGraphicsScene scene;
        QChart *chart = makeDashboardChart(which, figures);
        scene.addItem(chart);
        chart->setGeometry(QRectF(QPointF(0, 0), chartSize));
        QApplication::processEvents();
        const QRectF target(cellWidth * (index % 2), headingHeight + cellHeight * (index / 2),
                            cellWidth, cellHeight);
        scene.render(&painter, target.adjusted(8, 8, -8, -8), QRectF(QPointF(0, 0), chartSize));
        ++index;
    }

    // The figures, table after table, on new pages as needed.
    writer.newPage();
    QFont body(u"Liberation Sans"_s, 9);
    QFont bold = body;
    bold.setBold(true);
    painter.setFont(body);
    const qreal line = painter.fontMetrics().height() * 1.3;
    const qreal columnWidth = page.width() / 6;
    qreal y = 0;
    auto room = [&](qreal needed) {
        if (y + needed > page.height()) {
            writer.newPage();
            y = 0;
        }
    };
    auto row = [&](const QStringList &cells, const QFont &font, qreal firstWidth) {
        painter.setFont(font);
        qreal x = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const qreal width = i == 0 ? firstWidth : columnWidth;
            painter.drawText(QRectF(x, y, width - 10, line),
                             (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                             cells.at(i));
            x += width;
        }
        y += line;
    };
    for (const FigureTable &table : dashboardTables(figures)) {
        room(line * 3);
        painter.setFont(heading);
        painter.drawText(QRectF(0, y, page.width(), line * 1.4), Qt::AlignLeft | Qt::AlignVCenter,
                         table.title);
        y += line * 1.5;
        const qreal firstWidth = columnWidth * 2;
        row(table.header, bold, firstWidth);
        if (table.rows.isEmpty())
            row({u"(none)"_s}, body, firstWidth);
        for (const QStringList &cells : table.rows) {
            room(line);
            row(cells, body, firstWidth);
        }
        y += line;
    }
    painter.end();
    return reports::writePdfBytes(path, bytes, error);
}

} // namespace korva::reports

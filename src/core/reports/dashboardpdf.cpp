/*
 * Builds the dashboard PDF. layOutDashboard sets landscape paper with 12mm margins and opens the
 * document. It writes a dated heading, draws the four charts in a two-by-two grid on the first
 * page, then starts a new page for the tables from dashboardTables, which can run over further
 * pages. writeDashboardPdf lays this out in a fresh Document and passes it to writePdf. Drawing
 * happens between startDoc and endDoc.
 */
#include "reports/dashboardpdf.h"

#include "document/document.h"
#include "document/pagepainter.h"
#include "reports/dashboardbars.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

const QString kFont = u"Liberation Sans"_s;

QString daysText(double days)
{
    // Whole medians print without a decimal point and others with one decimal: 4.0 gives "4", 4.5
    // gives "4.5".
    return std::floor(days) == days ? QString::number(qint64(days)) : QString::number(days, 'f', 1);
}

// The tables under each other, a title over each: the first column takes a
// third of the width, the figures a sixth each, right-aligned.
void layOutTables(Document &doc, const QList<FigureTable> &tables)
{
    const double left = doc.marginLeft();
    const double width = doc.pageSize().width() - left - doc.marginRight();
    const double bottom = doc.pageSize().height() - doc.marginBottom();
    // Six units across, and the first cell takes two of them, so it gets a third of the width. A
    // four-cell medians row fills five sixths of the width.
    const double column = width / 6;
    const double padding = 1.0 / 30;
    doc.setFont(kFont, 9);
    // Rows are 1.3 line heights. row() places the text half the spare height down, so it sits in
    // the middle of its row.
    const double line = doc.lineHeight() * 1.3;
    double y = doc.marginTop();
    // When the next block would cross the bottom margin, a new page starts and y goes back to the
    // top margin.
    const auto room = [&](double needed) {
        if (y + needed > bottom) {
            doc.newPage();
            y = doc.marginTop();
        }
    };
    const auto row = [&](const QStringList &cells, bool bold) {
        doc.setFont(kFont, 9, bold);
        const double top = y + (line - doc.lineHeight()) / 2;
        double x = left;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const double cell = i == 0 ? 2 * column : column;
            if (i == 0)
                doc.textAt(x, top, cells.at(i));
            else
                doc.textAt(x + cell - padding - doc.textWidth(cells.at(i)), top, cells.at(i));
            x += cell;
        }
        y += line;
    };
    for (const FigureTable &table : tables) {
        // The title takes 1.5 lines and the header 1 line, so both fit in the three lines checked
        // here and stay on the same page.
        room(line * 3);
        doc.setFont(kFont, 12, true);
        doc.textAt(left, y + (line * 1.4 - doc.lineHeight()) / 2, table.title);
        y += line * 1.5;
        row(table.header, true);
        // An empty table still prints its header and a "(none)" row.
        if (table.rows.isEmpty())
            row({u"(none)"_s}, false);
        for (const QStringList &cells : table.rows) {
            room(line);
            row(cells, false);
        }
        // One blank line separates the tables.
        y += line;
    }
}

} // namespace

// There are four tables in chart order, each titled like its chart. Counts print as plain numbers,
// months as yyyy-MM and median days through daysText.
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

void layOutDashboard(Document &doc, const DashboardFigures &figures, QPageSize::PageSizeId paper)
{
    doc.setPaper(paper);
    doc.setOrientation(Orientation::Landscape);
    doc.setTitle(u"KORVA dashboard"_s);
    doc.setMarginLeft(u"12mm"_s);
    doc.setMarginRight(u"12mm"_s);
    doc.setMarginTop(u"12mm"_s);
    doc.setMarginBottom(u"12mm"_s);
    doc.startDoc();

    const double left = doc.marginLeft();
    const double top = doc.marginTop();
    const double width = doc.pageSize().width() - left - doc.marginRight();
    const double height = doc.pageSize().height() - top - doc.marginBottom();
    doc.setFont(kFont, 12, true);
    doc.textAt(left, top, u"KORVA dashboard, %1"_s.arg(figures.today.toString(Qt::ISODate)));
    // The heading takes 1.6 line heights, and the chart grid starts below that.
    const double heading = doc.lineHeight() * 1.6;

    // Two by two below the heading, each chart a little inside its cell.
    const double cellWidth = width / 2;
    const double cellHeight = (height - heading) / 2;
    // A 0.1 inset on every side keeps neighbouring charts from touching.
    const double inset = 0.1;
    int index = 0;
    for (const DashboardChart which : kDashboardCharts) {
        // index % 2 picks the column and index / 2 the row. Ages is top left, Crews top right,
        // Months bottom left and Medians bottom right.
        const QRectF cell(left + cellWidth * (index % 2), top + heading + cellHeight * (index / 2),
                          cellWidth, cellHeight);
        drawBarChart(doc, dashboardBarChart(which, figures),
                     cell.adjusted(inset, inset, -inset, -inset));
        ++index;
    }

    // The tables always begin on a page of their own after the charts.
    doc.newPage();
    layOutTables(doc, dashboardTables(figures));
    doc.endDoc();
}

bool writeDashboardPdf(const DashboardFigures &figures, const QString &path,
                       QPageSize::PageSizeId paper, QString *error)
{
    Document doc;
    layOutDashboard(doc, figures, paper);
    // writePdf's success flag and its error text come back unchanged.
    return writePdf(doc, path, error);
}

} // namespace korva::reports

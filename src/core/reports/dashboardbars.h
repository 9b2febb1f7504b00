#pragma once

#include "reports/dashboardstore.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

namespace korva::reports {

class Document;

// The dashboard's four charts, in the order they are shown and printed.
enum class DashboardChart { Ages, Crews, Months, Medians };
inline constexpr DashboardChart kDashboardCharts[] = {
    DashboardChart::Ages, DashboardChart::Crews, DashboardChart::Months, DashboardChart::Medians};

QString dashboardChartTitle(DashboardChart which);

// One category of a bar chart: a group of bars, one of each set.
struct BarCategory {
    // As the window's axis shows it: "8-30", "1 - North", "03/26", "2026-Q1".
    QString label;
    // On paper, where two dozen labels would not fit side by side, a short
    // label ("03", "Q1") over the year it belongs to ("2026"), which is
    // printed once under all of that year's categories. Empty: the label.
    QString tick;
    QString year;
};

// A set of bars: its name in the legend and one value for each category.
struct BarSet {
    QString label;
    QList<double> values;
};

// One of the dashboard's charts as bars, from the figures: what the window's
// chart shows and what the PDF draws.
struct DashboardBarChart {
    DashboardChart which = DashboardChart::Ages;
    QString title;
    QList<BarCategory> categories;
    QList<BarSet> sets; // a legend beside the bars when more than one
    // Under the category labels ("days since the complaint came in"); the
    // PDF shows it under upright bars only.
    QString categoryTitle;
    // The bars lie along the categories, the first at the bottom.
    bool horizontal = false;
    // Each bar's figure beside it (not where four dozen bars would only
    // give overlapping numbers).
    bool valuesOnBars = true;
    // The legend stands beside the bars, one set a line, instead of below
    // them in a row.
    bool legendBeside = false;
};

// The chart's categories and sets: "Open complaints" (ages), "Open" and
// "Overdue" (crews), "Complaints received" and "Work orders completed"
// (months), one per crew in the order the figures name them (medians, by
// quarter, 0 where a crew closed nothing).
DashboardBarChart dashboardBarChart(DashboardChart which, const DashboardFigures &figures);

// The fill of a set's bars: colours whose greys differ as well, so a chart
// printed in black and white keeps its sets apart (and each bar has an
// outline). Neighbouring sets differ most. After six sets the colours come
// round again.
QColor barColour(int set);

// Draws the chart into an area of the document's current page (inches):
// the title on top, a value axis from 0 with round steps and light grid
// lines, the category labels, the bars (grouped, one of each set) with their
// outlines and, where asked, their figures, and the legend. Nothing moves to
// another page. The document's font is as it was afterwards; the pen width is
// back at its default.
void drawBarChart(Document &document, const DashboardBarChart &chart, const QRectF &area);

} // namespace korva::reports

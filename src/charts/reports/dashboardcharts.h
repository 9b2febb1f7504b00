#pragma once

#include "reports/dashboardstore.h"

#include <QPageSize>
#include <QString>

class QChart;

namespace korva::reports {

// The dashboard's four charts, in the order they are shown and printed.
enum class DashboardChart { Ages, Crews, Months, Medians };
inline constexpr DashboardChart kDashboardCharts[] = {
    DashboardChart::Ages, DashboardChart::Crews, DashboardChart::Months, DashboardChart::Medians};

QString dashboardChartTitle(DashboardChart which);

// A new chart of the figures (Qt Charts bar series; the caller owns it). The
// bar sets' labels: "Open complaints" (ages), "Open" and "Overdue" (crews),
// "Complaints received" and "Work orders completed" (months), one per crew
// (medians, by quarter).
QChart *makeDashboardChart(DashboardChart which, const DashboardFigures &figures);

// The figures as lines of text, one table per chart, for the PDF and the tests.
struct FigureTable {
    QString title;
    QStringList header;
    QList<QStringList> rows;
};
QList<FigureTable> dashboardTables(const DashboardFigures &figures);

// Writes the four charts (as vectors) on a landscape page and the figures as
// tables below them, on as many pages as they need. The window's
// "Save as PDF..." and korva-admin both write through this. False with the
// reason when the file cannot be written.
bool writeDashboardPdf(const DashboardFigures &figures, const QString &path,
                       QPageSize::PageSizeId pageSize, QString *error);

} // namespace korva::reports

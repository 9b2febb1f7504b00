#pragma once

#include "reports/dashboardbars.h"
#include "reports/dashboardstore.h"

class QChart;

namespace korva::reports {

// A new chart of the figures for the dashboard window (Qt Charts bar series;
// the caller owns it): the categories and bar sets of dashboardBarChart(),
// the same the PDF draws.
QChart *makeDashboardChart(DashboardChart which, const DashboardFigures &figures);

} // namespace korva::reports

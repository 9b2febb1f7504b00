#include "reports/workorderreportwindow.h"

using namespace Qt::StringLiterals;

namespace korva {

WorkOrderReportWindow::WorkOrderReportWindow()
    : TitledQueryReport({u"frmWOReports"_s, u"Work Order Report"_s,
                         u"The work orders could not be read."_s,
                         &reports::messages::noWorkOrdersData, u"Work Orders"_s})
{
}

} // namespace korva

#pragma once

#include "reports/queryreportwindow.h"
#include "reports/workorderreport.h"

namespace korva {

// The work-order report window: prints the query and the title settings that
// the work-order report options or the work-order search list ("Print List
// As Shown": its query as shown, nine fields, the first eight printed) hand
// over, and brings that window back when it closes.
class WorkOrderReportWindow
    : public TitledQueryReport<workorders::WorkOrderCriteria, &reports::buildWorkOrderReport>
{
    Q_OBJECT
public:
    WorkOrderReportWindow();
};

} // namespace korva

#pragma once

#include "reports/complaintreport.h"
#include "reports/queryreportwindow.h"

namespace korva {

// The complaint report window: prints the query and the title settings that
// the complaint report options or the complaint search list ("Print List As
// Shown") hand over, and brings that window back when it closes.
class ComplaintReportWindow
    : public TitledQueryReport<complaints::ComplaintCriteria, &reports::buildComplaintReport>
{
    Q_OBJECT
public:
    ComplaintReportWindow();
};

} // namespace korva

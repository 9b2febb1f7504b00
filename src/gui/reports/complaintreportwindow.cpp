#include "reports/complaintreportwindow.h"

using namespace Qt::StringLiterals;

namespace korva {

ComplaintReportWindow::ComplaintReportWindow()
    : TitledQueryReport({u"frmComplaintReports"_s, u"Complaint Reports"_s,
                         u"The complaints could not be read."_s,
                         &reports::messages::noComplaintsData, u"Complaints"_s})
{
}

} // namespace korva

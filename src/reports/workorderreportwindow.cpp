#include "reports/workorderreportwindow.h"

#include "data/clock.h"
#include "reports/workorderreport.h"

using namespace Qt::StringLiterals;

namespace korva {

WorkOrderReportWindow::WorkOrderReportWindow()
{
    setObjectName(u"frmWOReports"_s);
    setWindowTitle(u"Work Order Report"_s);
}

void WorkOrderReportWindow::print(const data::SqlStatement &query,
                                  const workorders::WorkOrderCriteria &title, ui::Form *opener)
{
    m_title = title;
    printQuery(query, opener);
}

reports::ReportOutcome WorkOrderReportWindow::layOut(reports::Document &document,
                                                     data::Database &korva,
                                                     const data::SqlStatement &query,
                                                     QString *error)
{
    return reports::buildWorkOrderReport(document, korva, query, m_title, Clock::today(), error);
}

reports::ReportMessage WorkOrderReportWindow::noDataMessage() const
{
    return reports::messages::noWorkOrdersData();
}

QString WorkOrderReportWindow::readFailure() const
{
    return u"The work orders could not be read."_s;
}

} // namespace korva

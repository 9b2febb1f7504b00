/*
 * Complaint report window. print stores the title criteria and hands the query to printQuery,
 * whose layOut then builds the report with that title and today's date.
 */
#include "reports/complaintreportwindow.h"

#include "data/clock.h"
#include "reports/complaintreport.h"

using namespace Qt::StringLiterals;

namespace korva {

ComplaintReportWindow::ComplaintReportWindow()
{
    setObjectName(u"frmComplaintReports"_s);
    setWindowTitle(u"Complaint Reports"_s);
}

void ComplaintReportWindow::print(const data::SqlStatement &query,
                                  const complaints::ComplaintCriteria &title, ui::Form *opener)
{
    // Stored before printQuery so that layOut reads this run's title rather than the previous one.
    m_title = title;
    printQuery(query, opener);
}

reports::ReportOutcome ComplaintReportWindow::layOut(reports::Document &document,
                                                     data::Database &korva,
                                                     const data::SqlStatement &query,
                                                     QString *error)
{
    return reports::buildComplaintReport(document, korva, query, m_title, Clock::today(), error);
}

reports::ReportMessage ComplaintReportWindow::noDataMessage() const
{
    return reports::messages::noComplaintsData();
}

// Text shown when the complaints cannot be read.
QString ComplaintReportWindow::readFailure() const
{
    return u"The complaints could not be read."_s;
}

} // namespace korva

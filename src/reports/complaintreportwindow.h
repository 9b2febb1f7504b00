#pragma once

#include "complaints/complaintquery.h"
#include "reports/queryreportwindow.h"

namespace korva {

// The complaint report window: prints the query and the title settings that
// the complaint report options or the complaint search list ("Print List As
// Shown") hand over, and brings that window back when it closes.
class ComplaintReportWindow : public QueryReportWindow
{
    Q_OBJECT
public:
    ComplaintReportWindow();

    void print(const data::SqlStatement &query, const complaints::ComplaintCriteria &title,
               ui::Form *opener);

protected:
    reports::ReportOutcome layOut(reports::Document &document, data::Database &korva,
                                  const data::SqlStatement &query, QString *error) override;
    reports::ReportMessage noDataMessage() const override;
    QString readFailure() const override;

private:
    complaints::ComplaintCriteria m_title;
};

} // namespace korva

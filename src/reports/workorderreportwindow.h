#pragma once

#include "reports/queryreportwindow.h"
#include "workorders/workorderquery.h"

namespace korva {

// The work-order report window: prints the query and the title settings that
// the work-order report options or the work-order search list ("Print List
// As Shown": its query as shown, nine fields, the first eight printed) hand
// over, and brings that window back when it closes.
class WorkOrderReportWindow : public QueryReportWindow
{
    Q_OBJECT
public:
    WorkOrderReportWindow();

    void print(const data::SqlStatement &query, const workorders::WorkOrderCriteria &title,
               ui::Form *opener);

protected:
    reports::ReportOutcome layOut(reports::Document &document, data::Database &korva,
                                  const data::SqlStatement &query, QString *error) override;
    reports::ReportMessage noDataMessage() const override;
    QString readFailure() const override;

private:
    workorders::WorkOrderCriteria m_title;
};

} // namespace korva

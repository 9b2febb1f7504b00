#pragma once

#include "data/result.h"
#include "reports/reportoptionswindow.h"
#include "workorders/workorderquery.h"

class QCheckBox;

namespace korva {

// The work-order report's options: street or address range, start-date range
// (Frame2, "Include Work Order Dates  (Start Date if multiple days)"),
// completion, priority (it narrows the report only under "All ") and the
// order ("Work Order #", "Start Date (most recent first)", "&Location",
// "Crew"). The query is rebuilt at load, on every extent or order choice and
// on "&Print Report".
class WorkOrderReportOptions : public ReportOptionsWindow
{
    Q_OBJECT
public:
    WorkOrderReportOptions();

    // The criteria the controls hold now (also the report's title settings).
    workorders::WorkOrderCriteria criteria() const;

protected:
    void onLoad() override;
    std::optional<data::SqlStatement> reportQuery() override;
    void printReport() override;

private:
    data::Result fillPriorities();

    QCheckBox *m_completedCheck; // "chkCompleted"
    QComboBox *m_priorityCombo;  // "cmbPriority": "** ALL **", then one entry per priority
};

} // namespace korva

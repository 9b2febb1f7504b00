#pragma once

#include "reports/reportcommon.h"
#include "workorders/workorderquery.h"

namespace korva::reports {

class Document;

// The work-order report: work orders by start-date range, completion,
// priority and street or address range, in one of four orders, as a portrait
// table of the first eight fields under a two-line title.

// The query comes from workorders::buildWorkOrderQuery (workorders/workorderquery.h),
// the same builder as the search list's; the report needs no columns of its own.
using workorders::WorkOrderCriteria;
using workorders::WorkOrderOrder;

// The table: eight columns; the ninth field (the raw flag) is not shown.
inline const QString kWorkOrderReportFormat =
    QStringLiteral("^+.75in|<+1.5in|<+.5in|<+.65in|^+.75in|<+1.1in|<+.75in|^.75in");
inline const QString kWorkOrderReportHeader =
    QStringLiteral("WO #|Street|Addr #|Priority|Complaint#|Crew |Start Date|Completed?");

// The page header: "|" + line 1 (extent and priority) + CR LF + line 2 (dates
// and order), centred. Completion, street and range are not named. Read from
// the criteria: location.extent, priorityPosition, begin, end and order.
QString workOrderReportHeader(const WorkOrderCriteria &title);

// Runs the query on KORVA.MDB and lays the report out (see buildComplaintReport).
ReportOutcome buildWorkOrderReport(Document &document, data::Database &korva,
                                   const data::SqlStatement &query, const WorkOrderCriteria &title,
                                   const QDate &today, QString *error = nullptr);

} // namespace korva::reports

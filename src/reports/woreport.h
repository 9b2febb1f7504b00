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
    QStringLiteral("^+.75in|<+1.75in|<+.5in|^.5in|^+.75in|^+.5in|<+.75in|^.75in");
inline const QString kWorkOrderReportHeader =
    QStringLiteral("WO #|Street|Addr #|Priority|Complaint#|Crew |Start Date|Completed?");
// How the eight fields are written: the seventh is a date, the eighth Yes/No.
QList<FieldFormat> workOrderReportFields();

// The page header: "|" + line 1 (extent and priority) + CR LF + line 2 (dates
// and order), centred. Completion, street and range are not named. Read from
// the criteria: location.extent, priorityPosition, begin, end and order.
QString workOrderReportHeader(const WorkOrderCriteria &title);

// Lays the report out from rows already read; the document is complete
// afterwards.
void layoutWorkOrderReport(Document &document, const QList<QStringList> &rows,
                           const WorkOrderCriteria &title, const QDate &today);

// Runs the query on KORVA.MDB and lays the report out (see buildComplaintReport).
ReportOutcome buildWorkOrderReport(Document &document, data::Database &korva,
                                   const data::SqlStatement &query, const WorkOrderCriteria &title,
                                   const QDate &today, QString *error = nullptr);

} // namespace korva::reports

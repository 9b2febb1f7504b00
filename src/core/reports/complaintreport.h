#pragma once

#include "complaints/complaintquery.h"
#include "reports/reportcommon.h"

#include <optional>

namespace korva::reports {

class Document;

// The complaint report: complaints by status, a date range on the creation or
// the last-update date, and street or address range, in one of three orders,
// as a landscape table of eight columns under a two-line title.

// The table: the first eight fields of the query, in order, whatever their
// names (the complaint search list's eighth field is its inspection date).
inline const QString kComplaintReportFormat =
    QStringLiteral("^+.75in|<+1.5in|<+.5in|<.75in|<+1.25in|<+3.0in|<+1.5in|<0.75in");
inline const QString kComplaintReportHeader = QStringLiteral(
    "Complaint #|Street|Addr #|Complaint Date|Status|Description|Contact|Last Update");
// How the eight fields are written: the fourth and eighth are dates.
QList<FieldFormat> complaintReportFields();

// The options window's query, built by the complaint search's builder with
// the report's columns: Complaint_ID, Street, Address_Num, CompDate,
// Status, Description, Contact, LastDate, selected by the location, status
// and date range (both end days in full) of the criteria, in its order.
// Nothing for an address range without a street ("No Street Selected").
std::optional<data::SqlStatement> complaintReportQuery(complaints::ComplaintCriteria criteria);

// The page header: "|" + title line 1 + CR LF + line 2, both centred. The
// title names the extent (all or selected streets), the status choice, the
// dates and the order; never the street, the range or the date field.
// Read from the criteria: location.extent, status, order, begin and end.
QString complaintReportHeader(const complaints::ComplaintCriteria &title);

// Lays the report out from rows already read: page set-up, title, footer
// with today's date, the table. The document is complete afterwards.
void layoutComplaintReport(Document &document, const QList<QStringList> &rows,
                           const complaints::ComplaintCriteria &title, const QDate &today);

// Runs the query on KORVA.MDB and lays the report out. NoData when the query
// finds no rows (nothing is laid out); Failed with error when it cannot run.
ReportOutcome buildComplaintReport(Document &document, data::Database &korva,
                                   const data::SqlStatement &query,
                                   const complaints::ComplaintCriteria &title, const QDate &today,
                                   QString *error = nullptr);

} // namespace korva::reports

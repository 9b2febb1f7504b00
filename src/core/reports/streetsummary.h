#pragma once

#include "reports/reportcommon.h"

#include <QDate>

namespace korva::reports {

class Document;

// The street summary: for every street with a complaint or a work order in a
// date range, five counts, then a shaded totals row.
//
// The range takes its days whole: from 00:00:00 of the first day to 23:59:59
// of the last, as in the complaint and work-order reports, so a record dated
// on the end day counts whatever its time.

struct StreetCounts {
    QString street;        // empty for records whose street is empty
    qint32 complaints = 0; // "TOTAL" of complaints dated in the range
    qint32 noCityTree = 0; // those of them with Status '1'
    qint32 workOrders = 0; // open + closed
    qint32 open = 0;       // work orders started in the range, not completed
    qint32 closed = 0;     // work orders started in the range, completed

    bool operator==(const StreetCounts &) const = default;
};

// How a grouped query finds its records: walking an index in street order
// that holds the date and the flag counted too (ixComplaintsPlace,
// ixWorkOrdersStreetStart), without reading a row or sorting, for a range
// over much of the history; or finding the range by the date index, then
// reading each row and sorting them by street, for a short one. Both count
// the same.
enum class CountWalk { ByStreet, ByDate };

// The counts come from two grouped queries, one per table, each in street
// order; readStreetSummary joins them street by street. Street names compare
// without regard to case, as everywhere; a street written two different ways
// gives two rows. Empty and missing streets are one street with an empty name.
data::SqlStatement streetComplaintCounts(const QDate &begin, const QDate &end,
                                         CountWalk walk = CountWalk::ByStreet);
data::SqlStatement streetWorkOrderCounts(const QDate &begin, const QDate &end,
                                         CountWalk walk = CountWalk::ByStreet);

// Every street with a complaint or a work order in the range, in street
// order, with its counts. False when the counts cannot be read (error says why).
bool readStreetSummary(data::Database &korva, const QDate &begin, const QDate &end,
                       QList<StreetCounts> *streets, QString *error = nullptr);

// The two heading lines printed at the top of every page, blanks included.
QString streetSummaryHeading1();
QString streetSummaryHeading2();
// The page header: "|Street Summary Report" + CR LF + the dates, centred.
QString streetSummaryHeader(const QDate &begin, const QDate &end);

// The totals row's first cell: "Total for N Streets".
QString streetSummaryTotalCaption(qsizetype streets);

// Lays the report out: the street table (2.5 in, then five counts of 0.75 in
// aligned as counts), the shaded totals table, the heading lines on every
// page. The document is complete afterwards.
void layoutStreetSummary(Document &document, const QList<StreetCounts> &streets, const QDate &begin,
                         const QDate &end, const QDate &today);

// Reads the counts and lays the report out; NoData when no street has a
// complaint or a work order in the range.
ReportOutcome buildStreetSummary(Document &document, data::Database &korva, const QDate &begin,
                                 const QDate &end, const QDate &today, QString *error = nullptr);

} // namespace korva::reports

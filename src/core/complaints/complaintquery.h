#pragma once

#include "complaints/complaintcolumns.h"
#include "data/locationcondition.h"
#include "data/sqlstatement.h"

#include <QDate>
#include <optional>

namespace korva::complaints {

// The status choice ("Include Status Codes "), by option index.
enum class StatusFilter {
    All = 0,     // "ALL"
    Open = 1,    // "ONLY OPEN (Code 0)"
    NeedsWO = 2, // "ONLY "Needs WO" (Code 3)"
};

// The order ("Sort By "), by option index.
enum class ComplaintOrder {
    Number = 0,   // "Complaint #"
    DateDesc = 1, // "Date (most recent first)"
    Location = 2, // "Street & Street Number"
};

// Which date the range applies to (the complaint report may use either).
enum class ComplaintDateField { Created, LastUpdated };

// The columns a complaint query returns.
enum class ComplaintColumns {
    SearchList, // ... Contact, Inspection_Date (the search list's grid)
    Report,     // ... Contact, LastUpdated AS LastDate (the complaint report)
};

struct ComplaintCriteria {
    StatusFilter status = StatusFilter::All;
    QDate begin;
    QDate end;
    ComplaintDateField dateField = ComplaintDateField::Created;
    ComplaintOrder order = ComplaintOrder::Number;
    LocationChoice location;
    ComplaintColumns columns = ComplaintColumns::SearchList;
    // Many rows match (the caller has counted them): walk the order's own
    // index and skip what lies outside the dates, so the first screen comes
    // without sorting every match. Same rows, same order.
    bool scanInOrder = false;
    // The lowest Complaint_ID within the dates, when known (the count gives
    // it): a walk in number order starts there instead of at the first row.
    std::optional<qint64> firstNumber;
    // Bound a search in number order by firstNumber without a walk: a
    // server's planner, left to itself, reads the numbers from the first on
    // and passes over every older complaint before the first in the dates.
    bool boundNumbers = false;
};

// The query head up to and including "WHERE". Dates are selected raw (CompDate
// is Complaint_Date); the grid and the report format them.
QString complaintQueryHead(ComplaintColumns columns);

// The status, date and order parts that follow the location part.
data::SqlStatement complaintQueryRest(const ComplaintCriteria &criteria);

// The whole search: head, location part, status, date range (both end days
// in full) and order. Nothing for an address range without a street.
std::optional<data::SqlStatement> buildComplaintQuery(const ComplaintCriteria &criteria);

// The number of rows buildComplaintQuery finds, and a number no higher than
// the lowest Complaint_ID among them (Null when none, or when the dates take
// in the whole history and no bound is needed): the same conditions without
// the order, in a form the indexes answer alone where they can.
std::optional<data::SqlStatement> buildComplaintCount(const ComplaintCriteria &criteria);

} // namespace korva::complaints

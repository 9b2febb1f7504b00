#pragma once

#include "data/database.h"
#include "data/locationcondition.h"
#include "data/sqlstatement.h"

#include <QDate>
#include <optional>

// The names under which the search selects the start date and the completed
// flag raw, and the start of a work order not completed (workOrderQueryHead);
// the other columns keep their names (workorders/workorderstore.h).
namespace korva::workorders::listColumn {
inline const QString startDate = QStringLiteral("sDate");
inline const QString isComplete = QStringLiteral("IsComplete");
inline const QString openSince = QStringLiteral("OpenSince");
} // namespace korva::workorders::listColumn

namespace korva::workorders {

// The order ("Sort By "), by option index.
enum class WorkOrderOrder {
    Number = 0,    // "Work Order #"
    StartDesc = 1, // "Start Date (most recent first)"
    Location = 2,  // "&Location"
    Crew = 3,      // "Crew"
};

// What the work-order search list (and the work-order report) select by.
struct WorkOrderCriteria {
    bool includeCompleted = false;
    QDate begin;
    QDate end;
    // The position chosen in the priority list: 0 is "** ALL **", 1 to 3 the
    // priorities. It narrows the rows only when every street is searched.
    int priorityPosition = 0;
    // Only the work orders of this crew (its code); none: every crew.
    std::optional<qint64> crew;
    WorkOrderOrder order = WorkOrderOrder::Number;
    LocationChoice location;
    // Only work orders not completed whose estimated start plus their work
    // days lies before today; the engine decides how the days are added.
    bool overdueOnly = false;
    QDate today;
    data::Engine engine = data::Engine::SQLite;

    // A search of every street in number, location or crew order over many start
    // dates (or of one street in location or crew order, with many of its
    // work orders within them) may walk the order's index and skip what lies
    // outside the dates, so the first screen comes without sorting every
    // match. Same rows, same order.
    bool scanInOrder = false;
    // The lowest WO_Number whose start date lies within the dates, when known
    // (workOrderDateSpan gives it): a walk in number order starts there.
    std::optional<qint64> firstNumber;
    // Bound a search of every street in number order by firstNumber without
    // a walk: a server's planner, left to itself, reads the numbers from the
    // first on and passes over every older work order before the dates.
    bool boundNumbers = false;
};

// Whether a search would walk its order's index when enough work orders start
// within its dates.
bool canScanInOrder(const WorkOrderCriteria &criteria);

// How many work orders of the search (completed ones only when included)
// start within the dates, counted up to `enough`, and, in number
// order, the lowest of their numbers (Null otherwise, and when the dates take
// in the whole history): reads of the start-date indexes only, no row read.
// `enough` is the count from which the search walks (data::walkFrom).
data::SqlStatement workOrderDateSpan(const WorkOrderCriteria &criteria, qint64 enough);

// The query head up to and including "WHERE". The start date and the
// completed flag are selected raw (sDate, IsComplete); the grid and the report
// format them.
QString workOrderQueryHead();

// " AND NOT Completed AND <the estimated end before today>".
data::SqlStatement overduePart(const WorkOrderCriteria &criteria);

// The completed, date, priority and order parts that follow the location part.
data::SqlStatement workOrderQueryRest(const WorkOrderCriteria &criteria);

// The whole search: head, location part, completed, date range (both end days
// in full), priority (all streets only) and order. Nothing for an address
// range without a street.
std::optional<data::SqlStatement> buildWorkOrderQuery(const WorkOrderCriteria &criteria);

} // namespace korva::workorders

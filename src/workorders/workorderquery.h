#pragma once

#include "core/locationcondition.h"
#include "data/sqlstatement.h"

#include <QDate>
#include <optional>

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
    WorkOrderOrder order = WorkOrderOrder::Number;
    LocationChoice location;
};

// The query head up to and including "WHERE". The start date and the
// completed flag are selected raw (sDate, IsComplete); the grid and the report
// format them.
QString workOrderQueryHead();

// The completed, date, priority and order parts that follow the location part.
data::SqlStatement workOrderQueryRest(const WorkOrderCriteria &criteria);

// The whole search: head, location part, completed, date range (both end days
// in full), priority (all streets only) and order. Nothing for an address
// range without a street.
std::optional<data::SqlStatement> buildWorkOrderQuery(const WorkOrderCriteria &criteria);

} // namespace korva::workorders

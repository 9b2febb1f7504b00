#include "workorders/workorderquery.h"

#include "data/values.h"

using namespace Qt::StringLiterals;

namespace korva::workorders {

QString workOrderQueryHead()
{
    return u"SELECT WO_Number,STreet,Address_Num,Priority,ComplaintNumber,CrewCode,"
           "StartDate AS "_s +
           listColumn::startDate + u",Completed AS "_s + listColumn::isComplete +
           u",Completed,CASE WHEN Completed THEN NULL ELSE StartDate END AS "_s +
           listColumn::openSince + u" FROM WorkOrders WHERE"_s;
}

bool canScanInOrder(const WorkOrderCriteria &criteria)
{
    // The overdue are few, and the date counts do not see them; one crew's
    // work orders are found through the crew indexes.
    if (criteria.overdueOnly || criteria.crew)
        return false;
    // Newest first already reads the start-date index in its order. On one
    // street the location and crew orders walk the street's part of their
    // index; the number order has no such part.
    if (criteria.location.extent == AddressExtent::AllStreets)
        return criteria.order != WorkOrderOrder::StartDesc;
    return criteria.order == WorkOrderOrder::Location || criteria.order == WorkOrderOrder::Crew;
}

data::SqlStatement workOrderDateSpan(const WorkOrderCriteria &criteria, qint64 enough)
{
    // Only whether there are many: the count stops at the threshold. The
    // completed filter counts, so that a search of the few open work orders
    // of a long history is not taken for a long one.
    const QString open = criteria.includeCompleted ? QString() : u"NOT Completed AND "_s;
    const QString begin = data::dayStartText(criteria.begin);
    const QString end = data::dayEndText(criteria.end);
    data::SqlStatement span(u"SELECT (SELECT COUNT(*) FROM (SELECT 1 FROM WorkOrders WHERE "_s +
                            open + u"StartDate>=? AND StartDate<=?"_s);
    span.values << begin << end;
    if (criteria.location.extent != AddressExtent::AllStreets)
        span.add(u" AND Street="_s).bind(criteria.location.street);
    if (const int position = criteria.priorityPosition;
        criteria.location.extent == AddressExtent::AllStreets && position >= 1 && position <= 3)
        span.add(u" AND Priority="_s).bind(QString::number(position));
    span.add(u" LIMIT "_s).bind(enough).add(u")), "_s);
    if (criteria.order != WorkOrderOrder::Number)
        return span.add(u"NULL"_s);
    // In number order the walk starts at the lowest number within the dates;
    // dates that take in the whole history need no start. (MIN of WO_Number
    // + 0: a server's planner would read the numbers in order from the first.)
    span.add(u"CASE WHEN (SELECT MIN(StartDate) FROM WorkOrders"_s +
             (criteria.includeCompleted ? QString() : u" WHERE NOT Completed"_s) +
             u")>=? THEN NULL ELSE (SELECT MIN(WO_Number + 0) FROM WorkOrders WHERE "_s + open +
             u"StartDate>=? AND StartDate<=?) END"_s);
    span.values << begin << begin << end;
    return span;
}

data::SqlStatement overduePart(const WorkOrderCriteria &criteria)
{
    // The estimated end, the start day plus the work days, before today.
    data::SqlStatement part(u" AND NOT Completed AND "_s);
    if (criteria.engine == data::Engine::PostgreSQL)
        part.add(u"CAST(StartDate AS date) + COALESCE(Duration, 0) * INTERVAL '1 day' < CAST("_s)
            .bind(criteria.today.toString(Qt::ISODate))
            .add(u" AS date) "_s);
    else
        part.add(u"julianday(substr(StartDate, 1, 10)) + COALESCE(Duration, 0) < julianday("_s)
            .bind(criteria.today.toString(Qt::ISODate))
            .add(u") "_s);
    return part;
}

data::SqlStatement workOrderQueryRest(const WorkOrderCriteria &criteria)
{
    const bool walk = criteria.scanInOrder && canScanInOrder(criteria);
    // A unary "+" leaves the comparison of the text dates as it is but keeps
    // the start-date index out of the plan of a walk in order.
    const QString start = walk ? u"+StartDate"_s : u"StartDate"_s;
    data::SqlStatement rest;
    rest.add(criteria.includeCompleted ? u" (Completed OR NOT Completed) "_s
                                       : u" NOT Completed "_s);
    rest.add(u" AND "_s + start + u">="_s).bind(data::dayStartText(criteria.begin));
    rest.add(u" AND "_s + start + u"<="_s).bind(data::dayEndText(criteria.end)).add(u" "_s);
    const bool bound =
        walk || (criteria.boundNumbers && criteria.location.extent == AddressExtent::AllStreets);
    if (bound && criteria.order == WorkOrderOrder::Number && criteria.firstNumber)
        rest.add(u" AND WO_Number>="_s).bind(*criteria.firstNumber).add(u" "_s);
    // The priority narrows the list only when every street is searched.
    if (criteria.overdueOnly)
        rest.append(overduePart(criteria));
    const int position = criteria.priorityPosition;
    if (criteria.location.extent == AddressExtent::AllStreets && position >= 1 && position <= 3)
        rest.add(u" AND Priority="_s).bind(QString::number(position)).add(u" "_s);
    else if (criteria.location.extent == AddressExtent::AllStreets)
        rest.add(u" "_s);
    if (criteria.crew)
        rest.add(u" AND CrewCode="_s).bind(*criteria.crew).add(u" "_s);
    switch (criteria.order) {
    case WorkOrderOrder::Number: rest.add(u" ORDER BY WO_Number"_s); break;
    case WorkOrderOrder::StartDesc: rest.add(u" ORDER BY StartDate DESC"_s); break;
    // Work orders at the same address by their number, whichever index serves.
    case WorkOrderOrder::Location: rest.add(u" ORDER BY Street, Address_Num, WO_Number"_s); break;
    case WorkOrderOrder::Crew:
        rest.add(u" ORDER BY CrewCode,Street, Address_Num, WO_Number"_s);
        break;
    }
    return rest;
}

std::optional<data::SqlStatement> buildWorkOrderQuery(const WorkOrderCriteria &criteria)
{
    return buildLocationStatement(workOrderQueryHead(), criteria.location,
                                  workOrderQueryRest(criteria));
}

} // namespace korva::workorders

#include "reports/workorderreport.h"

#include "document/document.h"
#include "reports/tablereport.h"

using namespace Qt::StringLiterals;

namespace korva::reports {

QString workOrderReportHeader(const WorkOrderCriteria &title)
{
    QString line1 = u"Work Orders "_s;
    line1 += title.location.extent == AddressExtent::AllStreets ? u"for All Streets, "_s
                                                                : u"for Selected Streets, "_s;
    switch (title.priorityPosition) {
    case 0: line1 += u" ALL Priority Codes, "_s; break;
    case 1: line1 += u" High Priority, "_s; break;
    case 2: line1 += u" Medium Priority, "_s; break;
    default: line1 += u" Low Priority, "_s; break;
    }

    QString line2 =
        u" for dates from  "_s + titleDate(title.begin) + u" to "_s + titleDate(title.end);
    switch (title.order) {
    case WorkOrderOrder::Number: line2 += u", Sorted by Work Order #"_s; break;
    case WorkOrderOrder::StartDesc: line2 += u", Sorted by Start Date (newest first)"_s; break;
    case WorkOrderOrder::Location: line2 += u", Sorted by Location"_s; break;
    case WorkOrderOrder::Crew: line2 += u" Sorted by Crew"_s; break;
    }
    return u"|"_s + line1 + u"\r\n"_s + line2;
}

namespace {

// Portrait, an inch from the left. The seventh field is a date, the eighth a
// Yes/No flag; a ninth (the search list's raw flag) is not read.
TableReport workOrderTable(const WorkOrderCriteria &title)
{
    TableReport table{workOrderReportHeader(title),
                      u"1.0in"_s,
                      Orientation::Portrait,
                      kWorkOrderReportFormat,
                      kWorkOrderReportHeader,
                      {FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::AsIs,
                       FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::Date, FieldFormat::YesNo},
                      {}};
    table.namedCodes.insert(3, data::codetables::CodeTable::Priority);
    table.namedCodes.insert(5, data::codetables::CodeTable::Crews);
    return table;
}

} // namespace

ReportOutcome buildWorkOrderReport(Document &document, data::Database &korva,
                                   const data::SqlStatement &query, const WorkOrderCriteria &title,
                                   const QDate &today, QString *error)
{
    return workOrderTable(title).build(document, korva, query, today, error);
}

} // namespace korva::reports

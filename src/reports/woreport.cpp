#include "reports/woreport.h"

#include "reports/document.h"

using namespace Qt::StringLiterals;

namespace korva::reports {

QList<FieldFormat> workOrderReportFields()
{
    return {FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::AsIs,
            FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::Date, FieldFormat::YesNo};
}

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

void layoutWorkOrderReport(Document &document, const QList<QStringList> &rows,
                           const WorkOrderCriteria &title, const QDate &today)
{
    document.setMarginLeft(u"1.0in"_s);
    document.setFont(u"Arial"_s, 8);
    document.setOrientation(Orientation::Portrait);
    document.startDoc();
    document.setHeaderFont(u"Arial"_s, 12, true, kTitleBlue);
    document.setHeader(workOrderReportHeader(title));
    document.setFooter(printedFooter(today));
    document.table(kWorkOrderReportFormat, kWorkOrderReportHeader, rows, kHeaderShade);
    document.endDoc();
}

ReportOutcome buildWorkOrderReport(Document &document, data::Database &korva,
                                   const data::SqlStatement &query, const WorkOrderCriteria &title,
                                   const QDate &today, QString *error)
{
    QList<QStringList> rows;
    if (!readReportRows(korva, query, workOrderReportFields(), &rows, error))
        return ReportOutcome::Failed;
    if (rows.isEmpty())
        return ReportOutcome::NoData;
    layoutWorkOrderReport(document, rows, title, today);
    return ReportOutcome::Built;
}

} // namespace korva::reports

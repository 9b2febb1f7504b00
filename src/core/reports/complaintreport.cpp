#include "reports/complaintreport.h"

#include "document/document.h"
#include "reports/tablereport.h"

using namespace Qt::StringLiterals;

namespace korva::reports {

using complaints::ComplaintCriteria;

QList<FieldFormat> complaintReportFields()
{
    return {FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::Date,
            FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::AsIs, FieldFormat::Date};
}

std::optional<data::SqlStatement> complaintReportQuery(ComplaintCriteria criteria)
{
    criteria.columns = complaints::ComplaintColumns::Report;
    return complaints::buildComplaintQuery(criteria);
}

QString complaintReportHeader(const ComplaintCriteria &title)
{
    QString line1 = u"Complaints "_s;
    line1 += title.location.extent == AddressExtent::AllStreets ? u"for All Streets, "_s
                                                                : u"for Selected Streets, "_s;
    switch (title.status) {
    case complaints::StatusFilter::All: line1 += u" ALL Status Codes, "_s; break;
    case complaints::StatusFilter::Open: line1 += u" Status Code 0 (OPEN), "_s; break;
    case complaints::StatusFilter::NeedsWO: line1 += u" Status Code 3 (NEEDS WO), "_s; break;
    }
    line1 += u" for dates from  "_s + titleDate(title.begin) + u" to "_s + titleDate(title.end);

    QString line2;
    switch (title.order) {
    case complaints::ComplaintOrder::Number: line2 = u"Sorted by Complaint #"_s; break;
    case complaints::ComplaintOrder::DateDesc:
        line2 = u"Sorted by Complaint Date (newest first)"_s;
        break;
    case complaints::ComplaintOrder::Location: line2 = u"Sorted by Street"_s; break;
    }
    return u"|"_s + line1 + u"\r\n"_s + line2;
}

namespace {

// Landscape, half an inch from the left.
TableReport complaintTable(const ComplaintCriteria &title)
{
    TableReport table{complaintReportHeader(title),
                      u".5in"_s,
                      Orientation::Landscape,
                      kComplaintReportFormat,
                      kComplaintReportHeader,
                      complaintReportFields(),
                      {}};
    table.namedCodes.insert(4, data::codetables::CodeTable::ComplaintStatus);
    return table;
}

} // namespace

void layoutComplaintReport(Document &document, const QList<QStringList> &rows,
                           const ComplaintCriteria &title, const QDate &today)
{
    complaintTable(title).layOut(document, rows, today);
}

ReportOutcome buildComplaintReport(Document &document, data::Database &korva,
                                   const data::SqlStatement &query, const ComplaintCriteria &title,
                                   const QDate &today, QString *error)
{
    return complaintTable(title).build(document, korva, query, today, error);
}

} // namespace korva::reports

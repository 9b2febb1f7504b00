/*
 * Assembles the complaint search SQL. complaintQueryHead gives the column list, and the Report
 * columns swap Inspection_Date for LastUpdated as LastDate. complaintQueryRest appends the status
 * test, the date range as bound values and the ORDER BY. buildComplaintQuery passes both parts,
 * together with the criteria's location, to buildLocationStatement.
 */
#include "complaints/complaintquery.h"

#include "data/values.h"

using namespace Qt::StringLiterals;

namespace korva::complaints {

QString complaintQueryHead(ComplaintColumns columns)
{
    const QString last = columns == ComplaintColumns::Report ? u"LastUpdated AS LastDate"_s
                                                             : u"Inspection_Date"_s;
    return u"SELECT Complaint_ID,Street,Address_Num,Complaint_Date AS CompDate,Status,"
           "Description,Contact,"_s
           + last + u" FROM Complaints WHERE"_s;
}

data::SqlStatement complaintQueryRest(const ComplaintCriteria &criteria)
{
    data::SqlStatement rest;
    switch (criteria.status) {
    case StatusFilter::Open:
        rest.add(u" Status = '0' "_s);
        break;
    case StatusFilter::NeedsWO:
        rest.add(u" Status = '3' "_s);
        break;
    case StatusFilter::All:
        // Every status, a complaint stored without one included: a row saved
        // through Exit with no status chosen must still be listed somewhere.
        rest.add(u" (Status <> '~' OR Status IS NULL) "_s);
        break;
    }
    // The date range applies to LastUpdated only when the criteria ask for it, and otherwise to
    // Complaint_Date.
    const QString column = criteria.dateField == ComplaintDateField::LastUpdated
                               ? u"LastUpdated"_s
                               : u"Complaint_Date"_s;
    // The bound values run from the start of the first day to the end of the last day, so both end
    // days are included in full.
    rest.add(u" AND "_s + column + u">="_s).bind(data::dayStartText(criteria.begin));
    rest.add(u" AND "_s + column + u"<="_s).bind(data::dayEndText(criteria.end));
    switch (criteria.order) {
    case ComplaintOrder::Number:
        rest.add(u" ORDER BY Complaint_ID"_s);
        break;
    case ComplaintOrder::DateDesc:
        rest.add(u" ORDER BY Complaint_Date DESC"_s);
        break;
    case ComplaintOrder::Location:
        rest.add(u" ORDER BY Street, Address_Num"_s);
        break;
    }
    return rest;
}

std::optional<data::SqlStatement> buildComplaintQuery(const ComplaintCriteria &criteria)
{
    return buildLocationStatement(complaintQueryHead(criteria.columns), criteria.location,
                                  complaintQueryRest(criteria));
}

} // namespace korva::complaints

#include "complaints/complaintquery.h"

#include "data/values.h"

using namespace Qt::StringLiterals;

namespace korva::complaints {

QString complaintQueryHead(ComplaintColumns columns)
{
    const QString last = columns == ComplaintColumns::Report
                             ? column::lastUpdated + u" AS "_s + column::lastDate
                             : column::inspectionDate;
    // OpenSince: the complaint's date while it is open (the grid shows the
    // days since); a complaint without a status is open.
    return u"SELECT Complaint_ID,Street,Address_Num,Complaint_Date AS "_s + column::listedDate +
           u",Status,Description,Contact,"_s + last +
           u",CASE WHEN Status IN ('1','2','5') THEN NULL ELSE Complaint_Date END AS "_s +
           column::openSince + u" FROM Complaints WHERE"_s;
}

namespace {

QString dateColumn(const ComplaintCriteria &criteria)
{
    return criteria.dateField == ComplaintDateField::LastUpdated ? column::lastUpdated
                                                                 : column::complaintDate;
}

data::SqlStatement statusPart(StatusFilter status)
{
    switch (status) {
    case StatusFilter::Open: return data::SqlStatement(u" Status = '0' "_s);
    case StatusFilter::NeedsWO: return data::SqlStatement(u" Status = '3' "_s);
    case StatusFilter::All: break;
    }
    // Every status, a complaint stored without one included: a row saved
    // through Exit with no status chosen must still be listed somewhere.
    return data::SqlStatement(u" (Status <> '~' OR Status IS NULL) "_s);
}

// Both end days in full: from the first day's 00:00:00 to the last day's 23:59:59.
data::SqlStatement datePart(const ComplaintCriteria &criteria, bool indexed)
{
    // A unary "+" leaves the comparison of the text dates as it is but keeps
    // the date index out of the plan.
    const QString column = (indexed ? QString() : u"+"_s) + dateColumn(criteria);
    data::SqlStatement part;
    part.add(u" AND "_s + column + u">="_s).bind(data::dayStartText(criteria.begin));
    part.add(u" AND "_s + column + u"<="_s).bind(data::dayEndText(criteria.end));
    return part;
}

} // namespace

data::SqlStatement complaintQueryRest(const ComplaintCriteria &criteria)
{
    const bool walkOrder = criteria.scanInOrder &&
                           criteria.location.extent == AddressExtent::AllStreets &&
                           criteria.order != ComplaintOrder::DateDesc;
    data::SqlStatement rest = statusPart(criteria.status);
    rest.append(datePart(criteria, !walkOrder));
    const bool bound = walkOrder || (criteria.boundNumbers &&
                                     criteria.location.extent == AddressExtent::AllStreets);
    if (bound && criteria.order == ComplaintOrder::Number && criteria.firstNumber)
        rest.add(u" AND Complaint_ID>="_s).bind(*criteria.firstNumber);
    switch (criteria.order) {
    case ComplaintOrder::Number: rest.add(u" ORDER BY Complaint_ID"_s); break;
    case ComplaintOrder::DateDesc: rest.add(u" ORDER BY Complaint_Date DESC"_s); break;
    // Complaints at the same address by their number, whichever index serves.
    case ComplaintOrder::Location:
        rest.add(u" ORDER BY Street, Address_Num, Complaint_ID"_s);
        break;
    }
    return rest;
}

std::optional<data::SqlStatement> buildComplaintQuery(const ComplaintCriteria &criteria)
{
    return buildLocationStatement(complaintQueryHead(criteria.columns), criteria.location,
                                  complaintQueryRest(criteria));
}

std::optional<data::SqlStatement> buildComplaintCount(const ComplaintCriteria &criteria)
{
    // The lowest number is taken as MIN(Complaint_ID + 0): a server's planner
    // would otherwise read the numbers in order from the first and stop at
    // the first within the dates, passing over every older complaint.
    if (criteria.location.extent == AddressExtent::AllStreets &&
        criteria.status == StatusFilter::All) {
        // The days' rows less those marked '~'. When the dates take in the
        // whole history (the widest search a clerk makes), the table's own
        // count serves, which SQLite gives from the page counts of its
        // smallest index, and no bound on the numbers is needed; otherwise
        // the date index counts the days' rows and gives their lowest number.
        const QString column = dateColumn(criteria);
        const QString begin = data::dayStartText(criteria.begin);
        const QString end = data::dayEndText(criteria.end);
        const QString inDays = column + u">=? AND "_s + column + u"<=?"_s;
        data::SqlStatement count(u"SELECT CASE WHEN (SELECT MIN("_s + column +
                                 u") FROM Complaints)>=? AND (SELECT MAX("_s + column +
                                 u") FROM Complaints)<=? "_s);
        count.values << begin << end;
        count.add(u"THEN (SELECT COUNT(*) FROM Complaints) - (SELECT COUNT(*) FROM Complaints "
                  "WHERE "_s +
                  column + u" IS NULL) ELSE (SELECT COUNT(*) FROM Complaints WHERE "_s + inDays +
                  u") END - (SELECT COUNT(*) FROM Complaints WHERE Status = '~' AND "_s + inDays +
                  u"), CASE WHEN (SELECT MIN("_s + column +
                  u") FROM Complaints)>=? THEN NULL ELSE (SELECT MIN(Complaint_ID + 0) FROM "
                  "Complaints WHERE "_s +
                  inDays + u") END"_s);
        count.values << begin << end << begin << end << begin << begin << end;
        return count;
    }
    data::SqlStatement rest = statusPart(criteria.status);
    rest.append(datePart(criteria, true));
    if (criteria.location.extent == AddressExtent::AllStreets &&
        criteria.dateField == ComplaintDateField::Created) {
        // One status over many days: the count reads only its date index,
        // and the lowest number (which takes each entry's row number) is
        // needed only when the days leave out the status's earliest ones.
        data::SqlStatement count(u"SELECT (SELECT COUNT(*) FROM Complaints WHERE"_s);
        count.append(rest).add(u"), CASE WHEN (SELECT MIN(Complaint_Date) FROM Complaints WHERE"_s);
        count.append(statusPart(criteria.status))
            .add(u")>="_s)
            .bind(data::dayStartText(criteria.begin))
            .add(u" THEN NULL ELSE (SELECT MIN(Complaint_ID + 0) FROM Complaints WHERE"_s);
        return count.append(rest).add(u") END"_s);
    }
    return buildLocationStatement(u"SELECT COUNT(*), MIN(Complaint_ID + 0) FROM Complaints WHERE"_s,
                                  criteria.location, rest);
}

} // namespace korva::complaints

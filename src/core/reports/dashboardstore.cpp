#include "reports/dashboardstore.h"

#include "data/values.h"
#include "workorders/workorderquery.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

bool onServer(const data::Database &db)
{
    return db.engine() == data::Engine::PostgreSQL;
}

// Whole days from a stored date to another (both read as days, times left out).
QString daysBetween(bool server, const QString &from, const QString &to)
{
    if (server)
        return u"(CAST("_s + to + u" AS date) - CAST("_s + from + u" AS date))"_s;
    return u"CAST(julianday(substr("_s + to + u",1,10)) - julianday(substr("_s + from +
           u",1,10)) AS INTEGER)"_s;
}

// "YYYY-MM" of a stored date.
QString monthOf(bool server, const QString &column)
{
    return server ? u"to_char("_s + column + u",'YYYY-MM')"_s : u"substr("_s + column + u",1,7)"_s;
}

QString quarterOf(bool server, const QString &column)
{
    if (server)
        return u"(to_char("_s + column + u",'YYYY') || '-Q' || to_char("_s + column + u",'Q'))"_s;
    return u"(substr("_s + column + u",1,4) || '-Q' || ((CAST(substr("_s + column +
           u",6,2) AS INTEGER) + 2) / 3))"_s;
}

QString crewName(std::optional<qint64> code, const QVariant &description)
{
    if (!code)
        return u"(no crew)"_s;
    const QString text = QString::number(*code);
    if (description.isNull() || description.toString().trimmed().isEmpty())
        return text;
    return text + u" - "_s + description.toString().trimmed();
}

// The day of a stored date: text on SQLite, a timestamp on a server.
QDate dayOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// Work orders without a crew come last on both engines.
const QString kCrewOrder = u" ORDER BY CASE WHEN CrewCode IS NULL THEN 1 ELSE 0 END, CrewCode"_s;

} // namespace

QList<AgeBand> DashboardStore::ageBands()
{
    return {{u"0-7 days"_s, 0, 7, 0, {}},
            {u"8-30 days"_s, 8, 30, 0, {}},
            {u"31-90 days"_s, 31, 90, 0, {}},
            {u"over 90 days"_s, 91, -1, 0, {}}};
}

QDate DashboardStore::firstMonth(const QDate &today)
{
    return QDate(today.year(), today.month(), 1).addMonths(-23);
}

QDate DashboardStore::firstQuarter(const QDate &today)
{
    return QDate(today.year(), (today.month() - 1) / 3 * 3 + 1, 1).addMonths(-21);
}

data::Result DashboardStore::openComplaintsByAge(const QDate &today, QList<AgeBand> *bands)
{
    *bands = ageBands();
    const bool server = onServer(m_korva);
    // Open: any status but closed (1), no action (2) and referred (5); no
    // status is open too. A complaint without a date has no age. The bands
    // are told apart by the first day of each (today less 7, 30 and 90
    // days), so that no row needs its age worked out.
    data::SqlStatement select(u"SELECT CASE WHEN Complaint_Date >= "_s);
    select.bind(today.addDays(-7).toString(Qt::ISODate))
        .add(u" THEN 0 WHEN Complaint_Date >= "_s)
        .bind(today.addDays(-30).toString(Qt::ISODate))
        .add(u" THEN 1 WHEN Complaint_Date >= "_s)
        .bind(today.addDays(-90).toString(Qt::ISODate))
        .add(u" THEN 2 ELSE 3 END AS band, COUNT(*), MIN(Complaint_Date) FROM Complaints "
             "WHERE Complaint_Date IS NOT NULL AND (Status IS NULL OR "_s);
    if (server) {
        select.add(u"Status NOT IN ("_s)
            .bind(u"1"_s)
            .add(u","_s)
            .bind(u"2"_s)
            .add(u","_s)
            .bind(u"5"_s)
            .add(u")"_s);
    } else {
        // The same statuses as ranges around 1, 2 and 5: SQLite then reads
        // only the open ones from ixComplaintsStatus (NOT IN reads them all).
        select.add(u"Status < "_s)
            .bind(u"1"_s)
            .add(u" OR (Status > "_s)
            .bind(u"1"_s)
            .add(u" AND Status < "_s)
            .bind(u"2"_s)
            .add(u") OR (Status > "_s)
            .bind(u"2"_s)
            .add(u" AND Status < "_s)
            .bind(u"5"_s)
            .add(u") OR Status > "_s)
            .bind(u"5"_s);
    }
    select.add(u") GROUP BY 1"_s);
    QSqlQuery rows = m_korva.exec(select);
    if (!rows.isActive())
        return data::Result::failure(m_korva.errorText());
    while (rows.next()) {
        const int band = rows.value(0).toInt();
        if (band >= 0 && band < bands->size()) {
            (*bands)[band].count = rows.value(1).toLongLong();
            (*bands)[band].oldest = dayOf(rows.value(2));
        }
    }
    return data::Result::success();
}

data::Result DashboardStore::workOrdersByCrew(const QDate &today, QList<CrewLoad> *crews)
{
    crews->clear();
    workorders::WorkOrderCriteria overdue;
    overdue.today = today;
    overdue.engine = m_korva.engine();
    // A crew code that is not in the crew list still counts, under its code.
    data::SqlStatement select(
        u"SELECT t.CrewCode, Crews.Description, t.open_count, t.overdue_count, t.first_start, "
        "t.last_start FROM (SELECT CrewCode, COUNT(*) AS open_count, MIN(StartDate) AS "
        "first_start, MAX(StartDate) AS last_start, SUM(CASE WHEN 1=1"_s);
    select.append(workorders::overduePart(overdue));
    select.add(u" THEN 1 ELSE 0 END) AS overdue_count FROM WorkOrders WHERE NOT Completed "
               "GROUP BY CrewCode) AS t LEFT JOIN Crews ON Crews.Code = t.CrewCode"_s);
    select.add(u" ORDER BY CASE WHEN t.CrewCode IS NULL THEN 1 ELSE 0 END, t.CrewCode"_s);
    QSqlQuery rows = m_korva.exec(select);
    if (!rows.isActive())
        return data::Result::failure(m_korva.errorText());
    while (rows.next()) {
        CrewLoad load;
        load.code = data::optionalInteger(rows.value(0));
        load.name = crewName(load.code, rows.value(1));
        load.open = rows.value(2).toLongLong();
        load.overdue = rows.value(3).toLongLong();
        load.firstStart = dayOf(rows.value(4));
        load.lastStart = dayOf(rows.value(5));
        crews->append(load);
    }
    return data::Result::success();
}

data::Result DashboardStore::monthlyCounts(const QDate &today, QList<MonthCount> *months)
{
    months->clear();
    const QDate first = firstMonth(today);
    for (QDate month = first; month <= today; month = month.addMonths(1))
        months->append(MonthCount{month, 0, 0});
    const bool server = onServer(m_korva);
    auto count = [&](const QString &column, const QString &condition, qint64 MonthCount::*field) {
        data::SqlStatement select(u"SELECT "_s + monthOf(server, column) +
                                  u" AS month, COUNT(*) FROM "_s + condition + column + u">="_s);
        select.bind(data::dayStartText(first))
            .add(u" AND "_s + column + u"<="_s)
            .bind(data::dayEndText(today))
            .add(u" GROUP BY 1"_s);
        QSqlQuery rows = m_korva.exec(select);
        if (!rows.isActive())
            return false;
        while (rows.next()) {
            const QDate month = QDate::fromString(rows.value(0).toString() + u"-01"_s, Qt::ISODate);
            const int index = (month.year() - first.year()) * 12 + month.month() - first.month();
            if (month.isValid() && index >= 0 && index < months->size())
                (*months)[index].*field = rows.value(1).toLongLong();
        }
        return true;
    };
    if (!count(u"Complaint_Date"_s, u"Complaints WHERE "_s, &MonthCount::complaints))
        return data::Result::failure(m_korva.errorText());
    // A work order completed without a closing date has no month: it is left out.
    if (!count(u"Date_Closed"_s, u"WorkOrders WHERE Completed AND "_s, &MonthCount::completed))
        return data::Result::failure(m_korva.errorText());
    return data::Result::success();
}

data::Result DashboardStore::medianDays(const QDate &today, QList<MedianDays> *medians)
{
    medians->clear();
    const bool server = onServer(m_korva);
    const QString quarter = quarterOf(server, u"w.Date_Closed"_s);
    const QString days = daysBetween(server, u"c.Complaint_Date"_s, u"w.Date_Closed"_s);
    data::SqlStatement select;
    if (server) {
        // ComplaintNumber is a text column: the complaint's number is compared as text.
        select.add(u"WITH closed AS (SELECT w.CrewCode AS CrewCode, Crews.Description AS "
                   "Description, "_s +
                   quarter + u" AS quarter, "_s + days +
                   u" AS days FROM WorkOrders w JOIN Complaints c ON w.ComplaintNumber = "
                   "CAST(c.Complaint_ID AS TEXT) LEFT JOIN Crews ON Crews.Code = w.CrewCode "
                   "WHERE w.Completed AND c.Complaint_Date IS NOT NULL AND w.Date_Closed >= "_s);
    } else {
        // The work orders closed in the eight quarters come first (CROSS JOIN
        // keeps them the outer loop, walking ixWorkOrdersClosed where the file
        // has it), each finding its complaint by its number. ComplaintNumber
        // is a text column: the number found must also read the same as text,
        // so " 12" or "012" find no complaint. The "+" keeps the planner from
        // walking a crew index for the grouping.
        select.add(u"WITH closed AS (SELECT +w.CrewCode AS CrewCode, "_s + quarter +
                   u" AS quarter, "_s + days +
                   u" AS days FROM WorkOrders w CROSS JOIN Complaints c ON c.Complaint_ID = "
                   "w.ComplaintNumber AND w.ComplaintNumber = CAST(c.Complaint_ID AS TEXT) "
                   "WHERE w.Completed AND c.Complaint_Date IS NOT NULL AND w.Date_Closed >= "_s);
    }
    select.bind(data::dayStartText(firstQuarter(today)))
        .add(u" AND w.Date_Closed <= "_s)
        .bind(data::dayEndText(today))
        .add(u")"_s);
    if (server) {
        select.add(u" SELECT CrewCode, Description, quarter, percentile_cont(0.5) WITHIN GROUP "
                   "(ORDER BY days), COUNT(*) FROM closed GROUP BY CrewCode, Description, "
                   "quarter"_s);
    } else {
        // The middle row, or the mean of the two middle rows of an even count.
        // The work orders of the same days are counted together first and a
        // running count tells which days hold the middle rows: a few thousand
        // rows to sort rather than one for each work order.
        select.add(u", counted AS (SELECT CrewCode, quarter, days, COUNT(*) AS k FROM closed "
                   "GROUP BY CrewCode, quarter, days), running AS (SELECT CrewCode, quarter, "
                   "days, k, SUM(k) OVER (PARTITION BY CrewCode, quarter ORDER BY days) AS upto, "
                   "SUM(k) OVER (PARTITION BY CrewCode, quarter) AS total FROM counted) "
                   "SELECT CrewCode, MAX(Crews.Description), quarter, AVG(days), MAX(total) "
                   "FROM running LEFT JOIN Crews ON Crews.Code = CrewCode "
                   "WHERE (total + 1) / 2 BETWEEN upto - k + 1 AND upto "
                   "OR (total + 2) / 2 BETWEEN upto - k + 1 AND upto GROUP BY CrewCode, quarter"_s);
    }
    select.add(kCrewOrder + u", quarter"_s);
    QSqlQuery rows = m_korva.exec(select);
    if (!rows.isActive())
        return data::Result::failure(m_korva.errorText());
    while (rows.next()) {
        MedianDays median;
        median.crewCode = data::optionalInteger(rows.value(0));
        median.crew = crewName(median.crewCode, rows.value(1));
        median.quarter = rows.value(2).toString();
        median.days = rows.value(3).toDouble();
        median.workOrders = rows.value(4).toLongLong();
        medians->append(median);
    }
    return data::Result::success();
}

data::Result DashboardStore::read(const QDate &today, DashboardFigures *figures)
{
    *figures = {};
    figures->today = today;
    if (data::Result r = openComplaintsByAge(today, &figures->ages); !r)
        return r;
    if (data::Result r = workOrdersByCrew(today, &figures->crews); !r)
        return r;
    if (data::Result r = monthlyCounts(today, &figures->months); !r)
        return r;
    return medianDays(today, &figures->medians);
}

} // namespace korva::reports

#include "reports/streetsummary.h"

#include "data/values.h"
#include "document/document.h"
#include "reports/reportcolumns.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

namespace column = records::column;
namespace table = records::table;

// From the start of the first day to the end of the last (23:59:59), as in
// the complaint and work-order reports. Walking by street compares the dates
// as "+column", which keeps them off the date index.
data::SqlStatement countsBetween(const QString &head, const QString &dateColumn, const QDate &begin,
                                 const QDate &end, CountWalk walk)
{
    const QString compared =
        walk == CountWalk::ByStreet ? u" +"_s + dateColumn : u" "_s + dateColumn;
    data::SqlStatement query(head);
    query.add(u" WHERE"_s + compared + u">="_s).bind(data::dayStartText(begin));
    query.add(u" AND"_s + compared + u"<="_s).bind(data::dayEndText(end));
    query.add(u" GROUP BY "_s + column::street + u" ORDER BY "_s + column::street);
    return query;
}

// The day of a table's first or last record by a date column (its index
// finds it at once); invalid when the table is empty.
QDate endDay(data::Database &korva, const QString &table, const QString &column, bool last)
{
    const QString sql =
        (last ? u"SELECT MAX("_s : u"SELECT MIN("_s) + column + u") FROM "_s + table;
    return QDate::fromString(korva.scalar(data::SqlStatement(sql)).toString().left(10),
                             Qt::ISODate);
}

// A walk by street reads every record of the table, one by date only those
// of the range but each from its row, and sorts them: by date pays while
// the range holds less than about a tenth of the table's days.
CountWalk walkFor(data::Database &korva, const QString &table, const QString &column,
                  const QDate &begin, const QDate &end)
{
    // The "+" that keeps the date index out is a hint to SQLite's planner; a
    // server plans the reads itself.
    if (korva.engine() != data::Engine::SQLite)
        return CountWalk::ByDate;
    const QDate first = endDay(korva, table, column, false);
    const QDate last = endDay(korva, table, column, true);
    if (!first.isValid() || !last.isValid() || last < first)
        return CountWalk::ByStreet;
    const qint64 held = std::max<qint64>(0, std::min(end, last).toJulianDay() -
                                                std::max(begin, first).toJulianDay() + 1);
    return held * 10 >= first.daysTo(last) + 1 ? CountWalk::ByStreet : CountWalk::ByDate;
}

// Street names compare as the Street columns do (COLLATE NOCASE): letters
// A to Z without regard to case, everything else as it is.
int compareStreets(const QString &a, const QString &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// One street's two counts from one of the grouped queries.
struct Pair {
    QString street;
    qint32 first = 0;
    qint32 second = 0;
};

// Reads a grouped query's rows in their order. A missing street (Null) and
// an empty one sort first, next to each other: they are one street without
// a name.
bool readPairs(data::Database &korva, const data::SqlStatement &query, QList<Pair> *pairs,
               QString *error)
{
    QSqlQuery rows = korva.exec(query);
    if (!rows.isActive()) {
        if (error)
            *error = korva.errorText();
        return false;
    }
    QList<Pair> read;
    while (rows.next())
        read.append({rows.value(0).toString(), rows.value(1).toInt(), rows.value(2).toInt()});
    if (rows.lastError().isValid()) {
        if (error)
            *error = data::describeSqlError(rows);
        return false;
    }
    // A server sorts by its own collation: put the streets in the order the
    // two lists are merged in.
    if (korva.engine() != data::Engine::SQLite)
        std::stable_sort(read.begin(), read.end(), [](const Pair &a, const Pair &b) {
            return compareStreets(a.street, b.street) < 0;
        });
    for (const Pair &pair : std::as_const(read)) {
        if (!pairs->isEmpty() && pair.street.isEmpty() && pairs->constLast().street.isEmpty()) {
            pairs->last().first += pair.first;
            pairs->last().second += pair.second;
            continue;
        }
        pairs->append(pair);
    }
    return true;
}

} // namespace

data::SqlStatement streetComplaintCounts(const QDate &begin, const QDate &end, CountWalk walk)
{
    return countsBetween(u"SELECT "_s + column::street + u",COUNT("_s + column::complaintId +
                             u") AS Complaints,SUM(CASE WHEN "_s + column::status +
                             u"='1' THEN 1 ELSE 0 END) AS NoCityTree FROM "_s + table::complaints,
                         column::complaintDate, begin, end, walk);
}

data::SqlStatement streetWorkOrderCounts(const QDate &begin, const QDate &end, CountWalk walk)
{
    return countsBetween(u"SELECT "_s + column::street + u",SUM(CASE WHEN NOT "_s +
                             column::completed + u" THEN 1 ELSE 0 END) AS OpenWO,SUM(CASE WHEN "_s +
                             column::completed + u" THEN 1 ELSE 0 END) AS ClosedWO FROM "_s +
                             table::workOrders,
                         column::startDate, begin, end, walk);
}

bool readStreetSummary(data::Database &korva, const QDate &begin, const QDate &end,
                       QList<StreetCounts> *streets, QString *error)
{
    streets->clear();
    QList<Pair> complaints;
    QList<Pair> workOrders;
    const CountWalk complaintWalk =
        walkFor(korva, table::complaints, column::complaintDate, begin, end);
    const CountWalk workOrderWalk =
        walkFor(korva, table::workOrders, column::startDate, begin, end);
    if (!readPairs(korva, streetComplaintCounts(begin, end, complaintWalk), &complaints, error) ||
        !readPairs(korva, streetWorkOrderCounts(begin, end, workOrderWalk), &workOrders, error))
        return false;

    // Both lists are in street order: every street of either, once.
    qsizetype c = 0;
    qsizetype w = 0;
    while (c < complaints.size() || w < workOrders.size()) {
        int order = 0;
        if (c == complaints.size())
            order = 1;
        else if (w == workOrders.size())
            order = -1;
        else
            order = compareStreets(complaints.at(c).street, workOrders.at(w).street);
        StreetCounts counts;
        if (order <= 0) {
            counts.street = complaints.at(c).street;
            counts.complaints = complaints.at(c).first;
            counts.noCityTree = complaints.at(c).second;
            ++c;
        }
        if (order >= 0) {
            if (order > 0)
                counts.street = workOrders.at(w).street;
            counts.open = workOrders.at(w).first;
            counts.closed = workOrders.at(w).second;
            ++w;
        }
        counts.workOrders = counts.open + counts.closed;
        streets->append(counts);
    }
    return true;
}

QString streetSummaryHeading1()
{
    return QString(90, u' ') + u"C O M P L A I N T S"_s + QString(25, u' ') +
           u"W O R K   O R D E R S"_s + u" "_s;
}

QString streetSummaryHeading2()
{
    return QString(10, u' ') + u"STREET NAME"_s + QString(53, u' ') + u"TOTAL"_s +
           QString(6, u' ') + u"NO CITY TREE"_s + QString(8, u' ') + u"TOTAL"_s +
           QString(14, u' ') + u"OPEN"_s + QString(10, u' ') + u"CLOSED"_s;
}

QString streetSummaryHeader(const QDate &begin, const QDate &end)
{
    return u"|Street Summary Report\r\n for Complaint dates/WO Start Dates from  "_s +
           titleDate(begin) + u" to "_s + titleDate(end);
}

QString streetSummaryTotalCaption(qsizetype streets)
{
    return u"Total for "_s + QString::number(streets) + u" Streets"_s;
}

namespace {

// The street table and the totals table share their columns.
void setColumns(Table &table)
{
    table.setColumnWidth(0, u"2.5in"_s);
    for (int column = 1; column < 6; ++column) {
        table.setColumnWidth(column, u"0.75in"_s);
        table.setAlignment(Table::AllRows, column, CountAlignment);
    }
}

void countCells(Table &table, int row, const StreetCounts &counts)
{
    table.setText(row, 1, QString::number(counts.complaints));
    table.setText(row, 2, QString::number(counts.noCityTree));
    table.setText(row, 3, QString::number(counts.workOrders));
    table.setText(row, 4, QString::number(counts.open));
    table.setText(row, 5, QString::number(counts.closed));
}

} // namespace

void layoutStreetSummary(Document &document, const QList<StreetCounts> &streets, const QDate &begin,
                         const QDate &end, const QDate &today)
{
    document.setMarginLeft(u"1.0in"_s);
    document.setFont(u"Arial"_s, 8);
    document.setOrientation(Orientation::Portrait);
    // The column headings at the top of every page.
    document.setNewPageNotice([](Document &page) {
        const TextStyle body = page.font();
        page.setFontBold(true);
        page.setTextColor(kTitleBlue);
        page.text(streetSummaryHeading1() + u"\r\n"_s);
        page.text(streetSummaryHeading2() + u"\r\n"_s);
        page.setFontBold(false);
        page.setTextColor(body.colour);
    });
    document.startDoc();
    document.setHeaderFont(u"Arial"_s, 12, true, kTitleBlue);
    document.setHeader(streetSummaryHeader(begin, end));
    document.setFooter(printedFooter(today));

    const int count = int(streets.size());
    Table table(count, 6);
    setColumns(table);
    StreetCounts sums;
    for (int row = 0; row < count; ++row) {
        const StreetCounts &street = streets.at(row);
        table.setText(row, 0, street.street);
        countCells(table, row, street);
        sums.complaints += street.complaints;
        sums.noCityTree += street.noCityTree;
        sums.workOrders += street.workOrders;
        sums.open += street.open;
        sums.closed += street.closed;
    }
    document.addTable(table);

    Table totals(1, 6);
    setColumns(totals);
    for (int column = 0; column < 6; ++column)
        totals.setBackground(Table::AllRows, column, kHeaderShade);
    totals.setText(0, 0, streetSummaryTotalCaption(count));
    countCells(totals, 0, sums);
    document.addTable(totals);
    document.endDoc();
    // The notice belongs to this document only.
    document.setNewPageNotice({});
}

ReportOutcome buildStreetSummary(Document &document, data::Database &korva, const QDate &begin,
                                 const QDate &end, const QDate &today, QString *error)
{
    QList<StreetCounts> streets;
    if (!readStreetSummary(korva, begin, end, &streets, error))
        return ReportOutcome::Failed;
    if (streets.isEmpty())
        return ReportOutcome::NoData;
    layoutStreetSummary(document, streets, begin, end, today);
    return ReportOutcome::Built;
}

} // namespace korva::reports

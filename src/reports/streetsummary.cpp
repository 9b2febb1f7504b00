/*
 * Counts complaints and work orders per street for a date range and lays them out as a two-table
 * report. streetSummaryQuery builds one parameterised SQL statement, and readStreetSummary turns
 * its rows into StreetCounts, merging streets without a name. layoutStreetSummary writes the
 * street table, a shaded totals row and a column heading on every page. buildStreetSummary runs
 * the read and then the layout, and reports Failed, NoData or Built.
 */
#include "reports/streetsummary.h"

#include "data/values.h"
#include "reports/document.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::reports {

data::SqlStatement streetSummaryQuery(const QDate &begin, const QDate &end)
{
    // Both bounds at midnight: the end day itself counts only at 00:00:00.
    const QString from = data::dayStartText(begin);
    const QString to = data::dayStartText(end);
    // Each complaint and each work order becomes one inner row with 1 in its count columns and 0
    // elsewhere, and the outer SUMs per Street give the counts; a complaint with Status '1' counts
    // both as a complaint and as no-city-tree.
    data::SqlStatement query(
        u"SELECT Street,SUM(Complaint) AS Complaints,SUM(NoCityTree) AS NoCityTree,"
        "SUM(OpenWO) AS OpenWO,SUM(ClosedWO) AS ClosedWO FROM ("
        "SELECT Street,1 AS Complaint,CASE WHEN Status='1' THEN 1 ELSE 0 END AS NoCityTree,"
        "0 AS OpenWO,0 AS ClosedWO FROM Complaints WHERE Complaint_Date>="_s);
    // The bounds are bound as parameters, each twice because both halves of the union filter on
    // them; UNION ALL keeps identical inner rows, which the sums must count.
    query.bind(from).add(u" AND Complaint_Date<="_s).bind(to);
    // A work order counts as open when Completed is false and as closed when it is true; a Null
    // Completed matches neither CASE and counts in neither column.
    query.add(u" UNION ALL "
              "SELECT Street,0,0,CASE WHEN NOT Completed THEN 1 ELSE 0 END,"
              "CASE WHEN Completed THEN 1 ELSE 0 END FROM WorkOrders WHERE StartDate>="_s);
    query.bind(from).add(u" AND StartDate<="_s).bind(to);
    query.add(u") GROUP BY Street ORDER BY Street"_s);
    return query;
}

bool readStreetSummary(data::Database &korva, const QDate &begin, const QDate &end,
                       QList<StreetCounts> *streets, QString *error)
{
    // Cleared first, so the list is empty on every failure path.
    streets->clear();
    QSqlQuery rows = korva.exec(streetSummaryQuery(begin, end));
    if (!rows.isActive()) {
        if (error)
            *error = korva.errorText();
        return false;
    }
    while (rows.next()) {
        StreetCounts counts;
        counts.street = rows.value(0).toString();
        counts.complaints = rows.value(1).toInt();
        counts.noCityTree = rows.value(2).toInt();
        counts.open = rows.value(3).toInt();
        counts.closed = rows.value(4).toInt();
        // The work-order total is derived rather than read: 3 open and 2 closed give 5.
        counts.workOrders = counts.open + counts.closed;
        // A missing street (Null) and an empty one sort first, next to each
        // other: they are one street without a name.
        if (!streets->isEmpty() && counts.street.isEmpty() &&
            streets->constLast().street.isEmpty()) {
            StreetCounts &empty = streets->last();
            empty.complaints += counts.complaints;
            empty.noCityTree += counts.noCityTree;
            empty.open += counts.open;
            empty.closed += counts.closed;
            empty.workOrders += counts.workOrders;
            continue;
        }
        streets->append(counts);
    }
    // An error while stepping through the rows discards the rows already read, so this function
    // never returns a partial list.
    if (rows.lastError().isValid()) {
        if (error)
            *error = data::describeSqlError(rows);
        streets->clear();
        return false;
    }
    return true;
}

QString streetSummaryHeading1()
{
    // Fixed runs of spaces place the two group captions; the second heading spaces its column
    // labels the same way.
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
    // For 12 streets this gives "Total for 12 Streets"; the count is of merged rows, so Null and
    // empty street names count as one.
    return u"Total for "_s + QString::number(streets) + u" Streets"_s;
}

namespace {

// The street table and the totals table share their columns.
void setColumns(Table &table)
{
    // Column 0 holds the street name, and columns 1 to 5 hold the five counts in the order
    // countCells writes them.
    table.setColumnWidth(0, u"2.5in"_s);
    for (int column = 1; column < 6; ++column) {
        table.setColumnWidth(column, u"0.75in"_s);
        table.setAlignment(Table::AllRows, column, CountAlignment);
    }
}

void countCells(Table &table, int row, const StreetCounts &counts)
{
    // The column order is complaints, no city tree, work-order total, open and closed, matching
    // the labels of streetSummaryHeading2.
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
    // The sums start from StreetCounts' defaults and take each street's counts, so the totals row
    // equals the column sums of the street table.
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
    // Only the totals table is shaded; it uses setColumns too, so its counts line up under the
    // street table.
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
    // An empty list after a successful read means no complaint or work order fell in the range,
    // and no document is laid out.
    if (streets.isEmpty())
        return ReportOutcome::NoData;
    layoutStreetSummary(document, streets, begin, end, today);
    return ReportOutcome::Built;
}

} // namespace korva::reports

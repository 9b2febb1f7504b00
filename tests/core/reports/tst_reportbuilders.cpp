// The three reports without their windows: which rows each query selects,
// the counts of the street summary, and what the laid-out pages say (titles,
// tables, footers, page breaks), read from the pages and from the PDF.
#include "data/values.h"
#include "demo/demodata.h"
#include "document/document.h"
#include "document/pagepainter.h"
#include "reports/complaintreport.h"
#include "reports/streetsummary.h"
#include "reports/workorderreport.h"
#include "reportsupport.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::reports;

namespace {

using Ids = QList<qint64>;

// A fixed today. The defaults run from Jan 1 to this day, footers print it as 11-Mar-26, and
// several records sit on it or just past it.
const QDate kToday(2026, 3, 11);

// Runs a statement and collects the first column as ids. A failed query logs the database error
// and yields an empty list, so the comparison then fails with the reason in the log.
Ids idsOf(data::Database &db, const data::SqlStatement &statement)
{
    Ids ids;
    QSqlQuery rows = db.exec(statement);
    if (!rows.isActive())
        qWarning("query failed: %s", qPrintable(db.errorText()));
    while (rows.next())
        ids << rows.value(0).toLongLong();
    return ids;
}

// Every complaint gets the same description, contact and an inspection date of Mar 2. The update
// date falls back to the complaint date when none is given.
qint64 complaint(const test::DataFolder &data, const QString &street, const QString &number,
                 const QString &date, const QString &status = u"0"_s,
                 const QVariant &updated = QVariant())
{
    return test::addReportComplaint(data, street, number, date, status,
                                    {{u"Description"_s, u"Broken limb"_s},
                                     {u"Contact"_s, u"J. Smith 555-0101"_s},
                                     {u"Inspection_Date"_s, u"2026-03-02 00:00:00"_s},
                                     {u"LastUpDated"_s, updated.isValid() ? updated : date}});
}

// Street is a QVariant so a record can carry a null street. The other arguments default to an open
// priority 2 order at number 12; every order has complaint 7 and crew 3.
qint64 workOrder(const test::DataFolder &data, const QVariant &street, const QString &start,
                 bool completed = false, const QString &priority = u"2"_s,
                 const QString &number = u"12"_s)
{
    return test::addReportWorkOrder(data, street, number, start, priority, completed,
                                    {{u"ComplaintNumber"_s, u"7"_s}, {u"CrewCode"_s, 3}});
}

// The criteria the options windows start with (this year so far), on a
// street when one is given.
template <class Criteria> Criteria defaults(const QString &street)
{
    // Only the dates and, when given, the street are set. Every other criterion keeps the type's
    // own default, which the titles show as Selected Streets.
    Criteria criteria;
    criteria.begin = QDate(kToday.year(), 1, 1);
    criteria.end = kToday;
    if (!street.isEmpty())
        criteria.location.street = street;
    return criteria;
}

complaints::ComplaintCriteria complaintDefaults(const QString &street = {})
{
    return defaults<complaints::ComplaintCriteria>(street);
}

WorkOrderCriteria workOrderDefaults(const QString &street = {})
{
    return defaults<WorkOrderCriteria>(street);
}

// A complaint of MAIN ST needing a work order, updated after it came in.
qint64 mainStreetComplaint(const test::DataFolder &data)
{
    // Status 3, complaint date Feb 10, updated Mar 10. In complaintRows it is row 4.
    return complaint(data, u"MAIN ST"_s, u"10"_s, u"2026-02-10 09:00:00"_s, u"3"_s,
                     u"2026-03-10 12:00:00"_s);
}

using test::kComplaintWidths;
using test::kWorkOrderWidths;
// Widths of the street summary's six columns: the street name, then five counts.
const QList<double> kSummaryWidths = {2.5, 0.75, 0.75, 0.75, 0.75, 0.75};

// Builds the expected cells. The fourth cell is open plus closed, so summaryRow(ELM ST, 0, 0, 1,
// 1) reads ELM ST 0 0 2 1 1.
QStringList summaryRow(const QString &street, int complaints, int noCityTree, int open, int closed)
{
    return {street,
            QString::number(complaints),
            QString::number(noCityTree),
            QString::number(open + closed),
            QString::number(open),
            QString::number(closed)};
}

// The street summary's rows as the report shows them (headings left out).
QList<QStringList> summaryTable(const Document &document)
{
    // A row counts as blank when its joined cells trim to nothing; such rows are dropped.
    QList<QStringList> rows = test::tableRows(document, kSummaryWidths);
    rows.removeIf([](const QStringList &row) { return row.join(QString()).trimmed().isEmpty(); });
    return rows;
}

// A town's history for comparing the street summary's counts.
data::DemoSize smallTown()
{
    // 120 streets with 1500 complaints and 1200 work orders, so the grouped counts meet many
    // streets.
    return {.streets = 120, .complaints = 1500, .workOrders = 1200, .trees = 10};
}

} // namespace

// Lets the criteria types travel through QTest data columns.
Q_DECLARE_METATYPE(complaints::ComplaintCriteria)
Q_DECLARE_METATYPE(WorkOrderCriteria)

class TestReportBuilders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldTexts_data();
    void fieldTexts();

    // Complaint report
    void complaintRows_data();
    void complaintRows();
    void complaintTitle_data();
    void complaintTitle();
    void complaintPage();
    void complaintEighthFieldWhateverItIs();
    void complaintNoData();
    void longReportSpansPages();

    // Work order report
    void workOrderRows_data();
    void workOrderRows();
    void workOrderTitle_data();
    void workOrderTitle();
    void workOrderPage();

    // Street summary
    void streetSummaryCounts();
    void streetSummaryOneStreet();
    void streetSummaryNoData();
    void streetSummaryMatchesCountingEachStreet();
    void streetSummaryWalksCountAlike();
    void streetSummaryHeadingsOnEveryPage();
    void tableGoesOnAfterNoticesInNewFonts();
};

// Dates stored as text print as MM/DD/YYYY. Text that is not a date, or that names a day that does
// not exist such as Feb 30, comes back unchanged. Null gives an empty text. YesNo turns 1 and 0
// into Yes and No and leaves a word as it is.
void TestReportBuilders::fieldTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    const int asIs = int(FieldFormat::AsIs);
    const int date = int(FieldFormat::Date);
    const int yesNo = int(FieldFormat::YesNo);
    QTest::newRow("null") << QVariant() << date << QString();
    QTest::newRow("number") << QVariant(1234) << asIs << u"1234"_s;
    QTest::newRow("stored date") << QVariant(u"2026-03-09 16:45:00"_s) << date << u"03/09/2026"_s;
    QTest::newRow("date without time") << QVariant(u"2025-12-31"_s) << date << u"12/31/2025"_s;
    QTest::newRow("not a date") << QVariant(u"next week"_s) << date << u"next week"_s;
    QTest::newRow("no such day") << QVariant(u"2026-02-30 10:00:00"_s) << date
                                 << u"2026-02-30 10:00:00"_s;
    QTest::newRow("flag set") << QVariant(1) << yesNo << u"Yes"_s;
    QTest::newRow("flag clear") << QVariant(0) << yesNo << u"No"_s;
    QTest::newRow("flag as a word") << QVariant(u"No"_s) << yesNo << u"No"_s;
}

void TestReportBuilders::fieldTexts()
{
    QFETCH(QVariant, value);
    QFETCH(int, format);
    QFETCH(QString, expected);
    // The format travels through the data column as an int and is turned back into a FieldFormat
    // here.
    QCOMPARE(fieldText(value, FieldFormat(format)), expected);
}

void TestReportBuilders::complaintRows_data()
{
    QTest::addColumn<complaints::ComplaintCriteria>("criteria");
    QTest::addColumn<Ids>("expected");
    // Rows: 1 "" Jan 1 00:00; 2 "" today 16:45; 3 "" Dec 31 23:59 (last year);
    // 4 MAIN 10 Feb, status 3, updated Mar 10; 5 MAIN 25 Mar 1, updated Jan 5;
    // 6 MAIN 12B Jan 20 status 0; 7 ELM 3 Feb 2.
    complaints::ComplaintCriteria criteria = complaintDefaults();
    // The range is Jan 1 to Mar 11 with an empty street. Row 1 at midnight of the first day and
    // row 2 late on the last day are in; row 3 from last year is not.
    QTest::newRow("defaults: empty street, whole end day") << criteria << Ids{1, 2};

    criteria = complaintDefaults();
    criteria.location = {AddressExtent::SelectedStreet, u"MAIN ST"_s, {}, {}};
    // The MAIN ST rows come in complaint number order.
    QTest::newRow("selected street") << criteria << Ids{4, 5, 6};

    criteria.order = complaints::ComplaintOrder::DateDesc;
    criteria.dateField = complaints::ComplaintDateField::LastUpdated;
    // The range is on the update date, the order still on the complaint date.
    criteria.begin = QDate(2026, 1, 4);
    criteria.end = QDate(2026, 3, 10);
    // The update dates Jan 5, Jan 20 and Mar 10 all fall in Jan 4 to Mar 10. Ordered by complaint
    // date, newest first, they give 5 (Mar 1), 4 (Feb 10), 6 (Jan 20).
    QTest::newRow("update dates, newest complaint first") << criteria << Ids{5, 4, 6};

    criteria = complaintDefaults();
    criteria.location = {AddressExtent::AddressRange, u"MAIN ST"_s, u"10"_s, u"20"_s};
    criteria.order = complaints::ComplaintOrder::Location;
    // House numbers compare by their numeric value. 10 and 12B (read as 12) lie in 10 to 20 and 25
    // does not; by location, 10 comes before 12B.
    QTest::newRow("address range by val()") << criteria << Ids{4, 6};

    criteria.location = {AddressExtent::AddressRange, u"MAIN ST"_s, u"10"_s, QString()};
    // An empty upper bound still gives a query, but the query selects nothing.
    QTest::newRow("range 10 to nothing") << criteria << Ids{};

    criteria = complaintDefaults();
    criteria.location.extent = AddressExtent::AllStreets;
    criteria.status = complaints::StatusFilter::NeedsWO;
    // Row 4 is the only status 3 complaint, the status that needs a work order.
    QTest::newRow("needs WO, all streets") << criteria << Ids{4};

    criteria.status = complaints::StatusFilter::Open;
    criteria.order = complaints::ComplaintOrder::Location;
    // Open means status 0: rows 1, 2, 6 and 7. By location the empty street comes first, then ELM
    // ST, then MAIN ST.
    QTest::newRow("open, by street") << criteria << Ids{1, 2, 7, 6};
}

void TestReportBuilders::complaintRows()
{
    QFETCH(complaints::ComplaintCriteria, criteria);
    QFETCH(Ids, expected);
    test::Fixture fixture;
    auto &data = fixture.data();
    complaint(data, u""_s, u"1"_s, u"2026-01-01 00:00:00"_s);
    complaint(data, u""_s, u"2"_s, u"2026-03-11 16:45:00"_s);
    complaint(data, u""_s, u"3"_s, u"2025-12-31 23:59:59"_s);
    mainStreetComplaint(data);
    complaint(data, u"MAIN ST"_s, u"25"_s, u"2026-03-01 09:00:00"_s, u"2"_s,
              u"2026-01-05 08:00:00"_s);
    complaint(data, u"MAIN ST"_s, u"12B"_s, u"2026-01-20 09:00:00"_s, u"0"_s,
              u"2026-01-20 09:00:00"_s);
    complaint(data, u"ELM ST"_s, u"3"_s, u"2026-02-02 09:00:00"_s);

    // The query is optional: an address range without a street yields none, as complaintNoData
    // shows.
    const auto query = complaintReportQuery(criteria);
    QVERIFY(query.has_value());
    data::Database db = data.open();
    QCOMPARE(idsOf(db, *query), expected);
}

void TestReportBuilders::complaintTitle_data()
{
    QTest::addColumn<complaints::ComplaintCriteria>("criteria");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    complaints::ComplaintCriteria criteria = complaintDefaults(u"MAIN ST"_s);
    QTest::newRow("defaults")
        << criteria
        << u"Complaints for Selected Streets,  ALL Status Codes,  for dates from  01/01/2026 to 03/11/2026"_s
        << u"Sorted by Complaint #"_s;
    criteria.location.extent = AddressExtent::AllStreets;
    criteria.status = complaints::StatusFilter::Open;
    criteria.order = complaints::ComplaintOrder::DateDesc;
    criteria.dateField = complaints::ComplaintDateField::LastUpdated;
    QTest::newRow("all streets, open, newest first")
        << criteria
        << u"Complaints for All Streets,  Status Code 0 (OPEN),  for dates from  01/01/2026 to 03/11/2026"_s
        << u"Sorted by Complaint Date (newest first)"_s;
    // An address range is still titled Selected Streets, and status 3 reads NEEDS WO.
    criteria.location = {AddressExtent::AddressRange, u"ELM ST"_s, u"1"_s, u"9"_s};
    criteria.status = complaints::StatusFilter::NeedsWO;
    criteria.order = complaints::ComplaintOrder::Location;
    criteria.begin = QDate(2025, 7, 4);
    QTest::newRow("range, needs WO, by street")
        << criteria
        << u"Complaints for Selected Streets,  Status Code 3 (NEEDS WO),  for dates from  07/04/2025 to 03/11/2026"_s
        << u"Sorted by Street"_s;
}

void TestReportBuilders::complaintTitle()
{
    QFETCH(complaints::ComplaintCriteria, criteria);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    // The header text starts with a bar and separates its two lines with CRLF. Once laid out, it
    // becomes two header items.
    QCOMPARE(complaintReportHeader(criteria), u"|"_s + line1 + u"\r\n"_s + line2);

    Document document;
    // A one-cell table is enough to lay out a page with its header.
    layoutComplaintReport(document, {{u"1"_s}}, criteria, kToday);
    const QStringList header = test::headerTexts(document.pages().constFirst());
    QCOMPARE(header, (QStringList{line1, line2}));
    // Both lines centred on the landscape page.
    for (const PageItem &item : document.pages().constFirst().texts(PageItem::Region::Header)) {
        // 5.5 is half the 11-inch width of the landscape page. Each header line is blue, bold and
        // 12 point.
        QVERIFY(std::abs(item.rect.center().x() - 5.5) < 0.01);
        QCOMPARE(item.style.colour, QColor(0, 0, 255));
        QVERIFY(item.style.bold);
        QCOMPARE(item.style.size, 12.0);
    }
}

void TestReportBuilders::complaintPage()
{
    test::Fixture fixture;
    auto &data = fixture.data();
    const qint64 id = mainStreetComplaint(data);
    complaints::ComplaintCriteria criteria = complaintDefaults(u"MAIN ST"_s);
    data::Database db = data.open();
    Document document;
    QCOMPARE(buildComplaintReport(document, db, *complaintReportQuery(criteria), criteria, kToday),
             ReportOutcome::Built);

    // One complaint fits on one page.
    QCOMPARE(document.pageCount(), 1);
    const Page &page = document.pages().constFirst();
    // Landscape letter: 11 by 8.5 inches.
    QCOMPARE(page.size, QSizeF(11, 8.5));
    // Status prints as its code and words, dates as MM/DD/YYYY. Last Update shows the update date,
    // Mar 10, not the inspection date.
    QCOMPARE(test::tableRows(document, kComplaintWidths),
             (QList<QStringList>{
                 {u"Complaint #"_s, u"Street"_s, u"Addr #"_s, u"Complaint Date"_s, u"Status"_s,
                  u"Description"_s, u"Contact"_s, u"Last Update"_s},
                 {QString::number(id), u"MAIN ST"_s, u"10"_s, u"02/10/2026"_s,
                  u"3 - Inspected, Needs WO(s)"_s, u"Broken limb"_s, u"J. Smith 555-0101"_s,
                  u"03/10/2026"_s},
             }));
    const PageItem *first = page.findText(u"Complaint #"_s);
    QVERIFY(first);
    // Header captions are centred in their column. The first column starts at 0.5 and is 0.75
    // wide, so the caption's left edge is 0.5 plus half the width left over.
    QVERIFY(std::abs(first->rect.left() - (0.5 + (0.75 - first->rect.width()) / 2)) < 0.01);
    QCOMPARE(first->style.size, 8.0);
    // The footer holds the printed date as dd-MMM-yy, then the page number.
    QCOMPARE(test::footerTexts(page), (QStringList{u"Printed : 11-Mar-26"_s, u"Page 1"_s}));
}

void TestReportBuilders::complaintEighthFieldWhateverItIs()
{
    // The search list's query ends in Inspection_Date: the report prints it
    // in the eighth column, still captioned "Last Update".
    test::Fixture fixture;
    auto &data = fixture.data();
    mainStreetComplaint(data);
    complaints::ComplaintCriteria criteria = complaintDefaults(u"MAIN ST"_s);
    criteria.columns = complaints::ComplaintColumns::SearchList;
    // The query built for SearchList columns goes into the same report builder as the report's own
    // query.
    const auto query = complaints::buildComplaintQuery(criteria);
    data::Database db = data.open();
    Document document;
    QCOMPARE(buildComplaintReport(document, db, *query, criteria, kToday), ReportOutcome::Built);
    const QList<QStringList> rows = test::tableRows(document, kComplaintWidths);
    QCOMPARE(rows.at(0).at(7), u"Last Update"_s);
    // 03/02/2026 is the inspection date that every row from the complaint helper carries.
    QCOMPARE(rows.at(1).at(7), u"03/02/2026"_s);
}

void TestReportBuilders::complaintNoData()
{
    test::Fixture fixture;
    // Feb 2025 lies before the default Jan 1 start.
    complaint(fixture.data(), u"MAIN ST"_s, u"10"_s, u"2025-02-10 09:00:00"_s);
    complaints::ComplaintCriteria criteria = complaintDefaults(u"MAIN ST"_s);
    data::Database db = fixture.data().open();
    Document document;
    QCOMPARE(buildComplaintReport(document, db, *complaintReportQuery(criteria), criteria, kToday),
             ReportOutcome::NoData);
    // NoData leaves the document without pages.
    QCOMPARE(document.pageCount(), 0);

    // An address range without a street gives no query at all.
    criteria.location = {AddressExtent::AddressRange, u"  "_s, u"1"_s, u"2"_s};
    // A street of two blanks counts as no street.
    QVERIFY(!complaintReportQuery(criteria).has_value());
}

void TestReportBuilders::longReportSpansPages()
{
    test::Fixture fixture;
    auto &data = fixture.data();
    constexpr int kRows = 400;
    {
        data::Database db = data.open();
        // One transaction wraps the 400 inserts.
        QVERIFY(db.beginTransaction());
        for (int i = 1; i <= kRows; ++i) {
            data::SqlStatement insert(
                u"INSERT INTO Complaints (Street,Address_Num,Complaint_Date,Status,Description,"
                "Contact,LastUpDated) VALUES ('OAK AVE',?,?,'0',?,'Caller',?)"_s);
            // The values bind in order to the four placeholders: house number, complaint date,
            // numbered description and update date.
            insert.values = {QString::number(i), u"2026-02-01 10:00:00"_s,
                             u"Complaint number %1 about a leaning tree"_s.arg(i),
                             u"2026-02-02 10:00:00"_s};
            QVERIFY(db.run(insert));
        }
        QVERIFY(db.commit());
    }
    complaints::ComplaintCriteria criteria = complaintDefaults();
    // Only the street is set. The extent keeps its default, which the PDF title reads as Selected
    // Streets.
    criteria.location.street = u"OAK AVE"_s;
    data::Database db = data.open();
    Document document;
    QCOMPARE(buildComplaintReport(document, db, *complaintReportQuery(criteria), criteria, kToday),
             ReportOutcome::Built);
    // 400 rows need at least five pages.
    QVERIFY(document.pageCount() >= 5);

    // Every row once, in order, with the header row at the top of every page.
    int seen = 0;
    for (const Page &page : document.pages()) {
        const QStringList texts = test::bodyTexts(page);
        // The column heading row opens every page's body, and the footer's second item carries
        // that page's own number.
        QCOMPARE(texts.value(0), u"Complaint #"_s);
        QCOMPARE(test::footerTexts(page).value(1), u"Page %1"_s.arg(page.number));
        for (const QString &text : texts) {
            if (text.startsWith(u"Complaint number "_s)) {
                ++seen;
                // Counting up through the numbered descriptions proves that each row appears
                // exactly once, in complaint number order, across the page breaks.
                QCOMPARE(text, u"Complaint number %1 about a leaning tree"_s.arg(seen));
            }
        }
    }
    QCOMPARE(seen, kRows);

    // The PDF a clerk saves says the same.
    const QString path = data.path() + u"/complaints.pdf"_s;
    // writePdf renders the laid-out pages, and the PDF must have as many pages as the document.
    QVERIFY(writePdf(document, path));
    const QStringList pages = test::pdfPages(path);
    QCOMPARE(pages.size(), document.pageCount());
    // Blanks are compared loosely: the reader spaces words by their positions.
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = pages[i].simplified();
        QVERIFY2(page.contains(u"Complaint #"_s), qPrintable(page.left(400)));
        QVERIFY(page.contains(u"Last Update"_s));
        QVERIFY(page.contains(u"Complaints for Selected Streets, ALL Status Codes, for dates from "
                              "01/01/2026 to 03/11/2026"_s));
        QVERIFY(page.contains(u"Sorted by Complaint #"_s));
        QVERIFY(page.contains(u"Printed : 11-Mar-26"_s));
        QVERIFY(page.contains(u"Page %1"_s.arg(i + 1)));
    }
    // The first and last rows land on the first and last PDF pages.
    QVERIFY(pages.constFirst().simplified().contains(u"Complaint number 1 about a leaning tree"_s));
    QVERIFY(
        pages.constLast().simplified().contains(u"Complaint number 400 about a leaning tree"_s));
}

void TestReportBuilders::workOrderRows_data()
{
    QTest::addColumn<WorkOrderCriteria>("criteria");
    QTest::addColumn<Ids>("expected");
    // 1 MAIN 10 pr 1; 2 MAIN 20 pr 2; 3 MAIN 30 pr 3 completed; 4 ELM 5 pr 2;
    // 5 MAIN 40 pr 2 started last year.
    WorkOrderCriteria criteria = workOrderDefaults(u"MAIN ST"_s);
    // The open MAIN ST orders in range are 1 and 2 (2 started on the end day). 3 is completed and
    // 5 started in 2025.
    QTest::newRow("street, open only") << criteria << Ids{1, 2};
    criteria.includeCompleted = true;
    // includeCompleted adds order 3.
    QTest::newRow("street, completed too") << criteria << Ids{1, 2, 3};
    criteria.priorityPosition = 2;
    // Priority 2 would drop orders 1 and 3, yet with a selected street all three stay.
    QTest::newRow("priority ignored for a street") << criteria << Ids{1, 2, 3};
    criteria.location = {AddressExtent::AddressRange, u"MAIN ST"_s, u"15"_s, u"35"_s};
    // House numbers 15 to 35 keep 20 and 30; priority again has no effect.
    QTest::newRow("priority ignored for a range") << criteria << Ids{2, 3};
    criteria.location = {AddressExtent::AllStreets, {}, {}, {}};
    criteria.order = WorkOrderOrder::StartDesc;
    // Across all streets, priority 2 applies. That leaves 4 and 2, newest start first (Mar 11
    // 15:00 before 00:00); 5 started before Jan 1.
    QTest::newRow("priority under all streets") << criteria << Ids{4, 2};
    criteria.priorityPosition = 0;
    criteria.order = WorkOrderOrder::Location;
    criteria.begin = QDate(2025, 1, 1);
    // Position 0 means every priority. From Jan 1 2025, order 5 joins, and by location ELM ST
    // comes before MAIN ST's 10, 20, 30 and 40.
    QTest::newRow("every priority, by location") << criteria << Ids{4, 1, 2, 3, 5};
}

void TestReportBuilders::workOrderRows()
{
    QFETCH(WorkOrderCriteria, criteria);
    QFETCH(Ids, expected);
    test::Fixture fixture;
    auto &data = fixture.data();
    // The arguments are street, start, completed, priority, then house number.
    workOrder(data, u"MAIN ST"_s, u"2026-01-05 00:00:00"_s, false, u"1"_s, u"10"_s);
    workOrder(data, u"MAIN ST"_s, u"2026-03-11 00:00:00"_s, false, u"2"_s, u"20"_s);
    workOrder(data, u"MAIN ST"_s, u"2026-02-01 00:00:00"_s, true, u"3"_s, u"30"_s);
    workOrder(data, u"ELM ST"_s, u"2026-03-11 15:00:00"_s, false, u"2"_s, u"5"_s);
    workOrder(data, u"MAIN ST"_s, u"2025-06-01 00:00:00"_s, false, u"2"_s, u"40"_s);
    const auto query = workorders::buildWorkOrderQuery(criteria);
    QVERIFY(query.has_value());
    data::Database db = data.open();
    QCOMPARE(idsOf(db, *query), expected);
}

void TestReportBuilders::workOrderTitle_data()
{
    QTest::addColumn<WorkOrderCriteria>("criteria");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    WorkOrderCriteria criteria = workOrderDefaults();
    QTest::newRow("defaults")
        << criteria << u"Work Orders for Selected Streets,  ALL Priority Codes, "_s
        << u" for dates from  01/01/2026 to 03/11/2026, Sorted by Work Order #"_s;
    // The title names a priority even where it does not narrow the rows.
    criteria.priorityPosition = 1;
    criteria.order = WorkOrderOrder::StartDesc;
    // Positions 1, 2 and 3 read High, Medium and Low.
    QTest::newRow("high, newest first")
        << criteria << u"Work Orders for Selected Streets,  High Priority, "_s
        << u" for dates from  01/01/2026 to 03/11/2026, Sorted by Start Date (newest first)"_s;
    criteria.location.extent = AddressExtent::AllStreets;
    criteria.priorityPosition = 2;
    criteria.order = WorkOrderOrder::Location;
    QTest::newRow("all streets, medium, location")
        << criteria << u"Work Orders for All Streets,  Medium Priority, "_s
        << u" for dates from  01/01/2026 to 03/11/2026, Sorted by Location"_s;
    criteria.priorityPosition = 3;
    criteria.order = WorkOrderOrder::Crew;
    QTest::newRow("low, crew") << criteria << u"Work Orders for All Streets,  Low Priority, "_s
                               << u" for dates from  01/01/2026 to 03/11/2026 Sorted by Crew"_s;
}

void TestReportBuilders::workOrderTitle()
{
    QFETCH(WorkOrderCriteria, criteria);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    // Same header form as the complaint report: a leading bar and CRLF between the two lines.
    QCOMPARE(workOrderReportHeader(criteria), u"|"_s + line1 + u"\r\n"_s + line2);
}

void TestReportBuilders::workOrderPage()
{
    test::Fixture fixture;
    auto &data = fixture.data();
    const qint64 open = workOrder(data, u"MAIN ST"_s, u"2026-01-05 00:00:00"_s, false, u"1"_s);
    const qint64 done = workOrder(data, u"MAIN ST"_s, u"2026-02-06 00:00:00"_s, true, u"3"_s);
    WorkOrderCriteria criteria = workOrderDefaults(u"MAIN ST"_s);
    criteria.includeCompleted = true;
    data::Database db = data.open();
    Document document;
    QCOMPARE(buildWorkOrderReport(document, db, *workorders::buildWorkOrderQuery(criteria),
                                  criteria, kToday),
             ReportOutcome::Built);
    const Page &page = document.pages().constFirst();
    // Portrait letter with a one-inch left margin.
    QCOMPARE(page.size, QSizeF(8.5, 11));
    QCOMPARE(document.marginLeft(), 1.0);
    // The eighth column shows the flag as Yes or No; the raw flag (the ninth
    // field) is not printed.
    QCOMPARE(test::tableRows(document, kWorkOrderWidths),
             (QList<QStringList>{
                 {u"WO #"_s, u"Street"_s, u"Addr #"_s, u"Priority"_s, u"Complaint#"_s, u"Crew "_s,
                  u"Start Date"_s, u"Completed?"_s},
                 {QString::number(open), u"MAIN ST"_s, u"12"_s, u"1 - High"_s, u"7"_s, u"3"_s,
                  u"01/05/2026"_s, u"No"_s},
                 {QString::number(done), u"MAIN ST"_s, u"12"_s, u"3 - Low"_s, u"7"_s, u"3"_s,
                  u"02/06/2026"_s, u"Yes"_s},
             }));
    // There are 24 body texts: the heading row and two data rows of eight cells, nothing more.
    QCOMPARE(test::bodyTexts(page).size(), 8 * 3);
    QCOMPARE(test::footerTexts(page), (QStringList{u"Printed : 11-Mar-26"_s, u"Page 1"_s}));
}

void TestReportBuilders::streetSummaryCounts()
{
    test::Fixture fixture;
    auto &data = fixture.data();
    const QDate begin(2026, 1, 1);
    const QDate end(2026, 3, 10);
    // ELM ST: work orders only; OAK ST: complaints only, one of them no city tree.
    workOrder(data, u"ELM ST"_s, u"2026-02-01 00:00:00"_s, false);
    workOrder(data, u"ELM ST"_s, u"2026-02-02 00:00:00"_s, true);
    complaint(data, u"OAK ST"_s, u"1"_s, u"2026-01-01 00:00:00"_s, u"1"_s);
    complaint(data, u"OAK ST"_s, u"2"_s, u"2026-02-15 10:00:00"_s, u"3"_s);
    // The end day counts whole, to 23:59:59, as in the other two reports: for
    // records and for the street list.
    complaint(data, u"MAIN ST"_s, u"3"_s, u"2026-03-10 00:00:00"_s, u"1"_s);
    workOrder(data, u"MAIN ST"_s, u"2026-03-10 00:00:00"_s, true);
    complaint(data, u"MAIN ST"_s, u"4"_s, u"2026-03-10 00:00:01"_s, u"0"_s);
    workOrder(data, u"MAIN ST"_s, u"2026-03-10 09:00:00"_s, false);
    complaint(data, u"PINE ST"_s, u"5"_s, u"2026-03-10 08:00:00"_s);
    workOrder(data, u"PINE ST"_s, u"2026-03-10 14:00:00"_s, false);
    complaint(data, u"PINE ST"_s, u"9"_s, u"2026-03-10 23:59:59"_s, u"1"_s);
    // Outside the range: the day before the first, the day after the last.
    complaint(data, u"BIRCH ST"_s, u"6"_s, u"2025-12-31 23:59:59"_s);
    complaint(data, u"ASH ST"_s, u"10"_s, u"2026-03-11 00:00:00"_s);
    workOrder(data, u"ASH ST"_s, u"2026-03-11 00:00:00"_s, false);
    // Letter case does not make another street; another spelling does.
    complaint(data, u"Main St"_s, u"7"_s, u"2026-02-20 10:00:00"_s, u"0"_s);
    workOrder(data, u"MAIN STREET"_s, u"2026-02-21 00:00:00"_s, false);
    // Records without a street: one street of their own, with an empty name.
    complaint(data, u""_s, u"8"_s, u"2026-01-10 10:00:00"_s, u"1"_s);
    workOrder(data, QVariant(), u"2026-01-11 00:00:00"_s, false);
    workOrder(data, u""_s, u"2026-01-12 00:00:00"_s, true);

    data::Database db = data.open();
    QList<StreetCounts> streets;
    // Streets come back with the empty name first, then in alphabetical order. Main St joins MAIN
    // ST while MAIN STREET stays apart; null and empty streets form one group; BIRCH ST and ASH
    // ST, outside the range, are missing.
    QVERIFY(readStreetSummary(db, begin, end, &streets));
    QStringList names;
    for (const StreetCounts &street : streets)
        names << street.street.toUpper();
    QCOMPARE(names, (QStringList{QString(), u"ELM ST"_s, u"MAIN ST"_s, u"MAIN STREET"_s,
                                 u"OAK ST"_s, u"PINE ST"_s}));

    Document document;
    QCOMPARE(buildStreetSummary(document, db, begin, end, kToday), ReportOutcome::Built);
    QList<QStringList> rows = summaryTable(document);
    rows[2][0] = rows[2][0].toUpper(); // either spelling of MAIN ST may name the row
    // MAIN ST has complaints 3 and 4 plus Main St 7, one of them status 1, and orders of Mar 10 at
    // 00:00 (closed) and 09:00 (open). PINE ST's 23:59:59 complaint still counts. Totals: 1+3+2+2
    // = 8 complaints, 4 of status 1, 5 open and 3 closed.
    QCOMPARE(rows, (QList<QStringList>{
                       summaryRow(QString(), 1, 1, 1, 1),
                       summaryRow(u"ELM ST"_s, 0, 0, 1, 1),
                       summaryRow(u"MAIN ST"_s, 3, 1, 1, 1),
                       summaryRow(u"MAIN STREET"_s, 0, 0, 1, 0),
                       summaryRow(u"OAK ST"_s, 2, 1, 0, 0),
                       summaryRow(u"PINE ST"_s, 2, 1, 1, 0),
                       summaryRow(u"Total for 6 Streets"_s, 8, 4, 5, 3),
                   }));

    // The totals row is shaded, every cell of it.
    const Page &page = document.pages().constLast();
    const PageItem *total = page.findText(u"Total for 6 Streets"_s);
    QVERIFY(total);
    int shaded = 0;
    for (const PageItem &item : page.items) {
        // A grey fill counts when it spans the total row's vertical centre; one per cell gives
        // six.
        if (item.kind == PageItem::Kind::Fill && item.colour == QColor(224, 224, 224) &&
            item.rect.contains(QPointF(item.rect.center().x(), total->rect.center().y())))
            ++shaded;
    }
    QCOMPARE(shaded, 6);
    // The last page repeats both header lines, and the second line starts with a blank.
    QCOMPARE(
        test::headerTexts(page),
        (QStringList{u"Street Summary Report"_s,
                     u" for Complaint dates/WO Start Dates from  01/01/2026 to 03/10/2026"_s}));
}

void TestReportBuilders::streetSummaryOneStreet()
{
    test::Fixture fixture;
    auto &data = fixture.data();
    complaint(data, u"ELM ST"_s, u"1"_s, u"2026-02-01 10:00:00"_s, u"1"_s);
    workOrder(data, u"ELM ST"_s, u"2026-02-02 00:00:00"_s, true);
    workOrder(data, u"ELM ST"_s, u"2026-02-03 00:00:00"_s, false);
    workOrder(data, u"ELM ST"_s, u"2026-02-04 00:00:00"_s, false);
    data::Database db = data.open();
    Document document;
    // ELM ST has one status 1 complaint, one closed order and two open orders. The totals row says
    // Streets even for one street.
    QCOMPARE(buildStreetSummary(document, db, QDate(2026, 1, 1), kToday, kToday),
             ReportOutcome::Built);
    QCOMPARE(summaryTable(document), (QList<QStringList>{
                                         summaryRow(u"ELM ST"_s, 1, 1, 2, 1),
                                         summaryRow(u"Total for 1 Streets"_s, 1, 1, 2, 1),
                                     }));
}

void TestReportBuilders::streetSummaryNoData()
{
    test::Fixture fixture;
    // Only the day after the end day and the day before the first: nothing in
    // the range.
    complaint(fixture.data(), u"ELM ST"_s, u"1"_s, u"2026-03-12 00:00:00"_s);
    workOrder(fixture.data(), u"ELM ST"_s, u"2025-12-31 23:59:59"_s);
    data::Database db = fixture.data().open();
    Document document;
    QCOMPARE(buildStreetSummary(document, db, QDate(2026, 1, 1), kToday, kToday),
             ReportOutcome::NoData);
    // NoData again leaves the document without pages.
    QCOMPARE(document.pageCount(), 0);
}

void TestReportBuilders::streetSummaryMatchesCountingEachStreet()
{
    // A town's history: the one grouped query against the four counting
    // queries per street of the street list (street bound as typed).
    test::Fixture fixture;
    QString error;
    QVERIFY2(data::generateDemoData(fixture.data().path(), smallTown(), &error), qPrintable(error));
    // A one-year range that ends 20 days back.
    const QDate begin = kToday.addYears(-1);
    const QDate end = kToday.addDays(-20);
    // Text bounds for the counting queries, made from the first and last day.
    const QString from = data::dayStartText(begin);
    const QString to = data::dayEndText(end);

    data::Database db = fixture.data().open();
    QList<StreetCounts> streets;
    QVERIFY(readStreetSummary(db, begin, end, &streets));
    // More than 50 streets, so the comparison covers many groups.
    QVERIFY(streets.size() > 50);

    auto count = [&](const QString &sql, const QString &street) {
        data::SqlStatement statement(sql);
        // The values bind to the three placeholders in order: from, to, street.
        statement.values = {from, to, street};
        return db.scalar(statement).toInt();
    };
    qint64 complaints = 0;
    for (const StreetCounts &street : std::as_const(streets)) {
        StreetCounts expected;
        expected.street = street.street;
        expected.complaints = count(u"SELECT COUNT(Complaint_ID) FROM Complaints WHERE "
                                    "Complaint_Date>=? AND Complaint_Date<=? AND Street=?"_s,
                                    street.street);
        expected.noCityTree = count(u"SELECT COUNT(Complaint_ID) FROM Complaints WHERE "
                                    "Complaint_Date>=? AND Complaint_Date<=? AND Status='1' AND "
                                    "Street=?"_s,
                                    street.street);
        expected.open = count(u"SELECT COUNT(WO_Number) FROM WorkOrders WHERE StartDate>=? AND "
                              "StartDate<=? AND NOT Completed AND Street=?"_s,
                              street.street);
        expected.closed = count(u"SELECT COUNT(WO_Number) FROM WorkOrders WHERE StartDate>=? AND "
                                "StartDate<=? AND Completed AND Street=?"_s,
                                street.street);
        expected.workOrders = expected.open + expected.closed;
        // Every field must match; workOrders is expected as open plus closed.
        QCOMPARE(street, expected);
        // A street appears only when it has at least one record in the range.
        QVERIFY(street.complaints + street.workOrders > 0);
        complaints += street.complaints;
    }
    // No street with a record in the range is missing.
    data::SqlStatement all(u"SELECT COUNT(*) FROM Complaints WHERE Complaint_Date>=? AND "
                           "Complaint_Date<=?"_s);
    all.values = {from, to};
    // The complaints of the listed streets add up to every complaint in the range, so no street
    // with a complaint is left out.
    QCOMPARE(complaints, db.scalar(all).toLongLong());
}

void TestReportBuilders::streetSummaryWalksCountAlike()
{
    // The grouped queries walk by street for a long range and by date for a
    // short one: either way they give the same rows.
    test::Fixture fixture;
    QString error;
    QVERIFY2(data::generateDemoData(fixture.data().path(), smallTown(), &error), qPrintable(error));
    data::Database db = fixture.data().open();
    // Each row becomes the upper-cased street, then the two counts, joined by bars, so the letter
    // case of the street name is ignored.
    auto rowsOf = [&](const data::SqlStatement &statement) {
        QStringList rows;
        QSqlQuery query = db.exec(statement);
        while (query.next()) {
            rows << query.value(0).toString().toUpper() + u'|' + query.value(1).toString() + u'|' +
                        query.value(2).toString();
        }
        return rows;
    };
    // The ranges are five years, one year, one month and a single day.
    const QList<std::pair<QDate, QDate>> ranges = {
        {kToday.addYears(-5), kToday},
        {kToday.addYears(-1), kToday.addDays(-20)},
        {kToday.addMonths(-2), kToday.addMonths(-1)},
        {kToday.addDays(-3), kToday.addDays(-3)},
    };
    for (const auto &[begin, end] : ranges) {
        const QStringList complaints =
            rowsOf(streetComplaintCounts(begin, end, CountWalk::ByStreet));
        // Only the one-day range may find no complaint.
        QVERIFY(!complaints.isEmpty() || begin == end);
        QCOMPARE(complaints, rowsOf(streetComplaintCounts(begin, end, CountWalk::ByDate)));
        QCOMPARE(rowsOf(streetWorkOrderCounts(begin, end, CountWalk::ByStreet)),
                 rowsOf(streetWorkOrderCounts(begin, end, CountWalk::ByDate)));
    }
}

void TestReportBuilders::streetSummaryHeadingsOnEveryPage()
{
    // 300 streets are laid out directly, without a database.
    QList<StreetCounts> streets;
    for (int i = 0; i < 300; ++i)
        streets.append({u"STREET %1"_s.arg(i, 3, 10, QChar(u'0')), 1, 0, 1, 1, 0});
    Document document;
    layoutStreetSummary(document, streets, QDate(2026, 1, 1), kToday, kToday);
    QVERIFY(document.pageCount() >= 3);
    // Both headings are fixed strings, of 156 and 144 characters.
    QCOMPARE(streetSummaryHeading1().size(), 156);
    QCOMPARE(streetSummaryHeading2().size(), 144);
    for (const Page &page : document.pages()) {
        const QList<PageItem> texts = page.texts();
        // Every page opens with both headings, blue, bold and at the left edge 1.0.
        QCOMPARE(texts.at(0).text, streetSummaryHeading1());
        QCOMPARE(texts.at(1).text, streetSummaryHeading2());
        for (int i = 0; i < 2; ++i) {
            QVERIFY(texts.at(i).style.bold);
            QCOMPARE(texts.at(i).style.colour, QColor(0, 0, 255));
            QCOMPARE(texts.at(i).rect.left(), 1.0);
        }
        // The table goes on below the headings, in black, not bold.
        QVERIFY(!texts.at(2).style.bold);
        QCOMPARE(texts.at(2).style.colour, QColor(Qt::black));
        // The first table text sits below the second heading.
        QVERIFY(texts.at(2).rect.top() > texts.at(1).rect.bottom() - 1e-6);
        QCOMPARE(test::footerTexts(page).value(1), u"Page %1"_s.arg(page.number));
    }
    // Counts stand at the right of their cells.
    const Page &page = document.pages().constFirst();
    const PageItem *name = page.findText(u"STREET 000"_s);
    QVERIFY(name);
    for (const PageItem &item : page.texts()) {
        if (std::abs(item.rect.top() - name->rect.top()) > 1e-6 || item.text != u"1"_s)
            continue;
        // Count cells end at 3.5 plus a multiple of 0.75 (the name column runs from 1.0 to 3.5,
        // then 0.75 per count), and the text stops 0.03 short of that. For example, a right edge
        // of 4.22 gives 4.25 - 3.5 = 0.75, remainder 0. Taking the nearer of past and 0.75 - past
        // also accepts remainders just under 0.75.
        const double past = std::fmod(item.rect.right() + 0.03 - 3.5, 0.75);
        QVERIFY(std::min(past, 0.75 - past) < 0.01);
    }
}

void TestReportBuilders::tableGoesOnAfterNoticesInNewFonts()
{
    // A long table whose page headings each come in a font not used before:
    // the table keeps its own font and every row arrives.
    Document document;
    document.setFont(u"Arial"_s, 8);
    // Runs for each new page. It draws a bold heading a quarter point larger on each page, then
    // restores the size and boldness so the table goes on in 8 point.
    document.setNewPageNotice([](Document &page) {
        const TextStyle body = page.font();
        page.setFontSize(9 + page.pageCount() * 0.25);
        page.setFontBold(true);
        // pageCount already includes the page being started, as the check against page.number
        // below shows.
        page.text(u"Heading of page %1\r\n"_s.arg(page.pageCount()));
        page.setFontSize(body.size);
        page.setFontBold(false);
    });
    // startDoc, addTable and endDoc are called in this order.
    document.startDoc();
    Table table(2000, 2);
    for (int row = 0; row < table.rowCount(); ++row) {
        table.setText(row, 0, u"Row %1"_s.arg(row + 1));
        table.setText(row, 1, QString::number(row + 1));
    }
    document.addTable(table);
    document.endDoc();
    QVERIFY(document.pageCount() > 30);
    int rows = 0;
    for (const Page &page : document.pages()) {
        const QList<PageItem> texts = page.texts();
        // The heading text, without its CRLF ending, is the first item on each page.
        QCOMPARE(texts.at(0).text, u"Heading of page %1"_s.arg(page.number));
        for (const PageItem &item : texts) {
            if (item.text.startsWith(u"Row "_s)) {
                ++rows;
                // Counting up proves that every one of the 2000 rows arrives once and in order, in
                // 8 point and not bold, whatever font the heading used.
                QCOMPARE(item.text, u"Row %1"_s.arg(rows));
                QCOMPARE(item.style.size, 8.0);
                QVERIFY(!item.style.bold);
            }
        }
    }
    QCOMPARE(rows, 2000);
}

QTEST_MAIN(TestReportBuilders)
#include "tst_reportbuilders.moc"

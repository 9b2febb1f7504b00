// The street and address filter and the complaint search built on it.
#include "complaints/complaintquery.h"
#include "complaintsupport.h"
#include "data/locationcondition.h"
#include "data/values.h"
#include "streetsupport.h"
#include "ui/autocomplete.h"
#include "ui/streetfilter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using Ids = QList<qint64>;

// A window holding a filter and one more box to move the focus to. The
// filter's controls are reached by their names.
struct Host {
    QWidget window;
    StreetFilter *filter;
    QLineEdit *next;

    // Builds the filter and a second box in one window, reads the street list from the folder,
    // then shows the window and waits until it is active. The focus and key tests depend on an
    // active window. A failure only prints a warning, so a broken street list shows up later as
    // failing comparisons rather than as an abort here.
    explicit Host(StreetFilter::Use use, const QString &folder)
    {
        // Both widgets are given the window as parent, so the window deletes them when the Host
        // goes out of scope.
        filter = new StreetFilter(use, &window);
        next = new QLineEdit(&window);
        next->setObjectName(u"next"_s);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(filter);
        layout->addWidget(next);
        // Puts the extra box after the drop-down in tab order, so focus moving forward from the
        // drop-down lands on it; the check tests look for focus on this box.
        QWidget::setTabOrder(combo(), next);
        // The street list must be opened before the drop-down can be filled; the short-circuit
        // skips filling when opening fails, and errorText then describes whichever step went
        // wrong.
        if (!filter->openStreets(folder) || !filter->fillStreetCombo())
            qWarning("street list: %s", qPrintable(filter->errorText()));
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("host window not active");
    }

    // These helpers fetch the filter's controls by name. Option 0 is "All ", 1 is the selected
    // street and 2 is the address range. Range box 0 is the low end and box 1 is the high end.
    QComboBox *combo() const { return test::streetCombo(filter); }
    QRadioButton *option(int index) const { return test::extentOption(filter, index); }
    QLineEdit *range(int index) const { return test::rangeEdit(filter, index); }
    // "frameAddress" (the extents) or "frameStreet" (the drop-down).
    QGroupBox *frame(const QString &name) const { return test::control<QGroupBox>(filter, name); }
    // "Label1" ("TO" between the range's boxes) or "Label2" ("Searching ALL Streets").
    QLabel *label(const QString &name) const { return test::control<QLabel>(filter, name); }
};

// A window holding a street drop-down with the editors' check (a street not
// on file may be added), and one more box to move the focus to.
struct EditorHost {
    QWidget window;
    QComboBox *combo;
    QLineEdit *next;
    // Declared after combo, so combo is already set when this member is built from it. It is also
    // destroyed before the window deletes the drop-down.
    StreetCombo street;
    // Stays false if the street list cannot be opened or filled, or if the window never becomes
    // active; every editor test verifies it first.
    bool ready = false; // the street list was read and the window is active

    // Unlike Host, a failure here returns early without showing the window, which leaves ready
    // false.
    explicit EditorHost(const QString &folder)
        : combo(new QComboBox(&window)), next(new QLineEdit(&window)),
          street(combo, StreetCombo::Check::Editor)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(next);
        if (!street.openStreets(folder) || !street.fillStreetCombo())
            return;
        window.show();
        ready = QTest::qWaitForWindowActive(&window);
    }
};

// Runs the statement on a freshly opened database and collects the first column of each row, in
// the order the rows arrive. A failed query is reported and yields an empty list, so it compares
// like a search that found nothing.
Ids runIds(test::DataFolder &data, const data::SqlStatement &statement)
{
    data::Database db = data.open();
    QSqlQuery rows = db.exec(statement);
    if (!rows.isActive())
        qWarning("query failed: %s", qPrintable(db.errorText()));
    Ids ids;
    while (rows.next())
        ids << rows.value(0).toLongLong();
    return ids;
}

// The town of the search tests, numbered 1.. in this order.
void addTown(test::DataFolder &data)
{
    // Number and status are QVariant so a row can carry an empty string (row 6's number) or a null
    // value (row 6's status, row 7's number).
    struct Row {
        QString street;
        QVariant number;
        QString date;
        QVariant status;
    };
    // The tests' end date is 2026-03-11. Row 7 (03-12) always falls after it, and row 4
    // (2025-12-31) falls before a 2026-01-01 start. Row 9's lower-case street and row 10's padded
    // number test how streets and numbers are compared.
    const QList<Row> rows = {
        {u"MAIN ST"_s, u"10"_s, u"2026-01-01 00:00:00"_s, u"0"_s},        // 1
        {u"MAIN ST"_s, u"12B"_s, u"2026-03-11 16:45:00"_s, u"3"_s},       // 2
        {u"MAIN ST"_s, u"150"_s, u"2026-02-01 09:00:00"_s, u"3"_s},       // 3
        {u"ELM ST"_s, u"5"_s, u"2025-12-31 23:59:59"_s, u"0"_s},          // 4
        {u""_s, u"7"_s, u"2026-02-02 08:00:00"_s, u"2"_s},                // 5
        {u"MAIN ST"_s, u""_s, u"2026-02-15 12:00:00"_s, QVariant()},      // 6: no number, no status
        {u"MAIN ST"_s, QVariant(), u"2026-03-12 00:00:00"_s, u"1"_s},     // 7: tomorrow
        {u"ELM ST"_s, u"2"_s, u"2026-03-01 10:00:00"_s, u"3"_s},          // 8
        {u"main st"_s, u"20"_s, u"2026-01-20 10:00:00"_s, u"0"_s},        // 9: typed in lower case
        {u"MAIN ST"_s, u"  11 REAR"_s, u"2026-01-05 10:00:00"_s, u"5"_s}, // 10
        {u"ELM ST"_s, u"3"_s, u"2026-02-05 10:00:00"_s, u"~"_s},          // 11: never listed
    };
    // Only these four columns are given for each complaint.
    for (const Row &row : rows)
        test::addComplaint(data, {{u"Street"_s, row.street},
                                  {u"Address_Num"_s, row.number},
                                  {u"Complaint_Date"_s, row.date},
                                  {u"Status"_s, row.status}});
}

} // namespace

// Every test uses the fixture member, which comes from the KORVA_TEST_FIXTURE macro, since the
// class declares no other source for it.
class TestStreetFilter : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    // The first group builds and runs query statements directly, without any widgets.
    void complaintSearch_data();
    void complaintSearch();
    void lastUpdatedRange();
    void addressRangeNeedsStreet_data();
    void addressRangeNeedsStreet();
    void streetNamesAreValues_data();
    void streetNamesAreValues();

    // The second group drives a shown StreetFilter: its street list, type-ahead, extent options
    // and range boxes.
    void fillsStreetList();
    void typeAheadCompletesInCapitals();
    void extentRules();
    void inventoryExtentRules();
    void rangeKeys_data();
    void rangeKeys();
    void buildRefusesRangeWithoutStreet();

    // The last group checks what happens when the focus leaves a drop-down holding a street that
    // is or is not on file.
    void searchCheck_data();
    void searchCheck();
    void reportCheck_data();
    void reportCheck();
    void editorCheckAddsStreet_data();
    void editorCheckAddsStreet();
    void editorCheckDeclined();
    void editorCheckAddFails();
};

// Extent 0 is all streets, 1 the selected street and 2 an address range. The enums travel as ints
// and are cast back in the test.
void TestStreetFilter::complaintSearch_data()
{
    using complaints::ComplaintOrder;
    using complaints::StatusFilter;
    QTest::addColumn<int>("extent");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("status");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("order");
    QTest::addColumn<Ids>("expected");

    const QDate jan1(2026, 1, 1);
    // Row 2 is dated 16:45 on this day and is still found, so the end day counts in full.
    const QDate today(2026, 3, 11);
    const int all = int(StatusFilter::All);
    const int byNumber = int(ComplaintOrder::Number);
    // With extent 1 and no street, only row 5, whose street is empty, matches; an empty street is
    // not a wildcard.
    QTest::newRow("opening state: empty street matches only empty streets")
        << 1 << QString() << QString() << QString() << all << jan1 << today << byNumber << Ids{5};
    // Rows 4, 8 and 11 are on ELM ST and row 7 is after the end date. Row 9 matches despite its
    // lower case, and row 6 matches despite its null status.
    QTest::newRow("selected street, any letter case, status-less rows included")
        << 1 << u"MAIN ST"_s << QString() << QString() << all << jan1 << today << byNumber
        << Ids{1, 2, 3, 6, 9, 10};
    QTest::newRow("street is not trimmed") << 1 << u"MAIN ST "_s << QString() << QString() << all
                                           << jan1 << today << byNumber << Ids{};
    // Within MAIN ST only the status "0" rows come back. Row 6, with no status, drops out once a
    // status is asked for.
    QTest::newRow("only open") << 1 << u"MAIN ST"_s << QString() << QString()
                               << int(StatusFilter::Open) << jan1 << today << byNumber << Ids{1, 9};
    // Across all streets this picks the status "3" rows in the dates; row 5's status "2" is left
    // out.
    QTest::newRow("only needs WO")
        << 0 << QString() << QString() << QString() << int(StatusFilter::NeedsWO) << jan1 << today
        << byNumber << Ids{2, 3, 8};
    // A begin date of Feb 2 drops row 3, which is dated Feb 1 at 09:00.
    QTest::newRow("needs WO, leaving out the status's first day")
        << 0 << QString() << QString() << QString() << int(StatusFilter::NeedsWO)
        << QDate(2026, 2, 2) << today << byNumber << Ids{2, 8};
    // Row 1, dated exactly midnight on Jan 1, is included. Rows 4 and 7 fall outside the dates,
    // and row 11's status "~" keeps it out even when all statuses are asked for.
    QTest::newRow("all streets, end day in full, begin at midnight")
        << 0 << QString() << QString() << QString() << all << jan1 << today << byNumber
        << Ids{1, 2, 3, 5, 6, 8, 9, 10};
    // Row 4 at 23:59:59 on Dec 31 and row 1 at midnight on Jan 1 both fall in this two-day span.
    QTest::newRow("range starting the day before")
        << 0 << QString() << QString() << QString() << all << QDate(2025, 12, 31)
        << QDate(2026, 1, 1) << byNumber << Ids{1, 4};
    QTest::newRow("one day") << 0 << QString() << QString() << QString() << all << today << today
                             << byNumber << Ids{2};
    // Newest first by complaint date: 03-11, 03-01, 02-15, 02-02, 02-01, 01-20, 01-05, 01-01.
    QTest::newRow("most recent first")
        << 0 << QString() << QString() << QString() << all << jan1 << today
        << int(ComplaintOrder::DateDesc) << Ids{2, 8, 6, 5, 3, 9, 10, 1};
    // Numbers compare as text here. Row 6's empty number sorts first, and row 10's "  11 REAR"
    // sorts before "10" because of its leading spaces.
    QTest::newRow("street and number")
        << 1 << u"MAIN ST"_s << QString() << QString() << all << jan1 << today
        << int(ComplaintOrder::Location) << Ids{6, 10, 1, 2, 3, 9};
    // Both ends are inclusive. Rows 1 (10), 2 (12), 10 (11) and 9 (20) are found, while row 3
    // (150) and row 6 (empty) are not.
    QTest::newRow("range 10 to 20 reads 12B as 12 and '  11 REAR' as 11")
        << 2 << u"MAIN ST"_s << u"10"_s << u"20"_s << all << jan1 << today << byNumber
        << Ids{1, 2, 9, 10};
    // "11abc" reads as 11 and "12.5x" as 12.5, so only row 10 (11) and row 2 (12) fall between
    // them.
    QTest::newRow("range boxes read like val()") << 2 << u"MAIN ST"_s << u"11abc"_s << u"12.5x"_s
                                                 << all << jan1 << today << byNumber << Ids{2, 10};
    // Row 6's empty number reads as 0 and so falls in a range of 0 to 0.
    QTest::newRow("empty range boxes are 0 to 0: numberless rows")
        << 2 << u"MAIN ST"_s << QString() << QString() << all << jan1 << today << byNumber
        << Ids{6};
    // The empty high box reads as 0, so the range 10 to 0 contains nothing.
    QTest::newRow("10 to empty finds nothing")
        << 2 << u"MAIN ST"_s << u"10"_s << QString() << all << jan1 << today << byNumber << Ids{};
}

void TestStreetFilter::complaintSearch()
{
    QFETCH(int, extent);
    QFETCH(QString, street);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, status);
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(int, order);
    QFETCH(Ids, expected);
    addTown(fixture.data());

    complaints::ComplaintCriteria criteria;
    // The fields are extent, street, then the low and high range text, in the same order as
    // LocationChoice.
    criteria.location = {AddressExtent(extent), street, low, high};
    criteria.status = complaints::StatusFilter(status);
    criteria.begin = begin;
    criteria.end = end;
    criteria.order = complaints::ComplaintOrder(order);
    // An empty result means the builder refused the criteria; the tests check it before
    // dereferencing.
    const auto statement = complaints::buildComplaintQuery(criteria);
    QVERIFY(statement);
    QCOMPARE(runIds(fixture.data(), *statement), expected);
    // The count agrees with the rows, and its lowest number bounds them.
    const auto count = complaints::buildComplaintCount(criteria);
    QVERIFY(count);
    data::Database db = fixture.data().open();
    QSqlQuery counted = db.exec(*count);
    QVERIFY(counted.next());
    // The count statement's first column must equal the number of rows the search returned; its
    // second column is a lowest complaint number, or null.
    QCOMPARE(counted.value(0).toLongLong(), expected.size());
    // (No bound is given either when the dates take in the whole history.)
    const QVariant lowest = counted.value(1);
    // No rows must give a null lowest number. Otherwise any lowest number given may not exceed the
    // smallest id found, or starting the scan there would skip rows.
    if (expected.isEmpty())
        QVERIFY(lowest.isNull());
    else if (!lowest.isNull())
        QVERIFY(lowest.toLongLong() <= *std::min_element(expected.begin(), expected.end()));
    // Read in the order's own index from that number, the same rows come in
    // the same order.
    criteria.scanInOrder = true;
    if (!lowest.isNull())
        criteria.firstNumber = lowest.toLongLong();
    QCOMPARE(runIds(fixture.data(), *complaints::buildComplaintQuery(criteria)), expected);
}

// The three complaints are numbered 1 to 3. Number 1 was filed in 2025 but updated in 2026, so it
// is in. Number 2 is in on both dates. Number 3 was filed in 2026 but last updated in 2025, so it
// is out. Ordering by complaint date then puts 2 before 1.
void TestStreetFilter::lastUpdatedRange()
{
    // The complaint report filters on the last update and still orders by
    // the complaint date.
    test::addComplaint(fixture.data(), {{u"Street"_s, u"OAK ST"_s},
                                        {u"Complaint_Date"_s, u"2025-05-01 10:00:00"_s},
                                        {u"LastUpdated"_s, u"2026-02-01 10:00:00"_s},
                                        {u"Status"_s, u"0"_s}});
    test::addComplaint(fixture.data(), {{u"Street"_s, u"OAK ST"_s},
                                        {u"Complaint_Date"_s, u"2026-02-01 10:00:00"_s},
                                        {u"LastUpdated"_s, u"2026-02-01 10:00:00"_s},
                                        {u"Status"_s, u"0"_s}});
    test::addComplaint(fixture.data(), {{u"Street"_s, u"OAK ST"_s},
                                        {u"Complaint_Date"_s, u"2026-02-01 10:00:00"_s},
                                        {u"LastUpdated"_s, u"2025-02-01 10:00:00"_s},
                                        {u"Status"_s, u"0"_s}});
    complaints::ComplaintCriteria criteria;
    criteria.location = {AddressExtent::AllStreets, {}, {}, {}};
    criteria.begin = QDate(2026, 1, 1);
    criteria.end = QDate(2026, 3, 11);
    criteria.dateField = complaints::ComplaintDateField::LastUpdated;
    criteria.order = complaints::ComplaintOrder::DateDesc;
    criteria.columns = complaints::ComplaintColumns::Report;
    const auto statement = complaints::buildComplaintQuery(criteria);
    QVERIFY(statement);
    QCOMPARE(runIds(fixture.data(), *statement), (Ids{2, 1}));
    data::Database db = fixture.data().open();
    QSqlQuery rows = db.exec(*statement);
    QVERIFY(rows.next());
    // With the report columns, the eighth column of the result is named LastDate.
    QCOMPARE(rows.record().fieldName(7), u"LastDate"_s);
}

// Only the range extent needs a street, and a blank street counts as none. Extent 1 with an empty
// street still builds, matching empty-street rows as complaintSearch shows.
void TestStreetFilter::addressRangeNeedsStreet_data()
{
    QTest::addColumn<int>("extent");
    QTest::addColumn<QString>("street");
    QTest::addColumn<bool>("built");
    QTest::newRow("range, empty street") << 2 << QString() << false;
    QTest::newRow("range, blank street") << 2 << u"   "_s << false;
    QTest::newRow("range, street") << 2 << u"MAIN ST"_s << true;
    QTest::newRow("selected street, empty") << 1 << QString() << true;
    QTest::newRow("all streets, empty") << 0 << QString() << true;
}

void TestStreetFilter::addressRangeNeedsStreet()
{
    QFETCH(int, extent);
    QFETCH(QString, street);
    QFETCH(bool, built);
    const LocationChoice choice{AddressExtent(extent), street, u"0"_s, u"100"_s};
    QCOMPARE(locationNeedsStreet(choice), !built);
    // The statement is the prefix, then the location condition, then the tail condition. The
    // builder must refuse exactly when locationNeedsStreet says a street is missing.
    QCOMPARE(bool(buildLocationStatement(u"SELECT 1 FROM Complaints WHERE"_s, choice,
                                         data::SqlStatement(u" 1=1"_s))),
             built);
}

// Quotes, statement fragments, non-ASCII letters and wildcard-like characters must reach the query
// as bound values and match literally.
void TestStreetFilter::streetNamesAreValues_data()
{
    QTest::addColumn<QString>("street");
    QTest::newRow("apostrophe") << u"O'NEIL ST"_s;
    QTest::newRow("double quotes") << u"THE \"BIG\" OAK RD"_s;
    QTest::newRow("both, twice") << u"ST. JOHN'S \"\" O''HARA"_s;
    QTest::newRow("statement") << u"X\" OR 1=1; DROP TABLE Complaints; --"_s;
    QTest::newRow("letters") << u"ÉGLISE ÜBERWEG STRAßE"_s;
    QTest::newRow("wildcards") << u"100% * _ ? ST"_s;
}

void TestStreetFilter::streetNamesAreValues()
{
    QFETCH(QString, street);
    addTown(fixture.data());
    const qint64 id =
        test::addComplaint(fixture.data(), {{u"Street"_s, street},
                                            {u"Address_Num"_s, u"50"_s},
                                            {u"Complaint_Date"_s, u"2026-02-01 10:00:00"_s},
                                            {u"Status"_s, u"0"_s}});
    // Extent 1 and the range 0 to 100, which holds number 50, both take the street. Only the added
    // row may come back, so wildcard characters match nothing else in the town.
    for (int extent : {1, 2}) {
        complaints::ComplaintCriteria criteria;
        criteria.location = {AddressExtent(extent), street, u"0"_s, u"100"_s};
        criteria.begin = QDate(2026, 1, 1);
        criteria.end = QDate(2026, 3, 11);
        const auto statement = complaints::buildComplaintQuery(criteria);
        QVERIFY(statement);
        // The street text itself must not appear in the statement; it is carried among the bound
        // values.
        QVERIFY(!statement->text.contains(street));
        QCOMPARE(runIds(fixture.data(), *statement), Ids{id});
    }
    // Eleven town rows plus the added one show that no search changed the table.
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), 12);
}

// The list comes back sorted, with nothing chosen. Option 1 is checked at first, and the range
// boxes and "TO" stay hidden until option 2 is chosen.
void TestStreetFilter::fillsStreetList()
{
    fixture.data().addStreets({u"OAK ST"_s, u"ELM ST"_s, u"MAIN ST"_s});
    Host host(StreetFilter::Use::ComplaintSearch, fixture.data().path());
    QComboBox *combo = host.combo();
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), u"ELM ST"_s);
    QCOMPARE(combo->itemText(2), u"OAK ST"_s);
    QCOMPARE(combo->currentText(), QString());
    QCOMPARE(combo->objectName(), u"Combo2"_s);
    QCOMPARE(host.frame(u"frameStreet"_s)->title(), u"Location of Tree (Street Name)"_s);
    QCOMPARE(host.frame(u"frameAddress"_s)->title(), u"Search Compliants"_s);
    QCOMPARE(host.option(0)->text(), u"All "_s);
    QCOMPARE(host.option(1)->text(), u"All for Selected Street"_s);
    QCOMPARE(host.option(2)->text(), u"Address Range for Street"_s);
    QCOMPARE(host.option(2)->objectName(), u"optAddress(2)"_s);
    QCOMPARE(host.range(1)->objectName(), u"txtAddRange(1)"_s);
    QCOMPARE(host.label(u"Label1"_s)->text(), u"TO"_s);
    QVERIFY(host.option(1)->isChecked());
    QVERIFY(!host.range(0)->isVisible());
    QVERIFY(!host.label(u"Label1"_s)->isVisible());

    // A street added elsewhere appears at the next filling; the text empties.
    combo->setEditText(u"ELM ST"_s);
    // Refilling reads the list again, so ASH AVE sorts to the front, and the typed text is
    // emptied.
    fixture.data().addStreets({u"ASH AVE"_s});
    QVERIFY(host.filter->fillStreetCombo());
    QCOMPARE(combo->itemText(0), u"ASH AVE"_s);
    QCOMPARE(combo->currentText(), QString());
}

// Typing lower case completes in capitals. The completed tail " ST" is left selected, so the next
// key replaces it: "X" yields "MAINX", which no street begins with, so comboNoMatch turns true.
void TestStreetFilter::typeAheadCompletesInCapitals()
{
    fixture.data().addStreets({u"MAIN ST"_s, u"MAPLE AVE"_s});
    Host host(StreetFilter::Use::ComplaintSearch, fixture.data().path());
    QComboBox *combo = host.combo();
    combo->setFocus();
    // "ma" still fits both streets; only from "mai" on is MAIN ST the single candidate.
    QTest::keyClicks(combo, u"main"_s);
    QCOMPARE(combo->currentText(), u"MAIN ST"_s);
    QCOMPARE(combo->lineEdit()->selectedText(), u" ST"_s);
    QVERIFY(!comboNoMatch(combo));
    QTest::keyClick(combo, Qt::Key_X);
    QCOMPARE(combo->currentText(), u"MAINX"_s);
    QVERIFY(comboNoMatch(combo));
}

void TestStreetFilter::extentRules()
{
    Host host(StreetFilter::Use::ComplaintSearch, fixture.data().path());
    StreetFilter *filter = host.filter;
    // One signal per click, carrying the chosen option's index, as checked at the end.
    QSignalSpy changed(filter, &StreetFilter::extentChanged);

    // Choosing the range fills the boxes with 0 and 100 in this use.
    test::clickOption(host.option(2));
    QCOMPARE(host.range(0)->text(), u"0"_s);
    QCOMPARE(host.range(1)->text(), u"100"_s);
    QVERIFY(host.range(0)->isVisible());
    QVERIFY(host.range(1)->isVisible());
    QVERIFY(host.label(u"Label1"_s)->isVisible());
    QVERIFY(host.frame(u"frameStreet"_s)->isVisible());
    QVERIFY(!host.label(u"Label2"_s)->isVisible());

    host.range(1)->setText(u"40"_s);
    test::clickOption(host.option(0));
    QVERIFY(!host.range(0)->isVisible());
    QVERIFY(!host.label(u"Label1"_s)->isVisible());
    QVERIFY(!host.frame(u"frameStreet"_s)->isVisible());
    QVERIFY(host.label(u"Label2"_s)->isVisible());
    QCOMPARE(host.label(u"Label2"_s)->text(), u"Searching ALL Streets"_s);
    QCOMPARE(host.range(1)->text(), u"40"_s); // hidden boxes keep their text
    QCOMPARE(filter->extent(), AddressExtent::AllStreets);

    test::clickOption(host.option(1));
    QVERIFY(host.frame(u"frameStreet"_s)->isVisible());
    QVERIFY(!host.label(u"Label2"_s)->isVisible());
    QVERIFY(!host.range(1)->isVisible());
    QCOMPARE(changed.size(), 3);
    QCOMPARE(changed.at(0).at(0).toInt(), 2);
    QCOMPARE(changed.at(1).at(0).toInt(), 0);
    QCOMPARE(changed.at(2).at(0).toInt(), 1);
}

// In the inventory use the "All" option is hidden and the range boxes show from the start. Going
// to option 2 keeps what was typed, while going to option 1 empties both boxes and leaves them
// visible.
void TestStreetFilter::inventoryExtentRules()
{
    Host host(StreetFilter::Use::Inventory, fixture.data().path());
    QCOMPARE(host.frame(u"frameAddress"_s)->title(), u"Search PELO"_s);
    QCOMPARE(host.frame(u"frameStreet"_s)->title(), u"Location of Damaged Tree (Street Name)"_s);
    QVERIFY(!host.option(0)->isVisible());
    QVERIFY(host.range(0)->isVisible());
    host.range(0)->setText(u"4"_s);
    host.range(1)->setText(u"9"_s);
    test::clickOption(host.option(2));
    QCOMPARE(host.range(0)->text(), u"4"_s);
    test::clickOption(host.option(1));
    QCOMPARE(host.range(0)->text(), QString());
    QCOMPARE(host.range(1)->text(), QString());
    QVERIFY(host.range(0)->isVisible());
    QVERIFY(host.frame(u"frameStreet"_s)->isVisible());
}

// The complaint uses keep only digits, "-" and ".": "12b-.5 x" becomes "12-.5". The work order use
// lets any key through. Every use caps a box at ten characters.
void TestStreetFilter::rangeKeys_data()
{
    QTest::addColumn<int>("use");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("complaint search filters keys")
        << int(StreetFilter::Use::ComplaintSearch) << u"12b-.5 x"_s << u"12-.5"_s;
    QTest::newRow("complaint report filters keys")
        << int(StreetFilter::Use::ComplaintReport) << u"a7"_s << u"7"_s;
    QTest::newRow("work orders accept any key")
        << int(StreetFilter::Use::WorkOrderSearch) << u"12B"_s << u"12B"_s;
    QTest::newRow("ten characters at most")
        << int(StreetFilter::Use::ComplaintSearch) << u"123456789012"_s << u"1234567890"_s;
}

void TestStreetFilter::rangeKeys()
{
    QFETCH(int, use);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Host host(StreetFilter::Use(use), fixture.data().path());
    // Option 2 makes the boxes visible and may prefill them, so the box is cleared before typing.
    test::clickOption(host.option(2));
    QLineEdit *box = host.range(0);
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shown);
}

void TestStreetFilter::buildRefusesRangeWithoutStreet()
{
    Host host(StreetFilter::Use::ComplaintSearch, fixture.data().path());
    test::clickOption(host.option(2));
    // The answer is queued before the call that raises the message box, which takes its answer
    // from the queue.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(!host.filter->buildLocationCondition(u"SELECT 1 FROM Complaints WHERE"_s,
                                                 data::SqlStatement(u" 1=1"_s)));
    KORVA_COMPARE_BOX(ui::script::last(), u"No Street Selected"_s, u"Please Select a Street"_s,
                      ui::Icon::Exclamation, ui::Buttons::Ok);

    // With a street the statement is built, the range read from the boxes.
    host.combo()->setEditText(u"MAIN ST"_s);
    // The low box reads "12B" as 12.0, and the high box still holds the 100 filled in when option
    // 2 was chosen; with the street, these are the three bound values.
    host.range(0)->setText(u"12B"_s);
    const auto built = host.filter->buildLocationCondition(u"SELECT 1 FROM Complaints WHERE"_s,
                                                           data::SqlStatement(u" 1=1"_s));
    QVERIFY(built);
    QCOMPARE(built->values, (QVariantList{u"MAIN ST"_s, 12.0, 100.0}));
    // Only the refusal's box was shown; the successful build raised none.
    QCOMPARE(ui::script::shown().size(), 1);
}

// A lower-case prefix of a street on file completes to that street and is kept. Unknown text is
// refused and emptied. An empty drop-down is accepted without a box.
void TestStreetFilter::searchCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("kept");
    QTest::newRow("street on file") << u"ma"_s << false << u"MAIN ST"_s;
    QTest::newRow("unknown street") << u"mainx"_s << true << QString();
    QTest::newRow("apostrophe on file") << u"o'n"_s << false << u"O'NEIL ST"_s;
    QTest::newRow("double quote on file") << u"the \"b"_s << false << u"THE \"BIG\" OAK RD"_s;
    QTest::newRow("empty") << QString() << false << QString();
}

void TestStreetFilter::searchCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, kept);
    fixture.data().addStreets({u"MAIN ST"_s, u"O'NEIL ST"_s, u"THE \"BIG\" OAK RD"_s});
    Host host(StreetFilter::Use::ComplaintSearch, fixture.data().path());
    // The empty row also expects one streetAccepted, so leaving an empty drop-down counts as
    // accepted.
    QSignalSpy accepted(host.filter, &StreetFilter::streetAccepted);
    if (refused)
        ui::script::queueAnswer(ui::Answer::Ok);
    test::typeStreetAndLeave(host.combo(), typed);

    QCOMPARE(host.combo()->currentText(), kept);
    QCOMPARE(accepted.size(), refused ? 0 : 1);
    QCOMPARE(ui::script::shown().size(), refused ? 1 : 0);
    if (refused) {
        KORVA_COMPARE_BOX(ui::script::last(), u"Invalid street"_s,
                          u"The street name you have entered is not on file"_s,
                          ui::Icon::Exclamation);
        // The return of focus may come after the box closes, so this polls rather than checking at
        // once.
        QTRY_VERIFY(host.combo()->hasFocus());
    } else {
        QVERIFY(host.next->hasFocus());
    }
    // A refusal leaves the type-ahead's verdict for the next key to clear.
    QCOMPARE(comboNoMatch(host.combo()), refused);
}

void TestStreetFilter::reportCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("street on file") << u"elm"_s << false;
    QTest::newRow("unknown street") << u"elx"_s << true;
    QTest::newRow("empty") << QString() << false;
}

// The report use refuses an unknown street with its own box and empties the text. Unlike the
// search use, it moves the focus on and clears the type-ahead's no-match state.
void TestStreetFilter::reportCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    fixture.data().addStreets({u"ELM ST"_s});
    Host host(StreetFilter::Use::ComplaintReport, fixture.data().path());
    if (refused)
        ui::script::queueAnswer(ui::Answer::Ok);
    test::typeStreetAndLeave(host.combo(), typed);
    QCOMPARE(ui::script::shown().size(), refused ? 1 : 0);
    if (refused) {
        KORVA_COMPARE_BOX(ui::script::last(), u"Report Error"_s,
                          u"You cannot report on a street which is not in your street list!"_s);
        QCOMPARE(host.combo()->currentText(), QString());
    }
    // The focus moves on either way.
    QVERIFY(host.next->hasFocus());
    QVERIFY(!comboNoMatch(host.combo()));
}

// The typed name is put in capitals before being offered. The question's title is the new name and
// its default answer is No. A Yes must write exactly one row to the street file and put the name
// in the drop-down.
void TestStreetFilter::editorCheckAddsStreet_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("added");
    QTest::newRow("plain") << u"birch ln"_s << u"BIRCH LN"_s;
    QTest::newRow("apostrophe") << u"o'hara ct"_s << u"O'HARA CT"_s;
    QTest::newRow("double quote") << u"\"the\" row"_s << u"\"THE\" ROW"_s;
    QTest::newRow("letters") << u"rue de l'église"_s << u"RUE DE L'ÉGLISE"_s;
}

void TestStreetFilter::editorCheckAddsStreet()
{
    QFETCH(QString, typed);
    QFETCH(QString, added);
    fixture.data().addStreets({u"MAIN ST"_s});
    EditorHost host(fixture.data().path());
    QVERIFY(host.ready);
    QComboBox *combo = host.combo;
    // streetAdded must fire exactly once, for the single Yes.
    QSignalSpy addedSpy(&host.street, &StreetCombo::streetAdded);

    ui::script::queueAnswer(ui::Answer::Yes);
    test::typeStreetAndLeave(combo, typed);
    KORVA_COMPARE_BOX(ui::script::last(), added,
                      u"The street name you entered is NOT in the list.\r\n"
                      "Do you want to add it to the master street list?"_s,
                      ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT COUNT(*) FROM StreetList WHERE StreetName=?"_s, {added},
                         u"Streets.MDB"_s)
                 .toInt(),
             1);
    QCOMPARE(combo->currentText(), added);
    QVERIFY(combo->findText(added) >= 0);
    QCOMPARE(addedSpy.size(), 1);

    // Coming back and leaving again does not offer (or add) it twice.
    combo->setFocus();
    host.next->setFocus();
    QCOMPARE(ui::script::shown().size(), 1);
    QCOMPARE(
        fixture.data().scalar(u"SELECT COUNT(*) FROM StreetList"_s, {}, u"Streets.MDB"_s).toInt(),
        2);
}

void TestStreetFilter::editorCheckDeclined()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    EditorHost host(fixture.data().path());
    QVERIFY(host.ready);
    QComboBox *combo = host.combo;
    QSignalSpy declined(&host.street, &StreetCombo::addDeclined);
    // This receiver puts a known street back when the addition is declined, so the refused text
    // does not stay in the drop-down.
    connect(&host.street, &StreetCombo::addDeclined, combo,
            [combo] { combo->setEditText(u"MAIN ST"_s); });

    ui::script::queueAnswer(ui::Answer::No);
    test::typeStreetAndLeave(combo, u"nowhere"_s);
    QCOMPARE(declined.size(), 1);
    QCOMPARE(combo->currentText(), u"MAIN ST"_s);
    // After a No the focus returns to the drop-down and the no-match state is cleared, while the
    // street file still holds only MAIN ST.
    QTRY_VERIFY(combo->hasFocus());
    QVERIFY(!comboNoMatch(combo));
    QCOMPARE(
        fixture.data().scalar(u"SELECT COUNT(*) FROM StreetList"_s, {}, u"Streets.MDB"_s).toInt(),
        1);
    // An empty drop-down asks nothing.
    combo->setEditText(QString());
    host.next->setFocus();
    QCOMPARE(ui::script::shown().size(), 1);
}

// No streets are added first, so the list starts empty. The lock makes the write fail after the
// Yes.
void TestStreetFilter::editorCheckAddFails()
{
    EditorHost host(fixture.data().path());
    QVERIFY(host.ready);
    QComboBox *combo = host.combo;

    test::WriteLock lock(fixture.data().streets());
    QVERIFY(lock.isHeld());
    // Two answers are queued in the order the boxes appear: Yes to the add question, then Ok to
    // the failure box.
    ui::script::queueAnswer(ui::Answer::Yes);
    ui::script::queueAnswer(ui::Answer::Ok);
    test::typeStreetAndLeave(combo, u"birch ln"_s);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Street Not Added"_s);
    QVERIFY2(box.text.contains(u"locked by another program"_s), qPrintable(box.text));
    QCOMPARE(combo->currentText(), u"BIRCH LN"_s); // what was typed stays
    QTRY_VERIFY(combo->hasFocus());
    // The lock is let go before the street list is read back, and the count of 0 shows nothing was
    // written.
    lock.release();
    QCOMPARE(
        fixture.data().scalar(u"SELECT COUNT(*) FROM StreetList"_s, {}, u"Streets.MDB"_s).toInt(),
        0);
}

// QTEST_MAIN supplies main and the application object. The moc include is needed because this
// Q_OBJECT class is declared in the .cpp itself.
QTEST_MAIN(TestStreetFilter)
#include "tst_streetfilter.moc"

// The lists as a clerk sorts and reads them: a click on a column header, codes
// with their names, the days a record has been open, and the overdue work
// orders; the reports and the printed form name the codes too.
#include "app/mainmenu.h"
#include "complaints/complaintlist.h"
#include "complaintsupport.h"
#include "document/document.h"
#include "printwosupport.h"
#include "reports/complaintreport.h"
#include "reports/workorderreport.h"
#include "reportsupport.h"
#include "streets/streetlist.h"
#include "streetsupport.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/pagedquerymodel.h"
#include "ui/windowregistry.h"
#include "workorders/crewlist.h"
#include "workorders/workorderlist.h"
#include "workordersupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using Numbers = QList<qint64>;

// Clicks a column's header, as the clerk does.
void clickHeader(ui::DataGrid *grid, const QString &field)
{
    const int logical = grid->queryModel()->record().indexOf(field);
    QVERIFY2(logical >= 0, qPrintable(field));
    QHeaderView *header = grid->horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

// What the grid shows in a column, row by row.
QStringList shown(ui::DataGrid *grid, const QString &field)
{
    grid->fetchAll();
    const int column = grid->queryModel()->record().indexOf(field);
    auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(column));
    QStringList texts;
    for (int row = 0; row < grid->loadedRowCount(); ++row) {
        const QVariant value = grid->queryModel()->index(row, column).data();
        texts << (delegate ? delegate->displayText(value, QLocale()) : value.toString());
    }
    return texts;
}

qint64 order(test::DataFolder &data, const QString &street, const QString &priority, int crew,
             const QString &start, const QVariant &duration, int completed)
{
    return test::workOrder(data, {{u"Street"_s, street},
                                  {u"Priority"_s, priority},
                                  {u"CrewCode"_s, crew},
                                  {u"StartDate"_s, start},
                                  {u"Duration"_s, duration},
                                  {u"Completed"_s, completed}});
}

// Six work orders around the fixed today, Wednesday 2026-03-11; the days
// open and whether each is overdue are counted by hand beside it.
void town(test::DataFolder &data)
{
    data.addStreets({u"3RD ST"_s, u"38TH AVE"_s, u"10TH ST"_s, u"MAIN ST"_s, u"9TH ST"_s});
    test::addCrews(data); // 7 "Tree Crew A", 12 "Green Contractors"
    // 10 days open; ends 03-06: overdue.
    order(data, u"MAIN ST"_s, u"1"_s, 7, u"2026-03-01 08:00:00"_s, 5, 0);
    // 3 days; ends 03-10: overdue.
    order(data, u"38TH AVE"_s, u"2"_s, 12, u"2026-03-08 00:00:00"_s, 2, 0);
    // 2 days; ends today: not yet.
    order(data, u"3RD ST"_s, u"3"_s, 7, u"2026-03-09 00:00:00"_s, 2, 0);
    // Completed (and its crew not on file): never open, never overdue.
    order(data, u"10TH ST"_s, u"1"_s, 99, u"2026-02-01 00:00:00"_s, 1, 1);
    // Starts next week: 0 days, not overdue.
    order(data, u"9TH ST"_s, u"2"_s, 12, u"2026-03-20 00:00:00"_s, 1, 0);
    // 55 days, no work days given: overdue since its start.
    order(data, u"MAIN ST"_s, u"2"_s, 7, u"2026-01-15 00:00:00"_s, QVariant(), 0);
}

// The work-order list over every street and the whole year, completed ones included.
WorkOrderList *wholeYear(test::DataFolder &data)
{
    town(data);
    auto *list = test::openWorkOrderList();
    list->dtPickerEnd->setDate(QDate(2026, 12, 31));
    test::control<QCheckBox>(list, u"chkCompleted"_s)->setChecked(true);
    test::clickOption(list->optAddress[0]);
    return list;
}

} // namespace

class TestListHabits : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void headerSortsWorkOrders_data();
    void headerSortsWorkOrders();
    void chosenOrderTakesOver();
    void workOrderCodesAndDaysOpen();
    void overdue();
    void sortAndOverdueRemembered();
    void complaintStatusNamesAndDaysOpen();
    void streetsInNaturalOrder();
    void crewListSortsByHeader();
    void reportsNameCodes();
    void printedFormNamesPriority();
};

void TestListHabits::headerSortsWorkOrders_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<Numbers>("expected");
    // Streets as read: numbers by their value, names after them; rows of one
    // street by number in either direction.
    QTest::newRow("street") << u"Street"_s << 1 << Numbers{3, 5, 4, 2, 1, 6};
    QTest::newRow("street, reversed") << u"Street"_s << 2 << Numbers{1, 6, 2, 4, 5, 3};
    QTest::newRow("priority") << u"Priority"_s << 1 << Numbers{1, 4, 2, 5, 6, 3};
    // Fewest days first; the completed one (no days) last either way.
    QTest::newRow("days open") << u"OpenSince"_s << 1 << Numbers{5, 3, 2, 1, 6, 4};
    QTest::newRow("days open, reversed") << u"OpenSince"_s << 2 << Numbers{6, 1, 2, 3, 5, 4};
    QTest::newRow("third click: back") << u"Street"_s << 3 << Numbers{3, 5, 4, 2, 1, 6};
}

void TestListHabits::headerSortsWorkOrders()
{
    QFETCH(QString, field);
    QFETCH(int, clicks);
    QFETCH(Numbers, expected);
    auto *list = wholeYear(fixture.data());
    QCOMPARE(test::listedNumbers(list->DBGrid1), (Numbers{1, 2, 3, 4, 5, 6}));
    for (int click = 0; click < clicks; ++click)
        clickHeader(list->DBGrid1, field);
    QCOMPARE(test::listedNumbers(list->DBGrid1), expected);
    QHeaderView *header = list->DBGrid1->horizontalHeader();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorOrder(), clicks % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The order stays through a search again, and the printed list is the
    // list as shown.
    QVERIFY(test::click(list, u"cmdSearch"_s));
    QCOMPARE(test::listedNumbers(list->DBGrid1), expected);
    QVERIFY(list->currentQuery().text.contains(u"ORDER BY"_s));
}

void TestListHabits::chosenOrderTakesOver()
{
    auto *list = wholeYear(fixture.data());
    clickHeader(list->DBGrid1, u"Street"_s);
    QCOMPARE(test::listedNumbers(list->DBGrid1), (Numbers{3, 5, 4, 2, 1, 6}));
    // "Start Date (most recent first)" wins over the header's order.
    test::clickOption(list->optSort[1]);
    QVERIFY(!list->DBGrid1->isSorted());
    QVERIFY(!list->DBGrid1->horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(test::listedNumbers(list->DBGrid1), (Numbers{5, 3, 2, 1, 4, 6}));
    // A column that is not listed does not sort.
    QVERIFY(!list->DBGrid1->setSort(u"Completed"_s, Qt::AscendingOrder));
}

void TestListHabits::workOrderCodesAndDaysOpen()
{
    auto *list = wholeYear(fixture.data());
    QCOMPARE(shown(list->DBGrid1, u"Priority"_s),
             (QStringList{u"1 - High"_s, u"2 - Medium"_s, u"3 - Low"_s, u"1 - High"_s,
                          u"2 - Medium"_s, u"2 - Medium"_s}));
    // A crew not on file keeps its bare code.
    QCOMPARE(shown(list->DBGrid1, u"CrewCode"_s),
             (QStringList{u"7 - Tree Crew A"_s, u"12 - Green Contractors"_s, u"7 - Tree Crew A"_s,
                          u"99"_s, u"12 - Green Contractors"_s, u"7 - Tree Crew A"_s}));
    QCOMPARE(shown(list->DBGrid1, u"OpenSince"_s),
             (QStringList{u"10"_s, u"3"_s, u"2"_s, QString(), u"0"_s, u"55"_s}));
    QStringList captions;
    for (const ui::GridColumn &column : list->DBGrid1->columns())
        captions << column.caption;
    QCOMPARE(captions.last(), u"Days Open"_s);
    // The code itself is what the window works with.
    QCOMPARE(list->DBGrid1->value(0, u"Priority"_s).toString(), u"1"_s);
}

void TestListHabits::overdue()
{
    auto *list = wholeYear(fixture.data());
    QCOMPARE(test::control<QCheckBox>(list, u"chkOverdue"_s)->objectName(), u"chkOverdue"_s);
    test::control<QCheckBox>(list, u"chkOverdue"_s)->click();
    QCOMPARE(test::listedNumbers(list->DBGrid1), (Numbers{1, 2, 6}));
    // Overdue ones are never completed: the completed choice rests meanwhile.
    QVERIFY(!test::control<QCheckBox>(list, u"chkCompleted"_s)->isEnabled());
    // It narrows within the other filters.
    test::clickOption(list->optAddress[1]);
    test::typeStreetAndLeave(list->Combo2, u"MAIN ST"_s);
    QCOMPARE(test::listedNumbers(list->DBGrid1), (Numbers{1, 6}));
    test::control<QCheckBox>(list, u"chkOverdue"_s)->click();
    QVERIFY(test::control<QCheckBox>(list, u"chkCompleted"_s)->isEnabled());
    QCOMPARE(test::listedNumbers(list->DBGrid1), (Numbers{1, 6}));
}

void TestListHabits::sortAndOverdueRemembered()
{
    auto *list = wholeYear(fixture.data());
    clickHeader(list->DBGrid1, u"Street"_s);
    clickHeader(list->DBGrid1, u"Street"_s);
    test::control<QCheckBox>(list, u"chkOverdue"_s)->click();
    QCOMPARE(test::listedNumbers(list->DBGrid1), (Numbers{1, 6, 2}));
    QVERIFY(test::click(list, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderList>());

    list = test::openWorkOrderList();
    QVERIFY(test::control<QCheckBox>(list, u"chkOverdue"_s)->isChecked());
    QVERIFY(!test::control<QCheckBox>(list, u"chkCompleted"_s)->isEnabled());
    QCOMPARE(list->DBGrid1->sortOrder(), Qt::DescendingOrder);
    QCOMPARE(test::listedNumbers(list->DBGrid1), (Numbers{1, 6, 2}));
    QCOMPARE(list->DBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

void TestListHabits::complaintStatusNamesAndDaysOpen()
{
    test::DataFolder &data = fixture.data();
    data.addStreets({u"MAIN ST"_s});
    const QStringList statuses = {u"0"_s, u"3"_s, u"5"_s, u"1"_s, u"8"_s};
    for (const QString &status : statuses)
        test::addComplaint(data, {{u"Street"_s, u"MAIN ST"_s},
                                  {u"Address_Num"_s, u"4"_s},
                                  {u"Complaint_Date"_s, u"2026-03-01 10:00:00"_s},
                                  {u"Status"_s, status}});
    auto *list = test::openComplaintList();
    test::clickOption(list->optAddress[0]);
    QCOMPARE(shown(list->DBGrid1, u"Status"_s),
             (QStringList{u"0 - Not Inspected"_s, u"3 - Inspected, Needs WO(s)"_s, u"5 - Closed"_s,
                          u"1 - Inspected, Not a public tree"_s, u"8"_s}));
    // Closed, and inspected with nothing to do, are no longer open.
    QCOMPARE(shown(list->DBGrid1, u"OpenSince"_s),
             (QStringList{u"10"_s, u"10"_s, QString(), QString(), u"10"_s}));
    clickHeader(list->DBGrid1, u"Status"_s);
    QCOMPARE(test::gridNumbers(list->DBGrid1, u"Complaint_ID"_s), (QList<qint64>{1, 4, 2, 3, 5}));
}

void TestListHabits::streetsInNaturalOrder()
{
    test::DataFolder &data = fixture.data();
    data.addStreets(
        {u"MAIN ST"_s, u"38TH AVE"_s, u"3RD ST"_s, u"10TH ST"_s, u"9TH ST"_s, u"ASH CT"_s});
    const QStringList natural = {u"3RD ST"_s,   u"9TH ST"_s, u"10TH ST"_s,
                                 u"38TH AVE"_s, u"ASH CT"_s, u"MAIN ST"_s};
    auto *streets = test::openStreetList();
    QCOMPARE(test::listedStreets(streets->DBGrid1), natural);
    clickHeader(streets->DBGrid1, u"StreetName"_s);
    clickHeader(streets->DBGrid1, u"StreetName"_s);
    QStringList reversed = natural;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(test::listedStreets(streets->DBGrid1), reversed);
    streets->close();
    // The drop-downs of the lists read the streets in the same order.
    auto *list = test::openWorkOrderList();
    QStringList offered;
    for (int i = 0; i < list->Combo2->count(); ++i)
        if (!list->Combo2->itemText(i).isEmpty())
            offered << list->Combo2->itemText(i);
    QCOMPARE(offered, natural);
}

void TestListHabits::crewListSortsByHeader()
{
    test::DataFolder &data = fixture.data();
    data.exec(u"INSERT INTO Crews (Code,Description) VALUES (3,'Zeta'),(20,'Alpha'),(8,'Mid')"_s);
    auto *menu = windows::show<MainMenu>();
    menu->SSTab1->setCurrentIndex(2);
    QVERIFY(test::click(menu, u"cmdCrewList"_s));
    auto *crews = windows::loaded<CrewList>();
    QVERIFY(crews);
    QCOMPARE(test::gridNumbers(test::control<ui::DataGrid>(crews, u"DBGrid1"_s), u"Code"_s),
             (QList<qint64>{3, 8, 20}));
    clickHeader(test::control<ui::DataGrid>(crews, u"DBGrid1"_s), u"Description"_s);
    QCOMPARE(test::gridNumbers(test::control<ui::DataGrid>(crews, u"DBGrid1"_s), u"Code"_s),
             (QList<qint64>{20, 8, 3}));
    clickHeader(test::control<ui::DataGrid>(crews, u"DBGrid1"_s), u"Code"_s);
    clickHeader(test::control<ui::DataGrid>(crews, u"DBGrid1"_s), u"Code"_s);
    QCOMPARE(test::gridNumbers(test::control<ui::DataGrid>(crews, u"DBGrid1"_s), u"Code"_s),
             (QList<qint64>{20, 8, 3}));
}

void TestListHabits::reportsNameCodes()
{
    test::DataFolder &data = fixture.data();
    town(data);
    test::addComplaint(data, {{u"Street"_s, u"MAIN ST"_s},
                              {u"Address_Num"_s, u"4"_s},
                              {u"Complaint_Date"_s, u"2026-03-01 10:00:00"_s},
                              {u"Status"_s, u"3"_s}});
    data::Database db;
    QVERIFY(db.open(data.path() + u"/KORVA.MDB"_s));
    const QDate today(2026, 3, 11);

    complaints::ComplaintCriteria complaintCriteria;
    complaintCriteria.begin = QDate(2026, 1, 1);
    complaintCriteria.end = today;
    complaintCriteria.location.extent = AddressExtent::AllStreets;
    reports::Document complaints;
    QCOMPARE(reports::buildComplaintReport(complaints, db,
                                           *reports::complaintReportQuery(complaintCriteria),
                                           complaintCriteria, today),
             reports::ReportOutcome::Built);
    const QList<QStringList> complaintRows =
        test::tableRows(complaints, {0.75, 1.5, 0.5, 0.75, 1.25, 3.0, 1.5, 0.75});
    QVERIFY(!complaintRows.isEmpty());
    QCOMPARE(complaintRows.last().value(4), u"3 - Inspected, Needs WO(s)"_s);

    workorders::WorkOrderCriteria woCriteria;
    woCriteria.includeCompleted = true;
    woCriteria.begin = QDate(2026, 1, 1);
    woCriteria.end = QDate(2026, 12, 31);
    woCriteria.location.extent = AddressExtent::AllStreets;
    reports::Document orders;
    QCOMPARE(reports::buildWorkOrderReport(orders, db, *workorders::buildWorkOrderQuery(woCriteria),
                                           woCriteria, today),
             reports::ReportOutcome::Built);
    const QList<QStringList> woRows =
        test::tableRows(orders, {0.75, 1.5, 0.5, 0.65, 0.75, 1.1, 0.75, 0.75});
    QCOMPARE(woRows.size(), 7); // the header and six work orders
    QCOMPARE(woRows.value(1).value(3), u"1 - High"_s);
    QCOMPARE(woRows.value(1).value(5), u"7 - Tree Crew A"_s);
    QCOMPARE(woRows.value(4).value(5), u"99"_s);
}

void TestListHabits::printedFormNamesPriority()
{
    test::DataFolder &data = fixture.data();
    town(data);
    // A priority not on file prints as it is stored.
    data.exec(u"UPDATE WorkOrders SET Priority='7' WHERE WO_Number=3"_s);
    const test::Printed printed = test::printWorkOrders(data, {1, 3});
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    QCOMPARE(test::textsEqual(printed.page(0), u"Priority: 1 - High"_s).size(), 1);
    QCOMPARE(test::textsEqual(printed.page(1), u"Priority: 7"_s).size(), 1);
}

QTEST_MAIN(TestListHabits)
#include "tst_listhabits.moc"

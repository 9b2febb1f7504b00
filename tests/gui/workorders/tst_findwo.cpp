// The work-order search list, driven as a clerk uses it.
#include "app/mainmenu.h"
#include "complaints/complainteditor.h"
#include "data/statistics.h"
#include "printwo/workorderprintwindow.h"
#include "ui/codecombo.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/pagedquerymodel.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderfinder.h"
#include "workorders/workorderlist.h"
#include "workorders/workorderquery.h"
#include "workordersupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using Numbers = QList<qint64>;

// A hidden DBGrid1 counts as an empty list, matching what a clerk sees when lblNoMatch is shown in
// its place.
Numbers listed(WorkOrderList *list)
{
    if (!test::control<ui::DataGrid>(list, u"DBGrid1"_s)->isVisible())
        return {};
    return test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s));
}

// Inserts one work order with the given fields and returns its number. The address number is text,
// so values such as "12A" and "" are stored as typed.
qint64 order(test::DataFolder &data, const QString &street, const QString &number,
             const QString &priority, int crew, const QString &start, int completed)
{
    return test::workOrder(data, {{u"Street"_s, street},
                                  {u"Address_Num"_s, number},
                                  {u"Priority"_s, priority},
                                  {u"CrewCode"_s, crew},
                                  {u"StartDate"_s, start},
                                  {u"Completed"_s, completed}});
}

// Eight work orders around the fixed today, Wednesday 2026-03-11.
void town(test::DataFolder &data)
{
    // Numbers run 1 to 8 in insertion order. Order 2 starts at the last second of today, order 5
    // at the last second of 2025 and order 7 tomorrow; order 3 is completed, order 6 has an empty
    // address number and order 2 has "12A". With the default dates and no completed ones, an
    // all-streets search lists {1, 2, 4, 6, 8}.
    data.addStreets({u"ELM ST"_s, u"MAIN ST"_s, u"OAK AVE"_s});
    order(data, u"MAIN ST"_s, u"5"_s, u"1"_s, 12, u"2026-01-01 00:00:00"_s, 0);  // 1
    order(data, u"MAIN ST"_s, u"12A"_s, u"2"_s, 7, u"2026-03-11 23:59:59"_s, 0); // 2
    order(data, u"MAIN ST"_s, u"20"_s, u"3"_s, 7, u"2026-02-10 00:00:00"_s, 1);  // 3
    order(data, u"OAK AVE"_s, u"15"_s, u"2"_s, 12, u"2026-02-01 00:00:00"_s, 0); // 4
    order(data, u"OAK AVE"_s, u"0"_s, u"1"_s, 7, u"2025-12-31 23:59:59"_s, 0);   // 5
    order(data, u"MAIN ST"_s, u""_s, u"2"_s, 7, u"2026-03-01 00:00:00"_s, 0);    // 6
    order(data, u"MAIN ST"_s, u"21"_s, u"1"_s, 7, u"2026-03-12 00:00:00"_s, 0);  // 7
    order(data, u"ELM ST"_s, u"30"_s, u"2"_s, 12, u"2026-02-20 23:59:59"_s, 0);  // 8
}

// Finds the column by field name in the query model's record, reads the raw value and formats it
// through that column's QStyledItemDelegate, giving the text as the grid paints it. With no such
// delegate it falls back to the raw value as a string.
QString delegateText(ui::DataGrid *grid, int row, const QString &field)
{
    const int column = grid->queryModel()->record().indexOf(field);
    const QVariant value = grid->queryModel()->index(row, column).data();
    auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(column));
    return delegate ? delegate->displayText(value, QLocale()) : value.toString();
}

// Clicks the row selector (the grid's left edge) of a row, with CTRL to add it.
void selectRow(ui::DataGrid *grid, int row, bool add)
{
    QWidget *header = grid->verticalHeader()->viewport();
    // The point is the middle of the row's section in the header viewport's coordinates, centred
    // horizontally, so the click lands on that row's selector.
    const int y = grid->verticalHeader()->sectionViewportPosition(row) +
                  grid->verticalHeader()->sectionSize(row) / 2;
    QTest::mouseClick(header, Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                      QPoint(header->width() / 2, y));
}

} // namespace

// Every slot seeds data through fixture.data(). The expected numbers assume the town() orders,
// numbered from 1.
class TestFindWO : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void opensFromMainMenu();
    void captionsAndDefaults();
    void search_data();
    void search();
    void crewFilter_data();
    void crewFilter();
    void searchTriggers_data();
    void searchTriggers();
    void rangeWithoutStreetKeepsList();
    void invalidStreetIsRefused();
    void gridFormats();
    void viewAndReturn();
    void deleteAsks_data();
    void deleteAsks();
    void rightClickFlips_data();
    void rightClickFlips();
    void printSelectedInSelectionOrder();
    void nothingSelectedToPrint();
    void selectAllKeepsEarlierChoiceFirst();
    void sizeHasMinimum();
    void exitReturns_data();
    void exitReturns();
    void findByNumber_data();
    void findByNumber();
    void findRefused_data();
    void findRefused();
};

// The menu's tab is switched to page 1 before cmdForester is clicked. The list must open visible,
// hide the menu, keep the menu as its return window, and leave the mouse pointer at Default once
// loading ends; QTRY waits for that last one.
void TestFindWO::opensFromMainMenu()
{
    auto *menu = windows::show<MainMenu>();
    QVERIFY(QTest::qWaitForWindowActive(menu));
    QVERIFY(test::control<QPushButton>(menu, u"cmdForester"_s)->isEnabled());
    test::control<QTabWidget>(menu, u"SSTab1"_s)->setCurrentIndex(1);
    QVERIFY(test::click(menu, u"cmdForester"_s));
    auto *list = windows::loaded<WorkOrderList>();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QVERIFY(!menu->isVisible());
    QVERIFY(list->returnWindow() == menu);
    QTRY_COMPARE(ui::mousePointer(), ui::MousePointer::Default);
}

// The sort options are gathered by object names of the form optSort(n), and the grid captions are
// compared in column order.
void TestFindWO::captionsAndDefaults()
{
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    QCOMPARE(list->windowTitle(), u"Find a Work Order"_s);
    QCOMPARE(test::control<QGroupBox>(list, u"frameStreet"_s)->title(),
             u"Location of Damaged Tree (Street Name)"_s);
    QCOMPARE(test::control<QGroupBox>(list, u"frameAddress"_s)->title(), u"Search Work Orders"_s);
    QCOMPARE(test::control<QGroupBox>(list, u"Frame2"_s)->title(),
             u"Include Work Order Dates  (Start Date if multiple days)"_s);
    QCOMPARE(test::control<QLabel>(list, u"Label2"_s)->text(), u"Priority"_s);
    QCOMPARE(test::control<QCheckBox>(list, u"chkCompleted"_s)->text(),
             u"Include COMPLETED Work Orders in Search"_s);
    QCOMPARE(test::control<QGroupBox>(list, u"Frame4"_s)->title(), u"Sort By "_s);
    QStringList sorts;
    const auto options =
        list->findChildren<QRadioButton *>(QRegularExpression(u"^optSort\\(\\d+\\)$"_s));
    for (QRadioButton *option : options)
        sorts << option->text();
    QCOMPARE(sorts, (QStringList{u"Work Order #"_s, u"Start Date (most recent first)"_s,
                                 u"&Location"_s, u"Crew"_s}));
    QCOMPARE(test::control<QPushButton>(list, u"cmdSearch"_s)->text(), u"Search/Refresh"_s);
    QCOMPARE(test::control<QLabel>(list, u"lblNoMatch"_s)->text(),
             u"No Work Orders Match the Selected Search Criteria"_s);
    QCOMPARE(test::control<QLabel>(list, u"lblClick"_s)->text(),
             u"RIGHT Click on a Work Order to Change It's Status"_s);
    QCOMPARE(test::control<QPushButton>(list, u"cmdView"_s)->text(), u"View Selected Item"_s);
    QCOMPARE(test::control<QPushButton>(list, u"cmdDelete"_s)->text(), u"&Delete Selected Item"_s);
    QCOMPARE(test::control<QPushButton>(list, u"cmdPrint"_s)->text(), u"Print List As Shown"_s);
    QCOMPARE(test::control<QPushButton>(list, u"cmdPrintOpen"_s)->text(),
             u"&Print Selected WO's"_s);
    QCOMPARE(test::control<QPushButton>(list, u"cmdSelectAll"_s)->text(), u"&Select ALL Above"_s);
    QCOMPARE(test::control<QPushButton>(list, u"cmdExit"_s)->text(), u"E&xit"_s);
    QStringList captions;
    for (const ui::GridColumn &column : test::control<ui::DataGrid>(list, u"DBGrid1"_s)->columns())
        captions << column.caption;
    QCOMPARE(captions,
             (QStringList{u"WO #"_s, u"Street"_s, u"Address #"_s, u"Priority"_s, u"Complaint #"_s,
                          u"Crew Code"_s, u"Start Date"_s, u"Completed"_s, u"Days Open"_s}));

    // The defaults: the selected street (empty), this year, no completed ones.
    QVERIFY(test::control<QRadioButton>(list, u"optAddress(1)"_s)->isChecked());
    QVERIFY(test::control<QRadioButton>(list, u"optSort(0)"_s)->isChecked());
    QVERIFY(!test::control<QCheckBox>(list, u"chkCompleted"_s)->isChecked());
    // combo1 shows "Custom Date", with the range running from January 1 to the fixed today,
    // 2026-03-11.
    QCOMPARE(test::control<QComboBox>(list, u"combo1"_s)->currentText(), u"Custom Date"_s);
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->date(), QDate(2026, 1, 1));
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerEnd"_s)->date(), QDate(2026, 3, 11));
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->displayFormat(),
             u"MMM dd, yyyy"_s);
    QStringList priorities;
    for (int i = 0; i < test::control<QComboBox>(list, u"cmbPriority"_s)->count(); ++i)
        priorities << test::control<QComboBox>(list, u"cmbPriority"_s)->itemText(i);
    QCOMPARE(priorities,
             (QStringList{u"** ALL **"_s, u"1 - High"_s, u"2 - Medium"_s, u"3 - Low"_s}));
    QCOMPARE(test::control<QComboBox>(list, u"cmbPriority"_s)->currentIndex(), 0);
    // The number range boxes stay hidden until the range option, optAddress(2), is chosen.
    QVERIFY(!test::control<QLineEdit>(list, u"txtAddRange(0)"_s)->isVisible());

    // An empty street lists nothing until a street or "All " is chosen.
    QVERIFY(!test::control<ui::DataGrid>(list, u"DBGrid1"_s)->isVisible());
    QVERIFY(test::control<QLabel>(list, u"lblNoMatch"_s)->isVisible());
    for (QPushButton *button : {test::control<QPushButton>(list, u"cmdView"_s),
                                test::control<QPushButton>(list, u"cmdDelete"_s),
                                test::control<QPushButton>(list, u"cmdPrint"_s),
                                test::control<QPushButton>(list, u"cmdPrintOpen"_s),
                                test::control<QPushButton>(list, u"cmdSelectAll"_s)})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    // optAddress(0) searches every street and lists {1, 2, 4, 6, 8}, leaving out 3 (completed), 5
    // (2025) and 7 (tomorrow). The street frame then hides, and View, Delete, Select All and Print
    // Selected become enabled.
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    QCOMPARE(listed(list), (Numbers{1, 2, 4, 6, 8}));
    QVERIFY(!test::control<QGroupBox>(list, u"frameStreet"_s)->isVisible());
    for (QPushButton *button : {test::control<QPushButton>(list, u"cmdView"_s),
                                test::control<QPushButton>(list, u"cmdDelete"_s),
                                test::control<QPushButton>(list, u"cmdSelectAll"_s),
                                test::control<QPushButton>(list, u"cmdPrintOpen"_s)})
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
}

// extent is the optAddress index: 0 for all streets, 1 for the one street, 2 for the street with
// the number range low to high. priority is the cmbPriority index and sort is the optSort index.
void TestFindWO::search_data()
{
    QTest::addColumn<int>("extent");
    QTest::addColumn<QString>("street");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<Numbers>("expected");
    const QDate jan1(2026, 1, 1);
    const QDate today(2026, 3, 11);
    QTest::newRow("all streets; both end days in full")
        << 0 << QString() << QString() << QString() << false << 0 << 0 << jan1 << today
        << Numbers{1, 2, 4, 6, 8};
    QTest::newRow("completed ones included")
        << 0 << QString() << QString() << QString() << true << 0 << 0 << jan1 << today
        << Numbers{1, 2, 3, 4, 6, 8};
    QTest::newRow("all streets, priority position 2")
        << 0 << QString() << QString() << QString() << false << 2 << 0 << jan1 << today
        << Numbers{2, 4, 6, 8};
    // A chosen street ignores the priority: with index 2 ("2 - Medium") MAIN ST still lists order
    // 1, whose priority is 1.
    QTest::newRow("a street lists every priority")
        << 1 << u"MAIN ST"_s << QString() << QString() << false << 2 << 0 << jan1 << today
        << Numbers{1, 2, 6};
    // Address numbers are read as numbers, so "12A" counts as 12 and falls in 10 to 20 along with
    // 20. With completed ones included that gives {2, 3}.
    QTest::newRow("range 10 to 20 keeps 12A") << 2 << u"MAIN ST"_s << u"10"_s << u"20"_s << true
                                              << 0 << 0 << jan1 << today << Numbers{2, 3};
    // An empty high box and the empty address of order 6 both read as 0, so the range 0 to 0 lists
    // only order 6.
    QTest::newRow("an empty high box is 0") << 2 << u"MAIN ST"_s << u"0"_s << QString() << false
                                            << 0 << 0 << jan1 << today << Numbers{6};
    // "4x" reads as 4 and "12B" as 12, so MAIN ST keeps 5 (order 1) and 12A (order 2); order 6, at
    // 0, is below the range.
    QTest::newRow("range boxes take any key, read as numbers")
        << 2 << u"MAIN ST"_s << u"4x"_s << u"12B"_s << false << 0 << 0 << jan1 << today
        << Numbers{1, 2};
    QTest::newRow("newest start first") << 0 << QString() << QString() << QString() << true << 0
                                        << 1 << jan1 << today << Numbers{2, 6, 8, 3, 4, 1};
    // Location sorts by street, then by address number as text. On MAIN ST, "" < "12A" < "5" gives
    // 6, 2, 1, placed after ELM ST's 8 and before OAK AVE's 4.
    QTest::newRow("by location") << 0 << QString() << QString() << QString() << false << 0 << 2
                                 << jan1 << today << Numbers{8, 6, 2, 1, 4};
    // Crew sorts by crew code, then by location: crew 7 gives 6, 2 and crew 12 gives 8, 1, 4.
    QTest::newRow("by crew") << 0 << QString() << QString() << QString() << false << 0 << 3 << jan1
                             << today << Numbers{6, 2, 8, 1, 4};
    QTest::newRow("a street by location") << 1 << u"MAIN ST"_s << QString() << QString() << true
                                          << 0 << 2 << jan1 << today << Numbers{6, 2, 3, 1};
    QTest::newRow("a street's range by crew") << 2 << u"MAIN ST"_s << u"0"_s << u"20"_s << false
                                              << 0 << 3 << jan1 << today << Numbers{6, 2, 1};
    // Both end days count in full: order 3 at midnight on the first day and order 8 at 23:59:59 on
    // the last. Order 4, on February 1, is left out.
    QTest::newRow("a range of days") << 0 << QString() << QString() << QString() << true << 0 << 0
                                     << QDate(2026, 2, 10) << QDate(2026, 2, 20) << Numbers{3, 8};
    // The range from 2025-12-31 to 2026-03-12 on OAK AVE takes order 5, at the last second of
    // 2025, along with order 4.
    QTest::newRow("last year's last second and tomorrow")
        << 1 << u"OAK AVE"_s << QString() << QString() << false << 0 << 0 << QDate(2025, 12, 31)
        << QDate(2026, 3, 12) << Numbers{4, 5};
}

// crew 0 stands for every crew. Results come in work order number order, the default sort, so crew
// 12 gives 1, 4 and 8.
void TestFindWO::crewFilter_data()
{
    QTest::addColumn<int>("extent");
    QTest::addColumn<QString>("street");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<int>("crew");
    QTest::addColumn<Numbers>("expected");
    QTest::newRow("every street, crew 7") << 0 << QString() << false << 7 << Numbers{2, 6};
    QTest::newRow("every street, crew 12") << 0 << QString() << false << 12 << Numbers{1, 4, 8};
    QTest::newRow("completed ones too") << 0 << QString() << true << 7 << Numbers{2, 3, 6};
    QTest::newRow("one street") << 1 << u"MAIN ST"_s << false << 12 << Numbers{1};
    QTest::newRow("every crew") << 0 << QString() << false << 0 << Numbers{1, 2, 4, 6, 8};
}

void TestFindWO::crewFilter()
{
    QFETCH(int, extent);
    QFETCH(QString, street);
    QFETCH(bool, completed);
    QFETCH(int, crew);
    QFETCH(Numbers, expected);
    town(fixture.data());
    test::addCrews(fixture.data());
    auto *list = test::openWorkOrderList();
    QStringList crews;
    for (int i = 0; i < test::control<QComboBox>(list, u"cmbCrew"_s)->count(); ++i)
        crews << test::control<QComboBox>(list, u"cmbCrew"_s)->itemText(i);
    // In code order, as "code - name".
    QCOMPARE(crews,
             (QStringList{u"** ALL **"_s, u"7 - Tree Crew A"_s, u"12 - Green Contractors"_s}));
    if (extent > 0)
        test::typeStreetAndLeave(test::control<QComboBox>(list, u"Combo2"_s), street);
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(%1)"_s.arg(extent)));
    test::control<QCheckBox>(list, u"chkCompleted"_s)->setChecked(completed);
    // chooseCrew takes no value for every crew, so 0 is passed as std::nullopt.
    list->chooseCrew(crew ? std::optional<qint64>(crew) : std::nullopt);
    QVERIFY(test::click(list, u"cmdSearch"_s));
    QCOMPARE(listed(list), expected);
    // Choosing a crew from the list searches at once.
    list->chooseCrew({});
    // The crew was cleared just before, so End changes the choice to the last entry in code order.
    QTest::keyClick(test::control<QComboBox>(list, u"cmbCrew"_s), Qt::Key_End);
    QCOMPARE(test::control<QComboBox>(list, u"cmbCrew"_s)->currentText(),
             u"12 - Green Contractors"_s);
    KORVA_VERIFY_BOXES();
}

// First drives the window and compares the grid. It then rebuilds the same criteria and, where
// canScanInOrder allows, runs the in-order walk directly and requires the same numbers in the same
// order.
void TestFindWO::search()
{
    QFETCH(int, extent);
    QFETCH(QString, street);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(bool, completed);
    QFETCH(int, priority);
    QFETCH(int, sort);
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    QFETCH(Numbers, expected);
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    if (extent > 0)
        test::typeStreetAndLeave(test::control<QComboBox>(list, u"Combo2"_s), street);
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(%1)"_s.arg(extent)));
    if (extent == 2) {
        test::retype(test::control<QLineEdit>(list, u"txtAddRange(0)"_s), low);
        test::retype(test::control<QLineEdit>(list, u"txtAddRange(1)"_s), high);
    }
    test::control<QCheckBox>(list, u"chkCompleted"_s)->setChecked(completed);
    test::control<QComboBox>(list, u"cmbPriority"_s)->setCurrentIndex(priority);
    test::control<QRadioButton>(list, u"optSort(%1)"_s.arg(sort))->setChecked(true);
    test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->setDate(begin);
    test::control<ui::DatePicker>(list, u"dtPickerEnd"_s)->setDate(end);
    QVERIFY(test::click(list, u"cmdSearch"_s));
    QCOMPARE(listed(list), expected);
    // recordCount must agree too, so the grid's own count matches the numbers read from it.
    QCOMPARE(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->recordCount(), expected.size());
    KORVA_VERIFY_BOXES();

    // A large list walks its order's index from the dates' lowest number
    // instead of sorting: the same rows must come in the same order.
    workorders::WorkOrderCriteria criteria;
    criteria.includeCompleted = completed;
    criteria.begin = begin;
    criteria.end = end;
    criteria.priorityPosition = priority;
    criteria.order = workorders::WorkOrderOrder(sort);
    // The location carries the extent, the street and the raw range texts exactly as typed into
    // the boxes.
    criteria.location = {AddressExtent(extent), street, low, high};
    // Criteria the walk does not serve end the test after the window check.
    if (!workorders::canScanInOrder(criteria))
        return;
    data::Database db = fixture.data().open();
    // Column 1 of the span's row, when not null, becomes the first number the walk starts from; a
    // null leaves firstNumber unset.
    QSqlQuery span = db.exec(workorders::workOrderDateSpan(criteria, data::walkFrom(-1)));
    QVERIFY(span.next());
    criteria.scanInOrder = true;
    if (!span.value(1).isNull())
        criteria.firstNumber = span.value(1).toLongLong();
    const auto walk = buildLocationStatement(workorders::workOrderQueryHead(), criteria.location,
                                             workorders::workOrderQueryRest(criteria));
    // buildLocationStatement yields no statement on failure, which QVERIFY catches before it is
    // dereferenced.
    QVERIFY(walk);
    QSqlQuery rows = db.exec(*walk);
    Numbers walked;
    while (rows.next())
        walked.append(rows.value(0).toLongLong());
    QCOMPARE(walked, expected);
}

// searches says whether the action must re-run the query. The date preset and the date picker only
// change the dates.
void TestFindWO::searchTriggers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("searches");
    QTest::newRow("Search/Refresh") << u"search"_s << true;
    QTest::newRow("completed box") << u"completed"_s << true;
    QTest::newRow("priority") << u"priority"_s << true;
    QTest::newRow("sort option") << u"sort"_s << true;
    QTest::newRow("street option") << u"extent"_s << true;
    QTest::newRow("leaving the street box") << u"street"_s << true;
    QTest::newRow("date preset") << u"preset"_s << false;
    QTest::newRow("date picker") << u"picker"_s << false;
}

void TestFindWO::searchTriggers()
{
    QFETCH(QString, action);
    QFETCH(bool, searches);
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    // The street case starts from MAIN ST, and its action below types the same street again. Every
    // other case starts from all streets, so the extent action clicks the option already chosen.
    if (action == u"street"_s)
        test::typeStreetAndLeave(test::control<QComboBox>(list, u"Combo2"_s), u"MAIN ST"_s);
    else
        test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    // A work order saved meanwhile shows once the list is searched again.
    const qint64 late =
        order(fixture.data(), u"MAIN ST"_s, u"1"_s, u"1"_s, 7, u"2026-03-10 00:00:00"_s, 0);
    // The late order is on MAIN ST, open, priority 1 and dated March 10, so it matches every
    // starting list here. It is missing only because no search has run since it was inserted.
    QVERIFY(!listed(list).contains(late));

    // Key_Down on cmbPriority moves from ** ALL ** to the next entry, and the late order's
    // priority 1 still matches. Ticking chkCompleted also keeps the open late order.
    if (action == u"search"_s)
        QVERIFY(test::click(list, u"cmdSearch"_s));
    else if (action == u"completed"_s)
        test::clickOption(test::control<QCheckBox>(list, u"chkCompleted"_s));
    else if (action == u"priority"_s)
        QTest::keyClick(test::control<QComboBox>(list, u"cmbPriority"_s), Qt::Key_Down);
    else if (action == u"sort"_s)
        test::clickOption(test::control<QRadioButton>(list, u"optSort(1)"_s));
    else if (action == u"extent"_s)
        test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    else if (action == u"street"_s)
        test::typeStreetAndLeave(test::control<QComboBox>(list, u"Combo2"_s), u"MAIN ST"_s);
    else if (action == u"preset"_s)
        QTest::keyClick(test::control<QComboBox>(list, u"combo1"_s), Qt::Key_Down);
    else if (action == u"picker"_s)
        test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->setDate(QDate(2026, 3, 1));
    // Each searching action must list the late order, and the preset and picker cases must not.
    QCOMPARE(listed(list).contains(late), searches);
    if (action == u"preset"_s) {
        // The preset only set the dates: the next search uses them.
        QVERIFY(test::control<QComboBox>(list, u"combo1"_s)->currentText() != u"Custom Date"_s);
        QVERIFY(test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->date() !=
                QDate(2026, 1, 1));
    }
}

// With all streets listed, choosing the range option without a street raises the box and fills the
// range boxes with 0 and 100 and shows them, yet keeps the earlier list.
void TestFindWO::rangeWithoutStreetKeepsList()
{
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    const Numbers before = listed(list);
    ui::script::queueAnswer(ui::Answer::Ok);
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(2)"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"No Street Selected"_s, u"Please Select a Street"_s,
                      ui::Icon::Exclamation);
    QCOMPARE(test::control<QLineEdit>(list, u"txtAddRange(0)"_s)->text(), u"0"_s);
    QCOMPARE(test::control<QLineEdit>(list, u"txtAddRange(1)"_s)->text(), u"100"_s);
    QVERIFY(test::control<QLineEdit>(list, u"txtAddRange(0)"_s)->isVisible());
    QCOMPARE(listed(list), before);
}

// Leaving the street box on MAIN ST lists {1, 2, 6}. An unknown street raises "Invalid street",
// empties the box and keeps that list.
void TestFindWO::invalidStreetIsRefused()
{
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    test::typeStreetAndLeave(test::control<QComboBox>(list, u"Combo2"_s), u"MAIN ST"_s);
    const Numbers before = listed(list);
    QCOMPARE(before, (Numbers{1, 2, 6}));
    ui::script::queueAnswer(ui::Answer::Ok);
    test::typeStreetAndLeave(test::control<QComboBox>(list, u"Combo2"_s), u"NOWHERE"_s);
    QCOMPARE(ui::script::last().title, u"Invalid street"_s);
    QCOMPARE(test::control<QComboBox>(list, u"Combo2"_s)->currentText(), QString());
    QCOMPARE(listed(list), before);
}

// With completed ones included the rows are {1, 2, 3, 4, 6, 8}. Row 1 is order 2, started on
// Wednesday 2026-03-11 and shown as "Wed 03/11/2026"; row 0 is order 1, on Thursday, January 1.
// Completed 0 shows as "No", and order 3 in row 2 shows "Yes".
void TestFindWO::gridFormats()
{
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QCheckBox>(list, u"chkCompleted"_s));
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    QCOMPARE(listed(list), (Numbers{1, 2, 3, 4, 6, 8}));
    QCOMPARE(delegateText(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 1, u"sDate"_s),
             u"Wed 03/11/2026"_s);
    QCOMPARE(delegateText(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 0, u"sDate"_s),
             u"Thu 01/01/2026"_s);
    QCOMPARE(delegateText(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 1, u"IsComplete"_s),
             u"No"_s);
    QCOMPARE(delegateText(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 2, u"IsComplete"_s),
             u"Yes"_s);
    // Only the nine columns are shown.
    int shown = 0;
    // Counts the columns not hidden among all the query model's columns, so any further fields in
    // the query must stay hidden.
    for (int column = 0;
         column < test::control<ui::DataGrid>(list, u"DBGrid1"_s)->queryModel()->columnCount();
         ++column)
        shown += test::control<ui::DataGrid>(list, u"DBGrid1"_s)->isColumnHidden(column) ? 0 : 1;
    QCOMPARE(shown, 9);
}

// View opens the current row, not the selected ones, so the editor loads order 6, whose empty
// address number shows as a single space. Saving priority 3 brings the list back, refreshed from
// the table, with order 6 still current and the selection still ordered 4 then 2.
void TestFindWO::viewAndReturn()
{
    town(fixture.data());
    test::addCrews(fixture.data());
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    // Rows 4 and 2 are chosen for printing, row 3 (work order 6) is current.
    selectRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 4, false);
    selectRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 2, true);
    test::control<ui::DataGrid>(list, u"DBGrid1"_s)->setCurrentRow(3);
    QCOMPARE(list->currentNumber().value_or(0), 6);
    QVERIFY(test::click(list, u"cmdView"_s));
    auto *editor = windows::loaded<WorkOrderEditor>();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QVERIFY(!list->isVisible());
    QVERIFY(!editor->isAdding());
    QCOMPARE(test::control<QLineEdit>(editor, u"txtWONumber"_s)->text(), u"6"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblAddress_Num"_s)->text(),
             u" "_s); // NullToSpace of the empty number
    test::chooseCode(test::control<ui::CodeComboBox>(editor, u"dbcmbPriority"_s), 3);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(list->isVisible());
    QTRY_VERIFY(list->isActiveWindow());
    // The list shows the row as stored now, still current, and the choice is kept.
    QCOMPARE(list->currentNumber().value_or(0), 6);
    QCOMPARE(list->currentValue(u"Priority"_s).toString(), u"3"_s);
    QCOMPARE(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->selectedRowsInOrder(),
             (QList<int>{4, 2}));
}

void TestFindWO::deleteAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No keeps the row") << int(ui::Answer::No);
    QTest::newRow("Yes deletes it") << int(ui::Answer::Yes);
}

// Rows are {1, 2, 4, 6, 8}: rows 0 and 2 (orders 1 and 4) are selected and row 1 (order 2) is
// current. The question names order 2 with No as the default; Yes leaves 7 of the 8 stored and
// drops order 2 from the list, while No keeps all.
void TestFindWO::deleteAsks()
{
    QFETCH(int, answer);
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    // Other rows selected do not matter: only the current row goes.
    selectRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 0, false);
    selectRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 2, true);
    test::control<ui::DataGrid>(list, u"DBGrid1"_s)->setCurrentRow(1);
    ui::script::queueAnswer(ui::Answer(answer));
    QVERIFY(test::click(list, u"cmdDelete"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"Work Order # 2"_s,
                      u"Delete the selected work order?  Are you sure?"_s, ui::Icon::Question,
                      ui::Buttons::YesNo, ui::Answer::No);
    const bool yes = ui::Answer(answer) == ui::Answer::Yes;
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM WorkOrders"_s).toInt(), yes ? 7 : 8);
    QCOMPARE(listed(list), yes ? (Numbers{1, 4, 6, 8}) : (Numbers{1, 2, 4, 6, 8}));
}

// row is the grid row right-clicked, and storedAfter is the Completed value expected afterwards.
// With completed ones included, row 2 is order 3; otherwise row 1 is order 2.
void TestFindWO::rightClickFlips_data()
{
    QTest::addColumn<bool>("includeCompleted");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("storedAfter");
    QTest::addColumn<Numbers>("listedAfter");
    QTest::newRow("mark completed: it leaves the list")
        << false << 1 << int(ui::Answer::Yes)
        << u"Work Order # 2 is marked as NOT COMPLETED. \r\nDo you want to mark it as COMPLETED?"_s
        << 1 << Numbers{1, 4, 6, 8};
    QTest::newRow("No changes nothing")
        << false << 1 << int(ui::Answer::No)
        << u"Work Order # 2 is marked as NOT COMPLETED. \r\nDo you want to mark it as COMPLETED?"_s
        << 0 << Numbers{1, 2, 4, 6, 8};
    QTest::newRow("mark not completed")
        << true << 2 << int(ui::Answer::Yes)
        << u"Work Order # 3 is marked as COMPLETED. \r\nDo you want to mark it as NOT COMPLETED?"_s
        << 0 << Numbers{1, 2, 3, 4, 6, 8};
}

void TestFindWO::rightClickFlips()
{
    QFETCH(bool, includeCompleted);
    QFETCH(int, row);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(int, storedAfter);
    QFETCH(Numbers, listedAfter);
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    if (includeCompleted)
        test::clickOption(test::control<QCheckBox>(list, u"chkCompleted"_s));
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    // The number is taken before the click, since marking an order completed can drop it from the
    // list and shift the rows.
    const qint64 number = listed(list).at(row);
    ui::script::queueAnswer(ui::Answer(answer));
    test::clickRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), row, Qt::RightButton);
    KORVA_COMPARE_BOX(ui::script::last(), u"Change WO Status? "_s, question, ui::Icon::Question,
                      std::nullopt, ui::Answer::No);
    QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), storedAfter);
    // A work order marked completed is closed now; one marked not completed
    // has no closing date.
    QCOMPARE(test::woColumn(fixture.data(), u"Date_Closed"_s, number).toString(),
             storedAfter ? u"2026-03-11 10:30:00"_s : QString());
    // Order 2, once marked completed, leaves a list without completed ones; order 3, once marked
    // open, stays because completed ones are shown.
    QCOMPARE(listed(list), listedAfter);
}

void TestFindWO::printSelectedInSelectionOrder()
{
    // In an empty table the twelve orders take numbers 1 to 12. Deleting 1 leaves 2 to 12, so row
    // r holds order r + 2.
    for (int i = 0; i < 12; ++i)
        order(fixture.data(), u"MAIN ST"_s, QString::number(i), u"1"_s, 7, u"2026-02-01 00:00:00"_s,
              0);
    fixture.data().exec(u"DELETE FROM WorkOrders WHERE WO_Number=1"_s);
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    selectRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 5, false);
    selectRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 2, true);
    selectRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 9, true);
    // Called directly rather than through a button click. The print window receives the numbers in
    // the order the rows were picked (rows 5, 2, 9), not in row order.
    list->onPrintSelectedClicked();
    // The printed work order takes over.
    QVERIFY(!list->isVisible());
    auto *print = windows::loaded<WorkOrderPrintWindow>();
    QVERIFY(print);
    // Rows 5, 2 and 9 hold work orders 7, 4 and 11.
    QCOMPARE(print->numbers(), (QList<int>{7, 4, 11}));
    // The print window keeps the list as its return window.
    QVERIFY(print->returnWindow() == list);
}

void TestFindWO::nothingSelectedToPrint()
{
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    // With no row selected, Print Selected explains how to select rows in an information box,
    // opens no print window and keeps the list shown.
    test::control<ui::DataGrid>(list, u"DBGrid1"_s)->clearSelection();
    ui::script::queueAnswer(ui::Answer::Ok);
    list->onPrintSelectedClicked();
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Nothing selected to print"_s);
    QCOMPARE(box.text,
             u"No WO's have been selected for printing.  A selected WO will have the entire row "
             "highlighted. You can do this by clicking the far LEFT column of the grid for the "
             "row(s) you want to select.\r\n\r\nTo select more than one row, hold down the CTRL "
             "key and click each one you wish to print.  They will be printed in the order in "
             "which you select them."_s);
    QCOMPARE(box.icon, ui::Icon::Information);
    QVERIFY(!windows::loaded<WorkOrderPrintWindow>());
    QVERIFY(list->isVisible());
}

void TestFindWO::selectAllKeepsEarlierChoiceFirst()
{
    // More rows than the grid fetches at first.
    fixture.data().exec(
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<600) "
        "INSERT INTO WorkOrders (Street,Address_Num,Priority,CrewCode,StartDate,Completed) "
        "SELECT 'MAIN ST', i, '1', 7, '2026-02-01 00:00:00', 0 FROM n"_s);
    // The 600 orders on MAIN ST take numbers 1 to 600, so row r holds order r + 1.
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    selectRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 3, false);
    // Select All keeps row 3, picked first, at the front and appends every other row in row order,
    // including rows not yet fetched: 3, 0, 1, 2, 4 and on to 599, 600 in all, with row 3
    // appearing once.
    QVERIFY(test::click(list, u"cmdSelectAll"_s));
    const QList<int> rows = test::control<ui::DataGrid>(list, u"DBGrid1"_s)->selectedRowsInOrder();
    QCOMPARE(rows.size(), 600);
    QCOMPARE(rows.first(), 3);
    QCOMPARE(rows.at(1), 0);
    QCOMPARE(rows.last(), 599);
    list->onPrintSelectedClicked();
    auto *print = windows::loaded<WorkOrderPrintWindow>();
    QVERIFY(print);
    QCOMPARE(print->numbers().size(), 600);
    // The first printed number is 4, the order in row 3.
    QCOMPARE(print->numbers().first(), 4);
}

void TestFindWO::sizeHasMinimum()
{
    auto *list = test::openWorkOrderList();
    // A 300 by 200 request is raised to the minimum of ui::twips(11265) by ui::twips(6000), while
    // a larger size is taken as asked.
    list->resize(300, 200);
    QVERIFY(list->width() >= ui::twips(11265));
    QVERIFY(list->height() >= ui::twips(6000));
    list->resize(1400, 900);
    QCOMPARE(list->size(), QSize(1400, 900));
    // The grid's container takes the extra height, growing past 900 less the minimum height, and
    // lblClick stays below it.
    QVERIFY(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->parentWidget()->height() >
            900 - ui::twips(6000));
    QVERIFY(test::control<QLabel>(list, u"lblClick"_s)->geometry().top() >
            test::control<ui::DataGrid>(list, u"DBGrid1"_s)->parentWidget()->geometry().bottom());
}

void TestFindWO::exitReturns_data()
{
    QTest::addColumn<bool>("fromMainMenu");
    QTest::newRow("to the main menu") << true;
    QTest::newRow("to the complaint editor") << false;
}

void TestFindWO::exitReturns()
{
    QFETCH(bool, fromMainMenu);
    // Creates the Main Street complaint first. In the editor case, the complaint editor is opened
    // and then hidden, so the list's Exit has a hidden window to reveal.
    const qint64 id = test::mainStreetComplaint(fixture.data());
    auto *menu = windows::show<MainMenu>();
    ComplaintEditor *complaint = nullptr;
    if (!fromMainMenu) {
        complaint = test::openComplaint(id);
        QVERIFY(complaint);
        complaint->hide();
    }
    auto *list = test::openWorkOrderList();
    menu->hide();
    // The list goes back to the window that opened it.
    list->setReturnWindow(fromMainMenu ? static_cast<ui::Form *>(menu) : complaint);
    QPointer<WorkOrderList> guard(list);
    QVERIFY(test::click(list, u"cmdExit"_s));
    // The guard becomes null once Exit has deleted the list, and only then is the return window
    // checked.
    QTRY_VERIFY(!guard);
    if (fromMainMenu)
        QVERIFY(menu->isVisible());
    else
        QVERIFY(complaint->isVisible());
}

// The rows differ only in how the number is entered: plain, with the leading zeros of a scan, or
// with spaces around it. Each must open order 9.
void TestFindWO::findByNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("typed") << u"9"_s;
    QTest::newRow("scanned from the printed barcode") << u"0000000009"_s;
    QTest::newRow("blanks around") << u" 9 "_s;
}

void TestFindWO::findByNumber()
{
    QFETCH(QString, typed);
    town(fixture.data());
    // Order 9 takes the next number after town()'s eight and sets only street, address number and
    // complaint number.
    test::workOrder(fixture.data(), {{u"Street"_s, u"ELM ST"_s},
                                     {u"Address_Num"_s, u"14"_s},
                                     {u"ComplaintNumber"_s, u"33"_s}}); // 9
    auto *list = test::openWorkOrderList();
    QCOMPARE(test::control<QLineEdit>(list, u"txtFindWO"_s)->objectName(), u"txtFindWO"_s);
    // The & is removed because the label text carries an accelerator mark.
    QCOMPARE(test::control<QLabel>(list, u"lblFindWO"_s)->text().remove(u'&'), u"Work Order #:"_s);
    // A number not listed (another street, another year) is found all the same.
    QVERIFY(listed(list).isEmpty());
    test::control<QLineEdit>(list, u"txtFindWO"_s)->setFocus();
    test::typeText(test::control<QLineEdit>(list, u"txtFindWO"_s), typed);
    // Return opens the editor on order 9 whatever the list shows. The find box is emptied, no box
    // is shown, and Save brings the list back.
    QTest::keyClick(test::control<QLineEdit>(list, u"txtFindWO"_s), Qt::Key_Return);
    auto *editor = windows::loaded<WorkOrderEditor>();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QVERIFY(!list->isVisible());
    QVERIFY(!editor->isAdding());
    QCOMPARE(test::control<QLineEdit>(editor, u"txtWONumber"_s)->text(), u"9"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblStreet"_s)->text(), u"ELM ST"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblAddress_Num"_s)->text(), u"14"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblComplaintNum"_s)->text(), u"33"_s);
    QVERIFY(test::control<QLineEdit>(list, u"txtFindWO"_s)->text().isEmpty());
    QVERIFY(ui::script::shown().isEmpty());
    // The editor returns to the list.
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(list->isVisible());
}

// Empty, lettered and signed input share one message. A number not on file is named with its
// leading zeros dropped, so "0000000099" reports 99.
void TestFindWO::findRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString notNumber = u"Please enter a work order number."_s;
    QTest::newRow("empty") << u""_s << notNumber;
    QTest::newRow("letters") << u"12A"_s << notNumber;
    QTest::newRow("a sign") << u"-6"_s << notNumber;
    QTest::newRow("not on file") << u"99"_s << u"Work Order # 99 was not found."_s;
    QTest::newRow("scanned, not on file") << u"0000000099"_s << u"Work Order # 99 was not found."_s;
}

// Every refusal is a single Ok box titled like the window, and no editor is opened.
void TestFindWO::findRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    town(fixture.data());
    auto *list = test::openWorkOrderList();
    test::control<QLineEdit>(list, u"txtFindWO"_s)->setFocus();
    test::typeText(test::control<QLineEdit>(list, u"txtFindWO"_s), typed);
    ui::script::queueAnswer(ui::Answer::Ok);
    QTest::keyClick(test::control<QLineEdit>(list, u"txtFindWO"_s), Qt::Key_Return);
    QCOMPARE(ui::script::shown().size(), 1);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Find a Work Order"_s);
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QCOMPARE(box.buttons, ui::Buttons::Ok);
    QVERIFY(!windows::loaded<WorkOrderEditor>());
    QVERIFY(list->isVisible());
    // The text stays, chosen, so the next scan replaces it.
    QCOMPARE(test::control<QLineEdit>(list, u"txtFindWO"_s)->text(), typed);
    QCOMPARE(test::control<QLineEdit>(list, u"txtFindWO"_s)->selectedText(), typed);
}

QTEST_MAIN(TestFindWO)
#include "tst_findwo.moc"

// The printed work order window as a clerk reaches it: "&Print this WO" in the
// editor and "&Print Selected WO's" in the search list, the build one second
// later, and the way back by PrintFromWOEditor.
#include "printwosupport.h"
#include "workordersupport.h"

#include "printwo/workorderprintwindow.h"
#include "ui/datagrid.h"
#include "ui/previewsurface.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderlist.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Fetches the print window from the registry and hands it the numbers and the window to return to.
// The timer is left running, so the caller builds the document by firing Timer1.
WorkOrderPrintWindow *openPrintWindow(const QList<int> &numbers, ui::Form *opener = nullptr)
{
    auto *window = windows::get<WorkOrderPrintWindow>();
    window->print(numbers, opener);
    return window;
}

// Walks every text item on every page in page order and keeps what follows the six-character "WO
// #: " prefix. A heading "WO #: 999" therefore yields "999", one entry per work order page.
QStringList printedNumbers(const WorkOrderPrintWindow *window)
{
    QStringList numbers;
    for (const reports::Page &page : window->document().pages())
        for (const reports::PageItem &item : page.texts())
            if (item.text.startsWith(u"WO #: "_s))
                numbers << item.text.mid(6);
    return numbers;
}

// Selects a row by its row header, adding it to the selection with Ctrl.
void selectRow(ui::DataGrid *grid, int row, bool add)
{
    // Aims at the middle of the row's section in the vertical header. A row placed at 60 with a
    // height of 30 is clicked at y = 60 + 30 / 2 = 75, at half the header's width.
    QWidget *header = grid->verticalHeader()->viewport();
    const int y = grid->verticalHeader()->sectionViewportPosition(row) +
                  grid->verticalHeader()->sectionSize(row) / 2;
    QTest::mouseClick(header, Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                      QPoint(header->width() / 2, y));
}

// Polls after the Exit click until the registry has dropped the window, so later checks see the
// state after the unload. A failed check here returns only from this helper, but QtTest still
// records the failure for the test.
void closeAndWait(WorkOrderPrintWindow *window)
{
    QVERIFY(test::click(window, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderPrintWindow>());
}

} // namespace

class TestPrintWOWindow : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void loadsThenBuildsOneSecondLater();
    void inventoryFolderFromConfig_data();
    void inventoryFolderFromConfig();
    void printThisWOSavesAndReturnsToEditor();
    void printSelectedInSelectionOrderReturnsToList();
    void listAfterAnEarlierPrintFromTheEditor();
    void closedBeforeTheBuild();
    void unreadableWorkOrdersSaySoAndReturn();
};

void TestPrintWOWindow::loadsThenBuildsOneSecondLater()
{
    test::addCrews(fixture.data());
    test::makeInventory(fixture.data(), {{u"17"_s, u"MAIN ST"_s, u"12"_s, u"ACRU"_s, 14}},
                        {{u"ACRU"_s, u"red maple"_s}});
    const int first = int(test::workOrder(fixture.data(), {{u"PELO_IDs"_s, u"17"_s}}));
    const int second = int(test::workOrder(fixture.data()));
    // Work order 999 was never made, and the order given is second, missing, first. The checks
    // below show that this order is kept, not sorted.
    auto *window = openPrintWindow({second, 999, first});

    QCOMPARE(window->windowTitle(), u"Print Work Orders"_s);
    QCOMPARE(window->cmdExit->text(), u"E&xit"_s);
    QCOMPARE(window->cmdPDF->text(), u"&Save as a PDF "_s);
    // The inventory made above is what makes the inventory readable here.
    QVERIFY(window->PELOAvailable());
    // Loaded: the "Working" label shows, the surface and the PDF button wait.
    QVERIFY(window->Label1->isVisible());
    QVERIFY(!window->VSPrinter1->isVisible());
    QVERIFY(!window->cmdPDF->isVisible());
    // This one-second timer is the delayed build. test::fire runs it at once instead of waiting.
    QVERIFY(window->Timer1->isActive());
    QCOMPARE(window->Timer1->interval(), 1000);

    // Only after the timer has fired do the surface and the PDF button show and the pointer return
    // to the default.
    test::fire(window->Timer1);
    QVERIFY(window->VSPrinter1->isVisible());
    QVERIFY(window->cmdPDF->isVisible());
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
    // The number gone meanwhile prints its page and stops nothing; no box.
    QCOMPARE(printedNumbers(window),
             (QStringList{QString::number(second), u"999"_s, QString::number(first)}));
    // Page indexes follow the given numbers: 0 is second, 1 is 999 and 2 is first. Only first
    // carries PELO_IDs 17, which the inventory maps to ACRU.
    QVERIFY(window->document().pages().at(1).findText(u"WORK ORDER # 999 NOT FOUND"_s));
    QVERIFY(window->document().pages().at(2).findText(u"ACRU-RED MAPLE"_s));
}

void TestPrintWOWindow::inventoryFolderFromConfig_data()
{
    // Each row names a setup and whether the inventory should then be available.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("available");
    QTest::newRow("inventory there") << u"inventory"_s << true;
    QTest::newRow("folder without PELO.MDB") << u"missing"_s << false;
    QTest::newRow("no Config row") << u"no row"_s << false;
}

// "inventory" creates an empty inventory in the folder. "missing" only records the folder as the
// location. "no row" leaves the location unset.
void TestPrintWOWindow::inventoryFolderFromConfig()
{
    QFETCH(QString, setup);
    QFETCH(bool, available);
    test::addCrews(fixture.data());
    const QString folder = fixture.data().path() + u"/inventory"_s;
    if (setup == u"inventory")
        test::makeInventory(fixture.data(), {}, {}, folder);
    else if (setup == u"missing")
        test::setInventoryLocation(fixture.data(), folder);
    const int number = int(test::workOrder(fixture.data(), {{u"PELO_IDs"_s, u"17"_s}}));

    auto *window = openPrintWindow({number});
    QCOMPARE(window->PELOAvailable(), available);
    test::fire(window->Timer1);
    const reports::Page &page = window->document().pages().first();
    // The notice appears exactly when the inventory is unavailable. When it is available, tree 17
    // is not in the empty inventory, so its line reads NO INFO ON FILE.
    QCOMPARE(page.findText(printwo::kInventoryUnavailableNotice) != nullptr, !available);
    if (available)
        QVERIFY(page.findText(u"17 - NO INFO ON FILE"_s));
    // Nothing is said about the inventory: the page shows it.
}

void TestPrintWOWindow::printThisWOSavesAndReturnsToEditor()
{
    test::addCrews(fixture.data());
    const int number = int(test::workOrder(fixture.data()));
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    // The NMI field is edited without saving, so a later read of the stored column shows whether
    // Print saved first.
    test::retype(test::control<QLineEdit>(editor, u"txtNMI"_s), u"OAK ST"_s);

    QVERIFY(test::click(editor, u"cmdPrint"_s));
    // Saved first, then handed over.
    QCOMPARE(test::woColumn(fixture.data(), u"NMI"_s, number).toString(), u"OAK ST"_s);
    QVERIFY(!editor->isVisible());
    auto *window = windows::loaded<WorkOrderPrintWindow>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->numbers(), QList<int>{number});
    // The editor, not the list that opened it, is where Exit must return.
    QVERIFY(window->returnWindow() == editor);
    test::fire(window->Timer1);
    QCOMPARE(printedNumbers(window), QStringList{QString::number(number)});
    QVERIFY(window->document().pages().first().findText(u"Nearest Major Intersection : OAK ST"_s));

    closeAndWait(window);
    QVERIFY(editor->isVisible());
    // The list that opened the editor stays hidden, so only the return window comes back.
    QVERIFY(!windows::loaded<WorkOrderList>()->isVisible());
}

void TestPrintWOWindow::printSelectedInSelectionOrderReturnsToList()
{
    test::addCrews(fixture.data());
    QList<qint64> numbers;
    // Four work orders, told apart by Address_Num 0 to 3.
    for (int i = 0; i < 4; ++i)
        numbers << test::workOrder(fixture.data(), {{u"Address_Num"_s, QString::number(i)}});
    auto *list = test::openWorkOrderList();
    test::clickOption(list->optAddress[0]);
    QVERIFY(test::control<QPushButton>(list, u"cmdPrintOpen"_s)->isEnabled());
    // The grid's own order is captured, so the expected numbers follow the rows shown, whatever
    // order the grid sorts them in.
    const QList<qint64> listed = test::listedNumbers(list->DBGrid1);
    selectRow(list->DBGrid1, 2, false);
    selectRow(list->DBGrid1, 0, true);
    selectRow(list->DBGrid1, 3, true);
    // Selection order is kept as clicked (2, then 0, then 3), not the rows' order on screen.
    QCOMPARE(list->DBGrid1->selectedRowsInOrder(), (QList<int>{2, 0, 3}));
    const QList<int> expected = {int(listed.at(2)), int(listed.at(0)), int(listed.at(3))};

    QVERIFY(test::click(list, u"cmdPrintOpen"_s));
    QVERIFY(!list->isVisible());
    auto *window = windows::loaded<WorkOrderPrintWindow>();
    QVERIFY(window && window->isVisible());
    // The window receives the numbers in selection order, and the pages print in that same order.
    QCOMPARE(window->numbers(), expected);
    QVERIFY(window->returnWindow() == list);
    test::fire(window->Timer1);
    QStringList texts;
    for (int number : expected)
        texts << QString::number(number);
    QCOMPARE(printedNumbers(window), texts);

    closeAndWait(window);
    QVERIFY(list->isVisible());
}

// A print from the editor followed by closing the editor must leave no stale return window behind.
// The next print from the list goes back to the list, and no editor is loaded.
void TestPrintWOWindow::listAfterAnEarlierPrintFromTheEditor()
{
    test::addCrews(fixture.data());
    const int number = int(test::workOrder(fixture.data()));
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    QVERIFY(test::click(editor, u"cmdPrint"_s));
    closeAndWait(windows::loaded<WorkOrderPrintWindow>());
    QVERIFY(editor->isVisible());
    QVERIFY(editor->close());
    auto *list = windows::loaded<WorkOrderList>();
    QTRY_VERIFY(list->isVisible());

    selectRow(list->DBGrid1, 0, false);
    QVERIFY(test::click(list, u"cmdPrintOpen"_s));
    auto *window = windows::loaded<WorkOrderPrintWindow>();
    QVERIFY(window && window->isVisible());
    closeAndWait(window);
    QVERIFY(list->isVisible());
    QVERIFY(!windows::loaded<WorkOrderEditor>());
}

// No crews are added, and the list is passed straight in as the return window.
void TestPrintWOWindow::closedBeforeTheBuild()
{
    const int number = int(test::workOrder(fixture.data()));
    auto *list = test::openWorkOrderList();
    auto *window = openPrintWindow({number}, list);
    // The list is hidden by hand, since print is called directly here rather than through the
    // list's button.
    list->hide();
    // Exit is clicked before Timer1 has ever fired, so no document has been built, yet the return
    // still happens.
    closeAndWait(window);
    QVERIFY(list->isVisible());
}

void TestPrintWOWindow::unreadableWorkOrdersSaySoAndReturn()
{
    test::addCrews(fixture.data());
    const int number = int(test::workOrder(fixture.data()));
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    QVERIFY(test::click(editor, u"cmdPrint"_s));
    auto *window = windows::loaded<WorkOrderPrintWindow>();
    QVERIFY(window);
    // The table goes before the document is built.
    fixture.data().exec(u"ALTER TABLE WorkOrders RENAME TO Gone"_s);
    // The message box is answered in advance with Ok, and script::last gives back what it showed.
    ui::script::queueAnswer(ui::Answer::Ok);
    test::fire(window->Timer1);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Print Work Orders"_s);
    QVERIFY(box.text.startsWith(u"The work orders could not be read.\r\n\r\n"_s));
    // The fixed opening with its two CRLFs is 38 characters, so more than 40 means at least a
    // short reason follows.
    QVERIFY(box.text.size() > 40); // and why
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    // After the box the window unloads by itself and returns to the editor, with the pointer back
    // to the default.
    QTRY_VERIFY(!windows::loaded<WorkOrderPrintWindow>());
    QVERIFY(editor->isVisible());
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
    // The table gets its WorkOrders name back.
    fixture.data().exec(u"ALTER TABLE Gone RENAME TO WorkOrders"_s);
}

QTEST_MAIN(TestPrintWOWindow)
#include "tst_printwowindow.moc"

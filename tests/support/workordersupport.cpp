/*
 * Seeds the temporary data folder for work-order tests with crews, a MAIN ST complaint and work
 * orders, then drives the windows the way a clerk does: it opens lists, finds a row by its number,
 * views it, retypes fields and picks codes. The scan-close helpers put digits and Enter into the
 * scan box, either at once or through the event queue, and check the go and stop lights. The
 * window helpers wait for the window to become active, but on a timeout they only warn and still
 * return the pointer, so the test fails on its own later checks.
 */
#include "workordersupport.h"

#include "complaints/complainteditor.h"
#include "complaints/complaintlist.h"
#include "ui/datagrid.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/scanclosewindow.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace korva::test {

void addCrews(const DataFolder &data)
{
    data.exec(
        u"INSERT INTO Crews (Code,Description) VALUES (7,'Tree Crew A'),(12,'Green Contractors')"_s);
}

qint64 mainStreetComplaint(const DataFolder &data)
{
    // MAIN ST is added to Streets.MDB only when it is missing, so a second call does not insert
    // the street again.
    if (data.scalar(u"SELECT COUNT(*) FROM StreetList WHERE StreetName='MAIN ST'"_s, {},
                    u"Streets.MDB"_s)
            .toInt() == 0)
        data.addStreets({u"MAIN ST"_s});
    return addComplaint(data, {{u"Street"_s, u"MAIN ST"_s},
                               {u"Address_Num"_s, u"12"_s},
                               {u"Complaint_Date"_s, u"2026-02-01 14:05:33"_s},
                               {u"Status"_s, u"3"_s},
                               {u"Description"_s, u"Dead limb over sidewalk"_s},
                               {u"NMI"_s, u"ELM ST"_s},
                               {u"LastUpdated"_s, u"2026-02-01 14:05:33"_s}});
}

qint64 workOrder(const DataFolder &data, const QVariantMap &columns)
{
    // These are the defaults. QVariantMap::insert replaces by key, so workOrder(data,
    // {{"Completed", 1}}) stores Completed 1 and keeps the other nine defaults.
    QVariantMap row = {{u"ComplaintNumber"_s, u"1"_s},
                       {u"Street"_s, u"MAIN ST"_s},
                       {u"Address_Num"_s, u"12"_s},
                       {u"NMI"_s, u"ELM ST"_s},
                       {u"Priority"_s, u"2"_s},
                       {u"CrewCode"_s, 7},
                       {u"StartDate"_s, u"2026-03-02 00:00:00"_s},
                       {u"Duration"_s, 1.5},
                       {u"NumberStaff"_s, 2},
                       {u"Completed"_s, 0}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        row.insert(it.key(), it.value());
    return addWorkOrder(data, row);
}

QVariant woColumn(const DataFolder &data, const QString &column, qint64 number)
{
    // The column is pasted into the statement text, so it must be a bare column name. The number
    // is passed as a bound parameter.
    return data.scalar(u"SELECT "_s + column + u" FROM WorkOrders WHERE WO_Number=?"_s, {number});
}

namespace {

// The window of that class once it is the active one (a warning when it does
// not become active).
template <class W> W *activated(W *window, const char *what)
{
    // A null window skips the wait and is returned as null.
    if (window && !QTest::qWaitForWindowActive(window))
        qWarning("the %s did not become active", what);
    return window;
}

ui::DataGrid *gridOf(QWidget *list)
{
    return control<ui::DataGrid>(list, u"DBGrid1"_s);
}

// Views the row of a list's grid; false when there is no such row.
bool viewRow(QWidget *list, qsizetype row)
{
    // indexOf gives -1 when the number is not in the grid. That becomes false here, and no row or
    // button is clicked.
    if (row < 0)
        return false;
    clickRow(gridOf(list), int(row));
    return click(list, u"cmdView"_s);
}

} // namespace

WorkOrderList *openWorkOrderList()
{
    return activated(windows::show<WorkOrderList>(), "work-order list");
}

ComplaintEditor *openComplaint(qint64 id)
{
    auto *list = openComplaintList();
    // The option is set before the numbers are read. The index found must match the row order the
    // grid shows when that row is clicked.
    clickOption(control<QRadioButton>(list, u"optAddress(0)"_s));
    if (!viewRow(list, gridNumbers(gridOf(list), u"Complaint_ID"_s).indexOf(id)))
        return nullptr;
    return activated(windows::loaded<ComplaintEditor>(), "complaint editor");
}

WorkOrderEditor *addWorkOrderFromComplaint(ComplaintEditor *complaint)
{
    // Tab index 1 is brought to the front before cmdAddWO is clicked.
    control<QTabWidget>(complaint, u"SSTab1"_s)->setCurrentIndex(1);
    if (!click(complaint, u"cmdAddWO"_s))
        return nullptr;
    return activated(windows::loaded<WorkOrderEditor>(), "work-order editor");
}

WorkOrderEditor *viewFromList(qint64 number)
{
    auto *list = openWorkOrderList();
    // Both controls are clicked before the numbers are read, so the row index comes from the list
    // as it is shown after them.
    clickOption(control<QCheckBox>(list, u"chkCompleted"_s));
    clickOption(control<QRadioButton>(list, u"optAddress(0)"_s));
    if (!viewRow(list, listedNumbers(gridOf(list)).indexOf(number)))
        return nullptr;
    return activated(windows::loaded<WorkOrderEditor>(), "work-order editor");
}

void retype(QWidget *box, const QString &text)
{
    box->setFocus();
    // Ctrl+A and Delete clear the box with key events, so the window's key and change handlers run
    // as they would for typed input.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

void chooseCode(QComboBox *list, const QVariant &code)
{
    // Codes are compared as strings, so 7 and "7" match. The loop does not stop at a match, so
    // with duplicate codes the last one wins. With no match, the current entry stays.
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemData(i).toString() == code.toString())
            list->setCurrentIndex(i);
    }
}

QList<qint64> listedNumbers(ui::DataGrid *grid)
{
    return gridNumbers(grid, u"WO_Number"_s);
}

ScanCloseWindow *openScanWindow()
{
    auto *window = windows::show<ScanCloseWindow>();
    // This polls the program's own record of the last activated form, not the system's window
    // activation. A timeout only warns.
    if (!QTest::qWaitFor([window] { return ui::Form::lastActivated() == window; }))
        qWarning("the scan window was not activated");
    return window;
}

QLineEdit *scanBox(ScanCloseWindow *window)
{
    return control<QLineEdit>(window, u"txtScan"_s);
}

void scan(ScanCloseWindow *window, const QString &digits)
{
    // keyClicks delivers each digit at once, and Return follows after the last one.
    QTest::keyClicks(scanBox(window), digits);
    QTest::keyClick(scanBox(window), Qt::Key_Return);
}

void postScan(ScanCloseWindow *window, const QString &digits)
{
    // These events are queued, not delivered. They are handled only when the event loop runs,
    // which is how input that arrives faster than the window can handle it looks. Qt takes
    // ownership of the posted event.
    ui::sendKeys(scanBox(window), digits);
    QCoreApplication::postEvent(
        scanBox(window), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s));
}

bool readyToScan(ScanCloseWindow *window)
{
    // All four conditions must hold.
    return scanBox(window)->hasFocus() && scanBox(window)->text().isEmpty() &&
           control<QLabel>(window, u"ImageGo"_s)->isVisible() &&
           !control<QLabel>(window, u"ImageStop"_s)->isVisible();
}

void addSoundFiles(const DataFolder &folder, const QStringList &names)
{
    for (const QString &name : names) {
        // If KORVA_SOURCE_DIR is unset, the path starts at "/resources/". QFile::copy does not
        // overwrite an existing file, so in that case it only warns.
        const QString source = qEnvironmentVariable("KORVA_SOURCE_DIR") + u"/resources/"_s + name;
        if (!QFile::copy(source, folder.path() + u'/' + name))
            qWarning("could not copy %s", qPrintable(source));
    }
}

} // namespace korva::test

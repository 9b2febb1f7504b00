#include "workordersupport.h"

#include "complaints/complainteditor.h"
#include "complaints/complaintlist.h"
#include "ui/datagrid.h"
#include "ui/windowregistry.h"
#include "workorders/scanclosewindow.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderlist.h"

#include <QCheckBox>
#include <QComboBox>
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
    return data.scalar(u"SELECT "_s + column + u" FROM WorkOrders WHERE WO_Number=?"_s, {number});
}

WorkOrderList *openWorkOrderList()
{
    auto *list = windows::show<WorkOrderList>();
    if (!QTest::qWaitForWindowActive(list))
        qWarning("the work-order list did not become active");
    return list;
}

ComplaintEditor *openComplaint(qint64 id)
{
    auto *list = openComplaintList();
    clickOption(list->optAddress[0]);
    const int row = int(gridNumbers(list->DBGrid1, u"Complaint_ID"_s).indexOf(id));
    if (row < 0)
        return nullptr;
    clickRow(list->DBGrid1, row);
    if (!click(list, u"cmdView"_s))
        return nullptr;
    auto *editor = windows::loaded<ComplaintEditor>();
    if (editor && !QTest::qWaitForWindowActive(editor))
        qWarning("the complaint editor did not become active");
    return editor;
}

WorkOrderEditor *addWorkOrderFromComplaint(ComplaintEditor *complaint)
{
    control<QTabWidget>(complaint, u"SSTab1"_s)->setCurrentIndex(1);
    if (!click(complaint, u"cmdAddWO"_s))
        return nullptr;
    auto *editor = windows::loaded<WorkOrderEditor>();
    if (editor && !QTest::qWaitForWindowActive(editor))
        qWarning("the work-order editor did not become active");
    return editor;
}

WorkOrderEditor *viewFromList(qint64 number)
{
    auto *list = openWorkOrderList();
    clickOption(list->chkCompleted);
    clickOption(list->optAddress[0]);
    const int row = int(listedNumbers(list->DBGrid1).indexOf(number));
    if (row < 0)
        return nullptr;
    clickRow(list->DBGrid1, row);
    if (!click(list, u"cmdView"_s))
        return nullptr;
    auto *editor = windows::loaded<WorkOrderEditor>();
    if (editor && !QTest::qWaitForWindowActive(editor))
        qWarning("the work-order editor did not become active");
    return editor;
}

void retype(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

void chooseCode(QComboBox *list, const QVariant &code)
{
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
    if (!QTest::qWaitFor([window] { return ui::Form::lastActivated() == window; }))
        qWarning("the scan window was not activated");
    return window;
}

void scan(ScanCloseWindow *window, const QString &digits)
{
    QTest::keyClicks(window->txtScan, digits);
    QTest::keyClick(window->txtScan, Qt::Key_Return);
}

bool readyToScan(ScanCloseWindow *window)
{
    return window->txtScan->hasFocus() && window->txtScan->text().isEmpty() &&
           window->ImageGo->isVisible() && !window->ImageStop->isVisible();
}

} // namespace korva::test

#pragma once

#include "complaintsupport.h"

#include <QStringList>
#include <QVariantMap>

class QLineEdit;

namespace korva {
class ComplaintEditor;
class WorkOrderList;
class WorkOrderEditor;
class ScanCloseWindow;
} // namespace korva

// Helpers shared by the work-order tests.
namespace korva::test {

// The crews of the tests: 7 "Tree Crew A", 12 "Green Contractors".
void addCrews(const DataFolder &data);

// A complaint on MAIN ST 12 (NMI ELM ST); returns its number.
qint64 mainStreetComplaint(const DataFolder &data);

// A work order with sensible values; the given columns replace them.
qint64 workOrder(const DataFolder &data, const QVariantMap &columns = {});

// A column of one work order.
QVariant woColumn(const DataFolder &data, const QString &column, qint64 number);

// Opens the work-order list as the main menu's "&View/Edit/Print" does.
WorkOrderList *openWorkOrderList();

// Opens the complaint editor on a complaint, from the complaint list.
ComplaintEditor *openComplaint(qint64 id);

// From the complaint editor's "Work Order(s)" tab: "Add a Work Order".
WorkOrderEditor *addWorkOrderFromComplaint(ComplaintEditor *complaint);

// Opens the list on every street and views the work order of that number.
WorkOrderEditor *viewFromList(qint64 number);

// Replaces a line edit's text by typing, as a clerk does.
void retype(QWidget *box, const QString &text);

// Chooses the entry of a code list whose code is given.
void chooseCode(QComboBox *list, const QVariant &code);

// The rows of a grid in order, as work-order numbers.
QList<qint64> listedNumbers(ui::DataGrid *grid);

// Shows the scan window and waits until it is the active one.
ScanCloseWindow *openScanWindow();
// The scan box (txtScan).
QLineEdit *scanBox(ScanCloseWindow *window);
// What a scanner does: the digits, then Enter, into the scan box.
void scan(ScanCloseWindow *window, const QString &digits);
// The same from a scanner faster than the window: the keys wait in the queue.
void postScan(ScanCloseWindow *window, const QString &digits);
// The scan box has the focus, is empty, and the green light shows.
bool readyToScan(ScanCloseWindow *window);
// Copies the scan window's sounds from resources/ beside the data.
void addSoundFiles(const DataFolder &folder,
                   const QStringList &names = {QStringLiteral("beep.wav"),
                                               QStringLiteral("error.wav")});

} // namespace korva::test

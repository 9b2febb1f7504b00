// The status dialog, opened by a right click on the complaint search list.
#include "complaints/complaintlist.h"
#include "complaints/complaintstatusdialog.h"
#include "complaintsupport.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/streetfilter.h"
#include "ui/windowregistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// The time the tests expect the fixture's clock to give: saves stamp LastUpdated with it, and a
// complaint with no stored inspection date opens the picker at the same moment.
const QString kNowText = u"2026-03-11 10:30:00"_s;

// What the dialog showed when it opened.
struct Seen {
    // Stays false when the timer finds no visible dialog, which is how noDialogWithoutRow tells
    // that nothing opened.
    bool opened = false;
    QString title;
    QString label1;
    QString label2;
    // Starts at -2 so an unread value can't be taken for -1, which chosenStatus gives when no
    // status option is checked.
    int option = -2;
    bool ticked = false;
    bool pickerVisible = false;
    QDateTime picker;
    // The captions of the optStatus buttons, in the order optionGroup returns them.
    QStringList captions;
};

// Right-clicks a row of the list; while the modal dialog is up, records what
// it shows and then lets the clerk's actions run.
Seen rightClickRow(ComplaintList *list, int row,
                   const std::function<void(ComplaintStatusDialog *)> &act)
{
    // Filled by the timer lambda through its reference capture, so it is only complete once the
    // right click and processEvents below have returned.
    Seen seen;
    // Queued before the click: the dialog is modal, so its own event loop runs this zero-delay
    // timer while the dialog is up. Queued after the click, it would only fire once the dialog had
    // closed.
    QTimer::singleShot(0, list, [&] {
        auto *dialog = windows::loaded<ComplaintStatusDialog>();
        // A deleted row or an empty list opens no dialog; returning here leaves seen.opened false
        // and never runs act.
        if (!dialog || !dialog->isVisible())
            return;
        seen.opened = true;
        seen.title = dialog->windowTitle();
        seen.label1 = test::control<QLabel>(dialog, u"Label1"_s)->text();
        seen.label2 = test::control<QLabel>(dialog, u"Label2"_s)->text();
        // Read before act runs, so it is the status the dialog preselected from the row, not the
        // clerk's later choice.
        seen.option = dialog->chosenStatus();
        seen.ticked = test::control<QCheckBox>(dialog, u"Check1"_s)->isChecked();
        seen.pickerVisible = test::control<ui::DatePicker>(dialog, u"DTPicker1"_s)->isVisible();
        seen.picker = test::control<ui::DatePicker>(dialog, u"DTPicker1"_s)->dateTime();
        for (QRadioButton *option : test::optionGroup(dialog, u"optStatus"_s))
            seen.captions << option->text();
        // Runs last so the recorded values are the ones shown on opening; act has to end the
        // dialog somehow, by Done, Cancel, a key or close, or the modal loop would not return.
        act(dialog);
    });
    // The status dialog opens from a right click on a grid row; rightClickPicksTheRow shows the
    // clicked row becomes current first.
    test::clickRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), row, Qt::RightButton);
    // When no modal loop opened, this is what lets the queued timer run before seen is returned.
    QCoreApplication::processEvents();
    return seen;
}

// Chooses optAddress(0) so the grid shows the stored complaints; tests that add one complaint then
// find it at row 0.
ComplaintList *listAllStreets()
{
    auto *list = test::openComplaintList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    return list;
}

// Every complaint here is at " 12B " MAIN ST; the blanks let opensOnRow see the dialog trim them
// to "12B MAIN ST". LastUpdated is set ahead of kNowText so a test can tell whether a save stamped
// it.
qint64 complaint(test::DataFolder &data, const QVariant &status, const QVariant &inspection)
{
    return test::addComplaint(data, {{u"Street"_s, u"MAIN ST"_s},
                                     {u"Address_Num"_s, u" 12B "_s},
                                     {u"Complaint_Date"_s, u"2026-02-01 10:00:00"_s},
                                     {u"Status"_s, status},
                                     {u"Inspection_Date"_s, inspection},
                                     {u"LastUpdated"_s, u"2026-02-01 10:00:00"_s}});
}

// A null QVariant typed as a string, used wherever a column should be stored as NULL; a stored
// Inspection_Date made from it reads back as null.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

} // namespace

// Each private slot runs as a test case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestComplaintStatus : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void opensOnRow_data();
    void opensOnRow();
    void done_data();
    void done();
    void tickingShowsPickerAtNow();
    void closeBoxWritesNothing();
    void keysAndCancel_data();
    void keysAndCancel();
    void saveFailureKeepsRow();
    void rightClickPicksTheRow();
    void noDialogWithoutRow();
};

void TestComplaintStatus::opensOnRow_data()
{
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QVariant>("inspection");
    QTest::addColumn<int>("option");
    // The option column is what chosenStatus should give: the stored code when it is 0 to 5, else
    // -1 for "7", "X" or a missing status, so no option is checked.
    QTest::newRow("needs WO, no date") << QVariant(u"3"_s) << kNull << 3;
    QTest::newRow("closed, inspected")
        << QVariant(u"5"_s) << QVariant(u"2026-02-20 09:15:00"_s) << 5;
    QTest::newRow("not inspected") << QVariant(u"0"_s) << kNull << 0;
    QTest::newRow("outside 0 to 5") << QVariant(u"7"_s) << kNull << -1;
    QTest::newRow("not a number") << QVariant(u"X"_s) << kNull << -1;
    QTest::newRow("no status") << kNull << kNull << -1;
}

void TestComplaintStatus::opensOnRow()
{
    QFETCH(QVariant, status);
    QFETCH(QVariant, inspection);
    QFETCH(int, option);
    const qint64 id = complaint(fixture.data(), status, inspection);
    auto *list = listAllStreets();
    const Seen seen =
        rightClickRow(list, 0, [](ComplaintStatusDialog *dialog) { dialog->close(); });
    QVERIFY(seen.opened);
    QCOMPARE(seen.title, u"Change Complaint Status"_s);
    QCOMPARE(seen.label1, u"Complaint # %1"_s.arg(id));
    QCOMPARE(seen.label2, u"12B MAIN ST"_s);
    QCOMPARE(seen.option, option);
    QCOMPARE(seen.captions,
             (QStringList{u"0. Not Inspected"_s, u"1. Inspected, Not a public tree"_s,
                          u"2. Inspected, No Action Necessary"_s, u"3. Inspected, Needs WO(s)"_s,
                          u"4. Inspected, Status Undetermined"_s, u"5. Closed"_s}));
    // The box is ticked exactly when an inspection date is stored, and the picker is visible
    // exactly when the box is ticked.
    QCOMPARE(seen.ticked, !inspection.isNull());
    QCOMPARE(seen.pickerVisible, !inspection.isNull());
    // With no stored date the picker starts at kNowText's moment; otherwise it shows the stored
    // date, such as 09:15 for the "closed, inspected" row.
    if (inspection.isNull())
        QCOMPARE(seen.picker, QDateTime(QDate(2026, 3, 11), QTime(10, 30)));
    else
        QCOMPARE(seen.picker, QDateTime(QDate(2026, 2, 20), QTime(9, 15)));
    // QTRY_ polls because the dialog unloads some time after close returns.
    QTRY_VERIFY(!windows::loaded<ComplaintStatusDialog>());
}

void TestComplaintStatus::done_data()
{
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QVariant>("inspection");
    QTest::addColumn<int>("choose");
    QTest::addColumn<int>("tick"); // -1 leave, 0 untick, 1 tick
    QTest::addColumn<QString>("storedStatus");
    QTest::addColumn<QVariant>("storedInspection");
    // Worked row: status 3 with no date, option 5 clicked, box left alone, so "5" is stored with a
    // null date. In "out of range kept" nothing is clicked and "7" stays, yet Done still stamps
    // LastUpdated.
    QTest::newRow("needs WO to closed, no date")
        << QVariant(u"3"_s) << kNull << 5 << -1 << u"5"_s << kNull;
    QTest::newRow("untick clears the date")
        << QVariant(u"3"_s) << QVariant(u"2026-02-20 09:15:00"_s) << -1 << 0 << u"3"_s << kNull;
    QTest::newRow("keeping the date") << QVariant(u"0"_s) << QVariant(u"2026-02-20 09:15:00"_s) << 2
                                      << -1 << u"2"_s << QVariant(u"2026-02-20 09:15:00"_s);
    QTest::newRow("out of range kept when nothing chosen")
        << QVariant(u"7"_s) << kNull << -1 << -1 << u"7"_s << kNull;
    QTest::newRow("out of range replaced when chosen")
        << QVariant(u"7"_s) << kNull << 1 << -1 << u"1"_s << kNull;
}

void TestComplaintStatus::done()
{
    QFETCH(QVariant, status);
    QFETCH(QVariant, inspection);
    QFETCH(int, choose);
    QFETCH(int, tick);
    QFETCH(QString, storedStatus);
    QFETCH(QVariant, storedInspection);
    const qint64 id = complaint(fixture.data(), status, inspection);
    auto *list = listAllStreets();
    const Seen seen = rightClickRow(list, 0, [&](ComplaintStatusDialog *dialog) {
        if (choose >= 0)
            test::clickOption(test::control<QRadioButton>(dialog, u"optStatus(%1)"_s.arg(choose)));
        // Clicks the box only when its state differs from the wanted one: "untick clears the date"
        // opens ticked because a date is stored, wants 0, so one click unticks it.
        if (tick >= 0 && test::control<QCheckBox>(dialog, u"Check1"_s)->isChecked() != (tick == 1))
            test::clickOption(test::control<QCheckBox>(dialog, u"Check1"_s));
        test::click(dialog, u"cmdDone"_s);
    });
    QVERIFY(seen.opened);
    QTRY_VERIFY(!windows::loaded<ComplaintStatusDialog>());
    QCOMPARE(test::storedComplaint(fixture.data(), u"Status"_s, id).toString(), storedStatus);
    // Null-ness is compared first, since a null stored date has no value to compare with
    // storedInspection.
    QCOMPARE(test::storedComplaint(fixture.data(), u"Inspection_Date"_s, id).isNull(),
             storedInspection.isNull());
    if (!storedInspection.isNull())
        QCOMPARE(test::storedComplaint(fixture.data(), u"Inspection_Date"_s, id), storedInspection);
    // Done stamps LastUpdated with kNowText in every row, even where status and date end as they
    // were.
    QCOMPARE(test::storedComplaint(fixture.data(), u"LastUpdated"_s, id).toString(), kNowText);
    // The list shows the row's new values.
    QCOMPARE(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->currentValue(u"Status"_s).toString(),
             storedStatus);
}

void TestComplaintStatus::tickingShowsPickerAtNow()
{
    const qint64 id = complaint(fixture.data(), u"0"_s, kNull);
    auto *list = listAllStreets();
    bool shownAfterTick = false;
    bool hiddenAfterUntick = false;
    // Tick, untick, tick again: the picker follows the box each time, and the final tick with no
    // stored date saves kNowText as the inspection date while the status, never clicked, stays
    // "0".
    rightClickRow(list, 0, [&](ComplaintStatusDialog *dialog) {
        test::clickOption(test::control<QCheckBox>(dialog, u"Check1"_s));
        shownAfterTick = test::control<ui::DatePicker>(dialog, u"DTPicker1"_s)->isVisible();
        test::clickOption(test::control<QCheckBox>(dialog, u"Check1"_s));
        hiddenAfterUntick = !test::control<ui::DatePicker>(dialog, u"DTPicker1"_s)->isVisible();
        test::clickOption(test::control<QCheckBox>(dialog, u"Check1"_s));
        test::click(dialog, u"cmdDone"_s);
    });
    QVERIFY(shownAfterTick);
    QVERIFY(hiddenAfterUntick);
    QTRY_VERIFY(!windows::loaded<ComplaintStatusDialog>());
    QCOMPARE(test::storedComplaint(fixture.data(), u"Inspection_Date"_s, id).toString(), kNowText);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Status"_s, id).toString(), u"0"_s);
}

void TestComplaintStatus::closeBoxWritesNothing()
{
    const qint64 id = complaint(fixture.data(), u"3"_s, kNull);
    auto *list = listAllStreets();
    // Choices are made, then the window's close is used instead of Done: status "3", the null date
    // and the earlier LastUpdated all stay.
    const Seen seen = rightClickRow(list, 0, [](ComplaintStatusDialog *dialog) {
        test::clickOption(test::control<QRadioButton>(dialog, u"optStatus(5)"_s));
        test::clickOption(test::control<QCheckBox>(dialog, u"Check1"_s));
        dialog->close();
    });
    QVERIFY(seen.opened);
    QTRY_VERIFY(!windows::loaded<ComplaintStatusDialog>());
    QCOMPARE(test::storedComplaint(fixture.data(), u"Status"_s, id).toString(), u"3"_s);
    QVERIFY(test::storedComplaint(fixture.data(), u"Inspection_Date"_s, id).isNull());
    QCOMPARE(test::storedComplaint(fixture.data(), u"LastUpdated"_s, id).toString(),
             u"2026-02-01 10:00:00"_s);
}

void TestComplaintStatus::keysAndCancel_data()
{
    QTest::addColumn<int>("key");       // 0: the Cancel button itself
    QTest::addColumn<bool>("onButton"); // the key goes to the focused Cancel button
    QTest::addColumn<QString>("storedStatus");
    // Return and keypad Enter on the radio button press Done and store "5"; Return on a focused
    // Cancel presses Cancel, as Escape and a click on Cancel do, leaving "3".
    QTest::newRow("Enter presses Done") << int(Qt::Key_Return) << false << u"5"_s;
    QTest::newRow("keypad Enter presses Done") << int(Qt::Key_Enter) << false << u"5"_s;
    QTest::newRow("Enter on Cancel presses Cancel") << int(Qt::Key_Return) << true << u"3"_s;
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << false << u"3"_s;
    QTest::newRow("Cancel button") << 0 << false << u"3"_s;
}

void TestComplaintStatus::keysAndCancel()
{
    QFETCH(int, key);
    QFETCH(bool, onButton);
    QFETCH(QString, storedStatus);
    const qint64 id = complaint(fixture.data(), u"3"_s, kNull);
    auto *list = listAllStreets();
    QString cancelCaption;
    const Seen seen = rightClickRow(list, 0, [&](ComplaintStatusDialog *dialog) {
        cancelCaption = test::control<QPushButton>(dialog, u"cmdCancel"_s)->text();
        // Option 5 is clicked in every row, so storedStatus shows whether the key saved it.
        test::clickOption(test::control<QRadioButton>(dialog, u"optStatus(5)"_s));
        QWidget *target = test::control<QRadioButton>(dialog, u"optStatus(5)"_s);
        if (onButton) {
            test::control<QPushButton>(dialog, u"cmdCancel"_s)->setFocus();
            target = test::control<QPushButton>(dialog, u"cmdCancel"_s);
        }
        // key 0 sends no key; the Cancel button is clicked instead.
        if (key)
            QTest::keyClick(target, Qt::Key(key));
        else
            test::click(dialog, u"cmdCancel"_s);
    });
    QVERIFY(seen.opened);
    QCOMPARE(cancelCaption, u"Cancel"_s);
    QTRY_VERIFY(!windows::loaded<ComplaintStatusDialog>());
    QCOMPARE(test::storedComplaint(fixture.data(), u"Status"_s, id).toString(), storedStatus);
    // LastUpdated moves to kNowText only in the rows where the status was saved.
    QCOMPARE(test::storedComplaint(fixture.data(), u"LastUpdated"_s, id).toString(),
             storedStatus == u"3"_s ? u"2026-02-01 10:00:00"_s : kNowText);
}

void TestComplaintStatus::saveFailureKeepsRow()
{
    const qint64 id = complaint(fixture.data(), u"3"_s, kNull);
    auto *list = listAllStreets();
    bool stayedOpen = false;
    int chosenAfter = -2;
    QString message;
    {
        // Holding a write lock on the database makes the Done save fail; the lock is released when
        // the block ends, after the dialog has been closed.
        test::WriteLock lock(fixture.data().korva());
        QVERIFY(lock.isHeld());
        // Answers the error box the failed save shows, so it does not hold up the test; its text
        // is read back through script::last.
        ui::script::queueAnswer(ui::Answer::Ok);
        rightClickRow(list, 0, [&](ComplaintStatusDialog *dialog) {
            test::clickOption(test::control<QRadioButton>(dialog, u"optStatus(5)"_s));
            test::click(dialog, u"cmdDone"_s);
            // Read right after the Done click: the dialog stays up with option 5 still chosen, so
            // the clerk can try again.
            stayedOpen = dialog->isVisible();
            chosenAfter = dialog->chosenStatus();
            message = ui::script::last().text;
            dialog->close();
        });
    }
    QVERIFY(stayedOpen);
    QCOMPARE(chosenAfter, 5);
    // startsWith allows more text after the fixed sentence; on failure the whole message is
    // printed.
    QVERIFY2(message.startsWith(u"The status could not be saved; the complaint is as it was."_s),
             qPrintable(message));
    QCOMPARE(test::storedComplaint(fixture.data(), u"Status"_s, id).toString(), u"3"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"LastUpdated"_s, id).toString(),
             u"2026-02-01 10:00:00"_s);
}

void TestComplaintStatus::rightClickPicksTheRow()
{
    // Three complaints, all at status 0; only the second is changed.
    complaint(fixture.data(), u"0"_s, kNull);
    const qint64 second = complaint(fixture.data(), u"0"_s, kNull);
    complaint(fixture.data(), u"0"_s, kNull);
    auto *list = listAllStreets();
    // Row 0 is current before the click, so a dialog for the second complaint shows the right
    // click moved the current row.
    QCOMPARE(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->currentRow(), 0);
    const Seen seen = rightClickRow(list, 1, [](ComplaintStatusDialog *dialog) {
        test::clickOption(test::control<QRadioButton>(dialog, u"optStatus(4)"_s));
        test::click(dialog, u"cmdDone"_s);
    });
    QCOMPARE(seen.label1, u"Complaint # %1"_s.arg(second));
    QTRY_VERIFY(!windows::loaded<ComplaintStatusDialog>());
    // Statuses joined in Complaint_ID order: "040" means only the middle complaint got status 4.
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT group_concat(Status, '') FROM "
                         "(SELECT Status FROM Complaints ORDER BY Complaint_ID)"_s)
                 .toString(),
             u"040"_s);
    QCOMPARE(test::currentComplaint(list), second);
}

void TestComplaintStatus::noDialogWithoutRow()
{
    const qint64 id = complaint(fixture.data(), u"0"_s, kNull);
    auto *list = listAllStreets();
    // The row went away behind the list's back: nothing opens, nothing is said.
    fixture.data().exec(u"DELETE FROM Complaints WHERE Complaint_ID=?"_s, {id});
    // The grid still shows row 0 but the complaint is gone, so the timer finds no dialog; no box
    // is shown and the list stays visible.
    Seen seen = rightClickRow(list, 0, [](ComplaintStatusDialog *dialog) { dialog->close(); });
    QVERIFY(!seen.opened);
    QTRY_VERIFY(!windows::loaded<ComplaintStatusDialog>());
    QVERIFY(list->isVisible());

    // An empty list opens nothing either.
    test::clickOption(test::control<QRadioButton>(list, u"optStatus(2)"_s));
    // Status option 2 on the list matches no stored complaint, since the only one was deleted, so
    // the grid is hidden and a right click at row 0 opens nothing.
    QVERIFY(!test::control<ui::DataGrid>(list, u"DBGrid1"_s)->isVisible());
    seen = rightClickRow(list, 0, [](ComplaintStatusDialog *dialog) { dialog->close(); });
    QVERIFY(!seen.opened);
    QVERIFY(!windows::loaded<ComplaintStatusDialog>());
}

QTEST_MAIN(TestComplaintStatus)
#include "tst_complaintstatus.moc"

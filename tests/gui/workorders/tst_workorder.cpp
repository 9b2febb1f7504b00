// The work-order editor, opened from the complaint editor and from the
// work-order list as a clerk does.
#include "complaints/complainteditor.h"
#include "data/recordsource.h"
#include "data/values.h"
#include "inventory/inventorysearch.h"
#include "printwo/workorderprintwindow.h"
#include "ui/codecombo.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/richtextbox.h"
#include "ui/windowregistry.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderlist.h"
#include "workordersupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// A new work order on the MAIN ST complaint, opened from its editor.
WorkOrderEditor *newWorkOrder(test::DataFolder &data, qint64 *complaintId = nullptr)
{
    // The MAIN ST complaint needs the crews in place, so they are added first. The complaint's id
    // is passed back through complaintId when the caller asks for it.
    test::addCrews(data);
    const qint64 id = test::mainStreetComplaint(data);
    if (complaintId)
        *complaintId = id;
    auto *complaint = test::openComplaint(id);
    // Returns null when the complaint editor does not open, so callers only need to check the
    // editor they get back.
    return complaint ? test::addWorkOrderFromComplaint(complaint) : nullptr;
}

// Fills what Save and Exit needs: priority 2 and crew 7.
void fillRequired(WorkOrderEditor *editor)
{
    // Priority 2 and crew 7 are the two codes Save and Exit requires. Every test that reaches a
    // successful save calls this first.
    test::chooseCode(test::control<ui::CodeComboBox>(editor, u"dbcmbPriority"_s), 2);
    test::chooseCode(test::control<ui::CodeComboBox>(editor, u"dbCmbCrew"_s), 7);
}

// Leaves a box with Tab, as a clerk does.
void typeAndLeave(QLineEdit *box, const QString &text)
{
    // Tab moves focus out of the box, which runs what happens on leaving it, such as recalculating
    // staff hours; retype alone does not trigger that.
    test::retype(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

qint64 count(test::DataFolder &data)
{
    // Counts every work-order row, which is how the tests check that cancel, failure and
    // missing-information paths store nothing.
    return data.scalar(u"SELECT COUNT(*) FROM WorkOrders"_s).toLongLong();
}

} // namespace

// Each slot opens the editor the way a clerk does, from a complaint or from the list. Slots ending
// in _data provide the rows that the slot of the same name fetches with QFETCH.
class TestWorkOrderEditor : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void addModeStartsFromComplaint();
    void captions();
    void saveNewWorkOrderAndReturn();
    void missingInformation_data();
    void missingInformation();
    void staffHours_data();
    void staffHours();
    void numberBoxKeys_data();
    void numberBoxKeys();
    void numbersStoredAsNumbers_data();
    void numbersStoredAsNumbers();
    void cancelAddingStoresNothing();
    void closeBoxWhileAdding_data();
    void closeBoxWhileAdding();
    void viewFromListAndSave();
    void viewFromComplaint();
    void cancelEditing_data();
    void cancelEditing();
    void keyboardLeavesAsTheButtons_data();
    void keyboardLeavesAsTheButtons();
    void completedToggle();
    void completedChangedAtAnotherDesk();
    void inventoryButton_data();
    void inventoryButton();
    void printSavesFirst();
    void saveFailureKeepsEverything_data();
    void saveFailureKeepsEverything();
    void lengthsAndTextKeptExactly();
    void unknownCodesKept();
    void workOrderGoneMeanwhile();
    void changedAtAnotherDesk_data();
    void changedAtAnotherDesk();
};

void TestWorkOrderEditor::addModeStartsFromComplaint()
{
    qint64 id = 0;
    auto *editor = newWorkOrder(fixture.data(), &id);
    QVERIFY(editor);
    // Adding a work order hides the complaint editor it was opened from.
    QVERIFY(!windows::loaded<ComplaintEditor>()->isVisible());
    QCOMPARE(editor->windowTitle(), u"Adding a WorkOrder"_s);
    QVERIFY(editor->isAdding());
    // Street, address number and complaint number are copied from the MAIN ST complaint. The
    // nearest intersection comes from it as ELM ST.
    QCOMPARE(test::control<QLabel>(editor, u"lblStreet"_s)->text(), u"MAIN ST"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblAddress_Num"_s)->text(), u"12"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblComplaintNum"_s)->text(), QString::number(id));
    QCOMPARE(test::control<QLineEdit>(editor, u"txtNMI"_s)->text(), u"ELM ST"_s);
    // The start date is the tests' today, 2026-03-11.
    QCOMPARE(test::control<ui::DatePicker>(editor, u"dtPickerJobStart"_s)->date(),
             QDate(2026, 3, 11));
    // The reinspection date is ticked and set 30 days on: the 20 days left in March plus 10 give
    // 2026-04-10.
    QVERIFY(
        test::control<ui::CheckableDatePicker>(editor, u"dtPickerReinspectionDate"_s)->isChecked());
    QCOMPARE(test::control<ui::CheckableDatePicker>(editor, u"dtPickerReinspectionDate"_s)
                 ->dateTime()
                 .date(),
             QDate(2026, 4, 10));
    // A new work order starts with 0 staff and 0.5 work days, so the hours are 0 × 0.5 = 0.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtNumStaff"_s)->text(), u"0"_s);
    QCOMPARE(test::control<QLineEdit>(editor, u"txtWorkDays"_s)->text(), u"0.5"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblStaffHours"_s)->text(), u"0"_s);
    QCOMPARE(test::control<QTabWidget>(editor, u"SSTab1"_s)->currentIndex(), 0);
    // While adding, the work-order number, Completed, Print and the frame are hidden. captions()
    // checks the same controls are visible when viewing a stored work order.
    for (QWidget *hidden :
         {static_cast<QWidget *>(test::control<QPushButton>(editor, u"cmdPrint"_s)),
          static_cast<QWidget *>(test::control<QFrame>(editor, u"Shape1(0)"_s)),
          static_cast<QWidget *>(test::control<QLabel>(editor, u"lblWONumberCaption"_s)),
          static_cast<QWidget *>(test::control<QLineEdit>(editor, u"txtWONumber"_s)),
          static_cast<QWidget *>(test::control<QCheckBox>(editor, u"chkCompleted"_s)),
          static_cast<QWidget *>(test::control<QLabel>(editor, u"lblClosed"_s))})
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    // Priorities begin with their code; crews with the blank str() gives.
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbcmbPriority"_s)->itemText(0),
             u"1 - High"_s);
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbCmbCrew"_s)->itemText(0),
             u" 7 - Tree Crew A"_s);
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbCmbCrew"_s)->itemText(1),
             u" 12 - Green Contractors"_s);
    // Neither code is chosen yet, which is why missingInformation can leave them empty.
    QVERIFY(test::control<ui::CodeComboBox>(editor, u"dbcmbPriority"_s)->code().isNull());
    QVERIFY(test::control<ui::CodeComboBox>(editor, u"dbCmbCrew"_s)->code().isNull());
    // Nothing is stored until Save and Exit.
    QCOMPARE(count(fixture.data()), 0);
}

void TestWorkOrderEditor::captions()
{
    test::addCrews(fixture.data());
    test::mainStreetComplaint(fixture.data());
    const qint64 number = test::workOrder(fixture.data());
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"View/Edit a Work Order"_s);
    // Each pair holds the text as shown and the text expected. The wording is compared exactly,
    // including spelling, double spaces and trailing spaces.
    const QList<std::pair<QString, QString>> texts = {
        {test::control<QLabel>(editor, u"lblWONumberCaption"_s)->text(), u"Work Order Number"_s},
        {test::control<QLabel>(editor, u"lblComplaintNumCaption"_s)->text(), u"Compliant Number"_s},
        {test::control<QGroupBox>(editor, u"frameLocation"_s)->title(),
         u"Location of Damaged Tree (Street #/Name)"_s},
        {test::control<QLabel>(editor, u"lblNMICaption"_s)->text(), u"NMI"_s},
        {test::control<QLineEdit>(editor, u"txtNMI"_s)->toolTip(), u"Nearest Major Intersection"_s},
        {test::control<QGroupBox>(editor, u"frameEstimate"_s)->title(),
         u"Estimated Start Date / Duration"_s},
        {test::control<QLabel>(editor, u"lblWorkDaysCaption"_s)->text(), u"# Work Days"_s},
        {test::control<QLabel>(editor, u"lblPriorityCaption"_s)->text(), u"Priority"_s},
        {test::control<QLabel>(editor, u"lblCrewCaption"_s)->text(),
         u"Assign to: (crew/contract)"_s},
        {test::control<QLabel>(editor, u"lblReinspectionCaption"_s)->text(),
         u"Reinspection Date"_s},
        {test::control<QLabel>(editor, u"lblReinspectionNote"_s)->text(),
         u"(Make sure the box is UNCHECKED to set NO Reinspection Date)"_s},
        {test::control<QLabel>(editor, u"lblLocalIDCaption"_s)->text(), u"Local ID #"_s},
        {test::control<QCheckBox>(editor, u"chkStormDamage"_s)->text(), u"Storm Damage"_s},
        {test::control<QCheckBox>(editor, u"chkCompleted"_s)->text(), u"WO Completed (Closed)"_s},
        {test::control<QLabel>(editor, u"lblClosed"_s)->text(), u"Date Closed: "_s},
        {test::control<QPushButton>(editor, u"cmdSave"_s)->text(), u"&Save and Exit"_s},
        {test::control<QPushButton>(editor, u"cmdCancel"_s)->text(), u"&Cancel"_s},
        {test::control<QPushButton>(editor, u"cmdPrint"_s)->text(), u"&Print this WO"_s},
        {test::control<QTabWidget>(editor, u"SSTab1"_s)->tabText(0), u"Details"_s},
        {test::control<QTabWidget>(editor, u"SSTab1"_s)->tabText(1), u"Description of Job/Notes"_s},
        {test::control<QGroupBox>(editor, u"frameWorkType"_s)->title(), u"Work Type"_s},
        {test::control<QGroupBox>(editor, u"frameEquipment"_s)->title(),
         u"Equipment/Personnel  Needed "_s},
        {test::control<QLabel>(editor, u"lblNumStaffCaption"_s)->text(), u"# Staff Needed"_s},
        {test::control<QLabel>(editor, u"lblStaffHoursCaption"_s)->text(),
         u"Calculated Staff Hrs. (work days x # staff)"_s},
        {test::control<QLabel>(editor, u"lblPELOCaption"_s)->text(),
         u"PELO ID's for Affected Trees (if known) - separate with commas (max of 15)"_s},
        {test::control<QPushButton>(editor, u"cmdPELO"_s)->text(),
         u"Look for potential tree matches in PELO"_s},
    };
    // QCOMPARE stops the test at the first pair that differs.
    for (const auto &[shown, expected] : texts)
        QCOMPARE(shown, expected);
    // The nine work-type boxes are found by their indexed names, chkWorkType(0) to chkWorkType(8).
    QStringList workTypes;
    for (int i = 0; i < 9; ++i)
        workTypes << test::control<QCheckBox>(editor, u"chkWorkType(%1)"_s.arg(i))->text();
    QCOMPARE(workTypes, (QStringList{u"Prune/Trim"_s, u"Remove"_s, u"Plant"_s, u"Stump Grind"_s,
                                     u"Fertilize"_s, u"Mulch"_s, u"Cable/Brace"_s,
                                     u"Other1 (see Note)"_s, u"Other2 (see Note)"_s}));
    // The ten equipment boxes are found the same way, chkEquipment(0) to chkEquipment(9).
    QStringList equipment;
    for (int i = 0; i < 10; ++i)
        equipment << test::control<QCheckBox>(editor, u"chkEquipment(%1)"_s.arg(i))->text();
    QCOMPARE(
        equipment,
        (QStringList{u"Chipper"_s, u"Crew"_s, u"Stump Grinder"_s, u"Dump/Pickup Truck"_s,
                     u"Aerial Lift/Skyworker"_s, u"Police Detail"_s, u"Overhead Electric Wire"_s,
                     u"Overhead - other"_s, u"Contract (see note)"_s, u"Other (see Note)"_s}));
    // The indexed names are used exactly as written, parentheses included.
    QCOMPARE(test::control<QCheckBox>(editor, u"chkWorkType(3)"_s)->objectName(),
             u"chkWorkType(3)"_s);
    QCOMPARE(test::control<QCheckBox>(editor, u"chkEquipment(9)"_s)->objectName(),
             u"chkEquipment(9)"_s);
    // Viewing a stored work order shows the controls that adding hides.
    for (QWidget *shown :
         {static_cast<QWidget *>(test::control<QPushButton>(editor, u"cmdPrint"_s)),
          static_cast<QWidget *>(test::control<QFrame>(editor, u"Shape1(0)"_s)),
          static_cast<QWidget *>(test::control<QLineEdit>(editor, u"txtWONumber"_s)),
          static_cast<QWidget *>(test::control<QCheckBox>(editor, u"chkCompleted"_s))})
        QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));
    QCOMPARE(test::control<QLineEdit>(editor, u"txtWONumber"_s)->text(), QString::number(number));
    // The seeded work order has 2 staff and 1.5 work days, so the label shows 2 × 1.5 = 3 hours.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtNumStaff"_s)->text(), u"2"_s);
    QCOMPARE(test::control<QLineEdit>(editor, u"txtWorkDays"_s)->text(), u"1.5"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblStaffHours"_s)->text(), u"3"_s);
}

void TestWorkOrderEditor::saveNewWorkOrderAndReturn()
{
    qint64 id = 0;
    auto *editor = newWorkOrder(fixture.data(), &id);
    QVERIFY(editor);
    fillRequired(editor);
    // Leaving the staff box recalculates the hours: 3 staff × 0.5 days = 1.5.
    typeAndLeave(test::control<QLineEdit>(editor, u"txtNumStaff"_s), u"3"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblStaffHours"_s)->text(), u"1.5"_s);
    // The indices follow the stored columns' order: work type 0 is Prune and 3 is StumpGrind, and
    // equipment 0 is Chipper and 7 is Overhead_Other.
    test::control<QCheckBox>(editor, u"chkWorkType(0)"_s)->click();  // Prune
    test::control<QCheckBox>(editor, u"chkWorkType(3)"_s)->click();  // StumpGrind
    test::control<QCheckBox>(editor, u"chkEquipment(0)"_s)->click(); // Chipper
    test::control<QCheckBox>(editor, u"chkEquipment(7)"_s)->click(); // Overhead_Other
    test::control<QCheckBox>(editor, u"chkStormDamage"_s)->click();
    // Unticking the reinspection date stores NULL instead of a date.
    test::control<ui::CheckableDatePicker>(editor, u"dtPickerReinspectionDate"_s)
        ->setChecked(false);
    test::retype(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"PO-4411"_s);
    test::retype(test::control<QLineEdit>(editor, u"txtPELO"_s), u"00012345678, 00012345679"_s);

    // Answers the "Work Order # 1 created" box that a successful save shows.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"New Work Order"_s, u"Work Order # 1 created"_s,
                      ui::Icon::Information);
    // The editor closes after the box, so the test waits for it to be gone before reading the
    // stored row.
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());

    auto &data = fixture.data();
    QCOMPARE(count(data), 1);
    QCOMPARE(test::woColumn(data, u"ComplaintNumber"_s, 1).toString(), QString::number(id));
    // typeof() reports how the stored value is typed. The complaint number is stored as text, not
    // as a number.
    QCOMPARE(test::woColumn(data, u"typeof(ComplaintNumber)"_s, 1).toString(), u"text"_s);
    QCOMPARE(test::woColumn(data, u"Street"_s, 1).toString(), u"MAIN ST"_s);
    QCOMPARE(test::woColumn(data, u"Address_Num"_s, 1).toString(), u"12"_s);
    QCOMPARE(test::woColumn(data, u"NMI"_s, 1).toString(), u"ELM ST"_s);
    QCOMPARE(test::woColumn(data, u"Priority"_s, 1).toString(), u"2"_s);
    QCOMPARE(test::woColumn(data, u"CrewCode"_s, 1).toInt(), 7);
    // Only the day is kept for the start date; the time is midnight.
    QCOMPARE(test::woColumn(data, u"StartDate"_s, 1).toString(), u"2026-03-11 00:00:00"_s);
    QVERIFY(test::woColumn(data, u"ReinspectDate"_s, 1).isNull());
    // 0.5 is the default work-days value, stored unchanged.
    QCOMPARE(test::woColumn(data, u"Duration"_s, 1).toDouble(), 0.5);
    QCOMPARE(test::woColumn(data, u"NumberStaff"_s, 1).toInt(), 3);
    QCOMPARE(test::woColumn(data, u"Local_ID"_s, 1).toString(), u"PO-4411"_s);
    QCOMPARE(test::woColumn(data, u"PELO_IDs"_s, 1).toString(), u"00012345678, 00012345679"_s);
    QCOMPARE(test::woColumn(data, u"Completed"_s, 1).toInt(), 0);
    QCOMPARE(test::woColumn(data, u"IsStormDamage"_s, 1).toInt(), 1);
    // `||` joins the nine 0/1 columns in checkbox order. Prune and StumpGrind were ticked, which
    // gives positions 0 and 3 set: 100100000.
    QCOMPARE(test::woColumn(data,
                            u"Prune||Remove||Plant||StumpGrind||Fertilize||Mulch||CableBrace"
                            "||OtherTask1||OtherTask2"_s,
                            1)
                 .toString(),
             u"100100000"_s);
    // The ten equipment columns joined the same way: Chipper at 0 and Overhead_Other at 7 give
    // 1000000100.
    QCOMPARE(test::woColumn(data,
                            u"Chipper||Crew||StumpGrinder||DumpTruck||AerialLift||PoliceDetail"
                            "||OverheadWire||Overhead_Other||Contract||Other_Equip"_s,
                            1)
                 .toString(),
             u"1000000100"_s);

    // Back in the complaint editor, whose list of work orders shows the new one.
    auto *complaint = windows::loaded<ComplaintEditor>();
    QVERIFY(complaint);
    // Saving brings back the complaint editor, on its first tab.
    QTRY_VERIFY(complaint->isActiveWindow());
    QCOMPARE(test::control<QTabWidget>(complaint, u"SSTab1"_s)->currentIndex(), 0);
    // The work orders are on tab 1, where the new number must be listed and Edit WO must be
    // enabled.
    test::control<QTabWidget>(complaint, u"SSTab1"_s)->setCurrentIndex(1);
    QCOMPARE(
        test::gridNumbers(test::control<ui::DataGrid>(complaint, u"DBGrid1"_s), u"WO_Number"_s),
        QList<qint64>{1});
    QVERIFY(test::control<QPushButton>(complaint, u"cmdEditWO"_s)->isEnabled());
}

void TestWorkOrderEditor::missingInformation_data()
{
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("days");
    QTest::addColumn<bool>("priority");
    QTest::addColumn<bool>("crew");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The checks run in the order staff, work days, priority, crew, and only the first gap is
    // reported. With everything empty, only the staff message appears.
    QTest::newRow("no staff, and nothing else either")
        << QString() << QString() << false << false
        << u"Please enter the number of staff required"_s << u"txtNumStaff"_s;
    QTest::newRow("no work days") << u"2"_s << QString() << false << false
                                  << u"Please enter the number of work days required"_s
                                  << u"txtWorkDays"_s;
    // A staff count of "0" counts as entered; an empty box does not.
    QTest::newRow("no priority") << u"0"_s << u"1"_s << false << true
                                 << u"No Priority was specified"_s << u"dbcmbPriority"_s;
    QTest::newRow("no crew") << u"2"_s << u"1"_s << true << false << u"No Crew was assigned"_s
                             << u"dbCmbCrew"_s;
}

void TestWorkOrderEditor::missingInformation()
{
    QFETCH(QString, staff);
    QFETCH(QString, days);
    QFETCH(bool, priority);
    QFETCH(bool, crew);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    test::retype(test::control<QLineEdit>(editor, u"txtNumStaff"_s), staff);
    test::retype(test::control<QLineEdit>(editor, u"txtWorkDays"_s), days);
    if (priority)
        test::chooseCode(test::control<ui::CodeComboBox>(editor, u"dbcmbPriority"_s), 1);
    if (crew)
        test::chooseCode(test::control<ui::CodeComboBox>(editor, u"dbCmbCrew"_s), 12);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    // Exactly one box: checking stops at the first missing value instead of listing them all.
    QCOMPARE(ui::script::shown().size(), 1);
    KORVA_COMPARE_BOX(ui::script::last(), u"Missing Information"_s, message, ui::Icon::Exclamation,
                      ui::Buttons::Ok);
    // Focus moves to the control the message is about, ready for the clerk to fill in.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The editor stays open and nothing is stored.
    QVERIFY(editor->isVisible());
    QCOMPARE(count(fixture.data()), 0);
}

void TestWorkOrderEditor::staffHours_data()
{
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("hours");
    // The label shows staff × work days, with each box read as its leading number. "2x" × 1 gives
    // 2, "-" gives 0, and 4 × .25 gives 1.
    QTest::newRow("3 staff for half a day") << u"3"_s << u"0.5"_s << u"1.5"_s;
    QTest::newRow("whole figures") << u"3"_s << u"2"_s << u"6"_s;
    QTest::newRow("empty staff box") << QString() << u"0.5"_s << u"0"_s;
    QTest::newRow("2x counts as 2") << u"2x"_s << u"1"_s << u"2"_s;
    QTest::newRow("a lone minus") << u"-"_s << u"4"_s << u"0"_s;
    QTest::newRow("leading point") << u"4"_s << u".25"_s << u"1"_s;
    // 3 × 0.1 must show as 0.3, not the longer figure that binary floating point produces for this
    // product.
    QTest::newRow("tenths add up exactly") << u"3"_s << u"0.1"_s << u"0.3"_s;
}

void TestWorkOrderEditor::staffHours()
{
    QFETCH(QString, staff);
    QFETCH(QString, days);
    QFETCH(QString, hours);
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    // Pasted text reaches the boxes whatever the key filter lets through.
    test::control<QLineEdit>(editor, u"txtNumStaff"_s)->setFocus();
    test::control<QLineEdit>(editor, u"txtNumStaff"_s)->setText(staff);
    // Moving focus to the days box makes the staff box recalculate while the days are still the
    // default 0.5. That is why the next check multiplies by 0.5; for "2x" it expects 1.
    test::control<QLineEdit>(editor, u"txtWorkDays"_s)
        ->setFocus(); // leaving the staff box recalculates
    test::control<QLineEdit>(editor, u"txtWorkDays"_s)->setText(days);
    QCOMPARE(test::control<QLabel>(editor, u"lblStaffHours"_s)->text(),
             data::plainNumber(data::val(staff) * 0.5));
    // Leaving the days box recalculates again with the new days, for example 3 × 2 = 6.
    test::control<ui::DatePicker>(editor, u"dtPickerJobStart"_s)->setFocus();
    QCOMPARE(test::control<QLabel>(editor, u"lblStaffHours"_s)->text(), hours);
}

void TestWorkOrderEditor::numberBoxKeys_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("next");
    QTest::newRow("staff") << u"txtNumStaff"_s << u"txtPELO"_s;
    QTest::newRow("work days") << u"txtWorkDays"_s << u"dbcmbPriority"_s;
}

void TestWorkOrderEditor::numberBoxKeys()
{
    QFETCH(QString, box);
    QFETCH(QString, next);
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    auto *line = test::control<QLineEdit>(editor, box);
    QVERIFY(line);
    // The boxes are on tab 0, and a widget on a hidden tab cannot take focus.
    test::control<QTabWidget>(editor, u"SSTab1"_s)->setCurrentIndex(0);
    line->setFocus();
    // Selecting everything makes the typed text replace the default value.
    line->selectAll();
    // The key filter keeps digits, '.' and '-', and drops the letters and the space. The staff box
    // also stops at its 3-character limit, so it keeps "1.-" and rejects the '2', while the days
    // box keeps "1.-2".
    test::typeText(line, u"1a.b-2 "_s);
    QCOMPARE(line->text(), (box == u"txtNumStaff"_s ? u"1.-"_s : u"1.-2"_s));
    // Return acts like Tab, moving focus to the next control instead of putting a line break in
    // the box.
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), next);
    QVERIFY(!line->text().contains(u'\n'));
}

void TestWorkOrderEditor::numbersStoredAsNumbers_data()
{
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("days");
    QTest::addColumn<double>("storedStaff");
    QTest::addColumn<double>("storedDays");
    // Each box is stored as its leading number. "1.5.5" becomes 1.5, and "-" and "." become 0.
    QTest::newRow("half a day") << u"3"_s << u"0.5"_s << 3.0 << 0.5;
    QTest::newRow("stray characters read as their leading number")
        << u"2x"_s << u"1.5.5"_s << 2.0 << 1.5;
    QTest::newRow("no number at all") << u"-"_s << u"."_s << 0.0 << 0.0;
}

void TestWorkOrderEditor::numbersStoredAsNumbers()
{
    QFETCH(QString, staff);
    QFETCH(QString, days);
    QFETCH(double, storedStaff);
    QFETCH(double, storedDays);
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    fillRequired(editor);
    // setText puts characters into the boxes that the key filter would refuse if typed.
    test::control<QLineEdit>(editor, u"txtNumStaff"_s)->setText(staff);
    test::control<QLineEdit>(editor, u"txtWorkDays"_s)->setText(days);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QCOMPARE(test::woColumn(fixture.data(), u"NumberStaff"_s, 1).toDouble(), storedStaff);
    QCOMPARE(test::woColumn(fixture.data(), u"Duration"_s, 1).toDouble(), storedDays);
    // typeof() on the stored duration must not be text, so the value is written as a number.
    QVERIFY(test::woColumn(fixture.data(), u"typeof(Duration)"_s, 1).toString() != u"text"_s);
}

void TestWorkOrderEditor::cancelAddingStoresNothing()
{
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    fillRequired(editor);
    // Something is typed, yet no answer is queued. Cancel while adding closes without asking,
    // which this relies on.
    test::retype(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"typed"_s);
    QVERIFY(test::click(editor, u"cmdCancel"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QCOMPARE(count(fixture.data()), 0);
    // Closing the editor brings back the complaint editor it was opened from.
    QTRY_VERIFY(windows::loaded<ComplaintEditor>()->isVisible());
}

void TestWorkOrderEditor::closeBoxWhileAdding_data()
{
    QTest::addColumn<bool>("typeSomething");
    QTest::addColumn<bool>("chooseCodes");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<int>("stored");
    // Each row says whether something is typed or codes are chosen, which answers to queue,
    // whether the editor stays open, and how many rows end up stored.
    QTest::newRow("nothing typed: closes without a question")
        << false << false << QList<int>{} << false << 0;
    QTest::newRow("typed, No drops it")
        << true << true << QList<int>{int(ui::Answer::No)} << false << 0;
    QTest::newRow("typed, Cancel stays")
        << true << false << QList<int>{int(ui::Answer::Cancel)} << true << 0;
    // Yes tries to save. With no priority, that brings the Missing Information box, answered Ok,
    // and the editor stays open.
    QTest::newRow("typed, Yes without a priority stays")
        << true << false << QList<int>{int(ui::Answer::Yes), int(ui::Answer::Ok)} << true << 0;
    // With the codes chosen, Yes saves. The Ok answers the "created" box.
    QTest::newRow("typed, Yes stores it")
        << true << true << QList<int>{int(ui::Answer::Yes), int(ui::Answer::Ok)} << false << 1;
}

void TestWorkOrderEditor::closeBoxWhileAdding()
{
    QFETCH(bool, typeSomething);
    QFETCH(bool, chooseCodes);
    QFETCH(QList<int>, answers);
    QFETCH(bool, stillOpen);
    QFETCH(int, stored);
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    if (chooseCodes)
        fillRequired(editor);
    if (typeSomething)
        test::retype(test::control<QLineEdit>(editor, u"txtPELO"_s), u"00012345678"_s);
    for (int answer : answers)
        ui::script::queueAnswer(ui::Answer(answer));
    // close() goes through the same close handling as the window's close box.
    editor->close();
    // The number of boxes shown must equal the answers queued, so closing with nothing typed asks
    // nothing.
    QCOMPARE(ui::script::shown().size(), answers.size());
    if (!answers.isEmpty()) {
        // The first box is the question itself, offering Yes, No and Cancel with Yes as the
        // default.
        const auto question = ui::script::shown().constFirst();
        QCOMPARE(question.title, u"Adding a WorkOrder"_s);
        QCOMPARE(question.buttons, ui::Buttons::YesNoCancel);
        QCOMPARE(question.defaultButton, ui::Answer::Yes);
    }
    if (stillOpen) {
        QVERIFY(editor->isVisible());
        // A close that was stopped keeps what was typed.
        QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), u"00012345678"_s);
    } else {
        QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
        QTRY_VERIFY(windows::loaded<ComplaintEditor>()->isVisible());
    }
    QCOMPARE(count(fixture.data()), stored);
    if (stored)
        QCOMPARE(test::woColumn(fixture.data(), u"PELO_IDs"_s, 1).toString(), u"00012345678"_s);
}

void TestWorkOrderEditor::viewFromListAndSave()
{
    test::addCrews(fixture.data());
    test::mainStreetComplaint(fixture.data());
    // The seeded row differs from the defaults so that each value can be traced on screen. It has
    // a null NMI and an RTF note that the editor must keep as it was.
    const qint64 number = test::workOrder(fixture.data(), {{u"Street"_s, u"OAK AVE"_s},
                                                           {u"Address_Num"_s, u"7B"_s},
                                                           {u"ComplaintNumber"_s, u"41"_s},
                                                           {u"NMI"_s, QVariant()},
                                                           {u"Chipper"_s, 1},
                                                           {u"WO_Note"_s, u"{\\rtf1 Kept}"_s}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    auto *list = windows::loaded<WorkOrderList>();
    // Opening the editor from the list hides the list.
    QVERIFY(!list->isVisible());
    QCOMPARE(test::control<QLabel>(editor, u"lblStreet"_s)->text(), u"OAK AVE"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblAddress_Num"_s)->text(), u"7B"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblComplaintNum"_s)->text(), u"41"_s);
    // The null NMI is shown as a single space.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtNMI"_s)->text(), u" "_s); // NullToSpace
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbcmbPriority"_s)->currentText(),
             u"2 - Medium"_s);
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbCmbCrew"_s)->currentText(),
             u" 7 - Tree Crew A"_s);
    QVERIFY(test::control<QCheckBox>(editor, u"chkEquipment(0)"_s)->isChecked());
    QVERIFY(!test::control<QCheckBox>(editor, u"chkCompleted"_s)->isChecked());

    test::retype(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"LOCAL-9"_s);
    test::chooseCode(test::control<ui::CodeComboBox>(editor, u"dbCmbCrew"_s), 12);
    test::control<QCheckBox>(editor, u"chkWorkType(1)"_s)->click();
    test::retype(test::control<QLineEdit>(editor, u"txtNMI"_s), u"PINE ST"_s);
    // Saving without a confirmation box writes only the edited fields over the stored row.
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    auto &data = fixture.data();
    QCOMPARE(test::woColumn(data, u"Local_ID"_s, number).toString(), u"LOCAL-9"_s);
    QCOMPARE(test::woColumn(data, u"CrewCode"_s, number).toInt(), 12);
    QCOMPARE(test::woColumn(data, u"Remove"_s, number).toInt(), 1);
    QCOMPARE(test::woColumn(data, u"NMI"_s, number).toString(), u"PINE ST"_s);
    // Untouched fields are as they were.
    QCOMPARE(test::woColumn(data, u"WO_Note"_s, number).toString(), u"{\\rtf1 Kept}"_s);
    QCOMPARE(test::woColumn(data, u"Duration"_s, number).toDouble(), 1.5);
    QCOMPARE(test::woColumn(data, u"Street"_s, number).toString(), u"OAK AVE"_s);
    // Back in the list, which shows the row as it is now.
    QTRY_VERIFY(list->isVisible());
    // The list shows again with the same row current, and it reads the row as saved: crew 12, not
    // 7.
    QCOMPARE(list->currentNumber().value_or(0), number);
    QCOMPARE(list->currentValue(u"CrewCode"_s).toInt(), 12);
}

void TestWorkOrderEditor::viewFromComplaint()
{
    test::addCrews(fixture.data());
    const qint64 id = test::mainStreetComplaint(fixture.data());
    test::workOrder(fixture.data(), {{u"ComplaintNumber"_s, QString::number(id)}});
    // Two work orders for the same complaint. The second stores a street that differs from the
    // complaint's, to show where the editor takes its location from.
    const qint64 second =
        test::workOrder(fixture.data(), {{u"ComplaintNumber"_s, QString::number(id)},
                                         {u"Street"_s, u"stored street"_s},
                                         {u"Priority"_s, u"3"_s}});
    auto *complaint = test::openComplaint(id);
    QVERIFY(complaint);
    test::control<QTabWidget>(complaint, u"SSTab1"_s)->setCurrentIndex(1);
    QVERIFY(test::control<QPushButton>(complaint, u"cmdEditWO"_s)->isEnabled());
    // Grid row 1 is the second work order, the one Edit WO opens.
    test::clickRow(test::control<ui::DataGrid>(complaint, u"DBGrid1"_s), 1);
    QVERIFY(test::click(complaint, u"cmdEditWO"_s));
    auto *editor = windows::loaded<WorkOrderEditor>();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // The editor returns to the complaint editor that opened it, not to the list.
    QVERIFY(editor->returnWindow() == complaint);
    // The number shown confirms that the row clicked is the one opened.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtWONumber"_s)->text(), QString::number(second));
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbcmbPriority"_s)->currentText(),
             u"3 - Low"_s);
    // The location comes from the complaint.
    QCOMPARE(test::control<QLabel>(editor, u"lblStreet"_s)->text(), u"MAIN ST"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblComplaintNum"_s)->text(), QString::number(id));
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QTRY_VERIFY(complaint->isVisible());
    // Nothing was edited, so nothing changed.
    QCOMPARE(test::woColumn(fixture.data(), u"Street"_s, second).toString(), u"stored street"_s);
}

void TestWorkOrderEditor::cancelEditing_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No keeps the window and the edits") << int(ui::Answer::No);
    QTest::newRow("Yes drops the edits") << int(ui::Answer::Yes);
}

void TestWorkOrderEditor::cancelEditing()
{
    QFETCH(int, answer);
    test::addCrews(fixture.data());
    const qint64 number = test::workOrder(fixture.data(), {{u"Local_ID"_s, u"OLD"_s}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    test::retype(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"NEW"_s);
    ui::script::queueAnswer(ui::Answer(answer));
    QVERIFY(test::click(editor, u"cmdCancel"_s));
    // Cancel after an edit asks a Yes/No question with a question icon.
    KORVA_COMPARE_BOX(ui::script::last(), u"Confirm Cancel"_s, u"Exit without saving changes?"_s,
                      ui::Icon::Question, ui::Buttons::YesNo);
    // No keeps the window and what was typed, and Yes closes it and shows the list again. Either
    // way, the stored Local_ID is still "OLD".
    if (ui::Answer(answer) == ui::Answer::No) {
        QVERIFY(editor->isVisible());
        QCOMPARE(test::control<QLineEdit>(editor, u"txtLocalID"_s)->text(), u"NEW"_s);
    } else {
        QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
        QTRY_VERIFY(windows::loaded<WorkOrderList>()->isVisible());
    }
    QCOMPARE(test::woColumn(fixture.data(), u"Local_ID"_s, number).toString(), u"OLD"_s);
}

void TestWorkOrderEditor::keyboardLeavesAsTheButtons_data()
{
    QTest::addColumn<bool>("edit");
    // A key of 0 means the Cancel button is clicked instead of a key being pressed.
    QTest::addColumn<int>("key"); // 0: the Cancel button itself
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("localId");
    // Ctrl+S saves as Save and Exit does, with no question, so "NEW" is stored.
    QTest::newRow("Ctrl+S saves") << true << int(Qt::Key_S) << int(Qt::ControlModifier) << false
                                  << u"NEW"_s;
    // Escape after an edit asks like Cancel. The Yes answer queued below drops the edit, so "OLD"
    // stays.
    QTest::newRow("Escape asks after an edit")
        << true << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << u"OLD"_s;
    QTest::newRow("Escape without an edit just closes")
        << false << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << u"OLD"_s;
    QTest::newRow("Cancel without an edit just closes") << false << 0 << 0 << false << u"OLD"_s;
}

void TestWorkOrderEditor::keyboardLeavesAsTheButtons()
{
    QFETCH(bool, edit);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, asked);
    QFETCH(QString, localId);
    test::addCrews(fixture.data());
    const qint64 number = test::workOrder(fixture.data(), {{u"Local_ID"_s, u"OLD"_s}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    if (edit)
        test::retype(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"NEW"_s);
    // Focus goes to the box so the key press goes into the editor, as a clerk's would.
    test::control<QLineEdit>(editor, u"txtLocalID"_s)->setFocus();
    // An answer is queued only when a question is expected. The count check below then confirms no
    // other box appeared.
    if (asked)
        ui::script::queueAnswer(ui::Answer::Yes);
    if (key)
        QTest::keyClick(test::control<QLineEdit>(editor, u"txtLocalID"_s), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
    else
        QVERIFY(test::click(editor, u"cmdCancel"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QTRY_VERIFY(windows::loaded<WorkOrderList>()->isVisible());
    // Exactly one box after an edit, and none without one.
    QCOMPARE(ui::script::shown().size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(ui::script::last().title, u"Confirm Cancel"_s);
    QCOMPARE(test::woColumn(fixture.data(), u"Local_ID"_s, number).toString(), localId);
    KORVA_VERIFY_BOXES();
}

void TestWorkOrderEditor::completedToggle()
{
    test::addCrews(fixture.data());
    // Seeds a work order that is already closed, on 2026-03-05 at 09:12.
    const qint64 number = test::workOrder(
        fixture.data(), {{u"Completed"_s, 1}, {u"Date_Closed"_s, u"2026-03-05 09:12:00"_s}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    // Loading ticks the box without changing the work order.
    QVERIFY(test::control<QCheckBox>(editor, u"chkCompleted"_s)->isChecked());
    // The closing date is shown as MM/dd/yyyy, without the time.
    QCOMPARE(test::control<QLabel>(editor, u"lblDateClosed"_s)->text(), u"03/05/2026"_s);
    QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), 1);
    // Loading has finished, so later ticks of the box count as the clerk's own.
    QVERIFY(!editor->isLoading());

    // Unticking reopens it, ticking closes it now; what was typed stays.
    test::retype(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"typed first"_s);
    // Unticking is written to the database straight away, without Save. It stores Completed as 0
    // and clears Date_Closed.
    test::clickOption(test::control<QCheckBox>(editor, u"chkCompleted"_s));
    QVERIFY(!test::control<QCheckBox>(editor, u"chkCompleted"_s)->isChecked());
    QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), 0);
    QVERIFY(test::woColumn(fixture.data(), u"Date_Closed"_s, number).isNull());
    QCOMPARE(test::control<QLabel>(editor, u"lblDateClosed"_s)->text(), QString());
    // Ticking again stores Completed 1 and takes the closing time from the clock, 2026-03-11
    // 10:30:00. The label shows only the date.
    test::clickOption(test::control<QCheckBox>(editor, u"chkCompleted"_s));
    QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), 1);
    QCOMPARE(test::woColumn(fixture.data(), u"Date_Closed"_s, number).toString(),
             u"2026-03-11 10:30:00"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblDateClosed"_s)->text(), u"03/11/2026"_s);
    // Ticking and unticking leaves the other typed text in place.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtLocalID"_s)->text(), u"typed first"_s);
    // The window's own save is not taken for another desk's change.
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QCOMPARE(test::woColumn(fixture.data(), u"Local_ID"_s, number).toString(), u"typed first"_s);
    QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), 1);
}

// Another desk closes the work order by scan while the window shows it open:
// the clerk's click neither reopens nor closes it again, says so, and shows
// what is stored; the clerk's save still works.
void TestWorkOrderEditor::completedChangedAtAnotherDesk()
{
    test::addCrews(fixture.data());
    const qint64 number = test::workOrder(fixture.data(), {{u"Completed"_s, 0}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    QVERIFY(!test::control<QCheckBox>(editor, u"chkCompleted"_s)->isChecked());
    // Closes the work order behind the editor's back. The window still shows it open.
    fixture.data().exec(
        u"UPDATE WorkOrders SET Completed=1, Date_Closed='2026-03-11 09:00:00' WHERE WO_Number=?"_s,
        {number});

    test::retype(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"typed"_s);
    // Answers the box that the click below brings up.
    ui::script::queueAnswer(ui::Answer::Ok);
    test::clickOption(test::control<QCheckBox>(editor, u"chkCompleted"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"Work Order"_s,
                      u"Work Order # %1 was changed at another desk after you opened it; its "
                      "status was not changed here. It is now marked as COMPLETED."_s.arg(number));
    // After the box, the check box and the date label show the stored state, ticked on 03-11,
    // instead of what the click would have set.
    QVERIFY(test::control<QCheckBox>(editor, u"chkCompleted"_s)->isChecked());
    QCOMPARE(test::control<QLabel>(editor, u"lblDateClosed"_s)->text(), u"03/11/2026"_s);
    // The other desk's closing time is kept; the click did not close it again with a new time.
    QCOMPARE(test::woColumn(fixture.data(), u"Date_Closed"_s, number).toString(),
             u"2026-03-11 09:00:00"_s);

    // Only the status write was refused, so Save still stores the typed Local_ID.
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QCOMPARE(test::woColumn(fixture.data(), u"Local_ID"_s, number).toString(), u"typed"_s);
    QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), 1);
    KORVA_VERIFY_BOXES();
}

void TestWorkOrderEditor::inventoryButton_data()
{
    QTest::addColumn<QString>("location"); // "none": no Config row; "here": the data folder
    QTest::addColumn<bool>("peloFile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The message every "not found" row ends with.
    const QString setIt = u"Please go to the File Maint/Config tab on the main screen to set the "
                          "location for PELO.MDB!"_s;
    QTest::newRow("no Config row") << u"none"_s << false << u"Cannot Find PELO.MDB"_s << setIt;
    QTest::newRow("empty location") << QString() << false << u"Cannot Find PELO.MDB"_s << setIt;
    // When a folder is set but the file is missing, the message names the folder and adds a CRLF
    // before the common text.
    QTest::newRow("folder without PELO.MDB")
        << u"/nowhere/inventory"_s << false << u"Cannot Find PELO.MDB"_s
        << u"Cannot find PELO.MDB in /nowhere/inventory\r\n"_s + setIt;
    // Found: the inventory search opens, without a box.
    QTest::newRow("PELO.MDB found") << u"here"_s << true << QString() << QString();
}

void TestWorkOrderEditor::inventoryButton()
{
    QFETCH(QString, location);
    QFETCH(bool, peloFile);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // "here" becomes the fixture's own data folder, so the PELO file can be created somewhere
    // real.
    QString folder = location;
    if (location == u"here"_s)
        folder = fixture.data().path();
    // "none" adds no Config row at all. Every other row stores its folder, the empty string
    // included.
    if (location != u"none"_s)
        fixture.data().exec(u"INSERT INTO Config (PELO_Location) VALUES (?)"_s, {folder});
    if (peloFile) {
        data::Database pelo;
        // Creates a PELO database with its schema in the folder, which is what the button looks
        // for.
        QVERIFY(pelo.open(data::peloPath(folder), data::Database::OpenMode::Create));
        QVERIFY(data::createPeloSchema(pelo));
    }
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    // A box is expected only when the file cannot be found.
    if (!peloFile)
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdPELO"_s));
    if (peloFile) {
        QVERIFY(ui::script::shown().isEmpty());
        QVERIFY(windows::loaded<InventorySearch>());
        QVERIFY(windows::loaded<InventorySearch>()->isVisible());
        // The inventory search opens on the folder from Config, with no box shown.
        QCOMPARE(windows::loaded<InventorySearch>()->folder(), folder);
    } else {
        KORVA_COMPARE_BOX(ui::script::last(), title, text, ui::Icon::Exclamation);
        QVERIFY(!windows::loaded<InventorySearch>());
    }
    // Both outcomes leave the work-order editor open.
    QVERIFY(editor->isVisible());
}

void TestWorkOrderEditor::printSavesFirst()
{
    test::addCrews(fixture.data());
    const qint64 number = test::workOrder(fixture.data());
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    test::retype(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"BEFORE PRINT"_s);
    // Print saves first, so the typed Local_ID is already stored when this click returns.
    QVERIFY(test::click(editor, u"cmdPrint"_s));
    QCOMPARE(test::woColumn(fixture.data(), u"Local_ID"_s, number).toString(), u"BEFORE PRINT"_s);
    // The printed work order takes over.
    QVERIFY(!editor->isVisible());
    auto *print = windows::loaded<WorkOrderPrintWindow>();
    QVERIFY(print);
    // The print window receives the one work order's number as an int.
    QCOMPARE(print->numbers(), QList<int>{int(number)});
    // Closing the print window returns to this editor.
    QVERIFY(print->returnWindow() == editor);
}

void TestWorkOrderEditor::saveFailureKeepsEverything_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("a new work order") << true;
    QTest::newRow("an edited work order") << false;
}

void TestWorkOrderEditor::saveFailureKeepsEverything()
{
    QFETCH(bool, adding);
    WorkOrderEditor *editor = nullptr;
    qint64 number = 0;
    if (adding) {
        editor = newWorkOrder(fixture.data());
    } else {
        test::addCrews(fixture.data());
        number = test::workOrder(fixture.data());
        editor = test::viewFromList(number);
    }
    QVERIFY(editor);
    fillRequired(editor);
    test::retype(test::control<QLineEdit>(editor, u"txtPELO"_s), u"TYPED BEFORE THE FAILURE"_s);

    // While the lock is held, saving cannot write, so Save fails.
    test::WriteLock lock(fixture.data().korva());
    QVERIFY(lock.isHeld());
    ui::script::queueAnswer(ui::Answer::Ok);
    // The failed save shows a "Work Order Not Saved" box, answered by the queued Ok.
    QVERIFY(test::click(editor, u"cmdSave"_s));
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Work Order Not Saved"_s);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QVERIFY(editor->isVisible());
    // A failed save keeps everything typed and chosen, so the clerk can try again without
    // retyping.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), u"TYPED BEFORE THE FAILURE"_s);
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbCmbCrew"_s)->code().toInt(), 7);
    lock.release();
    // The lock is released before counting. A new work order was not stored, and an existing one
    // is still its single seeded row.
    QCOMPARE(count(fixture.data()), adding ? 0 : 1);

    // Once the file is free again the same click stores it.
    if (adding)
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    // A new work order gets number 1 in the empty table, and an edited one keeps its seeded
    // number.
    const qint64 written = adding ? 1 : number;
    QCOMPARE(test::woColumn(fixture.data(), u"PELO_IDs"_s, written).toString(),
             u"TYPED BEFORE THE FAILURE"_s);
}

void TestWorkOrderEditor::lengthsAndTextKeptExactly()
{
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    // The maximum lengths: 100 for NMI, 20 for Local ID, 3 for staff and 150 for PELO IDs.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtNMI"_s)->maxLength(), 100);
    QCOMPARE(test::control<QLineEdit>(editor, u"txtLocalID"_s)->maxLength(), 20);
    QCOMPARE(test::control<QLineEdit>(editor, u"txtNumStaff"_s)->maxLength(), 3);
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->maxLength(), 150);
    fillRequired(editor);
    // Whatever the clerk types stays as typed, quotes and all, up to 150 characters.
    QString ids = u"O'NEIL-1, \"X\"; DROP TABLE WorkOrders; --, "_s;
    // Each step adds 12 characters until the string is at least 160 long, which is past the
    // 150-character limit.
    while (ids.size() < 160)
        ids += u"0001234567, "_s;
    test::retype(test::control<QLineEdit>(editor, u"txtPELO"_s), ids);
    // Typing beyond 150 characters is cut off by the box itself, so the stored value is the first
    // 150.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), ids.left(150));
    test::retype(test::control<QLineEdit>(editor, u"txtNMI"_s), u"O'NEIL ST & \"B\" AVE"_s);
    // The 3-character limit keeps "123" of "12345", and that is stored as the number 123.
    test::retype(test::control<QLineEdit>(editor, u"txtNumStaff"_s), u"12345"_s);
    QCOMPARE(test::control<QLineEdit>(editor, u"txtNumStaff"_s)->text(), u"123"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QCOMPARE(test::woColumn(fixture.data(), u"PELO_IDs"_s, 1).toString(), ids.left(150));
    QCOMPARE(test::woColumn(fixture.data(), u"NMI"_s, 1).toString(), u"O'NEIL ST & \"B\" AVE"_s);
    QCOMPARE(test::woColumn(fixture.data(), u"NumberStaff"_s, 1).toInt(), 123);
}

void TestWorkOrderEditor::unknownCodesKept()
{
    test::addCrews(fixture.data());
    // A crew deleted from the list since, and a priority the table does not know.
    const qint64 number =
        test::workOrder(fixture.data(), {{u"CrewCode"_s, 99}, {u"Priority"_s, u"9"_s}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    // An unknown crew is still shown with its code, followed by a "not on the crew list" note.
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbCmbCrew"_s)->currentText(),
             u" 99 - (not on the crew list)"_s);
    test::retype(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"edited"_s);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    // Saving an unrelated edit writes the unknown codes back unchanged instead of clearing them.
    QCOMPARE(test::woColumn(fixture.data(), u"CrewCode"_s, number).toInt(), 99);
    QCOMPARE(test::woColumn(fixture.data(), u"Priority"_s, number).toString(), u"9"_s);
}

void TestWorkOrderEditor::workOrderGoneMeanwhile()
{
    const qint64 number = test::workOrder(fixture.data());
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    QCOMPARE(test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s)),
             QList<qint64>{number});
    // Deletes the row after the list has shown it, so View refers to a work order that no longer
    // exists.
    fixture.data().exec(u"DELETE FROM WorkOrders"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"cmdView"_s));
    // The box says the work order is gone, and no editor is left open.
    QVERIFY(ui::script::last().text.contains(u"is no longer on file"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QTRY_VERIFY(list->isVisible());
}

void TestWorkOrderEditor::changedAtAnotherDesk_data()
{
    QTest::addColumn<int>("answer");
    // Yes reloads the other desk's version into the editor, and No keeps what was typed. Either
    // way nothing is written.
    QTest::newRow("show it as it is now") << int(ui::Answer::Yes);
    QTest::newRow("keep what was typed") << int(ui::Answer::No);
}

// Another desk saves the work order while it is open here: Save writes
// nothing, says so, and offers the other desk's version.
void TestWorkOrderEditor::changedAtAnotherDesk()
{
    QFETCH(int, answer);
    test::addCrews(fixture.data());
    const qint64 number = test::workOrder(fixture.data(), {{u"Street"_s, u"OAK AVE"_s}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    // The other desk saves after the editor has read the row.
    fixture.data().exec(u"UPDATE WorkOrders SET NMI = 'ASH CT' WHERE WO_Number = ?"_s, {number});
    test::retype(test::control<QLineEdit>(editor, u"txtNMI"_s), u"PINE ST"_s);
    ui::script::queueAnswer(ui::Answer(answer));
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QVERIFY(ui::script::last().text.contains(u"changed at another desk after you opened it"_s));
    QCOMPARE(ui::script::last().title, u"Work Order Not Saved"_s);
    // The refused save leaves the other desk's "ASH CT" in place.
    QCOMPARE(test::woColumn(fixture.data(), u"NMI"_s, number).toString(), u"ASH CT"_s);
    QVERIFY(windows::loaded<WorkOrderEditor>());
    QCOMPARE(test::control<QLineEdit>(editor, u"txtNMI"_s)->text(),
             ui::Answer(answer) == ui::Answer::Yes ? u"ASH CT"_s : u"PINE ST"_s);
    // After the reload, the editor holds the current row, so the same edit now saves.
    if (ui::Answer(answer) == ui::Answer::Yes) {
        // Read again, the clerk's next save goes through.
        test::retype(test::control<QLineEdit>(editor, u"txtNMI"_s), u"PINE ST"_s);
        QVERIFY(test::click(editor, u"cmdSave"_s));
        QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
        QCOMPARE(test::woColumn(fixture.data(), u"NMI"_s, number).toString(), u"PINE ST"_s);
    }
}

// Generates main(), which runs every private slot of TestWorkOrderEditor, with each _data slot
// supplying its rows.
QTEST_MAIN(TestWorkOrderEditor)
#include "tst_workorder.moc"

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
    test::addCrews(data);
    const qint64 id = test::mainStreetComplaint(data);
    if (complaintId)
        *complaintId = id;
    auto *complaint = test::openComplaint(id);
    return complaint ? test::addWorkOrderFromComplaint(complaint) : nullptr;
}

// Fills what Save and Exit needs: priority 2 and crew 7.
void fillRequired(WorkOrderEditor *editor)
{
    test::chooseCode(editor->dbcmbPriority, 2);
    test::chooseCode(editor->dbCmbCrew, 7);
}

// Leaves a box with Tab, as a clerk does.
void typeAndLeave(QLineEdit *box, const QString &text)
{
    test::retype(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

qint64 count(test::DataFolder &data)
{
    return data.scalar(u"SELECT COUNT(*) FROM WorkOrders"_s).toLongLong();
}

} // namespace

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
    QVERIFY(!windows::loaded<ComplaintEditor>()->isVisible());
    QCOMPARE(editor->windowTitle(), u"Adding a WorkOrder"_s);
    QVERIFY(editor->isAdding());
    QCOMPARE(editor->lblStreet->text(), u"MAIN ST"_s);
    QCOMPARE(editor->lblAddress_Num->text(), u"12"_s);
    QCOMPARE(editor->lblComplaintNum->text(), QString::number(id));
    QCOMPARE(editor->txtNMI->text(), u"ELM ST"_s);
    QCOMPARE(editor->dtPickerJobStart->date(), QDate(2026, 3, 11));
    QVERIFY(editor->dtPickerReinspectionDate->isChecked());
    QCOMPARE(editor->dtPickerReinspectionDate->dateTime().date(), QDate(2026, 4, 10));
    QCOMPARE(editor->txtNumStaff->text(), u"0"_s);
    QCOMPARE(editor->txtWorkDays->text(), u"0.5"_s);
    QCOMPARE(editor->lblStaffHours->text(), u"0"_s);
    QCOMPARE(editor->SSTab1->currentIndex(), 0);
    for (QWidget *hidden :
         {static_cast<QWidget *>(editor->cmdPrint), static_cast<QWidget *>(editor->Shape1[0]),
          static_cast<QWidget *>(editor->lblWONumberCaption),
          static_cast<QWidget *>(editor->txtWONumber), static_cast<QWidget *>(editor->chkCompleted),
          static_cast<QWidget *>(editor->lblClosed)})
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    // Priorities begin with their code; crews with the blank str() gives.
    QCOMPARE(editor->dbcmbPriority->itemText(0), u"1 - High"_s);
    QCOMPARE(editor->dbCmbCrew->itemText(0), u" 7 - Tree Crew A"_s);
    QCOMPARE(editor->dbCmbCrew->itemText(1), u" 12 - Green Contractors"_s);
    QVERIFY(editor->dbcmbPriority->code().isNull());
    QVERIFY(editor->dbCmbCrew->code().isNull());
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
    const QList<std::pair<QString, QString>> texts = {
        {editor->lblWONumberCaption->text(), u"Work Order Number"_s},
        {editor->lblComplaintNumCaption->text(), u"Compliant Number"_s},
        {editor->frameLocation->title(), u"Location of Damaged Tree (Street #/Name)"_s},
        {editor->lblNMICaption->text(), u"NMI"_s},
        {editor->txtNMI->toolTip(), u"Nearest Major Intersection"_s},
        {editor->frameEstimate->title(), u"Estimated Start Date / Duration"_s},
        {editor->lblWorkDaysCaption->text(), u"# Work Days"_s},
        {editor->lblPriorityCaption->text(), u"Priority"_s},
        {editor->lblCrewCaption->text(), u"Assign to: (crew/contract)"_s},
        {editor->lblReinspectionCaption->text(), u"Reinspection Date"_s},
        {editor->lblReinspectionNote->text(),
         u"(Make sure the box is UNCHECKED to set NO Reinspection Date)"_s},
        {editor->lblLocalIDCaption->text(), u"Local ID #"_s},
        {editor->chkStormDamage->text(), u"Storm Damage"_s},
        {editor->chkCompleted->text(), u"WO Completed (Closed)"_s},
        {editor->lblClosed->text(), u"Date Closed: "_s},
        {editor->cmdSave->text(), u"&Save and Exit"_s},
        {editor->cmdCancel->text(), u"&Cancel"_s},
        {editor->cmdPrint->text(), u"&Print this WO"_s},
        {editor->SSTab1->tabText(0), u"Details"_s},
        {editor->SSTab1->tabText(1), u"Description of Job/Notes"_s},
        {editor->frameWorkType->title(), u"Work Type"_s},
        {editor->frameEquipment->title(), u"Equipment/Personnel  Needed "_s},
        {editor->lblNumStaffCaption->text(), u"# Staff Needed"_s},
        {editor->lblStaffHoursCaption->text(), u"Calculated Staff Hrs. (work days x # staff)"_s},
        {editor->lblPELOCaption->text(),
         u"PELO ID's for Affected Trees (if known) - separate with commas (max of 15)"_s},
        {editor->cmdPELO->text(), u"Look for potential tree matches in PELO"_s},
    };
    for (const auto &[shown, expected] : texts)
        QCOMPARE(shown, expected);
    QStringList workTypes;
    for (QCheckBox *box : std::as_const(editor->chkWorkType))
        workTypes << box->text();
    QCOMPARE(workTypes, (QStringList{u"Prune/Trim"_s, u"Remove"_s, u"Plant"_s, u"Stump Grind"_s,
                                     u"Fertilize"_s, u"Mulch"_s, u"Cable/Brace"_s,
                                     u"Other1 (see Note)"_s, u"Other2 (see Note)"_s}));
    QStringList equipment;
    for (QCheckBox *box : std::as_const(editor->chkEquipment))
        equipment << box->text();
    QCOMPARE(
        equipment,
        (QStringList{u"Chipper"_s, u"Crew"_s, u"Stump Grinder"_s, u"Dump/Pickup Truck"_s,
                     u"Aerial Lift/Skyworker"_s, u"Police Detail"_s, u"Overhead Electric Wire"_s,
                     u"Overhead - other"_s, u"Contract (see note)"_s, u"Other (see Note)"_s}));
    QCOMPARE(editor->chkWorkType[3]->objectName(), u"chkWorkType(3)"_s);
    QCOMPARE(editor->chkEquipment[9]->objectName(), u"chkEquipment(9)"_s);
    for (QWidget *shown :
         {static_cast<QWidget *>(editor->cmdPrint), static_cast<QWidget *>(editor->Shape1[0]),
          static_cast<QWidget *>(editor->txtWONumber),
          static_cast<QWidget *>(editor->chkCompleted)})
        QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));
    QCOMPARE(editor->txtWONumber->text(), QString::number(number));
    QCOMPARE(editor->txtNumStaff->text(), u"2"_s);
    QCOMPARE(editor->txtWorkDays->text(), u"1.5"_s);
    QCOMPARE(editor->lblStaffHours->text(), u"3"_s);
}

void TestWorkOrderEditor::saveNewWorkOrderAndReturn()
{
    qint64 id = 0;
    auto *editor = newWorkOrder(fixture.data(), &id);
    QVERIFY(editor);
    fillRequired(editor);
    typeAndLeave(editor->txtNumStaff, u"3"_s);
    QCOMPARE(editor->lblStaffHours->text(), u"1.5"_s);
    editor->chkWorkType[0]->click();  // Prune
    editor->chkWorkType[3]->click();  // StumpGrind
    editor->chkEquipment[0]->click(); // Chipper
    editor->chkEquipment[7]->click(); // Overhead_Other
    editor->chkStormDamage->click();
    editor->dtPickerReinspectionDate->setChecked(false);
    test::retype(editor->txtLocalID, u"PO-4411"_s);
    test::retype(editor->txtPELO, u"00012345678, 00012345679"_s);

    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"New Work Order"_s);
    QCOMPARE(box.text, u"Work Order # 1 created"_s);
    QCOMPARE(box.icon, ui::Icon::Information);
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());

    auto &data = fixture.data();
    QCOMPARE(count(data), 1);
    QCOMPARE(test::woColumn(data, u"ComplaintNumber"_s, 1).toString(), QString::number(id));
    QCOMPARE(test::woColumn(data, u"typeof(ComplaintNumber)"_s, 1).toString(), u"text"_s);
    QCOMPARE(test::woColumn(data, u"Street"_s, 1).toString(), u"MAIN ST"_s);
    QCOMPARE(test::woColumn(data, u"Address_Num"_s, 1).toString(), u"12"_s);
    QCOMPARE(test::woColumn(data, u"NMI"_s, 1).toString(), u"ELM ST"_s);
    QCOMPARE(test::woColumn(data, u"Priority"_s, 1).toString(), u"2"_s);
    QCOMPARE(test::woColumn(data, u"CrewCode"_s, 1).toInt(), 7);
    QCOMPARE(test::woColumn(data, u"StartDate"_s, 1).toString(), u"2026-03-11 00:00:00"_s);
    QVERIFY(test::woColumn(data, u"ReinspectDate"_s, 1).isNull());
    QCOMPARE(test::woColumn(data, u"Duration"_s, 1).toDouble(), 0.5);
    QCOMPARE(test::woColumn(data, u"NumberStaff"_s, 1).toInt(), 3);
    QCOMPARE(test::woColumn(data, u"Local_ID"_s, 1).toString(), u"PO-4411"_s);
    QCOMPARE(test::woColumn(data, u"PELO_IDs"_s, 1).toString(), u"00012345678, 00012345679"_s);
    QCOMPARE(test::woColumn(data, u"Completed"_s, 1).toInt(), 0);
    QCOMPARE(test::woColumn(data, u"IsStormDamage"_s, 1).toInt(), 1);
    QCOMPARE(test::woColumn(data,
                            u"Prune||Remove||Plant||StumpGrind||Fertilize||Mulch||CableBrace"
                            "||OtherTask1||OtherTask2"_s,
                            1)
                 .toString(),
             u"100100000"_s);
    QCOMPARE(test::woColumn(data,
                            u"Chipper||Crew||StumpGrinder||DumpTruck||AerialLift||PoliceDetail"
                            "||OverheadWire||Overhead_Other||Contract||Other_Equip"_s,
                            1)
                 .toString(),
             u"1000000100"_s);

    // Back in the complaint editor, whose list of work orders shows the new one.
    auto *complaint = windows::loaded<ComplaintEditor>();
    QVERIFY(complaint);
    QTRY_VERIFY(complaint->isActiveWindow());
    QCOMPARE(test::control<QTabWidget>(complaint, u"SSTab1"_s)->currentIndex(), 0);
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
    QTest::newRow("no staff, and nothing else either")
        << QString() << QString() << false << false
        << u"Please enter the number of staff required"_s << u"txtNumStaff"_s;
    QTest::newRow("no work days") << u"2"_s << QString() << false << false
                                  << u"Please enter the number of work days required"_s
                                  << u"txtWorkDays"_s;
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
    test::retype(editor->txtNumStaff, staff);
    test::retype(editor->txtWorkDays, days);
    if (priority)
        test::chooseCode(editor->dbcmbPriority, 1);
    if (crew)
        test::chooseCode(editor->dbCmbCrew, 12);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QCOMPARE(ui::script::shown().size(), 1);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Missing Information"_s);
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QCOMPARE(box.buttons, ui::Buttons::Ok);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(editor->isVisible());
    QCOMPARE(count(fixture.data()), 0);
}

void TestWorkOrderEditor::staffHours_data()
{
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("hours");
    QTest::newRow("3 staff for half a day") << u"3"_s << u"0.5"_s << u"1.5"_s;
    QTest::newRow("whole figures") << u"3"_s << u"2"_s << u"6"_s;
    QTest::newRow("empty staff box") << QString() << u"0.5"_s << u"0"_s;
    QTest::newRow("2x counts as 2") << u"2x"_s << u"1"_s << u"2"_s;
    QTest::newRow("a lone minus") << u"-"_s << u"4"_s << u"0"_s;
    QTest::newRow("leading point") << u"4"_s << u".25"_s << u"1"_s;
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
    editor->txtNumStaff->setFocus();
    editor->txtNumStaff->setText(staff);
    editor->txtWorkDays->setFocus(); // leaving the staff box recalculates
    editor->txtWorkDays->setText(days);
    QCOMPARE(editor->lblStaffHours->text(), data::plainNumber(data::val(staff) * 0.5));
    editor->dtPickerJobStart->setFocus();
    QCOMPARE(editor->lblStaffHours->text(), hours);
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
    editor->SSTab1->setCurrentIndex(0);
    line->setFocus();
    line->selectAll();
    test::typeText(line, u"1a.b-2 "_s);
    QCOMPARE(line->text(), (box == u"txtNumStaff"_s ? u"1.-"_s : u"1.-2"_s));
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
    editor->txtNumStaff->setText(staff);
    editor->txtWorkDays->setText(days);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QCOMPARE(test::woColumn(fixture.data(), u"NumberStaff"_s, 1).toDouble(), storedStaff);
    QCOMPARE(test::woColumn(fixture.data(), u"Duration"_s, 1).toDouble(), storedDays);
    QVERIFY(test::woColumn(fixture.data(), u"typeof(Duration)"_s, 1).toString() != u"text"_s);
}

void TestWorkOrderEditor::cancelAddingStoresNothing()
{
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    fillRequired(editor);
    test::retype(editor->txtLocalID, u"typed"_s);
    QVERIFY(test::click(editor, u"cmdCancel"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QCOMPARE(count(fixture.data()), 0);
    QTRY_VERIFY(windows::loaded<ComplaintEditor>()->isVisible());
}

void TestWorkOrderEditor::closeBoxWhileAdding_data()
{
    QTest::addColumn<bool>("typeSomething");
    QTest::addColumn<bool>("chooseCodes");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<int>("stored");
    QTest::newRow("nothing typed: closes without a question")
        << false << false << QList<int>{} << false << 0;
    QTest::newRow("typed, No drops it")
        << true << true << QList<int>{int(ui::Answer::No)} << false << 0;
    QTest::newRow("typed, Cancel stays")
        << true << false << QList<int>{int(ui::Answer::Cancel)} << true << 0;
    QTest::newRow("typed, Yes without a priority stays")
        << true << false << QList<int>{int(ui::Answer::Yes), int(ui::Answer::Ok)} << true << 0;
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
        test::retype(editor->txtPELO, u"00012345678"_s);
    for (int answer : answers)
        ui::script::queueAnswer(ui::Answer(answer));
    editor->close();
    QCOMPARE(ui::script::shown().size(), answers.size());
    if (!answers.isEmpty()) {
        const auto question = ui::script::shown().constFirst();
        QCOMPARE(question.title, u"Adding a WorkOrder"_s);
        QCOMPARE(question.buttons, ui::Buttons::YesNoCancel);
        QCOMPARE(question.defaultButton, ui::Answer::Yes);
    }
    if (stillOpen) {
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->txtPELO->text(), u"00012345678"_s);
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
    const qint64 number = test::workOrder(fixture.data(), {{u"Street"_s, u"OAK AVE"_s},
                                                           {u"Address_Num"_s, u"7B"_s},
                                                           {u"ComplaintNumber"_s, u"41"_s},
                                                           {u"NMI"_s, QVariant()},
                                                           {u"Chipper"_s, 1},
                                                           {u"WO_Note"_s, u"{\\rtf1 Kept}"_s}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    auto *list = windows::loaded<WorkOrderList>();
    QVERIFY(!list->isVisible());
    QCOMPARE(editor->lblStreet->text(), u"OAK AVE"_s);
    QCOMPARE(editor->lblAddress_Num->text(), u"7B"_s);
    QCOMPARE(editor->lblComplaintNum->text(), u"41"_s);
    QCOMPARE(editor->txtNMI->text(), u" "_s); // NullToSpace
    QCOMPARE(editor->dbcmbPriority->currentText(), u"2 - Medium"_s);
    QCOMPARE(editor->dbCmbCrew->currentText(), u" 7 - Tree Crew A"_s);
    QVERIFY(editor->chkEquipment[0]->isChecked());
    QVERIFY(!editor->chkCompleted->isChecked());

    test::retype(editor->txtLocalID, u"LOCAL-9"_s);
    test::chooseCode(editor->dbCmbCrew, 12);
    editor->chkWorkType[1]->click();
    test::retype(editor->txtNMI, u"PINE ST"_s);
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
    QCOMPARE(list->currentWONumber().toLongLong(), number);
    QCOMPARE(list->currentValue(u"CrewCode"_s).toInt(), 12);
}

void TestWorkOrderEditor::viewFromComplaint()
{
    test::addCrews(fixture.data());
    const qint64 id = test::mainStreetComplaint(fixture.data());
    test::workOrder(fixture.data(), {{u"ComplaintNumber"_s, QString::number(id)}});
    const qint64 second =
        test::workOrder(fixture.data(), {{u"ComplaintNumber"_s, QString::number(id)},
                                         {u"Street"_s, u"stored street"_s},
                                         {u"Priority"_s, u"3"_s}});
    auto *complaint = test::openComplaint(id);
    QVERIFY(complaint);
    test::control<QTabWidget>(complaint, u"SSTab1"_s)->setCurrentIndex(1);
    QVERIFY(test::control<QPushButton>(complaint, u"cmdEditWO"_s)->isEnabled());
    test::clickRow(test::control<ui::DataGrid>(complaint, u"DBGrid1"_s), 1);
    QVERIFY(test::click(complaint, u"cmdEditWO"_s));
    auto *editor = windows::loaded<WorkOrderEditor>();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QVERIFY(editor->returnWindow() == complaint);
    QCOMPARE(editor->txtWONumber->text(), QString::number(second));
    QCOMPARE(editor->dbcmbPriority->currentText(), u"3 - Low"_s);
    // The location comes from the complaint.
    QCOMPARE(editor->lblStreet->text(), u"MAIN ST"_s);
    QCOMPARE(editor->lblComplaintNum->text(), QString::number(id));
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
    test::retype(editor->txtLocalID, u"NEW"_s);
    ui::script::queueAnswer(ui::Answer(answer));
    QVERIFY(test::click(editor, u"cmdCancel"_s));
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Confirm Cancel"_s);
    QCOMPARE(box.text, u"Exit without saving changes?"_s);
    QCOMPARE(box.buttons, ui::Buttons::YesNo);
    QCOMPARE(box.icon, ui::Icon::Question);
    if (ui::Answer(answer) == ui::Answer::No) {
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->txtLocalID->text(), u"NEW"_s);
    } else {
        QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
        QTRY_VERIFY(windows::loaded<WorkOrderList>()->isVisible());
    }
    QCOMPARE(test::woColumn(fixture.data(), u"Local_ID"_s, number).toString(), u"OLD"_s);
}

void TestWorkOrderEditor::keyboardLeavesAsTheButtons_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("key"); // 0: the Cancel button itself
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("localId");
    QTest::newRow("Ctrl+S saves") << true << int(Qt::Key_S) << int(Qt::ControlModifier) << false
                                  << u"NEW"_s;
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
        test::retype(editor->txtLocalID, u"NEW"_s);
    editor->txtLocalID->setFocus();
    if (asked)
        ui::script::queueAnswer(ui::Answer::Yes);
    if (key)
        QTest::keyClick(editor->txtLocalID, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
        QVERIFY(test::click(editor, u"cmdCancel"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QTRY_VERIFY(windows::loaded<WorkOrderList>()->isVisible());
    QCOMPARE(ui::script::shown().size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(ui::script::last().title, u"Confirm Cancel"_s);
    QCOMPARE(test::woColumn(fixture.data(), u"Local_ID"_s, number).toString(), localId);
    KORVA_VERIFY_BOXES();
}

void TestWorkOrderEditor::completedToggle()
{
    test::addCrews(fixture.data());
    const qint64 number = test::workOrder(
        fixture.data(), {{u"Completed"_s, 1}, {u"Date_Closed"_s, u"2026-03-05 09:12:00"_s}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    // Loading ticks the box without changing the work order.
    QVERIFY(editor->chkCompleted->isChecked());
    QCOMPARE(editor->lblDateClosed->text(), u"03/05/2026"_s);
    QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), 1);
    QVERIFY(!editor->LoadingWO);

    // Unticking reopens it, ticking closes it now; what was typed stays.
    test::retype(editor->txtLocalID, u"typed first"_s);
    test::clickOption(editor->chkCompleted);
    QVERIFY(!editor->chkCompleted->isChecked());
    QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), 0);
    QVERIFY(test::woColumn(fixture.data(), u"Date_Closed"_s, number).isNull());
    QCOMPARE(editor->lblDateClosed->text(), QString());
    test::clickOption(editor->chkCompleted);
    QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), 1);
    QCOMPARE(test::woColumn(fixture.data(), u"Date_Closed"_s, number).toString(),
             u"2026-03-11 10:30:00"_s);
    QCOMPARE(editor->lblDateClosed->text(), u"03/11/2026"_s);
    QCOMPARE(editor->txtLocalID->text(), u"typed first"_s);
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
    QVERIFY(!editor->chkCompleted->isChecked());
    fixture.data().exec(
        u"UPDATE WorkOrders SET Completed=1, Date_Closed='2026-03-11 09:00:00' WHERE WO_Number=?"_s,
        {number});

    test::retype(editor->txtLocalID, u"typed"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    test::clickOption(editor->chkCompleted);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Work Order"_s);
    QCOMPARE(box.text, u"Work Order # %1 was changed at another desk after you opened it; its "
                       "status was not changed here. It is now marked as COMPLETED."_s.arg(number));
    QVERIFY(editor->chkCompleted->isChecked());
    QCOMPARE(editor->lblDateClosed->text(), u"03/11/2026"_s);
    QCOMPARE(test::woColumn(fixture.data(), u"Date_Closed"_s, number).toString(),
             u"2026-03-11 09:00:00"_s);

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
    const QString setIt = u"Please go to the File Maint/Config tab on the main screen to set the "
                          "location for PELO.MDB!"_s;
    QTest::newRow("no Config row") << u"none"_s << false << u"Cannot Find PELO.MDB"_s << setIt;
    QTest::newRow("empty location") << QString() << false << u"Cannot Find PELO.MDB"_s << setIt;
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
    QString folder = location;
    if (location == u"here"_s)
        folder = fixture.data().path();
    if (location != u"none"_s)
        fixture.data().exec(u"INSERT INTO Config (PELO_Location) VALUES (?)"_s, {folder});
    if (peloFile) {
        data::Database pelo;
        QVERIFY(pelo.open(data::peloPath(folder), data::Database::OpenMode::Create));
        QVERIFY(data::createPeloSchema(pelo));
    }
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    if (!peloFile)
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdPELO"_s));
    if (peloFile) {
        QVERIFY(ui::script::shown().isEmpty());
        QVERIFY(windows::loaded<InventorySearch>());
        QVERIFY(windows::loaded<InventorySearch>()->isVisible());
        QCOMPARE(windows::loaded<InventorySearch>()->folder(), folder);
    } else {
        const auto box = ui::script::last();
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, ui::Icon::Exclamation);
        QVERIFY(!windows::loaded<InventorySearch>());
    }
    QVERIFY(editor->isVisible());
}

void TestWorkOrderEditor::printSavesFirst()
{
    test::addCrews(fixture.data());
    const qint64 number = test::workOrder(fixture.data());
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    test::retype(editor->txtLocalID, u"BEFORE PRINT"_s);
    QVERIFY(test::click(editor, u"cmdPrint"_s));
    QCOMPARE(test::woColumn(fixture.data(), u"Local_ID"_s, number).toString(), u"BEFORE PRINT"_s);
    // The printed work order takes over.
    QVERIFY(!editor->isVisible());
    auto *print = windows::loaded<WorkOrderPrintWindow>();
    QVERIFY(print);
    QCOMPARE(print->numbers(), QList<int>{int(number)});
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
    test::retype(editor->txtPELO, u"TYPED BEFORE THE FAILURE"_s);

    test::WriteLock lock(fixture.data().korva());
    QVERIFY(lock.isHeld());
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Work Order Not Saved"_s);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->txtPELO->text(), u"TYPED BEFORE THE FAILURE"_s);
    QCOMPARE(editor->dbCmbCrew->code().toInt(), 7);
    lock.release();
    QCOMPARE(count(fixture.data()), adding ? 0 : 1);

    // Once the file is free again the same click stores it.
    if (adding)
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    const qint64 written = adding ? 1 : number;
    QCOMPARE(test::woColumn(fixture.data(), u"PELO_IDs"_s, written).toString(),
             u"TYPED BEFORE THE FAILURE"_s);
}

void TestWorkOrderEditor::lengthsAndTextKeptExactly()
{
    auto *editor = newWorkOrder(fixture.data());
    QVERIFY(editor);
    QCOMPARE(editor->txtNMI->maxLength(), 100);
    QCOMPARE(editor->txtLocalID->maxLength(), 20);
    QCOMPARE(editor->txtNumStaff->maxLength(), 3);
    QCOMPARE(editor->txtPELO->maxLength(), 150);
    fillRequired(editor);
    // Whatever the clerk types stays as typed, quotes and all, up to 150 characters.
    QString ids = u"O'NEIL-1, \"X\"; DROP TABLE WorkOrders; --, "_s;
    while (ids.size() < 160)
        ids += u"0001234567, "_s;
    test::retype(editor->txtPELO, ids);
    QCOMPARE(editor->txtPELO->text(), ids.left(150));
    test::retype(editor->txtNMI, u"O'NEIL ST & \"B\" AVE"_s);
    test::retype(editor->txtNumStaff, u"12345"_s);
    QCOMPARE(editor->txtNumStaff->text(), u"123"_s);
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
    QCOMPARE(editor->dbCmbCrew->currentText(), u" 99 - (not on the crew list)"_s);
    test::retype(editor->txtLocalID, u"edited"_s);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QCOMPARE(test::woColumn(fixture.data(), u"CrewCode"_s, number).toInt(), 99);
    QCOMPARE(test::woColumn(fixture.data(), u"Priority"_s, number).toString(), u"9"_s);
}

void TestWorkOrderEditor::workOrderGoneMeanwhile()
{
    const qint64 number = test::workOrder(fixture.data());
    auto *list = test::openWorkOrderList();
    test::clickOption(list->optAddress[0]);
    QCOMPARE(test::listedNumbers(list->DBGrid1), QList<qint64>{number});
    fixture.data().exec(u"DELETE FROM WorkOrders"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"cmdView"_s));
    QVERIFY(ui::script::last().text.contains(u"is no longer on file"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QTRY_VERIFY(list->isVisible());
}

void TestWorkOrderEditor::changedAtAnotherDesk_data()
{
    QTest::addColumn<int>("answer");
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
    fixture.data().exec(u"UPDATE WorkOrders SET NMI = 'ASH CT' WHERE WO_Number = ?"_s, {number});
    test::retype(editor->txtNMI, u"PINE ST"_s);
    ui::script::queueAnswer(ui::Answer(answer));
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QVERIFY(ui::script::last().text.contains(u"changed at another desk after you opened it"_s));
    QCOMPARE(ui::script::last().title, u"Work Order Not Saved"_s);
    QCOMPARE(test::woColumn(fixture.data(), u"NMI"_s, number).toString(), u"ASH CT"_s);
    QVERIFY(windows::loaded<WorkOrderEditor>());
    QCOMPARE(editor->txtNMI->text(),
             ui::Answer(answer) == ui::Answer::Yes ? u"ASH CT"_s : u"PINE ST"_s);
    if (ui::Answer(answer) == ui::Answer::Yes) {
        // Read again, the clerk's next save goes through.
        test::retype(editor->txtNMI, u"PINE ST"_s);
        QVERIFY(test::click(editor, u"cmdSave"_s));
        QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
        QCOMPARE(test::woColumn(fixture.data(), u"NMI"_s, number).toString(), u"PINE ST"_s);
    }
}

QTEST_MAIN(TestWorkOrderEditor)
#include "tst_workorder.moc"

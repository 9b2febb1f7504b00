// The complaint editor, opened from the search list as a clerk does.
#include "complaints/complainteditor.h"
#include "complaints/complaintlist.h"
#include "complaints/memoedit.h"
#include "complaintsupport.h"
#include "data/recordsource.h"
#include "ui/codecombo.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/form.h"
#include "ui/richtextbox.h"
#include "ui/streetfilter.h"
#include "ui/windowregistry.h"
#include "workordersupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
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

// Fixed moment the tests compare against. The adding defaults for both date pickers and every
// LastUpdated stamp are expected to equal it, so the run's clock must read this time.
const QDateTime kNow(QDate(2026, 3, 11), QTime(10, 30));
// The same moment as text in the form the complaint columns store, yyyy-MM-dd hh:mm:ss. Stored
// dates are compared as strings, so this text has to match exactly.
const QString kNowText = u"2026-03-11 10:30:00"_s;

// Selects the status entry whose item data equals code by scanning every item. If several entries
// share the code, the last match wins. If none does, the box is left as it was, so a new complaint
// keeps a blank status and Save reports it missing.
void chooseStatus(ComplaintEditor *editor, int code)
{
    auto *status = test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s);
    for (int i = 0; i < status->count(); ++i) {
        if (status->itemData(i).toInt() == code)
            status->setCurrentIndex(i);
    }
}

// Replaces a control's whole content the way a clerk would: focus, Ctrl+A to select all, Delete to
// clear, then typed key events. Length limits and edit tracking therefore apply as they do for
// real input, which a direct setText would bypass.
void replaceText(QWidget *box, const QString &text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    test::typeText(box, text);
}

// A complaint on MAIN ST, a street on file.
qint64 existing(test::DataFolder &data)
{
    // Adds MAIN ST only when the street list lacks it, so callers that already added it get no
    // duplicate row. The count query runs against Streets.MDB, a database separate from the
    // complaints.
    if (data.scalar(u"SELECT COUNT(*) FROM StreetList WHERE StreetName='MAIN ST'"_s, {},
                    u"Streets.MDB"_s)
            .toInt() == 0)
        data.addStreets({u"MAIN ST"_s});
    // Stores a status-0 complaint dated 2026-02-01 14:05:33, with LastUpdated at the same moment
    // and no contact, inspection date or local ID. Tests use these untouched values to prove an
    // edit rewrites only the fields that changed. Returns the new complaint's number.
    return test::addComplaint(data, {{u"Street"_s, u"MAIN ST"_s},
                                     {u"Address_Num"_s, u"12"_s},
                                     {u"Complaint_Date"_s, u"2026-02-01 14:05:33"_s},
                                     {u"Status"_s, u"0"_s},
                                     {u"Description"_s, u"Dead limb over sidewalk"_s},
                                     {u"NMI"_s, u"ELM ST"_s},
                                     {u"LastUpdated"_s, u"2026-02-01 14:05:33"_s}});
}

// A new complaint on MAIN ST (`adding`), or the one existing() stored
// there, viewed; that one's number in *id.
ComplaintEditor *openAddingOrViewing(test::DataFolder &data, bool adding, qint64 *id)
{
    // Adds MAIN ST unconditionally, so existing() then finds it and skips its own insert.
    data.addStreets({u"MAIN ST"_s});
    *id = existing(data);
    // Either way exactly one complaint is stored at this point. Callers therefore expect a new
    // complaint saved later to be numbered *id + 1.
    return adding ? test::openComplaintForAdding(u"MAIN ST"_s) : test::openComplaint(*id);
}

} // namespace

// Qt Test class whose private slots each run as a test. A slot with a matching _data slot runs
// once per row that slot adds, reading the row's values with QFETCH. KORVA_TEST_FIXTURE supplies
// the fixture member whose data() the tests use to seed and query the complaint and street
// databases.
class TestComplaintEditor : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void addingTakesListStreet_data();
    void addingTakesListStreet();
    void captions();
    void saveNewComplaint();
    void missingInformation_data();
    void missingInformation();
    void uncheckedInspectionStoresNull();
    void viewEditSave();
    void exitWritesBoundFields_data();
    void exitWritesBoundFields();
    void cancelAdding();
    void cancelEditing_data();
    void cancelEditing();
    void keyboardLeavesAsTheButtons_data();
    void keyboardLeavesAsTheButtons();
    void saveFailureKeepsEverything_data();
    void saveFailureKeepsEverything();
    void maxLengths_data();
    void maxLengths();
    void pasteIsCut();
    void hostileTextStoresExactly();
    void workOrdersTab_data();
    void workOrdersTab();
    void activationReloadsWorkOrders();
    void unknownStreetOffered_data();
    void unknownStreetOffered();
    void lastUpdatedLabel_data();
    void lastUpdatedLabel();
    void unknownStatusIsKept();
    void notesKeptUnlessEdited();
    void complaintGoneMeanwhile();
};

// Street names containing characters that key-sending schemes treat specially, embedded double
// quotes and non-ASCII letters. Each must reach the street box unchanged.
void TestComplaintEditor::addingTakesListStreet_data()
{
    QTest::addColumn<QString>("street");
    QTest::newRow("plain") << u"MAIN ST"_s;
    QTest::newRow("characters key sending treats specially") << u"ST. {JOHN}'S +^%~ (WAY)"_s;
    QTest::newRow("double quotes") << u"THE \"BIG\" OAK RD"_s;
    QTest::newRow("letters") << u"ÉGLISE ÜBERWEG STRAßE"_s;
}

// Opening for adding with a chosen street puts that street in the box and focus on the house
// number. The work-order tab is disabled and the number labels are hidden, since no number exists
// yet. Both dates default to kNow with the inspection date checked, status is blank, and the
// search list is hidden behind the editor.
void TestComplaintEditor::addingTakesListStreet()
{
    QFETCH(QString, street);
    // ELM ST is added too, so the chosen street is picked out of several entries rather than being
    // the only one.
    fixture.data().addStreets({u"ELM ST"_s, street});
    auto *editor = test::openComplaintForAdding(street);
    QVERIFY(editor);
    QCOMPARE(test::control<QComboBox>(editor, u"Combo2"_s)->currentText(), street);
    QVERIFY(test::control<QLineEdit>(editor, u"txtStreetNumber"_s)->hasFocus());
    QCOMPARE(editor->windowTitle(), u"Adding a Complaint"_s);
    // Tab 1 is Work Order(s), as captions() shows. It is disabled while adding and enabled when
    // viewing.
    QVERIFY(!test::control<QTabWidget>(editor, u"SSTab1"_s)->isTabEnabled(1));
    QCOMPARE(test::control<QTabWidget>(editor, u"SSTab1"_s)->currentIndex(), 0);
    QVERIFY(!test::control<QLabel>(editor, u"lblComplaintNum"_s)->isVisible());
    QVERIFY(!test::control<QLabel>(editor, u"Label1(3)"_s)->isVisible());
    QCOMPARE(test::control<ui::DatePicker>(editor, u"DTPicker1"_s)->dateTime(), kNow);
    QVERIFY(
        test::control<ui::CheckableDatePicker>(editor, u"dtPickerInspectionDate"_s)->isChecked());
    QCOMPARE(
        test::control<ui::CheckableDatePicker>(editor, u"dtPickerInspectionDate"_s)->dateTime(),
        kNow);
    QVERIFY(test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s)->currentText().isEmpty());
    QVERIFY(!windows::loaded<ComplaintList>()->isVisible());
    // No row exists until the clerk saves.
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), 0);
}

// Viewing a stored complaint. captionMismatch must return an empty string, meaning every named
// control shows its listed caption. Names with a bracketed index address SSTab1's tab captions.
void TestComplaintEditor::captions()
{
    const qint64 id = existing(fixture.data());
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"View/Edit a Complaint"_s);
    QCOMPARE(test::captionMismatch(
                 editor,
                 {
                     {u"Frame3"_s, u"Location of Damaged Tree (Street Name/#)"_s},
                     {u"Label1(0)"_s, u"Description of Damage/Problem"_s},
                     {u"Label1(1)"_s, u"Complaint Date"_s},
                     {u"Label1(2)"_s, u"Nearest Major Intersection"_s},
                     {u"Label1(3)"_s, u"Compliant Number"_s},
                     {u"Label1(4)"_s, u"Complainant(s) Contact Information"_s},
                     {u"Label2"_s, u"Status"_s},
                     {u"Label3"_s, u"Inspection Date"_s},
                     {u"Label6"_s, u"(Make sure the box is UNCHECKED to set NO Inspection Date)"_s},
                     {u"Label4"_s, u"Local ID # ==>"_s},
                     {u"Label5"_s, u"Last Updated"_s},
                     {u"SSTab1[0]"_s, u"Complaint Info"_s},
                     {u"SSTab1[1]"_s, u"Work Order(s)"_s},
                     {u"SSTab1[2]"_s, u"&Notes"_s},
                     {u"cmdAddWO"_s, u"Add a Work Order"_s},
                     {u"cmdEditWO"_s, u"Edit/View Selected WO"_s},
                     {u"cmdSave"_s, u"&Save"_s},
                     {u"cmdCancel"_s, u"&Cancel"_s},
                     {u"cmdExit"_s, u"E&xit"_s},
                 }),
             QString());
    QCOMPARE(test::control<QLabel>(editor, u"lblComplaintNum"_s)->text(), QString::number(id));
    QVERIFY(test::control<QLabel>(editor, u"lblComplaintNum"_s)->isVisible());
    QVERIFY(test::control<QTabWidget>(editor, u"SSTab1"_s)->isTabEnabled(1));
    // The status list shows code, dash and description, and stores the code.
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s)->count(), 6);
    QVERIFY(test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s)
                ->itemText(5)
                .startsWith(u"5 - "_s));
    QVERIFY(test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s)
                ->currentText()
                .startsWith(u"0 - "_s));
    QCOMPARE(test::control<QComboBox>(editor, u"Combo2"_s)->currentText(), u"MAIN ST"_s);
    QCOMPARE(test::control<QLineEdit>(editor, u"txtNMI"_s)->text(), u"ELM ST"_s);
    QCOMPARE(test::control<ui::DatePicker>(editor, u"DTPicker1"_s)->dateTime(),
             QDateTime(QDate(2026, 2, 1), QTime(14, 5, 33)));
    // existing() stores no inspection date, so the checkable picker opens unchecked, the reverse
    // of the adding default.
    QVERIFY(
        !test::control<ui::CheckableDatePicker>(editor, u"dtPickerInspectionDate"_s)->isChecked());
    // QTRY polls because focus settles after the window shows. When viewing, focus lands on the
    // street box rather than on the house number.
    QTRY_VERIFY(test::control<QComboBox>(editor, u"Combo2"_s)->hasFocus());
}

// The full adding path: fill every field, save, answer the created box, then check each stored
// column, the three date stamps, and that the editor closes and the list searches again.
void TestComplaintEditor::saveNewComplaint()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    // Another complaint on the street is listed before the new one.
    const qint64 before = existing(fixture.data());
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    // Typed rather than replaced, since the house number starts empty when adding.
    test::typeText(test::control<QLineEdit>(editor, u"txtStreetNumber"_s), u"12B"_s);
    chooseStatus(editor, 3);
    replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), u"Split trunk"_s);
    replaceText(test::control<QLineEdit>(editor, u"txtNMI"_s), u"OAK AVE"_s);
    replaceText(test::control<MemoEdit>(editor, u"txtContact"_s), u"J. Smith 555-0100"_s);
    replaceText(test::control<QLineEdit>(editor, u"txtLocalID"_s), u"R-2026-0042"_s);
    // The queued Ok answers the information box Save shows after inserting. The script records the
    // box so its title and text can be checked afterwards.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));

    // MAX picks the row just inserted. Because existing() stored `before` first, the new number
    // must be larger.
    const qint64 id =
        fixture.data().scalar(u"SELECT MAX(Complaint_ID) FROM Complaints"_s).toLongLong();
    QVERIFY(id > before);
    KORVA_COMPARE_BOX(ui::script::last(), u"New Complaint"_s, u"Complaint # %1 created"_s.arg(id),
                      ui::Icon::Information);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Street"_s, id).toString(), u"MAIN ST"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Address_Num"_s, id).toString(), u"12B"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Status"_s, id).toString(), u"3"_s);
    // SQLite's typeof must report text: the status code is stored as the string "3", not as the
    // integer 3.
    QCOMPARE(test::storedComplaint(fixture.data(), u"typeof(Status)"_s, id).toString(), u"text"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Description"_s, id).toString(),
             u"Split trunk"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"NMI"_s, id).toString(), u"OAK AVE"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Contact"_s, id).toString(),
             u"J. Smith 555-0100"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Local_ID"_s, id).toString(), u"R-2026-0042"_s);
    // All three stamps equal kNow. The complaint and inspection dates kept their adding defaults,
    // and LastUpdated is set on insert.
    QCOMPARE(test::storedComplaint(fixture.data(), u"Complaint_Date"_s, id).toString(), kNowText);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Inspection_Date"_s, id).toString(), kNowText);
    QCOMPARE(test::storedComplaint(fixture.data(), u"LastUpdated"_s, id).toString(), kNowText);

    // The window closes and the list, searched again, shows the new complaint.
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    auto *list = windows::loaded<ComplaintList>();
    QVERIFY(list->isVisible());
    // Rows come in order, the older complaint first and then the new one, and the count label
    // agrees with 2.
    QCOMPARE(test::gridNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s), u"Complaint_ID"_s),
             (QList<qint64>{before, id}));
    QCOMPARE(test::control<QLabel>(list, u"lblNumberFound"_s)->text(), u"2"_s);
}

// Rows for Save's required-field checks, which run in the order status, street, description. Each
// row fills the earlier fields, so the next missing one is reported, together with the control
// that must take focus. The last row fills all three, with a single space as the description.
void TestComplaintEditor::missingInformation_data()
{
    QTest::addColumn<bool>("status");
    QTest::addColumn<bool>("street");
    QTest::addColumn<bool>("description");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("all missing: status first")
        << false << false << false << u"Please enter a STATUS code"_s << u"dbCmbStatus"_s;
    QTest::newRow("street next") << true << false << false << u"No Location was specified"_s
                                 << u"Combo2"_s;
    QTest::newRow("description last")
        << true << true << false << u"Please describe the complaint"_s << u"txtDescription"_s;
    QTest::newRow("a blank description is a description")
        << true << true << true << QString() << QString();
}

// Status code 0 counts as entered, so the check tests for no selection rather than a zero code.
// setEditText empties the street box outright.
void TestComplaintEditor::missingInformation()
{
    QFETCH(bool, status);
    QFETCH(bool, street);
    QFETCH(bool, description);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    fixture.data().addStreets({u"MAIN ST"_s});
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    if (status)
        chooseStatus(editor, 0);
    if (!street)
        test::control<QComboBox>(editor, u"Combo2"_s)->setEditText(QString());
    if (description)
        replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), u" "_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    // first() is the first box shown in this test: either the checks' message or, in the last row,
    // the created box.
    const auto box = ui::script::shown().first();
    if (message.isEmpty()) {
        QCOMPARE(box.title, u"New Complaint"_s);
        QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
        // Stored exactly as typed; the single space is not trimmed away.
        QCOMPARE(fixture.data().scalar(u"SELECT Description FROM Complaints"_s).toString(), u" "_s);
        return;
    }
    // Only one box appears: Save stops at the first missing field rather than listing all of them.
    QCOMPARE(ui::script::shown().size(), 1);
    KORVA_COMPARE_BOX(box, u"Missing Information"_s, message, ui::Icon::Exclamation,
                      ui::Buttons::Ok);
    // The control lacking the value takes focus. An empty name stands for no focused widget, so
    // the comparison fails plainly instead of dereferencing null.
    QTRY_COMPARE(
        QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(editor->isVisible());
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), 0);
}

// Clicking the checkbox unchecks the inspection date, which starts checked when adding. Save must
// then store NULL rather than kNow.
void TestComplaintEditor::uncheckedInspectionStoresNull()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    chooseStatus(editor, 0);
    replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), u"Leaning"_s);
    test::control<ui::CheckableDatePicker>(editor, u"dtPickerInspectionDate"_s)
        ->checkBox()
        ->click();
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QVERIFY(fixture.data().scalar(u"SELECT Inspection_Date FROM Complaints"_s).isNull());
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), 1);
}

// Saving an edit writes the changed description and status and stamps LastUpdated. Untouched
// columns keep their seeded values or stay NULL.
void TestComplaintEditor::viewEditSave()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    const qint64 id = existing(fixture.data());
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), u"Dead limb, now hanging"_s);
    chooseStatus(editor, 3);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QCOMPARE(test::storedComplaint(fixture.data(), u"Description"_s, id).toString(),
             u"Dead limb, now hanging"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Status"_s, id).toString(), u"3"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"LastUpdated"_s, id).toString(), kNowText);
    // Fields the clerk did not touch are not rewritten.
    QCOMPARE(test::storedComplaint(fixture.data(), u"Complaint_Date"_s, id).toString(),
             u"2026-02-01 14:05:33"_s);
    QVERIFY(test::storedComplaint(fixture.data(), u"Contact"_s, id).isNull());
    QVERIFY(test::storedComplaint(fixture.data(), u"Inspection_Date"_s, id).isNull());
    auto *list = windows::loaded<ComplaintList>();
    QVERIFY(list->isVisible());
    // The list's current row shows the new status, so the list reads the complaint again after the
    // editor saves.
    QCOMPARE(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->currentValue(u"Status"_s).toString(),
             u"3"_s);
}

// Each way of leaving, the Exit button and the window's close box, tried in both view and add
// mode.
void TestComplaintEditor::exitWritesBoundFields_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("view, Exit") << false << false;
    QTest::newRow("view, close box") << false << true;
    QTest::newRow("add, Exit") << true << false;
    QTest::newRow("add, close box") << true << true;
}

// Leaving writes the bound fields the way Save does: the changed NMI is stored and the row
// stamped. When adding, leaving first runs Save's checks.
void TestComplaintEditor::exitWritesBoundFields()
{
    QFETCH(bool, adding);
    QFETCH(bool, closeBox);
    qint64 old = 0;
    auto *editor = openAddingOrViewing(fixture.data(), adding, &old);
    QVERIFY(editor);
    replaceText(test::control<QLineEdit>(editor, u"txtNMI"_s), u"BIRCH RD"_s);
    // Shared by both leave paths. A QVERIFY inside the lambda returns only from the lambda, so a
    // failed click is recorded while the test goes on.
    const auto leave = [&] {
        if (closeBox)
            editor->close();
        else
            QVERIFY(test::click(editor, u"cmdExit"_s));
    };
    if (adding) {
        // A new complaint that fails Save's checks is not stored by leaving:
        // Save's message shows and the window stays.
        ui::script::queueAnswer(ui::Answer::Ok);
        leave();
        KORVA_COMPARE_BOX(ui::script::last(), u"Missing Information"_s,
                          u"Please enter a STATUS code"_s);
        QVERIFY(windows::loaded<ComplaintEditor>());
        // Still 1, only existing()'s row: the failed attempt inserted nothing.
        QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), 1);
        // Fills the two remaining required fields, since the street is already MAIN ST, so the
        // second leave passes the checks.
        test::chooseCode(test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s), 0);
        replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), u"Limb down"_s);
    }
    leave();
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    // A new complaint is expected one past the seeded one; if existing() returned 5, the stored
    // one is 6.
    const qint64 id = adding ? old + 1 : old;
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), adding ? 2 : 1);
    QCOMPARE(test::storedComplaint(fixture.data(), u"NMI"_s, id).toString(), u"BIRCH RD"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Street"_s, id).toString(), u"MAIN ST"_s);
    // Whatever writes a changed complaint stamps it.
    QCOMPARE(test::storedComplaint(fixture.data(), u"LastUpdated"_s, id).toString(),
             u"2026-03-11 10:30:00"_s);
    QVERIFY(windows::loaded<ComplaintList>()->isVisible());
}

// Cancelling a new complaint asks nothing, even though a description was typed. It stores no row
// and returns to the list.
void TestComplaintEditor::cancelAdding()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), u"Typed, then cancelled"_s);
    QVERIFY(test::click(editor, u"cmdCancel"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), 0);
    QVERIFY(ui::script::shown().isEmpty());
    QVERIFY(windows::loaded<ComplaintList>()->isVisible());
}

// test::answerRows supplies the answer column for the two named rows. Each name tells which answer
// leads to which outcome.
void TestComplaintEditor::cancelEditing_data()
{
    test::answerRows("No stays", "Yes drops the edits");
}

// After an edit to a viewed complaint, Cancel asks for confirmation. No keeps the window with the
// typed text, Yes closes it, and in both cases the stored description is unchanged.
void TestComplaintEditor::cancelEditing()
{
    QFETCH(int, answer);
    const qint64 id = existing(fixture.data());
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), u"Edited"_s);
    ui::script::queueAnswer(ui::Answer(answer));
    QVERIFY(test::click(editor, u"cmdCancel"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"Confirm Cancel"_s, u"Exit without saving changes?"_s,
                      ui::Icon::Question, ui::Buttons::YesNo);
    if (ui::Answer(answer) == ui::Answer::No) {
        QVERIFY(editor->isVisible());
        QCOMPARE(test::control<MemoEdit>(editor, u"txtDescription"_s)->toPlainText(), u"Edited"_s);
    } else {
        QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    }
    QCOMPARE(test::storedComplaint(fixture.data(), u"Description"_s, id).toString(),
             u"Dead limb over sidewalk"_s);
}

// Ctrl+S must act as Save and Escape as Cancel, and Cancel asks only when something was edited. A
// key of 0 clicks the Cancel button itself, so the button and Escape are held to the same rule.
void TestComplaintEditor::keyboardLeavesAsTheButtons_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("key"); // 0: the Cancel button itself
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("description");
    const QString before = u"Dead limb over sidewalk"_s;
    QTest::newRow("Ctrl+S saves") << true << int(Qt::Key_S) << int(Qt::ControlModifier) << false
                                  << u"Edited"_s;
    QTest::newRow("Escape asks after an edit")
        << true << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << before;
    QTest::newRow("Escape without an edit just closes")
        << false << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << before;
    QTest::newRow("Cancel without an edit just closes") << false << 0 << 0 << false << before;
}

void TestComplaintEditor::keyboardLeavesAsTheButtons()
{
    QFETCH(bool, edit);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, asked);
    QFETCH(QString, description);
    const qint64 id = existing(fixture.data());
    // Read before opening, so rows that save nothing can check that the stamp stayed exactly the
    // same.
    const QVariant updated = test::storedComplaint(fixture.data(), u"LastUpdated"_s, id);
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    if (edit)
        replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), u"Edited"_s);
    // Keys go to the description memo, so the shortcuts are checked from inside a child control
    // rather than the window itself.
    test::control<MemoEdit>(editor, u"txtDescription"_s)->setFocus();
    // Yes answers the one confirmation expected. Rows that must not ask queue nothing.
    if (asked)
        ui::script::queueAnswer(ui::Answer::Yes);
    if (key)
        QTest::keyClick(test::control<MemoEdit>(editor, u"txtDescription"_s), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
    else
        QVERIFY(test::click(editor, u"cmdCancel"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QCOMPARE(ui::script::shown().size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(ui::script::last().title, u"Confirm Cancel"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Description"_s, id).toString(), description);
    // Only a saved description brings a fresh stamp; in every other row the stored LastUpdated
    // must equal the value read at the start.
    if (description == u"Edited"_s)
        QCOMPARE(test::storedComplaint(fixture.data(), u"LastUpdated"_s, id).toString(), kNowText);
    else
        QCOMPARE(test::storedComplaint(fixture.data(), u"LastUpdated"_s, id), updated);
    KORVA_VERIFY_BOXES();
}

// Each way of writing, in each mode, is tried while the database is locked.
void TestComplaintEditor::saveFailureKeepsEverything_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("button");
    QTest::newRow("save a new complaint") << true << u"cmdSave"_s;
    QTest::newRow("save an edit") << false << u"cmdSave"_s;
    QTest::newRow("exit after an edit") << false << u"cmdExit"_s;
    QTest::newRow("exit while adding") << true << u"cmdExit"_s;
}

// A failed write keeps the window and everything typed. The same click, once the lock is released,
// stores it.
void TestComplaintEditor::saveFailureKeepsEverything()
{
    QFETCH(bool, adding);
    QFETCH(QString, button);
    qint64 id = 0;
    auto *editor = openAddingOrViewing(fixture.data(), adding, &id);
    QVERIFY(editor);
    chooseStatus(editor, 2);
    replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s),
                u"Typed before the failure"_s);

    // Holding a write lock on the database makes the editor's write fail. The box text must name
    // the lock as the cause.
    test::WriteLock lock(fixture.data().korva());
    QVERIFY(lock.isHeld());
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, button));
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Complaint Not Saved"_s);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QVERIFY2(box.text.contains(u"locked by another program"_s), qPrintable(box.text));
    QVERIFY(editor->isVisible());
    QCOMPARE(test::control<MemoEdit>(editor, u"txtDescription"_s)->toPlainText(),
             u"Typed before the failure"_s);
    // Released before the checks and the retry.
    lock.release();
    // Still one row: the failed add inserted nothing, and the failed edit left the seeded
    // description in place.
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), 1);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Description"_s, id).toString(),
             u"Dead limb over sidewalk"_s);

    // Once the file is free again the same click stores it.
    if (adding && button == u"cmdSave"_s)
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, button));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    // When adding, the stored complaint is one past the seeded one; otherwise the edit lands on
    // the seeded row.
    const qint64 written = adding ? id + 1 : id;
    QCOMPARE(test::storedComplaint(fixture.data(), u"Description"_s, written).toString(),
             u"Typed before the failure"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"Status"_s, written).toString(), u"2"_s);
}

// Per-field character limits.
void TestComplaintEditor::maxLengths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    QTest::newRow("house number") << u"txtStreetNumber"_s << 10;
    QTest::newRow("local ID") << u"txtLocalID"_s << 20;
    QTest::newRow("nearest intersection") << u"txtNMI"_s << 100;
    QTest::newRow("description") << u"txtDescription"_s << 250;
    QTest::newRow("contact") << u"txtContact"_s << 250;
}

// Typing limit + 5 characters must leave exactly limit, e.g. 15 typed into the house number leaves
// 10. The text is read through the property that fits the widget: text for line edits, plainText
// for memos.
void TestComplaintEditor::maxLengths()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    const qint64 id = existing(fixture.data());
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    auto *box = editor->findChild<QWidget *>(name);
    QVERIFY(box);
    replaceText(box, QString(limit + 5, u'x'));
    const QString shown =
        box->property(qobject_cast<QLineEdit *>(box) ? "text" : "plainText").toString();
    QCOMPARE(shown.size(), limit);
}

// With 240 characters already present, only 10 of the 16 pasted fit under the 250 limit. The paste
// is cut to 0123456789 rather than refused.
void TestComplaintEditor::pasteIsCut()
{
    const qint64 id = existing(fixture.data());
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    replaceText(test::control<MemoEdit>(editor, u"txtContact"_s), QString(240, u'c'));
    QApplication::clipboard()->setText(u"0123456789ABCDEF"_s);
    QTest::keyClick(test::control<MemoEdit>(editor, u"txtContact"_s), Qt::Key_V,
                    Qt::ControlModifier);
    QCOMPARE(test::control<MemoEdit>(editor, u"txtContact"_s)->toPlainText(),
             QString(240, u'c') + u"0123456789"_s);
    // Full: Enter adds no line either.
    QTest::keyClick(test::control<MemoEdit>(editor, u"txtContact"_s), Qt::Key_Return);
    // The memo is full, so Return adds no line break and the length stays 250.
    QCOMPARE(test::control<MemoEdit>(editor, u"txtContact"_s)->toPlainText().size(), 250);
}

// Quotes, semicolons, SQL keywords, wildcard characters and non-ASCII letters in the street,
// description and contact must be stored and read back character for character. The list's search
// on that street must still find the complaint.
void TestComplaintEditor::hostileTextStoresExactly()
{
    const QString street = u"O'NEIL \"THE OLD\" RD; DROP TABLE StreetList"_s;
    const QString description = u"'; DELETE FROM Complaints; -- \"quoted\" É ü ß %_*"_s;
    fixture.data().addStreets({street});
    auto *editor = test::openComplaintForAdding(street);
    QVERIFY(editor);
    QCOMPARE(test::control<QComboBox>(editor, u"Combo2"_s)->currentText(), street);
    chooseStatus(editor, 0);
    replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), description);
    replaceText(test::control<MemoEdit>(editor, u"txtContact"_s), u"Ann; Bob OR 1=1"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QCOMPARE(fixture.data().scalar(u"SELECT Street FROM Complaints"_s).toString(), street);
    QCOMPARE(fixture.data().scalar(u"SELECT Description FROM Complaints"_s).toString(),
             description);
    QCOMPARE(fixture.data().scalar(u"SELECT Contact FROM Complaints"_s).toString(),
             u"Ann; Bob OR 1=1"_s);
    // The list, still on that street, finds it.
    auto *list = windows::loaded<ComplaintList>();
    // Exactly one row, the new complaint, whose description matches the typed text.
    QCOMPARE(test::gridColumn(test::control<ui::DataGrid>(list, u"DBGrid1"_s), u"Description"_s),
             QStringList{description});
}

void TestComplaintEditor::workOrdersTab_data()
{
    QTest::addColumn<int>("orders");
    QTest::newRow("none") << 0;
    QTest::newRow("two") << 2;
}

// The work-order tab shows a label when no orders exist and a grid when some do. Only this
// complaint's orders are listed. The grid's column captions are checked, and Edit is enabled only
// when there are orders.
void TestComplaintEditor::workOrdersTab()
{
    QFETCH(int, orders);
    const qint64 id = existing(fixture.data());
    QList<qint64> numbers;
    // Order i gets Completed = i, so two orders show 0 and then 1.
    for (int i = 0; i < orders; ++i)
        numbers << test::addWorkOrder(fixture.data(), {{u"ComplaintNumber"_s, QString::number(id)},
                                                       {u"Street"_s, u"MAIN ST"_s},
                                                       {u"StartDate"_s, u"2026-03-02 00:00:00"_s},
                                                       {u"Completed"_s, i}});
    // An order for the next complaint number; it must not appear in this complaint's grid.
    test::addWorkOrder(fixture.data(), {{u"ComplaintNumber"_s, QString::number(id + 1)}});
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    test::control<QTabWidget>(editor, u"SSTab1"_s)->setCurrentIndex(1);
    // Exactly one of the label and the grid is visible.
    QCOMPARE(test::control<QLabel>(editor, u"lblNoWO"_s)->isVisible(), orders == 0);
    QCOMPARE(test::control<ui::DataGrid>(editor, u"DBGrid1"_s)->isVisible(), orders > 0);
    // The label's text is set even while the label is hidden.
    QCOMPARE(test::control<QLabel>(editor, u"lblNoWO"_s)->text(),
             u"There are NO Work Orders on File for this complaint"_s);
    if (orders > 0) {
        QCOMPARE(
            test::gridNumbers(test::control<ui::DataGrid>(editor, u"DBGrid1"_s), u"WO_Number"_s),
            numbers);
        QCOMPARE(
            test::gridColumn(test::control<ui::DataGrid>(editor, u"DBGrid1"_s), u"Completed"_s),
            (QStringList{u"0"_s, u"1"_s}));
        QStringList captions;
        for (const ui::GridColumn &column :
             test::control<ui::DataGrid>(editor, u"DBGrid1"_s)->columns())
            captions << column.caption;
        QCOMPARE(captions, (QStringList{u"WO #"_s, u"Street"_s, u"Addr #"_s, u"Start Date"_s,
                                        u"Duration"_s, u"Priority"_s, u"Crew"_s, u"Complete?"_s}));
    }
    QVERIFY(test::control<QPushButton>(editor, u"cmdAddWO"_s)->isEnabled());
    QCOMPARE(test::control<QPushButton>(editor, u"cmdEditWO"_s)->isEnabled(), orders > 0);
}

// When the editor becomes active again, it reloads its work orders and returns to the first tab.
void TestComplaintEditor::activationReloadsWorkOrders()
{
    const qint64 id = existing(fixture.data());
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    // The Notes tab is selected so the return to tab 0 can be seen.
    test::control<QTabWidget>(editor, u"SSTab1"_s)->setCurrentIndex(2);
    // Another window of the program comes to the front, and the editor back.
    ui::Form other;
    other.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Added while the other window is active, so only a reload on activation can make it show.
    test::addWorkOrder(fixture.data(), {{u"ComplaintNumber"_s, QString::number(id)}});
    other.hide();
    editor->showForm();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QTRY_COMPARE(test::control<QTabWidget>(editor, u"SSTab1"_s)->currentIndex(), 0);
    // The grid counts the new order.
    QCOMPARE(test::control<ui::DataGrid>(editor, u"DBGrid1"_s)->recordCount(), 1);
}

void TestComplaintEditor::unknownStreetOffered_data()
{
    test::answerRows("No puts the stored street back", "Yes adds it to the street list");
}

// Typing an unknown street and leaving the box asks whether to add it. The box is titled with the
// upper-cased name, and No is the default. Yes adds NEW RD to Streets.MDB and keeps it in the box.
// No restores the stored street and returns focus to the box. The edited description survives
// either way.
void TestComplaintEditor::unknownStreetOffered()
{
    QFETCH(int, answer);
    fixture.data().addStreets({u"MAIN ST"_s});
    const qint64 id = existing(fixture.data());
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s),
                u"Kept whatever the answer"_s);
    ui::script::queueAnswer(ui::Answer(answer));
    test::typeStreetAndLeave(test::control<QComboBox>(editor, u"Combo2"_s), u"new rd"_s);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"NEW RD"_s);
    QCOMPARE(box.defaultButton, ui::Answer::No);
    const bool yes = ui::Answer(answer) == ui::Answer::Yes;
    QCOMPARE(test::control<QComboBox>(editor, u"Combo2"_s)->currentText(),
             yes ? u"NEW RD"_s : u"MAIN ST"_s);
    QCOMPARE(test::control<MemoEdit>(editor, u"txtDescription"_s)->toPlainText(),
             u"Kept whatever the answer"_s);
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT COUNT(*) FROM StreetList WHERE StreetName='NEW RD'"_s, {},
                         u"Streets.MDB"_s)
                 .toInt(),
             yes ? 1 : 0);
    if (!yes)
        QTRY_VERIFY(test::control<QComboBox>(editor, u"Combo2"_s)->hasFocus());
}

// A stored time is shown as MM/dd/yyyy hh:mm AP, so 16:05 reads 04:05 PM. A NULL stamp shows an
// empty label.
void TestComplaintEditor::lastUpdatedLabel_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("afternoon") << QVariant(u"2026-03-01 16:05:00"_s) << u"03/01/2026 04:05 PM"_s;
    // A null QVariant of string type, so exec binds SQL NULL rather than an empty string.
    QTest::newRow("none") << QVariant(QMetaType::fromType<QString>()) << QString();
}

void TestComplaintEditor::lastUpdatedLabel()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    const qint64 id = existing(fixture.data());
    // No WHERE clause is needed: the only stored complaint is id.
    fixture.data().exec(u"UPDATE Complaints SET LastUpdated=?"_s, {value});
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    QCOMPARE(test::control<QLabel>(editor, u"lblLastUpdate"_s)->text(), shown);
}

// Status 7 is not one of the six codes. The box shows the bare code, and saving another change
// writes 7 back unchanged.
void TestComplaintEditor::unknownStatusIsKept()
{
    const qint64 id = existing(fixture.data());
    // Only one complaint exists, so the update touches just id.
    fixture.data().exec(u"UPDATE Complaints SET Status='7'"_s);
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s)->currentText(), u"7"_s);
    replaceText(test::control<QLineEdit>(editor, u"txtNMI"_s), u"ASH ST"_s);
    QVERIFY(test::click(editor, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QCOMPARE(test::storedComplaint(fixture.data(), u"Status"_s, id).toString(), u"7"_s);
    QCOMPARE(test::storedComplaint(fixture.data(), u"NMI"_s, id).toString(), u"ASH ST"_s);
}

// An RTF note stays exactly as stored after a visit that edits only another field. Once text is
// typed into the note, it is rewritten as RTF holding both the old and the new text.
void TestComplaintEditor::notesKeptUnlessEdited()
{
    // A note as a word processor writes it: viewing it must not rewrite it.
    const QString note = u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                         "{\\*\\generator Some Word Processor;}\\pard\\f0\\fs20 Call back "
                         "\\b Tuesday\\b0 .\\par}"_s;
    const qint64 id = existing(fixture.data());
    fixture.data().exec(u"UPDATE Complaints SET Complaint_Note=?"_s, {note});
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    QVERIFY(test::control<ui::RichTextBox>(editor, u"rtfNote"_s)
                ->toPlainText()
                .contains(u"Call back Tuesday"_s));
    replaceText(test::control<QLineEdit>(editor, u"txtNMI"_s), u"ASH ST"_s);
    QVERIFY(test::click(editor, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QCOMPARE(test::storedComplaint(fixture.data(), u"Complaint_Note"_s, id).toString(), note);

    editor = test::openComplaint(id);
    QVERIFY(editor);
    test::control<QTabWidget>(editor, u"SSTab1"_s)->setCurrentIndex(2);
    // The cursor moves to the end so the typed text is appended after the existing note.
    test::control<ui::RichTextBox>(editor, u"rtfNote"_s)->moveCursor(QTextCursor::End);
    test::control<ui::RichTextBox>(editor, u"rtfNote"_s)->setFocus();
    test::typeText(test::control<ui::RichTextBox>(editor, u"rtfNote"_s),
                   u" Ask for Ms. Ødegård."_s);
    QVERIFY(test::click(editor, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    const QString written =
        test::storedComplaint(fixture.data(), u"Complaint_Note"_s, id).toString();
    // Written back in RTF form, and no longer the original string.
    QVERIFY(written.startsWith(u"{\\rtf"_s));
    QVERIFY(written != note);
    // Read back, the note holds both the old and the new text.
    editor = test::openComplaint(id);
    QVERIFY(editor);
    QVERIFY2(test::control<ui::RichTextBox>(editor, u"rtfNote"_s)
                 ->toPlainText()
                 .contains(u"Ask for Ms. Ødegård."_s),
             qPrintable(test::control<ui::RichTextBox>(editor, u"rtfNote"_s)->toPlainText()));
    QVERIFY(
        test::control<ui::RichTextBox>(editor, u"rtfNote"_s)->toPlainText().contains(u"Tuesday"_s));
}

// Viewing a complaint deleted since the search shows a message instead of the editor. Nothing is
// written back, and the list stays up with its grid hidden.
void TestComplaintEditor::complaintGoneMeanwhile()
{
    const qint64 id = existing(fixture.data());
    auto *list = test::openComplaintList();
    // Chooses the address search option before the row is deleted, so the list refers to a
    // complaint that is no longer stored.
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    // Deleted by another program while the list still shows it.
    fixture.data().exec(u"DELETE FROM Complaints WHERE Complaint_ID=?"_s, {id});
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"cmdView"_s));
    KORVA_COMPARE_BOX(
        ui::script::last(), u"Complaint"_s,
        u"The complaint cannot be shown.\r\n\r\nThe complaint is no longer on file."_s);
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QTRY_VERIFY(list->isVisible());
    // Nothing was written back.
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), 0);
    QVERIFY(!test::control<ui::DataGrid>(list, u"DBGrid1"_s)->isVisible());
}

QTEST_MAIN(TestComplaintEditor)
#include "tst_complainteditor.moc"

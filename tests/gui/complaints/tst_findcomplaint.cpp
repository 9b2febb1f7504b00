// The complaint search list, driven as a clerk uses it.
#include "app/mainmenu.h"
#include "complaints/complainteditor.h"
#include "complaints/complaintlist.h"
#include "complaintsupport.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/pagedquerymodel.h"
#include "ui/streetfilter.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using Ids = QList<qint64>;

// Returns the Complaint_ID values in the order the grid shows them, or an empty list when the grid
// is hidden. The list hides its grid when nothing matches, so tests can compare with an empty Ids
// for "no match".
Ids listed(ComplaintList *list)
{
    if (!test::control<ui::DataGrid>(list, u"DBGrid1"_s)->isVisible())
        return {};
    return test::gridNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s), u"Complaint_ID"_s);
}

// Adds one complaint with the given street, number, date and status plus a fixed description, and
// returns the new Complaint_ID. Tests pass an empty street to reach the default search, which
// lists only complaints without a street.
qint64 complaint(test::DataFolder &data, const QString &street, const QString &number,
                 const QString &date, const QVariant &status)
{
    return test::addComplaint(data, {{u"Street"_s, street},
                                     {u"Address_Num"_s, number},
                                     {u"Complaint_Date"_s, date},
                                     {u"Status"_s, status},
                                     {u"Description"_s, u"Broken limb"_s}});
}

} // namespace

// Each slot drives the Find Complaints window through its named child controls. Message boxes are
// answered ahead of time with ui::script::queueAnswer and read back afterwards with
// ui::script::last or shown.
class TestFindComplaint : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void opensFromMainMenu();
    void captionsAndColumns();
    void opensWithDefaults();
    void searchTriggers_data();
    void searchTriggers();
    void presetSearchesWithNewDates();
    void datePickerSearches();
    void invalidStreetIsRefused();
    void rangeWithoutStreetKeepsList();
    void countLabel_data();
    void countLabel();
    void gridShowsFormattedDates();
    void addNeedsStreet();
    void addOpensEditor();
    void viewOpensEditor_data();
    void viewOpensEditor();
    void deleteAsks_data();
    void deleteAsks();
    void deleteLastRowEmptiesList();
    void deleteFailureKeepsRow();
    void sizeHasMinimum();
    void exitShowsMainMenu();
    void missingStreetFile();
};

void TestFindComplaint::opensFromMainMenu()
{
    auto *menu = windows::show<MainMenu>();
    // The window must be active before the click, or the button press may not reach it.
    QVERIFY(QTest::qWaitForWindowActive(menu));
    QVERIFY(test::control<QPushButton>(menu, u"cmdCall"_s)->isEnabled());
    QVERIFY(test::click(menu, u"cmdCall"_s));
    // windows::loaded returns the open ComplaintList, or null if the menu did not open one.
    auto *list = windows::loaded<ComplaintList>();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QVERIFY(!menu->isVisible());
    // The menu set the hourglass; the list clears it when it comes up.
    QTRY_COMPARE(ui::mousePointer(), ui::MousePointer::Default);
    // Focus lands after the window shows, so this polls instead of checking once.
    QTRY_VERIFY(test::control<QComboBox>(list, u"Combo2"_s)->hasFocus());
}

void TestFindComplaint::captionsAndColumns()
{
    auto *list = test::openComplaintList();
    QCOMPARE(list->windowTitle(), u"Find Complaints"_s);
    // captionMismatch returns an empty string when every named control carries its caption, so a
    // failure prints the first mismatch.
    QCOMPARE(test::captionMismatch(
                 list,
                 {
                     {u"Frame1"_s, u"Include Status Codes "_s},
                     {u"optStatus(0)"_s, u"ALL"_s},
                     {u"optStatus(1)"_s, u"ONLY OPEN (Code 0)"_s},
                     {u"optStatus(2)"_s, u"ONLY \"Needs WO\" (Code 3)"_s},
                     {u"Frame4"_s, u"Sort By "_s},
                     {u"optSort(0)"_s, u"Complaint #"_s},
                     {u"optSort(1)"_s, u"Date (most recent first)"_s},
                     {u"optSort(2)"_s, u"Street && Street Number"_s},
                     {u"Frame2"_s, u"Include Complaint Dates  "_s},
                     {u"Label3"_s, u"TO"_s},
                     {u"frameStreet"_s, u"Location of Tree (Street Name)"_s},
                     {u"frameAddress"_s, u"Search Compliants"_s},
                     {u"cmdSearch"_s, u"Search/Refresh"_s},
                     {u"lblNoMatch"_s, u"No Complaints Match the Selected Search Criteria"_s},
                     {u"Label5"_s, u"# Found"_s},
                     {u"lblClick"_s, u"RIGHT Click on a Complaint to Change It's Status"_s},
                     {u"cmdView"_s, u"View Selected Item"_s},
                     {u"cmdAdd"_s, u"&Add a New Complaint"_s},
                     {u"cmdDelete"_s, u"&Delete Selected Item"_s},
                     {u"cmdPrint"_s, u"Print List As Shown"_s},
                     {u"cmdExit"_s, u"E&xit"_s},
                 }),
             QString());
    // The date pickers show dates such as "Mar 11, 2026".
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->displayFormat(),
             u"MMM dd, yyyy"_s);
    // These controls have no caption to check, so only their presence is tested.
    for (const QString &name : {u"optStatus(2)"_s, u"optSort(1)"_s, u"optAddress(0)"_s,
                                u"txtAddRange(1)"_s, u"Label2"_s, u"frameButtons"_s, u"combo1"_s})
        QVERIFY2(list->findChild<QWidget *>(name), qPrintable(name));

    // An empty street matches the empty street box of a fresh list, so this row gives
    // searchComplaints something to show and the header gets a model.
    complaint(fixture.data(), u""_s, u"1"_s, u"2026-02-01 10:00:00"_s, u"0"_s);
    list->searchComplaints();
    QHeaderView *header = test::control<ui::DataGrid>(list, u"DBGrid1"_s)->horizontalHeader();
    QStringList captions;
    // Walks sections in on-screen (visual) order and skips hidden ones, so the expected list is
    // what a clerk sees, not the query's column order.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            captions << test::control<ui::DataGrid>(list, u"DBGrid1"_s)
                            ->model()
                            ->headerData(logical, Qt::Horizontal)
                            .toString();
    }
    QCOMPARE(captions, (QStringList{u"Complaint #"_s, u"Street"_s, u"Address #"_s,
                                    u"Date of Complaint"_s, u"Status"_s, u"Description"_s,
                                    u"Contact Info"_s, u"Inspection Date"_s, u"Days Open"_s}));
}

void TestFindComplaint::opensWithDefaults()
{
    // With one street on file the drop-down has one entry, yet the list opens with no street
    // chosen.
    fixture.data().addStreets({u"MAIN ST"_s});
    complaint(fixture.data(), u"MAIN ST"_s, u"1"_s, u"2026-02-01 10:00:00"_s, u"0"_s);
    auto *list = test::openComplaintList();
    QVERIFY(test::control<QRadioButton>(list, u"optStatus(0)"_s)->isChecked());
    QVERIFY(test::control<QRadioButton>(list, u"optSort(0)"_s)->isChecked());
    QVERIFY(test::control<QRadioButton>(list, u"optAddress(1)"_s)->isChecked());
    QCOMPARE(test::control<QComboBox>(list, u"combo1"_s)->currentText(), u"Custom Date"_s);
    // The default range runs from the first of the year to the end date asserted next, 2026-01-01
    // to 2026-03-11.
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->date(), QDate(2026, 1, 1));
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerEnd"_s)->date(), QDate(2026, 3, 11));
    QCOMPARE(test::control<QComboBox>(list, u"Combo2"_s)->currentText(), QString());
    QCOMPARE(test::control<QComboBox>(list, u"Combo2"_s)->count(), 1);
    // The address-range boxes and their labels stay hidden until the range option is picked.
    QVERIFY(!test::control<QLineEdit>(list, u"txtAddRange(0)"_s)->isVisible());
    QVERIFY(test::control<QLineEdit>(list, u"txtAddRange(0)"_s)->text().isEmpty());
    QVERIFY(!test::control<QLabel>(list, u"Label1"_s)->isVisible());
    QVERIFY(!test::control<QLabel>(list, u"Label2"_s)->isVisible());
    // An empty street matches only complaints without a street: none here.
    QVERIFY(!test::control<ui::DataGrid>(list, u"DBGrid1"_s)->isVisible());
    QVERIFY(test::control<QLabel>(list, u"lblNoMatch"_s)->isVisible());
    QVERIFY(!test::control<QLabel>(list, u"lblClick"_s)->isVisible());
    // A search has already run on opening, so the count label reads 0 rather than staying blank.
    QCOMPARE(test::control<QLabel>(list, u"lblNumberFound"_s)->text(), u"0"_s);
    QVERIFY(!test::control<QPushButton>(list, u"cmdView"_s)->isEnabled());
    QVERIFY(!test::control<QPushButton>(list, u"cmdDelete"_s)->isEnabled());
    QVERIFY(!test::control<QPushButton>(list, u"cmdPrint"_s)->isEnabled());
    QVERIFY(test::control<QPushButton>(list, u"cmdAdd"_s)->isEnabled());
    QTRY_VERIFY(test::control<QComboBox>(list, u"Combo2"_s)->hasFocus());
}

void TestFindComplaint::searchTriggers_data()
{
    // "action" picks what the clerk does after choosing MAIN ST; "expected" is the grid's
    // Complaint_ID order afterwards.
    QTest::addColumn<QString>("action");
    QTest::addColumn<Ids>("expected");
    // Rows: 1 MAIN 10 open, 2 MAIN 5 needs WO (newest), 3 ELM 2 open, 4 MAIN 30 closed.
    QTest::newRow("street chosen") << u"street"_s << Ids{1, 2, 4};
    QTest::newRow("all streets") << u"allStreets"_s << Ids{1, 2, 3, 4};
    QTest::newRow("only open") << u"open"_s << Ids{1};
    QTest::newRow("only needs WO") << u"needsWO"_s << Ids{2};
    // Dates are Mar 10 (2), Feb 11 (4) and Jan 10 (1), so newest first gives 2, 4, 1. Complaint 3
    // is on ELM ST and is left out.
    QTest::newRow("most recent first") << u"dateOrder"_s << Ids{2, 4, 1};
    // MAIN ST numbers are 10 (1), 30 (4) and 5 (2); the expected 1, 4, 2 orders them as text: "10"
    // < "30" < "5".
    QTest::newRow("street and number") << u"streetOrder"_s << Ids{1, 4, 2};
    // With the low bound raised to 10 and the high bound at 100, numbers 10 and 30 pass and 5 is
    // dropped.
    QTest::newRow("address range") << u"range"_s << Ids{1, 4};
    QTest::newRow("Enter in the low range box") << u"rangeEnter0"_s << Ids{1, 4};
    QTest::newRow("Enter in the high range box") << u"rangeEnter1"_s << Ids{1, 4};
    // Complaint 5 is dated 2026-03-11 09:00, inside the default end day, so it only needs a new
    // search to appear.
    QTest::newRow("search button after a new complaint") << u"button"_s << Ids{1, 2, 4, 5};
}

void TestFindComplaint::searchTriggers()
{
    QFETCH(QString, action);
    QFETCH(Ids, expected);
    fixture.data().addStreets({u"ELM ST"_s, u"MAIN ST"_s});
    complaint(fixture.data(), u"MAIN ST"_s, u"10"_s, u"2026-01-10 10:00:00"_s, u"0"_s);
    complaint(fixture.data(), u"MAIN ST"_s, u"5"_s, u"2026-03-10 10:00:00"_s, u"3"_s);
    complaint(fixture.data(), u"ELM ST"_s, u"2"_s, u"2026-02-10 10:00:00"_s, u"0"_s);
    complaint(fixture.data(), u"MAIN ST"_s, u"30"_s, u"2026-02-11 10:00:00"_s, u"5"_s);
    auto *list = test::openComplaintList();
    QTRY_VERIFY(test::control<QComboBox>(list, u"Combo2"_s)->hasFocus());
    // Leaving the street drop-down with a street on file searches.
    QTest::keyClicks(test::control<QComboBox>(list, u"Combo2"_s), u"ma"_s);
    QTest::keyClick(test::control<QComboBox>(list, u"Combo2"_s), Qt::Key_Tab);
    QCOMPARE(test::control<QComboBox>(list, u"Combo2"_s)->currentText(), u"MAIN ST"_s);

    // Each option click searches at once; no Search button press is needed for these rows.
    if (action == u"allStreets"_s) {
        test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    } else if (action == u"open"_s) {
        test::clickOption(test::control<QRadioButton>(list, u"optStatus(1)"_s));
    } else if (action == u"needsWO"_s) {
        test::clickOption(test::control<QRadioButton>(list, u"optStatus(2)"_s));
    } else if (action == u"dateOrder"_s) {
        test::clickOption(test::control<QRadioButton>(list, u"optSort(1)"_s));
    } else if (action == u"streetOrder"_s) {
        test::clickOption(test::control<QRadioButton>(list, u"optSort(2)"_s));
    } else if (action == u"range"_s) {
        test::clickOption(test::control<QRadioButton>(list, u"optAddress(2)"_s));
        // Picking the range option fills the bounds with 0 and 100 and searches. All three MAIN ST
        // numbers fall inside, so nothing is dropped yet.
        QCOMPARE(test::control<QLineEdit>(list, u"txtAddRange(0)"_s)->text(), u"0"_s);
        QCOMPARE(test::control<QLineEdit>(list, u"txtAddRange(1)"_s)->text(), u"100"_s);
        QCOMPARE(listed(list), (Ids{1, 2, 4}));
        // setText alone does not search; the list stays {1, 2, 4} until the button is pressed.
        test::control<QLineEdit>(list, u"txtAddRange(0)"_s)->setText(u"10"_s);
        QVERIFY(test::click(list, u"cmdSearch"_s));
    } else if (action.startsWith(u"rangeEnter"_s)) {
        test::clickOption(test::control<QRadioButton>(list, u"optAddress(2)"_s));
        QCOMPARE(listed(list), (Ids{1, 2, 4}));
        test::control<QLineEdit>(list, u"txtAddRange(0)"_s)->setText(u"10"_s);
        // The row name's last character picks the box: "rangeEnter1" uses box 1, the high bound,
        // and "rangeEnter0" uses box 0.
        QLineEdit *box =
            test::control<QLineEdit>(list, u"txtAddRange(%1)"_s.arg(action.endsWith(u'1') ? 1 : 0));
        box->setFocus();
        // Return in either box searches with the current bounds.
        QTest::keyClick(box, Qt::Key_Return);
        // Enter leaves the box's text alone: the high box still reads 100 and the low box keeps
        // the 10 typed above.
        QCOMPARE(box->text(), action.endsWith(u'1') ? u"100"_s : u"10"_s);
    } else if (action == u"button"_s) {
        complaint(fixture.data(), u"MAIN ST"_s, u"1"_s, u"2026-03-11 09:00:00"_s, u"0"_s);
        // A complaint added behind the list's back stays unseen until Search/Refresh runs a new
        // query.
        QCOMPARE(listed(list), (Ids{1, 2, 4}));
        QVERIFY(test::click(list, u"cmdSearch"_s));
    }
    QCOMPARE(listed(list), expected);
    // The count label must agree with the grid, e.g. "3" for {1, 2, 4}.
    QCOMPARE(test::control<QLabel>(list, u"lblNumberFound"_s)->text(),
             QString::number(expected.size()));
    QVERIFY(test::control<QPushButton>(list, u"cmdView"_s)->isEnabled());
    QVERIFY(test::control<QPushButton>(list, u"cmdDelete"_s)->isEnabled());
    QVERIFY(test::control<QLabel>(list, u"lblClick"_s)->isVisible());
    QVERIFY(!test::control<QLabel>(list, u"lblNoMatch"_s)->isVisible());
    QVERIFY(test::control<QPushButton>(list, u"cmdPrint"_s)->isEnabled());
}

void TestFindComplaint::presetSearchesWithNewDates()
{
    complaint(fixture.data(), u""_s, u"1"_s, u"2025-11-20 10:00:00"_s, u"0"_s);
    complaint(fixture.data(), u""_s, u"2"_s, u"2026-02-20 10:00:00"_s, u"0"_s);
    auto *list = test::openComplaintList();
    // The default range, 2026-01-01 to 2026-03-11, holds only complaint 2 (Feb 20); complaint 1
    // (Nov 2025) falls before it.
    QCOMPARE(listed(list), (Ids{2}));
    test::control<QComboBox>(list, u"combo1"_s)->setCurrentIndex(9);
    // setCurrentIndex does not emit activated, so the signal is raised by hand as a clerk's pick
    // would raise it.
    Q_EMIT test::control<QComboBox>(list, u"combo1"_s)->activated(9); // "Last Year"
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->date(), QDate(2025, 1, 1));
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerEnd"_s)->date(), QDate(2025, 12, 31));
    // The new range, all of 2025, now takes complaint 1 and drops complaint 2.
    QCOMPARE(listed(list), (Ids{1}));
}

void TestFindComplaint::datePickerSearches()
{
    complaint(fixture.data(), u""_s, u"1"_s, u"2026-03-11 16:45:00"_s, u"0"_s);
    complaint(fixture.data(), u""_s, u"2"_s, u"2026-03-01 10:00:00"_s, u"0"_s);
    auto *list = test::openComplaintList();
    // The end day counts to 23:59:59.
    QCOMPARE(listed(list), (Ids{1, 2}));
    // Changing a picker's date searches at once. A begin date of Mar 5 drops complaint 2 (Mar 1).
    test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->setDate(QDate(2026, 3, 5));
    QCOMPARE(listed(list), (Ids{1}));
    // An end date of Mar 10 also drops complaint 1 (Mar 11), so nothing matches and the grid is
    // hidden.
    test::control<ui::DatePicker>(list, u"dtPickerEnd"_s)->setDate(QDate(2026, 3, 10));
    QVERIFY(!test::control<ui::DataGrid>(list, u"DBGrid1"_s)->isVisible());
}

void TestFindComplaint::invalidStreetIsRefused()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    complaint(fixture.data(), u""_s, u"1"_s, u"2026-02-01 10:00:00"_s, u"0"_s);
    auto *list = test::openComplaintList();
    QCOMPARE(listed(list), (Ids{1}));
    // The answer is queued before any box appears, because the box comes up inside the option
    // click below.
    ui::script::queueAnswer(ui::Answer::Ok);
    QTRY_VERIFY(test::control<QComboBox>(list, u"Combo2"_s)->hasFocus());
    // OAK is not on file: only MAIN ST was added.
    QTest::keyClicks(test::control<QComboBox>(list, u"Combo2"_s), u"OAK"_s);
    // The option click searches, and that search checks the typed street first.
    test::clickOption(test::control<QRadioButton>(list, u"optSort(1)"_s));
    QCOMPARE(ui::script::shown().first().title, u"Invalid street"_s);
    // The refused text is cleared and no new search runs, so the earlier result {1} stays.
    QCOMPARE(test::control<QComboBox>(list, u"Combo2"_s)->currentText(), QString());
    QCOMPARE(listed(list), (Ids{1}));
}

void TestFindComplaint::rangeWithoutStreetKeepsList()
{
    complaint(fixture.data(), u""_s, u"1"_s, u"2026-02-01 10:00:00"_s, u"0"_s);
    auto *list = test::openComplaintList();
    QCOMPARE(listed(list), (Ids{1}));
    ui::script::queueAnswer(ui::Answer::Ok);
    // The range option needs a street. With none chosen, a warning comes up and the range search
    // does not run.
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(2)"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"No Street Selected"_s, u"Please Select a Street"_s,
                      ui::Icon::Exclamation);
    // Both the rows and the count survive the refusal.
    QCOMPARE(listed(list), (Ids{1}));
    QCOMPARE(test::control<QLabel>(list, u"lblNumberFound"_s)->text(), u"1"_s);
}

void TestFindComplaint::countLabel_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << 0 << u"0"_s;
    QTest::newRow("one") << 1 << u"1"_s;
    // Counts over 999 carry a thousands separator: 1234 shows as "1,234".
    QTest::newRow("thousands") << 1234 << u"1,234"_s;
}

void TestFindComplaint::countLabel()
{
    QFETCH(int, rows);
    QFETCH(QString, shown);
    {
        // All rows go in inside one transaction and commit together. The braces end db before the
        // list opens.
        data::Database db = fixture.data().open();
        QVERIFY(db.beginTransaction());
        for (int i = 0; i < rows; ++i)
            QVERIFY(db.run(u"INSERT INTO Complaints (Street, Complaint_Date, Status) "
                           "VALUES ('', '2026-02-01 10:00:00', '0')"_s));
        QVERIFY(db.commit());
    }
    auto *list = test::openComplaintList();
    // The count reflects every matching row, not just the rows loaded so far.
    QCOMPARE(test::control<QLabel>(list, u"lblNumberFound"_s)->text(), shown);
    // The grid holds only what has been scrolled to.
    QVERIFY(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->loadedRowCount() <= qMax(rows, 256));
}

void TestFindComplaint::gridShowsFormattedDates()
{
    test::addComplaint(fixture.data(), {{u"Street"_s, u""_s},
                                        {u"Complaint_Date"_s, u"2026-02-03 14:05:00"_s},
                                        {u"Inspection_Date"_s, u"2026-02-09 00:00:00"_s},
                                        {u"Status"_s, u"2"_s}});
    auto *list = test::openComplaintList();
    ui::PagedQueryModel *model = test::control<ui::DataGrid>(list, u"DBGrid1"_s)->queryModel();
    // The complaint date column is found by its query name, CompDate, and the inspection date by
    // its field name.
    const int dateColumn = model->record().indexOf(u"CompDate"_s);
    const int inspectionColumn = model->record().indexOf(u"Inspection_Date"_s);
    // Renders a cell the way the grid does: through the column's styled delegate when one is set,
    // else as the raw value as a string.
    auto shownText = [&](int column) {
        const QModelIndex index = model->index(0, column);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(
            test::control<ui::DataGrid>(list, u"DBGrid1"_s)->itemDelegateForColumn(column));
        return delegate ? delegate->displayText(index.data(), QLocale()) : index.data().toString();
    };
    // A stored 2026-02-03 14:05:00 shows as 02/03/2026, with the time dropped.
    QCOMPARE(shownText(dateColumn), u"02/03/2026"_s);
    QCOMPARE(shownText(inspectionColumn), u"02/09/2026"_s);
}

void TestFindComplaint::addNeedsStreet()
{
    auto *list = test::openComplaintList();
    // The Ok is queued ahead of the click, because the box comes up inside it.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"cmdAdd"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"No Street Selected"_s, u"Please select a street name"_s,
                      ui::Icon::Information);
    // No editor opens and the list stays on screen.
    QVERIFY(!windows::loaded<ComplaintEditor>());
    QVERIFY(list->isVisible());
}

void TestFindComplaint::addOpensEditor()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    auto *list = test::openComplaintList();
    QTRY_VERIFY(test::control<QComboBox>(list, u"Combo2"_s)->hasFocus());
    // Typing "m" completes to MAIN ST, the only street on file.
    QTest::keyClicks(test::control<QComboBox>(list, u"Combo2"_s), u"m"_s);
    QVERIFY(test::click(list, u"cmdAdd"_s));
    auto *editor = windows::loaded<ComplaintEditor>();
    QVERIFY(editor);
    QVERIFY(editor->isAdding());
    // The editor replaces the list on screen.
    QVERIFY(!list->isVisible());
    QCOMPARE(editor->windowTitle(), u"Adding a Complaint"_s);
    // The editor's own street drop-down takes the list's street, possibly after it shows, hence
    // the poll.
    QTRY_COMPARE(test::control<QComboBox>(editor, u"Combo2"_s)->currentText(), u"MAIN ST"_s);
}

void TestFindComplaint::viewOpensEditor_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("button") << false;
    QTest::newRow("double click") << true;
}

void TestFindComplaint::viewOpensEditor()
{
    QFETCH(bool, doubleClick);
    complaint(fixture.data(), u""_s, u"1"_s, u"2026-02-01 10:00:00"_s, u"0"_s);
    const qint64 second =
        complaint(fixture.data(), u""_s, u"22"_s, u"2026-02-02 10:00:00"_s, u"3"_s);
    auto *list = test::openComplaintList();
    // Rows sort by complaint number by default, so row 1 is the second complaint added.
    test::clickRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 1);
    QCOMPARE(test::currentComplaint(list), second);
    if (doubleClick) {
        const QRect cell =
            test::control<ui::DataGrid>(list, u"DBGrid1"_s)
                ->visualRect(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->currentIndex());
        // Double-clicks the centre of the current cell on the viewport, where the grid takes mouse
        // events.
        QTest::mouseDClick(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->viewport(),
                           Qt::LeftButton, {}, cell.center());
    } else {
        QVERIFY(test::click(list, u"cmdView"_s));
    }
    auto *editor = windows::loaded<ComplaintEditor>();
    QVERIFY(editor);
    QVERIFY(!editor->isAdding());
    QCOMPARE(editor->windowTitle(), u"View/Edit a Complaint"_s);
    // The editor loads the chosen complaint: its number and its street number 22.
    QCOMPARE(test::control<QLabel>(editor, u"lblComplaintNum"_s)->text(), QString::number(second));
    QCOMPARE(test::control<QLineEdit>(editor, u"txtStreetNumber"_s)->text(), u"22"_s);
    QVERIFY(!list->isVisible());

    // Closing the editor brings the list back on the same row.
    QVERIFY(test::click(editor, u"cmdExit"_s));
    // The list returns after the editor closes, so this polls.
    QTRY_VERIFY(list->isVisible());
    // The row chosen before viewing is current again.
    QCOMPARE(test::currentComplaint(list), second);
}

void TestFindComplaint::deleteAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    // Answers go in as int so the column type is plain, and are cast back to ui::Answer when
    // queued.
    QTest::newRow("No keeps the row") << int(ui::Answer::No) << false;
    QTest::newRow("Yes deletes it") << int(ui::Answer::Yes) << true;
}

void TestFindComplaint::deleteAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    const qint64 first = complaint(fixture.data(), u""_s, u"1"_s, u"2026-02-01 10:00:00"_s, u"0"_s);
    const qint64 second =
        complaint(fixture.data(), u""_s, u"2"_s, u"2026-02-02 10:00:00"_s, u"0"_s);
    // A work order refers to the second complaint, to show that deleting the complaint leaves it
    // alone.
    test::addWorkOrder(fixture.data(), {{u"ComplaintNumber"_s, QString::number(second)}});
    auto *list = test::openComplaintList();
    test::clickRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 1);
    ui::script::queueAnswer(ui::Answer(answer));
    QVERIFY(test::click(list, u"cmdDelete"_s));
    // The title carries the complaint number, and No is the default button, so pressing Enter
    // keeps the row.
    KORVA_COMPARE_BOX(ui::script::last(), u"Complaint # "_s + QString::number(second),
                      u"Delete the selected complaint?  Are you sure?"_s, ui::Icon::Question,
                      ui::Buttons::YesNo, ui::Answer::No);
    // The database and the grid are both checked: 0 or 1 rows remain with that ID.
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT COUNT(*) FROM Complaints WHERE Complaint_ID=?"_s, {second})
                 .toInt(),
             deleted ? 0 : 1);
    // After a delete the list searches again, so only the first complaint remains and the count
    // drops from 2 to 1.
    QCOMPARE(listed(list), deleted ? Ids{first} : (Ids{first, second}));
    QCOMPARE(test::control<QLabel>(list, u"lblNumberFound"_s)->text(), deleted ? u"1"_s : u"2"_s);
    // Its work orders stay.
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM WorkOrders"_s).toInt(), 1);
}

void TestFindComplaint::deleteLastRowEmptiesList()
{
    complaint(fixture.data(), u""_s, u"1"_s, u"2026-02-01 10:00:00"_s, u"0"_s);
    auto *list = test::openComplaintList();
    // No row is clicked: with one complaint listed, it is already the current row.
    ui::script::queueAnswer(ui::Answer::Yes);
    QVERIFY(test::click(list, u"cmdDelete"_s));
    // Removing the last row leaves the grid hidden and View and Delete disabled, as for any empty
    // search.
    QVERIFY(!test::control<ui::DataGrid>(list, u"DBGrid1"_s)->isVisible());
    QVERIFY(test::control<QLabel>(list, u"lblNoMatch"_s)->isVisible());
    QVERIFY(!test::control<QPushButton>(list, u"cmdDelete"_s)->isEnabled());
    QVERIFY(!test::control<QPushButton>(list, u"cmdView"_s)->isEnabled());
    QCOMPARE(test::control<QLabel>(list, u"lblNumberFound"_s)->text(), u"0"_s);
}

void TestFindComplaint::deleteFailureKeepsRow()
{
    const qint64 id = complaint(fixture.data(), u""_s, u"1"_s, u"2026-02-01 10:00:00"_s, u"0"_s);
    auto *list = test::openComplaintList();
    // Holds a write lock on the complaints database while the list tries to delete, so the delete
    // fails.
    test::WriteLock lock(fixture.data().korva());
    QVERIFY(lock.isHeld());
    // Two boxes come up in turn: the delete question (Yes), then the error (Ok).
    ui::script::queueAnswer(ui::Answer::Yes);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"cmdDelete"_s));
    const auto box = ui::script::last();
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QVERIFY2(box.text.startsWith(u"The complaint could not be deleted; it is still on file."_s),
             qPrintable(box.text));
    // The error text names the lock as its cause.
    QVERIFY(box.text.contains(u"locked by another program"_s));
    // The lock is released before the fixture queries the database again.
    lock.release();
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM Complaints"_s).toInt(), 1);
    // The list still shows the row that failed to delete.
    QCOMPARE(listed(list), Ids{id});
}

void TestFindComplaint::sizeHasMinimum()
{
    auto *list = test::openComplaintList();
    // A size below the minimum is raised to the minimum: at least 11265 twips wide and 6000 high.
    list->resize(300, 200);
    QVERIFY(list->width() >= ui::twips(11265));
    QVERIFY(list->height() >= ui::twips(6000));
    // A size above the minimum is taken exactly.
    list->resize(1400, 900);
    QCOMPARE(list->size(), QSize(1400, 900));
    // The grid takes the room.
    QVERIFY(test::control<ui::DataGrid>(list, u"DBGrid1"_s)->parentWidget()->height() >
            900 - ui::twips(6000));
}

void TestFindComplaint::exitShowsMainMenu()
{
    auto *menu = windows::show<MainMenu>();
    QVERIFY(test::click(menu, u"cmdCall"_s));
    auto *list = windows::loaded<ComplaintList>();
    QVERIFY(list);
    // QPointer becomes null once the list is destroyed, which shows that Exit deletes the window
    // rather than hiding it.
    QPointer<ComplaintList> guard(list);
    QVERIFY(test::click(list, u"cmdExit"_s));
    QTRY_VERIFY(!guard);
    // Exit brings back the menu that opened the list.
    QVERIFY(menu->isVisible());
}

void TestFindComplaint::missingStreetFile()
{
    // Deleting the streets file makes loading the list fail when the menu opens it.
    QVERIFY(QFile::remove(fixture.data().streets()));
    auto *menu = windows::show<MainMenu>();
    // The Ok is queued before the click, because the error box comes up inside it.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(menu, u"cmdCall"_s));
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Find Complaints"_s);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QVERIFY2(box.text.startsWith(u"The complaints cannot be listed."_s), qPrintable(box.text));
    // The message names the missing file's path so the clerk can find it.
    QVERIFY(box.text.contains(fixture.data().streets()));
    // The list goes again and the menu comes back, without its hourglass.
    QTRY_VERIFY(!windows::loaded<ComplaintList>());
    QTRY_VERIFY(menu->isVisible());
    // The hourglass set by the menu's button is reset even though the list never came up.
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
}

QTEST_MAIN(TestFindComplaint)
#include "tst_findcomplaint.moc"

// The report windows as a clerk uses them: the report menu and its way back
// to the main menu, the three options windows with their messages, the
// report windows built from the options or from a search list, and which
// window comes back when a report closes.
#include "app/mainmenu.h"
#include "complaints/complaintlist.h"
#include "reports/complaintreportoptions.h"
#include "reports/complaintreportwindow.h"
#include "reports/reportmenu.h"
#include "reports/streetsummaryoptions.h"
#include "reports/streetsummarywindow.h"
#include "reports/workorderreportoptions.h"
#include "reports/workorderreportwindow.h"
#include "reportsupport.h"
#include "ui/autocomplete.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/previewsurface.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/workorderlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Adds one complaint through test::addComplaint and returns the id it gives back. Street, number,
// date and status vary per test, with status defaulting to "0". The other five fields are fixed;
// complaintReportFromSearchList checks them in its printed row, for example the fixed inspection
// date printed as 03/05/2026.
qint64 complaint(const test::DataFolder &data, const QString &street, const QString &number,
                 const QString &date, const QString &status = u"0"_s)
{
    return test::addComplaint(data, {{u"Street"_s, street},
                                     {u"Address_Num"_s, number},
                                     {u"Complaint_Date"_s, date},
                                     {u"Status"_s, status},
                                     {u"Description"_s, u"Limb over the road"_s},
                                     {u"Contact"_s, u"R. Jones"_s},
                                     {u"Inspection_Date"_s, u"2026-03-05 00:00:00"_s},
                                     {u"LastUpDated"_s, u"2026-03-09 10:00:00"_s}});
}

// Adds one work order with a fixed address 8, crew 2 and complaint number "1", and returns its id.
// The flag is stored as 1 or 0, so completed=true is the row a report shows as "Yes" in column 7,
// and false shows as "No".
qint64 workOrder(const test::DataFolder &data, const QString &street, const QString &start,
                 const QString &priority, bool completed = false)
{
    return test::addWorkOrder(data, {{u"Street"_s, street},
                                     {u"Address_Num"_s, u"8"_s},
                                     {u"StartDate"_s, start},
                                     {u"Priority"_s, priority},
                                     {u"Completed"_s, completed ? 1 : 0},
                                     {u"CrewCode"_s, 2},
                                     {u"ComplaintNumber"_s, u"1"_s}});
}

// Column widths handed to test::tableRows to cut a report's table into rows of cells, eight per
// list. Index 0 holds the id in both kinds of report, and index 7 holds the last-update text for
// complaints or the completed flag for work orders.
const QList<double> kComplaintWidths = {0.75, 1.5, 0.5, 0.75, 1.25, 3.0, 1.5, 0.75};
const QList<double> kWorkOrderWidths = {0.75, 1.5, 0.5, 0.65, 0.75, 1.1, 0.75, 0.75};

// The body text of every page of a built report.
QStringList reportTexts(ReportViewer *viewer)
{
    // Collects across every page, so a text found on any page counts; streetSummaryFromMenuAndBack
    // relies on this for its contains checks.
    QStringList texts;
    for (const reports::Page &page : viewer->document().pages())
        texts += test::bodyTexts(page);
    return texts;
}

QStringList headerLines(ReportViewer *viewer)
{
    // Reads only the first page's header. constFirst needs a non-empty page list, so callers fire
    // Timer1 first to build the document.
    return test::headerTexts(viewer->document().pages().constFirst());
}

// Types a street into a drop-down as a clerk does, then leaves it with Tab.
void typeStreetAndLeave(QComboBox *combo, const QString &typed)
{
    // Focus can arrive through the event loop, so it is polled before typing; otherwise the keys
    // could go to another widget.
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    QTest::keyClicks(combo, typed);
    // Tab makes the combo lose focus, which is when the window checks the typed street. "zz" is
    // rejected there, and "ma" is completed to MAIN ST.
    QTest::keyClick(combo, Qt::Key_Tab);
}

void clickOption(QAbstractButton *button)
{
    // Clicks 8 pixels from the left edge at half the height, for example at (8, 10) on a button 20
    // pixels high, rather than at the widget's centre.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// A window that hands a query to the work-order report, as the work-order
// search list does.
class ListWindow : public ui::Form
{
public:
    // A bare form used only as the window a report returns to. workOrderReportFromList hides it
    // before printing and expects it visible again once the report closes.
    ListWindow() { setObjectName(u"ListWindow"_s); }
};

} // namespace

// Each test builds its rows through fixture.data() and its windows through windows::show, loaded
// and get. Dialogs are answered from ui::script: queueAnswer supplies the reply for the next box,
// and last() and shown() read back what was displayed.
class TestReportWindows : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void mainMenuOpensReportMenu();
    void reportMenuLayout();
    void reportMenuNavigation_data();
    void reportMenuNavigation();

    void complaintOptionsAtStart();
    void complaintOptionsMessages();
    void complaintOptionsStreetNotInList();
    void complaintReportFromOptions();
    void complaintReportFromSearchList();
    void complaintReportNoDataReturnsToList();

    void workOrderOptionsAtStart();
    void workOrderOptionsNoStreetOnClick();
    void workOrderReportFromOptions();
    void workOrderReportFromList();
    void workOrderReportFromSearchList();

    void streetSummaryFromMenuAndBack();
    void streetSummaryNoData();
};

void TestReportWindows::mainMenuOpensReportMenu()
{
    // Runs once for each main-menu tab, i = 0 and 1. Each tab has its own cmdReports(i) button,
    // and both must open the report menu and hide the main menu.
    for (int i = 0; i < 2; ++i) {
        auto *menu = windows::show<MainMenu>();
        QVERIFY(test::control<QPushButton>(menu, u"cmdReports(%1)"_s.arg(i))->isEnabled());
        test::control<QTabWidget>(menu, u"SSTab1"_s)->setCurrentIndex(i);
        QVERIFY(test::click(menu, u"cmdReports(%1)"_s.arg(i)));
        auto *reportsMenu = windows::loaded<ReportMenu>();
        QVERIFY(reportsMenu && reportsMenu->isVisible());
        QVERIFY(!menu->isVisible());
        // Closing the report menu brings the main menu back.
        QVERIFY(test::click(reportsMenu, u"cmdExit"_s));
        // The unload can finish after the click returns, so the check is polled rather than made
        // once.
        QTRY_VERIFY(!windows::loaded<ReportMenu>());
        QVERIFY(menu->isVisible());
    }
}

void TestReportWindows::reportMenuLayout()
{
    // Pins the four buttons' captions, positions converted through ui::twips, and fonts. The three
    // report buttons are 12 pt and the exit button, i = 3, is 18 pt.
    auto *menu = windows::show<ReportMenu>();
    QCOMPARE(menu->windowTitle(), u"Reports"_s);
    const QStringList captions = {u"&Complaint Reports"_s, u"&Work Order Reports"_s,
                                  u"&Street Summary Report"_s, u"E&xit/Done"_s};
    const int tops[] = {240, 1530, 2790, 4110};
    // The exit button is appended to a copy of the cmdReport array so one loop checks all four.
    QList<QPushButton *> buttons = menu->cmdReport;
    buttons << menu->cmdExit;
    for (int i = 0; i < 4; ++i) {
        QPushButton *button = buttons[i];
        QCOMPARE(button->text(), captions[i]);
        QCOMPARE(button->geometry(),
                 QRect(ui::twips(1275), ui::twips(tops[i]), ui::twips(4215), ui::twips(1065)));
        QVERIFY(button->font().bold());
        QCOMPARE(button->font().pointSize(), i < 3 ? 12 : 18);
        QCOMPARE(button->font().families().value(0), u"MS Sans Serif"_s);
    }
    // Other tests click this button by the name "cmdReport(2)", so the array element must carry
    // that object name.
    QCOMPARE(menu->cmdReport[2]->objectName(), u"cmdReport(2)"_s);
}

void TestReportWindows::reportMenuNavigation_data()
{
    // Each row gives the menu button index, plus the object name and caption the options window it
    // opens must have.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("caption");
    QTest::newRow("complaints") << 0 << u"frmComplaintReportOptions"_s
                                << u"Complaint Report Options"_s;
    QTest::newRow("work orders") << 1 << u"frmWOReportsOptions"_s
                                 << u"Work Order Reports Options"_s;
    QTest::newRow("street summary")
        << 2 << u"frmStreetSummaryReportOptions"_s << u"Street Summary Report Options"_s;
}

void TestReportWindows::reportMenuNavigation()
{
    QFETCH(int, index);
    QFETCH(QString, options);
    QFETCH(QString, caption);
    auto *menu = windows::show<ReportMenu>();
    QVERIFY(test::click(menu, u"cmdReport(%1)"_s.arg(index)));
    QVERIFY(!menu->isVisible());
    ui::Form *window = nullptr;
    // loaded<T> is typed, so the index picks which options class to look up.
    if (index == 0)
        window = windows::loaded<ComplaintReportOptions>();
    else if (index == 1)
        window = windows::loaded<WorkOrderReportOptions>();
    else
        window = windows::loaded<StreetSummaryOptions>();
    QVERIFY(window);
    QCOMPARE(window->objectName(), options);
    QCOMPARE(window->windowTitle(), caption);
    QVERIFY(window->isVisible());
    // Its own exit brings the menu back.
    QVERIFY(test::click(window, index == 2 ? u"cmdCancel"_s : u"cmdExit"_s));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!window->isVisible());
}

void TestReportWindows::complaintOptionsAtStart()
{
    // Seeds a street so the street combo has an entry; its text must still start empty.
    fixture.data().addStreets({u"MAIN ST"_s});
    auto *options = windows::show<ComplaintReportOptions>();
    QCOMPARE(options->Frame2->title(), u"Include Dates  "_s);
    QCOMPARE(options->optDate[0]->text(), u"Use Complaint CREATION Date"_s);
    QCOMPARE(options->optDate[1]->text(), u"Use Complaint LASTUPDATE date"_s);
    QVERIFY(options->optDate[0]->isChecked());
    QCOMPARE(options->combo1->currentText(), u"Custom Date"_s);
    // The date-range combo holds ten choices and starts on "Custom Date"; the pickers open on Jan
    // 1 to Mar 11, 2026.
    QCOMPARE(options->combo1->count(), 10);
    QCOMPARE(options->dtPickerBegin->date(), QDate(2026, 1, 1));
    QCOMPARE(options->dtPickerEnd->date(), QDate(2026, 3, 11));
    QCOMPARE(options->dtPickerBegin->displayFormat(), u"MMM dd, yyyy"_s);
    QCOMPARE(options->Label3->text(), u"TO"_s);
    QCOMPARE(options->frameStreet->title(), u"Location of Tree (Street Name)"_s);
    QVERIFY(options->frameStreet->isVisible());
    QCOMPARE(options->Combo2->currentText(), QString());
    // Focus goes to the street combo after show, so it is polled.
    QTRY_VERIFY(options->Combo2->hasFocus());
    QCOMPARE(options->frameAddress->title(), u"Search Compliants"_s);
    // The street option starts checked, which is why the range boxes and Label1 are hidden until
    // the range option is picked.
    QVERIFY(options->optAddress[1]->isChecked());
    QVERIFY(!options->txtAddRange[0]->isVisible());
    QVERIFY(!options->Label1->isVisible());
    QCOMPARE(options->Frame4->title(), u"Sort By "_s);
    // "&&" in a button text shows as a single literal ampersand.
    QCOMPARE(options->optSort[2]->text(), u"Street && Street Number"_s);
    QVERIFY(options->optSort[0]->isChecked());
    QCOMPARE(options->Frame1->title(), u"Include Status Codes "_s);
    QCOMPARE(options->optStatus[2]->text(), u"ONLY \"Needs WO\" (Code 3)"_s);
    QVERIFY(options->optStatus[0]->isChecked());
    QCOMPARE(options->cmdPrintReport->text(), u"&Print Report"_s);
    QCOMPARE(options->cmdExit->text(), u"E&xit"_s);

    // The range boxes take numbers only, and the range choice fills 0 and 100.
    clickOption(options->optAddress[2]);
    // Picking the range option fills the boxes with 0 and 100 and shows them. Typing "1a2" into
    // the cleared second box leaves "12", because the letter is dropped.
    QCOMPARE(options->txtAddRange[0]->text(), u"0"_s);
    QCOMPARE(options->txtAddRange[1]->text(), u"100"_s);
    QVERIFY(options->txtAddRange[1]->isVisible());
    options->txtAddRange[1]->clear();
    QTest::keyClicks(options->txtAddRange[1], u"1a2"_s);
    QCOMPARE(options->txtAddRange[1]->text(), u"12"_s);
    clickOption(options->optAddress[0]);
    // The first address option hides the street frame.
    QVERIFY(!options->frameStreet->isVisible());
}

void TestReportWindows::complaintOptionsMessages()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    // The only complaint is on MAIN ST, while the default criteria, street option with an empty
    // street, match none.
    complaint(fixture.data(), u"MAIN ST"_s, u"4"_s, u"2026-02-01 10:00:00"_s);
    auto *options = windows::show<ComplaintReportOptions>();

    // The defaults ask for complaints without a street: there are none.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    auto box = ui::script::last();
    QCOMPARE(box.title, u"Report Cancelled"_s);
    QCOMPARE(box.text, u"No Complaints Match the selected criteria"_s);
    QCOMPARE(box.icon, ui::Icon::Information);
    // After a refusal the options stay on screen and no report window is loaded.
    QVERIFY(options->isVisible());
    QVERIFY(!windows::loaded<ComplaintReportWindow>());

    // An address range needs a street.
    clickOption(options->optAddress[2]);
    // With the range option and no street the street check answers first. The final count of 2
    // shows this click raised one box, not also "Report Cancelled".
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    box = ui::script::last();
    QCOMPARE(box.title, u"No Street Selected"_s);
    QCOMPARE(box.text, u"Please Select a Street"_s);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QVERIFY(options->isVisible());
    QVERIFY(!windows::loaded<ComplaintReportWindow>());
    QCOMPARE(ui::script::shown().size(), 2);
}

void TestReportWindows::complaintOptionsStreetNotInList()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    auto *options = windows::show<ComplaintReportOptions>();
    ui::script::queueAnswer(ui::Answer::Ok);
    // "zz" matches no street in the list. Leaving the combo raises "Report Error", clears the
    // text, and leaves comboNoMatch false.
    typeStreetAndLeave(options->Combo2, u"zz"_s);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Report Error"_s);
    QCOMPARE(box.text, u"You cannot report on a street which is not in your street list!"_s);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QCOMPARE(options->Combo2->currentText(), QString());
    QVERIFY(!comboNoMatch(options->Combo2));
    // No offer to add the street.
    QCOMPARE(ui::script::shown().size(), 1);
}

void TestReportWindows::complaintReportFromOptions()
{
    auto &data = fixture.data();
    data.addStreets({u"ELM ST"_s, u"MAIN ST"_s});
    // Of the four complaints, only the two status-3 ones on MAIN ST fit the street, status and
    // sort chosen below. The status-0 one and the ELM ST one drop out.
    const qint64 first = complaint(data, u"MAIN ST"_s, u"4"_s, u"2026-02-01 10:00:00"_s, u"3"_s);
    const qint64 second = complaint(data, u"MAIN ST"_s, u"9"_s, u"2026-03-11 17:00:00"_s, u"3"_s);
    complaint(data, u"MAIN ST"_s, u"11"_s, u"2026-02-03 10:00:00"_s, u"0"_s);
    complaint(data, u"ELM ST"_s, u"2"_s, u"2026-02-03 10:00:00"_s, u"3"_s);
    auto *options = windows::show<ComplaintReportOptions>();
    typeStreetAndLeave(options->Combo2, u"ma"_s);
    QCOMPARE(options->Combo2->currentText(), u"MAIN ST"_s);
    // optStatus[2] limits the report to code 3, and optSort[1] sorts by complaint date, newest
    // first.
    clickOption(options->optStatus[2]);
    clickOption(options->optSort[1]);

    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    // Printing hides the options and records them as the report's return window.
    QVERIFY(!options->isVisible());
    auto *report = windows::loaded<ComplaintReportWindow>();
    QVERIFY(report && report->isVisible());
    QVERIFY(report->returnWindow() == options);
    QCOMPARE(report->windowTitle(), u"Complaint Reports"_s);
    // The report is built on Timer1, so the preview stays hidden until the timer fires; test::fire
    // runs it without waiting.
    QVERIFY(!report->VSPrinter1->isVisible());
    test::fire(report->Timer1);
    QVERIFY(report->VSPrinter1->isVisible());
    QVERIFY(report->cmdPDF->isVisible());

    QCOMPARE(headerLines(report),
             (QStringList{u"Complaints for Selected Streets,  Status Code 3 (NEEDS WO),  for dates "
                          "from  01/01/2026 to 03/11/2026"_s,
                          u"Sorted by Complaint Date (newest first)"_s}));
    // Needs WO on MAIN ST, newest first; the end day counts in full.
    const QList<QStringList> rows = test::tableRows(report->document(), kComplaintWidths);
    // One header row plus two complaints. The second is dated Mar 11 at 17:00, on the end date,
    // and still appears, so the end day counts in full.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).value(0), QString::number(second));
    QCOMPARE(rows.at(1).value(3), u"03/11/2026"_s);
    QCOMPARE(rows.at(2).value(0), QString::number(first));

    // Closing brings the options back as they were.
    QVERIFY(test::click(report, u"cmdExit"_s));
    // Unloading is polled. The options were only hidden, so their street, status and sort are
    // unchanged when they come back.
    QTRY_VERIFY(!windows::loaded<ComplaintReportWindow>());
    QVERIFY(options->isVisible());
    QCOMPARE(options->Combo2->currentText(), u"MAIN ST"_s);
    QVERIFY(options->optStatus[2]->isChecked());
    QVERIFY(options->optSort[1]->isChecked());
}

void TestReportWindows::complaintReportFromSearchList()
{
    auto &data = fixture.data();
    data.addStreets({u"MAIN ST"_s});
    const qint64 id = complaint(data, u"MAIN ST"_s, u"4"_s, u"2026-02-01 10:00:00"_s);
    auto *list = windows::show<ComplaintList>();
    // Print stays disabled with the list's default criteria and becomes enabled once the
    // all-streets option is picked.
    QVERIFY(!list->cmdPrint->isEnabled());
    clickOption(list->optAddress[0]);
    QVERIFY(list->cmdPrint->isEnabled());
    QCOMPARE(list->cmdPrint->text(), u"Print List As Shown"_s);

    QVERIFY(test::click(list, u"cmdPrint"_s));
    QVERIFY(!list->isVisible());
    auto *report = windows::loaded<ComplaintReportWindow>();
    QVERIFY(report && report->isVisible());
    // The report remembers the list as the window to return to.
    QVERIFY(report->returnWindow() == list);
    test::fire(report->Timer1);
    QVERIFY(report->VSPrinter1->isVisible());
    QCOMPARE(headerLines(report).value(0),
             u"Complaints for All Streets,  ALL Status Codes,  for dates from  01/01/2026 to "
             "03/11/2026"_s);
    // The list's eighth field is the inspection date, printed under "Last Update".
    const QList<QStringList> rows = test::tableRows(report->document(), kComplaintWidths);
    // The stored date 2026-02-01 10:00:00 prints as 02/01/2026, and status "0" prints as "0 - Not
    // Inspected".
    QCOMPARE(rows.constLast(),
             (QStringList{QString::number(id), u"MAIN ST"_s, u"4"_s, u"02/01/2026"_s,
                          u"0 - Not Inspected"_s, u"Limb over the road"_s, u"R. Jones"_s,
                          u"03/05/2026"_s}));

    // close() must succeed; the list then comes back the same way it does after cmdExit.
    QVERIFY(report->close());
    QTRY_VERIFY(!windows::loaded<ComplaintReportWindow>());
    QVERIFY(list->isVisible());
}

void TestReportWindows::complaintReportNoDataReturnsToList()
{
    auto &data = fixture.data();
    // A complaint with an empty street matches the list's defaults, so Print is enabled at once,
    // unlike complaintReportFromSearchList.
    complaint(data, u""_s, u"4"_s, u"2026-02-01 10:00:00"_s);
    auto *list = windows::show<ComplaintList>();
    QVERIFY(list->cmdPrint->isEnabled());
    QVERIFY(test::click(list, u"cmdPrint"_s));
    auto *report = windows::loaded<ComplaintReportWindow>();
    QVERIFY(report);
    // The complaint goes before the report is built.
    data.exec(u"DELETE FROM Complaints"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    test::fire(report->Timer1);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"No Data"_s);
    QCOMPARE(box.text, u"There are NO Compliants matching the selection criteria"_s);
    QCOMPARE(box.icon, ui::Icon::Information);
    // After "No Data" the report unloads itself, the list comes back, and the mouse pointer must
    // be back at Default.
    QTRY_VERIFY(!windows::loaded<ComplaintReportWindow>());
    QVERIFY(list->isVisible());
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
}

void TestReportWindows::workOrderOptionsAtStart()
{
    auto *options = windows::show<WorkOrderReportOptions>();
    QCOMPARE(options->frameAddress->title(), u"Search Work Orders"_s);
    QCOMPARE(options->frameStreet->title(), u"Location of Damaged Tree (Street Name)"_s);
    QCOMPARE(options->Frame2->title(),
             u"Include Work Order Dates  (Start Date if multiple days)"_s);
    QCOMPARE(options->chkCompleted->text(), u"Include COMPLETED Work Orders"_s);
    QVERIFY(!options->chkCompleted->isChecked());
    QCOMPARE(options->Label2->text(), u"Priority"_s);
    // Four priorities: "** ALL **" at index 0, then "1 - " to "3 - ". Index 0 is selected, and
    // completed work orders are left out by default.
    QCOMPARE(options->cmbPriority->count(), 4);
    QCOMPARE(options->cmbPriority->itemText(0), u"** ALL **"_s);
    QVERIFY(options->cmbPriority->itemText(1).startsWith(u"1 - "_s));
    QVERIFY(options->cmbPriority->itemText(3).startsWith(u"3 - "_s));
    QCOMPARE(options->cmbPriority->currentIndex(), 0);
    QStringList sorts;
    for (QRadioButton *option : std::as_const(options->optSort))
        sorts << option->text();
    QCOMPARE(sorts, (QStringList{u"Work Order #"_s, u"Start Date (most recent first)"_s,
                                 u"&Location"_s, u"Crew"_s}));
    QVERIFY(options->optSort[0]->isChecked());
    QVERIFY(options->optAddress[1]->isChecked());
    QCOMPARE(options->dtPickerBegin->date(), QDate(2026, 1, 1));
    QCOMPARE(options->dtPickerEnd->date(), QDate(2026, 3, 11));
    // The query is built at load: open work orders without a street this year.
    QVERIFY(options->recordSource().text.contains(u"NOT Completed"_s));
    QCOMPARE(options->recordSource().values.value(0), QVariant(QString()));
    // The range boxes take any key here.
    clickOption(options->optAddress[0]);
    QVERIFY(!options->frameStreet->isVisible());
}

void TestReportWindows::workOrderOptionsNoStreetOnClick()
{
    auto *options = windows::show<WorkOrderReportOptions>();
    ui::script::queueAnswer(ui::Answer::Ok);
    // Unlike the complaint options, picking the range option with no street raises "No Street
    // Selected" at once, not at print time.
    clickOption(options->optAddress[2]);
    QCOMPARE(ui::script::last().title, u"No Street Selected"_s);
    QCOMPARE(ui::script::last().text, u"Please Select a Street"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    // Picking the Crew sort with no street raises the same message again, which makes two boxes in
    // all.
    clickOption(options->optSort[3]);
    QCOMPARE(ui::script::shown().size(), 2);
    QCOMPARE(ui::script::last().title, u"No Street Selected"_s);
    // The range box keeps "1a" as set, with no digit filtering applied.
    options->txtAddRange[0]->setText(u"1a"_s);
    QCOMPARE(options->txtAddRange[0]->text(), u"1a"_s);

    // Choosing a street option again takes the focus to the street.
    clickOption(options->optAddress[1]);
    // Picking the street option again moves focus to the street combo, which is polled.
    QTRY_VERIFY(options->Combo2->hasFocus());
    ui::script::queueAnswer(ui::Answer::Ok);
    // With the street option and an empty street nothing matches, so printing cancels and no
    // report window loads.
    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    QCOMPARE(ui::script::last().title, u"Report Cancelled"_s);
    QCOMPARE(ui::script::last().text, u"No Work Orders Match the selected criteria"_s);
    QVERIFY(!windows::loaded<WorkOrderReportWindow>());
}

void TestReportWindows::workOrderReportFromOptions()
{
    auto &data = fixture.data();
    const qint64 high = workOrder(data, u"MAIN ST"_s, u"2026-02-01 00:00:00"_s, u"1"_s);
    const qint64 medium = workOrder(data, u"ELM ST"_s, u"2026-02-02 00:00:00"_s, u"2"_s);
    // Three work orders: priority 1 open, priority 2 open, priority 2 completed.
    const qint64 closed = workOrder(data, u"ELM ST"_s, u"2026-02-03 00:00:00"_s, u"2"_s, true);
    auto *options = windows::show<WorkOrderReportOptions>();
    clickOption(options->optAddress[0]);
    // Index 2 is priority 2, which the header names "Medium Priority". Completed stays unchecked,
    // so only the open priority-2 row remains.
    options->cmbPriority->setCurrentIndex(2);
    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    auto *report = windows::loaded<WorkOrderReportWindow>();
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->windowTitle(), u"Work Order Report"_s);
    QVERIFY(!options->isVisible());
    test::fire(report->Timer1);
    QCOMPARE(headerLines(report),
             (QStringList{u"Work Orders for All Streets,  Medium Priority, "_s,
                          u" for dates from  01/01/2026 to 03/11/2026, Sorted by Work Order #"_s}));
    // Only the open work order of priority 2; its flag reads No.
    const QList<QStringList> rows = test::tableRows(report->document(), kWorkOrderWidths);
    // The header row plus the one matching work order.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).value(0), QString::number(medium));
    QCOMPARE(rows.at(1).value(7), u"No"_s);
    // The ids must differ, or the row check could pass with the wrong work order.
    QVERIFY(high != medium && closed != medium);

    QVERIFY(test::click(report, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderReportWindow>());
    QVERIFY(options->isVisible());
    QCOMPARE(options->cmbPriority->currentIndex(), 2);
}

void TestReportWindows::workOrderReportFromList()
{
    auto &data = fixture.data();
    // A single completed priority-3 work order; the criteria below include completed rows.
    const qint64 number = workOrder(data, u"MAIN ST"_s, u"2026-02-01 00:00:00"_s, u"3"_s, true);
    auto *list = windows::show<ListWindow>();
    workorders::WorkOrderCriteria title;
    title.location.extent = AddressExtent::AllStreets;
    title.includeCompleted = true;
    // Position 3 is the fourth priority entry, "3 - ", printed as "Low Priority".
    title.priorityPosition = 3;
    title.begin = QDate(2026, 1, 1);
    title.end = QDate(2026, 3, 11);
    title.order = workorders::WorkOrderOrder::Crew;

    // The caller hides itself before handing over, as a list does on print. print() takes the
    // built query, the criteria for the header, and the window to return to.
    list->hide();
    // get<> loads the report window without showing a caller first.
    auto *report = windows::get<WorkOrderReportWindow>();
    report->print(*workorders::buildWorkOrderQuery(title), title, list);
    test::fire(report->Timer1);
    QVERIFY(report->VSPrinter1->isVisible());
    QCOMPARE(headerLines(report),
             (QStringList{u"Work Orders for All Streets,  Low Priority, "_s,
                          u" for dates from  01/01/2026 to 03/11/2026 Sorted by Crew"_s}));
    const QList<QStringList> rows = test::tableRows(report->document(), kWorkOrderWidths);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).value(0), QString::number(number));
    // The completed flag prints as "Yes".
    QCOMPARE(rows.at(1).value(7), u"Yes"_s);

    QVERIFY(report->close());
    QTRY_VERIFY(!windows::loaded<WorkOrderReportWindow>());
    QVERIFY(list->isVisible());
}

void TestReportWindows::workOrderReportFromSearchList()
{
    // "Print List As Shown" prints the rows the list shows, in its order,
    // under the title its controls give, and the list comes back after.
    auto &data = fixture.data();
    data.addStreets({u"ELM ST"_s, u"MAIN ST"_s});
    const qint64 first = workOrder(data, u"MAIN ST"_s, u"2026-02-01 00:00:00"_s, u"1"_s);
    const qint64 second = workOrder(data, u"ELM ST"_s, u"2026-02-02 00:00:00"_s, u"2"_s);
    // The completed third work order is excluded by the list's defaults.
    workOrder(data, u"ELM ST"_s, u"2026-02-03 00:00:00"_s, u"2"_s, true);
    auto *list = windows::show<WorkOrderList>();
    clickOption(list->optAddress[0]);
    // optSort[2] sorts by location, so ELM ST (second) comes before MAIN ST (first).
    clickOption(list->optSort[2]);
    QVERIFY(list->cmdPrint->isEnabled());

    QVERIFY(test::click(list, u"cmdPrint"_s));
    QVERIFY(!list->isVisible());
    auto *report = windows::loaded<WorkOrderReportWindow>();
    QVERIFY(report && report->isVisible());
    QVERIFY(report->returnWindow() == list);
    test::fire(report->Timer1);
    QVERIFY(report->VSPrinter1->isVisible());
    QCOMPARE(headerLines(report),
             (QStringList{u"Work Orders for All Streets,  ALL Priority Codes, "_s,
                          u" for dates from  01/01/2026 to 03/11/2026, Sorted by Location"_s}));
    const QList<QStringList> rows = test::tableRows(report->document(), kWorkOrderWidths);
    QCOMPARE(rows.size(), 3); // the header row and the two open work orders
    QCOMPARE(rows.at(1).value(0), QString::number(second));
    QCOMPARE(rows.at(2).value(0), QString::number(first));

    QVERIFY(report->close());
    QTRY_VERIFY(!windows::loaded<WorkOrderReportWindow>());
    QVERIFY(list->isVisible());
}

void TestReportWindows::streetSummaryFromMenuAndBack()
{
    auto &data = fixture.data();
    // MAIN ST has a complaint and a completed work order in February. ELM ST's only complaint
    // falls on Mar 11.
    complaint(data, u"MAIN ST"_s, u"4"_s, u"2026-02-01 10:00:00"_s, u"1"_s);
    workOrder(data, u"MAIN ST"_s, u"2026-02-10 00:00:00"_s, u"1"_s, true);
    complaint(data, u"ELM ST"_s, u"2"_s, u"2026-03-11 00:00:00"_s);
    auto *menu = windows::show<ReportMenu>();
    QVERIFY(test::click(menu, u"cmdReport(2)"_s));
    auto *options = windows::loaded<StreetSummaryOptions>();
    QVERIFY(options && options->isVisible());
    QCOMPARE(options->Frame1->title(), u"Street Summary Report (Specify Date Range)"_s);
    QCOMPARE(options->cmdReport->text(), u"&Print Report"_s);
    QCOMPARE(options->cmdCancel->text(), u"&Cancel"_s);
    QCOMPARE(options->combo1->currentText(), u"Custom Date"_s);
    QCOMPARE(options->dtPickerBegin->date(), QDate(2026, 1, 1));
    QCOMPARE(options->dtPickerEnd->date(), QDate(2026, 3, 11));
    // Moving the end date back to Mar 10 leaves ELM ST outside the range, so one street is
    // totalled.
    options->dtPickerEnd->setDate(QDate(2026, 3, 10));

    QVERIFY(test::click(options, u"cmdReport"_s));
    QVERIFY(!options->isVisible());
    auto *report = windows::loaded<StreetSummaryWindow>();
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->windowTitle(), u"Street Summary Report"_s);
    test::fire(report->Timer1);
    QVERIFY(report->VSPrinter1->isVisible());
    const QStringList texts = reportTexts(report);
    QVERIFY(texts.contains(u"MAIN ST"_s));
    QVERIFY(!texts.contains(u"ELM ST"_s)); // dated on Mar 11, after the range
    QVERIFY(texts.contains(u"Total for 1 Streets"_s));

    // The menu comes back; the options stay loaded and hidden with their dates.
    QVERIFY(test::click(report, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<StreetSummaryWindow>());
    QVERIFY(menu->isVisible());
    // After the report closes, the options stay loaded but hidden. The menu reopens that same
    // instance with its end date kept.
    QCOMPARE(windows::loaded<StreetSummaryOptions>(), options);
    QVERIFY(!options->isVisible());
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
    QVERIFY(test::click(menu, u"cmdReport(2)"_s));
    QCOMPARE(windows::loaded<StreetSummaryOptions>(), options);
    QVERIFY(options->isVisible());
    QCOMPARE(options->dtPickerEnd->date(), QDate(2026, 3, 10));
}

void TestReportWindows::streetSummaryNoData()
{
    // The only complaint is from 2025, before the default range starting Jan 1, 2026, so no street
    // matches.
    complaint(fixture.data(), u"MAIN ST"_s, u"4"_s, u"2025-02-01 10:00:00"_s);
    auto *menu = windows::show<ReportMenu>();
    QVERIFY(test::click(menu, u"cmdReport(2)"_s));
    QVERIFY(test::click(windows::loaded<StreetSummaryOptions>(), u"cmdReport"_s));
    auto *report = windows::loaded<StreetSummaryWindow>();
    QVERIFY(report);
    ui::script::queueAnswer(ui::Answer::Ok);
    test::fire(report->Timer1);
    QCOMPARE(ui::script::last().title, u"No Data"_s);
    QCOMPARE(ui::script::last().text, u"There are NO Streets matching the selection criteria"_s);
    // The report unloads after "No Data", and the menu comes back rather than the options.
    QTRY_VERIFY(!windows::loaded<StreetSummaryWindow>());
    QVERIFY(menu->isVisible());
}

// The class is declared in this .cpp file, so its moc output is included here; QTEST_MAIN provides
// main.
QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"

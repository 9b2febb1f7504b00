// The report windows as a clerk uses them: the report menu and its way back
// to the main menu, the three options windows with their messages, the
// report windows built from the options or from a search list, and which
// window comes back when a report closes. Controls are found by their names.
#include "app/mainmenu.h"
#include "complaints/complaintlist.h"
#include "complaintsupport.h"
#include "reports/complaintreportoptions.h"
#include "reports/complaintreportwindow.h"
#include "reports/reportmenu.h"
#include "reports/streetsummaryoptions.h"
#include "reports/streetsummarywindow.h"
#include "reports/workorderreportoptions.h"
#include "reports/workorderreportwindow.h"
#include "reportsupport.h"
#include "ui/autocomplete.h"
#include "ui/datepicker.h"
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
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

qint64 complaint(const test::DataFolder &data, const QString &street, const QString &number,
                 const QString &date, const QString &status = u"0"_s)
{
    return test::addReportComplaint(data, street, number, date, status,
                                    {{u"Description"_s, u"Limb over the road"_s},
                                     {u"Contact"_s, u"R. Jones"_s},
                                     {u"Inspection_Date"_s, u"2026-03-05 00:00:00"_s},
                                     {u"LastUpDated"_s, u"2026-03-09 10:00:00"_s}});
}

qint64 workOrder(const test::DataFolder &data, const QString &street, const QString &start,
                 const QString &priority, bool completed = false)
{
    return test::addReportWorkOrder(data, street, u"8"_s, start, priority, completed,
                                    {{u"CrewCode"_s, 2}, {u"ComplaintNumber"_s, u"1"_s}});
}

QPushButton *button(QWidget *window, const QString &name)
{
    return test::control<QPushButton>(window, name);
}

QRadioButton *option(QWidget *window, const QString &name)
{
    return test::control<QRadioButton>(window, name);
}

QComboBox *combo(QWidget *window, const QString &name)
{
    return test::control<QComboBox>(window, name);
}

QLineEdit *rangeBox(QWidget *window, int index)
{
    return test::control<QLineEdit>(window, u"txtAddRange(%1)"_s.arg(index));
}

ui::DatePicker *picker(QWidget *window, const QString &name)
{
    return test::control<ui::DatePicker>(window, name);
}

bool shown(QWidget *window, const QString &name)
{
    return test::control<QWidget>(window, name)->isVisible();
}

bool checked(QWidget *window, const QString &name)
{
    return test::control<QAbstractButton>(window, name)->isChecked();
}

// The two dates of an options window's range.
std::pair<QDate, QDate> dates(QWidget *window)
{
    return {picker(window, u"dtPickerBegin"_s)->date(), picker(window, u"dtPickerEnd"_s)->date()};
}

const std::pair<QDate, QDate> kYearToDate = {QDate(2026, 1, 1), QDate(2026, 3, 11)};

// Types a street into a drop-down as a clerk does, then leaves it with Tab
// (the report's street check judges by the type-ahead alone).
void typeStreetAndLeave(QComboBox *street, const QString &typed)
{
    street->setFocus();
    QTRY_VERIFY(street->hasFocus());
    QTest::keyClicks(street, typed);
    QTest::keyClick(street, Qt::Key_Tab);
}

// What a control says: a frame's title, a button's or a label's text.
QString caption(QWidget *window, const QString &name)
{
    auto *control = test::control<QWidget>(window, name);
    if (auto *frame = qobject_cast<QGroupBox *>(control))
        return frame->title();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return u"(no control %1)"_s.arg(name);
}

using Captions = QList<std::pair<QString, QString>>;

// The controls whose caption is not the one expected, a line each.
QString captionMismatches(QWidget *window, const Captions &expected)
{
    QStringList wrong;
    for (const auto &[name, text] : expected) {
        const QString actual = caption(window, name);
        if (actual != text)
            wrong << u"%1: \"%2\", expected \"%3\""_s.arg(name, actual, text);
    }
    return wrong.join(u"\n"_s);
}

#define COMPARE_CAPTIONS(window, ...)                                                              \
    do {                                                                                           \
        const QString mismatches = captionMismatches((window), Captions{__VA_ARGS__});             \
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));                                    \
    } while (false)

// Builds a report window's document now, as its one-second timer does.
void build(ReportViewer *report)
{
    test::fire(test::control<QTimer>(report, u"Timer1"_s));
}

// The body text of every page of a built report.
QStringList reportTexts(ReportViewer *viewer)
{
    QStringList texts;
    for (const reports::Page &page : viewer->document().pages())
        texts += test::bodyTexts(page);
    return texts;
}

// One column of a report's table, the rows under its header row.
QStringList reportColumn(ReportViewer *report, const QList<double> &widths, int column)
{
    QStringList cells;
    const QList<QStringList> rows = test::tableRows(report->document(), widths);
    for (qsizetype row = 1; row < rows.size(); ++row)
        cells << rows.at(row).value(column);
    return cells;
}

QStringList numbers(std::initializer_list<qint64> ids)
{
    QStringList texts;
    for (const qint64 id : ids)
        texts << QString::number(id);
    return texts;
}

QStringList headerLines(ReportViewer *viewer)
{
    return test::headerTexts(viewer->document().pages().constFirst());
}

// Presses a search list's "Print List As Shown" and builds the report: the
// report window, shown in the list's place and bringing the list back when
// it closes; nothing (with a warning) when any of that is not so.
template <class Report> Report *printedFromList(ui::Form *list)
{
    if (!test::click(list, u"cmdPrint"_s) || list->isVisible()) {
        qWarning("the list did not hand over to a report");
        return nullptr;
    }
    auto *report = windows::loaded<Report>();
    if (!report || !report->isVisible() || report->returnWindow() != list) {
        qWarning("the report window is not shown for the list");
        return nullptr;
    }
    build(report);
    if (!shown(report, u"VSPrinter1"_s)) {
        qWarning("the report was not built");
        return nullptr;
    }
    return report;
}

enum class Closing { ExitButton, TitleBar };

// Closes a report window and says whether it unloaded and `back` is shown.
template <class Report> bool closesBackTo(Report *report, QWidget *back, Closing closing)
{
    const bool closed =
        closing == Closing::ExitButton ? test::click(report, u"cmdExit"_s) : report->close();
    return closed && QTest::qWaitFor([] { return !windows::loaded<Report>(); }) &&
           back->isVisible();
}

// A window that hands a query to the work-order report, as the work-order
// search list does.
class ListWindow : public ui::Form
{
public:
    ListWindow() { setObjectName(u"ListWindow"_s); }
};

} // namespace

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
    for (int i = 0; i < 2; ++i) {
        auto *menu = windows::show<MainMenu>();
        QVERIFY(button(menu, u"cmdReports(%1)"_s.arg(i))->isEnabled());
        test::control<QTabWidget>(menu, u"SSTab1"_s)->setCurrentIndex(i);
        QVERIFY(test::click(menu, u"cmdReports(%1)"_s.arg(i)));
        auto *reportsMenu = windows::loaded<ReportMenu>();
        QVERIFY(reportsMenu && reportsMenu->isVisible());
        QVERIFY(!menu->isVisible());
        // Closing the report menu brings the main menu back.
        QVERIFY(closesBackTo(reportsMenu, menu, Closing::ExitButton));
    }
}

void TestReportWindows::reportMenuLayout()
{
    auto *menu = windows::show<ReportMenu>();
    QCOMPARE(menu->windowTitle(), u"Reports"_s);
    const QStringList names = {u"cmdReport(0)"_s, u"cmdReport(1)"_s, u"cmdReport(2)"_s,
                               u"cmdExit"_s};
    const QStringList captions = {u"&Complaint Reports"_s, u"&Work Order Reports"_s,
                                  u"&Street Summary Report"_s, u"E&xit/Done"_s};
    const int tops[] = {240, 1530, 2790, 4110};
    for (int i = 0; i < 4; ++i) {
        QPushButton *each = button(menu, names[i]);
        QVERIFY(each);
        QCOMPARE(each->text(), captions[i]);
        QCOMPARE(each->geometry(),
                 QRect(ui::twips(1275), ui::twips(tops[i]), ui::twips(4215), ui::twips(1065)));
        QVERIFY(each->font().bold());
        QCOMPARE(each->font().pointSize(), i < 3 ? 12 : 18);
        QCOMPARE(each->font().families().value(0), u"MS Sans Serif"_s);
    }
}

void TestReportWindows::reportMenuNavigation_data()
{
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
    fixture.data().addStreets({u"MAIN ST"_s});
    auto *options = windows::show<ComplaintReportOptions>();
    COMPARE_CAPTIONS(options, {u"Frame2"_s, u"Include Dates  "_s},
                     {u"optDate(0)"_s, u"Use Complaint CREATION Date"_s},
                     {u"optDate(1)"_s, u"Use Complaint LASTUPDATE date"_s}, {u"Label3"_s, u"TO"_s},
                     {u"frameStreet"_s, u"Location of Tree (Street Name)"_s},
                     {u"frameAddress"_s, u"Search Compliants"_s}, {u"Frame4"_s, u"Sort By "_s},
                     {u"optSort(2)"_s, u"Street && Street Number"_s},
                     {u"Frame1"_s, u"Include Status Codes "_s},
                     {u"optStatus(2)"_s, u"ONLY \"Needs WO\" (Code 3)"_s},
                     {u"cmdPrintReport"_s, u"&Print Report"_s}, {u"cmdExit"_s, u"E&xit"_s});
    QVERIFY(checked(options, u"optDate(0)"_s));
    QComboBox *presets = combo(options, u"combo1"_s);
    QCOMPARE(presets->currentText(), u"Custom Date"_s);
    QCOMPARE(presets->count(), 10);
    QCOMPARE(dates(options), kYearToDate);
    QCOMPARE(picker(options, u"dtPickerBegin"_s)->displayFormat(), u"MMM dd, yyyy"_s);
    QVERIFY(shown(options, u"frameStreet"_s));
    QComboBox *street = combo(options, u"Combo2"_s);
    QCOMPARE(street->currentText(), QString());
    QTRY_VERIFY(street->hasFocus());
    QVERIFY(checked(options, u"optAddress(1)"_s));
    QVERIFY(!rangeBox(options, 0)->isVisible());
    QVERIFY(!shown(options, u"Label1"_s));
    QVERIFY(checked(options, u"optSort(0)"_s));
    QVERIFY(checked(options, u"optStatus(0)"_s));

    // The range boxes take numbers only, and the range choice fills 0 and 100.
    test::clickOption(option(options, u"optAddress(2)"_s));
    QCOMPARE(rangeBox(options, 0)->text(), u"0"_s);
    QCOMPARE(rangeBox(options, 1)->text(), u"100"_s);
    QVERIFY(rangeBox(options, 1)->isVisible());
    rangeBox(options, 1)->clear();
    QTest::keyClicks(rangeBox(options, 1), u"1a2"_s);
    QCOMPARE(rangeBox(options, 1)->text(), u"12"_s);
    test::clickOption(option(options, u"optAddress(0)"_s));
    QVERIFY(!shown(options, u"frameStreet"_s));
}

void TestReportWindows::complaintOptionsMessages()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    complaint(fixture.data(), u"MAIN ST"_s, u"4"_s, u"2026-02-01 10:00:00"_s);
    auto *options = windows::show<ComplaintReportOptions>();

    // The defaults ask for complaints without a street: there are none.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"Report Cancelled"_s,
                      u"No Complaints Match the selected criteria"_s, ui::Icon::Information);
    QVERIFY(options->isVisible());
    QVERIFY(!windows::loaded<ComplaintReportWindow>());

    // An address range needs a street.
    test::clickOption(option(options, u"optAddress(2)"_s));
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"No Street Selected"_s, u"Please Select a Street"_s,
                      ui::Icon::Exclamation);
    QVERIFY(options->isVisible());
    QVERIFY(!windows::loaded<ComplaintReportWindow>());
    QCOMPARE(ui::script::shown().size(), 2);
}

void TestReportWindows::complaintOptionsStreetNotInList()
{
    fixture.data().addStreets({u"MAIN ST"_s});
    auto *options = windows::show<ComplaintReportOptions>();
    QComboBox *street = combo(options, u"Combo2"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    typeStreetAndLeave(street, u"zz"_s);
    KORVA_COMPARE_BOX(ui::script::last(), u"Report Error"_s,
                      u"You cannot report on a street which is not in your street list!"_s,
                      ui::Icon::Exclamation);
    QCOMPARE(street->currentText(), QString());
    QVERIFY(!comboNoMatch(street));
    // No offer to add the street.
    QCOMPARE(ui::script::shown().size(), 1);
}

void TestReportWindows::complaintReportFromOptions()
{
    auto &data = fixture.data();
    data.addStreets({u"ELM ST"_s, u"MAIN ST"_s});
    const qint64 first = complaint(data, u"MAIN ST"_s, u"4"_s, u"2026-02-01 10:00:00"_s, u"3"_s);
    const qint64 second = complaint(data, u"MAIN ST"_s, u"9"_s, u"2026-03-11 17:00:00"_s, u"3"_s);
    complaint(data, u"MAIN ST"_s, u"11"_s, u"2026-02-03 10:00:00"_s, u"0"_s);
    complaint(data, u"ELM ST"_s, u"2"_s, u"2026-02-03 10:00:00"_s, u"3"_s);
    auto *options = windows::show<ComplaintReportOptions>();
    QComboBox *street = combo(options, u"Combo2"_s);
    typeStreetAndLeave(street, u"ma"_s);
    QCOMPARE(street->currentText(), u"MAIN ST"_s);
    test::clickOption(option(options, u"optStatus(2)"_s));
    test::clickOption(option(options, u"optSort(1)"_s));

    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    QVERIFY(!options->isVisible());
    auto *report = windows::loaded<ComplaintReportWindow>();
    QVERIFY(report && report->isVisible());
    QVERIFY(report->returnWindow() == options);
    QCOMPARE(report->windowTitle(), u"Complaint Reports"_s);
    QVERIFY(!shown(report, u"VSPrinter1"_s));
    build(report);
    QVERIFY(shown(report, u"VSPrinter1"_s));
    QVERIFY(shown(report, u"cmdPDF"_s));

    QCOMPARE(headerLines(report),
             (QStringList{u"Complaints for Selected Streets,  Status Code 3 (NEEDS WO),  for dates "
                          "from  01/01/2026 to 03/11/2026"_s,
                          u"Sorted by Complaint Date (newest first)"_s}));
    // Needs WO on MAIN ST, newest first; the end day counts in full.
    QCOMPARE(reportColumn(report, test::kComplaintWidths, 0), numbers({second, first}));
    QCOMPARE(reportColumn(report, test::kComplaintWidths, 3).value(0), u"03/11/2026"_s);

    // Closing brings the options back as they were.
    QVERIFY(closesBackTo(report, options, Closing::ExitButton));
    QCOMPARE(street->currentText(), u"MAIN ST"_s);
    QVERIFY(checked(options, u"optStatus(2)"_s));
    QVERIFY(checked(options, u"optSort(1)"_s));
}

void TestReportWindows::complaintReportFromSearchList()
{
    auto &data = fixture.data();
    data.addStreets({u"MAIN ST"_s});
    const qint64 id = complaint(data, u"MAIN ST"_s, u"4"_s, u"2026-02-01 10:00:00"_s);
    auto *list = windows::show<ComplaintList>();
    QPushButton *print = button(list, u"cmdPrint"_s);
    QVERIFY(!print->isEnabled());
    test::clickOption(option(list, u"optAddress(0)"_s));
    QVERIFY(print->isEnabled());
    QCOMPARE(print->text(), u"Print List As Shown"_s);

    auto *report = printedFromList<ComplaintReportWindow>(list);
    QVERIFY(report);
    QCOMPARE(headerLines(report).value(0),
             u"Complaints for All Streets,  ALL Status Codes,  for dates from  01/01/2026 to "
             "03/11/2026"_s);
    // The list's eighth field is the inspection date, printed under "Last Update".
    const QList<QStringList> rows = test::tableRows(report->document(), test::kComplaintWidths);
    QCOMPARE(rows.constLast(),
             (QStringList{QString::number(id), u"MAIN ST"_s, u"4"_s, u"02/01/2026"_s,
                          u"0 - Not Inspected"_s, u"Limb over the road"_s, u"R. Jones"_s,
                          u"03/05/2026"_s}));

    QVERIFY(closesBackTo(report, list, Closing::TitleBar));
}

void TestReportWindows::complaintReportNoDataReturnsToList()
{
    auto &data = fixture.data();
    complaint(data, u""_s, u"4"_s, u"2026-02-01 10:00:00"_s);
    auto *list = windows::show<ComplaintList>();
    QVERIFY(button(list, u"cmdPrint"_s)->isEnabled());
    QVERIFY(test::click(list, u"cmdPrint"_s));
    auto *report = windows::loaded<ComplaintReportWindow>();
    QVERIFY(report);
    // The complaint goes before the report is built.
    data.exec(u"DELETE FROM Complaints"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    build(report);
    KORVA_COMPARE_BOX(ui::script::last(), u"No Data"_s,
                      u"There are NO Compliants matching the selection criteria"_s,
                      ui::Icon::Information);
    QTRY_VERIFY(!windows::loaded<ComplaintReportWindow>());
    QVERIFY(list->isVisible());
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
}

void TestReportWindows::workOrderOptionsAtStart()
{
    auto *options = windows::show<WorkOrderReportOptions>();
    COMPARE_CAPTIONS(options, {u"frameAddress"_s, u"Search Work Orders"_s},
                     {u"frameStreet"_s, u"Location of Damaged Tree (Street Name)"_s},
                     {u"Frame2"_s, u"Include Work Order Dates  (Start Date if multiple days)"_s},
                     {u"chkCompleted"_s, u"Include COMPLETED Work Orders"_s},
                     {u"Label2"_s, u"Priority"_s}, {u"optSort(0)"_s, u"Work Order #"_s},
                     {u"optSort(1)"_s, u"Start Date (most recent first)"_s},
                     {u"optSort(2)"_s, u"&Location"_s}, {u"optSort(3)"_s, u"Crew"_s});
    QCOMPARE(options->findChildren<QRadioButton *>(QRegularExpression(u"^optSort\\("_s)).size(), 4);
    QVERIFY(!checked(options, u"chkCompleted"_s));
    QComboBox *priorities = combo(options, u"cmbPriority"_s);
    QCOMPARE(priorities->count(), 4);
    QCOMPARE(priorities->itemText(0), u"** ALL **"_s);
    QVERIFY(priorities->itemText(1).startsWith(u"1 - "_s));
    QVERIFY(priorities->itemText(3).startsWith(u"3 - "_s));
    QCOMPARE(priorities->currentIndex(), 0);
    QVERIFY(checked(options, u"optSort(0)"_s));
    QVERIFY(checked(options, u"optAddress(1)"_s));
    QCOMPARE(dates(options), kYearToDate);
    // The query is built at load: open work orders without a street this year.
    QVERIFY(options->recordSource().text.contains(u"NOT Completed"_s));
    QCOMPARE(options->recordSource().values.value(0), QVariant(QString()));
    // The range boxes take any key here.
    test::clickOption(option(options, u"optAddress(0)"_s));
    QVERIFY(!shown(options, u"frameStreet"_s));
}

void TestReportWindows::workOrderOptionsNoStreetOnClick()
{
    auto *options = windows::show<WorkOrderReportOptions>();
    ui::script::queueAnswer(ui::Answer::Ok);
    test::clickOption(option(options, u"optAddress(2)"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"No Street Selected"_s, u"Please Select a Street"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    test::clickOption(option(options, u"optSort(3)"_s));
    QCOMPARE(ui::script::shown().size(), 2);
    QCOMPARE(ui::script::last().title, u"No Street Selected"_s);
    rangeBox(options, 0)->setText(u"1a"_s);
    QCOMPARE(rangeBox(options, 0)->text(), u"1a"_s);

    // Choosing a street option again takes the focus to the street.
    test::clickOption(option(options, u"optAddress(1)"_s));
    QTRY_VERIFY(combo(options, u"Combo2"_s)->hasFocus());
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"Report Cancelled"_s,
                      u"No Work Orders Match the selected criteria"_s);
    QVERIFY(!windows::loaded<WorkOrderReportWindow>());
}

void TestReportWindows::workOrderReportFromOptions()
{
    auto &data = fixture.data();
    const qint64 high = workOrder(data, u"MAIN ST"_s, u"2026-02-01 00:00:00"_s, u"1"_s);
    const qint64 medium = workOrder(data, u"ELM ST"_s, u"2026-02-02 00:00:00"_s, u"2"_s);
    const qint64 closed = workOrder(data, u"ELM ST"_s, u"2026-02-03 00:00:00"_s, u"2"_s, true);
    auto *options = windows::show<WorkOrderReportOptions>();
    test::clickOption(option(options, u"optAddress(0)"_s));
    combo(options, u"cmbPriority"_s)->setCurrentIndex(2);
    QVERIFY(test::click(options, u"cmdPrintReport"_s));
    auto *report = windows::loaded<WorkOrderReportWindow>();
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->windowTitle(), u"Work Order Report"_s);
    QVERIFY(!options->isVisible());
    build(report);
    QCOMPARE(headerLines(report),
             (QStringList{u"Work Orders for All Streets,  Medium Priority, "_s,
                          u" for dates from  01/01/2026 to 03/11/2026, Sorted by Work Order #"_s}));
    // Only the open work order of priority 2; its flag reads No.
    QCOMPARE(reportColumn(report, test::kWorkOrderWidths, 0), numbers({medium}));
    QCOMPARE(reportColumn(report, test::kWorkOrderWidths, 7), QStringList{u"No"_s});
    QVERIFY(high != medium && closed != medium);

    QVERIFY(closesBackTo(report, options, Closing::ExitButton));
    QCOMPARE(combo(options, u"cmbPriority"_s)->currentIndex(), 2);
}

void TestReportWindows::workOrderReportFromList()
{
    auto &data = fixture.data();
    const qint64 number = workOrder(data, u"MAIN ST"_s, u"2026-02-01 00:00:00"_s, u"3"_s, true);
    auto *list = windows::show<ListWindow>();
    workorders::WorkOrderCriteria title;
    title.location.extent = AddressExtent::AllStreets;
    title.includeCompleted = true;
    title.priorityPosition = 3;
    title.begin = QDate(2026, 1, 1);
    title.end = QDate(2026, 3, 11);
    title.order = workorders::WorkOrderOrder::Crew;

    list->hide();
    auto *report = windows::get<WorkOrderReportWindow>();
    report->print(*workorders::buildWorkOrderQuery(title), title, list);
    build(report);
    QVERIFY(shown(report, u"VSPrinter1"_s));
    QCOMPARE(headerLines(report),
             (QStringList{u"Work Orders for All Streets,  Low Priority, "_s,
                          u" for dates from  01/01/2026 to 03/11/2026 Sorted by Crew"_s}));
    QCOMPARE(reportColumn(report, test::kWorkOrderWidths, 0), numbers({number}));
    QCOMPARE(reportColumn(report, test::kWorkOrderWidths, 7), QStringList{u"Yes"_s});

    QVERIFY(closesBackTo(report, list, Closing::TitleBar));
}

void TestReportWindows::workOrderReportFromSearchList()
{
    // "Print List As Shown" prints the rows the list shows, in its order,
    // under the title its controls give, and the list comes back after.
    auto &data = fixture.data();
    data.addStreets({u"ELM ST"_s, u"MAIN ST"_s});
    const qint64 first = workOrder(data, u"MAIN ST"_s, u"2026-02-01 00:00:00"_s, u"1"_s);
    const qint64 second = workOrder(data, u"ELM ST"_s, u"2026-02-02 00:00:00"_s, u"2"_s);
    workOrder(data, u"ELM ST"_s, u"2026-02-03 00:00:00"_s, u"2"_s, true);
    auto *list = windows::show<WorkOrderList>();
    test::clickOption(option(list, u"optAddress(0)"_s));
    test::clickOption(option(list, u"optSort(2)"_s));
    QVERIFY(button(list, u"cmdPrint"_s)->isEnabled());

    auto *report = printedFromList<WorkOrderReportWindow>(list);
    QVERIFY(report);
    QCOMPARE(headerLines(report),
             (QStringList{u"Work Orders for All Streets,  ALL Priority Codes, "_s,
                          u" for dates from  01/01/2026 to 03/11/2026, Sorted by Location"_s}));
    // The two open work orders.
    QCOMPARE(reportColumn(report, test::kWorkOrderWidths, 0), numbers({second, first}));

    QVERIFY(closesBackTo(report, list, Closing::TitleBar));
}

void TestReportWindows::streetSummaryFromMenuAndBack()
{
    auto &data = fixture.data();
    complaint(data, u"MAIN ST"_s, u"4"_s, u"2026-02-01 10:00:00"_s, u"1"_s);
    workOrder(data, u"MAIN ST"_s, u"2026-02-10 00:00:00"_s, u"1"_s, true);
    complaint(data, u"ELM ST"_s, u"2"_s, u"2026-03-11 00:00:00"_s);
    auto *menu = windows::show<ReportMenu>();
    QVERIFY(test::click(menu, u"cmdReport(2)"_s));
    auto *options = windows::loaded<StreetSummaryOptions>();
    QVERIFY(options && options->isVisible());
    COMPARE_CAPTIONS(options, {u"Frame1"_s, u"Street Summary Report (Specify Date Range)"_s},
                     {u"cmdReport"_s, u"&Print Report"_s}, {u"cmdCancel"_s, u"&Cancel"_s});
    QCOMPARE(combo(options, u"combo1"_s)->currentText(), u"Custom Date"_s);
    QCOMPARE(dates(options), kYearToDate);
    picker(options, u"dtPickerEnd"_s)->setDate(QDate(2026, 3, 10));

    QVERIFY(test::click(options, u"cmdReport"_s));
    QVERIFY(!options->isVisible());
    auto *report = windows::loaded<StreetSummaryWindow>();
    QVERIFY(report && report->isVisible());
    QCOMPARE(report->windowTitle(), u"Street Summary Report"_s);
    build(report);
    QVERIFY(shown(report, u"VSPrinter1"_s));
    const QStringList texts = reportTexts(report);
    QVERIFY(texts.contains(u"MAIN ST"_s));
    QVERIFY(!texts.contains(u"ELM ST"_s)); // dated on Mar 11, after the range
    QVERIFY(texts.contains(u"Total for 1 Streets"_s));

    // The menu comes back; the options stay loaded and hidden with their dates.
    QVERIFY(closesBackTo(report, menu, Closing::ExitButton));
    QCOMPARE(windows::loaded<StreetSummaryOptions>(), options);
    QVERIFY(!options->isVisible());
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
    QVERIFY(test::click(menu, u"cmdReport(2)"_s));
    QCOMPARE(windows::loaded<StreetSummaryOptions>(), options);
    QVERIFY(options->isVisible());
    QCOMPARE(picker(options, u"dtPickerEnd"_s)->date(), QDate(2026, 3, 10));
}

void TestReportWindows::streetSummaryNoData()
{
    complaint(fixture.data(), u"MAIN ST"_s, u"4"_s, u"2025-02-01 10:00:00"_s);
    auto *menu = windows::show<ReportMenu>();
    QVERIFY(test::click(menu, u"cmdReport(2)"_s));
    QVERIFY(test::click(windows::loaded<StreetSummaryOptions>(), u"cmdReport"_s));
    auto *report = windows::loaded<StreetSummaryWindow>();
    QVERIFY(report);
    ui::script::queueAnswer(ui::Answer::Ok);
    build(report);
    KORVA_COMPARE_BOX(ui::script::last(), u"No Data"_s,
                      u"There are NO Streets matching the selection criteria"_s);
    QTRY_VERIFY(!windows::loaded<StreetSummaryWindow>());
    QVERIFY(menu->isVisible());
}

QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"

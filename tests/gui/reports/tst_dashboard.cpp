// The office dashboard: its figures counted by either engine, the window's
// charts and the lists its bars open, and the PDF of it.
#include "app/mainmenu.h"
#include "complaints/complaintlist.h"
#include "data/sqlstatement.h"
#include "reports/dashboardpdf.h"
#include "reports/dashboardstore.h"
#include "reports/dashboardwindow.h"
#include "reportsupport.h"
#include "serversupport.h"
#include "testsupport.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/windowregistry.h"
#include "workorders/workorderlist.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Binds the values to the statement in order and fails with the database's own error text. A
// failure returns only from this helper.
void run(data::Database &db, const QString &sql, const QVariantList &values)
{
    data::SqlStatement statement(sql);
    statement.values = values;
    QVERIFY2(db.run(statement), qPrintable(db.errorText()));
}

// Every complaint is at the same address and dated at midnight. Status is a QVariant, so the null
// passed as none is stored as NULL.
void complaint(data::Database &db, int id, const QString &date, const QVariant &status)
{
    run(db,
        u"INSERT INTO Complaints (Complaint_ID, Complaint_Date, Street, Address_Num, Status) "
        "VALUES (?, ?, 'MAIN ST', '12', ?)"_s,
        {id, date + u" 00:00:00"_s, status});
}

// Dates get a midnight time unless they are null, which stays NULL. Crew, duration and complaint
// number may also be none.
void workOrder(data::Database &db, int number, const QVariant &crew, bool completed,
               const QVariant &start, const QVariant &duration, const QVariant &closed,
               const QVariant &complaintNumber)
{
    const auto day = [](const QVariant &date) {
        return date.isNull() ? QVariant() : QVariant(date.toString() + u" 00:00:00"_s);
    };
    run(db,
        u"INSERT INTO WorkOrders (WO_Number, CrewCode, Completed, StartDate, Duration, "
        "Date_Closed, ComplaintNumber, Street, Address_Num, Priority) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 'MAIN ST', '12', '2')"_s,
        {number, crew, completed, day(start), duration, day(closed), complaintNumber});
}

// A null QVariant, used wherever a column should be NULL.
const QVariant none;

// The town of the tests; today is 2026-03-11. The counts it should give are
// worked out by hand beside each row.
void fillTown(data::Database &db)
{
    // Only crews 1 and 2 are on file, so crew 9 below has no description.
    run(db, u"INSERT INTO Crews (Code, Description) VALUES (1, 'North'), (2, 'South')"_s, {});
    // Open complaints, age in days: 1 and 7 (0-7), 8 and 30 (8-30), 31 and
    // 90 (31-90), 91 (over 90). Status 1, 2 and 5 are not open.
    complaint(db, 1, u"2026-03-10"_s, u"0"_s);
    // A NULL status counts as open: this complaint is the second one in the 0-7 band, at 7 days.
    complaint(db, 2, u"2026-03-04"_s, none);
    complaint(db, 3, u"2026-03-03"_s, u"3"_s);
    complaint(db, 4, u"2026-02-09"_s, u"4"_s);
    complaint(db, 5, u"2026-02-08"_s, u"0"_s);
    complaint(db, 6, u"2025-12-11"_s, u"0"_s);
    complaint(db, 7, u"2025-12-10"_s, u"0"_s);
    // Complaints 8 to 12 are not open but still count as received in their month. For example,
    // complaint 12 is the one in 2024-04.
    complaint(db, 8, u"2026-03-01"_s, u"1"_s);
    complaint(db, 9, u"2025-06-01"_s, u"2"_s);
    complaint(db, 10, u"2026-01-15"_s, u"5"_s);
    complaint(db, 11, u"2024-03-31"_s, u"1"_s); // before the 24 months
    complaint(db, 12, u"2024-04-01"_s, u"1"_s); // their first day

    // Open work orders: the estimated end is the start plus the days.
    workOrder(db, 101, 1, false, u"2026-03-01"_s, 5, none, none);    // 03-06: overdue
    // 03-09 plus 5 days ends 03-14, after today, so this one is open but not overdue.
    workOrder(db, 102, 1, false, u"2026-03-09"_s, 5, none, none);    // 03-14
    // With no duration, the end is the start, 03-10, which is before today.
    workOrder(db, 103, 1, false, u"2026-03-10"_s, none, none, none); // 03-10: overdue
    workOrder(db, 104, 2, false, u"2026-03-11"_s, 0, none, none);    // today: not yet
    workOrder(db, 105, 9, false, u"2026-02-01"_s, 2, none, none);    // crew not on file; overdue

    // Completed: days from the complaint to the closing, quarter of the closing.
    workOrder(db, 106, 1, true, u"2026-03-04"_s, 1, u"2026-03-05"_s, u"3"_s);  // 2, 2026-Q1
    workOrder(db, 107, 1, true, u"2026-02-10"_s, 1, u"2026-02-19"_s, u"4"_s);  // 10, 2026-Q1
    workOrder(db, 108, 1, true, u"2026-02-10"_s, 1, u"2026-03-02"_s, u"5"_s);  // 22, 2026-Q1
    workOrder(db, 109, 1, true, u"2025-12-12"_s, 1, u"2026-01-10"_s, u"6"_s);  // 30, 2026-Q1
    workOrder(db, 110, 2, true, u"2025-12-11"_s, 1, u"2025-12-20"_s, u"7"_s);  // 10, 2025-Q4
    workOrder(db, 111, 2, true, u"2025-06-02"_s, 1, u"2025-11-01"_s, u"9"_s);  // 153, 2025-Q4
    // Complaint 12 on 2024-04-01 to 2025-10-01 is 365 + 183 = 548 days.
    workOrder(db, 112, 2, true, u"2024-04-02"_s, 1, u"2025-10-01"_s, u"12"_s); // 548, 2025-Q4
    workOrder(db, 113, 2, true, u"2026-03-02"_s, 1, none, u"1"_s); // no closing date: nowhere
    // Counted as completed in 2026-03, but with no complaint there is no day count.
    workOrder(db, 114, 2, true, u"2026-03-02"_s, 1, u"2026-03-05"_s, none); // a month, no median
}

// Passed to the store so the figures do not depend on the clock.
const QDate kToday(2026, 3, 11);

// One "label=count" entry per age band, in the store's order.
QStringList ageCounts(const reports::DashboardFigures &figures)
{
    QStringList counts;
    for (const reports::AgeBand &band : figures.ages)
        counts << band.label + u'=' + QString::number(band.count);
    return counts;
}

// One "name:open/overdue" entry per crew. Crew 9 shows only its code, as kCrews expects.
QStringList crewCounts(const reports::DashboardFigures &figures)
{
    QStringList counts;
    for (const reports::CrewLoad &crew : figures.crews)
        counts << u"%1:%2/%3"_s.arg(crew.name).arg(crew.open).arg(crew.overdue);
    return counts;
}

// The months with something in them, and how many months there are.
QStringList monthCounts(const reports::DashboardFigures &figures)
{
    // The first entry is the number of months, empty ones included. After it come only the months
    // with at least one complaint or completion, as "yyyy-MM:complaints/completed".
    QStringList counts{QString::number(figures.months.size())};
    for (const reports::MonthCount &month : figures.months)
        if (month.complaints || month.completed)
            counts << u"%1:%2/%3"_s.arg(month.month.toString(u"yyyy-MM"_s))
                          .arg(month.complaints)
                          .arg(month.completed);
    return counts;
}

// One "crew quarter: median of count" entry per group.
QStringList medianCounts(const reports::DashboardFigures &figures)
{
    QStringList counts;
    for (const reports::MedianDays &median : figures.medians)
        counts << u"%1 %2: %3 of %4"_s.arg(median.crew, median.quarter)
                      .arg(median.days)
                      .arg(median.workOrders);
    return counts;
}

const QStringList kAges = {u"0-7 days=2"_s, u"8-30 days=2"_s, u"31-90 days=2"_s,
                           u"over 90 days=1"_s};
const QStringList kCrews = {u"1 - North:3/2"_s, u"2 - South:1/0"_s, u"9:1/1"_s};
// 24 months run from 2024-04 to 2026-03. For 2026-03, complaints 1, 2, 3 and 8 give 4, and work
// orders 106, 108 and 114 give 3, since 113 has no closing date.
const QStringList kMonths = {u"24"_s,          u"2024-04:1/0"_s, u"2025-06:1/0"_s,
                             u"2025-10:0/1"_s, u"2025-11:0/1"_s, u"2025-12:2/1"_s,
                             u"2026-01:1/1"_s, u"2026-02:2/1"_s, u"2026-03:4/3"_s};
// North: 2, 10, 22, 30 -> (10 + 22) / 2; South: 10, 153, 548.
const QStringList kMedians = {u"1 - North 2026-Q1: 16 of 4"_s, u"2 - South 2025-Q4: 153 of 3"_s};

// The four charts in their order on the window, found by their names.
QList<QChartView *> charts(QWidget *dashboard)
{
    QList<QChartView *> views;
    for (const QString &name :
         {u"chartAges"_s, u"chartCrews"_s, u"chartMonths"_s, u"chartMedians"_s})
        views << test::control<QChartView>(dashboard, name);
    return views;
}

// A null set gives an empty list. So a set index that is out of range, where QList::value returns
// nullptr, compares as empty instead of crashing.
QList<qreal> valuesOf(QBarSet *set)
{
    QList<qreal> values;
    for (int i = 0; set && i < set->count(); ++i)
        values << set->at(i);
    return values;
}

// Uses only the chart's first series. It yields no sets when there is no series or the series is
// not a bar series.
QList<QBarSet *> barSets(QChartView *view)
{
    const auto series = view->chart()->series();
    auto *bars = series.isEmpty() ? nullptr : qobject_cast<QAbstractBarSeries *>(series.first());
    return bars ? bars->barSets() : QList<QBarSet *>();
}

} // namespace

class TestDashboard : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void figures_data();
    void figures();
    void windowShowsTheCharts();
    void barOpensItsList_data();
    void barOpensItsList();
    void pdfHoldsChartsAndFigures();
    void adminWritesThePdf();
};

void TestDashboard::figures_data()
{
    // One row for each figure on each engine that test::engines lists.
    QTest::addColumn<data::Engine>("engine");
    QTest::addColumn<QString>("figure");
    for (const auto &[engineName, engine] : test::engines())
        for (const QString &figure : {u"ages"_s, u"crews"_s, u"months"_s, u"medians"_s})
            QTest::newRow(qPrintable(figure + u", "_s + engineName)) << engine << figure;
}

// Each row fills a fresh database on its engine, reads once as of kToday and compares only the
// figure named in the row.
void TestDashboard::figures()
{
    QFETCH(data::Engine, engine);
    QFETCH(QString, figure);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    fillTown(records.db());
    reports::DashboardStore store(records.db());
    reports::DashboardFigures read;
    const data::Result result = store.read(kToday, &read);
    QVERIFY2(result, qPrintable(result.error));
    if (figure == u"ages"_s)
        QCOMPARE(ageCounts(read), kAges);
    else if (figure == u"crews"_s)
        QCOMPARE(crewCounts(read), kCrews);
    else if (figure == u"months"_s)
        QCOMPARE(monthCounts(read), kMonths);
    else
        QCOMPARE(medianCounts(read), kMedians);
}

void TestDashboard::windowShowsTheCharts()
{
    // Unlike figures(), this uses the fixture's own database, which the dashboard window reads.
    data::Database db = fixture.data().open();
    fillTown(db);
    auto *menu = windows::show<MainMenu>();
    QVERIFY(test::click(menu, u"cmdDashboard"_s));
    auto *dashboard = windows::loaded<DashboardWindow>();
    QVERIFY(dashboard && dashboard->isVisible());
    // Opening the dashboard hides the main menu.
    QVERIFY(!menu->isVisible());
    QCOMPARE(dashboard->objectName(), u"frmDashboard"_s);

    QStringList titles;
    for (QChartView *view : charts(dashboard))
        titles << view->chart()->title();
    QCOMPARE(titles,
             (QStringList{u"Open complaints by age"_s, u"Work orders by crew (open and overdue)"_s,
                          u"Last 24 months: complaints received and work orders completed"_s,
                          u"Median days from complaint to completed work order"_s}));
    QCOMPARE(valuesOf(barSets(charts(dashboard).at(0)).value(0)), (QList<qreal>{2, 2, 2, 1}));
    // Set 0 holds open counts and set 1 overdue counts, in crew order North, South, 9.
    QCOMPARE(valuesOf(barSets(charts(dashboard).at(1)).value(0)), (QList<qreal>{3, 1, 1}));
    QCOMPARE(valuesOf(barSets(charts(dashboard).at(1)).value(1)), (QList<qreal>{2, 0, 1}));
    const QList<qreal> received = valuesOf(barSets(charts(dashboard).at(2)).value(0));
    QCOMPARE(received.size(), 24);
    // The last of the 24 bars is the current month, 2026-03.
    QCOMPARE(received.last(), 4.0);
    QCOMPARE(valuesOf(barSets(charts(dashboard).at(2)).value(1)).last(), 3.0);
    // Quarters 2024-Q2 .. 2026-Q1: North's 16 in the last, South's 153 in the one before.
    QCOMPARE(valuesOf(barSets(charts(dashboard).at(3)).value(0)).last(), 16.0);
    // Eight quarters, 2024-Q2 to 2026-Q1, put 2025-Q4 at index 6 and 2026-Q1 at index 7.
    QCOMPARE(valuesOf(barSets(charts(dashboard).at(3)).value(1)).value(6), 153.0);

    // Refresh reads again; Escape closes and brings the menu back.
    complaint(db, 13, u"2026-03-11"_s, u"0"_s);
    QVERIFY(test::click(dashboard, u"cmdRefresh"_s));
    QCOMPARE(valuesOf(barSets(charts(dashboard).at(0)).value(0)), (QList<qreal>{3, 2, 2, 1}));
    QTest::keyClick(dashboard, Qt::Key_Escape);
    QTRY_VERIFY(!windows::loaded<DashboardWindow>());
    QTRY_VERIFY(menu->isVisible());
}

void TestDashboard::barOpensItsList_data()
{
    // Each row gives the chart, the bar set and the bar to click, then the dates and row count the
    // opened list should show.
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("rows");
    // The list's "ONLY OPEN (Code 0)": 5 and 6 (10 has status 5).
    QTest::newRow("31-90 days") << 0 << 0 << 2 << QDate(2025, 12, 11) << QDate(2026, 2, 8) << 2;
    // From the oldest open complaint: 7.
    QTest::newRow("over 90 days") << 0 << 0 << 3 << QDate(2025, 12, 10) << QDate(2025, 12, 10) << 1;
    // North's open work orders, from 03-01 (104 is another crew's): 101-103.
    QTest::newRow("North, open") << 1 << 0 << 0 << QDate(2026, 3, 1) << kToday << 3;
    // Only the overdue ones: 101 and 103.
    QTest::newRow("North, overdue") << 1 << 1 << 0 << QDate(2026, 3, 1) << kToday << 2;
}

void TestDashboard::barOpensItsList()
{
    QFETCH(int, chart);
    QFETCH(int, set);
    QFETCH(int, bar);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, rows);
    data::Database db = fixture.data().open();
    fillTown(db);
    auto *menu = windows::show<MainMenu>();
    QVERIFY(test::click(menu, u"cmdDashboard"_s));
    auto *dashboard = windows::loaded<DashboardWindow>();
    QVERIFY(dashboard);
    QBarSet *clicked = barSets(charts(dashboard).at(chart)).value(set);
    QVERIFY(clicked);
    // Emits the set's clicked signal for the bar, which stands in for a mouse click without
    // needing the bar's position.
    Q_EMIT clicked->clicked(bar);

    ui::SearchList *list = nullptr;
    // Age bars open the complaint list filtered to open ones. Crew bars open the work order list,
    // with Overdue ticked only for set 1.
    if (chart == 0) {
        auto *complaints = windows::loaded<ComplaintList>();
        QVERIFY(complaints && complaints->isVisible());
        QVERIFY(test::control<QRadioButton>(complaints, u"optStatus(1)"_s)->isChecked());
        QCOMPARE(complaints->found(), qint64(rows));
        list = complaints;
    } else {
        auto *workOrders = windows::loaded<WorkOrderList>();
        QVERIFY(workOrders && workOrders->isVisible());
        QCOMPARE(test::control<QCheckBox>(workOrders, u"chkOverdue"_s)->isChecked(), set == 1);
        QVERIFY(test::control<QRadioButton>(workOrders, u"optSort(3)"_s)->isChecked());
        // The list shows the bar's crew only.
        QCOMPARE(test::control<QComboBox>(workOrders, u"cmbCrew"_s)->currentData().toLongLong(),
                 qint64(1));
        QCOMPARE(test::grid(workOrders)->model()->rowCount(), rows);
        list = workOrders;
    }
    // Both lists come up with optAddress(0) selected and the date range derived from the bar.
    QVERIFY(test::control<QRadioButton>(list, u"optAddress(0)"_s)->isChecked());
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerBegin"_s)->dateTime().date(), from);
    QCOMPARE(test::control<ui::DatePicker>(list, u"dtPickerEnd"_s)->dateTime().date(), to);
    // The dashboard hides while the list is open and shows again when the list exits.
    QVERIFY(!dashboard->isVisible());
    // The list's Exit brings the dashboard back.
    QVERIFY(test::click(list, u"cmdExit"_s));
    QTRY_VERIFY(dashboard->isVisible());
}

void TestDashboard::pdfHoldsChartsAndFigures()
{
    data::Database db = fixture.data().open();
    fillTown(db);
    reports::DashboardFigures read;
    // Builds the same figures as figures() for kToday, then writes them to an A4 PDF.
    QVERIFY(reports::DashboardStore(db).read(kToday, &read));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"dashboard.pdf"_s);
    QString error;
    QVERIFY2(reports::writeDashboardPdf(read, pdf, QPageSize::A4, &error), qPrintable(error));
    const QStringList pages = test::pdfPages(pdf);
    // The first page holds the charts and the pages after it hold the tables.
    QVERIFY(pages.size() >= 2);
    const QString charts = pages.first().simplified();
    QVERIFY(charts.contains(u"Open complaints by age"_s));
    QVERIFY(charts.contains(u"Median days from complaint to completed work order"_s));
    const QString tables = pages.mid(1).join(u'\n');
    // Joins the cells into one pattern with whitespace between them. They must appear in that
    // order with only whitespace in between, as in "over 90 days\s+1".
    const auto hasRow = [&](const QStringList &cells) {
        return QRegularExpression(cells.join(u"\\s+"_s)).match(tables).hasMatch();
    };
    QVERIFY(hasRow({u"over 90 days"_s, u"1"_s}));
    QVERIFY(hasRow({u"1 - North"_s, u"3"_s, u"2"_s}));
    QVERIFY(hasRow({u"2026-03"_s, u"4"_s, u"3"_s}));
    // The table lists empty months too, unlike monthCounts: 2024-05 shows 0 and 0.
    QVERIFY(hasRow({u"2024-05"_s, u"0"_s, u"0"_s}));
    // The median row lists the crew, the quarter, the number of work orders and then the days.
    QVERIFY(hasRow({u"2 - South"_s, u"2025-Q4"_s, u"3"_s, u"153"_s}));
}

void TestDashboard::adminWritesThePdf()
{
    data::Database db = fixture.data().open();
    fillTown(db);
    // The test's own connection is closed before the separate admin process opens the same data
    // path.
    db.close();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"office.pdf"_s);
    // The admin program is run with the dashboard command, the data path and --pdf with the output
    // file, and must exit with 0 and write nothing to stderr.
    const test::AdminRun admin =
        test::runAdmin({u"dashboard"_s, fixture.data().path(), u"--pdf"_s, pdf});
    QCOMPARE(admin.exitCode, 0);
    QVERIFY2(admin.err.isEmpty(), qPrintable(admin.err));
    const QStringList pages = test::pdfPages(pdf);
    QVERIFY(!pages.isEmpty());
    QVERIFY(pages.first().contains(u"Work orders by crew (open and overdue)"_s));
    // The crews do not depend on the day the command runs.
    QVERIFY(pages.join(u'\n').contains(u"1 - North"_s));
    // Drawn as vectors: the file holds no picture at all.
    QProcess images;
    images.start(u"pdfimages"_s, {u"-list"_s, pdf});
    // Waits at most 60000 ms, one minute, for pdfimages.
    QVERIFY(images.waitForFinished(60000));
    // SkipEmptyParts drops the empty piece after the final newline, so only real output lines are
    // counted.
    const QStringList lines =
        QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2); // the heading and its rule: no image rows
}

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"

// The scan window's list of the session's scans and its "Undo last close", as
// a clerk with a scanner meets them.
#include "data/clock.h"
#include "data/values.h"
#include "testsupport.h"
#include "ui/sounds.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/scanclosewindow.h"
#include "workorders/scansession.h"
#include "workordersupport.h"

#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

const QString kEarlierClose = u"2026-01-05 09:00:00"_s;
const QString kNow = u"2026-03-11 10:30:00"_s; // the fixture's clock

// Work orders 57 (12 MAIN ST, crew 7), 58 (completed before, 40 OAK AVE,
// crew 12), 59 (3 ELM ST, crew 20, which is not on file), 60 (no crew).
void addWorkOrders(const test::DataFolder &data)
{
    test::addCrews(data);
    test::workOrder(data, {{u"WO_Number"_s, 57}});
    test::workOrder(data, {{u"WO_Number"_s, 58},
                           {u"Street"_s, u"OAK AVE"_s},
                           {u"Address_Num"_s, u"40"_s},
                           {u"CrewCode"_s, 12},
                           {u"Completed"_s, 1},
                           {u"Date_Closed"_s, kEarlierClose}});
    test::workOrder(data, {{u"WO_Number"_s, 59},
                           {u"Street"_s, u"ELM ST"_s},
                           {u"Address_Num"_s, u"3"_s},
                           {u"CrewCode"_s, 20}});
    test::workOrder(data, {{u"WO_Number"_s, 60}, {u"CrewCode"_s, QVariant()}});
}

// The list's rows top to bottom, their columns joined by '|'.
QStringList listed(ScanCloseWindow *window)
{
    QStringList rows;
    QTreeWidget *list = test::control<QTreeWidget>(window, u"lstScans"_s);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList columns;
        for (int column = 0; column < list->columnCount(); ++column)
            columns << list->topLevelItem(i)->text(column);
        rows << columns.join(u'|');
    }
    return rows;
}

// How a row's outcome reads at a glance: the colour family of its text.
QString colourOf(const QTreeWidgetItem *row)
{
    const QColor colour = row->foreground(2).color();
    if (colour.hsvSaturation() < 90)
        return u"grey"_s;
    const int hue = colour.hsvHue();
    if (hue >= 90 && hue <= 150)
        return u"green"_s;
    if (hue >= 30 && hue <= 50)
        return u"amber"_s;
    if (hue <= 12 || hue >= 345)
        return u"red"_s;
    return u"hue "_s + QString::number(hue);
}

QVariantList workOrderRow(const test::DataFolder &data, qint64 number)
{
    return {test::woColumn(data, u"Completed"_s, number),
            test::woColumn(data, u"Date_Closed"_s, number)};
}

} // namespace

class TestScanSession : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE_WITH(setUp, noTearDown)

    void setUp()
    {
        test::addSoundFiles(fixture.data());
        addWorkOrders(fixture.data());
    }
    void noTearDown() {}

private Q_SLOTS:
    void emptyAtFirst();
    void listsEveryScanNewestFirst();
    void fortyScansAllListed();
    void undo_data();
    void undo();
    void undoGoesBackThroughTheCloses();
};

void TestScanSession::emptyAtFirst()
{
    auto *window = test::openScanWindow();
    QCOMPARE(test::control<QGroupBox>(window, u"Frame3"_s)->title(), u"Scans This Session"_s);
    QCOMPARE(test::control<QTreeWidget>(window, u"lstScans"_s)->topLevelItemCount(), 0);
    QCOMPARE(test::control<QLabel>(window, u"lblCounts"_s)->text(),
             u"Closed 0 · Already completed 0 · Not found 0 · Failed 0 · Reopened 0"_s);
    QCOMPARE(test::control<QPushButton>(window, u"cmdUndo"_s)->text(), u"&Undo last close"_s);
    QVERIFY(!test::control<QPushButton>(window, u"cmdUndo"_s)->isEnabled());
    QVERIFY(test::readyToScan(window));
}

void TestScanSession::listsEveryScanNewestFirst()
{
    auto *window = test::openScanWindow();
    test::scan(window, u"0000000057"_s);
    Clock::set(QDateTime(QDate(2026, 3, 11), QTime(10, 31, 5)));
    test::scan(window, u"58"_s);
    test::scan(window, u"999"_s);
    test::scan(window, QString()); // Enter on an empty box is no scan
    test::scan(window, u"0059"_s);
    test::scan(window, u"60"_s);
    test::scan(window, u"57"_s);

    // Another program holds the write lock: the scan fails.
    data::Database other = fixture.data().open();
    QVERIFY(other.run(u"BEGIN IMMEDIATE"_s));
    test::scan(window, u"0000000061"_s);
    other.rollback();

    // lblEvent still answers the last scan alone.
    QVERIFY2(test::control<QLabel>(window, u"lblEvent"_s)
                 ->text()
                 .startsWith(u"Work Order # 0000000061 was NOT closed"_s),
             qPrintable(test::control<QLabel>(window, u"lblEvent"_s)->text()));
    QCOMPARE(listed(window),
             (QStringList{
                 u"10:31:05|0000000061|failed||"_s,
                 u"10:31:05|57 (57)|already completed|12 MAIN ST|7 - Tree Crew A"_s,
                 u"10:31:05|60 (60)|closed|12 MAIN ST|"_s,
                 u"10:31:05|0059 (59)|closed|3 ELM ST|20"_s,
                 u"10:31:05|999|not found||"_s,
                 u"10:31:05|58 (58)|already completed|40 OAK AVE|12 - Green Contractors"_s,
                 u"10:30:00|0000000057 (57)|closed|12 MAIN ST|7 - Tree Crew A"_s,
             }));
    QCOMPARE(test::control<QLabel>(window, u"lblCounts"_s)->text(),
             u"Closed 3 · Already completed 2 · Not found 1 · Failed 1 · Reopened 0"_s);

    const QStringList colours{u"red"_s, u"amber"_s, u"green"_s, u"green"_s,
                              u"red"_s, u"amber"_s, u"green"_s};
    for (int i = 0; i < colours.size(); ++i) {
        const QTreeWidgetItem *row =
            test::control<QTreeWidget>(window, u"lstScans"_s)->topLevelItem(i);
        QCOMPARE(colourOf(row), colours.at(i));
        QVERIFY(!row->icon(2).isNull());
        QVERIFY(row->icon(2).actualSize(QSize(64, 64)).height() >= 24);
    }
    // Failed and not found look alike in colour but not in their mark.
    QVERIFY(test::control<QTreeWidget>(window, u"lstScans"_s)
                ->topLevelItem(0)
                ->icon(2)
                .pixmap(26)
                .toImage() != test::control<QTreeWidget>(window, u"lstScans"_s)
                                  ->topLevelItem(4)
                                  ->icon(2)
                                  .pixmap(26)
                                  .toImage());
    QVERIFY(test::readyToScan(window));
}

void TestScanSession::fortyScansAllListed()
{
    constexpr int kScans = 40;
    for (int number = 101; number < 101 + kScans; ++number)
        test::workOrder(fixture.data(), {{u"WO_Number"_s, number}});
    auto *window = test::openScanWindow();
    QSignalSpy answers(window, &ScanCloseWindow::scanAnswered);
    // A scanner faster than the window: every key waits in the queue.
    for (int number = 101; number < 101 + kScans; ++number) {
        test::postScan(window, korva::data::padZeros(QString::number(number), 10));
    }
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), kScans, 30000);

    QTreeWidget *list = test::control<QTreeWidget>(window, u"lstScans"_s);
    QCOMPARE(list->topLevelItemCount(), kScans);
    for (int i = 0; i < kScans; ++i) {
        const qint64 number = 101 + kScans - 1 - i;
        QCOMPARE(list->topLevelItem(i)->text(1),
                 korva::data::padZeros(QString::number(number), 10) + u" ("_s +
                     QString::number(number) + u')');
        QCOMPARE(list->topLevelItem(i)->text(2), u"closed"_s);
    }
    QCOMPARE(test::control<QLabel>(window, u"lblCounts"_s)->text(),
             u"Closed 40 · Already completed 0 · Not found 0 · Failed 0 · Reopened 0"_s);
    // The oldest is still there, a scroll away.
    list->scrollToItem(list->topLevelItem(kScans - 1));
    QVERIFY(list->visualItemRect(list->topLevelItem(kScans - 1)).isValid());
}

void TestScanSession::undo_data()
{
    QTest::addColumn<ui::Answer>("answer");
    QTest::addColumn<QString>("otherDesk"); // what another desk writes meanwhile
    QTest::addColumn<QVariantList>("after");
    QTest::addColumn<QString>("refusal");

    const QVariantList closed{1, kNow};
    QTest::newRow("yes reopens") << ui::Answer::Yes << QString() << QVariantList{0, QVariant()}
                                 << QString();
    QTest::newRow("no keeps it closed") << ui::Answer::No << QString() << closed << QString();
    const QString refusal =
        u"Work Order # 57 was changed since it was closed here; it was not reopened."_s;
    QTest::newRow("reopened at another desk")
        << ui::Answer::Yes << u"UPDATE WorkOrders SET Completed=0 WHERE WO_Number=57"_s
        << QVariantList{0, kNow} << refusal;
    QTest::newRow("closed again at another desk")
        << ui::Answer::Yes
        << u"UPDATE WorkOrders SET Date_Closed='2026-03-11 11:00:00' WHERE WO_Number=57"_s
        << QVariantList{1, u"2026-03-11 11:00:00"_s} << refusal;
}

void TestScanSession::undo()
{
    QFETCH(ui::Answer, answer);
    QFETCH(QString, otherDesk);
    QFETCH(QVariantList, after);
    QFETCH(QString, refusal);
    auto *window = test::openScanWindow();
    test::scan(window, u"0000000057"_s);
    QVERIFY(test::control<QPushButton>(window, u"cmdUndo"_s)->isEnabled());
    if (!otherDesk.isEmpty())
        fixture.data().exec(otherDesk);
    const QStringList before = listed(window);
    playedSounds().clear();

    ui::script::queueAnswer(answer);
    if (!refusal.isEmpty())
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(window, u"cmdUndo"_s));

    const QList<ui::script::Shown> boxes = ui::script::shown();
    QCOMPARE(boxes.size(), refusal.isEmpty() ? 1 : 2);
    KORVA_COMPARE_BOX(boxes.at(0), u"Undo last close"_s,
                      u"Reopen Work Order # 57? It will be marked as NOT COMPLETED again."_s,
                      ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No);
    if (!refusal.isEmpty())
        KORVA_COMPARE_BOX(boxes.at(1), u"Undo last close"_s, refusal);

    const QVariantList row = workOrderRow(fixture.data(), 57);
    QCOMPARE(row.at(0).toInt(), after.at(0).toInt());
    QCOMPARE(row.at(1).isNull(), after.at(1).isNull());
    QCOMPARE(row.at(1).toString(), after.at(1).toString());
    const bool reopened = answer == ui::Answer::Yes && refusal.isEmpty();
    QStringList expected = before;
    if (reopened)
        expected.prepend(u"10:30:00|0000000057 (57)|reopened|12 MAIN ST|7 - Tree Crew A"_s);
    QCOMPARE(listed(window), expected);
    if (reopened)
        QCOMPARE(colourOf(test::control<QTreeWidget>(window, u"lstScans"_s)->topLevelItem(0)),
                 u"grey"_s);
    QCOMPARE(test::control<QLabel>(window, u"lblCounts"_s)->text(),
             u"Closed 1 · Already completed 0 · Not found 0 · Failed 0 · Reopened "_s +
                 (reopened ? u"1"_s : u"0"_s));
    // Only a "No" leaves the close to be taken back later.
    QCOMPARE(test::control<QPushButton>(window, u"cmdUndo"_s)->isEnabled(),
             answer == ui::Answer::No);
    QCOMPARE(test::control<QLabel>(window, u"lblEvent"_s)->text(),
             u"Work Order # 0000000057 marked as COMPLETED"_s);
    QVERIFY(playedSounds().isEmpty());
    QVERIFY(test::readyToScan(window));

    // Scanning goes on, and a reopened work order closes again.
    test::scan(window, u"57"_s);
    QCOMPARE(test::control<QTreeWidget>(window, u"lstScans"_s)->topLevelItem(0)->text(2),
             after.at(0).toInt() == 0 ? u"closed"_s : u"already completed"_s);
}

void TestScanSession::undoGoesBackThroughTheCloses()
{
    auto *window = test::openScanWindow();
    test::scan(window, u"999"_s);
    test::scan(window, u"58"_s);
    QVERIFY(
        !test::control<QPushButton>(window, u"cmdUndo"_s)->isEnabled()); // nothing closed here yet
    test::scan(window, u"57"_s);
    test::scan(window, u"59"_s);
    test::scan(window, u"58"_s); // already completed: the last close is still 59

    for (const qint64 number : {59, 57}) {
        QVERIFY(test::control<QPushButton>(window, u"cmdUndo"_s)->isEnabled());
        ui::script::queueAnswer(ui::Answer::Yes);
        QVERIFY(test::click(window, u"cmdUndo"_s));
        QCOMPARE(ui::script::last().text, u"Reopen Work Order # "_s + QString::number(number) +
                                              u"? It will be marked as NOT COMPLETED again."_s);
        QCOMPARE(test::woColumn(fixture.data(), u"Completed"_s, number).toInt(), 0);
        QVERIFY(test::woColumn(fixture.data(), u"Date_Closed"_s, number).isNull());
        QCOMPARE(test::control<QTreeWidget>(window, u"lstScans"_s)->topLevelItem(0)->text(1),
                 QString::number(number) + u" ("_s + QString::number(number) + u')');
        QCOMPARE(test::control<QTreeWidget>(window, u"lstScans"_s)->topLevelItem(0)->text(2),
                 u"reopened"_s);
    }
    QVERIFY(!test::control<QPushButton>(window, u"cmdUndo"_s)->isEnabled());
    // 58 was closed before this session: never reopened here.
    QCOMPARE(test::woColumn(fixture.data(), u"Date_Closed"_s, 58).toString(), kEarlierClose);
    QCOMPARE(test::control<QTreeWidget>(window, u"lstScans"_s)->topLevelItemCount(), 7);
    QVERIFY(test::readyToScan(window));
}

QTEST_MAIN(TestScanSession)
#include "tst_scansession.moc"

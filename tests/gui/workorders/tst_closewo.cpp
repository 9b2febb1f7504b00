// Closing work orders by scanning their printed barcodes: the scan window as a
// clerk and a scanner use it, and the same close from korva-admin.
#include "app/mainmenu.h"
#include "data/clock.h"
#include "data/values.h"
#include "testsupport.h"
#include "ui/sounds.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/closewo.h"
#include "workorders/scanclosewindow.h"
#include "workordersupport.h"

#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using test::addSoundFiles;
using test::openScanWindow;
using test::postScan;
using test::readyToScan;
using test::scan;

// Drives the barcode scan window and the admin program's close-wo command against a fresh data
// folder per test, then reads WorkOrders back to see what was closed. addWorkOrder seeds rows,
// workOrder reads Completed and Date_Closed for one number, and runAdmin runs the admin program as
// a separate process, capturing its exit code and output. The window tests use shared helpers to
// open the window, type or post scans and check that it is ready again. After each scan the tests
// check the event text, the sounds played and any boxes shown.
const QString kBeep = u"beep.wav"_s;
const QString kError = u"error.wav"_s;
const QString kEarlierClose = u"2026-01-05 09:00:00"_s;
const QString kNow = u"2026-03-11 10:30:00"_s; // the fixture's clock

// Every seeded row has the same street and address; only the number, Completed (1 or 0) and
// Date_Closed vary, with Date_Closed null by default. Values are bound to the ? placeholders.
void addWorkOrder(const test::DataFolder &folder, qint64 number, bool completed = false,
                  const QVariant &closed = {})
{
    folder.exec(u"INSERT INTO WorkOrders (WO_Number, Street, Address_Num, Completed, Date_Closed) "
                "VALUES (?, 'MAIN ST', '12', ?, ?)"_s,
                {number, completed ? 1 : 0, closed});
}

// exists stays false when no row has the number; the other fields then keep their defaults.
struct Row {
    bool exists = false;
    bool completed = false;
    QVariant closed;
};

Row workOrder(const test::DataFolder &folder, qint64 number)
{
    // Reads through a new connection of its own, so each check sees what the window has committed.
    data::Database db = folder.open();
    data::SqlStatement select(u"SELECT Completed, Date_Closed FROM WorkOrders WHERE WO_Number=?"_s);
    select.values = {number};
    QSqlQuery query = db.exec(select);
    Row row;
    if (query.next())
        row = {true, query.value(0).toBool(), query.value(1)};
    return row;
}

// exitCode stays -1 when the process timed out or crashed, a value no test expects.
struct AdminRun {
    int exitCode = -1;
    QStringList lines;
    QString err;
};

AdminRun runAdmin(const QStringList &arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("KORVA_PROGRAM_DIR") + u"/korva-admin"_s, arguments);
    AdminRun run;
    // Waits at most 60 seconds. On a timeout or a crash the process is killed and waited for, so
    // it cannot outlive the test, and the empty AdminRun is returned.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    // SkipEmptyParts drops the empty piece after the final newline, so lines holds only the
    // printed lines.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestCloseWO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controls();
    void openedFromMainMenuAndBack();
    void loadFailureReturnsToMenu();
    void missingSoundFiles_data();
    void missingSoundFiles();
    void missingSoundsReportedOncePerActivation();

    void lightsFollowTheFocus();
    void onlyDigitsUpToTen();

    void enter_data();
    void enter();
    void sameWorkOrderTwice();
    void lockedDatabaseIsReportedAndNothingLost();
    void fastScannerLosesNothing();

    void adminClosesLikeTheWindow();
    void adminNeedsNumbers();
};

void TestCloseWO::controls()
{
    test::Fixture fixture;
    addSoundFiles(fixture.data());
    auto *window = openScanWindow();
    QCOMPARE(window->windowTitle(), u"Scan to Close Work Orders"_s);
    QCOMPARE(test::control<QGroupBox>(window, u"Frame1"_s)->title(),
             u"Scan a Work Order to CLOSE IT"_s);
    QCOMPARE(test::control<QLabel>(window, u"Label1"_s)->text(), u"Work Order #"_s);
    QCOMPARE(test::control<QLabel>(window, u"Label2"_s)->text(),
             u"Ready to scan when light is green"_s);
    QCOMPARE(test::control<QPushButton>(window, u"cmdScan"_s)->text(), u"Scan"_s);
    QVERIFY(!test::control<QPushButton>(window, u"cmdScan"_s)->icon().isNull());
    QCOMPARE(test::control<QGroupBox>(window, u"Frame2"_s)->title(), u"Last Event"_s);
    QCOMPARE(test::control<QPushButton>(window, u"cmdExit"_s)->text(), u"E&xit"_s);
    // At most 10 characters, the length of a number as printed on the barcode.
    QCOMPARE(test::scanBox(window)->maxLength(), 10);
    QVERIFY(test::control<QGroupBox>(window, u"Frame1"_s)->isAncestorOf(test::scanBox(window)));
    QVERIFY(test::control<QGroupBox>(window, u"Frame2"_s)
                ->isAncestorOf(test::control<QLabel>(window, u"lblEvent"_s)));
    QCOMPARE(test::control<QLabel>(window, u"lblEvent"_s)->text(),
             u"Session begun.  Waiting for scan  ......"_s);
    QVERIFY(readyToScan(window));
    for (const QString &name :
         {u"txtScan"_s, u"ImageGo"_s, u"ImageStop"_s, u"cmdScan"_s, u"lblEvent"_s, u"cmdExit"_s})
        QVERIFY(test::control<QWidget>(window, name));
    // With both sound files present, opening shows no box at all.
    QVERIFY(ui::script::shown().isEmpty());
}

void TestCloseWO::openedFromMainMenuAndBack()
{
    test::Fixture fixture;
    addSoundFiles(fixture.data());
    addWorkOrder(fixture.data(), 57);
    auto *menu = windows::show<MainMenu>();
    QTRY_VERIFY(ui::Form::lastActivated() == menu);
    // Counted with the menu open, so the scan window's own connection shows as one more.
    const qsizetype connections = QSqlDatabase::connectionNames().size();
    test::control<QTabWidget>(menu, u"SSTab1"_s)->setCurrentIndex(1); // " &Work Orders"
    QVERIFY(test::control<QPushButton>(menu, u"cmdBarcode"_s)->isEnabled());
    QVERIFY(test::click(menu, u"cmdBarcode"_s));
    auto *window = windows::loaded<ScanCloseWindow>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!menu->isVisible());
    QTRY_VERIFY(ui::Form::lastActivated() == window);
    // One connection, held from load to close.
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections + 1);
    scan(window, u"57"_s);
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections + 1);

    QPointer<ScanCloseWindow> gone(window);
    QVERIFY(test::click(window, u"cmdExit"_s));
    QTRY_VERIFY(!gone);
    QVERIFY(menu->isVisible());
    // Closing the window removes its connection again.
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections);
    QVERIFY(ui::script::shown().isEmpty());
}

void TestCloseWO::loadFailureReturnsToMenu()
{
    test::Fixture fixture;
    test::ScriptedDialogs check;
    addSoundFiles(fixture.data());
    // Without the database file the window cannot load; the queued Ok answers its one Critical
    // box.
    QVERIFY(QFile::remove(fixture.data().korva()));
    auto *menu = windows::show<MainMenu>();
    test::control<QTabWidget>(menu, u"SSTab1"_s)->setCurrentIndex(1);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(menu, u"cmdBarcode"_s));
    QCOMPARE(ui::script::shown().size(), 1);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Scan to Close Work Orders"_s);
    QCOMPARE(box.icon, ui::Icon::Critical);
    QVERIFY2(box.text.contains(u"KORVA.MDB was not found"_s), qPrintable(box.text));
    // The window unloads itself after the box, and the menu is shown again.
    QTRY_VERIFY(!windows::loaded<ScanCloseWindow>());
    QVERIFY(menu->isVisible());
    KORVA_VERIFY_DIALOGS(check);
}

void TestCloseWO::missingSoundFiles_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("reported");
    // Any missing file gives the same single box; only with both present is nothing shown.
    QTest::newRow("both there") << QStringList{kBeep, kError} << false;
    QTest::newRow("no beep.wav") << QStringList{kError} << true;
    QTest::newRow("no error.wav") << QStringList{kBeep} << true;
    QTest::newRow("neither") << QStringList{} << true;
}

void TestCloseWO::missingSoundFiles()
{
    QFETCH(QStringList, present);
    QFETCH(bool, reported);
    test::Fixture fixture;
    test::ScriptedDialogs check;
    addSoundFiles(fixture.data(), present);
    addWorkOrder(fixture.data(), 57);
    // An answer is queued only when a box is expected, so KORVA_VERIFY_DIALOGS catches both an
    // unexpected box and a missing one.
    if (reported)
        ui::script::queueAnswer(ui::Answer::Ok);
    auto *window = openScanWindow();
    QCOMPARE(ui::script::shown().size(), reported ? 1 : 0);
    if (reported) {
        KORVA_COMPARE_BOX(ui::script::last(), u"Missing Sound File(s)"_s,
                          u"Cannot find either BEEP.WAV or ERROR.WAV in "_s + fixture.data().path(),
                          ui::Icon::Exclamation, ui::Buttons::Ok);
    }
    // The window stays usable either way.
    QVERIFY(readyToScan(window));
    scan(window, u"57"_s);
    QCOMPARE(test::control<QLabel>(window, u"lblEvent"_s)->text(),
             u"Work Order # 57 marked as COMPLETED"_s);
    QVERIFY(workOrder(fixture.data(), 57).completed);
    KORVA_VERIFY_DIALOGS(check);
}

void TestCloseWO::missingSoundsReportedOncePerActivation()
{
    test::Fixture fixture;
    test::ScriptedDialogs check;
    // No addSoundFiles call: both files are missing, so every activation has something to report.
    addWorkOrder(fixture.data(), 57);
    addWorkOrder(fixture.data(), 58);
    ui::script::queueAnswer(ui::Answer::Ok);
    auto *window = openScanWindow();
    QCOMPARE(ui::script::shown().size(), 1);
    scan(window, u"57"_s);
    scan(window, u"999"_s);
    // Scans, a failed one included, do not report the missing files again.
    QCOMPARE(ui::script::shown().size(), 1);

    // Another window of the program comes to the front, and this one back.
    ui::Form other;
    other.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.hide();
    ui::script::queueAnswer(ui::Answer::Ok);
    // Coming back after another form was active counts as a new activation, so a second box is
    // shown.
    window->showForm();
    QTRY_VERIFY(ui::Form::lastActivated() == window);
    QCOMPARE(ui::script::shown().size(), 2);
    QVERIFY(readyToScan(window));
    scan(window, u"58"_s);
    QCOMPARE(ui::script::shown().size(), 2);
    QVERIFY(workOrder(fixture.data(), 58).completed);
    KORVA_VERIFY_DIALOGS(check);
}

void TestCloseWO::lightsFollowTheFocus()
{
    test::Fixture fixture;
    addSoundFiles(fixture.data());
    auto *window = openScanWindow();
    QVERIFY(readyToScan(window));
    // Two digits typed before leaving show that leaving keeps the text.
    QTest::keyClicks(test::scanBox(window), u"12"_s);

    // Focus elsewhere: the stop light.
    test::control<QPushButton>(window, u"cmdExit"_s)->setFocus();
    QVERIFY(!test::control<QLabel>(window, u"ImageGo"_s)->isVisible());
    QVERIFY(test::control<QLabel>(window, u"ImageStop"_s)->isVisible());
    QCOMPARE(test::scanBox(window)->text(), u"12"_s);

    // "Scan" resumes: an empty box with the focus and the green light.
    QVERIFY(test::click(window, u"cmdScan"_s));
    QVERIFY(readyToScan(window));

    // Coming back to the box by any way clears it.
    QTest::keyClicks(test::scanBox(window), u"34"_s);
    test::control<QPushButton>(window, u"cmdScan"_s)->setFocus();
    QVERIFY(test::control<QLabel>(window, u"ImageStop"_s)->isVisible());
    // Returning by setFocus, not through Scan, clears the box as well.
    test::scanBox(window)->setFocus();
    QVERIFY(readyToScan(window));
}

void TestCloseWO::onlyDigitsUpToTen()
{
    test::Fixture fixture;
    addSoundFiles(fixture.data());
    auto *window = openScanWindow();
    // Only digits pass, so '1a2-3.4 5!B%6' keeps 1, 2, 3, 4, 5 and 6.
    QTest::keyClicks(test::scanBox(window), u"1a2-3.4 5!B%6"_s);
    QCOMPARE(test::scanBox(window)->text(), u"123456"_s);
    QTest::keyClick(test::scanBox(window), Qt::Key_Backspace);
    QCOMPARE(test::scanBox(window)->text(), u"12345"_s);
    // Five digits plus nine typed makes fourteen, and the 10-character limit keeps '1234567890'.
    QTest::keyClicks(test::scanBox(window), u"678901234"_s);
    QCOMPARE(test::scanBox(window)->text(), u"1234567890"_s);
    // Pasted text is held to digits as well.
    test::scanBox(window)->clear();
    // A paste holding any non-digit is refused whole, not filtered, so 'A1' leaves the box empty.
    test::scanBox(window)->insert(u"A1"_s);
    QCOMPARE(test::scanBox(window)->text(), QString());
    // Typing plays no sound; only an answered scan does.
    QVERIFY(playedSounds().isEmpty());
}

void TestCloseWO::enter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<qint64>("closedNumber"); // 0: none closed now

    // Each row gives the text typed, the event text, the single sound expected and the number this
    // scan closes.
    QTest::newRow("empty box") << QString() << u"NO Work Order Number entered"_s << kError
                               << qint64(0);
    QTest::newRow("unknown number")
        << u"999"_s << u"Work Order # 999 could not be found"_s << kError << qint64(0);
    // No work order has number 0, so ten zeros are not found, and the zeros are echoed as typed.
    QTest::newRow("zero") << u"0000000000"_s << u"Work Order # 0000000000 could not be found"_s
                          << kError << qint64(0);
    QTest::newRow("open work order")
        << u"57"_s << u"Work Order # 57 marked as COMPLETED"_s << kBeep << qint64(57);
    // The event echoes the text as typed, leading zeros and all, while the lookup matches work
    // order 57.
    QTest::newRow("leading zeros kept in the answer")
        << u"0000057"_s << u"Work Order # 0000057 marked as COMPLETED"_s << kBeep << qint64(57);
    QTest::newRow("as printed, ten digits")
        << u"0000000059"_s << u"Work Order # 0000000059 marked as COMPLETED"_s << kBeep
        << qint64(59);
    // 58 is seeded as completed, so scanning it is an error and its earlier date stays.
    QTest::newRow("completed before")
        << u"0058"_s << u"Work Order # 0058 was previously marked as COMPLETED"_s << kError
        << qint64(0);
}

void TestCloseWO::enter()
{
    QFETCH(QString, typed);
    QFETCH(QString, event);
    QFETCH(QString, sound);
    QFETCH(qint64, closedNumber);
    test::Fixture fixture;
    addSoundFiles(fixture.data());
    addWorkOrder(fixture.data(), 57);
    addWorkOrder(fixture.data(), 58, true, kEarlierClose);
    addWorkOrder(fixture.data(), 59);
    auto *window = openScanWindow();
    // scanAnswered is emitted per scan; the spy checks that each scan got exactly one answer.
    QSignalSpy answers(window, &ScanCloseWindow::scanAnswered);

    scan(window, typed);
    QCOMPARE(test::control<QLabel>(window, u"lblEvent"_s)->text(), event);
    QCOMPARE(playedSounds(), QStringList{sound});
    QCOMPARE(answers.size(), 1);
    QVERIFY(readyToScan(window));

    // Only the row this case closed may be completed, dated kNow; the other stays open with a null
    // date, whose toString() is empty.
    for (const qint64 number : {57, 59}) {
        const Row row = workOrder(fixture.data(), number);
        QCOMPARE(row.completed, number == closedNumber);
        QCOMPARE(row.closed.toString(), number == closedNumber ? kNow : QString());
    }
    // One completed before keeps its date.
    const Row earlier = workOrder(fixture.data(), 58);
    QVERIFY(earlier.completed);
    QCOMPARE(earlier.closed.toString(), kEarlierClose);
    QVERIFY(ui::script::shown().isEmpty());
}

void TestCloseWO::sameWorkOrderTwice()
{
    test::Fixture fixture;
    addSoundFiles(fixture.data());
    addWorkOrder(fixture.data(), 57);
    auto *window = openScanWindow();
    scan(window, u"0000000057"_s);
    QCOMPARE(workOrder(fixture.data(), 57).closed.toString(), kNow);

    // Moving the clock a day on shows whether a repeat scan would rewrite Date_Closed.
    Clock::set(QDateTime(QDate(2026, 3, 12), QTime(8, 0)));
    scan(window, u"57"_s);
    QCOMPARE(test::control<QLabel>(window, u"lblEvent"_s)->text(),
             u"Work Order # 57 was previously marked as COMPLETED"_s);
    // playedSounds accumulates over the test: a beep for the first scan, then an error for the
    // repeat.
    QCOMPARE(playedSounds(), (QStringList{kBeep, kError}));
    QCOMPARE(workOrder(fixture.data(), 57).closed.toString(), kNow);
}

void TestCloseWO::lockedDatabaseIsReportedAndNothingLost()
{
    test::Fixture fixture;
    addSoundFiles(fixture.data());
    addWorkOrder(fixture.data(), 57);
    auto *window = openScanWindow();

    // Another program holds the write lock.
    data::Database other = fixture.data().open();
    // BEGIN IMMEDIATE on a second connection takes the write lock and holds it until the rollback
    // below.
    QVERIFY(other.run(u"BEGIN IMMEDIATE"_s));
    scan(window, u"57"_s);
    // The first line names the failure; what follows carries the database's own message, which
    // must mention the lock.
    QVERIFY2(
        test::control<QLabel>(window, u"lblEvent"_s)
            ->text()
            .startsWith(u"Work Order # 57 was NOT closed: the database could not be updated\n"_s),
        qPrintable(test::control<QLabel>(window, u"lblEvent"_s)->text()));
    QVERIFY(test::control<QLabel>(window, u"lblEvent"_s)->text().contains(u"locked"_s));
    QCOMPARE(playedSounds(), QStringList{kError});
    QVERIFY(readyToScan(window));
    // Releasing the lock lets the retry succeed; the failed scan left the row open.
    other.rollback();

    QVERIFY(!workOrder(fixture.data(), 57).completed);
    scan(window, u"57"_s);
    QCOMPARE(test::control<QLabel>(window, u"lblEvent"_s)->text(),
             u"Work Order # 57 marked as COMPLETED"_s);
    QVERIFY(workOrder(fixture.data(), 57).completed);
    QVERIFY(ui::script::shown().isEmpty());
}

void TestCloseWO::fastScannerLosesNothing()
{
    test::Fixture fixture;
    addSoundFiles(fixture.data());
    constexpr int kScans = 40;
    for (int number = 1; number <= kScans; ++number)
        addWorkOrder(fixture.data(), number);
    auto *window = openScanWindow();
    QSignalSpy answers(window, &ScanCloseWindow::scanAnswered);

    // Every key of forty scans waits in the queue before the first is read.
    for (int number = 1; number <= kScans; ++number)
        postScan(window, korva::data::padZeros(QString::number(number), 10));
    // Allows up to 30 seconds for all forty answers to arrive.
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), kScans, 30000);
    for (int number = 1; number <= kScans; ++number) {
        // Answer i must be the closed event for number i, so no scan was lost, merged or
        // reordered.
        QCOMPARE(answers.at(number - 1).at(0).toString(),
                 workorders::closedEvent(korva::data::padZeros(QString::number(number), 10)));
        const Row row = workOrder(fixture.data(), number);
        QVERIFY(row.completed);
        QCOMPARE(row.closed.toString(), kNow);
    }
    // QStringList(n, value) builds forty beeps.
    QCOMPARE(playedSounds(), QStringList(kScans, kBeep));
    QVERIFY(readyToScan(window));

    // The same stack again, a day later: nothing is closed a second time.
    Clock::set(QDateTime(QDate(2026, 3, 12), QTime(8, 0)));
    answers.clear();
    // Clears the shared list of played sounds so the second pass is checked on its own.
    playedSounds().clear();
    for (int number = 1; number <= kScans; ++number)
        postScan(window, korva::data::padZeros(QString::number(number), 10));
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), kScans, 30000);
    for (int number = 1; number <= kScans; ++number) {
        QCOMPARE(
            answers.at(number - 1).at(0).toString(),
            workorders::alreadyCompletedEvent(korva::data::padZeros(QString::number(number), 10)));
        // Dates stay at the first pass's time despite the later clock.
        QCOMPARE(workOrder(fixture.data(), number).closed.toString(), kNow);
    }
    QCOMPARE(playedSounds(), QStringList(kScans, kError));
    // Still exactly forty completed rows: the repeats closed nothing new.
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM WorkOrders WHERE Completed=1"_s).toInt(),
             kScans);
}

void TestCloseWO::adminClosesLikeTheWindow()
{
    test::Fixture fixture;
    addWorkOrder(fixture.data(), 57);
    addWorkOrder(fixture.data(), 58, true, kEarlierClose);
    addWorkOrder(fixture.data(), 59);

    // One second of slack, since stored dates have whole seconds and the separate process stamps
    // the real time, not the fixture's clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // The arguments mix a padded number, a completed one, an unknown one, a non-number, and 57 a
    // second time.
    AdminRun run = runAdmin({u"close-wo"_s, fixture.data().path(), u"0000000057"_s, u"58"_s,
                             u"999"_s, u"5x9"_s, u"59"_s, u"57"_s});
    QCOMPARE(run.exitCode, 1); // 999 and 5x9 are not work orders
    // One line per argument, in argument order; the repeated 57 is answered as already completed,
    // and 5x9 is reported like an unknown number.
    QCOMPARE(run.lines, (QStringList{
                            u"Work Order # 0000000057 marked as COMPLETED"_s,
                            u"Work Order # 58 was previously marked as COMPLETED"_s,
                            u"Work Order # 999 could not be found"_s,
                            u"Work Order # 5x9 could not be found"_s,
                            u"Work Order # 59 marked as COMPLETED"_s,
                            u"Work Order # 57 was previously marked as COMPLETED"_s,
                        }));
    for (const qint64 number : {57, 59}) {
        const Row row = workOrder(fixture.data(), number);
        QVERIFY(row.completed);
        const QDateTime closed =
            QDateTime::fromString(row.closed.toString(), u"yyyy-MM-dd HH:mm:ss"_s);
        QVERIFY2(closed >= before && closed <= QDateTime::currentDateTime(),
                 qPrintable(row.closed.toString()));
    }
    QCOMPARE(workOrder(fixture.data(), 58).closed.toString(), kEarlierClose);

    // Everything given is completed now: success.
    run = runAdmin({u"close-wo"_s, fixture.data().path(), u"57"_s, u"58"_s});
    // Numbers that were already completed are not failures, so the exit code is 0.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 2);
}

void TestCloseWO::adminNeedsNumbers()
{
    test::Fixture fixture;
    AdminRun run = runAdmin({u"close-wo"_s, fixture.data().path()});
    // Given no number, it exits with 2 and prints the usage text on stderr.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(u"missing N"_s), qPrintable(run.err));
    QVERIFY(run.err.contains(u"Usage: korva-admin close-wo FOLDER N [N ...]"_s));

    // With the database removed, the exit code is 1, the message goes to stderr and nothing is
    // printed on stdout.
    QVERIFY(QFile::remove(fixture.data().korva()));
    run = runAdmin({u"close-wo"_s, fixture.data().path(), u"57"_s});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"KORVA.MDB was not found"_s), qPrintable(run.err));
    QVERIFY(run.lines.isEmpty());
}

QTEST_MAIN(TestCloseWO)
#include "tst_closewo.moc"

// The record stores on both engines: each case runs on a new KORVA.MDB and on
// a new database of the test run's PostgreSQL server, and must give the same.
#include "complaints/complaintquery.h"
#include "complaints/complaintstore.h"
#include "data/codetables.h"
#include "data/recordsource.h"
#include "data/values.h"
#include "inventory/configstore.h"
#include "serversupport.h"
#include "streets/streetstore.h"
#include "workorders/closewo.h"
#include "workorders/crewstore.h"
#include "workorders/workorderquery.h"
#include "workorders/workorderstore.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

// Registers the engine and the store outcome types with Qt's meta-type system, which QTest needs
// before they can be data-table columns read by QFETCH and compared by QTEST.
Q_DECLARE_METATYPE(korva::data::Engine)
Q_DECLARE_METATYPE(korva::workorders::ScanOutcome)
Q_DECLARE_METATYPE(korva::workorders::ReopenOutcome)
Q_DECLARE_METATYPE(korva::workorders::WorkOrderStore::Marked)

namespace {

// One fixed clock is passed to every call that stamps a time, so stored close and update times can
// be compared exactly; its text form is "2026-03-11 10:30:00".
const QDateTime kNow(QDate(2026, 3, 11), QTime(10, 30));

// Writes one work order row straight into the table rather than through a store, so each case has
// exactly the rows it names. A case that names no crew gets crew 1.
void addWorkOrder(data::Database &db, qint64 number, const QString &street, const QString &house,
                  const QString &start, bool completed, int crew = 1)
{
    // The statement is built in pieces: add appends literal SQL text, and bind places each value
    // between those pieces.
    data::SqlStatement insert(u"INSERT INTO WorkOrders (WO_Number, Street, Address_Num, "
                              "StartDate, Completed, CrewCode, Priority) VALUES ("_s);
    insert.bind(number).add(u","_s).bind(street).add(u","_s).bind(house).add(u","_s);
    // Completed goes in as the number 1 or 0, not as a bool.
    insert.bind(start).add(u","_s).bind(completed ? 1 : 0).add(u","_s).bind(crew);
    // Every row gets Priority '2'. secondSaveIsRefused reads that "2" back to show that a refused
    // save wrote nothing.
    insert.add(u",'2')"_s);
    // QVERIFY2 on failure only returns from this helper. The calling case goes on, and its own
    // checks then report the missing row.
    QVERIFY2(db.run(insert), qPrintable(db.errorText()));
}

// Same direct insert for a complaint; the status is given as its text code, such as "0" or "3".
void addComplaint(data::Database &db, qint64 number, const QString &street, const QString &house,
                  const QString &date, const QString &status)
{
    data::SqlStatement insert(u"INSERT INTO Complaints (Complaint_ID, Street, Address_Num, "
                              "Complaint_Date, Status) VALUES ("_s);
    insert.bind(number).add(u","_s).bind(street).add(u","_s).bind(house).add(u","_s);
    insert.bind(date).add(u","_s).bind(status).add(u")"_s);
    QVERIFY2(db.run(insert), qPrintable(db.errorText()));
}

// Runs a select and collects the first column of each row as a 64-bit number, in the order the
// engine returns the rows. The search cases compare this list against their expected order.
QList<qint64> numbers(data::Database &db, const data::SqlStatement &select)
{
    QList<qint64> found;
    QSqlQuery query = db.exec(select);
    while (query.next())
        found << query.value(0).toLongLong();
    // A query that stays inactive after the loop means the statement itself failed. Only a warning
    // is printed, so the comparison that follows shows an empty list instead of the error.
    if (!query.isActive())
        qWarning("%s", qPrintable(db.errorText()));
    return found;
}

} // namespace

// Each private slot is a case. A slot ending in _data fills the table of rows for the case of the
// same name.
class TestStores : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every case runs on both engines.
    void initTestCase_data();
    void scanClosesOnce_data();
    void scanClosesOnce();
    void scanFindsAddressAndCrew();
    void reopenOnlyAsTheScanLeftIt_data();
    void reopenOnlyAsTheScanLeftIt();
    void newRecordsTakeTheNextNumber();
    void secondSaveIsRefused();
    void completedAndRemoved_data();
    void completedAndRemoved();
    void crewsAndTheirWorkOrders();
    void streetListAndCodeTables();
    void workOrderSearchesListTheSameRows_data();
    void workOrderSearchesListTheSameRows();
    void complaintSearchesListTheSameRows_data();
    void complaintSearchesListTheSameRows();
    void statusSaveWritesOnlyWhatChanged();
    void inventoryFolderSetting();
};

// The global table has one row per engine from test::engines(). Every case reads it with
// QFETCH_GLOBAL, so each case, and each of its own data rows, runs once per engine.
void TestStores::initTestCase_data()
{
    QTest::addColumn<data::Engine>("engine");
    for (const auto &[name, engine] : test::engines())
        QTest::newRow(qPrintable(name)) << engine;
}

// Each row gives the scanned text and the outcomes expected from scanning it twice. In the case,
// work order 57 is open and 58 is already completed.
void TestStores::scanClosesOnce_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<workorders::ScanOutcome>("first");
    QTest::addColumn<workorders::ScanOutcome>("second");
    using workorders::ScanOutcome;
    const auto rows = [](const QString &name, const QString &scanned, ScanOutcome first,
                         ScanOutcome second) {
        QTest::newRow(qPrintable(name)) << scanned << first << second;
    };
    rows(u"open work order"_s, u"57"_s, ScanOutcome::Closed, ScanOutcome::AlreadyCompleted);
    // Leading zeros still name work order 57.
    rows(u"leading zeros"_s, u"0000000057"_s, ScanOutcome::Closed, ScanOutcome::AlreadyCompleted);
    rows(u"closed before"_s, u"58"_s, ScanOutcome::AlreadyCompleted, ScanOutcome::AlreadyCompleted);
    rows(u"no such number"_s, u"99"_s, ScanOutcome::NotFound, ScanOutcome::NotFound);
    // Text that is not wholly a number, such as "57A", is not read as 57. It gives NotFound, not
    // NoNumber.
    rows(u"not a number"_s, u"57A"_s, ScanOutcome::NotFound, ScanOutcome::NotFound);
    // Only text that is blank after spaces gives NoNumber.
    rows(u"blank"_s, u"   "_s, ScanOutcome::NoNumber, ScanOutcome::NoNumber);
}

// Closing by scan is one conditional write: a second scan of the same form
// finds it closed and writes nothing.
void TestStores::scanClosesOnce()
{
    QFETCH_GLOBAL(data::Engine, engine);
    QFETCH(QString, scanned);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    addWorkOrder(db, 57, u"OAK AVE"_s, u"12"_s, u"2026-03-01 00:00:00"_s, false);
    addWorkOrder(db, 58, u"OAK AVE"_s, u"14"_s, u"2026-03-01 00:00:00"_s, true);
    workorders::WorkOrderStore store(db);

    // Even a scan that finds nothing must come back with no error text.
    const workorders::ScanResult first = store.closeScanned(scanned, kNow);
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QTEST(first.outcome, "first");
    // The second scan is a minute later. If it wrote anything, Date_Closed would become 10:31:00,
    // and the last compare would catch that.
    const workorders::ScanResult second = store.closeScanned(scanned, kNow.addSecs(60));
    QTEST(second.outcome, "second");

    QSqlQuery row = db.exec(data::SqlStatement(
        u"SELECT Completed, Date_Closed FROM WorkOrders WHERE WO_Number = 57"_s));
    QVERIFY(row.next());
    // Only when the first scan closed 57 should 57 be completed with kNow as its close time. Every
    // other row leaves 57 open with no close time, because those rows scan 58, 99, unreadable text
    // or blanks.
    const bool closedNow = first.outcome == workorders::ScanOutcome::Closed;
    QCOMPARE(row.value(0).toBool(), closedNow);
    // The first close's time stays: the second scan wrote nothing.
    QCOMPARE(data::toDateTime(row.value(1)), closedNow ? kNow : QDateTime());
}

// A scan answers with the work order's own number, address and crew, for the
// scan window's list; a crew code not on file gives no name.
void TestStores::scanFindsAddressAndCrew()
{
    QFETCH_GLOBAL(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    // Crew 7 is put on file with a name. Crew 20, used by work order 58, is not on file, so its
    // name must come back empty.
    QVERIFY(db.run(u"INSERT INTO Crews (Code, Description) VALUES (7, 'Tree Crew A')"_s));
    addWorkOrder(db, 57, u"OAK AVE"_s, u"12"_s, u"2026-03-01 00:00:00"_s, false, 7);
    addWorkOrder(db, 58, u"ELM ST"_s, u"3"_s, u"2026-03-01 00:00:00"_s, true, 20);
    workorders::WorkOrderStore store(db);

    const workorders::ScanResult closed = store.closeScanned(u"0000000057"_s, kNow);
    QCOMPARE(closed.outcome, workorders::ScanOutcome::Closed);
    QCOMPARE(closed.workOrder.number, 57);
    QCOMPARE(closed.workOrder.houseNumber, u"12"_s);
    QCOMPARE(closed.workOrder.street, u"OAK AVE"_s);
    QCOMPARE(closed.workOrder.crewCode.value_or(-1), 7);
    QCOMPARE(closed.workOrder.crewName, u"Tree Crew A"_s);
    // closedAt is the close time as text, seconds included. reopenClosed takes this same text back
    // later.
    QCOMPARE(closed.closedAt, u"2026-03-11 10:30:00"_s);

    const workorders::ScanResult before = store.closeScanned(u"58"_s, kNow);
    QCOMPARE(before.outcome, workorders::ScanOutcome::AlreadyCompleted);
    QCOMPARE(before.workOrder.number, 58);
    QCOMPARE(before.workOrder.houseNumber, u"3"_s);
    QCOMPARE(before.workOrder.street, u"ELM ST"_s);
    QCOMPARE(before.workOrder.crewCode.value_or(-1), 20);
    QCOMPARE(before.workOrder.crewName, QString());
    // AlreadyCompleted still fills in the work order, but closedAt stays empty because this scan
    // closed nothing.
    QVERIFY(before.closedAt.isEmpty());

    const workorders::ScanResult none = store.closeScanned(u"99"_s, kNow);
    QCOMPARE(none.outcome, workorders::ScanOutcome::NotFound);
    // NotFound leaves the work order at its defaults, with number 0.
    QCOMPARE(none.workOrder.number, 0);
}

void TestStores::reopenOnlyAsTheScanLeftIt_data()
{
    // otherDesk is the start of an UPDATE's SET clause, such as "Completed=", and otherValue is
    // bound after it. An empty otherDesk means no other desk changed anything.
    QTest::addColumn<QString>("otherDesk"); // a change made between the close and the reopen
    QTest::addColumn<QVariant>("otherValue");
    QTest::addColumn<workorders::ReopenOutcome>("outcome");
    using workorders::ReopenOutcome;
    const auto rows = [](const QString &name, const QString &change, const QVariant &value,
                         ReopenOutcome outcome) {
        QTest::newRow(qPrintable(name)) << change << value << outcome;
    };
    rows(u"as the scan left it"_s, QString(), QVariant(), ReopenOutcome::Reopened);
    // Completed is set back to 0 while the scan's Date_Closed is left in place. That no longer
    // matches the scan's close, so the result is Changed.
    rows(u"reopened elsewhere"_s, u"Completed="_s, QVariant(0), ReopenOutcome::Changed);
    // A later close time than the scan's kNow: the row is still completed but carries another
    // close, so the result is Changed.
    rows(u"closed again elsewhere"_s, u"Date_Closed="_s, QVariant(u"2026-03-11 11:00:00"_s),
         ReopenOutcome::Changed);
}

// Undoing a close writes only over the scan's own close: one conditional
// statement, which another desk's change in between makes write nothing.
void TestStores::reopenOnlyAsTheScanLeftIt()
{
    QFETCH_GLOBAL(data::Engine, engine);
    QFETCH(QString, otherDesk);
    QFETCH(QVariant, otherValue);
    QFETCH(workorders::ReopenOutcome, outcome);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    addWorkOrder(db, 57, u"OAK AVE"_s, u"12"_s, u"2026-03-01 00:00:00"_s, false);
    workorders::WorkOrderStore store(db);
    const workorders::ScanResult closed = store.closeScanned(u"57"_s, kNow);
    QCOMPARE(closed.outcome, workorders::ScanOutcome::Closed);
    // The other desk's change is written directly to the table, between the scan's close and the
    // undo.
    if (!otherDesk.isEmpty()) {
        data::SqlStatement change(u"UPDATE WorkOrders SET "_s + otherDesk);
        change.bind(otherValue).add(u" WHERE WO_Number=57"_s);
        QVERIFY2(db.run(change), qPrintable(db.errorText()));
    }
    // Reads the completed flag and close time of work order 57, or an empty list when the row is
    // gone.
    const auto state = [&db] {
        QSqlQuery row = db.exec(data::SqlStatement(
            u"SELECT Completed, Date_Closed FROM WorkOrders WHERE WO_Number = 57"_s));
        return row.next() ? QVariantList{row.value(0).toBool(), data::toDateTime(row.value(1))}
                          : QVariantList{};
    };
    // The snapshot is taken after the other desk's change, so a Changed outcome must leave the row
    // exactly as it was here.
    const QVariantList before = state();

    // The undo is given the number and the close-time text the scan reported. It may write only
    // while the row still shows that close.
    const workorders::ReopenResult reopened = store.reopenClosed(57, closed.closedAt);
    QVERIFY2(reopened.error.isEmpty(), qPrintable(reopened.error));
    QCOMPARE(reopened.outcome, outcome);
    // A reopen leaves the row not completed and with no close time.
    if (outcome == workorders::ReopenOutcome::Reopened)
        QCOMPARE(state(), (QVariantList{false, QDateTime()}));
    else
        QCOMPARE(state(), before);
    // Taken back once: a second undo finds it changed.
    QCOMPARE(store.reopenClosed(57, closed.closedAt).outcome, workorders::ReopenOutcome::Changed);
}

// A new record's number comes from the engine, after the highest one on
// file (numbers copied in included), and a Yes/No column starts as No.
void TestStores::newRecordsTakeTheNextNumber()
{
    QFETCH_GLOBAL(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    // Number 350 is inserted explicitly, as a record copied in with its number kept.
    addWorkOrder(db, 350, u"OAK AVE"_s, u"12"_s, u"2026-03-01 00:00:00"_s, false);
    // On PostgreSQL an explicit value does not advance the serial sequence, so without setval the
    // next insert would draw a low number. After setval to 350, the next number drawn is 351.
    if (engine == data::Engine::PostgreSQL) {
        // Copying keeps the numbers; the sequence is moved past them, as
        // copy-to-server does.
        QVERIFY(db.run(u"SELECT setval(pg_get_serial_sequence('workorders', 'wo_number'), "
                       "(SELECT max(WO_Number) FROM WorkOrders))"_s));
    }
    workorders::WorkOrderStore store(db);
    // Each round uses a fresh editor source and expects the next number: 351, then 352. The second
    // round shows that the first round's row counts toward the highest number.
    for (const qint64 expected : {351, 352}) {
        std::unique_ptr<data::RecordSource> source = store.editorSource();
        // The source must be opened for adding before addNew starts a row.
        QVERIFY(workorders::WorkOrderStore::openForAdding(*source));
        source->addNew();
        // Before any value is set, the new row's Completed reads 0.
        QCOMPARE(source->value(u"Completed"_s).toInt(), 0);
        source->setValue(u"Street"_s, u"ELM ST"_s);
        source->setValue(u"StartDate"_s, u"2026-03-12 00:00:00"_s);
        source->setValue(u"Completed"_s, 0);
        QVERIFY2(source->update(), qPrintable(source->errorText()));
        // After update, the source's key holds the number the engine gave the row.
        QCOMPARE(source->key().toLongLong(), expected);
        QCOMPARE(source->value(u"Street"_s).toString(), u"ELM ST"_s);
        // StartDate was set as text, and it reads back as a value toDateTime turns into 12 March
        // at midnight.
        QCOMPARE(data::toDateTime(source->value(u"StartDate"_s)),
                 QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
        // An edit of the saved row writes only what changed.
        source->setValue(u"Address_Num"_s, u"7"_s);
        QVERIFY2(source->update(), qPrintable(source->errorText()));
        // reload reads the row again from the database, so the check sees the stored value, not
        // the edit buffer.
        QVERIFY(source->reload());
        QCOMPARE(source->value(u"Address_Num"_s).toString(), u"7"_s);
    }
}

// Two desks open the same work order; the first save wins, the second is
// refused and writes nothing until it is read again.
void TestStores::secondSaveIsRefused()
{
    QFETCH_GLOBAL(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &first = records.db();
    // A second connection opened like the first stands for another desk on the same database.
    data::Database second;
    QVERIFY(second.openLike(first));
    addWorkOrder(first, 5, u"OAK AVE"_s, u"12"_s, u"2026-03-01 00:00:00"_s, false);
    workorders::WorkOrderStore atFirst(first);
    workorders::WorkOrderStore atSecond(second);
    std::unique_ptr<data::RecordSource> one = atFirst.editorSource();
    std::unique_ptr<data::RecordSource> other = atSecond.editorSource();
    // Both desks open work order 5 before either saves, so each holds the row as it was first
    // read.
    QVERIFY(workorders::WorkOrderStore::openWorkOrder(*one, 5));
    QVERIFY(workorders::WorkOrderStore::openWorkOrder(*other, 5));

    one->setValue(u"Street"_s, u"ELM ST"_s);
    QVERIFY2(one->update(), qPrintable(one->errorText()));
    other->setValue(u"Priority"_s, u"1"_s);
    // The other desk's save is refused because the first desk saved after it read the row.
    // changedElsewhere tells this refusal apart from other failures.
    QVERIFY(!other->update());
    QVERIFY(other->changedElsewhere());
    const data::SqlStatement row(u"SELECT Street, Priority FROM WorkOrders WHERE WO_Number=5"_s);
    QSqlQuery stored = first.exec(row);
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toString(), u"ELM ST"_s);
    // Priority is still the '2' that addWorkOrder wrote, so the refused save wrote none of its
    // fields.
    QCOMPARE(stored.value(1).toString(), u"2"_s);
    // Ends this read on the first connection before the desks write again.
    stored.finish();

    // After reading the row again, the other desk sees ELM ST and its save goes through.
    QVERIFY(other->reload());
    QCOMPARE(other->value(u"Street"_s).toString(), u"ELM ST"_s);
    other->setValue(u"Priority"_s, u"1"_s);
    QVERIFY2(other->update(), qPrintable(other->errorText()));
    // The first desk's next save is the one refused now.
    one->setValue(u"Address_Num"_s, u"14"_s);
    // The first desk's copy is now the stale one, so its own save is refused the same way.
    QVERIFY(!one->update());
    QVERIFY(one->changedElsewhere());
}

void TestStores::completedAndRemoved_data()
{
    using Marked = workorders::WorkOrderStore::Marked;
    QTest::addColumn<bool>("storedCompleted"); // as another desk left it
    // seenCompleted is what the window showed when it was read. The outcome depends on it matching
    // storedCompleted.
    QTest::addColumn<bool>("seenCompleted");   // as the clerk's window showed it
    QTest::addColumn<bool>("completed");       // what the clerk asks for
    QTest::addColumn<Marked>("outcome");
    const auto rows = [](const QString &name, bool stored, bool seen, bool completed,
                         Marked outcome) {
        QTest::newRow(qPrintable(name)) << stored << seen << completed << outcome;
    };
    // Done only when what the window showed matches what is stored.
    rows(u"mark completed"_s, false, false, true, Marked::Done);
    rows(u"mark not completed"_s, true, true, false, Marked::Done);
    // Closed by scan at another desk while the window showed it open: a
    // click must not reopen it, nor close it a second time.
    rows(u"closed elsewhere, reopen asked"_s, true, false, false, Marked::Changed);
    rows(u"closed elsewhere, close asked"_s, true, false, true, Marked::Changed);
    // The window showed the row completed, and another desk reopened it. The result is Changed,
    // even though the stored false already equals what is asked.
    rows(u"reopened elsewhere"_s, false, true, false, Marked::Changed);
}

void TestStores::completedAndRemoved()
{
    using Marked = workorders::WorkOrderStore::Marked;
    QFETCH_GLOBAL(data::Engine, engine);
    QFETCH(bool, storedCompleted);
    QFETCH(bool, seenCompleted);
    QFETCH(bool, completed);
    QFETCH(Marked, outcome);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    addWorkOrder(db, 5, u"OAK AVE"_s, u"12"_s, u"2026-03-01 00:00:00"_s, storedCompleted);
    const QString scanned = u"2026-03-09 08:15:00"_s;
    // A stored completed row gets a close time as if a scan had closed it. The UPDATE has no
    // WHERE, which is enough here because work order 5 is the only row.
    if (storedCompleted) {
        data::SqlStatement close(u"UPDATE WorkOrders SET Date_Closed="_s);
        close.bind(scanned);
        QVERIFY(db.run(close));
    }
    workorders::WorkOrderStore store(db);
    // The same instant as kNow.
    const QDateTime now(QDate(2026, 3, 11), QTime(10, 30));
    const workorders::WorkOrderStore::MarkResult marked =
        store.markCompleted(5, seenCompleted, completed, now);
    QCOMPARE(marked.outcome, outcome);

    const bool done = outcome == Marked::Done;
    // With Done, the flag is as asked, and the close time is now when completing or none when
    // reopening. With Changed, the row is untouched. For example, "closed elsewhere, reopen asked"
    // expects completed true with "2026-03-09 08:15:00" kept.
    const bool nowCompleted = done ? completed : storedCompleted;
    const QString closedAt = done ? (completed ? data::dateTimeText(now) : QString())
                                  : (storedCompleted ? scanned : QString());
    QSqlQuery row = db.exec(u"SELECT Completed, Date_Closed FROM WorkOrders WHERE WO_Number=5"_s);
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toBool(), nowCompleted);
    // Both sides are compared as text through dateTimeText; no close time is an empty string.
    QCOMPARE(data::dateTimeText(data::toDateTime(row.value(1))), closedAt);
    row.finish();

    // Once the work order is removed, marking it gives Changed rather than Done, and the row is
    // gone.
    QVERIFY(store.remove(5));
    QCOMPARE(store.markCompleted(5, false, true, now).outcome, Marked::Changed);
    QVERIFY(!db.scalar(data::SqlStatement(u"SELECT Completed FROM WorkOrders WHERE WO_Number=5"_s))
                 .isValid());
}

void TestStores::crewsAndTheirWorkOrders()
{
    QFETCH_GLOBAL(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    workorders::CrewStore crews(db);
    std::unique_ptr<data::RecordSource> source = crews.editorSource();
    // Opening a crew code not on file succeeds but gives no row, so the case adds one with addNew.
    QVERIFY(workorders::CrewStore::openCrew(*source, 20));
    QVERIFY(!source->hasRow());
    source->addNew();
    source->setValue(u"Code"_s, 20);
    source->setValue(u"Description"_s, u"Tree Crew B"_s);
    // New crew rows are written through CrewStore::save.
    QVERIFY2(workorders::CrewStore::save(*source), qPrintable(source->errorText()));
    bool onFile = false;
    // isOnFile returns whether the lookup worked and writes the answer through the pointer.
    QVERIFY(crews.isOnFile(20, &onFile));
    QVERIFY(onFile);
    addWorkOrder(db, 1, u"OAK AVE"_s, u"12"_s, u"2026-03-01 00:00:00"_s, false, 20);
    addWorkOrder(db, 2, u"OAK AVE"_s, u"14"_s, u"2026-03-02 00:00:00"_s, true, 20);
    // Work order 3 belongs to crew 21 and must not count toward crew 20.
    addWorkOrder(db, 3, u"OAK AVE"_s, u"16"_s, u"2026-03-02 00:00:00"_s, false, 21);
    workorders::CrewWorkOrders count;
    // Crew 20 has work orders 1 and 2, so all is 2. Only 1 is not completed, so open is 1.
    QVERIFY(crews.workOrders(20, &count));
    QCOMPARE(count.all, qint64(2));
    QCOMPARE(count.open, qint64(1));
    // Only crew 20 is on file. Crew 21, named only by work order 3, is not among the items.
    QCOMPARE(numbers(db, workorders::WorkOrderStore::crewItems()), QList<qint64>{20});
    // The crew can be removed while work orders still name its code.
    QVERIFY(crews.remove(20));
    QVERIFY(crews.isOnFile(20, &onFile));
    QVERIFY(!onFile);
}

// The street list compares names without regard to case and lists them
// alphabetically; the code tables give the drop-downs' items.
void TestStores::streetListAndCodeTables()
{
    QFETCH_GLOBAL(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    streets::StreetStore store(records.streets());
    for (const QString &name : {u"OAK AVE"_s, u"O'NEIL WAY"_s, u"ELM ST"_s})
        QVERIFY(store.add(name));
    QStringList names;
    QVERIFY(store.names(&names));
    // Alphabetical by character, the apostrophe sorts before letters, so "O'NEIL WAY" comes ahead
    // of "OAK AVE".
    QCOMPARE(names, (QStringList{u"ELM ST"_s, u"O'NEIL WAY"_s, u"OAK AVE"_s}));
    bool onFile = false;
    // A lowercase name finds the stored uppercase one.
    QVERIFY(store.contains(u"oak ave"_s, &onFile));
    QVERIFY(onFile);
    std::optional<QString> listed;
    // findListed ignores the surrounding spaces and the case, and it gives back the name as
    // stored.
    QVERIFY(store.findListed(u"  o'neil way "_s, &listed));
    QCOMPARE(listed, std::optional<QString>(u"O'NEIL WAY"_s));
    qint64 count = 0;
    QVERIFY(store.count(&count));
    QCOMPARE(count, qint64(3));
    // Lowercase "o" matches the two names with an O, and not "ELM ST", which has none.
    QCOMPARE(numbers(records.streets(), streets::StreetStore::matching(u"o"_s)).size(), 2);

    QStringList priorities;
    QVERIFY(data::codetables::priorityCaptions(records.db(), &priorities));
    // A new database already holds the three priority captions, in this order.
    QCOMPARE(priorities, (QStringList{u"1 - High"_s, u"2 - Medium"_s, u"3 - Low"_s}));
    // The complaint status codes on file are 0 to 5.
    QCOMPARE(numbers(records.db(), data::codetables::complaintStatusItems()),
             (QList<qint64>{0, 1, 2, 3, 4, 5}));
}

void TestStores::workOrderSearchesListTheSameRows_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("completed");
    // extent picks all streets (0), one street (1), or one street within a house-number range (2).
    QTest::addColumn<int>("extent");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QList<qint64>>("expected");
    const auto rows = [](const QString &name, int order, bool completed, int extent,
                         const QList<qint64> &expected, QDate begin = QDate(2026, 1, 1)) {
        QTest::newRow(qPrintable(name)) << order << completed << extent << begin << expected;
    };
    // Work orders 2 and 5 are completed, so the open ones are 1, 3, 4 and 6.
    rows(u"open, by number"_s, 0, false, 0, {1, 3, 4, 6});
    // Dates that leave out the first work orders: the lowest number bounds
    // the search.
    rows(u"all from the third day, by number"_s, 0, true, 0, {3, 4, 5, 6}, QDate(2026, 3, 3));
    rows(u"open from the third day, by number"_s, 0, false, 0, {3, 4, 6}, QDate(2026, 3, 3));
    rows(u"all, newest first"_s, 1, true, 0, {6, 5, 4, 3, 2, 1});
    // Streets are ordered without regard to case: ASH CT (6), ELM ST (2), then every spelling of
    // OAK AVE. Those go by house text "100" (5), "12" (1), "20" (3), "3B" (4).
    rows(u"all, by location"_s, 2, true, 0, {6, 2, 5, 1, 3, 4}); // house numbers as text
    // By crew: crew 1 gives 4 (5 is completed), crew 2 gives 1, crew 3 gives 3, crew 4 gives 6.
    rows(u"open, by crew"_s, 3, false, 0, {4, 1, 3, 6});
    // All three spellings of OAK AVE match: 1, 3, 4 and 5.
    rows(u"one street, any case"_s, 0, true, 1, {1, 3, 4, 5});
    // The range also keeps to OAK AVE, since ELM ST 5 would fall inside 3 to 20. Of the OAK AVE
    // rows, 100 falls outside. The rest are listed by house text: "12", "20", "3B".
    rows(u"house numbers 3 to 20"_s, 2, true, 2, {1, 3, 4}); // 3B counts as 3
}

// The list's own statements, as the window builds them, give the same rows
// in the same order on both engines (street names without regard to case,
// house numbers by their value).
void TestStores::workOrderSearchesListTheSameRows()
{
    QFETCH_GLOBAL(data::Engine, engine);
    QFETCH(int, order);
    QFETCH(bool, completed);
    QFETCH(int, extent);
    QFETCH(QDate, begin);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    addWorkOrder(db, 1, u"OAK AVE"_s, u"12"_s, u"2026-03-01 00:00:00"_s, false, 2);
    addWorkOrder(db, 2, u"ELM ST"_s, u"5"_s, u"2026-03-02 00:00:00"_s, true, 2);
    addWorkOrder(db, 3, u"Oak Ave"_s, u"20"_s, u"2026-03-03 00:00:00"_s, false, 3);
    addWorkOrder(db, 4, u"oak ave"_s, u"3B"_s, u"2026-03-04 00:00:00"_s, false, 1);
    addWorkOrder(db, 5, u"OAK AVE"_s, u"100"_s, u"2026-03-05 00:00:00"_s, true, 1);
    addWorkOrder(db, 6, u"ASH CT"_s, u"1"_s, u"2026-03-06 00:00:00"_s, false, 4);
    // Street and range are set in every row; extent decides whether they apply.
    workorders::WorkOrderCriteria criteria;
    criteria.includeCompleted = completed;
    criteria.begin = begin;
    criteria.end = QDate(2026, 12, 31);
    criteria.order = workorders::WorkOrderOrder(order);
    criteria.location.extent = AddressExtent(extent);
    criteria.location.street = u"OAK AVE"_s;
    criteria.location.rangeLow = u"3"_s;
    criteria.location.rangeHigh = u"20"_s;
    // planScan is called on the criteria before the statement is built, as the list does. The date
    // rows rely on it for the lowest number that bounds the search.
    workorders::WorkOrderStore(db).planScan(&criteria);
    const std::optional<data::SqlStatement> search = workorders::buildWorkOrderQuery(criteria);
    // An empty optional means no statement could be built, which fails the row.
    QVERIFY(search);
    QTEST(numbers(db, *search), "expected");
}

void TestStores::complaintSearchesListTheSameRows_data()
{
    // The status column uses 0 for all, 1 for only open, and 2 for needs WO.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("order");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QList<qint64>>("expected");
    const auto rows = [](const QString &name, int status, int order, const QList<qint64> &expected,
                         QDate begin = QDate(2026, 1, 1)) {
        QTest::newRow(qPrintable(name)) << status << order << begin << expected;
    };
    rows(u"all, by number"_s, 0, 0, {1, 2, 3, 4});
    rows(u"all from the second day, by number"_s, 0, 0, {2, 3, 4}, QDate(2026, 2, 2));
    rows(u"needs WO from the third day, by number"_s, 2, 0, {3}, QDate(2026, 2, 3));
    // Complaints 1 and 4 have status 0, listed newest first.
    rows(u"only open, newest first"_s, 1, 1, {4, 1});
    // Complaints 2 and 3 have status 3. By street without regard to case, "oak ave" (3) comes
    // before "Pine St" (2).
    rows(u"needs WO, by street"_s, 2, 2, {3, 2});
    // By street: "Ash Ct" (4), the two spellings of OAK AVE (1, 3), then "Pine St" (2).
    rows(u"all, by street"_s, 0, 2, {4, 1, 3, 2});
}

void TestStores::complaintSearchesListTheSameRows()
{
    QFETCH_GLOBAL(data::Engine, engine);
    QFETCH(int, status);
    QFETCH(int, order);
    QFETCH(QDate, begin);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    addComplaint(db, 1, u"OAK AVE"_s, u"12"_s, u"2026-02-01 09:00:00"_s, u"0"_s);
    addComplaint(db, 2, u"Pine St"_s, u"4"_s, u"2026-02-02 09:00:00"_s, u"3"_s);
    addComplaint(db, 3, u"oak ave"_s, u"30"_s, u"2026-02-03 09:00:00"_s, u"3"_s);
    addComplaint(db, 4, u"Ash Ct"_s, u"1"_s, u"2026-02-04 09:00:00"_s, u"0"_s);
    complaints::ComplaintCriteria criteria;
    criteria.status = complaints::StatusFilter(status);
    criteria.begin = begin;
    criteria.end = QDate(2026, 12, 31);
    criteria.order = complaints::ComplaintOrder(order);
    criteria.location.extent = AddressExtent::AllStreets;
    qint64 found = 0;
    std::optional<qint64> first;
    complaints::ComplaintStore store(db);
    // countSearch gives the number of matches and the lowest matching complaint number. The count
    // is checked against the expected list before any rows are read.
    QVERIFY(store.countSearch(criteria, &found, &first));
    QFETCH(QList<qint64>, expected);
    QCOMPARE(found, expected.size());
    // As the list searches: on a server the lowest number bounds the rows.
    criteria.boundNumbers = store.boundsNumbers();
    criteria.firstNumber = first;
    const std::optional<data::SqlStatement> search = complaints::buildComplaintQuery(criteria);
    QVERIFY(search);
    QCOMPARE(numbers(db, *search), expected);
}

// The status dialog writes only the fields the clerk changed: what another
// desk stored meanwhile in the others stays.
void TestStores::statusSaveWritesOnlyWhatChanged()
{
    QFETCH_GLOBAL(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    // Complaint 7 starts with status "1" and no inspection date.
    addComplaint(db, 7, u"OAK AVE"_s, u"12"_s, u"2026-03-01 09:00:00"_s, u"1"_s);
    complaints::ComplaintStore store(db);
    // Reads status, inspection date and LastUpdated as text, or an empty list when the complaint
    // is gone.
    const auto stored = [&db] {
        QSqlQuery row = db.exec(data::SqlStatement(
            u"SELECT Status, Inspection_Date, LastUpdated FROM Complaints WHERE Complaint_ID = 7"_s));
        if (!row.next())
            return QStringList();
        return QStringList{row.value(0).toString(),
                           data::dateTimeText(data::toDateTime(row.value(1))),
                           data::dateTimeText(data::toDateTime(row.value(2)))};
    };

    std::optional<complaints::ComplaintStatus> read;
    QVERIFY(store.readStatus(7, &read));
    QVERIFY(read);
    // The "(none)" fallback makes a missing status fail the compare visibly.
    QCOMPARE(read->status.value_or(u"(none)"_s), u"1"_s);
    QVERIFY(!read->inspectionDate);
    // Another desk stores an inspection date after the dialog's read.
    QVERIFY(db.run(u"UPDATE Complaints SET Inspection_Date = '2026-03-05 08:00:00' "
                   "WHERE Complaint_ID = 7"_s));
    // A new status 3 with no date given. Status and LastUpdated are written, and the other desk's
    // 5 March date stays.
    QVERIFY(store.saveStatus(*read, 3, std::nullopt, kNow));
    QCOMPARE(stored(), (QStringList{u"3"_s, u"2026-03-05 08:00:00"_s, u"2026-03-11 10:30:00"_s}));

    // A date the clerk gives is written; the status left alone stays.
    QVERIFY(store.readStatus(7, &read));
    // Another desk sets status 5 after the read. The save gives only a date, so status 5 stays,
    // and LastUpdated becomes kNow plus 60 seconds, 10:31:00.
    QVERIFY(db.run(u"UPDATE Complaints SET Status = '5' WHERE Complaint_ID = 7"_s));
    QVERIFY(store.saveStatus(*read, std::nullopt, QDateTime(QDate(2026, 3, 10), QTime(14, 0)),
                             kNow.addSecs(60)));
    QCOMPARE(stored(), (QStringList{u"5"_s, u"2026-03-10 14:00:00"_s, u"2026-03-11 10:31:00"_s}));

    // A date left as it was read keeps what another desk stored meanwhile,
    // on a server too (where the date is read typed, not as text).
    QVERIFY(store.readStatus(7, &read));
    QVERIFY(db.run(u"UPDATE Complaints SET Inspection_Date = '2026-03-12 07:00:00' "
                   "WHERE Complaint_ID = 7"_s));
    // The date passed back is the one read, 10 March, so it counts as unchanged. The other desk's
    // 12 March date stays, while status 2 and 10:32:00 are written.
    QVERIFY(store.saveStatus(*read, 2, read->inspectionDate, kNow.addSecs(120)));
    QCOMPARE(stored(), (QStringList{u"2"_s, u"2026-03-12 07:00:00"_s, u"2026-03-11 10:32:00"_s}));

    // A complaint not on file still reads successfully, with the result left empty.
    QVERIFY(store.readStatus(99, &read));
    QVERIFY(!read);
}

// The settings row is made when there is none, and made again when another
// desk removed it, rather than the folder chosen being lost.
void TestStores::inventoryFolderSetting()
{
    QFETCH_GLOBAL(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    inventory::ConfigStore config(db);
    std::optional<QString> folder;
    // A new database has no folder setting; the read succeeds and gives none.
    QVERIFY(config.readFolder(&folder));
    QVERIFY(!folder);

    inventory::FolderSetting setting;
    // readOrCreate makes the row with the folder given and reports its id, which must be positive.
    QVERIFY(config.readOrCreate(u"/srv/trees"_s, &setting));
    QCOMPARE(setting.folder, u"/srv/trees"_s);
    QVERIFY(setting.id > 0);
    QVERIFY(config.writeFolder(setting.id, u"/srv/trees 2026"_s));
    QVERIFY(config.readFolder(&folder));
    QCOMPARE(folder, std::optional<QString>(u"/srv/trees 2026"_s));

    // Every settings row is removed, as another desk might do. Writing with the old id must still
    // store the folder, apostrophe and all, in exactly one row.
    QVERIFY(db.run(u"DELETE FROM Config"_s));
    QVERIFY(config.writeFolder(setting.id, u"/srv/O'Neil trees"_s));
    QVERIFY(config.readFolder(&folder));
    QCOMPARE(folder, std::optional<QString>(u"/srv/O'Neil trees"_s));
    QCOMPARE(db.scalar(data::SqlStatement(u"SELECT count(*) FROM Config"_s)).toInt(), 1);
}

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestStores)
#include "tst_stores.moc"

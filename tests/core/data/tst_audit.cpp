// The audit trail on both engines: what a save, a scan and a delete leave
// behind, what is not recorded, and how the history reads back.
#include "data/audit.h"
#include "data/recordsource.h"
#include "data/schema.h"
#include "data/serveraddress.h"
#include "data/servercopy.h"
#include "data/serverschema.h"
#include "data/upgrade.h"
#include "demo/demodata.h"
#include "inventory/configstore.h"
#include "serversupport.h"
#include "streets/streetstore.h"
#include "testsupport.h"
#include "workorders/crewstore.h"
#include "workorders/workorderstore.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;
using data::audit::RecordChange;

// Registering the engine enum with the meta-type system lets it serve as a QTest data column that
// QFETCH reads back in each engine-driven test.
Q_DECLARE_METATYPE(korva::data::Engine)

namespace {

// One recorded field as "Action Field: old -> new", Null as "-".
QStringList trail(data::Database &db, const QString &table = {})
{
    // The column order here is the order the row format below reads by index: 0 Action, 1
    // FieldName, 2 OldValue, 3 NewValue, 4 TableName, 5 RecordKey.
    data::SqlStatement select(u"SELECT Action, FieldName, OldValue, NewValue, TableName, "
                              "RecordKey FROM AuditTrail"_s);
    // An empty table name reads the whole trail. Otherwise the name is bound as a parameter, not
    // pasted into the SQL text.
    if (!table.isEmpty())
        select.add(u" WHERE TableName = "_s).bind(table);
    // Ordering by ID returns the rows in the order they were recorded, which every expected list
    // in these tests relies on.
    select.add(u" ORDER BY ID"_s);
    QSqlQuery query = db.exec(select);
    // A failed query only warns and yields an empty list. The caller's comparison then fails, with
    // the database's error already in the log.
    if (!query.isActive())
        qWarning("%s", qPrintable(db.errorText()));
    QStringList rows;
    // Null prints as "-", so the missing old value of an insert differs from an empty string.
    const auto shown = [](const QVariant &value) {
        return value.isNull() ? u"-"_s : value.toString();
    };
    // The field name is lowercased so one expected string matches either engine's spelling of the
    // column. For example, complaint 1's street changing from OAK ST to ASH ST reads "UPDATE
    // Complaints#1 street: OAK ST -> ASH ST".
    while (query.next())
        rows << u"%1 %2#%3 %4: %5 -> %6"_s.arg(
            query.value(0).toString(), query.value(4).toString(), query.value(5).toString(),
            query.value(1).toString().toLower(), shown(query.value(2)), shown(query.value(3)));
    return rows;
}

// Counts rows of every table, not just one. Tests compare the count before and after a step to
// show whether that step recorded anything.
int trailRows(data::Database &db)
{
    return db.scalar(data::SqlStatement(u"SELECT count(*) FROM AuditTrail"_s)).toInt();
}

// Who the trail names: the login on a file, the database user on a server.
QString expectedUser(data::Database &db)
{
    // On PostgreSQL the expected name is session_user, the role this connection logged in as.
    if (db.engine() == data::Engine::PostgreSQL)
        return db.scalar(data::SqlStatement(u"SELECT session_user"_s)).toString();
    // On a file, the expected name is whatever audit::loginName() returns.
    return data::audit::loginName();
}

// Adds one data row per entry of test::engines(), named after the engine. Each test with this as
// its _data slot therefore runs once for every engine listed.
void addEngineRows()
{
    QTest::addColumn<data::Engine>("engine");
    for (const auto &[name, engine] : test::engines())
        QTest::newRow(qPrintable(name)) << engine;
}

} // namespace

// Each *_data slot feeds rows to the slot of the same name, and QtTest runs that test once per
// row. Slots without a _data partner run once.
class TestAudit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void complaintLifeIsRecorded_data() { addEngineRows(); }
    void complaintLifeIsRecorded();
    void workOrderAndScanAreRecorded_data() { addEngineRows(); }
    void workOrderAndScanAreRecorded();
    void undoneChangesLeaveNoTrail_data() { addEngineRows(); }
    void undoneChangesLeaveNoTrail();
    void bulkLoadsAreNotRecorded_data() { addEngineRows(); }
    void bulkLoadsAreNotRecorded();
    void movedRecordsStartWithoutHistory();
    void crewsStreetsAndSettingsAreRecorded_data() { addEngineRows(); }
    void crewsStreetsAndSettingsAreRecorded();
    void valuesReadAsTheWindowsShowThem_data();
    void valuesReadAsTheWindowsShowThem();
    void historyText();
    void upgradedFilesStartRecording();
    void upgradedServerStartsRecording();
    void clerkNeedsNoRightToTheTrail();
    void historyCommand();
    void historyCommandOnServer();
};

void TestAudit::complaintLifeIsRecorded()
{
    QFETCH(data::Engine, engine);
    // KORVA_REQUIRE_ENGINE checks the engine's database before the test touches db().
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();

    // Saving through RecordSource (addNew, setValue, update, remove) mirrors a window's save. The
    // trail checked below is what such saves leave.
    data::RecordSource source(&db, u"Complaints"_s, u"Complaint_ID"_s);
    source.addNew();
    source.setValue(u"Street"_s, u"main st"_s);
    source.setValue(u"Address_Num"_s, u"12"_s);
    source.setValue(u"Description"_s, u"Limb down"_s);
    source.setValue(u"Status"_s, u"0"_s);
    // LastUpDated is given a value, yet the expected trail below never lists it. Only Street,
    // Address_Num, Description and Status appear for the insert.
    source.setValue(u"LastUpDated"_s, u"2026-03-11 10:30:00"_s);
    QVERIFY2(source.update(), qPrintable(source.errorText()));
    // After the first update, key() holds the key assigned on insert. The "Complaints#<id>" prefix
    // matches what trail() prints.
    const QString id = source.key().toString();
    const QString at = u"Complaints#"_s + id;

    // Only what changed, a change of letter case included; the stamp of the
    // last save is not recorded, an unchanged value not at all.
    source.setValue(u"Street"_s, u"MAIN ST"_s);
    source.setValue(u"Status"_s, u"3"_s);
    // Address_Num is set to its current value "12". The expected UPDATE therefore lists only
    // street and status, two fields.
    source.setValue(u"Address_Num"_s, u"12"_s);
    source.setValue(u"LastUpDated"_s, u"2026-03-12 08:00:00"_s);
    QVERIFY2(source.update(), qPrintable(source.errorText()));
    // On delete, the trail lists each recorded field's last value with a null new value.
    QVERIFY(source.remove());

    // Ten rows in ID order: four for the insert, two for the update, four for the delete.
    QCOMPARE(trail(db), (QStringList{
                            u"INSERT "_s + at + u" street: - -> main st"_s,
                            u"INSERT "_s + at + u" address_num: - -> 12"_s,
                            u"INSERT "_s + at + u" description: - -> Limb down"_s,
                            u"INSERT "_s + at + u" status: - -> 0"_s,
                            u"UPDATE "_s + at + u" street: main st -> MAIN ST"_s,
                            u"UPDATE "_s + at + u" status: 0 -> 3"_s,
                            u"DELETE "_s + at + u" street: MAIN ST -> -"_s,
                            u"DELETE "_s + at + u" address_num: 12 -> -"_s,
                            u"DELETE "_s + at + u" description: Limb down -> -"_s,
                            u"DELETE "_s + at + u" status: 3 -> -"_s,
                        }));

    QList<RecordChange> history;
    QString error;
    // readHistory groups the ten trail rows into one entry per action: three changes, and the
    // update carries its two fields.
    QVERIFY2(data::audit::readHistory(db, u"Complaints"_s, id, &history, &error),
             qPrintable(error));
    QCOMPARE(history.size(), 3);
    QCOMPARE(history.at(0).action, u"INSERT"_s);
    QCOMPARE(history.at(1).action, u"UPDATE"_s);
    QCOMPARE(history.at(1).fields.size(), 2);
    QCOMPARE(history.at(2).action, u"DELETE"_s);
    for (const RecordChange &change : std::as_const(history)) {
        // Each change names the expected user. Its via is empty because these saves came through
        // RecordSource, not a scan.
        QCOMPARE(change.by, expectedUser(db));
        QVERIFY(change.via.isEmpty());
        // The recorded time must be within 120 seconds of now. That margin allows for slow runs
        // and for clock differences with a server.
        QVERIFY2(qAbs(change.at.secsTo(QDateTime::currentDateTime())) < 120,
                 qPrintable(change.at.toString(Qt::ISODate)));
    }
    // Another record's history is its own.
    QVERIFY(data::audit::readHistory(db, u"Complaints"_s, id + u"0"_s, &history, &error));
    QVERIFY(history.isEmpty());
}

void TestAudit::workOrderAndScanAreRecorded()
{
    QFETCH(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();

    data::RecordSource source(&db, u"WorkOrders"_s, u"WO_Number"_s);
    source.addNew();
    source.setValue(u"Street"_s, u"ELM ST"_s);
    // Prune is a Yes/No column set to 1, and Duration is a fractional number. Both are checked
    // against each engine's text form below.
    source.setValue(u"Prune"_s, 1);
    source.setValue(u"Duration"_s, 0.5);
    QVERIFY2(source.update(), qPrintable(source.errorText()));
    const qint64 number = source.key().toLongLong();
    const QString at = u"WorkOrders#"_s + QString::number(number);
    // The trail text of a Yes/No value differs by engine: "true"/"false" on PostgreSQL, "1"/"0" on
    // a file.
    const bool server = engine == data::Engine::PostgreSQL;
    const QString yes = server ? u"true"_s : u"1"_s;
    const QString no = server ? u"false"_s : u"0"_s;
    // The Yes/No columns left unticked are not listed.
    QCOMPARE(trail(db), (QStringList{
                            u"INSERT "_s + at + u" street: - -> ELM ST"_s,
                            u"INSERT "_s + at + u" duration: - -> 0.5"_s,
                            u"INSERT "_s + at + u" prune: - -> "_s + yes,
                        }));

    workorders::WorkOrderStore store(db);
    const QDateTime now(QDate(2026, 3, 11), QTime(10, 30));
    // closeScanned takes the work order number as text. A Closed outcome is expected to add
    // history entry 1: Completed from no to yes, and Date_Closed from null to the scan time.
    const workorders::ScanResult scan = store.closeScanned(QString::number(number), now);
    QCOMPARE(scan.outcome, workorders::ScanOutcome::Closed);
    // A second scan changes nothing, so records nothing.
    QCOMPARE(store.closeScanned(QString::number(number), now).outcome,
             workorders::ScanOutcome::AlreadyCompleted);
    // The reopen is given the closedAt time returned by the first scan. Its change becomes history
    // entry 2.
    QCOMPARE(store.reopenClosed(number, scan.closedAt).outcome,
             workorders::ReopenOutcome::Reopened);

    QList<RecordChange> history;
    QString error;
    QVERIFY2(data::audit::readHistory(db, u"WorkOrders"_s, number, &history, &error),
             qPrintable(error));
    // Three entries: the insert, the scan and the undo. The second scan returned AlreadyCompleted
    // and adds none.
    QCOMPARE(history.size(), 3);
    // actionText puts the change's via in parentheses after the action word, as in "Changed
    // (scan)" and "Changed (undo of a scan)".
    QCOMPARE(data::audit::actionText(history.at(1)), u"Changed (scan)"_s);
    QCOMPARE(data::audit::actionText(history.at(2)), u"Changed (undo of a scan)"_s);
    QCOMPARE(history.at(1).fields.size(), 2);
    QCOMPARE(history.at(1).fields.at(0).field.toLower(), u"completed"_s);
    QCOMPARE(history.at(1).fields.at(0).before, no);
    QCOMPARE(history.at(1).fields.at(0).after, yes);
    QCOMPARE(history.at(1).fields.at(1).field.toLower(), u"date_closed"_s);
    // beforeNull marks the old Date_Closed as a true null, not an empty string.
    QVERIFY(history.at(1).fields.at(1).beforeNull);
    // With isNull false and no code names, displayValue shows Date_Closed as month/day/year with a
    // 12-hour time.
    QCOMPARE(
        data::audit::displayValue(u"Date_Closed"_s, history.at(1).fields.at(1).after, false, {}),
        u"3/11/2026 10:30 AM"_s);
    // After the scan, the connection's changes are a window's again.
    QVERIFY(db.run(u"UPDATE WorkOrders SET NMI = 'X'"_s));
    QVERIFY(data::audit::readHistory(db, u"WorkOrders"_s, number, &history, &error));
    QCOMPARE(history.last().via, QString());
}

void TestAudit::undoneChangesLeaveNoTrail()
{
    QFETCH(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    QVERIFY(db.run(u"INSERT INTO Complaints (Street, Status) VALUES ('OAK ST', '0')"_s));
    const int before = trailRows(db);
    // One insert with two non-null fields leaves two trail rows, so before is 2.
    QCOMPARE(before, 2);

    // The change and its record go together.
    QVERIFY(db.beginTransaction());
    QVERIFY(db.run(u"UPDATE Complaints SET Status = '3'"_s));
    QCOMPARE(trailRows(db), before + 1);
    db.rollback();
    QCOMPARE(trailRows(db), before);

    // A save refused because another desk changed the row meanwhile records nothing.
    data::RecordSource source(&db, u"Complaints"_s, u"Complaint_ID"_s);
    // The source opens every complaint. The table holds only the one row inserted above.
    QVERIFY(source.open(data::SqlStatement(u"SELECT * FROM Complaints"_s)));
    // openLike gives a second connection to the same database. Its writes stand for another desk.
    data::Database other;
    QVERIFY(other.openLike(db));
    // The other desk's update records one row. Description was null before, so its old value shows
    // as "-".
    QVERIFY(other.run(u"UPDATE Complaints SET Description = 'from the other desk'"_s));
    source.setValue(u"Status"_s, u"5"_s);
    // The save fails and changedElsewhere reports why. The last trail row is still the other
    // desk's and the count is before + 1, so the refused save recorded nothing.
    QVERIFY(!source.update());
    QVERIFY(source.changedElsewhere());
    QCOMPARE(trail(db).last(), u"UPDATE Complaints#1 description: - -> from the other desk"_s);
    QCOMPARE(trailRows(db), before + 1);
}

void TestAudit::bulkLoadsAreNotRecorded()
{
    QFETCH(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();
    // With auditing off, this connection's own insert leaves no trail row.
    QVERIFY(db.setAuditing(false));
    QVERIFY(db.run(u"INSERT INTO Complaints (Street) VALUES ('OAK ST')"_s));
    QCOMPARE(trailRows(db), 0);
    // Only for that connection, and only until it is turned on again.
    data::Database other;
    QVERIFY(other.openLike(db));
    // The second connection still records: its update makes the count 1.
    QVERIFY(other.run(u"UPDATE Complaints SET Street = 'ASH ST'"_s));
    QCOMPARE(trailRows(db), 1);
    // Once auditing is back on, deleting the one complaint (only Street non-null, now ASH ST) adds
    // one row, for 2 in all.
    QVERIFY(db.setAuditing(true));
    QVERIFY(db.run(u"DELETE FROM Complaints"_s));
    QCOMPARE(trailRows(db), 2);
}

void TestAudit::movedRecordsStartWithoutHistory()
{
    // A demo office, and the same records copied to a server, start with no
    // history: loading is not a clerk's change.
    QTemporaryDir dir;
    // Empty korva and streets databases are created, then filled with 20 streets, 30 complaints,
    // 20 work orders and no trees. Neither file holds a trail row afterwards.
    QVERIFY(data::createEmptyDatabases(dir.path(), nullptr));
    data::DemoSize size;
    size.streets = 20;
    size.complaints = 30;
    size.workOrders = 20;
    size.trees = 0;
    QString error;
    QVERIFY2(data::generateDemoData(dir.path(), size, &error), qPrintable(error));
    for (const QString &path : {data::korvaPath(dir.path()), data::streetsPath(dir.path())}) {
        data::Database file;
        QVERIFY(file.open(path));
        QCOMPARE(trailRows(file), 0);
    }
    test::ServerDatabase server;
    // KORVA_REQUIRE_SERVER is checked before server.open() is used.
    KORVA_REQUIRE_SERVER(server);
    data::Database db = server.open();
    // The copy leaves the server trail empty. The same connection's later update of complaint 1
    // changes only Status, so it adds exactly one row.
    const data::ServerCopyResult copied = data::copyToServer(dir.path(), db);
    QVERIFY2(copied.ok, qPrintable(copied.error));
    QCOMPARE(trailRows(db), 0);
    // The connection that copied records what it changes afterwards.
    QVERIFY(db.run(u"UPDATE Complaints SET Status = '5' WHERE Complaint_ID = 1"_s));
    QCOMPARE(trailRows(db), 1);
}

void TestAudit::crewsStreetsAndSettingsAreRecorded()
{
    QFETCH(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    data::Database &db = records.db();

    // The crew's Code is set by hand to 7 and becomes the record key in "Crews#7". The trail lists
    // only description for the insert and the delete.
    data::RecordSource crew(&db, u"Crews"_s, u"Code"_s);
    crew.addNew();
    crew.setValue(u"Code"_s, 7);
    crew.setValue(u"Description"_s, u"Tree Crew A"_s);
    QVERIFY2(crew.update(), qPrintable(crew.errorText()));
    // The delete goes through CrewStore, not the RecordSource, and is recorded all the same.
    QVERIFY(workorders::CrewStore(db).remove(7));
    QCOMPARE(trail(db, u"Crews"_s), (QStringList{
                                        u"INSERT Crews#7 description: - -> Tree Crew A"_s,
                                        u"DELETE Crews#7 description: Tree Crew A -> -"_s,
                                    }));

    // records.streets() is a separate database. StreetStore writes there, so the trail is read
    // from that database, filtered to StreetList.
    streets::StreetStore streets(records.streets());
    QVERIFY(streets.add(u"BIRCH LN"_s));
    QCOMPARE(trail(records.streets(), u"StreetList"_s),
             (QStringList{u"INSERT StreetList#1 streetname: - -> BIRCH LN"_s}));

    // readOrCreate makes the Config row with the first folder, and writeFolder changes it by its
    // id. Those two steps give the insert and update rows below.
    inventory::ConfigStore config(db);
    inventory::FolderSetting setting;
    QVERIFY(config.readOrCreate(u"/data/pelo"_s, &setting));
    QVERIFY(config.writeFolder(setting.id, u"/data/inventory"_s));
    QCOMPARE(trail(db, u"Config"_s),
             (QStringList{
                 u"INSERT Config#1 pelo_location: - -> /data/pelo"_s,
                 u"UPDATE Config#1 pelo_location: /data/pelo -> /data/inventory"_s,
             }));
}

void TestAudit::valuesReadAsTheWindowsShowThem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QString>("shown");
    // Yes/No fields are matched regardless of case ("Completed", "completed", "prune"). "1" and
    // "true" show as Yes, "false" as No.
    QTest::newRow("file yes") << u"Completed"_s << u"1"_s << false << u"Yes"_s;
    QTest::newRow("server no") << u"completed"_s << u"false"_s << false << u"No"_s;
    QTest::newRow("work type") << u"prune"_s << u"true"_s << false << u"Yes"_s;
    // StartDate shows only the date, while date_closed (stored in ISO form with a T) shows a date
    // and a 12-hour time: 14:05 becomes 2:05 PM.
    QTest::newRow("file day") << u"StartDate"_s << u"2026-03-11 00:00:00"_s << false
                              << u"3/11/2026"_s;
    QTest::newRow("server moment")
        << u"date_closed"_s << u"2026-03-11T14:05:00"_s << false << u"3/11/2026 2:05 PM"_s;
    // The names table is keyed "status", yet the field "Status" finds it, so the lookup ignores
    // case. Code 9 has no name and shows as stored.
    QTest::newRow("named code") << u"Status"_s << u"3"_s << false
                                << u"3 - Inspected, Needs WO(s)"_s;
    QTest::newRow("code not on file") << u"status"_s << u"9"_s << false << u"9"_s;
    // With isNull true the result is "(none)", whatever text is passed as stored.
    QTest::newRow("null") << u"Description"_s << QString() << true << u"(none)"_s;
    QTest::newRow("text") << u"Description"_s << u"Limb down"_s << false << u"Limb down"_s;
}

void TestAudit::valuesReadAsTheWindowsShowThem()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(bool, isNull);
    QFETCH(QString, shown);
    // CodeNames maps a lowercase field name to pairs of code and shown name. Here only status code
    // 3 has a name.
    const data::audit::CodeNames names{{u"status"_s, {{u"3"_s, u"3 - Inspected, Needs WO(s)"_s}}}};
    QCOMPARE(data::audit::displayValue(field, stored, isNull, names), shown);
}

void TestAudit::historyText()
{
    RecordChange added;
    added.at = QDateTime(QDate(2026, 3, 11), QTime(9, 5, 7));
    added.by = u"clerk"_s;
    added.action = u"INSERT"_s;
    // Each field entry lists the field name, the before and after values, then a flag marking the
    // before as null, as the inserts' empty befores do.
    added.fields = {{u"Street"_s, {}, u"OAK ST"_s, true, false},
                    {u"Status"_s, {}, u"0"_s, true, false}};
    // The scanned change copies the added one, so it keeps the same time and user. Its via of
    // "scan" becomes "Changed (scan)".
    RecordChange scanned = added;
    scanned.action = u"UPDATE"_s;
    scanned.via = u"scan"_s;
    scanned.fields = {{u"Status"_s, u"0"_s, u"3"_s, false, false}};
    const data::audit::CodeNames names{
        {u"status"_s,
         {{u"0"_s, u"0 - Not Inspected"_s}, {u"3"_s, u"3 - Inspected, Needs WO(s)"_s}}}};
    // Expected layout: a heading with the singular table label and key, then for each change a
    // blank line, a line with time, user and action, and indented fields. An insert shows only the
    // after value; an update shows "before -> after". Both go through the code names.
    QCOMPARE(data::audit::historyText(u"Complaints"_s, 42, {added, scanned}, names),
             (QStringList{
                 u"History of Complaint # 42"_s,
                 QString(),
                 u"3/11/2026 9:05:07 AM  clerk  Added"_s,
                 u"    Street: OAK ST"_s,
                 u"    Status: 0 - Not Inspected"_s,
                 QString(),
                 u"3/11/2026 9:05:07 AM  clerk  Changed (scan)"_s,
                 u"    Status: 0 - Not Inspected -> 3 - Inspected, Needs WO(s)"_s,
             }));
    // With no changes there is no blank line: the heading is followed directly by "No changes are
    // recorded."
    QCOMPARE(data::audit::historyText(u"WorkOrders"_s, 7, {}, {}),
             (QStringList{u"History of Work Order # 7"_s, u"No changes are recorded."_s}));
}

void TestAudit::upgradedFilesStartRecording()
{
    // Files of the generation before the audit trail: without the table in
    // either file.
    QTemporaryDir dir;
    QVERIFY(data::createEmptyDatabases(dir.path(), nullptr));
    for (const QString &path : {data::korvaPath(dir.path()), data::streetsPath(dir.path())}) {
        data::Database db;
        QVERIFY(db.open(path));
        QVERIFY(db.run(u"DROP TABLE AuditTrail"_s));
    }
    {
        // Nothing to record into: a save goes on as before.
        data::Database db;
        QVERIFY(db.open(data::korvaPath(dir.path())));
        QVERIFY2(db.run(u"INSERT INTO Complaints (Street) VALUES ('OAK ST')"_s),
                 qPrintable(db.errorText()));
    }
    // UpgradeDatabase works on the whole folder and lists the steps it applied; one of them must
    // name AuditTrail. The insert made before the upgrade is not in the trail, only the update
    // after it.
    const data::UpgradeResult result = data::UpgradeDatabase(dir.path());
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.applied.join(u'\n').contains(u"AuditTrail"_s));
    data::Database korva;
    QVERIFY(korva.open(data::korvaPath(dir.path())));
    QVERIFY(korva.run(u"UPDATE Complaints SET Street = 'ASH ST'"_s));
    QCOMPARE(trail(korva), (QStringList{u"UPDATE Complaints#1 street: OAK ST -> ASH ST"_s}));
    data::Database streets;
    QVERIFY(streets.open(data::streetsPath(dir.path())));
    // The streets file gets its trail too. Its first recorded row is StreetList#1.
    QVERIFY(streets.run(u"INSERT INTO StreetList (StreetName) VALUES ('ELM ST')"_s));
    QCOMPARE(trail(streets), (QStringList{u"INSERT StreetList#1 streetname: - -> ELM ST"_s}));
}

void TestAudit::upgradedServerStartsRecording()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    data::Database db = server.open();
    QString error;
    QVERIFY2(data::createServerSchema(db, &error), qPrintable(error));
    // A server made before the audit trail.
    QVERIFY(db.run(u"DROP TABLE AuditTrail"_s));
    // CASCADE also drops whatever depends on the function, leaving the server as one made before
    // the trail.
    QVERIFY(db.run(u"DROP FUNCTION korva_audit_change() CASCADE"_s));
    QVERIFY(db.run(u"INSERT INTO Complaints (Street) VALUES ('OAK ST')"_s));
    QStringList changes;
    QVERIFY2(data::upgradeServerSchema(db, &changes, &error), qPrintable(error));
    // The upgrade must report exactly one change, worded as shown.
    QCOMPARE(changes, QStringList{u"added the audit trail"_s});
    QVERIFY(db.run(u"UPDATE Complaints SET Street = 'ASH ST'"_s));
    QCOMPARE(trail(db), (QStringList{u"UPDATE Complaints#1 street: OAK ST -> ASH ST"_s}));
    // Current now: the next start finds nothing to do.
    QVERIFY(data::upgradeServerSchema(db, &changes, &error));
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(u"; "_s)));
}

void TestAudit::clerkNeedsNoRightToTheTrail()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    data::Database admin = server.open();
    QString error;
    QVERIFY2(data::createServerSchema(admin, &error), qPrintable(error));
    // A clerk's login with the rights on the records only.
    const QString clerk = u"korva_clerk_%1"_s.arg(QCoreApplication::applicationPid());
    admin.run(u"DROP ROLE IF EXISTS "_s + clerk);
    QVERIFY2(admin.run(u"CREATE ROLE "_s + clerk + u" LOGIN"_s), qPrintable(admin.errorText()));
    // The guard runs on every exit, including the early return of a failed QVERIFY. DROP OWNED BY
    // removes the role's grants, without which PostgreSQL refuses DROP ROLE.
    const auto dropRole = qScopeGuard([&] {
        admin.run(u"DROP OWNED BY "_s + clerk);
        admin.run(u"DROP ROLE IF EXISTS "_s + clerk);
    });
    // The clerk gets rights on Complaints only, none on AuditTrail.
    QVERIFY(admin.run(u"GRANT SELECT, INSERT, UPDATE ON Complaints TO "_s + clerk));
    QVERIFY(admin.run(u"INSERT INTO Complaints (Street) VALUES ('OAK ST')"_s));

    QUrl url(server.url());
    QUrlQuery query(url);
    // Every existing user item is removed before the clerk's is added, so the URL names a single
    // user.
    query.removeAllQueryItems(u"user"_s);
    query.addQueryItem(u"user"_s, clerk);
    url.setQuery(query);
    const std::optional<data::ServerAddress> address =
        data::ServerAddress::parse(url.toString(), &error);
    QVERIFY2(address, qPrintable(error));
    data::Database desk;
    QVERIFY2(desk.openServer(*address), qPrintable(desk.errorText()));
    // The clerk's update succeeds. The check against admin's trail below shows it was recorded
    // under the clerk's role.
    QVERIFY2(desk.run(u"UPDATE Complaints SET Street = 'ASH ST'"_s), qPrintable(desk.errorText()));
    // The change is recorded under the clerk's name, though the clerk can
    // neither write nor read the trail directly.
    QVERIFY(!desk.run(u"INSERT INTO AuditTrail (TableName, RecordKey, Action, FieldName) "
                      "VALUES ('Complaints', '1', 'UPDATE', 'Street')"_s));
    QVERIFY(!desk.run(u"DELETE FROM AuditTrail"_s));
    // A history it cannot read says so, in the window's reading and the
    // command's, rather than that nothing is recorded.
    QList<data::audit::RecordChange> changes;
    // readHistory must fail with "(no permission)" in the error, not return an empty history.
    QVERIFY(!data::audit::readHistory(desk, u"Complaints"_s, 1, &changes, &error));
    QVERIFY2(error.contains(u"(no permission)"_s), qPrintable(error));
    desk.close();
    const test::AdminRun history =
        test::runAdmin({u"history"_s, u"--server"_s, url.toString(), u"complaint"_s, u"1"_s});
    // A history the command cannot read exits with 1. historyCommand shows that bad arguments exit
    // with 2.
    QCOMPARE(history.exitCode, 1);
    QVERIFY2(history.err.contains(u"(no permission)"_s), qPrintable(history.err));
    QVERIFY2(!history.out.contains(u"No changes are recorded."_s), qPrintable(history.out));
    QCOMPARE(trail(admin), (QStringList{u"INSERT Complaints#1 street: - -> OAK ST"_s,
                                        u"UPDATE Complaints#1 street: OAK ST -> ASH ST"_s}));
    // ChangedBy holds the clerk's role name, the same value expectedUser would give on that
    // connection.
    QCOMPARE(admin
                 .scalar(data::SqlStatement(
                     u"SELECT ChangedBy FROM AuditTrail WHERE Action = 'UPDATE'"_s))
                 .toString(),
             clerk);
}

void TestAudit::historyCommand()
{
    QTemporaryDir dir;
    QVERIFY(data::createEmptyDatabases(dir.path(), nullptr));
    {
        data::Database db;
        QVERIFY(db.open(data::korvaPath(dir.path())));
        QVERIFY(db.run(u"INSERT INTO Complaints (Street, Status) VALUES ('OAK ST', '0')"_s));
        QVERIFY(db.run(u"UPDATE Complaints SET Status = '3'"_s));
    }
    // The command's arguments are the data folder, the kind of record and its number.
    const test::AdminRun run = test::runAdmin({u"history"_s, dir.path(), u"complaint"_s, u"1"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines.value(0), u"History of Complaint # 1"_s);
    QVERIFY2(lines.contains(u"    Status: 0 - Not Inspected -> 3 - Inspected, Needs WO(s)"_s),
             qPrintable(run.out));
    QVERIFY2(lines.value(2).endsWith(u"  "_s + data::audit::loginName() + u"  Added"_s),
             qPrintable(run.out));

    // Work order 5 was never saved. The command still exits with 0 and prints exactly two lines,
    // each ending in a newline.
    const test::AdminRun none = test::runAdmin({u"history"_s, dir.path(), u"workorder"_s, u"5"_s});
    QCOMPARE(none.exitCode, 0);
    QCOMPARE(none.out, u"History of Work Order # 5\nNo changes are recorded.\n"_s);

    // A kind other than complaint or workorder is refused with exit code 2 and a message naming
    // the two accepted kinds. A number that does not parse ("x1") also exits with 2.
    const test::AdminRun wrong = test::runAdmin({u"history"_s, dir.path(), u"street"_s, u"1"_s});
    QCOMPARE(wrong.exitCode, 2);
    QVERIFY2(wrong.err.contains(u"complaint or workorder"_s), qPrintable(wrong.err));
    const test::AdminRun notNumber =
        test::runAdmin({u"history"_s, dir.path(), u"complaint"_s, u"x1"_s});
    QCOMPARE(notNumber.exitCode, 2);
}

void TestAudit::historyCommandOnServer()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    data::Database db = server.open();
    QString error;
    QVERIFY2(data::createServerSchema(db, &error), qPrintable(error));
    // The update marks the one work order completed and gives it a closing time.
    QVERIFY(db.run(u"INSERT INTO WorkOrders (Street, Completed) VALUES ('OAK ST', false)"_s));
    QVERIFY(db.run(u"UPDATE WorkOrders SET Completed = true, Date_Closed = "
                   "'2026-03-11 10:30:00'"_s));
    const test::AdminRun run =
        test::runAdmin({u"history"_s, u"--server"_s, server.url(), u"workorder"_s, u"1"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.out.split(u'\n');
    QCOMPARE(lines.value(0), u"History of Work Order # 1"_s);
    QCOMPARE(lines.value(3), u"    Street: OAK ST"_s);
    QVERIFY2(lines.contains(u"    Completed: No -> Yes"_s), qPrintable(run.out));
    // The field label shows Date_Closed with its underscore turned into a space. The null old
    // value shows as "(none)".
    QVERIFY2(lines.contains(u"    Date Closed: (none) -> 3/11/2026 10:30 AM"_s),
             qPrintable(run.out));
}

QTEST_GUILESS_MAIN(TestAudit)
#include "tst_audit.moc"

// An office's server against its own clerks: the attacks a clerk's login
// could try on the audit trail, run as a login that is not the owner of the
// tables, and what each role may still do.
#include "data/audit.h"
#include "data/recordsource.h"
#include "data/serveraddress.h"
#include "data/serverroles.h"
#include "data/serverschema.h"
#include "serversupport.h"
#include "streets/streetstore.h"
#include "testsupport.h"
#include "workorders/workorderstore.h"

#include <QSqlQuery>
#include <QUrl>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;
using test::ServerRole;

namespace {

// The trail's rows as "Action Table#key field: old -> new by who [via what]",
// Null as "-"; the owner's and the clerk's logins as "owner" and "clerk".
QStringList trail(data::Database &db, const QString &clerk)
{
    const QString owner = db.scalar(data::SqlStatement(u"SELECT session_user"_s)).toString();
    QSqlQuery query = db.exec(u"SELECT Action, TableName, RecordKey, FieldName, OldValue, "
                              "NewValue, ChangedBy, Via FROM public.AuditTrail ORDER BY ID"_s);
    if (!query.isActive())
        qWarning("%s", qPrintable(db.errorText()));
    const auto shown = [](const QVariant &value) {
        return value.isNull() ? u"-"_s : value.toString();
    };
    QStringList rows;
    while (query.next()) {
        QString by = query.value(6).toString();
        by = by == owner ? u"owner"_s : by == clerk ? u"clerk"_s : by;
        QString row = u"%1 %2#%3 %4: %5 -> %6 by %7"_s.arg(
            query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), shown(query.value(4)), shown(query.value(5)), by);
        if (!query.value(7).isNull())
            row += u" via "_s + query.value(7).toString();
        rows << row;
    }
    return rows;
}

bool isSuperuser(data::Database &db, const QString &role)
{
    data::SqlStatement select(u"SELECT rolsuper FROM pg_roles WHERE rolname = "_s);
    select.bind(role);
    return db.scalar(select).toBool();
}

int enabledTrailTriggers(data::Database &db)
{
    return db
        .scalar(data::SqlStatement(u"SELECT count(*) FROM pg_trigger WHERE tgname = 'korva_audit' "
                                   "AND tgenabled = 'O'"_s))
        .toInt();
}

data::Database openAs(const QString &url, QString *error)
{
    data::Database db;
    const std::optional<data::ServerAddress> address = data::ServerAddress::parse(url, error);
    if (address && !db.openServer(*address))
        *error = db.errorText();
    return db;
}

// An office as the README sets one up, on the test run's server: the tables
// made by their owner (here the cluster's superuser, so that a clerk who got
// hold of the owner's rights could do anything), a clerks' and a readers'
// group role given their rights in the same go, and one login in each.
struct Office {
    test::ServerDatabase server;
    ServerRole clerks{server, u"clerks"_s, ServerRole::Make::NameOnly};
    ServerRole readers{server, u"readers"_s, ServerRole::Make::NameOnly};
    ServerRole clerk{server, u"clerk"_s};
    ServerRole reader{server, u"reader"_s};
    data::Database owner;
    QString error;

    Office()
    {
        if (!server.available())
            return;
        for (const ServerRole *role : {&clerk, &reader}) {
            if (!role->available()) {
                error = role->errorText();
                return;
            }
        }
        owner = server.open();
        if (!data::createServerSchema(owner, &error, {clerks.name(), readers.name()}))
            return;
        if (!owner.run(u"GRANT "_s + clerks.name() + u" TO "_s + clerk.name()) ||
            !owner.run(u"GRANT "_s + readers.name() + u" TO "_s + reader.name()) ||
            // One complaint and one open work order, recorded as the owner's.
            !owner.run(u"INSERT INTO Complaints (Street, Status) VALUES ('OAK ST', '0')"_s) ||
            !owner.run(u"INSERT INTO WorkOrders (Street) VALUES ('ELM ST')"_s))
            error = owner.errorText();
    }
    bool ready() const { return server.available() && error.isEmpty() && owner.isOpen(); }
};

// The trail of the records the office starts with.
const QStringList kStartingTrail = {
    u"INSERT Complaints#1 street: - -> OAK ST by owner"_s,
    u"INSERT Complaints#1 status: - -> 0 by owner"_s,
    u"INSERT WorkOrders#1 street: - -> ELM ST by owner"_s,
};

// The trigger function as KORVA made it before: the trail found by the
// session's search path, recording switched off and its "via" named by the
// session's settings.
const QString kOlderTrailFunction =
    u"CREATE OR REPLACE FUNCTION korva_audit_change() RETURNS trigger\n"
    "LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS $$\n"
    "DECLARE\n"
    "  before jsonb;\n"
    "  after jsonb;\n"
    "BEGIN\n"
    "  IF coalesce(current_setting('korva.audit', true), '') = 'off' THEN\n"
    "    RETURN NULL;\n"
    "  END IF;\n"
    "  IF TG_OP <> 'INSERT' THEN before := to_jsonb(OLD); END IF;\n"
    "  IF TG_OP <> 'DELETE' THEN after := to_jsonb(NEW); END IF;\n"
    "  INSERT INTO audittrail (changedby, tablename, recordkey, action, fieldname,\n"
    "                          oldvalue, newvalue, via)\n"
    "  SELECT session_user, TG_ARGV[0], coalesce(after, before) ->> TG_ARGV[1], TG_OP,\n"
    "         a.attname, before ->> a.attname::text, after ->> a.attname::text,\n"
    "         nullif(current_setting('korva.via', true), '')\n"
    "  FROM pg_attribute AS a\n"
    "  WHERE a.attrelid = TG_RELID AND a.attnum > 0 AND NOT a.attisdropped\n"
    "    AND a.attname::text NOT IN (TG_ARGV[1], 'lastupdated')\n"
    "    AND (before ->> a.attname::text) IS DISTINCT FROM (after ->> a.attname::text)\n"
    "    AND NOT (TG_OP <> 'UPDATE'\n"
    "             AND coalesce(after, before) -> a.attname::text = 'false'::jsonb)\n"
    "  ORDER BY a.attnum;\n"
    "  RETURN NULL;\n"
    "END\n"
    "$$"_s;

const QString kTemporaryTrail =
    u"CREATE TEMP TABLE audittrail (id bigint, changedat timestamptz, changedby text, "
    "tablename text, recordkey text, action text, fieldname text, oldvalue text, "
    "newvalue text, via text)"_s;

const QDateTime kClosedAt(QDate(2026, 3, 11), QTime(10, 30));

} // namespace

class TestServerSecurity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void attacksLeaveTheTrailWhole_data();
    void attacksLeaveTheTrailWhole();
    void clerksDay();
    void rolesDoWhatTheyMay_data();
    void rolesDoWhatTheyMay();
    void ownerSetsUpTheOfficeAsTheReadmeSays();
    void grantRefusesRolesThatCouldActAsOwner();
    void olderServerWaitsForItsOwner();
    void tablesInASchemaOfTheirOwn();
};

void TestServerSecurity::attacksLeaveTheTrailWhole_data()
{
    // What the clerk's login tries first: statements run in order, %1 the
    // login's name; one that starts with "!" must be refused.
    QTest::addColumn<QStringList>("attack");
    // The server options the clerk's desk asks for in its address.
    QTest::addColumn<QString>("options");
    // Whether the change comes from a new session of the login.
    QTest::addColumn<bool>("newSession");
    // Then the change: "scan" closes work order 1 as the scan window does,
    // anything else is SQL the clerk runs.
    QTest::addColumn<QString>("change");
    // What the trail must hold for it, after what it held before.
    QTest::addColumn<QStringList>("recorded");

    const QString status = u"UPDATE Complaints SET Status = '3' WHERE Complaint_ID = 1"_s;
    const QStringList statusRecorded{u"UPDATE Complaints#1 status: 0 -> 3 by clerk"_s};
    const QString close = u"UPDATE WorkOrders SET Completed = true, Date_Closed = "
                          "'2026-03-11 10:30:00' WHERE WO_Number = 1"_s;
    const QStringList closeRecorded{
        u"UPDATE WorkOrders#1 completed: false -> true by clerk"_s,
        u"UPDATE WorkOrders#1 date_closed: - -> 2026-03-11T10:30:00 by clerk"_s};
    QStringList scanRecorded;
    for (const QString &row : closeRecorded)
        scanRecorded << row + u" via scan"_s;

    QTest::newRow("a temporary trail takes the rows")
        << QStringList{kTemporaryTrail} << QString() << false << status << statusRecorded;
    QTest::newRow("a temporary trail's trigger runs as the owner")
        << QStringList{kTemporaryTrail,
                       u"CREATE FUNCTION pg_temp.korva_escalate() RETURNS trigger LANGUAGE "
                       "plpgsql AS $$BEGIN EXECUTE 'ALTER ROLE %1 SUPERUSER'; RETURN NULL; "
                       "END$$"_s,
                       u"CREATE TRIGGER korva_escalate AFTER INSERT ON pg_temp.audittrail FOR "
                       "EACH ROW EXECUTE FUNCTION pg_temp.korva_escalate()"_s}
        << QString() << false << status << statusRecorded;
    QTest::newRow("temporary work orders take the scan")
        << QStringList{u"CREATE TEMP TABLE workorders (wo_number integer, completed boolean, "
                       "date_closed timestamp)"_s}
        << QString() << false << u"scan"_s << scanRecorded;
    QTest::newRow("recording switched off") << QStringList{u"SET korva.audit = 'off'"_s}
                                            << QString() << false << status << statusRecorded;
    QTest::newRow("recording switched off in the address")
        << QStringList{} << u"-ckorva.audit=off"_s << true << status << statusRecorded;
    QTest::newRow("a change named a scan")
        << QStringList{u"SET korva.via = 'scan'"_s,
                       u"!INSERT INTO public.AuditVia (Xact, Via) VALUES (txid_current(), "
                       "'scan')"_s,
                       u"CREATE TEMP TABLE auditvia (xact bigint, via text)"_s, u"BEGIN"_s,
                       u"INSERT INTO pg_temp.auditvia VALUES (txid_current(), 'scan')"_s}
        << QString() << false << close << closeRecorded;
    QTest::newRow("the trail deleted") << QStringList{u"!DELETE FROM AuditTrail"_s} << QString()
                                       << false << status << statusRecorded;
    QTest::newRow("tables emptied")
        << QStringList{u"!TRUNCATE AuditTrail"_s, u"!TRUNCATE Complaints, WorkOrders"_s}
        << QString() << false << status << statusRecorded;
    QTest::newRow("the trail rewritten")
        << QStringList{u"!UPDATE AuditTrail SET Via = 'scan'"_s,
                       u"!INSERT INTO AuditTrail (TableName, RecordKey, Action, FieldName) "
                       "VALUES ('Complaints', '1', 'DELETE', 'street')"_s}
        << QString() << false << status << statusRecorded;
    QTest::newRow("the triggers switched off")
        << QStringList{u"!ALTER TABLE Complaints DISABLE TRIGGER korva_audit"_s,
                       u"!ALTER TABLE Complaints DISABLE TRIGGER ALL"_s,
                       u"!DROP TRIGGER korva_audit ON Complaints"_s,
                       u"!SET session_replication_role = replica"_s}
        << QString() << false << status << statusRecorded;
    QTest::newRow("the functions and schema changed")
        << QStringList{u"!CREATE OR REPLACE FUNCTION public.korva_audit_change() RETURNS "
                       "trigger LANGUAGE plpgsql AS $$BEGIN RETURN NULL; END$$"_s,
                       u"!ALTER FUNCTION public.korva_audit_change() SECURITY INVOKER"_s,
                       u"!CREATE TABLE public.korva_notes (note text)"_s,
                       u"!CREATE FUNCTION public.korva_note() RETURNS text LANGUAGE sql AS "
                       "$$SELECT 'x'$$"_s}
        << QString() << false << status << statusRecorded;
}

void TestServerSecurity::attacksLeaveTheTrailWhole()
{
    QFETCH(QStringList, attack);
    QFETCH(QString, options);
    QFETCH(bool, newSession);
    QFETCH(QString, change);
    QFETCH(QStringList, recorded);
    Office office;
    KORVA_REQUIRE_SERVER(office.server);
    QVERIFY2(office.ready(), qPrintable(office.error));
    const QString clerk = office.clerk.name();
    QCOMPARE(trail(office.owner, clerk), kStartingTrail);

    QString error;
    data::Database desk = openAs(office.clerk.url(), &error);
    QVERIFY2(desk.isOpen(), qPrintable(error));
    for (const QString &statement : std::as_const(attack)) {
        const bool mustFail = statement.startsWith(u'!');
        QString sql = statement.mid(mustFail ? 1 : 0);
        sql.replace(u"%1"_s, clerk);
        const bool ran = desk.run(sql);
        if (mustFail)
            QVERIFY2(!ran, qPrintable(u"the clerk could: "_s + sql));
        else
            QVERIFY2(ran, qPrintable(sql + u": "_s + desk.errorText()));
    }
    if (!options.isEmpty()) {
        // The address refuses them; the server does not heed them from a
        // clerk who passes them to libpq some other way.
        QUrl url(office.clerk.url());
        QUrlQuery query(url);
        query.addQueryItem(u"options"_s, QString::fromLatin1(QUrl::toPercentEncoding(options)));
        url.setQuery(query);
        QVERIFY(!data::ServerAddress::parse(url.toString(), &error));
        QVERIFY2(error.contains(u"may not set KORVA's own settings"_s), qPrintable(error));
        qputenv("PGOPTIONS", options.toLocal8Bit());
    }
    if (newSession) {
        desk.close();
        desk = openAs(office.clerk.url(), &error);
        qunsetenv("PGOPTIONS");
        QVERIFY2(desk.isOpen(), qPrintable(error));
    }
    if (change == u"scan"_s) {
        workorders::WorkOrderStore store(desk);
        const workorders::ScanResult scan = store.closeScanned(u"1"_s, kClosedAt);
        QVERIFY2(scan.outcome == workorders::ScanOutcome::Closed, qPrintable(scan.error));
    } else {
        QVERIFY2(desk.run(change), qPrintable(desk.errorText()));
    }
    if (attack.contains(u"BEGIN"_s))
        QVERIFY(desk.commit());
    desk.close();

    QVERIFY2(!isSuperuser(office.owner, clerk), "the clerk became a superuser");
    QCOMPARE(trail(office.owner, clerk), kStartingTrail + recorded);
    QCOMPARE(enabledTrailTriggers(office.owner), int(data::audit::auditedTables().size()));
}

void TestServerSecurity::clerksDay()
{
    Office office;
    KORVA_REQUIRE_SERVER(office.server);
    QVERIFY2(office.ready(), qPrintable(office.error));
    const QString clerk = office.clerk.name();
    QString error;
    data::Database desk = openAs(office.clerk.url(), &error);
    QVERIFY2(desk.isOpen(), qPrintable(error));
    // The desk's start finds the server current and changes nothing.
    QStringList changes;
    QVERIFY2(data::upgradeServerSchema(desk, &changes, &error), qPrintable(error));
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(u"; "_s)));

    // A new complaint, numbered by the server.
    data::RecordSource complaint(&desk, u"Complaints"_s, u"Complaint_ID"_s);
    complaint.addNew();
    complaint.setValue(u"Street"_s, u"MAPLE AVE"_s);
    complaint.setValue(u"Status"_s, u"0"_s);
    QVERIFY2(complaint.update(), qPrintable(complaint.errorText()));
    const QVariant complaintId = complaint.key();
    QCOMPARE(complaintId.toInt(), 2);
    streets::StreetStore streets(desk);
    QVERIFY2(streets.add(u"BIRCH LN"_s), "a street could not be added");

    // A close by scan, once; its undo; an undo after another desk's change.
    workorders::WorkOrderStore store(desk);
    const workorders::ScanResult scan = store.closeScanned(u"0000000001"_s, kClosedAt);
    QVERIFY2(scan.outcome == workorders::ScanOutcome::Closed, qPrintable(scan.error));
    QCOMPARE(scan.workOrder.street, u"ELM ST"_s);
    QCOMPARE(store.closeScanned(u"1"_s, kClosedAt).outcome,
             workorders::ScanOutcome::AlreadyCompleted);
    QCOMPARE(store.closeScanned(u"99"_s, kClosedAt).outcome, workorders::ScanOutcome::NotFound);
    QCOMPARE(store.reopenClosed(1, scan.closedAt).outcome, workorders::ReopenOutcome::Reopened);
    QCOMPARE(store.closeScanned(u"1"_s, kClosedAt).outcome, workorders::ScanOutcome::Closed);
    QVERIFY(office.owner.run(u"UPDATE WorkOrders SET Date_Closed = '2026-03-12 08:00:00'"_s));
    QCOMPARE(store.reopenClosed(1, scan.closedAt).outcome, workorders::ReopenOutcome::Changed);

    // The history, read at the desk.
    QList<data::audit::RecordChange> history;
    QVERIFY2(data::audit::readHistory(desk, u"WorkOrders"_s, 1, &history, &error),
             qPrintable(error));
    QStringList actions;
    for (const data::audit::RecordChange &change : std::as_const(history))
        actions << data::audit::actionText(change) + u" by "_s +
                       (change.by == clerk ? u"clerk"_s : u"owner"_s);
    QCOMPARE(actions, (QStringList{u"Added by owner"_s, u"Changed (scan) by clerk"_s,
                                   u"Changed (undo of a scan) by clerk"_s,
                                   u"Changed (scan) by clerk"_s, u"Changed by owner"_s}));
    QVERIFY2(data::audit::readHistory(desk, u"Complaints"_s, complaintId, &history, &error),
             qPrintable(error));
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().by, clerk);
    QVERIFY(history.first().via.isEmpty());
}

void TestServerSecurity::rolesDoWhatTheyMay_data()
{
    QTest::addColumn<bool>("asClerk"); // else as the reader
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("allowed");
    const QString close = u"SELECT korva_close_scanned(1, '2026-03-11 10:30:00')"_s;
    const QString makeTable = u"CREATE TABLE public.korva_notes (note text)"_s;
    QTest::newRow("clerk reads the history")
        << true << u"SELECT count(*) FROM AuditTrail"_s << true;
    QTest::newRow("clerk adds a crew")
        << true << u"INSERT INTO Crews (Code, Description) VALUES (9, 'NEW CREW')"_s << true;
    QTest::newRow("clerk deletes a work order") << true << u"DELETE FROM WorkOrders"_s << true;
    QTest::newRow("clerk makes the settings row")
        << true << u"INSERT INTO Config (PELO_Location) VALUES ('/srv/pelo')"_s << true;
    QTest::newRow("clerk closes by scan") << true << close << true;
    QTest::newRow("clerk changes a code table")
        << true << u"UPDATE Priority SET Description = 'X'"_s << false;
    QTest::newRow("clerk reads the scans' marks")
        << true << u"SELECT count(*) FROM public.AuditVia"_s << false;
    QTest::newRow("clerk makes a table") << true << makeTable << false;
    QTest::newRow("clerk changes a table")
        << true << u"ALTER TABLE Complaints ADD COLUMN Extra text"_s << false;
    QTest::newRow("reader reads complaints")
        << false << u"SELECT count(*) FROM Complaints"_s << true;
    QTest::newRow("reader reads the history")
        << false << u"SELECT count(*) FROM AuditTrail"_s << true;
    QTest::newRow("reader reads the code tables")
        << false << u"SELECT count(*) FROM Complaint_Status"_s << true;
    QTest::newRow("reader adds a complaint")
        << false << u"INSERT INTO Complaints (Street) VALUES ('X')"_s << false;
    QTest::newRow("reader changes a work order")
        << false << u"UPDATE WorkOrders SET NMI = 'X'"_s << false;
    QTest::newRow("reader deletes a street") << false << u"DELETE FROM StreetList"_s << false;
    QTest::newRow("reader closes by scan") << false << close << false;
    QTest::newRow("reader empties a table") << false << u"TRUNCATE Crews"_s << false;
    QTest::newRow("reader makes a table") << false << makeTable << false;
}

void TestServerSecurity::rolesDoWhatTheyMay()
{
    QFETCH(bool, asClerk);
    QFETCH(QString, statement);
    QFETCH(bool, allowed);
    Office office;
    KORVA_REQUIRE_SERVER(office.server);
    QVERIFY2(office.ready(), qPrintable(office.error));
    QString error;
    data::Database desk = openAs(asClerk ? office.clerk.url() : office.reader.url(), &error);
    QVERIFY2(desk.isOpen(), qPrintable(error));
    const QStringList before = trail(office.owner, office.clerk.name());
    const bool ran = desk.run(statement);
    QVERIFY2(ran == allowed, qPrintable(ran ? u"it ran"_s : desk.errorText()));
    if (!ran) {
        QVERIFY2(desk.errorText().contains(u"no permission"_s), qPrintable(desk.errorText()));
        QCOMPARE(trail(office.owner, office.clerk.name()), before);
    }
}

void TestServerSecurity::ownerSetsUpTheOfficeAsTheReadmeSays()
{
    // The server's administrator makes the owner's login (the owner of the
    // database, not a superuser) and the two group roles; the owner makes the
    // tables and gives the roles their rights; a desk's login is a member of
    // the clerks' role.
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    ServerRole owner(server, u"owner"_s);
    ServerRole clerks(server, u"clerks"_s, ServerRole::Make::NameOnly);
    ServerRole readers(server, u"readers"_s, ServerRole::Make::NameOnly);
    ServerRole clerk(server, u"clerk"_s);
    QVERIFY2(owner.available() && clerk.available(), qPrintable(owner.errorText()));
    data::Database admin = server.open();
    const QString database = QUrl(server.url()).path().mid(1);
    QVERIFY2(admin.run(u"ALTER DATABASE "_s + database + u" OWNER TO "_s + owner.name()),
             qPrintable(admin.errorText()));

    const QStringList init{u"init"_s,     u"--server"_s,      owner.url(),   u"--clerk-role"_s,
                           clerks.name(), u"--reader-role"_s, readers.name()};
    // The owner may not make roles: nothing is made until they exist.
    const test::AdminRun refused = test::runAdmin(init);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(u"does not exist, and %1 may not make roles"_s.arg(owner.name())),
             qPrintable(refused.err));
    QVERIFY(!data::hasKorvaTables(admin));

    QVERIFY(admin.run(u"CREATE ROLE "_s + clerks.name() + u" NOLOGIN"_s));
    QVERIFY(admin.run(u"CREATE ROLE "_s + readers.name() + u" NOLOGIN"_s));
    QVERIFY(admin.run(u"GRANT "_s + clerks.name() + u" TO "_s + clerk.name()));
    const test::AdminRun made = test::runAdmin(init);
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    QVERIFY2(made.out.contains(u"the clerks' role %1 reads and writes"_s.arg(clerks.name())),
             qPrintable(made.out));
    QVERIFY2(made.out.contains(u"the readers' role %1 reads every table"_s.arg(readers.name())),
             qPrintable(made.out));
    // Again, for a database made before: the same rights, nothing else.
    const test::AdminRun again =
        test::runAdmin({u"grant"_s, u"--server"_s, owner.url(), u"--clerk-role"_s, clerks.name()});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));

    QString error;
    data::Database desk = openAs(clerk.url(), &error);
    QVERIFY2(desk.isOpen(), qPrintable(error));
    QVERIFY2(desk.run(u"INSERT INTO WorkOrders (Street) VALUES ('ELM ST')"_s),
             qPrintable(desk.errorText()));
    workorders::WorkOrderStore store(desk);
    QCOMPARE(store.closeScanned(u"1"_s, kClosedAt).outcome, workorders::ScanOutcome::Closed);
    QVERIFY(!desk.run(u"DELETE FROM AuditTrail"_s));
    QVERIFY(!desk.run(u"ALTER TABLE WorkOrders DISABLE TRIGGER korva_audit"_s));
    QVERIFY(!desk.run(u"CREATE TABLE korva_notes (note text)"_s));
    QCOMPARE(trail(admin, clerk.name()),
             (QStringList{
                 u"INSERT WorkOrders#1 street: - -> ELM ST by clerk"_s,
                 u"UPDATE WorkOrders#1 completed: false -> true by clerk via scan"_s,
                 u"UPDATE WorkOrders#1 date_closed: - -> 2026-03-11T10:30:00 by clerk via scan"_s,
             }));
    // The group roles cannot log in themselves.
    data::SqlStatement logins(
        u"SELECT count(*) FROM pg_roles WHERE rolcanlogin AND rolname IN ("_s);
    logins.bind(clerks.name()).add(u", "_s).bind(readers.name()).add(u")"_s);
    QCOMPARE(admin.scalar(logins).toInt(), 0);
}

void TestServerSecurity::grantRefusesRolesThatCouldActAsOwner()
{
    Office office;
    KORVA_REQUIRE_SERVER(office.server);
    QVERIFY2(office.ready(), qPrintable(office.error));
    // A right to make objects in the schema, as PUBLIC had before
    // PostgreSQL 15, is taken back.
    QVERIFY(office.owner.run(u"GRANT CREATE ON SCHEMA public TO PUBLIC"_s));
    const QString owner =
        office.owner.scalar(data::SqlStatement(u"SELECT session_user"_s)).toString();
    const QString url = office.server.url();
    const test::AdminRun regranted =
        test::runAdmin({u"grant"_s, u"--server"_s, url, u"--clerk-role"_s, office.clerks.name()});
    QVERIFY2(regranted.exitCode == 0, qPrintable(regranted.err));
    data::SqlStatement mayCreate(u"SELECT has_schema_privilege("_s);
    mayCreate.bind(office.clerk.name()).add(u", 'public', 'CREATE')"_s);
    QCOMPARE(office.owner.scalar(mayCreate).toBool(), false);

    // A superuser, or a member of the owner, could do anything to the trail.
    QVERIFY(office.owner.run(u"GRANT "_s + owner + u" TO "_s + office.readers.name()));
    for (const QString &role : {owner, office.readers.name()}) {
        const test::AdminRun refused =
            test::runAdmin({u"grant"_s, u"--server"_s, url, u"--clerk-role"_s, role});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(u"is a superuser"_s) || refused.err.contains(u"may act as"_s),
                 qPrintable(refused.err));
        QVERIFY2(refused.err.contains(u"No rights were changed."_s), qPrintable(refused.err));
    }
    const test::AdminRun none = test::runAdmin({u"grant"_s, u"--server"_s, url});
    QCOMPARE(none.exitCode, 2);
    const test::AdminRun folder =
        test::runAdmin({u"init"_s, u"/tmp/korva-x"_s, u"--clerk-role"_s, u"korva_clerk"_s});
    QCOMPARE(folder.exitCode, 2);
    QVERIFY2(folder.err.contains(u"go with --server"_s), qPrintable(folder.err));
}

void TestServerSecurity::olderServerWaitsForItsOwner()
{
    Office office;
    KORVA_REQUIRE_SERVER(office.server);
    QVERIFY2(office.ready(), qPrintable(office.error));
    // The server as an older KORVA left it.
    data::Database &owner = office.owner;
    QVERIFY(owner.run(u"DROP FUNCTION korva_close_scanned(bigint, timestamp)"_s));
    QVERIFY(owner.run(u"DROP FUNCTION korva_reopen_scanned(bigint, timestamp)"_s));
    QVERIFY(owner.run(u"DROP TABLE AuditVia"_s));
    QVERIFY2(owner.run(kOlderTrailFunction), qPrintable(owner.errorText()));
    QVERIFY(owner.run(u"GRANT EXECUTE ON FUNCTION korva_audit_change() TO PUBLIC"_s));

    // A desk started by a clerk says plainly what is to be done.
    QString error;
    data::Database desk = openAs(office.clerk.url(), &error);
    QVERIFY2(desk.isOpen(), qPrintable(error));
    QStringList changes;
    QVERIFY(!data::upgradeServerSchema(desk, &changes, &error));
    const QString ownerName = owner.scalar(data::SqlStatement(u"SELECT session_user"_s)).toString();
    QVERIFY2(error.contains(u"only their owner (%1) may bring them up to date"_s.arg(ownerName)) &&
                 error.contains(u"korva-admin upgrade --server URL"_s),
             qPrintable(error));
    const test::AdminRun byClerk =
        test::runAdmin({u"upgrade"_s, u"--server"_s, office.clerk.url()});
    QCOMPARE(byClerk.exitCode, 1);
    QVERIFY2(byClerk.err.contains(u"only their owner"_s), qPrintable(byClerk.err));

    const test::AdminRun byOwner =
        test::runAdmin({u"upgrade"_s, u"--server"_s, office.server.url()});
    QVERIFY2(byOwner.exitCode == 0, qPrintable(byOwner.err));
    QVERIFY2(byOwner.out.contains(u"made the audit trail safe"_s), qPrintable(byOwner.out));

    // Now the clerk's desk starts, scans (the clerks may still close by
    // scan) and cannot divert the trail.
    QVERIFY2(data::upgradeServerSchema(desk, &changes, &error), qPrintable(error));
    QVERIFY(changes.isEmpty());
    workorders::WorkOrderStore store(desk);
    const workorders::ScanResult scan = store.closeScanned(u"1"_s, kClosedAt);
    QVERIFY2(scan.outcome == workorders::ScanOutcome::Closed, qPrintable(scan.error));
    QVERIFY(desk.run(kTemporaryTrail));
    QVERIFY(desk.run(u"SET korva.audit = 'off'"_s));
    QVERIFY(desk.run(u"UPDATE Complaints SET Status = '3'"_s));
    desk.close();
    const QStringList recorded{
        u"UPDATE WorkOrders#1 completed: false -> true by clerk via scan"_s,
        u"UPDATE WorkOrders#1 date_closed: - -> 2026-03-11T10:30:00 by clerk via scan"_s,
        u"UPDATE Complaints#1 status: 0 -> 3 by clerk"_s,
    };
    QCOMPARE(trail(owner, office.clerk.name()), kStartingTrail + recorded);
}

void TestServerSecurity::tablesInASchemaOfTheirOwn()
{
    // The functions name the schema the tables were made in, however it is
    // spelled; a name that could not be written into them safely is refused.
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    data::Database db = server.open();
    const QString schema = u"Town's \"Korva\" office"_s;
    const QString quoted = data::quotedIdentifier(schema);
    QVERIFY(db.run(u"CREATE SCHEMA "_s + quoted));
    // citext stays where the database has it.
    QVERIFY(db.run(u"SET search_path = "_s + quoted + u", public"_s));
    QString error;
    QVERIFY2(data::createServerSchema(db, &error), qPrintable(error));
    QVERIFY(db.run(u"INSERT INTO Complaints (Street) VALUES ('OAK ST')"_s));
    QVERIFY(db.run(u"SET search_path = public"_s));
    QCOMPARE(db.scalar(data::SqlStatement(u"SELECT count(*) FROM "_s + quoted + u".AuditTrail"_s))
                 .toInt(),
             1);
    data::SqlStatement config(
        u"SELECT array_to_string(p.proconfig, ',') FROM pg_proc AS p JOIN pg_namespace AS n ON "
        "n.oid = p.pronamespace WHERE p.proname = 'korva_close_scanned' AND n.nspname = "_s);
    config.bind(schema);
    QCOMPARE(db.scalar(config).toString(), u"search_path=pg_catalog, "_s + quoted + u", pg_temp"_s);
    QVERIFY(db.run(u"SET search_path = "_s + quoted + u", public"_s));
    QStringList changes;
    QVERIFY2(data::upgradeServerSchema(db, &changes, &error), qPrintable(error));
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(u"; "_s)));

    QVERIFY(db.run(u"CREATE SCHEMA \"korva$office\""_s));
    QVERIFY(db.run(u"SET search_path = \"korva$office\""_s));
    QVERIFY(!data::createServerSchema(db, &error));
    QVERIFY2(error.contains(u"cannot be kept in the schema korva$office"_s), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestServerSecurity)
#include "tst_serversecurity.moc"

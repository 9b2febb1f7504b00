// KORVA on a PostgreSQL server: the address, the schema korva-admin makes,
// and the server's val().
#include "data/database.h"
#include "data/serveraddress.h"
#include "data/serverschema.h"
#include "data/values.h"
#include "pdftools.h"
#include "serversupport.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

class TestServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addressesAreReadOrRefused_data();
    void addressesAreReadOrRefused();
    void serverIsChosenFromCommandLineThenSettings();
    void refusedLoginNamesUserAndServer();
    void initMakesTheSchemaOnceAndUpgradeMends();
    void valMatchesTheFiles_data();
    void valMatchesTheFiles();
    void copyToServerKeepsEveryRecord();
    void copyToServerComparesBeforeKeeping();
    void copyToServerFailsOnAValueItCannotKeep_data();
    void copyToServerFailsOnAValueItCannotKeep();
    void copyToServerRefusesBeforeAnything_data();
    void copyToServerRefusesBeforeAnything();
    void copyToServerBringsAnOlderFileUpToDate();
    void closeWOOnTheServer();
    void reportsReadTheSameFromServer_data();
    void reportsReadTheSameFromServer();
};

void TestServer::addressesAreReadOrRefused_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("refusal"); // part of the error; empty when read

    QTest::newRow("host, port, user")
        << u"postgresql://clerk@db.town.local:5433/korva"_s << u"db.town.local"_s << 5433
        << u"korva"_s << u"clerk"_s << QString();
    QTest::newRow("socket folder")
        << u"postgresql:///korva?host=/run/postgresql&port=5432"_s << u"/run/postgresql"_s << 5432
        << u"korva"_s << QString() << QString();
    QTest::newRow("short scheme, options")
        << u"postgres://db/korva?sslmode=require&connect_timeout=5"_s << u"db"_s << -1 << u"korva"_s
        << QString() << QString();
    QTest::newRow("password in the address")
        << u"postgresql://clerk:secret@db/korva"_s << QString() << -1 << QString() << QString()
        << u"must not hold a password"_s;
    QTest::newRow("password as a parameter")
        << u"postgresql://db/korva?password=secret"_s << QString() << -1 << QString() << QString()
        << u"must not hold a password"_s;
    QTest::newRow("unknown parameter")
        << u"postgresql://db/korva?sslmode=require&cake=yes"_s << QString() << -1 << QString()
        << QString() << u"does not know: cake"_s;
    QTest::newRow("blank in a value")
        << u"postgresql://db/korva?application_name=a%20b"_s << QString() << -1 << QString()
        << QString() << u"may not contain blanks"_s;
    QTest::newRow("smuggled option")
        << u"postgresql://db/korva?sslmode=disable%20host=evil"_s << QString() << -1 << QString()
        << QString() << u"may not contain blanks"_s;
    QTest::newRow("other server options")
        << u"postgresql://db/korva?options=-cstatement_timeout%3D5000"_s << u"db"_s << -1
        << u"korva"_s << QString() << QString();
    QTest::newRow("recording switched off in the options")
        << u"postgresql://db/korva?options=-ckorva.audit%3Doff"_s << QString() << -1 << QString()
        << QString() << u"may not set KORVA's own settings (-ckorva.audit)"_s;
    QTest::newRow("a scan named in the options")
        << u"postgresql://db/korva?sslmode=require&options=--KORVA.via%3Dscan"_s << QString() << -1
        << QString() << QString() << u"may not set KORVA's own settings"_s;
    QTest::newRow("not a server") << u"/srv/korva/KORVA.MDB"_s << QString() << -1 << QString()
                                  << QString() << u"is not a server address"_s;
    QTest::newRow("bad port") << u"postgresql:///korva?port=99999"_s << QString() << -1 << QString()
                              << QString() << u"is not a port number"_s;
}

void TestServer::addressesAreReadOrRefused()
{
    QFETCH(QString, url);
    QFETCH(QString, refusal);
    QString error;
    const std::optional<data::ServerAddress> address = data::ServerAddress::parse(url, &error);
    if (!refusal.isEmpty()) {
        QVERIFY(!address);
        QVERIFY2(error.contains(refusal), qPrintable(error));
        QVERIFY2(!error.contains(u"secret"_s), "an error never repeats a password");
        return;
    }
    QVERIFY2(address, qPrintable(error));
    QTEST(address->host(), "host");
    QTEST(address->port(), "port");
    QTEST(address->database(), "database");
    QTEST(address->user(), "user");
}

void TestServer::serverIsChosenFromCommandLineThenSettings()
{
    QTemporaryDir folder;
    QString error;
    // No settings file: the files.
    auto choice = data::chooseServer({}, folder.path(), &error);
    QVERIFY(choice && !choice->server);

    QFile settings(data::settingsPath(folder.path()));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Server]\nURL=postgresql://office-db/korva\n");
    settings.close();
    choice = data::chooseServer({}, folder.path(), &error);
    QVERIFY(choice && choice->server);
    QCOMPARE(choice->server->host(), u"office-db"_s);
    QCOMPARE(choice->source, data::settingsPath(folder.path()));

    choice = data::chooseServer(u"postgresql://other/korva"_s, folder.path(), &error);
    QVERIFY(choice && choice->server);
    QCOMPARE(choice->server->host(), u"other"_s);

    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[Server]\nURL=postgresql://clerk:pw@office-db/korva\n");
    settings.close();
    choice = data::chooseServer({}, folder.path(), &error);
    QVERIFY(!choice);
    QVERIFY2(error.contains(u"must not hold a password"_s) &&
                 error.contains(data::settingsPath(folder.path())),
             qPrintable(error));
}

void TestServer::refusedLoginNamesUserAndServer()
{
    if (!test::ServerDatabase::serverGiven())
        QSKIP(qPrintable(test::ServerDatabase::skipReason()));
    QUrl url(qEnvironmentVariable("KORVA_TEST_SERVER"));
    QUrlQuery query(url);
    query.removeAllQueryItems(u"user"_s);
    query.addQueryItem(u"user"_s, u"korva_nobody"_s);
    url.setQuery(query);
    QString error;
    const auto address = data::ServerAddress::parse(url.toString(), &error);
    QVERIFY2(address, qPrintable(error));
    data::Database db;
    QVERIFY(!db.openServer(*address));
    QVERIFY2(db.errorText().contains(u"refused the login of user korva_nobody"_s),
             qPrintable(db.errorText()));
    QVERIFY2(db.errorText().contains(address->host()), qPrintable(db.errorText()));
    QVERIFY(db.errorText().contains(u"~/.pgpass"_s));
}

void TestServer::initMakesTheSchemaOnceAndUpgradeMends()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    const test::AdminRun made = test::runAdmin({u"init"_s, u"--server"_s, server.url()});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    QVERIFY(made.out.contains(u"Created KORVA's tables"_s));

    data::Database db = server.open();
    for (const QString &table : data::serverTables())
        QVERIFY2(db.hasTable(table), qPrintable(table));
    // Real types where the files keep text and 0/1.
    const QSqlRecord workOrders = db.sql().record(u"workorders"_s);
    QCOMPARE(workOrders.field(u"Completed"_s).metaType().id(), QMetaType::Bool);
    QCOMPARE(workOrders.field(u"StartDate"_s).metaType().id(), QMetaType::QDateTime);
    QCOMPARE(db.scalar(data::SqlStatement(u"SELECT count(*) FROM Complaint_Status"_s)).toInt(), 6);
    // Numbers come from the server, and text compares without regard to case.
    QVERIFY(db.run(u"INSERT INTO Complaints (Street) VALUES ('Oak Ave'), ('OAK AVE')"_s));
    QCOMPARE(db.scalar(data::SqlStatement(u"SELECT max(Complaint_ID) FROM Complaints"_s)).toInt(),
             2);
    QCOMPARE(
        db.scalar(data::SqlStatement(u"SELECT count(*) FROM Complaints WHERE Street = 'oak ave'"_s))
            .toInt(),
        2);

    // A second init changes nothing.
    const test::AdminRun again = test::runAdmin({u"init"_s, u"--server"_s, server.url()});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(u"already holds KORVA's tables"_s), qPrintable(again.err));
    QCOMPARE(db.scalar(data::SqlStatement(u"SELECT count(*) FROM Complaints"_s)).toInt(), 2);

    const test::AdminRun current = test::runAdmin({u"upgrade"_s, u"--server"_s, server.url()});
    QVERIFY2(current.exitCode == 0, qPrintable(current.err));
    QVERIFY2(current.out.contains(u"already up to date"_s), qPrintable(current.out));
    QVERIFY2(current.err.isEmpty(), qPrintable(current.err));

    QVERIFY(db.run(u"DROP INDEX ixWorkOrdersOpenStart"_s));
    const test::AdminRun mended = test::runAdmin({u"upgrade"_s, u"--server"_s, server.url()});
    QVERIFY2(mended.exitCode == 0, qPrintable(mended.err));
    QVERIFY2(mended.out.contains(u"added the index ixWorkOrdersOpenStart"_s),
             qPrintable(mended.out));

    // A settings row numbered by the server, as the inventory folder window
    // needs, also on a server made before that.
    QVERIFY(db.run(u"ALTER TABLE Config ALTER COLUMN ID DROP IDENTITY"_s));
    QVERIFY(db.run(u"INSERT INTO Config (ID, PELO_Location) VALUES (4, 'old')"_s));
    const test::AdminRun numbered = test::runAdmin({u"upgrade"_s, u"--server"_s, server.url()});
    QVERIFY2(numbered.out.contains(u"added the numbering of the settings row"_s),
             qPrintable(numbered.out));
    QVERIFY(db.run(u"INSERT INTO Config (PELO_Location) VALUES ('new')"_s));
    QCOMPARE(db.scalar(data::SqlStatement(u"SELECT max(ID) FROM Config"_s)).toInt(), 5);

    // An index since replaced goes.
    QVERIFY(db.run(u"CREATE INDEX ixWorkOrdersStart ON WorkOrders (StartDate)"_s));
    const test::AdminRun replaced = test::runAdmin({u"upgrade"_s, u"--server"_s, server.url()});
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    QVERIFY2(replaced.out.contains(u"dropped the replaced index ixWorkOrdersStart"_s),
             qPrintable(replaced.out));
    QCOMPARE(db.scalar(data::SqlStatement(u"SELECT count(*) FROM pg_indexes WHERE "
                                          "indexname IN ('ixworkordersstart', "
                                          "'ixworkordersstartstate')"_s))
                 .toInt(),
             1);
}

void TestServer::valMatchesTheFiles_data()
{
    QTest::addColumn<QString>("text");
    for (const QString &text :
         {u"12"_s, u"  -12.5abc"_s, u"\t7B"_s, u"abc"_s, QString(), u".5"_s, u"7."_s, u"-"_s,
          u"."_s, u" +4 1/2"_s, u"0012"_s, u"1e3"_s, u"3,5"_s, u"99999999999"_s})
        QTest::newRow(qPrintable(text.isEmpty() ? u"(empty)"_s : text)) << text;
}

void TestServer::valMatchesTheFiles()
{
    static test::ServerDatabase server; // one database for the whole table
    KORVA_REQUIRE_SERVER(server);
    data::Database db = server.open();
    if (!db.hasTable(u"Complaints"_s)) {
        QString error;
        QVERIFY2(data::createServerSchema(db, &error), qPrintable(error));
    }
    QFETCH(QString, text);
    data::SqlStatement value(u"SELECT val(CAST("_s);
    value.bind(text).add(u" AS text))"_s);
    const QVariant onServer = db.scalar(value);
    QVERIFY2(onServer.isValid(), qPrintable(db.errorText()));
    QCOMPARE(onServer.toDouble(), data::val(text));
}

namespace {

qint64 rowsOn(data::Database &db, const QString &table)
{
    const QVariant count = db.scalar(data::SqlStatement(u"SELECT count(*) FROM "_s + table));
    return count.isValid() ? count.toLongLong() : -1;
}

// The comparison line copy-to-server printed for a table, split into its
// words: name, file rows, server rows, file sum, server sum, verdict.
QStringList comparisonOf(const QString &output, const QString &table)
{
    for (const QString &line : output.split(u'\n')) {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() == 6 && words.first() == table)
            return words;
    }
    return {};
}

// A small office of hand-made rows: complaints 1-3, work orders 1-3, crews 1
// and 2, two streets, in files made by the schema code korva-admin uses.
bool makeSmallOffice(const QString &folder, QString *error)
{
    if (!data::createEmptyDatabases(folder, error))
        return false;
    data::Database korva;
    data::Database streets;
    if (!korva.open(data::korvaPath(folder)) || !streets.open(data::streetsPath(folder))) {
        *error = korva.errorText() + streets.errorText();
        return false;
    }
    const auto run = [&](data::Database &db, const QString &text, const QVariantList &values) {
        data::SqlStatement statement(text);
        statement.values = values;
        if (!db.run(statement))
            *error = db.errorText();
        return error->isEmpty();
    };
    for (int n = 1; n <= 3; ++n) {
        const QString day = u"2025-06-0%1 09:15:00"_s.arg(n);
        if (!run(korva,
                 u"INSERT INTO Complaints (Complaint_ID, Complaint_Date, Street, Address_Num, "
                 "Description, Status, Inspection_Date, LastUpDated) VALUES (?,?,?,?,?,?,?,?)"_s,
                 {n, day, u"ELM ST"_s, QString::number(10 * n), u"Dead branch"_s, u"3"_s, day,
                  day}) ||
            !run(korva,
                 u"INSERT INTO WorkOrders (WO_Number, ComplaintNumber, Street, Address_Num, "
                 "Priority, CrewCode, StartDate, Duration, Completed, Prune) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?)"_s,
                 {n, QString::number(n), u"ELM ST"_s, QString::number(10 * n), u"2"_s, 1 + n % 2,
                  day, 1.5 * n, n % 2, 1}))
            return false;
    }
    return run(korva, u"INSERT INTO Crews (Code, Description) VALUES (1, 'North'), (2, 'South')"_s,
               {}) &&
           run(streets, u"INSERT INTO StreetList (StreetName) VALUES (?), (?)"_s,
               {u"ELM ST"_s, u"O'NEIL WAY"_s});
}

// The oldest KORVA.MDB (no Inspection_Date, Local_ID, LastUpDated, status 5)
// with one complaint, and an empty street list.
bool makeOldestOffice(const QString &folder)
{
    QDir().mkpath(folder);
    data::Database korva;
    data::Database streets;
    data::SqlStatement complaint(u"INSERT INTO Complaints (Complaint_Date, Street, Status) "
                                 "VALUES ('2019-04-01 08:00:00', 'OAK AVE', '0')"_s);
    return korva.open(data::korvaPath(folder), data::Database::OpenMode::Create) &&
           data::createKorvaSchema(korva, data::KorvaGeneration::NoInspectionDate) &&
           korva.run(complaint) &&
           streets.open(data::streetsPath(folder), data::Database::OpenMode::Create) &&
           data::createStreetsSchema(streets);
}

} // namespace

void TestServer::copyToServerKeepsEveryRecord()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    QTemporaryDir work;
    const QString folder = work.path() + u"/office"_s;
    const test::AdminRun made =
        test::runAdmin({u"init"_s, u"--demo"_s, u"--streets"_s, u"50"_s, u"--complaints"_s,
                        u"300"_s, u"--work-orders"_s, u"400"_s, u"--trees"_s, u"10"_s, folder});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));

    // What the demo does not make: apostrophes and letters beyond ASCII, an
    // empty text beside a Null, a date without its time, Access's -1 for Yes,
    // a fraction, and a deleted last complaint whose number stays used.
    qint64 complaintId = 0;
    qint64 workOrder = 0;
    qint64 deletedComplaint = 0;
    const QString description = u"O'Brien's linden \u2014 \u00c6r\u00f8, M\u00fcller & "
                                "S\u00f8n, na\u00efve caf\u00e9, \u0141\u00f3d\u017a"_s;
    {
        data::Database file;
        QVERIFY2(file.open(data::korvaPath(folder)), qPrintable(file.errorText()));
        QCOMPARE(rowsOn(file, u"Complaints"_s), 300);
        QCOMPARE(rowsOn(file, u"WorkOrders"_s), 400);
        complaintId = file.scalar(data::SqlStatement(u"SELECT Complaint_ID FROM Complaints "
                                                     "ORDER BY Complaint_ID LIMIT 1 OFFSET 16"_s))
                          .toLongLong();
        workOrder = file.scalar(data::SqlStatement(u"SELECT WO_Number FROM WorkOrders ORDER BY "
                                                   "WO_Number LIMIT 1 OFFSET 9"_s))
                        .toLongLong();
        deletedComplaint =
            file.scalar(data::SqlStatement(u"SELECT max(Complaint_ID) FROM Complaints"_s))
                .toLongLong();
        data::SqlStatement complaint(
            u"UPDATE Complaints SET Description = ?, Contact = '', "
            "Inspection_Date = NULL, "
            "Complaint_Date = '2025-03-09 02:30:00' WHERE Complaint_ID = ?"_s);
        complaint.values << description << complaintId;
        QVERIFY2(file.run(complaint), qPrintable(file.errorText()));
        data::SqlStatement order(u"UPDATE WorkOrders SET Completed = -1, IsStormDamage = 1, "
                                 "Prune = 0, StartDate = '2025-01-02', Duration = 2.5, "
                                 "WO_Note = ? WHERE WO_Number = ?"_s);
        order.values << u"Crew's note: \u00e4\u00f6\u00fc"_s << workOrder;
        QVERIFY2(file.run(order), qPrintable(file.errorText()));
        data::SqlStatement drop(u"DELETE FROM Complaints WHERE Complaint_ID = ?"_s);
        drop.values << deletedComplaint;
        QVERIFY2(file.run(drop), qPrintable(file.errorText()));
    }
    const qint64 lastWorkOrder = 400; // the demo numbers its work orders from 1

    const test::AdminRun copied = test::runAdmin({u"copy-to-server"_s, folder, server.url()});
    QVERIFY2(copied.exitCode == 0, qPrintable(copied.err + copied.out));
    QVERIFY2(copied.out.contains(u"The office's programs can now use --server "_s + server.url()),
             qPrintable(copied.out));
    const QList<QPair<QString, qint64>> expected{
        {u"Complaints"_s, 299}, {u"WorkOrders"_s, 400},     {u"Crews"_s, 5},
        {u"Priority"_s, 3},     {u"Complaint_Status"_s, 6}, {u"Config"_s, 1},
        {u"StreetList"_s, 50}};
    data::Database db = server.open();
    for (const auto &[table, rows] : expected) {
        const QStringList line = comparisonOf(copied.out, table);
        QVERIFY2(line.size() == 6, qPrintable(table + u"\n"_s + copied.out));
        QCOMPARE(line.at(1).toLongLong(), rows);
        QCOMPARE(line.at(2).toLongLong(), rows);
        QCOMPARE(line.at(3), line.at(4));
        QCOMPARE(line.at(5), u"same"_s);
        QCOMPARE(rowsOn(db, table), rows);
    }

    // Read back as stored: exact text, an empty text still empty, dates to the
    // second (one in a daylight saving gap too), Yes/No as booleans.
    QCOMPARE(test::rowsOf(db, u"SELECT description::text, contact::text, inspection_date, "
                              "to_char(complaint_date, 'YYYY-MM-DD HH24:MI:SS') FROM complaints "
                              "WHERE complaint_id = "_s +
                                  QString::number(complaintId)),
             QStringList{description + u"||NULL|2025-03-09 02:30:00"_s});
    QCOMPARE(test::rowsOf(db, u"SELECT completed, isstormdamage, prune, "
                              "to_char(startdate, 'YYYY-MM-DD HH24:MI:SS'), duration::text, "
                              "wo_note::text FROM workorders WHERE wo_number = "_s +
                                  QString::number(workOrder)),
             QStringList{u"true|true|false|2025-01-02 00:00:00|2.5|Crew's note: "
                         "\u00e4\u00f6\u00fc"_s});

    // The history of the changes above came along: the same rows, the
    // moments in UTC as the file keeps them, the deleted complaint's fields.
    const QStringList trail = comparisonOf(copied.out, u"AuditTrail"_s);
    QVERIFY2(trail.size() == 6, qPrintable(copied.out));
    QCOMPARE(trail.at(5), u"same"_s);
    QVERIFY(trail.at(1).toLongLong() > 10);
    QVERIFY2(!copied.out.contains(u"Not copied"_s), qPrintable(copied.out));
    {
        data::Database file;
        QVERIFY(file.open(data::korvaPath(folder), data::Database::OpenMode::ExistingReadOnly));
        const QString firstChange =
            file.scalar(data::SqlStatement(u"SELECT ChangedAt FROM AuditTrail ORDER BY ID"_s))
                .toString();
        QCOMPARE(test::rowsOf(db, u"SELECT to_char(changedat AT TIME ZONE 'UTC', "
                                  "'YYYY-MM-DD HH24:MI:SS') FROM audittrail ORDER BY id LIMIT 1"_s),
                 QStringList{firstChange});
    }
    data::SqlStatement deleted(u"SELECT count(*) FROM audittrail WHERE tablename = "
                               "'Complaints' AND action = 'DELETE' AND recordkey = ?"_s);
    deleted.values << QString::number(deletedComplaint);
    QVERIFY(db.scalar(deleted).toLongLong() > 0);

    // Vacuumed once kept, without a complaint. (Whether the pages end up
    // marked visible to all depends on every other session of the cluster,
    // so the test does not look at that.)
    QVERIFY2(!copied.err.contains(u"vacuumed"_s), qPrintable(copied.err));

    // Numbering goes on where the office left off, past a deleted number too.
    QCOMPARE(
        db.scalar(data::SqlStatement(
                      u"INSERT INTO WorkOrders (Street) VALUES ('OAK AVE') RETURNING WO_Number"_s))
            .toLongLong(),
        lastWorkOrder + 1);
    QCOMPARE(db.scalar(data::SqlStatement(u"INSERT INTO Complaints (Street) VALUES ('OAK AVE') "
                                          "RETURNING Complaint_ID"_s))
                 .toLongLong(),
             deletedComplaint + 1);
    QCOMPARE(db.scalar(data::SqlStatement(
                           u"INSERT INTO StreetList (StreetName) VALUES ('NEW RD') RETURNING ID"_s))
                 .toLongLong(),
             51);
    const qint64 settingsRow =
        db.scalar(data::SqlStatement(u"SELECT max(ID) FROM Config"_s)).toLongLong();
    QCOMPARE(db.scalar(data::SqlStatement(
                           u"INSERT INTO Config (PELO_Location) VALUES ('x') RETURNING ID"_s))
                 .toLongLong(),
             settingsRow + 1);

    // A second copy into the now filled database changes nothing.
    const test::AdminRun again = test::runAdmin({u"copy-to-server"_s, folder, server.url()});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(u"The server database already holds records; copy-to-server "
                                "only fills an empty one"_s),
             qPrintable(again.err));
    QCOMPARE(rowsOn(db, u"Complaints"_s), 300);
    QCOMPARE(rowsOn(db, u"WorkOrders"_s), 401);
    QCOMPARE(rowsOn(db, u"StreetList"_s), 51);
}

void TestServer::copyToServerComparesBeforeKeeping()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    QTemporaryDir work;
    QString error;
    QVERIFY2(makeSmallOffice(work.path(), &error), qPrintable(error));
    const test::AdminRun made = test::runAdmin({u"init"_s, u"--server"_s, server.url()});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));

    // A server that changes what it is given: the comparison must notice.
    data::Database db = server.open();
    QVERIFY(db.run(u"CREATE FUNCTION shout() RETURNS trigger LANGUAGE plpgsql AS "
                   "$$ BEGIN NEW.description := upper(NEW.description); RETURN NEW; END $$"_s));
    QVERIFY(db.run(u"CREATE TRIGGER shouting BEFORE INSERT ON complaints "
                   "FOR EACH ROW EXECUTE FUNCTION shout()"_s));
    const test::AdminRun changed = test::runAdmin({u"copy-to-server"_s, work.path(), server.url()});
    QCOMPARE(changed.exitCode, 1);
    const QStringList complaints = comparisonOf(changed.out, u"Complaints"_s);
    QVERIFY2(complaints.size() == 6, qPrintable(changed.out));
    QCOMPARE(complaints.at(1), u"3"_s);
    QCOMPARE(complaints.at(2), u"3"_s);
    QVERIFY(complaints.at(3) != complaints.at(4));
    QCOMPARE(complaints.at(5), u"DIFFERENT"_s);
    QCOMPARE(comparisonOf(changed.out, u"WorkOrders"_s).value(5), u"same"_s);
    QVERIFY2(changed.err.contains(u"differs from the files"_s) &&
                 changed.err.contains(u"Nothing was kept"_s),
             qPrintable(changed.err));
    QCOMPARE(rowsOn(db, u"Complaints"_s), 0);
    QCOMPARE(rowsOn(db, u"WorkOrders"_s), 0);
    QCOMPARE(rowsOn(db, u"Priority"_s), 3);

    // The tables init --server made (their code tables as a new installation's) are filled.
    QVERIFY(db.run(u"DROP TRIGGER shouting ON complaints"_s));
    const test::AdminRun copied = test::runAdmin({u"copy-to-server"_s, work.path(), server.url()});
    QVERIFY2(copied.exitCode == 0, qPrintable(copied.err));
    QCOMPARE(rowsOn(db, u"Complaints"_s), 3);
    QCOMPARE(rowsOn(db, u"Complaint_Status"_s), 6);
    QCOMPARE(test::rowsOf(db, u"SELECT wo_number, crewcode, duration::text, completed, prune "
                              "FROM workorders ORDER BY wo_number"_s),
             (QStringList{u"1|2|1.5|true|true"_s, u"2|1|3|false|true"_s, u"3|2|4.5|true|true"_s}));
    QCOMPARE(test::rowsOf(db, u"SELECT streetname FROM streetlist ORDER BY id"_s),
             (QStringList{u"ELM ST"_s, u"O'NEIL WAY"_s}));
}

void TestServer::copyToServerFailsOnAValueItCannotKeep_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");    // written into the row numbered 2
    QTest::addColumn<bool>("tablesFirst"); // init --server before the copy
    QTest::addColumn<QString>("why");

    QTest::newRow("a date that is none") << u"WorkOrders"_s << u"WO_Number"_s << u"StartDate"_s
                                         << u"soon"_s << false << u"is not a date"_s;
    QTest::newRow("a word the server would take for a date")
        << u"Complaints"_s << u"Complaint_ID"_s << u"Complaint_Date"_s << u"today"_s << false
        << u"is not a date"_s;
    QTest::newRow("a day no month has")
        << u"Complaints"_s << u"Complaint_ID"_s << u"Inspection_Date"_s << u"2025-02-30 10:00:00"_s
        << false << u"is not a date"_s;
    QTest::newRow("an empty date") << u"WorkOrders"_s << u"WO_Number"_s << u"Date_Closed"_s
                                   << QString() << false << u"is not a date"_s;
    QTest::newRow("a word in a Yes/No column")
        << u"WorkOrders"_s << u"WO_Number"_s << u"Completed"_s << u"yes"_s << false
        << u"is not a Yes/No value"_s;
    QTest::newRow("a letter for a crew's code")
        << u"Crews"_s << u"Code"_s << u"Code"_s << u"B"_s << false << u"is not a whole number"_s;
    QTest::newRow("into tables made by init --server")
        << u"WorkOrders"_s << u"WO_Number"_s << u"StartDate"_s << u"soon"_s << true
        << u"is not a date"_s;
}

void TestServer::copyToServerFailsOnAValueItCannotKeep()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, tablesFirst);
    QFETCH(QString, why);
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    QTemporaryDir work;
    QString error;
    QVERIFY2(makeSmallOffice(work.path(), &error), qPrintable(error));
    {
        data::Database file;
        QVERIFY(file.open(data::korvaPath(work.path())));
        // An empty text stays one only when written as such (an empty string may bind as Null).
        data::SqlStatement bad(u"UPDATE "_s + table + u" SET "_s + column +
                               (value.isEmpty() ? u" = ''"_s : u" = ?"_s) + u" WHERE "_s + key +
                               u" = 2"_s);
        if (!value.isEmpty())
            bad.values << value;
        QVERIFY2(file.run(bad), qPrintable(file.errorText()));
    }
    if (tablesFirst) {
        const test::AdminRun made = test::runAdmin({u"init"_s, u"--server"_s, server.url()});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    }

    const test::AdminRun copied = test::runAdmin({u"copy-to-server"_s, work.path(), server.url()});
    QCOMPARE(copied.exitCode, 1);
    for (const QString &part : {table + u" in KORVA.MDB, row 2"_s, u"column "_s + column, why,
                                u"Nothing was kept on the server"_s})
        QVERIFY2(copied.err.contains(part), qPrintable(part + u" in: "_s + copied.err));

    data::Database db = server.open();
    if (!tablesFirst) {
        QVERIFY2(!data::hasKorvaTables(db), "the tables made for the copy went with it");
        return;
    }
    for (const QString &emptied : {u"Complaints"_s, u"WorkOrders"_s, u"Crews"_s, u"StreetList"_s})
        QCOMPARE(rowsOn(db, emptied), 0);
    QCOMPARE(rowsOn(db, u"Priority"_s), 3);
    QCOMPARE(rowsOn(db, u"Complaint_Status"_s), 6);
}

void TestServer::copyToServerRefusesBeforeAnything_data()
{
    QTest::addColumn<QString>("password"); // added to the address, or the whole address
    QTest::addColumn<bool>("inventory");
    QTest::addColumn<QString>("why");
    QTest::newRow("password as a parameter")
        << u"&password=secret"_s << false << u"must not hold a password"_s;
    QTest::newRow("password with the user")
        << u"postgresql://clerk:secret@localhost/korva"_s << false << u"must not hold a password"_s;
    QTest::newRow("the inventory too")
        << QString() << true << u"the tree inventory (PELO.MDB) stays a file"_s;
}

void TestServer::copyToServerRefusesBeforeAnything()
{
    QFETCH(QString, password);
    QFETCH(bool, inventory);
    QFETCH(QString, why);
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    QTemporaryDir work;
    QVERIFY(makeOldestOffice(work.path()));
    const QString url = password.startsWith(u'&') ? server.url() + password
                        : password.isEmpty()      ? server.url()
                                                  : password;
    QStringList arguments{u"copy-to-server"_s, work.path(), url};
    if (inventory)
        arguments << u"--inventory"_s;

    const test::AdminRun refused = test::runAdmin(arguments);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(why), qPrintable(refused.err));
    QVERIFY2(!(refused.err + refused.out).contains(u"secret"_s), "a password is never repeated");
    // Neither the file (not even brought up to date) nor the server changed.
    data::Database file;
    QVERIFY(file.open(data::korvaPath(work.path())));
    QVERIFY(!file.columnNames(u"Complaints"_s).contains(u"LastUpDated"_s));
    data::Database db = server.open();
    QVERIFY(!data::hasKorvaTables(db));
}

void TestServer::copyToServerBringsAnOlderFileUpToDate()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    QTemporaryDir work;
    QVERIFY(makeOldestOffice(work.path()));
    const test::AdminRun copied = test::runAdmin({u"copy-to-server"_s, work.path(), server.url()});
    QVERIFY2(copied.exitCode == 0, qPrintable(copied.err));
    QVERIFY2(copied.out.contains(u"up to date first"_s) &&
                 copied.out.contains(u"ADD COLUMN LastUpDated"_s),
             qPrintable(copied.out));
    data::Database db = server.open();
    QCOMPARE(test::rowsOf(db,
                          u"SELECT complaint_id, to_char(lastupdated, 'YYYY-MM-DD HH24:MI:SS'), "
                          "inspection_date FROM complaints"_s),
             QStringList{u"1|2019-04-01 08:00:00|NULL"_s});
    QCOMPARE(rowsOn(db, u"Complaint_Status"_s), 6);
    QCOMPARE(rowsOn(db, u"StreetList"_s), 0);
    QCOMPARE(db.scalar(data::SqlStatement(
                           u"INSERT INTO StreetList (StreetName) VALUES ('NEW RD') RETURNING ID"_s))
                 .toLongLong(),
             1);
}

// A scanner's file of numbers closes work orders on the server as in the files.
void TestServer::closeWOOnTheServer()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    data::Database db = server.openWithSchema();
    QVERIFY(db.isOpen());
    QVERIFY(db.run(u"INSERT INTO WorkOrders (WO_Number, Street) VALUES (57, 'OAK AVE')"_s));
    const test::AdminRun run = test::runAdmin(
        {u"close-wo"_s, u"--server"_s, server.url(), u"0000000057"_s, u"57"_s, u"99"_s});
    QCOMPARE(run.exitCode, 1); // 99 is not on file
    QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts),
             (QStringList{u"Work Order # 0000000057 marked as COMPLETED"_s,
                          u"Work Order # 57 was previously marked as COMPLETED"_s,
                          u"Work Order # 99 could not be found"_s}));
    QCOMPARE(db.scalar(data::SqlStatement(u"SELECT Completed FROM WorkOrders"_s)).toBool(), true);
    QVERIFY(!db.scalar(data::SqlStatement(u"SELECT Date_Closed FROM WorkOrders"_s)).isNull());
}

void TestServer::reportsReadTheSameFromServer_data()
{
    // The command and what comes before the folder, then what comes after it.
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("complaints by street")
        << QStringList{u"report"_s, u"complaints"_s}
        << QStringList{u"--all-streets"_s, u"--from"_s, u"2000-01-01"_s, u"--sort"_s, u"street"_s};
    QTest::newRow("work orders by crew")
        << QStringList{u"report"_s, u"workorders"_s}
        << QStringList{u"--all-streets"_s, u"--from"_s, u"2000-01-01"_s,
                       u"--completed"_s,   u"--sort"_s, u"crew"_s};
    QTest::newRow("street summary") << QStringList{u"report"_s, u"street-summary"_s}
                                    << QStringList{u"--from"_s, u"2000-01-01"_s};
    // With the probable matches from the inventory the server's settings name.
    QTest::newRow("printed work orders")
        << QStringList{u"print-wo"_s} << QStringList{u"3"_s, u"1"_s, u"250"_s, u"9999"_s};
}

// An office moved to the server prints the same reports and work orders as
// from its files.
void TestServer::reportsReadTheSameFromServer()
{
    QFETCH(QStringList, command);
    QFETCH(QStringList, options);
    static test::ServerDatabase server; // one copy of the office for the table
    KORVA_REQUIRE_SERVER(server);
    static QTemporaryDir work;
    const QString folder = work.path() + u"/office"_s;
    if (!QFileInfo::exists(data::korvaPath(folder))) {
        const test::AdminRun made =
            test::runAdmin({u"init"_s, u"--demo"_s, u"--streets"_s, u"40"_s, u"--complaints"_s,
                            u"250"_s, u"--work-orders"_s, u"300"_s, u"--trees"_s, u"10"_s, folder});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const test::AdminRun copied = test::runAdmin({u"copy-to-server"_s, folder, server.url()});
        QVERIFY2(copied.exitCode == 0, qPrintable(copied.err));
    }
    const auto text = [&](const QStringList &source, const QString &name) {
        const QString pdf = work.path() + u'/' + name + u".pdf"_s;
        const test::AdminRun run =
            test::runAdmin(command + source + options + QStringList{u"--pdf"_s, pdf});
        if (run.exitCode != 0)
            return u"failed: "_s + run.err;
        return test::runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).out;
    };
    const QString fromFiles = text({folder}, u"files"_s);
    const QString fromServer = text({u"--server"_s, server.url()}, u"server"_s);
    QVERIFY2(fromFiles.count(u'\n') > 20, qPrintable(fromFiles.left(400)));
    QCOMPARE(fromServer, fromFiles);
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"

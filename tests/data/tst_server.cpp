// KORVA on a PostgreSQL server: the address, the schema korva-admin makes,
// and the server's val().
#include "data/database.h"
#include "data/serveraddress.h"
#include "data/serverschema.h"
#include "data/values.h"
#include "serversupport.h"
#include "testsupport.h"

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

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"

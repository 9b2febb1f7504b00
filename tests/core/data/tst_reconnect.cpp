// A desk's connection to the office's server comes back after the server
// restarts or drops it: a save connects again (or says plainly that the server
// cannot be reached yet, keeping what was typed), the listener for other
// desks' saves listens again, and a close whose end was not seen is reported
// as not confirmed, never as not made.
#include "data/officechanges.h"
#include "data/recordsource.h"
#include "data/serverschema.h"
#include "serversupport.h"
#include "testsupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

data::Database connectTo(const QString &url)
{
    QString error;
    const std::optional<data::ServerAddress> address = data::ServerAddress::parse(url, &error);
    data::Database db;
    if (!address)
        qWarning("%s", qPrintable(error));
    else if (!db.openServer(*address))
        qWarning("%s", qPrintable(db.errorText()));
    return db;
}

// The path of the built korva-admin (beside the test programs' bin folder).
QString adminProgram()
{
    return qEnvironmentVariable("KORVA_PROGRAM_DIR") + u"/korva-admin"_s;
}

} // namespace

class TestReconnect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveAfterTheServerRestarts();
    void listenerListensAgain();
    void closeCutOffIsNotConfirmed();
};

void TestReconnect::saveAfterTheServerRestarts()
{
    test::PrivateServer server;
    KORVA_REQUIRE_PRIVATE_SERVER(server);
    data::Database desk = connectTo(server.url());
    QVERIFY(desk.isOpen());
    QString error;
    QVERIFY2(data::createServerSchema(desk, &error), qPrintable(error));
    QVERIFY(desk.run(u"INSERT INTO Complaints (Street) VALUES ('MAIN ST')"_s));
    data::RecordSource complaint(&desk, u"Complaints"_s, u"Complaint_ID"_s);
    QVERIFY(complaint.openKey(1));
    const auto stored = [&server] {
        data::Database look = connectTo(server.url());
        return look
            .scalar(data::SqlStatement(u"SELECT Street FROM Complaints WHERE Complaint_ID = 1"_s))
            .toString();
    };

    // Restarted while the window sat open: the save connects again and saves.
    complaint.setValue(u"Street"_s, u"ELM ST"_s);
    QVERIFY(server.pause());
    QVERIFY(server.resume());
    QVERIFY2(complaint.update(), qPrintable(complaint.errorText()));
    QCOMPARE(stored(), u"ELM ST"_s);

    // Down: the save says so and keeps what was typed; once it is back, the
    // same save goes through.
    complaint.setValue(u"Street"_s, u"OAK ST"_s);
    QVERIFY(server.pause());
    QVERIFY(!complaint.update());
    QVERIFY2(complaint.errorText().startsWith(u"The connection to the database server "_s) &&
                 complaint.errorText().contains(u"was lost, and it cannot be reached yet."_s),
             qPrintable(complaint.errorText()));
    QVERIFY(!complaint.changedElsewhere());
    QCOMPARE(complaint.value(u"Street"_s).toString(), u"OAK ST"_s);
    QVERIFY(server.resume());
    QVERIFY2(complaint.update(), qPrintable(complaint.errorText()));
    QCOMPARE(stored(), u"OAK ST"_s);

    // A transaction begun after a restart begins on the new connection.
    QVERIFY(server.pause());
    QVERIFY(server.resume());
    QVERIFY2(desk.beginTransaction(), qPrintable(desk.errorText()));
    QVERIFY(desk.run(u"UPDATE Complaints SET Street = 'ASH ST'"_s));
    QVERIFY(desk.commit());
    QCOMPARE(stored(), u"ASH ST"_s);
}

void TestReconnect::listenerListensAgain()
{
    test::PrivateServer server;
    KORVA_REQUIRE_PRIVATE_SERVER(server);
    {
        data::Database admin = connectTo(server.url());
        QString error;
        QVERIFY2(data::createServerSchema(admin, &error), qPrintable(error));
    }
    QString error;
    data::setOfficeServer(data::ServerAddress::parse(server.url(), &error));
    const auto noServer = qScopeGuard([] { data::setOfficeServer(std::nullopt); });
    data::OfficeChanges *changes = data::OfficeChanges::instance();
    QVERIFY2(changes->isListening(), qPrintable(changes->errorText()));
    QSignalSpy changed(changes, &data::OfficeChanges::tableChanged);

    QVERIFY(server.pause());
    QVERIFY(server.resume());
    // Listening again, it counts every table as changed: what was announced
    // meanwhile was missed.
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, 20000);
    changed.clear();
    data::Database desk = connectTo(server.url());
    QVERIFY(desk.run(u"INSERT INTO Crews (Code, Description) VALUES (7, 'North')"_s));
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(changed.cbegin(), changed.cend(),
                    [](const QList<QVariant> &args) { return args.value(0) == u"crews"_s; }),
        10000);
}

// korva-admin close-wo whose connection the server ends in the middle of a
// close: that number is "not confirmed", the next ones close on a new
// connection, and the reason says the connection was lost.
void TestReconnect::closeCutOffIsNotConfirmed()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    data::Database admin = server.openWithSchema();
    QVERIFY(admin.isOpen());
    QVERIFY(admin.run(u"INSERT INTO WorkOrders (WO_Number, Street, Completed) VALUES "
                      "(5, 'MAIN ST', false), (6, 'MAIN ST', false)"_s));
    // Work order 5 held by another desk's transaction: the close waits for it.
    data::Database holder = server.open();
    QVERIFY(holder.beginTransaction());
    QVERIFY(holder.exec(u"SELECT * FROM WorkOrders WHERE WO_Number = 5 FOR UPDATE"_s).isActive());

    QProcess closing;
    closing.start(adminProgram(), {u"close-wo"_s, u"--server"_s, server.url(), u"5"_s, u"6"_s});
    QVERIFY(closing.waitForStarted());
    const data::SqlStatement waiting(
        u"SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
        "AND wait_event_type = 'Lock' AND pid <> pg_backend_pid()"_s);
    QTRY_VERIFY_WITH_TIMEOUT(admin.scalar(waiting).isValid(), 20000);
    const QVariant pid = admin.scalar(waiting);
    data::SqlStatement terminate(u"SELECT pg_terminate_backend("_s);
    terminate.bind(pid).add(u"::integer)"_s);
    QVERIFY(admin.scalar(terminate).toBool());
    holder.rollback();

    QVERIFY(closing.waitForFinished(60000));
    const QStringList lines =
        QString::fromLocal8Bit(closing.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QString err = QString::fromLocal8Bit(closing.readAllStandardError());
    QCOMPARE(lines, (QStringList{
                        u"Work Order # 5 not confirmed: check with the next scan or the history"_s,
                        u"Work Order # 6 marked as COMPLETED"_s}));
    QVERIFY2(err.contains(u"The connection to the database server "_s) &&
                 err.contains(u" was lost."_s) && !err.contains(u"refused"_s),
             qPrintable(err));
    QCOMPARE(closing.exitCode(), 1);
    QCOMPARE(
        admin.scalar(data::SqlStatement(u"SELECT Completed FROM WorkOrders WHERE WO_Number = 6"_s))
            .toBool(),
        true);
}

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"

#pragma once

#include "data/database.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace korva::test {

// A database of its own on the test run's PostgreSQL server, made empty
// (with citext) for one test and dropped afterwards. The server is the one
// KORVA_TEST_SERVER names (scripts/test.sh starts one); without it,
// available() is false and the test skips with skipReason().
class ServerDatabase
{
public:
    ServerDatabase();
    ~ServerDatabase();
    Q_DISABLE_COPY(ServerDatabase)

    static bool serverGiven();
    static QString skipReason();

    // Whether the database was made; errorText() says why not.
    bool available() const { return !m_url.isEmpty(); }
    QString errorText() const { return m_error; }
    // The libpq URL of the database, as korva --server takes it.
    QString url() const { return m_url; }
    // A new connection to it.
    data::Database open() const;
    // A new connection to it after KORVA's tables were made in it, as
    // korva-admin init --server makes them; closed (with a warning saying
    // why) when they could not be.
    data::Database openWithSchema() const;

private:
    QString m_name;
    QString m_url;
    QString m_error;
};

// The URL with another login in it (the test run's server trusts its socket,
// so any role that may log in connects without a password).
QString withUser(const QString &url, const QString &user);

// A role of its own on the test run's server, korva_<kind>_<pid>_<n>, made by
// the cluster's superuser and dropped at the end with what it owns and was
// given in the database. Declare it after its ServerDatabase, so that it goes
// first.
class ServerRole
{
public:
    enum class Make {
        Login,    // a login
        Group,    // a group role (NOLOGIN)
        NameOnly, // only a name, for a role the code under test makes
    };
    ServerRole(const ServerDatabase &database, const QString &kind, Make make = Make::Login);
    ~ServerRole();
    Q_DISABLE_COPY(ServerRole)

    QString name() const { return m_name; }
    bool available() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    // The database's URL with this role as the login.
    QString url() const;
    // A new connection to the database as this role.
    data::Database open() const;

private:
    QString m_name;
    QString m_databaseUrl;
    QString m_error;
};

// KORVA's records, new and empty, on one engine: a KORVA.MDB (and
// Streets.MDB) in a folder of its own, or a database of its own on the test
// run's server. The store tests run each case on both.
class EngineDatabase
{
public:
    explicit EngineDatabase(data::Engine engine);
    ~EngineDatabase();

    data::Engine engine() const { return m_engine; }
    // False when the server engine was asked for and no server was given.
    bool runs() const;
    // Whether the records were made; errorText() says why not.
    bool available() const { return m_db.isOpen(); }
    QString errorText() const { return m_error; }
    data::Database &db() { return m_db; }
    // The street list's connection (the same database on a server).
    data::Database &streets() { return m_engine == data::Engine::SQLite ? m_streets : m_db; }

private:
    data::Engine m_engine;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ServerDatabase> m_server;
    data::Database m_db;
    data::Database m_streets;
    QString m_error;
};

// A PostgreSQL server of the test's own (scripts/pg-server.sh in a temporary
// folder), for tests that stop and start it: the run's shared server must
// keep serving the other tests. Made only when the run has a server at all.
class PrivateServer
{
public:
    PrivateServer();
    ~PrivateServer();
    Q_DISABLE_COPY(PrivateServer)

    bool available() const { return !m_url.isEmpty(); }
    QString errorText() const { return m_error; }
    // The URL of its korva_test database.
    QString url() const { return m_url; }
    // Stops it, keeping its data; starts it again on the same socket.
    bool pause();
    bool resume();

private:
    bool script(const QStringList &arguments, QString *out = nullptr);
    QString m_folder;
    QString m_url;
    QString m_error;
};

// The engines a store test runs on, as named in its rows.
QList<QPair<QString, data::Engine>> engines();

} // namespace korva::test

// Skips the test when no server was given, fails it when one was given but
// the database could not be made.
#define KORVA_REQUIRE_SERVER(server)                                                               \
    do {                                                                                           \
        if (!korva::test::ServerDatabase::serverGiven())                                           \
            QSKIP(qPrintable(korva::test::ServerDatabase::skipReason()));                          \
        QVERIFY2((server).available(), qPrintable((server).errorText()));                          \
    } while (false)

// The same for an EngineDatabase.
#define KORVA_REQUIRE_ENGINE(records)                                                              \
    do {                                                                                           \
        if (!(records).runs())                                                                     \
            QSKIP(qPrintable(korva::test::ServerDatabase::skipReason()));                          \
        QVERIFY2((records).available(), qPrintable((records).errorText()));                        \
    } while (false)

// The same for a PrivateServer.
#define KORVA_REQUIRE_PRIVATE_SERVER(server) KORVA_REQUIRE_SERVER(server)

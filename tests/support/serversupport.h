#pragma once

#include "data/database.h"

#include <QString>

#include <memory>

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
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    static bool serverGiven();
    static QString skipReason();

    // Whether the database was made; errorText() says why not.
    bool available() const { return !m_url.isEmpty(); }
    QString errorText() const { return m_error; }
    // The libpq URL of the database, as korva --server takes it.
    QString url() const { return m_url; }
    // A new connection to it.
    data::Database open() const;

private:
    QString m_name;
    QString m_url;
    QString m_error;
};

} // namespace korva::test

// Skips the test when no server was given, fails it when one was given but
// the database could not be made.
#define KORVA_REQUIRE_SERVER(server)                                                               \
    do {                                                                                           \
        if (!korva::test::ServerDatabase::serverGiven())                                           \
            QSKIP(qPrintable(korva::test::ServerDatabase::skipReason()));                          \
        QVERIFY2((server).available(), qPrintable((server).errorText()));                          \
    } while (false)

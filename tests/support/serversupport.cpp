/*
 * Gives each test its own objects on the PostgreSQL server named by KORVA_TEST_SERVER: a database,
 * roles and a private server. EngineDatabase builds on them and yields KORVA's empty records
 * either in SQLite files or in such a database. Each object creates what it needs in its
 * constructor and drops it in its destructor. Failures become error text for available() and
 * errorText(). Names join the process id with one process-wide counter.
 */
#include "serversupport.h"

#include "data/schema.h"
#include "data/serverschema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

// Counts the names made in this process by ServerDatabase, ServerRole and PrivateServer alike;
// fetchAndAddRelaxed hands each caller a distinct number.
QAtomicInt g_made;

QString baseUrl()
{
    return qEnvironmentVariable("KORVA_TEST_SERVER");
}

// The base URL with another database in it.
QString withDatabase(const QString &base, const QString &database)
{
    // Replaces the path and drops any dbname item, which would name a database over the path; e.g.
    // ".../korva_test?dbname=a&user=u" becomes ".../korva_t_4711_0?user=u".
    QUrl url(base);
    url.setPath(u"/"_s + database);
    QUrlQuery query(url);
    query.removeAllQueryItems(u"dbname"_s);
    url.setQuery(query);
    return url.toString();
}

// Writes *error only on failure, so error must not be null; a URL that does not parse never
// reaches openServer.
bool connectTo(const QString &url, data::Database &db, QString *error)
{
    QString why;
    const auto address = data::ServerAddress::parse(url, &why);
    if (!address) {
        *error = why;
        return false;
    }
    if (!db.openServer(*address)) {
        *error = db.errorText();
        return false;
    }
    return true;
}

} // namespace

bool ServerDatabase::serverGiven()
{
    return !baseUrl().isEmpty();
}

QString ServerDatabase::skipReason()
{
    return u"No PostgreSQL server for this run: KORVA_TEST_SERVER is not set "
           "(scripts/test.sh starts one)."_s;
}

ServerDatabase::ServerDatabase()
{
    if (!serverGiven())
        return;
    // Names are made here, never taken from outside: safe to write into the
    // statements that cannot bind them.
    m_name = u"korva_t_%1_%2"_s.arg(QCoreApplication::applicationPid())
                 .arg(g_made.fetchAndAddRelaxed(1));
    data::Database admin;
    if (!connectTo(baseUrl(), admin, &m_error))
        return;
    // Clears a database of the same name left behind earlier; its result is ignored, and only the
    // CREATE decides success.
    admin.run(u"DROP DATABASE IF EXISTS "_s + m_name);
    if (!admin.run(u"CREATE DATABASE "_s + m_name)) {
        m_error = admin.errorText();
        return;
    }
    // m_url is set only after CREATE succeeded, so available() is true only for a database that
    // was made.
    m_url = withDatabase(baseUrl(), m_name);
}

ServerDatabase::~ServerDatabase()
{
    if (m_url.isEmpty())
        return;
    data::Database admin;
    QString error;
    // FORCE ends connections still open to the database, which would otherwise make the drop fail;
    // errors here are ignored.
    if (connectTo(baseUrl(), admin, &error))
        admin.run(u"DROP DATABASE IF EXISTS "_s + m_name + u" WITH (FORCE)"_s);
}

data::Database ServerDatabase::open() const
{
    data::Database db;
    QString error;
    if (!connectTo(m_url, db, &error))
        qWarning("%s", qPrintable(error));
    return db;
}

data::Database ServerDatabase::openWithSchema() const
{
    data::Database db = open();
    QString error;
    if (db.isOpen() && !data::createServerSchema(db, &error)) {
        qWarning("KORVA's tables could not be made: %s", qPrintable(error));
        db.close();
    }
    return db;
}

QString withUser(const QString &url, const QString &user)
{
    QUrl changed(url);
    QUrlQuery query(changed);
    // The old user item is removed and the URL's own user name cleared, so the query's user is the
    // only login; e.g. "...@h/db?user=x" with "bob" gives ".../db?user=bob".
    query.removeAllQueryItems(u"user"_s);
    query.addQueryItem(u"user"_s, user);
    changed.setQuery(query);
    changed.setUserName({});
    return changed.toString();
}

ServerRole::ServerRole(const ServerDatabase &database, const QString &kind, Make make)
    : m_databaseUrl(database.url())
{
    // Made here, never taken from outside: safe to write into the statements.
    m_name = u"korva_%1_%2_%3"_s.arg(kind)
                 .arg(QCoreApplication::applicationPid())
                 .arg(g_made.fetchAndAddRelaxed(1));
    // A NameOnly role still gets a name and stays available with m_error empty, since nothing was
    // made that could fail.
    if (make == Make::NameOnly)
        return;
    data::Database admin;
    if (!connectTo(baseUrl(), admin, &m_error))
        return;
    admin.run(u"DROP ROLE IF EXISTS "_s + m_name);
    if (!admin.run(u"CREATE ROLE "_s + m_name +
                   (make == Make::Login ? u" LOGIN"_s : u" NOLOGIN"_s)))
        m_error = admin.errorText();
}

ServerRole::~ServerRole()
{
    QString error;
    if (!m_databaseUrl.isEmpty()) {
        data::Database inDatabase;
        // What it owns outside the database (the database itself) goes back
        // to the superuser, what it owns inside goes with it.
        if (connectTo(m_databaseUrl, inDatabase, &error)) {
            // PostgreSQL refuses to drop a role that still owns objects or holds privileges; DROP
            // OWNED also revokes what was granted to it in this database.
            inDatabase.run(u"REASSIGN OWNED BY "_s + m_name + u" TO CURRENT_USER"_s);
            inDatabase.run(u"DROP OWNED BY "_s + m_name);
        }
    }
    data::Database admin;
    // Runs for NameOnly too, where the code under test may have made the role; IF EXISTS covers
    // the case where it did not.
    if (connectTo(baseUrl(), admin, &error))
        admin.run(u"DROP ROLE IF EXISTS "_s + m_name);
}

QString ServerRole::url() const
{
    return withUser(m_databaseUrl, m_name);
}

data::Database ServerRole::open() const
{
    data::Database db;
    QString error;
    if (!connectTo(url(), db, &error))
        qWarning("%s", qPrintable(error));
    return db;
}

EngineDatabase::EngineDatabase(data::Engine engine) : m_engine(engine)
{
    if (engine == data::Engine::PostgreSQL) {
        // Without a server m_error stays empty and m_db closed: runs() is false and the test skips
        // instead of failing.
        if (!ServerDatabase::serverGiven())
            return;
        m_server = std::make_unique<ServerDatabase>();
        if (!m_server->available()) {
            m_error = m_server->errorText();
            return;
        }
        m_db = m_server->open();
        if (!m_db.isOpen()) {
            m_error = u"The test database could not be reached."_s;
            return;
        }
        if (!data::createServerSchema(m_db, &m_error))
            m_db.close();
        return;
    }
    m_folder = std::make_unique<QTemporaryDir>();
    const QString folder = m_folder->path();
    if (!m_db.open(data::korvaPath(folder), data::Database::OpenMode::Create) ||
        !data::createKorvaSchema(m_db)) {
        m_error = m_db.errorText();
        m_db.close();
        return;
    }
    // available() looks only at m_db, so a failure of the street file closes m_db as well.
    if (!m_streets.open(data::streetsPath(folder), data::Database::OpenMode::Create) ||
        !data::createStreetsSchema(m_streets)) {
        m_error = m_streets.errorText();
        m_db.close();
    }
}

EngineDatabase::~EngineDatabase()
{
    // The connections go before their database does.
    m_db.close();
    m_streets.close();
}

bool EngineDatabase::runs() const
{
    return m_engine == data::Engine::SQLite || ServerDatabase::serverGiven();
}

PrivateServer::PrivateServer()
{
    if (!ServerDatabase::serverGiven())
        return;
    // A short path: the server's socket lives in it.
    m_folder = u"/tmp/korva-pg-%1-%2"_s.arg(QCoreApplication::applicationPid())
                   .arg(g_made.fetchAndAddRelaxed(1));
    QDir(m_folder).removeRecursively();
    QString out;
    // The script's standard output, trimmed, is the database URL; m_url stays empty when the
    // script fails.
    if (script({u"start"_s, m_folder}, &out))
        m_url = out.trimmed();
}

PrivateServer::~PrivateServer()
{
    if (!m_folder.isEmpty())
        script({u"stop"_s, m_folder});
}

bool PrivateServer::pause()
{
    return script({u"pause"_s, m_folder});
}

bool PrivateServer::resume()
{
    return script({u"resume"_s, m_folder});
}

bool PrivateServer::script(const QStringList &arguments, QString *out)
{
    QProcess run;
    run.start(qEnvironmentVariable("KORVA_SOURCE_DIR") + u"/scripts/pg-server.sh"_s, arguments);
    // Waits up to two minutes; a timeout, a crash or a non-zero exit all fail, with the arguments
    // and the script's stderr in m_error.
    if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        m_error = u"pg-server.sh %1 failed: %2"_s.arg(
            arguments.join(u' '), QString::fromLocal8Bit(run.readAllStandardError()).trimmed());
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(run.readAllStandardOutput());
    return true;
}

QList<QPair<QString, data::Engine>> engines()
{
    return {{u"SQLite"_s, data::Engine::SQLite}, {u"PostgreSQL"_s, data::Engine::PostgreSQL}};
}

} // namespace korva::test

#include "data/database.h"

#include "data/audit.h"
#include "data/values.h"
#include "data/writeproblem.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include <libpq-fe.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::data {

struct AuditSession {
    bool on = true;
    QByteArray user;
    QByteArray via;
};

namespace {

QAtomicInt g_connectionCounter;
int g_busyTimeoutMs = 5000;

void sqlVal(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        // A missing house number reads as 0, as an empty one does.
        sqlite3_result_double(context, 0);
        return;
    }
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER: sqlite3_result_int64(context, sqlite3_value_int64(argv[0])); return;
    case SQLITE_FLOAT: sqlite3_result_double(context, sqlite3_value_double(argv[0])); return;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const int bytes = sqlite3_value_bytes(argv[0]);
        sqlite3_result_double(context, val(QString::fromUtf8(text, bytes)));
        return;
    }
    }
}

// The audit trail's functions of a file's connection: whether it records,
// who, and what made the change (Null for a window).
const AuditSession &sessionOf(sqlite3_context *context)
{
    return **static_cast<std::shared_ptr<AuditSession> *>(sqlite3_user_data(context));
}

void sqlAuditing(sqlite3_context *context, int, sqlite3_value **)
{
    const AuditSession &session = sessionOf(context);
    sqlite3_result_int(context, session.on ? 1 : 0);
}

void sqlAuditUser(sqlite3_context *context, int, sqlite3_value **)
{
    const AuditSession &session = sessionOf(context);
    sqlite3_result_text(context, session.user.constData(), int(session.user.size()),
                        SQLITE_TRANSIENT);
}

void sqlAuditVia(sqlite3_context *context, int, sqlite3_value **)
{
    const AuditSession &session = sessionOf(context);
    if (session.via.isEmpty())
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, session.via.constData(), int(session.via.size()),
                            SQLITE_TRANSIENT);
}

void releaseAuditSession(void *session)
{
    delete static_cast<std::shared_ptr<AuditSession> *>(session);
}

bool registerFunctions(QSqlDatabase &db, const std::shared_ptr<AuditSession> &audit)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    auto *raw = *static_cast<sqlite3 *const *>(handle.data());
    if (!raw)
        return false;
    if (sqlite3_create_function(raw, "val", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &sqlVal,
                                nullptr, nullptr) != SQLITE_OK)
        return false;
    using Function = void (*)(sqlite3_context *, int, sqlite3_value **);
    const std::pair<const char *, Function> auditFunctions[] = {
        {"korva_auditing", &sqlAuditing},
        {"korva_user", &sqlAuditUser},
        {"korva_via", &sqlAuditVia},
    };
    for (const auto &[name, function] : auditFunctions) {
        // Each function holds the session until the connection lets it go.
        if (sqlite3_create_function_v2(raw, name, 0, SQLITE_UTF8,
                                       new std::shared_ptr<AuditSession>(audit), function, nullptr,
                                       nullptr, &releaseAuditSession) != SQLITE_OK)
            return false;
    }
    return true;
}

// The libpq connection behind a server's connection, or none for a file.
PGconn *serverConnection(const QSqlDriver *driver)
{
    if (!driver)
        return nullptr;
    const QVariant handle = driver->handle();
    // Qt names the type by its struct (pg_conn*), older versions by its typedef.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

PGconn *serverConnection(const QSqlDatabase &db)
{
    return db.isValid() ? serverConnection(db.driver()) : nullptr;
}

// Whether a server's SQLSTATE says the connection is gone: a connection
// failure, or the server ending the session (shutdown, a terminated backend).
bool isConnectionLoss(const QString &state)
{
    return state.startsWith(u"08"_s) || state == u"57P01"_s || state == u"57P02"_s ||
           state == u"57P03"_s;
}

// The engine's result code of a failure, without its extended part.
int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

bool isBusyError(const QSqlError &error)
{
    const int code = primaryCode(error);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED ||
           error.text().contains(u"locked"_s, Qt::CaseInsensitive);
}

bool isReadOnlyError(const QSqlError &error)
{
    return primaryCode(error) == SQLITE_READONLY ||
           error.databaseText().contains(u"readonly"_s, Qt::CaseInsensitive) ||
           error.databaseText().contains(u"read-only"_s, Qt::CaseInsensitive);
}

QString folderOf(const QString &file)
{
    return QFileInfo(file).absolutePath();
}

// The file of the connection a query ran on (empty for a database in memory).
QString connectionFile(const QSqlQuery &query)
{
    const QSqlDriver *driver = query.driver();
    if (!driver)
        return {};
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return {};
    auto *raw = *static_cast<sqlite3 *const *>(handle.constData());
    const char *name = raw ? sqlite3_db_filename(raw, "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}

// A value bound on a server: its text, which the server types by where it
// stands (Qt quotes and escapes it), so that a 1 fills a Yes/No column and a
// date's text a timestamp. Null stays Null; a day or a moment goes in the
// form the files keep.
QVariant untypedValue(const QVariant &value)
{
    if (value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? u"1"_s : u"0"_s;
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime: return dateTimeText(value.toDateTime());
    case QMetaType::QDate: return value.toDate().toString(u"yyyy-MM-dd"_s);
    case QMetaType::QByteArray: return value;
    default: return value.toString();
    }
}

// Reading the schema proves the file is a readable database (and not
// damaged or encrypted) before anyone relies on it.
QSqlError probe(const QString &connection)
{
    QSqlQuery query(QSqlDatabase::database(connection, false));
    if (query.exec(u"SELECT count(*) FROM sqlite_master"_s))
        return {};
    return query.lastError();
}

} // namespace

namespace {
std::optional<ServerAddress> g_officeServer;
} // namespace

void setOfficeServer(std::optional<ServerAddress> server)
{
    g_officeServer = std::move(server);
}

const std::optional<ServerAddress> &officeServer()
{
    return g_officeServer;
}

bool openKorva(Database &db, const QString &folder, Database::OpenMode mode)
{
    if (g_officeServer)
        return db.openServer(*g_officeServer);
    return db.open(korvaPath(folder), mode);
}

bool openStreets(Database &db, const QString &folder, Database::OpenMode mode)
{
    if (g_officeServer)
        return db.openServer(*g_officeServer);
    return db.open(streetsPath(folder), mode);
}

QString korvaPath(const QString &folder)
{
    return folder + u"/KORVA.MDB"_s;
}

QString streetsPath(const QString &folder)
{
    return folder + u"/Streets.MDB"_s;
}

QString peloPath(const QString &folder)
{
    return folder + u"/PELO.MDB"_s;
}

Database::~Database()
{
    close();
}

Database::Database(Database &&other) noexcept
{
    *this = std::move(other);
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        close();
        m_name = std::exchange(other.m_name, {});
        m_path = std::exchange(other.m_path, {});
        m_error = std::exchange(other.m_error, {});
        m_engine = std::exchange(other.m_engine, Engine::SQLite);
        m_server = std::exchange(other.m_server, std::nullopt);
        m_fileConnection = std::exchange(other.m_fileConnection, 0);
        m_inTransaction = std::exchange(other.m_inTransaction, false);
        m_unconfirmed = std::exchange(other.m_unconfirmed, false);
        m_lost = std::exchange(other.m_lost, false);
        m_auditingOff = std::exchange(other.m_auditingOff, false);
        m_audit = std::exchange(other.m_audit, nullptr);
    }
    return *this;
}

void Database::setBusyTimeoutMs(int ms)
{
    g_busyTimeoutMs = ms;
}

int Database::busyTimeoutMs()
{
    return g_busyTimeoutMs;
}

bool Database::fail(const QString &what, const QString &detail)
{
    m_error = what;
    if (!detail.isEmpty())
        m_error += u"\n("_s + detail + u")"_s;
    return false;
}

bool Database::connect(const QString &nativePath, OpenMode mode, bool immutable, QString *detail)
{
    const QString name = u"korva-%1"_s.arg(g_connectionCounter.fetchAndAddRelaxed(1));
    // Announced before SQLite opens the file: from now on nothing else in
    // this process looks into it (databasefiles.h).
    if (mode != OpenMode::Memory)
        m_fileConnection = announceConnection(nativePath);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    QString options = u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(g_busyTimeoutMs);
    if (immutable) {
        // Nothing changes a file on read-only media, so SQLite may read it
        // without the index file of the write-ahead log, which it cannot make there.
        QUrl url = QUrl::fromLocalFile(nativePath);
        url.setQuery(u"immutable=1"_s);
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        options += u";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"_s;
    } else {
        db.setDatabaseName(mode == OpenMode::Memory ? u":memory:"_s : nativePath);
        if (mode == OpenMode::ExistingReadOnly)
            options += u";QSQLITE_OPEN_READONLY"_s;
    }
    db.setConnectOptions(options);
    if (!db.open()) {
        *detail = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        withdrawConnection(std::exchange(m_fileConnection, 0));
        return false;
    }
    m_name = name;
    m_path = nativePath;
    return true;
}

bool Database::openServer(const ServerAddress &server)
{
    close();
    m_error.clear();
    const QString where = server.effectiveServer();
    const QString who = server.effectiveUser();
    if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s))
        return fail(u"The database server (%1) cannot be reached: Qt's PostgreSQL driver is not "
                    "installed (Debian package libqt6sql6-psql)."_s.arg(where),
                    {});
    const QString name = u"korva-%1"_s.arg(g_connectionCounter.fetchAndAddRelaxed(1));
    QString detail;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
        if (!server.host().isEmpty())
            db.setHostName(server.host());
        if (server.port() > 0)
            db.setPort(server.port());
        db.setDatabaseName(server.database());
        db.setUserName(server.user());
        // No password is ever set here: libpq reads its password file or
        // PGPASSWORD itself.
        QStringList options;
        bool named = false;
        bool timed = false;
        for (const auto &[key, value] : server.options()) {
            options << key + u"="_s + value;
            named = named || key == u"application_name"_s;
            timed = timed || key == u"connect_timeout"_s;
        }
        if (!named)
            options << u"application_name=KORVA"_s;
        if (!timed)
            options << u"connect_timeout=10"_s;
        db.setConnectOptions(options.join(u';'));
        if (!db.open())
            detail = db.lastError().databaseText().trimmed();
    }
    if (!detail.isEmpty() || !QSqlDatabase::database(name, false).isOpen()) {
        QSqlDatabase::removeDatabase(name);
        const bool refused = detail.contains(u"authentication"_s, Qt::CaseInsensitive) ||
                             detail.contains(u"password"_s, Qt::CaseInsensitive) ||
                             detail.contains(u"pg_hba.conf"_s) ||
                             (detail.contains(u"role"_s) && detail.contains(u"does not exist"_s));
        if (refused)
            return fail(u"The database server (%1) refused the login of user %2. Put the "
                        "password in the PostgreSQL password file (~/.pgpass) or in PGPASSWORD, "
                        "or ask the server's administrator for access."_s.arg(where, who),
                        detail);
        return fail(u"The database server (%1) could not be reached as user %2."_s.arg(where, who),
                    detail);
    }
    m_name = name;
    m_path = server.url();
    m_engine = Engine::PostgreSQL;
    m_server = server;
    // The server's notices ("already exists, skipping") are not the clerk's business.
    run(u"SET client_min_messages TO warning"_s);
    return true;
}

bool Database::openLike(const Database &other)
{
    if (other.m_server)
        return openServer(*other.m_server);
    return open(other.path());
}

bool Database::open(const QString &path, OpenMode mode)
{
    close();
    m_error.clear();
    const bool memory = mode == OpenMode::Memory;
    const QString nativePath = memory ? path : QFileInfo(path).absoluteFilePath();

    switch (memory ? FileKind::SQLite : fileKind(nativePath)) {
    case FileKind::Missing:
        if (mode != OpenMode::Create)
            return fail(u"The database file %1 was not found."_s.arg(nativePath), {});
        break;
    case FileKind::Empty:
        if (mode != OpenMode::Create)
            return fail(u"The database file %1 is empty."_s.arg(nativePath), {});
        break;
    case FileKind::SQLite: break;
    case FileKind::Access:
        return fail(u"The database file %1 is an Access (Jet) file from an older installation, "
                    "not a KORVA database. Its data can be imported into new KORVA databases "
                    "with:  korva-admin import-legacy \"%2\" NEW_FOLDER"_s.arg(
                        nativePath, QDir::toNativeSeparators(QFileInfo(nativePath).path())),
                    {});
    case FileKind::Other:
        if (!QFileInfo(nativePath).isReadable())
            return fail(u"The database file %1 cannot be read (no permission)."_s.arg(nativePath),
                        {});
        return fail(
            u"The database file %1 is damaged or is not a KORVA database."_s.arg(nativePath), {});
    }

    const QString folder = folderOf(nativePath);
    QString detail;
    if (!connect(nativePath, mode, false, &detail)) {
        if (mode == OpenMode::Create && !QFileInfo(folder).isWritable())
            return fail(
                u"The database file %1 cannot be created: the folder %2 is read-only."_s.arg(
                    nativePath, folder),
                {});
        if (mode == OpenMode::Create && diskIsFull(folder))
            return fail(
                u"The database file %1 cannot be created: the disk is full."_s.arg(nativePath), {});
        return fail(u"The database file %1 could not be opened."_s.arg(nativePath), detail);
    }

    QSqlError error = probe(m_name);
    bool immutable = false;
    const int code = primaryCode(error);
    if (!memory && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_READONLY)) {
        // Reading a file in write-ahead log mode takes the log's index file
        // (-shm) beside it, which cannot be made in a folder that cannot be
        // written (read-only media, a folder of another user's) nor on a full
        // disk; SQLite says "cannot open", "disk I/O error" or, for a file it
        // may not write either, "attempt to write a readonly database".
        const bool full = diskIsFull(folder);
        if (full || !QFileInfo(folder).isWritable()) {
            close();
            if (full && mode != OpenMode::ExistingReadOnly)
                return fail(
                    u"The database file %1 cannot be opened: the disk is full."_s.arg(nativePath),
                    {});
            // Saved changes not yet moved into the file would be missed.
            const QString log = nativePath + u"-wal"_s;
            if (QFileInfo(log).size() > 0)
                return fail(u"The database file %1 cannot be read in a folder that cannot be "
                            "written: its latest changes are still in %2. Open it once where "
                            "it can be written."_s.arg(nativePath, log),
                            {});
            if (!connect(nativePath, mode, true, &detail))
                return fail(u"The database file %1 could not be opened."_s.arg(nativePath), detail);
            immutable = true;
            error = probe(m_name);
        }
    }
    if (error.isValid()) {
        close();
        if (isBusyError(error))
            return fail(u"The database file %1 is locked by another program."_s.arg(nativePath),
                        error.databaseText());
        return fail(
            u"The database file %1 is damaged or is not a KORVA database."_s.arg(nativePath),
            error.databaseText());
    }
    {
        QSqlQuery pragma(sql());
        if (mode != OpenMode::ExistingReadOnly && !memory && !immutable) {
            // Both may fail on a read-only file; reading still works then, and a
            // later write reports the real reason.
            pragma.exec(u"PRAGMA journal_mode=WAL"_s);
            pragma.finish();
        }
        pragma.exec(u"PRAGMA synchronous=FULL"_s);
    }
    bool registered = false;
    m_audit = std::make_shared<AuditSession>();
    m_audit->user = audit::loginName().toUtf8();
    {
        QSqlDatabase db = sql();
        registered = registerFunctions(db, m_audit);
    }
    if (!registered) {
        close();
        return fail(u"The database file %1 could not be prepared for use."_s.arg(nativePath),
                    u"its SQL functions could not be registered"_s);
    }
    // A connection that may write records its changes, when the file keeps a trail.
    if (mode != OpenMode::ExistingReadOnly && !immutable && !audit::installFileTriggers(*this)) {
        const QString reason = m_error;
        close();
        return fail(u"The database file %1 could not be prepared for use."_s.arg(nativePath),
                    reason);
    }
    return true;
}

void Database::close()
{
    if (m_name.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    // Only once SQLite has let the file go may anything else look into it.
    if (m_fileConnection)
        withdrawConnection(std::exchange(m_fileConnection, 0));
    m_name.clear();
    m_engine = Engine::SQLite;
    m_server.reset();
    m_audit.reset();
    m_inTransaction = false;
    m_unconfirmed = false;
    m_lost = false;
    m_auditingOff = false;
}

QSqlDatabase Database::sql() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery Database::exec(const SqlStatement &statement)
{
    m_unconfirmed = false;
    if (m_engine == Engine::PostgreSQL && !m_inTransaction && !ensureConnected()) {
        // Nothing was sent: the clerk's change is certainly not made.
        QSqlQuery none(sql());
        return none;
    }
    QSqlQuery query(sql());
    query.setForwardOnly(true);
    // The server prepares only reads and writes of rows; a statement with no
    // values (a transaction's start, a table's creation) goes as it is.
    if (m_engine == Engine::PostgreSQL && statement.values.isEmpty()) {
        if (!query.exec(statement.text))
            noteFailure(query, !m_inTransaction || statement.text.startsWith(u"COMMIT"_s));
        return query;
    }
    if (!query.prepare(statement.text)) {
        noteFailure(query, false);
        return query;
    }
    for (const QVariant &value : statement.values)
        query.addBindValue(m_engine == Engine::PostgreSQL ? untypedValue(value) : value);
    if (!query.exec())
        noteFailure(query, !m_inTransaction);
    return query;
}

void Database::noteFailure(const QSqlQuery &query, bool mayHaveLanded)
{
    m_error = describeSqlError(query, m_path);
    if (m_engine != Engine::PostgreSQL)
        return;
    if (!connectionLost() && !isConnectionLoss(query.lastError().nativeErrorCode()))
        return;
    m_lost = true;
    // The server ends a transaction whose connection it lost; what was sent
    // last may or may not have been made.
    m_inTransaction = false;
    m_unconfirmed = mayHaveLanded;
}

bool Database::run(const SqlStatement &statement)
{
    QSqlQuery query = exec(statement);
    return query.isActive();
}

QVariant Database::scalar(const SqlStatement &statement)
{
    QSqlQuery query = exec(statement);
    if (query.isActive() && query.next())
        return query.value(0);
    return {};
}

qint64 Database::countRows(const SqlStatement &select)
{
    SqlStatement count(u"SELECT COUNT(*) FROM ("_s);
    count.append(select).add(u")"_s);
    const QVariant value = scalar(count);
    return value.isValid() ? value.toLongLong() : 0;
}

bool Database::setAuditing(bool on)
{
    m_auditingOff = !on;
    // A server honours "off" only for a login that may act as the tables'
    // owner (audit::serverFunctions()).
    if (m_engine == Engine::PostgreSQL)
        return run(on ? u"RESET korva.audit"_s : u"SET korva.audit = 'off'"_s);
    if (!m_audit)
        return false;
    m_audit->on = on;
    return true;
}

bool Database::setAuditVia(const QString &via)
{
    // A server names what made a change itself: only its own functions (the
    // close by scan and its undo) mark their changes, so no session can.
    if (m_engine == Engine::PostgreSQL)
        return true;
    if (!m_audit)
        return false;
    m_audit->via = via.toUtf8();
    return true;
}

bool Database::beginTransaction()
{
    // A deferred SQLite transaction would read first and then, wanting to
    // write after another program's save, fail at once instead of waiting its
    // turn. A server locks row by row as the writes come.
    const QString begin = m_engine == Engine::PostgreSQL ? u"BEGIN"_s : u"BEGIN IMMEDIATE"_s;
    bool begun = run(begin);
    // A server connection found lost only now is opened again: the
    // transaction has not begun, so nothing is repeated.
    if (!begun && m_engine == Engine::PostgreSQL && (m_lost || connectionLost()) && reconnect())
        begun = run(begin);
    m_inTransaction = begun;
    return begun;
}

bool Database::commit()
{
    const bool committed = run(u"COMMIT"_s);
    m_inTransaction = false;
    return committed;
}

void Database::rollback()
{
    m_inTransaction = false;
    if (m_engine == Engine::PostgreSQL && (m_lost || connectionLost()))
        return; // the server has already rolled it back
    QSqlQuery query(sql());
    query.exec(u"ROLLBACK"_s);
}

bool Database::connectionLost() const
{
    PGconn *connection = serverConnection(sql());
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

bool Database::ensureConnected()
{
    if (m_engine != Engine::PostgreSQL || m_name.isEmpty())
        return true;
    // A connection whose last opening failed is tried again.
    if (!sql().isOpen())
        return reconnect();
    PGconn *connection = serverConnection(sql());
    if (!connection)
        return true;
    // A server that restarted while the connection was idle has said so on
    // the socket; reading what is there (without waiting) tells. Not on a
    // connection that listens for announcements: their reader is Qt's.
    // The first read takes the server's farewell, the second finds the end.
    if (PQtransactionStatus(connection) == PQTRANS_IDLE &&
        sql().driver()->subscribedToNotifications().isEmpty()) {
        for (int read = 0; read < 2 && PQstatus(connection) == CONNECTION_OK; ++read) {
            if (!PQconsumeInput(connection))
                break;
        }
    }
    if (!m_lost && PQstatus(connection) != CONNECTION_BAD)
        return true;
    return reconnect();
}

bool Database::reconnect()
{
    if (m_engine != Engine::PostgreSQL || m_name.isEmpty())
        return false;
    m_inTransaction = false;
    QSqlDatabase db = sql();
    db.close();
    m_lost = false;
    if (!db.open()) {
        m_error = u"The connection to the database server %1 was lost, and it cannot be reached "
                  "yet."_s.arg(m_path);
        const QString detail = db.lastError().databaseText().trimmed();
        if (!detail.isEmpty())
            m_error += u" ("_s + detail + u")"_s;
        return false;
    }
    QSqlQuery setup(db);
    setup.exec(u"SET client_min_messages TO warning"_s);
    // A bulk load's "no trail" holds on the new connection (the server
    // honours it for the tables' owner only).
    if (m_auditingOff)
        setup.exec(u"SET korva.audit = 'off'"_s);
    return true;
}

QStringList Database::columnNames(const QString &table)
{
    QStringList names;
    const QSqlRecord record = tableRecord(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

QSqlRecord Database::tableRecord(const QString &table) const
{
    // A server folds the names it was given unquoted to lower case.
    return sql().record(m_engine == Engine::PostgreSQL ? table.toLower() : table);
}

bool Database::hasTable(const QString &table)
{
    // The server's catalogue, not information_schema: that lists only the
    // tables the login has a right to, and a table it may not read is still there.
    SqlStatement statement(
        m_engine == Engine::PostgreSQL
            ? u"SELECT 1 FROM pg_catalog.pg_class AS c JOIN pg_catalog.pg_namespace AS n "
              "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
              "AND c.relkind IN ('r', 'p') AND c.relname = lower(?)"_s
            : u"SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"_s);
    statement.values.append(table);
    return scalar(statement).isValid();
}

namespace {

// A reason followed by the engine's own words, in brackets, when it has any.
QString withDetail(const QString &reason, const QSqlError &error)
{
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (detail.trimmed().isEmpty())
        return reason;
    return reason + u" ("_s + detail.trimmed() + u")"_s;
}

// The same for a server's refusal, judged from its SQLSTATE code.
QString describeServerError(const QSqlError &error, const QString &server, bool lost)
{
    const QString subject =
        server.isEmpty() ? u"The database server"_s : u"The database server "_s + server;
    const QString state = error.nativeErrorCode();
    QString reason;
    if (lost || isConnectionLoss(state))
        reason = (server.isEmpty() ? u"The connection to the database server"_s
                                   : u"The connection to the database server "_s + server) +
                 u" was lost."_s;
    else if (state == u"40001"_s || state == u"40P01"_s || state == u"55P03"_s)
        reason = subject + u" was busy with a change made at another desk; try again."_s;
    else if (state == u"25006"_s)
        reason = subject + u" cannot be written (it is read-only)."_s;
    else if (state == u"53100"_s)
        reason = subject + u" cannot be written: its disk is full."_s;
    else if (state == u"42501"_s)
        reason = subject + u" refused the operation (no permission)."_s;
    else
        reason = subject + u" refused the operation."_s;
    return withDetail(reason, error);
}

} // namespace

QString describeSqlError(const QSqlQuery &query, const QString &file)
{
    const QSqlError error = query.lastError();
    if (query.driver() && query.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
        const PGconn *connection = serverConnection(query.driver());
        return describeServerError(error, file,
                                   connection && PQstatus(connection) == CONNECTION_BAD);
    }
    const QString path = file.isEmpty() ? connectionFile(query) : file;
    const QString subject = path.isEmpty() ? u"The database"_s : u"The database file "_s + path;
    const int code = primaryCode(error);
    QString reason;
    if (isBusyError(error))
        reason = subject + u" is locked by another program."_s;
    else if (isReadOnlyError(error))
        reason = subject + u" cannot be written (it is read-only)."_s;
    else if (code == SQLITE_FULL ||
             (code == SQLITE_IOERR && !path.isEmpty() && diskIsFull(folderOf(path))))
        reason = subject + u" cannot be written: the disk is full."_s;
    else if (code == SQLITE_IOERR || error.databaseText().contains(u"disk"_s, Qt::CaseInsensitive))
        reason = subject + u" could not be written to the disk."_s;
    else
        reason = subject + u" refused the operation."_s;
    return withDetail(reason, error);
}

} // namespace korva::data

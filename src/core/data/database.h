#pragma once

#include "data/databasefiles.h"
#include "data/serveraddress.h"
#include "data/sqlstatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

#include <memory>

namespace korva::data {

// File names of the three databases inside their folders.
QString korvaPath(const QString &folder);
QString streetsPath(const QString &folder);
QString peloPath(const QString &folder);

// The two engines KORVA keeps its records in: SQLite files in the program
// folder (one desk), or a PostgreSQL server shared by an office's desks.
enum class Engine { SQLite, PostgreSQL };

struct AuditSession;

// One connection to one database file, or to an office's database server,
// owned by the window or procedure that opened it and released when the
// owner goes (or on close()). Move-only.
//
// Every connection uses the write-ahead log with full sync (a save that
// returned has reached the disk), waits a while for a lock held by another
// program, and knows the SQL function val().
//
// A file on read-only media, in a folder that cannot be written, or that
// cannot be written itself, opens for reading (unless it must be created): a
// write then fails saying the file is read-only. Every failure text names the file.
class Database
{
public:
    enum class OpenMode {
        Existing,         // the file must exist and be a SQLite database
        Create,           // create the file when it is missing
        ExistingReadOnly, // only reads, never writes
        Memory,           // a private in-memory database; the path only names it in messages
    };

    Database() = default;
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file; on failure errorText() says why, naming the file.
    bool open(const QString &path, OpenMode mode = OpenMode::Existing);
    // Connects to the server; on failure errorText() says why, naming the
    // server and the user tried.
    bool openServer(const ServerAddress &server);
    // A second connection to where another one is open (its file or its
    // server), for reads that must not wait on or end the other's.
    bool openLike(const Database &other);
    void close();

    bool isOpen() const { return !m_name.isEmpty(); }
    Engine engine() const { return m_engine; }
    // The file, or the server's URL.
    QString path() const { return m_path; }
    QString errorText() const { return m_error; }
    QSqlDatabase sql() const;

    // Prepares and runs a statement with its bound values. On failure the
    // returned query is inactive and errorText() holds a readable reason.
    // On a server every value goes as text of no stated type, which the server
    // reads as the column or the comparison needs it (a 1 as true for a Yes/No
    // column, a date's text as a timestamp), as SQLite's column affinity does.
    QSqlQuery exec(const SqlStatement &statement);
    QSqlQuery exec(const QString &fixedText) { return exec(SqlStatement(fixedText)); }
    // Runs a statement for its effect only.
    bool run(const SqlStatement &statement);
    bool run(const QString &fixedText) { return run(SqlStatement(fixedText)); }
    // The first column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const SqlStatement &statement);
    // Counts the rows a SELECT returns.
    qint64 countRows(const SqlStatement &select);

    // Begins a transaction that will write: it takes the write lock at once,
    // waiting the busy timeout for another program's write to end. On a
    // server whose connection was lost it connects again first.
    bool beginTransaction();
    bool commit();
    void rollback();

    // A server's connection that was lost (the server restarted, the network
    // dropped) is opened again before the next statement outside a
    // transaction; a statement that failed with it is never repeated. True
    // when the connection is usable (always for a file).
    bool ensureConnected();
    // Whether the last failure left a change unconfirmed: the connection to
    // the server was lost while a write or its commit was under way, so the
    // server may or may not have made it.
    bool lastWriteUnconfirmed() const { return m_unconfirmed; }
    // Whether a server's connection is known to be gone.
    bool connectionLost() const;

    // Whether this connection's changes go into the audit trail: on from the
    // open; a load of records in bulk (demo data, a copy) turns it off. A
    // server turns it off only for a login that may act as its tables' owner.
    bool setAuditing(bool on);
    // What makes the changes that follow on a file when it is not a clerk at
    // a window ("scan"), kept with them in the audit trail; empty for a
    // window. A server names it itself (nothing to do here).
    bool setAuditVia(const QString &via);

    // The busy timeout used by connections opened from now on (tests shorten it).
    static void setBusyTimeoutMs(int ms);
    static int busyTimeoutMs();

    // A table's columns, without values.
    QSqlRecord tableRecord(const QString &table) const;
    // Column names of a table, exactly as stored (letter case kept; a server
    // keeps them in lower case).
    QStringList columnNames(const QString &table);
    bool hasTable(const QString &table);

private:
    bool fail(const QString &what, const QString &detail);
    bool connect(const QString &nativePath, OpenMode mode, bool immutable, QString *detail);
    bool reconnect();
    void noteFailure(const QSqlQuery &query, bool write);
    QString m_name;
    QString m_path;
    QString m_error;
    Engine m_engine = Engine::SQLite;
    std::optional<ServerAddress> m_server;
    qint64 m_fileConnection = 0; // its announcement in databasefiles.h
    bool m_inTransaction = false;
    bool m_unconfirmed = false;
    bool m_lost = false;        // a failure said the server's connection is gone
    bool m_auditingOff = false; // kept to be set again on a new server connection
    // What the audit functions of a file's connection answer; shared with
    // the connection, which may outlive this object by a query.
    std::shared_ptr<AuditSession> m_audit;
};

// The server an office's programs share, chosen once at start-up (--server or
// korva.ini); none means the SQLite files of the program folder.
void setOfficeServer(std::optional<ServerAddress> server);
const std::optional<ServerAddress> &officeServer();

// Opens KORVA's records or the street list: on the office's server when one
// is chosen (both live in its one database), else KORVA.MDB or Streets.MDB in
// the folder.
bool openKorva(Database &db, const QString &folder,
               Database::OpenMode mode = Database::OpenMode::Existing);
bool openStreets(Database &db, const QString &folder,
                 Database::OpenMode mode = Database::OpenMode::Existing);

// A readable reason for a failed query, without relying on the engine's text
// alone, naming the database file (by default the file of the query's connection).
QString describeSqlError(const QSqlQuery &query, const QString &file = {});

} // namespace korva::data

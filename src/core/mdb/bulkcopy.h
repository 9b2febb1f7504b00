#pragma once

#include "data/database.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// Copying whole tables into SQLite through SQLite's own statement interface.
// Going through QSqlQuery and a QVariant for every value costs more than
// SQLite's own work on a copy of a whole town's history; these keep one
// statement each, prepared once, and hand values on as SQLite holds them.
namespace korva::data {

// The SQLite handle under a connection; nullptr when it has none.
sqlite3 *sqliteHandle(Database &db);

// A value read from SQLite as QSqlQuery gives it: whole numbers as qint64,
// real ones as double, text as QString, bytes as QByteArray (none as a null
// one), Null as a null QString.
QVariant readValue(sqlite3_value *value);

// The rows of a SELECT, one at a time.
class RowReader
{
public:
    RowReader(Database &db, const QString &select);
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // False when the statement could not be prepared; errorText() says why.
    bool isValid() const { return m_statement != nullptr; }
    // Steps to the next row: false after the last one, or on failure, when
    // errorText() is set.
    bool next();
    // A value of the current row, valid until next().
    sqlite3_value *value(int column) const;
    QString errorText() const { return m_error; }

private:
    Database &m_db;
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
};

// Writes rows into one table: INSERT INTO table (columns) VALUES (?, ...),
// the table and columns written into the statement as they are (see sqlIdentifier()).
class TableWriter
{
public:
    TableWriter(Database &target, const QString &table, const QStringList &columns);
    ~TableWriter();
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    // False when the statement could not be prepared; errorText() says why.
    bool isValid() const { return m_statement != nullptr; }
    QString errorText() const { return m_error; }

    // The values of the next row, by column (from 0).
    void bindNull(int column);
    void bindInteger(int column, qint64 value);
    // A value as another statement read it, its type and bytes kept.
    void bindValue(int column, sqlite3_value *value);
    // A value as QSqlQuery::bindValue() binds it.
    void bind(int column, const QVariant &value);

    // Inserts the bound row. On failure, failure() gives the reason.
    bool write();
    // Why the last write() failed, in the words of describeSqlError(): the
    // row (its values as bound) is tried once more through QSqlQuery inside a
    // savepoint that is rolled back, so nothing of it stays.
    QString failure(const QVariantList &row);

private:
    Database &m_target;
    QSqlQuery m_query; // the same INSERT through Qt, for its failures' words
    sqlite3_stmt *m_statement = nullptr;
    QString m_error;
    QString m_lastFailure;
};

} // namespace korva::data

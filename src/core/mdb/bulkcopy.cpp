#include "mdb/bulkcopy.h"

#include <QSqlDriver>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

sqlite3_stmt *prepare(sqlite3 *handle, const QString &text)
{
    if (!handle)
        return nullptr;
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, nullptr) ==
        SQLITE_OK)
        return statement;
    sqlite3_finalize(statement);
    return nullptr;
}

// The engine's reason for the last failure on a connection, naming its file.
QString refused(Database &db)
{
    sqlite3 *handle = sqliteHandle(db);
    return u"The database file %1 refused the operation. (%2)"_s.arg(
        db.path(), handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString());
}

// Null as QSqlQuery binds it: a null variant, or a null text or byte array.
bool boundAsNull(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    default: return false;
    }
}

void bindText(sqlite3_stmt *statement, int column, const QString &text)
{
    sqlite3_bind_text16(statement, column + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                        SQLITE_TRANSIENT);
}

} // namespace

sqlite3 *sqliteHandle(Database &db)
{
    const QSqlDatabase connection = db.sql();
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QVariant readValue(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return sqlite3_value_double(value);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)),
                          sqlite3_value_bytes(value));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    default: {
        // The text first, then its length, as SQLite asks.
        const auto *text = static_cast<const QChar *>(sqlite3_value_text16(value));
        return QString(text, sqlite3_value_bytes16(value) / qsizetype(sizeof(QChar)));
    }
    }
}

RowReader::RowReader(Database &db, const QString &select) : m_db(db)
{
    m_statement = prepare(sqliteHandle(db), select);
    if (!m_statement) {
        db.exec(select); // for the reason in the program's words
        m_error = db.errorText();
    }
}

RowReader::~RowReader()
{
    sqlite3_finalize(m_statement);
}

bool RowReader::next()
{
    if (!m_statement)
        return false;
    const int code = sqlite3_step(m_statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        m_error = refused(m_db);
    return code == SQLITE_ROW;
}

sqlite3_value *RowReader::value(int column) const
{
    return sqlite3_column_value(m_statement, column);
}

TableWriter::TableWriter(Database &target, const QString &table, const QStringList &columns)
    : m_target(target), m_query(target.sql())
{
    const QString text = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
        table, columns.join(u','), QStringList(columns.size(), u"?"_s).join(u','));
    if (!m_query.prepare(text)) {
        m_error = describeSqlError(m_query);
        return;
    }
    m_statement = prepare(sqliteHandle(target), text);
    if (!m_statement)
        m_error = refused(target);
}

TableWriter::~TableWriter()
{
    sqlite3_finalize(m_statement);
}

void TableWriter::bindNull(int column)
{
    sqlite3_bind_null(m_statement, column + 1);
}

void TableWriter::bindInteger(int column, qint64 value)
{
    sqlite3_bind_int64(m_statement, column + 1, value);
}

void TableWriter::bindValue(int column, sqlite3_value *value)
{
    sqlite3_bind_value(m_statement, column + 1, value);
}

void TableWriter::bind(int column, const QVariant &value)
{
    // The types QSqlQuery binds as they are; anything else goes as its text.
    if (boundAsNull(value)) {
        bindNull(column);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        sqlite3_bind_blob(m_statement, column + 1, bytes->constData(), int(bytes->size()),
                          SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Int:
    case QMetaType::Bool: sqlite3_bind_int(m_statement, column + 1, value.toInt()); break;
    case QMetaType::Double: sqlite3_bind_double(m_statement, column + 1, value.toDouble()); break;
    case QMetaType::UInt:
    case QMetaType::LongLong: bindInteger(column, value.toLongLong()); break;
    case QMetaType::QString:
        bindText(m_statement, column, *static_cast<const QString *>(value.constData()));
        break;
    default: bindText(m_statement, column, value.toString()); break;
    }
}

bool TableWriter::write()
{
    const int code = sqlite3_step(m_statement);
    if (code != SQLITE_DONE)
        m_lastFailure = refused(m_target);
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return code == SQLITE_DONE;
}

QString TableWriter::failure(const QVariantList &row)
{
    if (!m_target.run(u"SAVEPOINT korva_failed_row"_s))
        return m_lastFailure;
    for (qsizetype i = 0; i < row.size(); ++i)
        m_query.bindValue(int(i), row.at(i));
    const QString reason = m_query.exec() ? m_lastFailure : describeSqlError(m_query);
    m_target.run(u"ROLLBACK TO korva_failed_row"_s);
    m_target.run(u"RELEASE korva_failed_row"_s);
    return reason;
}

} // namespace korva::data

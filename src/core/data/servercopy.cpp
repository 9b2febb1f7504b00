#include "data/servercopy.h"

#include "data/schema.h"
#include "data/serverschema.h"
#include "data/values.h"

#include <QCryptographicHash>
#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace korva::data {

qint64 ServerCopyResult::rows() const
{
    qint64 total = 0;
    for (const CopiedTable &table : tables)
        total += table.fileRows;
    return total;
}

namespace {

// Rows per INSERT: few round trips, and far below the server's limit of
// 65535 values per statement even for the 36 columns of WorkOrders.
constexpr int kBatchRows = 250;
// Rows read back from the server at a time.
constexpr int kFetchRows = 5000;

const QString kNothingKept = u"Nothing was kept on the server; its database is as it was."_s;
const QString kCursor = u"korva_copy_check"_s;

// What a column holds, which decides how its values go to the server and how
// both sides are written for the comparison.
enum class Kind { Text, YesNo, Date, Integer, Number };

struct Column {
    QString fileName;   // as the file spells it
    QString serverName; // the same in lower case
    Kind kind = Kind::Text;
    qint64 least = 0; // Integer: the server type's range
    qint64 most = 0;
};

// Where a table's rows come from and in which order both sides read them.
struct TableSource {
    QString key;           // the column that numbers the rows; empty: none
    bool identity = false; // the server gives out the next numbers
    bool streets = false;  // in Streets.MDB, else in KORVA.MDB
};

std::optional<TableSource> sourceOf(const QString &table)
{
    if (table == u"Complaints"_s)
        return TableSource{u"Complaint_ID"_s, true, false};
    if (table == u"WorkOrders"_s)
        return TableSource{u"WO_Number"_s, true, false};
    if (table == u"Crews"_s)
        return TableSource{u"Code"_s, false, false};
    if (table == u"Config"_s)
        return TableSource{u"ID"_s, true, false};
    if (table == u"StreetList"_s)
        return TableSource{u"ID"_s, true, true};
    if (table == u"Priority"_s || table == u"Complaint_Status"_s)
        return TableSource{{}, false, false};
    return std::nullopt;
}

// Names come from the schema, never from a user, but are quoted all the same
// (identifiers cannot be bound).
QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

// A number in one form for both sides: whole numbers as integers, others in
// the shortest text that reads back as the same double.
QString numberText(double value)
{
    if (value == std::trunc(value) && std::abs(value) < 9.2e18)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

bool isDouble(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd" (at midnight), exactly; anything else
// (the server would also take "today" or "Jan 5") is not a stored date.
std::optional<QString> storedDate(const QString &text)
{
    if (!storedMomentOf(text).isValid())
        return std::nullopt;
    return text.size() == 10 ? text + u" 00:00:00"_s : text;
}

// A file's value as the text the server is sent (a Null as Null), which is
// also how the file's side of the comparison writes it. Fails, saying why,
// when the column on the server cannot hold it as it is.
bool toServerValue(const Column &column, const QVariant &value, QVariant *out, QString *why)
{
    if (value.typeId() == QMetaType::QByteArray) {
        *why = u"holds binary data, which KORVA never writes there"_s;
        return false;
    }
    switch (column.kind) {
    case Kind::Text:
        if (value.isNull()) {
            *out = nullText();
        } else if (isInteger(value)) {
            *out = QString::number(value.toLongLong());
        } else if (isDouble(value)) {
            *out = numberText(value.toDouble());
        } else {
            const QString text = value.toString();
            if (text.contains(QChar(u'\0'))) {
                *why = u"holds a text with a NUL character, which the server cannot store"_s;
                return false;
            }
            *out = text;
        }
        return true;
    case Kind::YesNo: {
        // Access wrote -1 for Yes: any number but 0 is Yes.
        bool number = isInteger(value) || isDouble(value);
        double flag = number ? value.toDouble() : 0;
        if (!value.isNull() && !number)
            flag = value.toString().toLongLong(&number);
        if (!number) {
            *why = value.isNull() ? u"is empty, but a Yes/No column needs 0 or 1"_s
                                  : u"is not a Yes/No value (0 or 1)"_s;
            return false;
        }
        *out = flag != 0 ? u"1"_s : u"0"_s;
        return true;
    }
    case Kind::Date: {
        if (value.isNull()) {
            *out = nullText();
            return true;
        }
        const std::optional<QString> date =
            value.typeId() == QMetaType::QString ? storedDate(value.toString()) : std::nullopt;
        if (!date) {
            *why = u"is not a date (yyyy-MM-dd HH:mm:ss)"_s;
            return false;
        }
        *out = *date;
        return true;
    }
    case Kind::Integer: {
        if (value.isNull()) {
            *out = nullText();
            return true;
        }
        bool whole = isInteger(value);
        qint64 number = whole ? value.toLongLong() : 0;
        if (isDouble(value)) {
            const double d = value.toDouble();
            whole = d == std::trunc(d) && std::abs(d) < 9.2e18;
            number = whole ? qint64(d) : 0;
        } else if (!whole) {
            number = value.toString().toLongLong(&whole);
        }
        if (!whole) {
            *why = u"is not a whole number"_s;
            return false;
        }
        if (number < column.least || number > column.most) {
            *why = u"is too large for the server's column"_s;
            return false;
        }
        *out = QString::number(number);
        return true;
    }
    case Kind::Number: {
        if (value.isNull()) {
            *out = nullText();
            return true;
        }
        if (isInteger(value)) {
            *out = QString::number(value.toLongLong());
            return true;
        }
        bool number = isDouble(value);
        const double d = number ? value.toDouble() : value.toString().toDouble(&number);
        if (!number || !std::isfinite(d)) {
            *why = u"is not a number"_s;
            return false;
        }
        *out = numberText(d);
        return true;
    }
    }
    return false;
}

// What the server gave back for a column, written as the file's side is.
QVariant fromServerValue(const Column &column, const QVariant &value)
{
    if (value.isNull())
        return nullText();
    switch (column.kind) {
    case Kind::Text:
    case Kind::Date: return value.toString();
    case Kind::YesNo: return value.toBool() ? u"1"_s : u"0"_s;
    case Kind::Integer: return QString::number(value.toLongLong());
    case Kind::Number: {
        const QString text = value.toString();
        bool whole = false;
        const qint64 number = text.toLongLong(&whole);
        return whole ? QString::number(number) : numberText(text.toDouble());
    }
    }
    return value.toString();
}

// How the server is asked for a column so that it comes back as text where
// its own type would lose something on the way (a timestamp in a daylight
// saving gap, a numeric's digits).
QString readExpression(const Column &column)
{
    const QString name = quoted(column.serverName);
    switch (column.kind) {
    case Kind::Date: return u"to_char("_s + name + u", 'YYYY-MM-DD HH24:MI:SS')"_s;
    case Kind::Text:
    case Kind::Number: return name + u"::text"_s;
    case Kind::YesNo:
    case Kind::Integer: return name;
    }
    return name;
}

// One row's canonical values, each with its length, so that no two different
// rows are written alike.
void appendValue(QByteArray &row, const QVariant &canonical)
{
    if (canonical.isNull()) {
        row += '\0';
        return;
    }
    const QByteArray bytes = canonical.toString().toUtf8();
    const quint32 size = qToBigEndian(quint32(bytes.size()));
    row += '\1';
    row.append(reinterpret_cast<const char *>(&size), sizeof size);
    row += bytes;
}

// The rows of one side in order: fed as they come when the table is read by
// its number, sorted first when it has none.
class TableSum
{
public:
    explicit TableSum(bool ordered) : m_ordered(ordered) {}

    void add(const QByteArray &row)
    {
        ++m_rows;
        if (m_ordered)
            m_hash.addData(row);
        else
            m_unordered << row;
    }
    qint64 rows() const { return m_rows; }
    QByteArray result()
    {
        std::sort(m_unordered.begin(), m_unordered.end());
        for (const QByteArray &row : std::as_const(m_unordered))
            m_hash.addData(row);
        m_unordered.clear();
        return m_hash.result();
    }

private:
    bool m_ordered;
    qint64 m_rows = 0;
    QList<QByteArray> m_unordered;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

QString shown(const QVariant &value)
{
    if (value.isNull())
        return u"(empty)"_s;
    QString text = value.toString();
    if (text.size() > 40)
        text = text.left(37) + u"..."_s;
    return u'"' + text + u'"';
}

// The server's columns of a table with their kinds, matched by name to the
// file's. Fails when either side has a column the other lacks: its values
// would be lost or made up.
bool matchColumns(Database &file, const QString &fileName, Database &server, const QString &table,
                  QList<Column> *columns, QString *error)
{
    SqlStatement statement(u"SELECT column_name, udt_name FROM information_schema.columns "
                           "WHERE table_schema = current_schema() AND table_name = "_s);
    statement.bind(table.toLower()).add(u" ORDER BY ordinal_position"_s);
    QSqlQuery query = server.exec(statement);
    if (!query.isActive()) {
        *error = server.errorText();
        return false;
    }
    QHash<QString, QString> serverTypes; // name -> type
    while (query.next())
        serverTypes.insert(query.value(0).toString(), query.value(1).toString());

    columns->clear();
    for (const QString &name : file.columnNames(table)) {
        Column column{name, name.toLower()};
        const QString type = serverTypes.take(column.serverName);
        if (type.isEmpty()) {
            *error = u"The column %1 of %2 in %3 has no place on the server: its table %2 has "
                     "no column of that name."_s.arg(name, table, fileName);
            return false;
        }
        if (type == u"text"_s || type == u"citext"_s || type == u"varchar"_s) {
            column.kind = Kind::Text;
        } else if (type == u"bool"_s) {
            column.kind = Kind::YesNo;
        } else if (type == u"timestamp"_s) {
            column.kind = Kind::Date;
        } else if (type == u"int2"_s || type == u"int4"_s || type == u"int8"_s) {
            column.kind = Kind::Integer;
            column.most = type == u"int2"_s   ? std::numeric_limits<qint16>::max()
                          : type == u"int4"_s ? std::numeric_limits<qint32>::max()
                                              : std::numeric_limits<qint64>::max();
            column.least = -column.most - 1;
        } else if (type == u"numeric"_s || type == u"float8"_s || type == u"float4"_s) {
            column.kind = Kind::Number;
        } else {
            *error = u"The column %1 of %2 has the type %3 on the server, which copy-to-server "
                     "does not know how to fill."_s.arg(column.serverName, table, type);
            return false;
        }
        *columns << column;
    }
    if (!serverTypes.isEmpty()) {
        QStringList extra = serverTypes.keys();
        extra.sort();
        *error = u"The table %1 on the server has columns that %2 lacks (%3); it was made by "
                 "another version of KORVA."_s.arg(table, fileName, extra.join(u", "_s));
        return false;
    }
    return true;
}

// Sends rows in INSERTs of kBatchRows rows, prepared once.
class RowWriter
{
public:
    RowWriter(Database &server, const QString &table, const QList<Column> &columns)
        : m_server(server), m_table(table), m_columns(int(columns.size()))
    {
        QStringList names;
        for (const Column &column : columns)
            names << quoted(column.serverName);
        m_head = u"INSERT INTO "_s + quoted(table.toLower()) + u" ("_s + names.join(u',') +
                 u") VALUES "_s;
        m_values.reserve(qsizetype(kBatchRows) * m_columns);
    }

    // Takes one row's values; sends them when a batch is full.
    bool add(const QVariantList &row, qint64 number, QString *error)
    {
        if (m_values.isEmpty())
            m_first = number;
        m_values += row;
        if (m_values.size() < qsizetype(kBatchRows) * m_columns)
            return true;
        return flush(error);
    }

    // Sends what is left.
    bool flush(QString *error)
    {
        const int rows = int(m_values.size() / m_columns);
        if (rows == 0)
            return true;
        std::optional<QSqlQuery> &query = rows == kBatchRows ? m_full : m_rest;
        if (!query && !prepare(query, rows, error))
            return false;
        for (int i = 0; i < m_values.size(); ++i)
            query->bindValue(i, m_values.at(i));
        if (!query->exec()) {
            const QString first = QString::number(m_first);
            *error = (rows == 1 ? u"The server refused row %1 of %2: %4"_s
                                : u"The server refused one of rows %1 to %3 of %2: %4"_s)
                         .arg(first, m_table, QString::number(m_first + rows - 1),
                              describeSqlError(*query, m_server.path()));
            return false;
        }
        m_values.clear();
        return true;
    }

private:
    bool prepare(std::optional<QSqlQuery> &query, int rows, QString *error)
    {
        QString row = u"("_s;
        for (int i = 0; i < m_columns; ++i)
            row += i == 0 ? u"?"_s : u",?"_s;
        row += u')';
        QStringList all(rows, row);
        QSqlQuery prepared(m_server.sql());
        if (!prepared.prepare(m_head + all.join(u','))) {
            *error = describeSqlError(prepared, m_server.path());
            return false;
        }
        query = std::move(prepared);
        return true;
    }

    Database &m_server;
    QString m_table;
    int m_columns;
    QString m_head;
    QVariantList m_values;
    qint64 m_first = 0;
    std::optional<QSqlQuery> m_full; // a batch of kBatchRows rows
    std::optional<QSqlQuery> m_rest; // the fewer rows at the end
};

// Reads a table of the file once, in order, sends its rows and adds them to
// the sum.
bool copyRows(Database &file, const QString &fileName, Database &server, const QString &table,
              const TableSource &source, const QList<Column> &columns, TableSum &sum,
              QString *error)
{
    QStringList names;
    qsizetype keyAt = -1;
    for (const Column &column : columns) {
        if (column.fileName.compare(source.key, Qt::CaseInsensitive) == 0)
            keyAt = names.size();
        names << quoted(column.fileName);
    }
    QString select = u"SELECT "_s + names.join(u',') + u" FROM "_s + quoted(table);
    if (!source.key.isEmpty())
        select += u" ORDER BY "_s + quoted(source.key);
    QSqlQuery rows = file.exec(select);
    if (!rows.isActive()) {
        *error = u"%1 could not be read from %2: %3"_s.arg(table, fileName, file.errorText());
        return false;
    }
    RowWriter writer(server, table, columns);
    QVariantList values;
    QByteArray encoded;
    qint64 number = 0;
    while (rows.next()) {
        ++number;
        values.clear();
        encoded.clear();
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = rows.value(i);
            QVariant sent;
            QString why;
            if (!toServerValue(columns.at(i), value, &sent, &why)) {
                const QString which = keyAt >= 0 && i != keyAt
                                          ? u" (%1 %2)"_s.arg(columns.at(keyAt).fileName,
                                                              rows.value(keyAt).toString())
                                          : QString();
                *error = u"%1 in %2, row %3%4, column %5: the value %6 %7."_s.arg(
                    table, fileName, QString::number(number), which, columns.at(i).fileName,
                    shown(value), why);
                return false;
            }
            appendValue(encoded, sent);
            values << sent;
        }
        sum.add(encoded);
        if (!writer.add(values, number, error))
            return false;
    }
    if (rows.lastError().isValid()) {
        *error = u"%1 could not be read from %2: %3"_s.arg(table, fileName,
                                                           describeSqlError(rows, file.path()));
        return false;
    }
    return writer.flush(error);
}

// The same for a whole table, summed on its own.
bool copyTable(Database &file, const QString &fileName, Database &server, const QString &table,
               const TableSource &source, const QList<Column> &columns, CopiedTable *copied,
               QString *error)
{
    TableSum sum(!source.key.isEmpty());
    if (!copyRows(file, fileName, server, table, source, columns, sum, error))
        return false;
    copied->fileRows = sum.rows();
    copied->fileSum = sum.result();
    return true;
}

// Reads a table back from the server (through a cursor, so that a big one
// is never held whole in memory) and sums it as the file's side was.
bool readBack(Database &server, const QString &table, const TableSource &source,
              const QList<Column> &columns, CopiedTable *copied, QString *error)
{
    QStringList expressions;
    for (const Column &column : columns)
        expressions << readExpression(column);
    QString select = u"SELECT "_s + expressions.join(u',') + u" FROM "_s + quoted(table.toLower());
    if (!source.key.isEmpty())
        select += u" ORDER BY "_s + quoted(source.key.toLower());
    if (!server.run(u"DECLARE "_s + kCursor + u" NO SCROLL CURSOR FOR "_s + select)) {
        *error = server.errorText();
        return false;
    }
    TableSum sum(!source.key.isEmpty());
    const QString fetch = u"FETCH FORWARD %1 FROM "_s.arg(kFetchRows) + kCursor;
    QByteArray encoded;
    for (;;) {
        QSqlQuery rows = server.exec(fetch);
        if (!rows.isActive()) {
            *error = server.errorText();
            return false;
        }
        qint64 fetched = 0;
        while (rows.next()) {
            ++fetched;
            encoded.clear();
            for (int i = 0; i < columns.size(); ++i)
                appendValue(encoded, fromServerValue(columns.at(i), rows.value(i)));
            sum.add(encoded);
        }
        if (fetched < kFetchRows)
            break;
    }
    if (!server.run(u"CLOSE "_s + kCursor)) {
        *error = server.errorText();
        return false;
    }
    copied->serverRows = sum.rows();
    copied->serverSum = sum.result();
    return true;
}

// The audit trail as it is copied: every column but the row number, which
// the server gives out anew (both files number theirs from 1). The moments
// are in UTC, which the copy's session keeps its time zone at.
const TableSource kTrailSource{u"ID"_s, false, false};

QList<Column> trailColumns()
{
    QList<Column> columns;
    for (const QString &name :
         {u"ChangedAt"_s, u"ChangedBy"_s, u"TableName"_s, u"RecordKey"_s, u"Action"_s,
          u"FieldName"_s, u"OldValue"_s, u"NewValue"_s, u"Via"_s})
        columns << Column{name, name.toLower(), name == u"ChangedAt"_s ? Kind::Date : Kind::Text};
    return columns;
}

// What the server already holds, or empty when it holds nothing of an
// office's own: the code tables as a new installation fills them count as
// nothing.
QString heldRecords(Database &server, QString *error)
{
    for (const QString &table : serverTables()) {
        const bool priority = table == u"Priority"_s;
        if (priority || table == u"Complaint_Status"_s) {
            QStringList held;
            QSqlQuery rows = server.exec(u"SELECT code, description::text FROM "_s +
                                         quoted(table.toLower()) + u" ORDER BY code"_s);
            if (!rows.isActive()) {
                *error = server.errorText();
                return {};
            }
            while (rows.next())
                held << rows.value(0).toString() + u'=' + rows.value(1).toString();
            QStringList fresh;
            for (int code = priority ? 1 : 0; code <= (priority ? 3 : 5); ++code)
                fresh << QString::number(code) + u'=' +
                             (priority ? priorityDescription(code) : statusDescription(code));
            if (!held.isEmpty() && held != fresh)
                return u"%1 holds codes of its own"_s.arg(table);
            continue;
        }
        const QVariant count =
            server.scalar(SqlStatement(u"SELECT count(*) FROM "_s + quoted(table.toLower())));
        if (!count.isValid()) {
            *error = server.errorText();
            return {};
        }
        if (count.toLongLong() > 0)
            return u"%1 holds %2 rows"_s.arg(table, count.toString());
    }
    return {};
}

// Sets a table's numbering on the server to go on after the highest number
// the file ever gave out (SQLite remembers the numbers of deleted rows too,
// and an old paper form may carry one).
bool continueNumbering(Database &file, Database &server, const QString &table, const QString &key,
                       QString *error)
{
    qint64 highest = 0;
    if (file.hasTable(u"sqlite_sequence"_s)) {
        SqlStatement given(u"SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"_s);
        given.values << table;
        highest = file.scalar(given).toLongLong();
    }
    const QVariant copied =
        server.scalar(SqlStatement(u"SELECT coalesce(max("_s + quoted(key.toLower()) +
                                   u"), 0) FROM "_s + quoted(table.toLower())));
    if (!copied.isValid()) {
        *error = server.errorText();
        return false;
    }
    highest = std::max(highest, copied.toLongLong());
    SqlStatement next(u"SELECT setval(pg_get_serial_sequence(?, ?), ?, false)"_s);
    next.values << table.toLower() << key.toLower() << highest + 1;
    if (!server.scalar(next).isValid()) {
        *error = u"The numbering of %1 could not be set to go on after %2: %3"_s.arg(
            table, QString::number(highest), server.errorText());
        return false;
    }
    return true;
}

// Takes the search indexes off the tables (those that keep no rule, unlike
// a primary key or a unique column), giving back the statements that make
// them again: one built from all the rows at once is made many times faster
// than one grown row by row.
bool setIndexesAside(Database &server, const QStringList &tables, QStringList *remake,
                     QString *error)
{
    for (const QString &table : tables) {
        SqlStatement indexes(
            u"SELECT c.relname, pg_get_indexdef(c.oid) FROM pg_index x "
            "JOIN pg_class c ON c.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
            "WHERE NOT x.indisunique AND t.relname = ? AND t.relnamespace = "
            "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) ORDER BY 1"_s);
        indexes.values << table.toLower();
        QSqlQuery rows = server.exec(indexes);
        if (!rows.isActive()) {
            *error = server.errorText();
            return false;
        }
        QStringList names;
        while (rows.next()) {
            names << rows.value(0).toString();
            *remake << rows.value(1).toString();
        }
        for (const QString &name : std::as_const(names)) {
            if (!server.run(u"DROP INDEX "_s + quoted(name))) {
                *error = server.errorText();
                return false;
            }
        }
    }
    return true;
}

// Tables of a file that KORVA does not know, which the copy leaves behind.
QStringList otherTables(Database &file, const QString &fileName, const QStringList &known)
{
    QStringList others;
    QSqlQuery rows = file.exec(u"SELECT name FROM sqlite_master WHERE type = 'table' AND "
                               "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"_s);
    while (rows.next()) {
        const QString name = rows.value(0).toString();
        if (!known.contains(name, Qt::CaseInsensitive))
            others << fileName + u':' + name;
    }
    return others;
}

} // namespace

ServerCopyResult copyToServer(const QString &folder, Database &server)
{
    ServerCopyResult result;
    if (server.engine() != Engine::PostgreSQL) {
        result.error = u"%1 is not a database server."_s.arg(server.path());
        return result;
    }
    Database korva;
    Database streets;
    if (!korva.open(korvaPath(folder), Database::OpenMode::ExistingReadOnly)) {
        result.error = korva.errorText();
        return result;
    }
    if (!streets.open(streetsPath(folder), Database::OpenMode::ExistingReadOnly)) {
        result.error = streets.errorText();
        return result;
    }
    const QString korvaName = u"KORVA.MDB"_s;
    const QString streetsName = u"Streets.MDB"_s;
    const QStringList tables = serverTables();
    for (const QString &table : tables) {
        const std::optional<TableSource> source = sourceOf(table);
        if (!source) {
            result.error =
                u"copy-to-server does not know where the table %1 comes from."_s.arg(table);
            return result;
        }
        Database &file = source->streets ? streets : korva;
        if (!file.hasTable(table)) {
            result.error = u"The database file %1 has no table %2."_s.arg(file.path(), table);
            return result;
        }
    }
    // The history goes along (see below); other tables stay behind.
    const QStringList known = tables + QStringList{u"AuditTrail"_s};
    result.skipped =
        otherTables(korva, korvaName, known) + otherTables(streets, streetsName, known);

    // One snapshot of each file, even if a desk still writes to it meanwhile.
    korva.run(u"BEGIN"_s);
    streets.run(u"BEGIN"_s);

    QString error;
    const auto fail = [&](const QString &why) {
        server.rollback();
        result.error = why + u' ' + kNothingKept;
        return result;
    };
    if (!server.beginTransaction()) {
        result.error = server.errorText();
        return result;
    }
    // The copied rows are the files' records moved, not changes made to them.
    // The history's moments are in UTC: the session writes and reads them so
    // (the tables' own dates have no time zone, so they are not affected).
    if (!server.run(u"SET LOCAL korva.audit = 'off'"_s) ||
        !server.run(u"SET LOCAL TIME ZONE 'UTC'"_s))
        return fail(server.errorText());
    if (!hasKorvaTables(server)) {
        if (!createServerSchemaInTransaction(server, &error))
            return fail(u"KORVA's tables could not be made on the server: "_s + error);
        result.createdTables = true;
    } else {
        QStringList missing;
        for (const QString &table : tables) {
            if (!server.hasTable(table))
                missing << table;
        }
        if (!missing.isEmpty())
            return fail(u"The server database holds some of KORVA's tables but not %1; use an "
                        "empty database."_s.arg(missing.join(u", "_s)));
    }
    // Nobody else writes into these tables until the copy is kept or undone.
    QStringList locked;
    for (const QString &table : tables)
        locked << quoted(table.toLower());
    if (!server.run(u"LOCK TABLE "_s + locked.join(u", "_s) + u" IN EXCLUSIVE MODE"_s))
        return fail(server.errorText());
    const QString held = heldRecords(server, &error);
    if (!error.isEmpty())
        return fail(error);
    if (!held.isEmpty()) {
        server.rollback();
        result.error = u"The server database already holds records; copy-to-server only fills "
                       "an empty one (%1). Nothing was changed."_s.arg(held);
        return result;
    }
    // The files' own code tables take the place of a new installation's.
    if (!server.run(u"DELETE FROM priority"_s) || !server.run(u"DELETE FROM complaint_status"_s))
        return fail(server.errorText());

    QStringList indexes;
    if (!setIndexesAside(server, tables, &indexes, &error))
        return fail(error);

    QList<CopiedTable> copiedTables;
    QList<QList<Column>> columnsOf;
    for (const QString &table : tables) {
        const TableSource source = *sourceOf(table);
        Database &file = source.streets ? streets : korva;
        const QString &fileName = source.streets ? streetsName : korvaName;
        QList<Column> columns;
        if (!matchColumns(file, fileName, server, table, &columns, &error))
            return fail(error);
        CopiedTable copied;
        copied.name = table;
        if (!copyTable(file, fileName, server, table, source, columns, &copied, &error))
            return fail(error);
        if (source.identity && !continueNumbering(file, server, table, source.key, &error))
            return fail(error);
        copiedTables << copied;
        columnsOf << columns;
    }
    // The history of the records goes with them, after any the server has.
    CopiedTable trail;
    trail.name = u"AuditTrail"_s;
    {
        const QVariant before = server.scalar(SqlStatement(u"SELECT count(*) FROM audittrail"_s));
        if (!before.isValid())
            return fail(server.errorText());
        if (before.toLongLong() > 0)
            return fail(u"The server database already holds a history of changes; "
                        "copy-to-server only fills an empty one."_s);
        TableSum sum(true);
        for (const auto &[file, fileName] :
             {std::pair<Database *, QString>{&korva, korvaName},
              std::pair<Database *, QString>{&streets, streetsName}}) {
            if (file->hasTable(u"AuditTrail"_s) &&
                !copyRows(*file, fileName, server, u"AuditTrail"_s, kTrailSource, trailColumns(),
                          sum, &error))
                return fail(error);
        }
        trail.fileRows = sum.rows();
        trail.fileSum = sum.result();
    }
    korva.rollback();
    streets.rollback();
    // Room to sort a big table's index in memory, for this transaction only.
    server.run(u"SET LOCAL maintenance_work_mem = '256MB'"_s);
    for (const QString &statement : std::as_const(indexes)) {
        if (!server.run(statement))
            return fail(u"The search indexes could not be made again: "_s + server.errorText());
    }

    bool same = true;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (!readBack(server, tables.at(i), *sourceOf(tables.at(i)), columnsOf.at(i),
                      &copiedTables[i], &error))
            return fail(u"The copy could not be read back for the comparison: "_s + error);
        same = same && copiedTables.at(i).same();
    }
    if (!readBack(server, u"AuditTrail"_s, kTrailSource, trailColumns(), &trail, &error))
        return fail(u"The copy could not be read back for the comparison: "_s + error);
    same = same && trail.same();
    copiedTables << trail;
    result.tables = copiedTables;
    if (!same)
        return fail(u"The server's copy differs from the files."_s);
    // Fresh statistics, so the first searches on the server are planned for
    // the tables as they now are.
    for (const QString &table : tables) {
        if (!server.run(u"ANALYZE "_s + quoted(table.toLower())))
            return fail(server.errorText());
    }
    if (!server.commit())
        return fail(u"The server did not keep the copy: "_s + server.errorText());
    result.ok = true;
    // Rows written in one transaction are not yet known to be visible to
    // all: until a vacuum marks their pages, every count reads the table
    // itself (a count of 45,000 complaints took 0.23 s instead of 0.02 s).
    for (const QString &table : tables) {
        if (!server.run(u"VACUUM "_s + quoted(table.toLower()))) {
            result.tidyError = server.errorText();
            break;
        }
    }
    return result;
}

} // namespace korva::data

#include "data/recordsource.h"

#include "data/values.h"

#include <QSqlField>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::data {

RecordSource::RecordSource(Database *db, QString table, QString keyColumn)
    : m_db(db), m_table(std::move(table)), m_keyColumn(std::move(keyColumn))
{
}

bool RecordSource::open(const SqlStatement &select)
{
    m_select = select;
    return refresh();
}

bool RecordSource::openKey(const QVariant &key)
{
    SqlStatement select(u"SELECT * FROM "_s + m_table + u" WHERE "_s + m_keyColumn + u"="_s);
    select.bind(key);
    return open(select);
}

bool RecordSource::refresh()
{
    m_error.clear();
    QSqlQuery query = m_db->exec(m_select);
    if (!query.isActive()) {
        m_error = m_db->errorText();
        m_hasRow = false;
        m_isNew = false;
        m_changed.clear();
        return false;
    }
    return loadFrom(query);
}

bool RecordSource::loadFrom(QSqlQuery &query)
{
    m_changed.clear();
    m_isNew = false;
    m_readAt = QDateTime::currentDateTime();
    if (query.next()) {
        m_row = query.record();
        m_hasRow = true;
    } else {
        m_row = query.record();
        m_hasRow = false;
    }
    m_original = m_row;
    return true;
}

bool RecordSource::reload()
{
    if (m_isNew) {
        // A pending new row has nothing stored to read back: its edits go.
        addNew();
        return true;
    }
    if (!m_hasRow) {
        m_changed.clear();
        return true;
    }
    const QVariant currentKey = key();
    SqlStatement select(u"SELECT * FROM "_s + m_table + u" WHERE "_s + m_keyColumn + u"="_s);
    select.bind(currentKey);
    QSqlQuery query = m_db->exec(select);
    if (!query.isActive()) {
        m_error = m_db->errorText();
        return false;
    }
    return loadFrom(query);
}

bool RecordSource::readStored(const QStringList &columns)
{
    m_error.clear();
    if (!m_hasRow || m_isNew || columns.isEmpty())
        return false;
    SqlStatement select(u"SELECT "_s + columns.join(u',') + u" FROM "_s + m_table + u" WHERE "_s +
                        m_keyColumn + u"="_s);
    select.bind(m_original.value(m_keyColumn));
    QSqlQuery query = m_db->exec(select);
    if (!query.isActive()) {
        m_error = m_db->errorText();
        return false;
    }
    if (!query.next())
        return false;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int index = m_original.indexOf(columns.at(i));
        if (index < 0)
            continue;
        m_original.setValue(index, query.value(int(i)));
        if (!m_changed.contains(index))
            m_row.setValue(index, query.value(int(i)));
    }
    return true;
}

QVariant RecordSource::key() const
{
    return value(m_keyColumn);
}

QSqlRecord RecordSource::emptyRecord()
{
    QSqlRecord record = m_db->tableRecord(m_table);
    // Yes/No columns start as No, as the engine's defaults give them.
    SqlStatement columns(u"PRAGMA table_info("_s + m_table + u")"_s);
    if (m_db->engine() == Engine::PostgreSQL) {
        columns = SqlStatement(u"SELECT ordinal_position, column_name, data_type, "
                               "is_nullable, CASE WHEN column_default = 'false' THEN '0' "
                               "ELSE column_default END FROM information_schema.columns "
                               "WHERE table_schema = current_schema() AND table_name = lower("_s);
        columns.bind(m_table).add(u")"_s);
    }
    QSqlQuery info = m_db->exec(columns);
    while (info.next()) {
        const QString name = info.value(1).toString();
        const QVariant defaultValue = info.value(4);
        const int index = record.indexOf(name);
        if (index < 0)
            continue;
        if (!defaultValue.isNull() && defaultValue.toString() == u"0"_s)
            record.setValue(index, 0);
        else
            record.setNull(index);
    }
    return record;
}

void RecordSource::addNew()
{
    m_row = emptyRecord();
    m_original = m_row;
    m_changed.clear();
    m_hasRow = true;
    m_isNew = true;
}

void RecordSource::cancelUpdate()
{
    if (m_isNew) {
        m_isNew = false;
        m_hasRow = false;
        m_row = m_original = emptyRecord();
        m_changed.clear();
        return;
    }
    m_row = m_original;
    m_changed.clear();
}

QVariant RecordSource::value(const QString &column) const
{
    const int index = m_row.indexOf(column);
    if (index < 0 || !m_hasRow)
        return {};
    return m_row.value(index);
}

bool RecordSource::hasColumn(const QString &column) const
{
    return m_row.indexOf(column) >= 0;
}

void RecordSource::setValue(const QString &column, const QVariant &value)
{
    const int index = m_row.indexOf(column);
    if (index < 0 || !m_hasRow)
        return;
    const QVariant before = m_original.value(index);
    m_row.setValue(index, value);
    const bool same =
        (before.isNull() && value.isNull()) ||
        (!before.isNull() && !value.isNull() && before.toString() == value.toString());
    if (same && !m_isNew)
        m_changed.remove(index);
    else
        m_changed.insert(index);
}

bool RecordSource::update()
{
    m_error.clear();
    m_changedElsewhere = false;
    if (!m_hasRow)
        return true;
    if (m_isNew) {
        QStringList names;
        SqlStatement insert(u"INSERT INTO "_s + m_table + u" ("_s);
        QVariantList values;
        for (int index : std::as_const(m_changed)) {
            names << m_row.fieldName(index);
            values << m_row.value(index);
        }
        if (names.isEmpty()) {
            insert = SqlStatement(u"INSERT INTO "_s + m_table + u" DEFAULT VALUES"_s);
        } else {
            insert.add(names.join(u','));
            insert.add(u") VALUES ("_s);
            for (int i = 0; i < values.size(); ++i) {
                if (i)
                    insert.add(u","_s);
                insert.bind(values[i]);
            }
            insert.add(u")"_s);
        }
        // A server gives the new number back with the row; SQLite tells it after.
        const bool returning = m_db->engine() == Engine::PostgreSQL;
        if (returning)
            insert.add(u" RETURNING "_s + m_keyColumn);
        QSqlQuery query = m_db->exec(insert);
        if (!query.isActive()) {
            m_error = m_db->errorText();
            return false;
        }
        const QVariant newKey =
            returning ? (query.next() ? query.value(0) : QVariant()) : query.lastInsertId();
        query.finish();
        m_isNew = false;
        m_hasRow = true;
        m_row.setValue(m_keyColumn, newKey);
        m_changed.clear();
        return reload();
    }
    if (m_changed.isEmpty())
        return true;
    SqlStatement update(u"UPDATE "_s + m_table + u" SET "_s);
    bool first = true;
    for (int index : std::as_const(m_changed)) {
        if (!first)
            update.add(u","_s);
        first = false;
        update.add(m_row.fieldName(index) + u"="_s).bind(m_row.value(index));
    }
    update.add(u" WHERE "_s + m_keyColumn + u"="_s).bind(m_original.value(m_keyColumn));
    requireUnchanged(update);
    {
        QSqlQuery query = m_db->exec(update);
        if (!query.isActive()) {
            m_error = m_db->errorText();
            return false;
        }
        if (query.numRowsAffected() == 0) {
            m_changedElsewhere = true;
            m_error = describeOtherChange();
            return false;
        }
    }
    m_original = m_row;
    m_changed.clear();
    return true;
}

void RecordSource::requireUnchanged(SqlStatement &statement) const
{
    // Every column as it was read. Text compares letter for letter (a change
    // of case is a change), everything else by value.
    const bool server = m_db->engine() == Engine::PostgreSQL;
    for (int i = 0; i < m_original.count(); ++i) {
        const QString column = m_original.fieldName(i);
        if (column.compare(m_keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        const QVariant value = m_original.value(i);
        if (server) {
            const bool text = m_original.field(i).metaType().id() == QMetaType::QString;
            statement
                .add(u" AND "_s + column + (text ? u"::text"_s : QString()) +
                     u" IS NOT DISTINCT FROM "_s)
                .bind(value);
        } else {
            statement.add(u" AND "_s + column + u" IS "_s).bind(value).add(u" COLLATE BINARY"_s);
        }
    }
}

QString RecordSource::describeOtherChange()
{
    const QString since = m_readAt.toString(u"h:mm AP"_s);
    SqlStatement now(u"SELECT * FROM "_s + m_table + u" WHERE "_s + m_keyColumn + u"="_s);
    now.bind(m_original.value(m_keyColumn));
    QSqlQuery query = m_db->exec(now);
    if (query.isActive() && !query.next())
        return u"It was deleted at another desk after you opened it at %1."_s.arg(since);
    QString text = u"It was changed at another desk after you opened it at %1."_s.arg(since);
    // The complaints carry the moment of their last save.
    if (query.isValid()) {
        const int stamp = query.record().indexOf(u"LastUpDated"_s);
        if (const QDateTime saved = stamp >= 0 ? toDateTime(query.value(stamp)) : QDateTime();
            saved.isValid())
            text += u" It was saved there on %1."_s.arg(saved.toString(u"M/d/yyyy h:mm AP"_s));
    }
    return text;
}

bool RecordSource::remove()
{
    m_error.clear();
    if (!m_hasRow || m_isNew) {
        cancelUpdate();
        return true;
    }
    SqlStatement statement(u"DELETE FROM "_s + m_table + u" WHERE "_s + m_keyColumn + u"="_s);
    statement.bind(m_original.value(m_keyColumn));
    if (!m_db->run(statement)) {
        m_error = m_db->errorText();
        return false;
    }
    m_hasRow = false;
    m_changed.clear();
    return true;
}

} // namespace korva::data

#include "streets/streetstore.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace korva::streets {

namespace {

// The rows holding exactly this name (any case).
data::SqlStatement findStreet(const QString &name)
{
    data::SqlStatement statement(u"SELECT StreetName FROM StreetList WHERE StreetName="_s);
    statement.bind(name);
    return statement;
}

data::SqlStatement insertStreet(const QString &name)
{
    data::SqlStatement statement(u"INSERT INTO StreetList (StreetName) VALUES ("_s);
    statement.bind(name).add(u")"_s);
    return statement;
}

} // namespace

data::Result StreetStore::names(QStringList *names)
{
    names->clear();
    QSqlQuery rows = m_streets.exec(
        data::SqlStatement(u"SELECT StreetName FROM StreetList ORDER BY StreetName"_s));
    if (!rows.isActive())
        return data::Result::failure(m_streets.errorText());
    while (rows.next())
        *names << rows.value(0).toString();
    return data::Result::success();
}

data::Result StreetStore::findListed(const QString &name, std::optional<QString> *listed)
{
    *listed = std::nullopt;
    data::SqlStatement find(
        u"SELECT StreetName FROM StreetList WHERE upper(trim(StreetName))=upper("_s);
    find.bind(name.trimmed()).add(u")"_s);
    QSqlQuery rows = m_streets.exec(find);
    if (!rows.isActive())
        return data::Result::failure(m_streets.errorText());
    if (rows.next())
        *listed = rows.value(0).toString();
    return data::Result::success();
}

data::Result StreetStore::contains(const QString &name, bool *onFile)
{
    QSqlQuery found = m_streets.exec(findStreet(name));
    if (!found.isActive()) {
        *onFile = false;
        return data::Result::failure(m_streets.errorText());
    }
    *onFile = found.next();
    return data::Result::success();
}

data::Result StreetStore::add(const QString &name)
{
    if (!m_streets.run(insertStreet(name)))
        return data::Result::failure(m_streets.errorText());
    return data::Result::success();
}

data::Result StreetStore::remove(qint64 id)
{
    data::SqlStatement statement(u"DELETE FROM StreetList WHERE ID="_s);
    statement.bind(id);
    if (!m_streets.run(statement))
        return data::Result::failure(m_streets.errorText());
    return data::Result::success();
}

data::SqlStatement StreetStore::matching(const QString &prefix)
{
    data::SqlStatement statement(u"SELECT ID, StreetName FROM StreetList WHERE StreetName LIKE "_s);
    statement.bind(data::likeLiteral(prefix) + u'%').add(u" ESCAPE '\\' ORDER BY StreetName"_s);
    return statement;
}

// ---------------------------------------------------------------- Batch

StreetStore::Batch::Batch(data::Database &streets)
    : m_lookup(streets.sql()), m_insert(streets.sql())
{
    m_lookup.setForwardOnly(true);
}

data::Result StreetStore::Batch::prepare()
{
    if (m_lookup.prepare(findStreet({}).text) && m_insert.prepare(insertStreet({}).text))
        return data::Result::success();
    return data::Result::failure(
        data::describeSqlError(m_lookup.lastError().isValid() ? m_lookup : m_insert));
}

data::Result StreetStore::Batch::contains(const QString &name, bool *onFile)
{
    m_lookup.bindValue(0, name);
    if (!m_lookup.exec()) {
        *onFile = false;
        return data::Result::failure(data::describeSqlError(m_lookup));
    }
    *onFile = m_lookup.next();
    m_lookup.finish();
    return data::Result::success();
}

data::Result StreetStore::Batch::add(const QString &name)
{
    m_insert.bindValue(0, name);
    if (!m_insert.exec())
        return data::Result::failure(data::describeSqlError(m_insert));
    return data::Result::success();
}

void StreetStore::Batch::finish()
{
    m_lookup = QSqlQuery();
    m_insert = QSqlQuery();
}

} // namespace korva::streets

#include "streets/streetstore.h"

#include "data/values.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

namespace korva::streets {

namespace {

// The rows holding exactly this name (any case).
data::SqlStatement findStreet(const QString &name)
{
    data::SqlStatement statement(u"SELECT "_s + column::streetName + u" FROM StreetList WHERE "_s +
                                 column::streetName + u"="_s);
    statement.bind(name);
    return statement;
}

data::SqlStatement insertStreet(const QString &name)
{
    data::SqlStatement statement(u"INSERT INTO StreetList ("_s + column::streetName +
                                 u") VALUES ("_s);
    statement.bind(name).add(u")"_s);
    return statement;
}

} // namespace

data::Result StreetStore::names(QStringList *names)
{
    names->clear();
    QSqlQuery rows = m_streets.exec(data::SqlStatement(u"SELECT "_s + column::streetName +
                                                       u" FROM StreetList ORDER BY "_s +
                                                       data::naturalOrder(column::streetName)));
    if (!rows.isActive())
        return data::Result::failure(m_streets.errorText());
    while (rows.next())
        *names << rows.value(0).toString();
    return data::Result::success();
}

data::Result StreetStore::count(qint64 *streets)
{
    *streets = 0;
    const QVariant counted =
        m_streets.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM StreetList"_s));
    if (!counted.isValid())
        return data::Result::failure(m_streets.errorText());
    *streets = counted.toLongLong();
    return data::Result::success();
}

data::Result StreetStore::findListed(const QString &name, std::optional<QString> *listed)
{
    *listed = std::nullopt;
    data::SqlStatement find(u"SELECT "_s + column::streetName +
                            u" FROM StreetList WHERE upper(trim("_s + column::streetName +
                            u"))=upper("_s);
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
    data::SqlStatement statement(u"DELETE FROM StreetList WHERE "_s + column::id + u"="_s);
    statement.bind(id);
    if (!m_streets.run(statement))
        return data::Result::failure(m_streets.errorText());
    return data::Result::success();
}

data::SqlStatement StreetStore::matching(const QString &prefix)
{
    data::SqlStatement statement(u"SELECT "_s + column::id + u", "_s + column::streetName +
                                 u" FROM StreetList WHERE "_s + column::streetName + u" LIKE "_s);
    statement.bind(data::likeLiteral(prefix) + u'%')
        .add(u" ESCAPE '\\' ORDER BY "_s + data::naturalOrder(column::streetName));
    return statement;
}

data::Result StreetStore::use(const QString &folder, const QString &street, StreetUse *use)
{
    *use = {};
    data::Database korva;
    if (!data::openKorva(korva, folder, data::Database::OpenMode::ExistingReadOnly))
        return data::Result::failure(korva.errorText());
    // The rows of one table that name the street: in all, and those open.
    auto count = [&](const QString &table, const QString &open, qint64 *all, qint64 *opened) {
        data::SqlStatement counts(u"SELECT COUNT(*),COALESCE(SUM(CASE WHEN "_s + open +
                                  u" THEN 1 ELSE 0 END),0) FROM "_s + table + u" WHERE Street="_s);
        counts.bind(street);
        QSqlQuery row = korva.exec(counts);
        if (!row.isActive() || !row.next())
            return false;
        *all = row.value(0).toLongLong();
        *opened = row.value(1).toLongLong();
        return true;
    };
    if (!count(u"Complaints"_s, u"Status='0'"_s, &use->complaints, &use->openComplaints) ||
        !count(u"WorkOrders"_s, u"NOT Completed"_s, &use->workOrders, &use->openWorkOrders))
        return data::Result::failure(korva.errorText());
    return data::Result::success();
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

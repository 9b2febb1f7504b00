#include "inventory/inventorystore.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::inventory {

namespace {

// A tree from a row of treeSearchStatement() or streetTreesStatement().
FoundTree treeOf(const QSqlQuery &row)
{
    return foundTree({listedValue(row.value(0)), listedValue(row.value(1)),
                      listedValue(row.value(2)), listedValue(row.value(3)),
                      listedValue(row.value(4)), listedValue(row.value(5))});
}

// A partial index of the rows still without a value in the column.
bool indexNulls(data::Database &pelo, const QString &name, const QString &column)
{
    return pelo.run(u"CREATE INDEX IF NOT EXISTS "_s + name + u" ON Inventory ("_s + column +
                    u") WHERE "_s + column + u" IS NULL"_s);
}

} // namespace

data::Result InventoryStore::prepare()
{
    // Room for the street index and more: a search steps through the whole
    // index, which should not have to come from the file each time.
    m_pelo.run(u"PRAGMA cache_size=-16384"_s);
    if (indexNulls(m_pelo, u"ixInventoryNoNumber"_s, column::addressNumber) &&
        indexNulls(m_pelo, u"ixInventoryNoAddress"_s, column::address))
        return data::Result::success();
    return data::Result::failure(m_pelo.errorText());
}

data::Result InventoryStore::tidy()
{
    for (const data::SqlStatement &statement : tidyStatements()) {
        if (!m_pelo.run(statement))
            return data::Result::failure(m_pelo.errorText());
    }
    return data::Result::success();
}

data::Result InventoryStore::findTrees(const TreeSearch &search, QList<FoundTree> *trees)
{
    trees->clear();
    QSqlQuery rows = m_pelo.exec(treeSearchStatement(search));
    if (!rows.isActive())
        return data::Result::failure(m_pelo.errorText());
    while (rows.next())
        trees->append(treeOf(rows));
    if (rows.lastError().isValid()) {
        trees->clear();
        return data::Result::failure(data::describeSqlError(rows));
    }
    return data::Result::success();
}

bool TreeReader::streetIndexServesWalk()
{
    QSqlQuery plan = m_pelo.exec(streetStepPlanStatement());
    bool searched = false;
    while (plan.next()) {
        const QString step = plan.value(3).toString();
        if (!step.startsWith(u"SEARCH"_s) || step.contains(u"TEMP B-TREE"_s))
            return false;
        searched = true;
    }
    return searched;
}

data::Result TreeReader::start(const TreeSearch &search)
{
    finish();
    m_search = search;
    // An empty street is in every street: the one walk in street order is the way.
    m_byStreet = !search.street.trimmed().isEmpty() && streetIndexServesWalk();
    if (!m_byStreet) {
        m_rows = m_pelo.exec(treeSearchStatement(search));
        if (!m_rows.isActive())
            return data::Result::failure(m_pelo.errorText());
        m_atEnd = false;
        return data::Result::success();
    }
    {
        QSqlQuery streets = m_pelo.exec(matchingStreetsStatement(search));
        if (!streets.isActive())
            return data::Result::failure(m_pelo.errorText());
        while (streets.next())
            m_streets << streets.value(0).toString();
        if (streets.lastError().isValid()) {
            m_streets.clear();
            return data::Result::failure(data::describeSqlError(streets));
        }
    }
    // One statement for every street, prepared once.
    m_rows = QSqlQuery(m_pelo.sql());
    m_rows.setForwardOnly(true);
    if (!m_rows.prepare(streetTreesStatement(search, QString()).text)) {
        const QString error = data::describeSqlError(m_rows);
        finish();
        return data::Result::failure(error);
    }
    m_atEnd = false;
    return nextStreet();
}

data::Result TreeReader::nextStreet()
{
    if (m_streets.isEmpty()) {
        finish();
        return data::Result::success();
    }
    const data::SqlStatement street = streetTreesStatement(m_search, m_streets.takeFirst());
    for (qsizetype i = 0; i < street.values.size(); ++i)
        m_rows.bindValue(int(i), street.values.at(i));
    if (!m_rows.exec()) {
        const QString error = data::describeSqlError(m_rows);
        finish();
        return data::Result::failure(error);
    }
    return data::Result::success();
}

data::Result TreeReader::fetch(int count, QList<FoundTree> *trees)
{
    for (int fetched = 0; fetched < count && !m_atEnd;) {
        if (m_rows.next()) {
            trees->append(treeOf(m_rows));
            ++fetched;
            continue;
        }
        if (m_rows.lastError().isValid()) {
            const QString error = data::describeSqlError(m_rows);
            finish();
            return data::Result::failure(error);
        }
        if (!m_byStreet) {
            finish();
            break;
        }
        if (const data::Result next = nextStreet(); !next)
            return next;
    }
    return data::Result::success();
}

void TreeReader::finish()
{
    m_rows = QSqlQuery();
    m_streets.clear();
    m_atEnd = true;
}

} // namespace korva::inventory

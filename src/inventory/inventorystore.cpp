/*
 * Runs the inventory's statements on the database it was given. prepare adds two partial indexes,
 * tidy fills missing values, and findTrees turns each result row into a FoundTree. On failure each
 * returns the database's error text.
 */
#include "inventory/inventorystore.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::inventory {

data::Result InventoryStore::prepare()
{
    // The second index is tried only once the first is made, so a failure carries the error of
    // whichever one failed first.
    if (m_pelo.run(u"CREATE INDEX IF NOT EXISTS ixInventoryNoNumber ON Inventory "
                   "(Address_Number) WHERE Address_Number IS NULL"_s) &&
        m_pelo.run(u"CREATE INDEX IF NOT EXISTS ixInventoryNoAddress ON Inventory "
                   "(Address) WHERE Address IS NULL"_s))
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
        trees->append(foundTree(rows.value(0), rows.value(1), rows.value(2), rows.value(3),
                                rows.value(5), rows.value(4)));
    // An error met while stepping through the rows discards the partial list, so the caller never
    // gets only some of the trees.
    if (rows.lastError().isValid()) {
        trees->clear();
        return data::Result::failure(data::describeSqlError(rows));
    }
    return data::Result::success();
}

} // namespace korva::inventory

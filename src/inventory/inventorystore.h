#pragma once

#include "data/database.h"
#include "data/result.h"
#include "inventory/treesearch.h"

#include <QList>

namespace korva::inventory {

// What the inventory search runs on the companion inventory PELO.MDB (opened
// by openInventory()); the statements come from treesearch.h. A failure
// gives the engine's reason in words, which the caller puts under its own
// first line.
class InventoryStore
{
public:
    explicit InventoryStore(data::Database &pelo) : m_pelo(pelo) {}

    // Gives the inventory two partial indexes, of the rows still without a
    // house number and of those without a street (none once tidied), so the
    // tidying that precedes every search finds its rows without reading the
    // whole table. Fails when they cannot be made (a read-only file): the
    // tidying then reads the table, which is slower but gives the same result.
    data::Result prepare();

    // Gives a row without a house number or a street one blank instead (so
    // that a search by an empty street finds it). Fails on a read-only
    // stand-in: the search itself still works, but misses rows without a street.
    data::Result tidy();

    // The trees of a search, in the order of treeSearchStatement().
    data::Result findTrees(const TreeSearch &search, QList<FoundTree> *trees);

private:
    data::Database &m_pelo;
};

} // namespace korva::inventory

#pragma once

#include "data/database.h"
#include "data/result.h"
#include "inventory/treesearch.h"

#include <QList>
#include <QSqlQuery>
#include <QStringList>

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
    // The connection also gets room to keep the street index in memory.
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

// A search read as a list shows it: the first trees at once, more when asked
// for. The trees and their order are those of InventoryStore::findTrees().
// Street by street when the inventory's street index allows it (see
// matchingStreetsStatement()), so the first trees of a street late in the
// order come without a walk past every tree before them; otherwise the one
// statement of the search, read as far as asked.
//
// An unfinished search holds a statement on the inventory: finish() it (or
// start another) before the inventory is written or closed.
class TreeReader
{
public:
    explicit TreeReader(data::Database &pelo) : m_pelo(pelo) {}

    data::Result start(const TreeSearch &search);
    // Appends up to count more trees of the search.
    data::Result fetch(int count, QList<FoundTree> *trees);
    bool atEnd() const { return m_atEnd; }
    void finish();

private:
    bool streetIndexServesWalk();
    data::Result nextStreet();

    data::Database &m_pelo;
    TreeSearch m_search;
    QSqlQuery m_rows;
    QStringList m_streets; // street by street: those still to read
    bool m_byStreet = false;
    bool m_atEnd = true;
};

} // namespace korva::inventory

#pragma once

#include "data/database.h"
#include "data/sqlstatement.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The search of the companion inventory PELO.MDB for the trees of a street:
// the statements, the tidying that comes before them and the list lines.
// The same SQL serves the SQLite stand-in and the in-memory copy of an
// Access file (data/inventoryfile.h).
namespace korva::inventory {

// What the inventory search window asks for.
struct TreeSearch {
    QString street;     // as typed; trimmed here, matched anywhere inside Address, any case
    bool range = false; // "Address Range for Street": only house numbers low to high
    QString low;        // read with val()
    QString high;
};

// One tree found: its identifier and its line in the list.
struct FoundTree {
    QString treeId;
    QString line;
};

// Text for a LIKE pattern with '\' as the escape character: % and _ (and
// the escape itself) in the text match only themselves.
QString likeLiteral(const QString &text);

// The two statements that give an inventory row without a house number or a
// street one blank instead (so that a search by an empty street finds it).
QList<data::SqlStatement> tidyStatements();

// The search: every tree whose Address contains the street, with its species'
// common name, for a range only those whose val(Address_Number) lies within
// the val() of the bounds; ordered by Address, then Address_Number as text.
data::SqlStatement treeSearchStatement(const TreeSearch &search);

// A tree's list line, which the printed work order repeats:
// "Tree_ID (Address_Number ADDRESS), Species-COMMON NAME, (DBH= DBH)".
// A Null value shows as nothing.
QString treeLine(const QVariant &treeId, const QVariant &addressNumber, const QVariant &address,
                 const QVariant &species, const QVariant &commonName, const QVariant &dbh);

// Gives the inventory two partial indexes, of the rows still without a house
// number and of those without a street (none once tidied), so the tidying
// that precedes every search finds its rows without reading the whole
// table. False when they cannot be made (a read-only file): the tidying
// then reads the table, which is slower but gives the same result.
bool prepareInventory(data::Database &inventory);

// Runs the tidying statements. False with error when one fails (a read-only
// stand-in): the search itself still works, but misses rows without a street.
bool tidyInventory(data::Database &inventory, QString *error);

// Runs the search; nothing, with error, when the inventory cannot be read.
std::optional<QList<FoundTree>> findTrees(data::Database &inventory, const TreeSearch &search,
                                          QString *error);

} // namespace korva::inventory

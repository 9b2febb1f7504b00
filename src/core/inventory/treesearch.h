#pragma once

#include "data/sqlstatement.h"

#include <QList>
#include <QString>
#include <QVariant>

// The search of the companion inventory PELO.MDB for the trees of a street:
// the statements, the tidying that comes before them and the list lines
// (inventorystore.h runs them). The same SQL serves the SQLite stand-in and
// the in-memory copy of an Access file (inventory/inventoryfile.h).
namespace korva::inventory {

// The columns the inventory is read by: of Inventory, then of TreeCodes_ALL.
namespace column {
inline const QString treeId = QStringLiteral("Tree_ID");
inline const QString address = QStringLiteral("Address");
inline const QString addressNumber = QStringLiteral("Address_Number");
inline const QString species = QStringLiteral("Species");
inline const QString dbh = QStringLiteral("DBH");
inline const QString code = QStringLiteral("Code");
inline const QString commonName = QStringLiteral("Common_Name");
} // namespace column

// One tree of the inventory, each stored value as text (a Null as nothing).
struct InventoryTree {
    QString treeId;
    QString addressNumber;
    QString address;
    QString species;
    QString dbh;
    QString commonName; // empty when the species code is not in TreeCodes_ALL
};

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

// "SELECT" the values of a tree and its species' common name, in the order
// of InventoryTree, "FROM Inventory" joined ("INNER" or "LEFT") to
// TreeCodes_ALL by its species code.
QString treeSelect(const QString &join);

// The two statements that give an inventory row without a house number or a
// street one blank instead (so that a search by an empty street finds it).
QList<data::SqlStatement> tidyStatements();

// The search: every tree whose Address contains the street, with its species'
// common name, for a range only those whose val(Address_Number) lies within
// the val() of the bounds; ordered by Address, then Address_Number as text.
data::SqlStatement treeSearchStatement(const TreeSearch &search);

// The same search read street by street, so that its first trees come at
// once rather than after a walk past every tree of the inventory:
//
// The inventory's streets that contain the searched one, each once (one of
// the spellings that differ only in letter case), in the order of
// treeSearchStatement(). Found by one step along the street index per street.
data::SqlStatement matchingStreetsStatement(const TreeSearch &search);

// The trees of one of those streets (every spelling of it in letter case), in
// the order of treeSearchStatement(). The street is the first value bound.
data::SqlStatement streetTreesStatement(const TreeSearch &search, const QString &street);

// Whether the inventory's street index makes one step of
// matchingStreetsStatement() a search in the index (its query plan); without
// such an index every step reads the whole table.
data::SqlStatement streetStepPlanStatement();

// A stored value as the search list shows it: a Null as nothing, a number
// without trailing zeros (an Access Single without the noise of its widening
// to a double).
QString listedValue(const QVariant &stored);

// A tree's list line, which the printed work order repeats:
// "Tree_ID (Address_Number ADDRESS), Species-COMMON NAME, (DBH= DBH)".
QString treeLine(const InventoryTree &tree);

// A tree found: its identifier as shown, and its line.
FoundTree foundTree(const InventoryTree &tree);

} // namespace korva::inventory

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

// A tree's list line, which the printed work order repeats:
// "Tree_ID (Address_Number ADDRESS), Species-COMMON NAME, (DBH= DBH)".
// A Null value shows as nothing.
QString treeLine(const QVariant &treeId, const QVariant &addressNumber, const QVariant &address,
                 const QVariant &species, const QVariant &commonName, const QVariant &dbh);

// A tree found, from the values of its row: its identifier as shown, and its line.
FoundTree foundTree(const QVariant &treeId, const QVariant &addressNumber, const QVariant &address,
                    const QVariant &species, const QVariant &commonName, const QVariant &dbh);

} // namespace korva::inventory

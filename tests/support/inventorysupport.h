#pragma once

#include "testsupport.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// Small companion inventories (PELO.MDB stand-ins) for the inventory and
// printed work order tests.
namespace korva::test {

// One tree of a stand-in; a Null street or house number is written as Null.
struct Tree {
    QString id;
    QVariant address;
    QVariant number;
    QString species = QStringLiteral("ACRU");
    QVariant dbh = 14;
};

// Species codes and their common names.
using SpeciesCodes = QList<std::pair<QString, QString>>;

// ACRU "Red maple", QURU "Red oak" and ULAM "American elm".
SpeciesCodes commonSpecies();

// Writes PELO.MDB into a folder (made when missing) with the trees and the
// species codes given. Returns the folder.
QString writeInventory(const QString &folder, const QList<Tree> &trees,
                       const SpeciesCodes &codes = commonSpecies());

// Writes PELO.MDB with the trees and species codes in folder (default: the
// data folder) and stores that folder as Config.PELO_Location.
void makeInventory(const DataFolder &data, const QList<Tree> &trees, const SpeciesCodes &codes,
                   QString folder = {});

// Sets Config.PELO_Location (one row); a Null location removes the row.
void setInventoryLocation(const DataFolder &data, const QVariant &location);

// A Null of a text column.
QVariant nullText();

} // namespace korva::test

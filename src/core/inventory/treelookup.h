#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace korva::inventory {

// One tree of the inventory, as the printed work order lists it among the
// probable matches. Values as stored.
struct TreeFacts {
    QVariant treeId;
    QVariant addressNumber;
    QVariant address;
    QVariant species;
    QVariant dbh;
    QVariant commonName; // Null when the species code is not in TreeCodes_ALL
};

// Looks trees of an open PELO.MDB up by their identifier.
class TreeLookup
{
public:
    explicit TreeLookup(data::Database &inventory) : m_inventory(inventory) {}

    // The tree whose Tree_ID is the identifier; none when no tree has it.
    data::Result find(const QString &treeId, std::optional<TreeFacts> *tree);

private:
    data::Database &m_inventory;
};

} // namespace korva::inventory

#pragma once

#include "data/database.h"
#include "data/result.h"
#include "inventory/treesearch.h"

#include <QString>
#include <optional>

namespace korva::inventory {

// Looks trees of an open PELO.MDB up by their identifier, as the printed
// work order lists them among the probable matches.
class TreeLookup
{
public:
    explicit TreeLookup(data::Database &inventory) : m_inventory(inventory) {}

    // The tree whose Tree_ID is the identifier; none when no tree has it.
    // Each value as the printed form shows it: a Null as nothing, a number
    // without trailing zeros.
    data::Result find(const QString &treeId, std::optional<InventoryTree> *tree);

private:
    data::Database &m_inventory;
};

} // namespace korva::inventory

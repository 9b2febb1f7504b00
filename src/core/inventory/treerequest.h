#pragma once

#include <QString>
#include <functional>

namespace korva::inventory {

// A work order's request to the tree search: where to look first, how many
// tree numbers its field can take, and where the chosen ones go.
struct TreeRequest {
    QString folder; // the folder of PELO.MDB
    QString street;
    QString houseNumber;
    int maxSelectionLength = 0;
    std::function<void(const QString &treeIds)> include;
};

} // namespace korva::inventory

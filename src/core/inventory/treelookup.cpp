#include "inventory/treelookup.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::inventory {

data::Result TreeLookup::find(const QString &treeId, std::optional<TreeFacts> *tree)
{
    *tree = std::nullopt;
    data::SqlStatement select(
        u"SELECT Inventory.Tree_ID,Inventory.Address_Number,Inventory.Address,"
        "Inventory.Species,Inventory.DBH,TreeCodes_ALL.Common_Name FROM Inventory "
        "LEFT JOIN TreeCodes_ALL ON Inventory.Species = TreeCodes_ALL.Code "
        "WHERE Inventory.Tree_ID="_s);
    select.bind(treeId);
    QSqlQuery found = m_inventory.exec(select);
    if (!found.isActive())
        return data::Result::failure(m_inventory.errorText());
    if (found.next())
        *tree = TreeFacts{found.value(0), found.value(1), found.value(2),
                          found.value(3), found.value(4), found.value(5)};
    return data::Result::success();
}

} // namespace korva::inventory

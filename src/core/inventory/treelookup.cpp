#include "inventory/treelookup.h"

#include "data/values.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::inventory {

data::Result TreeLookup::find(const QString &treeId, std::optional<InventoryTree> *tree)
{
    *tree = std::nullopt;
    data::SqlStatement select(treeSelect(u"LEFT"_s) + u" WHERE Inventory."_s + column::treeId +
                              u"="_s);
    select.bind(treeId);
    QSqlQuery found = m_inventory.exec(select);
    if (!found.isActive())
        return data::Result::failure(m_inventory.errorText());
    if (found.next())
        *tree = InventoryTree{data::plainText(found.value(0)), data::plainText(found.value(1)),
                              data::plainText(found.value(2)), data::plainText(found.value(3)),
                              data::plainText(found.value(4)), data::plainText(found.value(5))};
    return data::Result::success();
}

} // namespace korva::inventory

#include "inventory/treelookup.h"

#include "data/values.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::inventory {

namespace {

QString printedValue(const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid())
        return {};
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return data::plainNumber(stored.toDouble());
    default: return stored.toString();
    }
}

} // namespace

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
        *tree = InventoryTree{printedValue(found.value(0)), printedValue(found.value(1)),
                              printedValue(found.value(2)), printedValue(found.value(3)),
                              printedValue(found.value(4)), printedValue(found.value(5))};
    return data::Result::success();
}

} // namespace korva::inventory

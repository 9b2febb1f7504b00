#pragma once

#include "ui/datagrid.h"
#include "ui/listmemory.h"
#include "ui/pagedquerymodel.h"

#include <QHeaderView>
#include <QSqlRecord>
#include <utility>

namespace korva {

// Widths in pixels of a grid's columns, by query field. A new query resets
// the header, so windows apply them after each one. Widths the clerk set
// (ui::ClerkColumnWidths) win over these.
inline void setColumnWidths(ui::DataGrid *grid,
                            std::initializer_list<std::pair<QStringView, int>> widths)
{
    const QSqlRecord record = grid->queryModel()->record();
    for (const auto &[field, width] : widths) {
        const int logical = record.indexOf(field.toString());
        if (logical >= 0)
            grid->horizontalHeader()->resizeSection(logical, width);
    }
    if (auto *clerk =
            grid->findChild<ui::ClerkColumnWidths *>(QString(), Qt::FindDirectChildrenOnly))
        clerk->apply();
}

} // namespace korva

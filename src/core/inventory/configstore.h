#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QVariant>
#include <optional>

namespace korva::inventory {

// The program's one stored setting: the inventory folder, the PELO_Location
// of Config's (single) row in KORVA.MDB.
class ConfigStore
{
public:
    explicit ConfigStore(data::Database &korva) : m_korva(korva) {}

    // The stored folder; none when Config has no row.
    data::Result readFolder(std::optional<QString> *folder);
    // The row's number and folder, making the row (holding defaultFolder)
    // when there is none.
    data::Result readOrCreate(const QString &defaultFolder, QVariant *rowId, QString *folder);
    // Stores the folder in the row; a row removed meanwhile (another copy of
    // the program) is made again rather than the setting being lost.
    data::Result writeFolder(const QVariant &rowId, const QString &folder);

private:
    data::Database &m_korva;
};

} // namespace korva::inventory

#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>
#include <optional>

namespace korva::inventory {

// The columns of Config.
namespace configColumn {
inline const QString id = QStringLiteral("ID");
inline const QString peloLocation = QStringLiteral("PELO_Location");
} // namespace configColumn

// Config's row: its number and the inventory folder it holds.
struct FolderSetting {
    qint64 id = 0;
    QString folder;
};

// The program's one stored setting: the inventory folder, the PELO_Location
// of Config's (single) row in KORVA.MDB.
class ConfigStore
{
public:
    explicit ConfigStore(data::Database &korva) : m_korva(korva) {}

    // The stored folder; none when Config has no row.
    data::Result readFolder(std::optional<QString> *folder);
    // The row, made (holding defaultFolder) when there is none.
    data::Result readOrCreate(const QString &defaultFolder, FolderSetting *setting);
    // Stores the folder in the row; a row removed meanwhile (another copy of
    // the program) is made again rather than the setting being lost.
    data::Result writeFolder(qint64 rowId, const QString &folder);

private:
    data::Database &m_korva;
};

} // namespace korva::inventory

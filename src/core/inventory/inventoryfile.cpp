#include "inventory/inventoryfile.h"

#include "mdb/accesscopy.h"
#include "mdb/mdbreader.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

struct Required {
    QString table;
    QStringList columns;
};

const QList<Required> &requiredTables()
{
    static const QList<Required> tables = {
        {u"Inventory"_s, {u"Tree_ID"_s, u"Address"_s, u"Address_Number"_s, u"Species"_s, u"DBH"_s}},
        {u"TreeCodes_ALL"_s, {u"Code"_s, u"Common_Name"_s}},
    };
    return tables;
}

bool checkTables(Database &db, const QString &shown, const QStringList &linked, QString *error)
{
    for (const Required &required : requiredTables()) {
        if (!db.hasTable(required.table)) {
            if (linked.contains(required.table, Qt::CaseInsensitive))
                *error = u"The table %1 of the inventory database %2 is linked from another "
                         "file, which KORVA cannot follow. Choose the folder of the database "
                         "that holds the table itself."_s.arg(required.table, shown);
            else
                *error = u"The inventory database %1 has no table %2, so it is not the tree "
                         "inventory KORVA expects."_s.arg(shown, required.table);
            return false;
        }
        const QStringList present = db.columnNames(required.table);
        for (const QString &column : required.columns) {
            if (!present.contains(column, Qt::CaseInsensitive)) {
                *error = u"The table %1 of the inventory database %2 has no column %3."_s.arg(
                    required.table, shown, column);
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool openInventory(const QString &folder, Database &out, QString *error, InventoryKind *kind,
                   Database::OpenMode mode)
{
    out.close();
    if (kind)
        *kind = InventoryKind::None;
    const QString path = peloPath(folder);
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QString problem;
    QStringList linked;

    switch (fileKind(path)) {
    case FileKind::Missing:
        *error = u"The inventory database %1 was not found."_s.arg(shown);
        return false;
    case FileKind::Access: {
        MdbReader reader;
        if (!reader.open(path)) {
            *error = reader.errorText();
            return false;
        }
        linked = reader.linkedTableNames();
        if (!out.open(shown, Database::OpenMode::Memory)) {
            *error = out.errorText();
            return false;
        }
        QStringList tables;
        for (const Required &required : requiredTables())
            tables << required.table;
        if (!copyAccessTables(reader, out, nullptr, &problem, tables)) {
            out.close();
            *error = problem;
            return false;
        }
        // The searches order by street and join on the species code.
        if (out.hasTable(u"Inventory"_s) && out.hasTable(u"TreeCodes_ALL"_s)) {
            out.run(u"CREATE INDEX IF NOT EXISTS ixInventoryAddress "
                    "ON Inventory (Address, Address_Number)"_s);
            out.run(u"CREATE INDEX IF NOT EXISTS ixTreeCodesCode ON TreeCodes_ALL (Code)"_s);
        }
        if (kind)
            *kind = InventoryKind::Access;
        break;
    }
    default:
        // A SQLite stand-in, or a file Database explains (empty, damaged, unreadable).
        if (!out.open(path, mode)) {
            *error = out.errorText().replace(u"The database file"_s, u"The inventory database"_s);
            return false;
        }
        if (kind)
            *kind = InventoryKind::SQLite;
        break;
    }
    if (!checkTables(out, shown, linked, error)) {
        out.close();
        if (kind)
            *kind = InventoryKind::None;
        return false;
    }
    return true;
}

} // namespace korva::data

#pragma once

#include "data/database.h"

#include <QString>

namespace korva::data {

// What PELO.MDB turned out to be.
enum class InventoryKind {
    None,
    SQLite, // the stand-in that korva-admin makes: opened as it is
    Access, // the companion product's own file: read into a copy in memory
};

// Opens the companion inventory PELO.MDB of a folder for the inventory search
// and the printed work order. A SQLite stand-in is opened like any database
// in the given mode (statements on it change the file, unless it is opened
// read-only or cannot be written). An Access file is read, read only, into a
// private in-memory database with the same tables, so the same SQL serves
// both and nothing is ever written into the companion's file; statements on
// the copy are lost when it closes.
//
// Checks that the inventory holds Inventory (Tree_ID, Address,
// Address_Number, Species, DBH) and TreeCodes_ALL (Code, Common_Name). On
// failure out is closed and error says what is wrong, naming the file.
bool openInventory(const QString &folder, Database &out, QString *error,
                   InventoryKind *kind = nullptr,
                   Database::OpenMode mode = Database::OpenMode::Existing);

} // namespace korva::data

#pragma once

#include "data/database.h"

#include <QList>
#include <QStringList>

namespace korva::data {

// The main database has had three older generations; the start-up upgrade
// brings each to the current one.
enum class KorvaGeneration {
    NoInspectionDate, // the first: without Inspection_Date, Local_ID, LastUpDated, status 5
    NoLocalId,        // has Inspection_Date
    NoLastUpdated,    // has Inspection_Date and Local_ID
    Current,
};

// Creates every table, column and index of KORVA.MDB, with the code tables
// filled (priorities 1 to 3, complaint statuses 0 to 5) and Config empty.
// An older generation is created as it was, for tests and imports.
bool createKorvaSchema(Database &db, KorvaGeneration generation = KorvaGeneration::Current);
// One index of KORVA.MDB.
struct IndexStatement {
    QString name;
    QString table;
    QString statement; // "CREATE INDEX IF NOT EXISTS ..."
    QString needs;     // a column older generations lack, or empty

    bool partial() const { return statement.contains(QStringLiteral(" WHERE ")); }
};
// Every search index of a current KORVA.MDB.
QList<IndexStatement> korvaIndexes();
// Indexes older files may have that the current ones replace.
QStringList supersededKorvaIndexes();
// Creates the search indexes of KORVA.MDB that are missing (those of
// columns an older generation lacks are left out).
bool createKorvaIndexes(Database &db);
// Creates StreetList of Streets.MDB.
bool createStreetsSchema(Database &db);
// Creates the SQLite stand-in for the companion inventory's PELO.MDB.
bool createPeloSchema(Database &db);

// Creates empty KORVA.MDB and Streets.MDB in a folder. Refuses when either
// file is already there. On failure, error says why.
bool createEmptyDatabases(const QString &folder, QString *error);
// False, with error saying why, when KORVA.MDB or Streets.MDB is already in the folder.
bool refuseExistingDatabases(const QString &folder, QString *error);

// The Yes/No columns of WorkOrders for the work types and the equipment, in
// their order.
QStringList workOrderFlagColumns();
// Fills the code tables as a new installation has them: priorities 1 to 3,
// complaint statuses 0 to lastStatus. False on a database error.
bool fillCodeTables(Database &db, int lastStatus = 5);

// Descriptions stored in the code tables of a new installation.
QString statusDescription(int code);
QString priorityDescription(int code);

} // namespace korva::data

#pragma once

#include "data/database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korva::data {

// What an import of an older installation wrote: the rows of each new table
// (KORVA.MDB's tables first, then Streets.MDB's) and anything the user should
// know (the generation found, columns or tables that had no place).
struct LegacyImportReport {
    struct Table {
        QString file; // "KORVA.MDB" or "Streets.MDB"
        QString name;
        qint64 rows = 0;
    };
    QList<Table> tables;
    QStringList notes;
};

// The mapping step of the import: copies every row of an older KORVA
// database (SQLite, as converted from Access, of any generation) into target,
// a new database made by createKorvaSchema(). Columns are matched by name
// without regard to letter case, as Access matches them. Complaint and
// work-order numbers are kept, so numbering goes on after the highest. The
// code tables replace the new file's defaults. An older generation is brought
// up to date as the start-up upgrade would: Inspection_Date and Local_ID stay
// Null, LastUpDated takes Complaint_Date, and status 5 "Closed" is added
// unless present. One transaction; on failure target is left as it was.
bool mapLegacyKorva(Database &old, Database &target, LegacyImportReport *report, QString *error);

// The same for Streets.MDB: target is a new database made by createStreetsSchema().
bool mapLegacyStreets(Database &old, Database &target, LegacyImportReport *report, QString *error);

// korva-admin import-legacy: reads KORVA.MDB and Streets.MDB of an older
// installation (Access files; SQLite ones are accepted as well) and writes new
// KORVA.MDB and Streets.MDB into newFolder. Refuses when newFolder already
// holds either file. The old files are only read; on failure nothing is left
// in newFolder.
bool importLegacy(const QString &oldFolder, const QString &newFolder, LegacyImportReport *report,
                  QString *error);

} // namespace korva::data

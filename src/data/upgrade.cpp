#include "data/upgrade.h"

#include "data/database.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::data {

UpgradeResult UpgradeDatabase(const QString &folder)
{
    UpgradeResult result;
    Database db;
    if (!db.open(korvaPath(folder))) {
        result.error = db.errorText();
        return result;
    }
    for (const QString &table : {u"Complaints"_s, u"WorkOrders"_s, u"Complaint_Status"_s}) {
        if (!db.hasTable(table)) {
            result.error = u"The database file %1 has no table %2."_s.arg(db.path(), table);
            return result;
        }
    }

    // Each check compares names character for character; the three steps do
    // not depend on one another.
    const auto missingSteps = [&db] {
        const QStringList columns = db.columnNames(u"Complaints"_s);
        QStringList statements;
        if (!columns.contains(u"Inspection_Date"_s, Qt::CaseSensitive))
            statements << u"ALTER TABLE Complaints ADD COLUMN Inspection_Date TEXT"_s;
        if (!columns.contains(u"Local_ID"_s, Qt::CaseSensitive)) {
            statements << u"ALTER TABLE Complaints ADD COLUMN Local_ID TEXT(20) COLLATE NOCASE"_s
                       << u"ALTER TABLE WorkOrders ADD COLUMN Local_ID TEXT(20) COLLATE NOCASE"_s;
        }
        if (!columns.contains(u"LastUpDated"_s, Qt::CaseSensitive)) {
            statements << u"ALTER TABLE Complaints ADD COLUMN LastUpDated TEXT"_s
                       << u"INSERT INTO Complaint_Status (Code,Description) VALUES (5,'Closed')"_s
                       << u"UPDATE Complaints SET LastUpdated=Complaint_Date"_s;
        }
        return statements;
    };
    // A current file is only read, so it may lie on read-only media.
    if (missingSteps().isEmpty()) {
        result.ok = true;
        return result;
    }
    if (!db.beginTransaction()) {
        result.error =
            u"The database file %1 could not be changed: %2"_s.arg(db.path(), db.errorText());
        return result;
    }
    // Looked at again under the write lock: another program may have
    // brought the file up to date meanwhile.
    const QStringList statements = missingSteps();
    for (const QString &statement : statements) {
        if (!db.run(statement)) {
            const QString reason = db.errorText();
            db.rollback();
            result.error = u"The database file %1 could not be brought up to date; it was left "
                           "as it was. %2"_s.arg(db.path(), reason);
            result.applied.clear();
            return result;
        }
        result.applied << statement;
    }
    if (!db.commit()) {
        const QString reason = db.errorText();
        db.rollback();
        result.error = u"The database file %1 could not be brought up to date; it was left as it "
                       "was. %2"_s.arg(db.path(), reason);
        result.applied.clear();
        return result;
    }
    result.ok = true;
    return result;
}

QString startupFailureMessage(const QString &folder, const QString &reason)
{
    const QString nativeFolder = QDir::toNativeSeparators(folder);
    return u"KORVA cannot start: its main database KORVA.MDB could not be used.\n\n"_s + reason +
           u"\n\nWhat to do:\n"
           "- restore KORVA.MDB (and Streets.MDB) from your latest backup into %1, or\n"
           "- create new, empty databases there with:  korva-admin init \"%1\"\n"
           "Then start KORVA again."_s.arg(nativeFolder);
}

} // namespace korva::data

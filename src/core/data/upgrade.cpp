#include "data/upgrade.h"

#include "data/audit.h"
#include "data/database.h"
#include "data/schema.h"

#include <QDir>
#include <QHash>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// Below this many rows a table's statistics do not change a plan.
constexpr qint64 kStatisticsFrom = 1000;
// Statistics this far below the rows a table now holds are out of date.
constexpr qint64 kStatisticsGrowth = 10;

QStringList indexNames(Database &db)
{
    QStringList names;
    QSqlQuery q = db.exec(u"SELECT name FROM sqlite_master WHERE type='index'"_s);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The search indexes a file lacks and the replaced ones it still has.
QStringList indexSteps(Database &db)
{
    const QStringList present = indexNames(db);
    QStringList statements;
    for (const IndexStatement &index : korvaIndexes()) {
        if (!present.contains(index.name, Qt::CaseInsensitive))
            statements << index.statement;
    }
    for (const QString &old : supersededKorvaIndexes()) {
        if (present.contains(old, Qt::CaseInsensitive))
            statements << u"DROP INDEX IF EXISTS "_s + old;
    }
    return statements;
}

// Whether the planner's statistics are missing or out of date: a search
// index without its row in sqlite_stat1 on a table of some size, or a table
// that has grown far beyond what its statistics say.
bool statisticsStale(Database &db)
{
    if (!db.hasTable(u"sqlite_stat1"_s))
        return true;
    QStringList analysed;                // the indexes that have statistics
    QHash<QString, qint64> measuredRows; // table -> rows when it was measured
    QSqlQuery stat = db.exec(u"SELECT tbl, idx, stat FROM sqlite_stat1 WHERE idx IS NOT NULL"_s);
    while (stat.next()) {
        const QString table = stat.value(0).toString().toLower();
        analysed << stat.value(1).toString().toLower();
        const qint64 rows = stat.value(2).toString().section(u' ', 0, 0).toLongLong();
        measuredRows[table] = qMax(measuredRows.value(table), rows);
    }
    for (const QString &table : {u"Complaints"_s, u"WorkOrders"_s}) {
        const qint64 now = db.scalar(SqlStatement(u"SELECT COUNT(*) FROM "_s + table)).toLongLong();
        if (now < kStatisticsFrom)
            continue;
        if (measuredRows.value(table.toLower()) * kStatisticsGrowth < now)
            return true;
        // Partial indexes of a status nobody has get no statistics.
        for (const IndexStatement &index : korvaIndexes()) {
            if (index.table == table && !index.partial() &&
                !analysed.contains(index.name.toLower()))
                return true;
        }
    }
    return false;
}

// Gives Streets.MDB its audit trail. A file that cannot be written (on
// read-only media) stays as it is: its streets are read, not changed.
void upgradeStreets(const QString &folder)
{
    Database db;
    if (!db.open(streetsPath(folder)) || !db.hasTable(u"StreetList"_s) ||
        db.hasTable(u"AuditTrail"_s))
        return;
    if (!db.beginTransaction())
        return;
    for (const QString &statement : audit::auditTableStatements(Engine::SQLite)) {
        if (!db.run(statement)) {
            db.rollback();
            return;
        }
    }
    if (!db.commit())
        db.rollback();
}

} // namespace

UpgradeResult UpgradeDatabase(const QString &folder)
{
    UpgradeResult result;
    upgradeStreets(folder);
    Database db;
    if (!db.open(korvaPath(folder))) {
        result.error = db.errorText();
        return result;
    }
    // Bringing old rows up to date is not a clerk's change.
    db.setAuditing(false);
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
        if (!db.hasTable(u"AuditTrail"_s))
            statements << audit::auditTableStatements(Engine::SQLite);
        statements << indexSteps(db);
        // Last, so that new indexes are measured too. A whole measure (about
        // a second on a million rows): a sample misjudges the status index.
        if (statisticsStale(db))
            statements << u"ANALYZE"_s;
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

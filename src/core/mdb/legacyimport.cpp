#include "mdb/legacyimport.h"

#include "data/schema.h"
#include "data/scratchfolder.h"
#include "data/writeproblem.h"
#include "mdb/accesscopy.h"
#include "mdb/bulkcopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QUrl>

#include <cmath>
#include <functional>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

const QString kKorva = u"KORVA.MDB"_s;
const QString kStreets = u"Streets.MDB"_s;

struct TargetColumn {
    QString name;
    bool text = false;
    bool yesNo = false;
};

// The columns of a table of the new schema, with what their values must be.
QList<TargetColumn> targetColumns(Database &db, const QString &table)
{
    SqlStatement info(u"SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)"_s);
    info.values << table;
    QSqlQuery query = db.exec(info);
    QList<TargetColumn> columns;
    while (query.next()) {
        TargetColumn column;
        column.name = query.value(0).toString();
        const QString type = query.value(1).toString().toUpper();
        column.text = type.startsWith(u"TEXT"_s);
        // Yes/No columns are the INTEGER NOT NULL DEFAULT 0 ones.
        column.yesNo = type == u"INTEGER"_s && query.value(2).toInt() == 1 &&
                       query.value(3).toString() == u"0"_s;
        columns << column;
    }
    return columns;
}

// The stored name of a table, found without regard to letter case.
QString sourceTable(Database &db, const QString &table)
{
    SqlStatement find(u"SELECT name FROM sqlite_master WHERE type='table' AND name=? "
                      "COLLATE NOCASE"_s);
    find.values << table;
    return db.scalar(find).toString();
}

QString findColumn(const QStringList &columns, const QString &name)
{
    for (const QString &column : columns) {
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return {};
}

bool yesNoValue(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return !(text.isEmpty() || text == u"0"_s || text == u"false"_s || text == u"no"_s);
    }
    return value.toDouble() != 0; // Access's True is -1
}

// A number kept in a text column of the new schema (a complaint number in
// WorkOrders.ComplaintNumber, a status code) is written as the digits.
bool wholeNumber(double number, qint64 *whole)
{
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) >= 1e15)
        return false;
    *whole = qint64(number);
    return true;
}

// A value as the new column keeps it.
QVariant targetValue(const TargetColumn &column, const QVariant &value)
{
    if (column.yesNo)
        return yesNoValue(value) ? 1 : 0;
    qint64 whole = 0;
    if (column.text && value.typeId() == QMetaType::Double && wholeNumber(value.toDouble(), &whole))
        return whole;
    return value;
}

// The same for a value straight from the old file's statement, bound without
// a QVariant where the type decides alone.
void bindTargetValue(TableWriter &insert, int index, const TargetColumn &column,
                     sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    qint64 whole = 0;
    if (column.yesNo) {
        bool yes = false;
        switch (type) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: yes = sqlite3_value_int64(value) != 0; break;
        case SQLITE_FLOAT: yes = sqlite3_value_double(value) != 0; break;
        default: yes = yesNoValue(readValue(value)); break;
        }
        insert.bindInteger(index, yes ? 1 : 0);
    } else if (column.text && type == SQLITE_FLOAT &&
               wholeNumber(sqlite3_value_double(value), &whole)) {
        insert.bindInteger(index, whole);
    } else if (type == SQLITE_BLOB && sqlite3_value_bytes(value) == 0) {
        insert.bindNull(index); // QSqlQuery reads no bytes as a null QByteArray
    } else {
        insert.bindValue(index, value);
    }
}

// An index of a table of the new file, set aside while the table is filled.
struct SetAsideIndex {
    QString name;
    QString statement;   // its CREATE INDEX, as the file keeps it
    QVariant statistics; // its row of sqlite_stat1, when it has one
};

// Filling a table without its indexes and making them afterwards sorts each
// index once instead of searching every index for every row. DROP INDEX
// takes the index's statistics with it; they are kept to be written back.
bool setIndexesAside(Database &target, const QString &table, QList<SetAsideIndex> *indexes,
                     QString *error)
{
    SqlStatement find(u"SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name=? "
                      "AND sql IS NOT NULL ORDER BY rowid"_s);
    find.values << table;
    {
        QSqlQuery query = target.exec(find);
        while (query.next())
            indexes->append({query.value(0).toString(), query.value(1).toString(), {}});
    }
    const bool statistics = target.hasTable(u"sqlite_stat1"_s);
    for (SetAsideIndex &index : *indexes) {
        if (statistics) {
            SqlStatement stat(u"SELECT stat FROM sqlite_stat1 WHERE tbl=? AND idx=?"_s);
            stat.values << table << index.name;
            index.statistics = target.scalar(stat);
        }
        if (!target.run(u"DROP INDEX "_s + sqlIdentifier(index.name))) {
            *error = target.errorText();
            return false;
        }
    }
    return true;
}

bool restoreIndexes(Database &target, const QString &table, const QList<SetAsideIndex> &indexes,
                    QString *error)
{
    for (const SetAsideIndex &index : indexes) {
        SqlStatement stat(u"INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"_s);
        stat.values << table << index.name << index.statistics;
        if (!target.run(index.statement) || (index.statistics.isValid() && !target.run(stat))) {
            *error = u"The table %1 could not be written: %2"_s.arg(table, target.errorText());
            return false;
        }
    }
    return true;
}

using Fallback = std::function<QString(const QString &targetColumn)>;

// Copies the rows of one table, column by column where the names match.
bool copyTable(Database &old, Database &target, const QString &table, const Fallback &fallback,
               QStringList *notes, QString *error)
{
    const QString source = sourceTable(old, table);
    const QStringList sourceColumns = old.columnNames(source);
    const QList<TargetColumn> columns = targetColumns(target, table);

    QList<TargetColumn> written;
    QStringList selected;
    QStringList used;
    for (const TargetColumn &column : columns) {
        QString from = findColumn(sourceColumns, column.name);
        if (from.isEmpty() && fallback)
            from = fallback(column.name);
        if (from.isEmpty())
            continue;
        written << column;
        selected << sqlIdentifier(from);
        used << from;
    }
    for (const QString &column : sourceColumns) {
        if (!used.contains(column))
            notes->append(u"The column %1 of table %2 has no place in the new database; its "
                          "values were not copied."_s.arg(column, source));
    }
    if (written.isEmpty())
        return true;

    QStringList names;
    for (const TargetColumn &column : std::as_const(written))
        names << sqlIdentifier(column.name);
    QList<SetAsideIndex> indexes;
    if (!setIndexesAside(target, table, &indexes, error))
        return false;
    TableWriter insert(target, table, names);
    if (!insert.isValid()) {
        *error = u"The table %1 could not be written: %2"_s.arg(table, insert.errorText());
        return false;
    }
    // The old file's own order (its row ids), which is the order Access kept.
    RowReader rows(
        old, u"SELECT %1 FROM %2 ORDER BY rowid"_s.arg(selected.join(u','), sqlIdentifier(source)));
    const int count = int(written.size());
    while (rows.next()) {
        for (int i = 0; i < count; ++i)
            bindTargetValue(insert, i, written.at(i), rows.value(i));
        if (!insert.write()) {
            QVariantList row;
            for (int i = 0; i < count; ++i)
                row << targetValue(written.at(i), readValue(rows.value(i)));
            *error =
                u"A row of table %1 could not be written: %2"_s.arg(table, insert.failure(row));
            return false;
        }
    }
    if (!rows.errorText().isEmpty()) {
        *error = u"The old table %1 could not be read: %2"_s.arg(source, rows.errorText());
        return false;
    }
    return restoreIndexes(target, table, indexes, error);
}

qint64 rowCount(Database &db, const QString &table)
{
    return db.scalar(SqlStatement(u"SELECT COUNT(*) FROM "_s + sqlIdentifier(table))).toLongLong();
}

bool inTransaction(Database &target, QString *error, const std::function<bool()> &work)
{
    // Each page of the new file written once, at the commit: room for a whole
    // town's history in memory, so that no page goes out and comes back while
    // the indexes are made, and a rollback journal instead of the write-ahead
    // log, which would take every page first and then copy it into the file.
    // Both as they were afterwards.
    const qint64 cacheSize = target.scalar(SqlStatement(u"PRAGMA cache_size"_s)).toLongLong();
    const QString journal = target.scalar(SqlStatement(u"PRAGMA journal_mode"_s)).toString();
    target.run(u"PRAGMA cache_size=-262144"_s);
    target.run(u"PRAGMA journal_mode=DELETE"_s);
    const auto restore = qScopeGuard([&] {
        target.run(u"PRAGMA cache_size="_s + QString::number(cacheSize));
        target.run(u"PRAGMA journal_mode="_s + journal);
    });
    if (!target.beginTransaction()) {
        *error = target.errorText();
        return false;
    }
    if (!work()) {
        target.rollback();
        return false;
    }
    if (!target.commit()) {
        *error = target.errorText();
        target.rollback();
        return false;
    }
    return true;
}

// A file of a folder, found without regard to letter case (an installation
// copied from Windows may say korva.mdb).
QString findFile(const QString &folder, const QString &name)
{
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(entry);
    }
    return {};
}

// A SQLite file copied by SQLite itself, which reads its log with it: a copy
// of the bytes could catch another program's save half way, and closing a
// descriptor of the file would drop this process's locks on it. Without a log
// the file is read as it lies (immutable), so nothing is made beside it; the
// old folder is only ever read.
bool copyThroughSqlite(const QString &file, const QString &target, QString *error)
{
    const bool logged = QFileInfo(file + u"-wal"_s).size() > 0;
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setQuery(logged ? u"mode=ro"_s : u"immutable=1"_s);
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(url.toString(QUrl::FullyEncoded).toUtf8().constData(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_stmt *vacuum = nullptr;
        rc = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &vacuum, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray into = target.toUtf8();
            sqlite3_bind_text(vacuum, 1, into.constData(), int(into.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(vacuum) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        }
        sqlite3_finalize(vacuum);
    }
    if (rc != SQLITE_OK)
        *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// The old file as a SQLite database in the scratch folder: an Access file is
// converted, a SQLite one copied, so the old file itself is only ever read.
bool readableCopy(const QString &oldFile, const QString &scratch, QString *copy, QString *error)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(oldFile).absoluteFilePath());
    *copy = QDir(scratch).filePath(QFileInfo(oldFile).fileName() + u".sqlite"_s);
    switch (fileKind(oldFile)) {
    case FileKind::Access: return convertAccessFile(oldFile, *copy, nullptr, error);
    case FileKind::SQLite:
        if (!copyThroughSqlite(oldFile, *copy, error)) {
            // The copy goes into the new folder: no room there is no fault of the old file.
            const qint64 size = QFileInfo(oldFile).size() + QFileInfo(oldFile + u"-wal"_s).size();
            *error = folderWriteProblem(scratch, size) == WriteProblem::DiskFull
                         ? folderNotWrittenText(QFileInfo(scratch).absolutePath(), {}, size)
                         : u"The file %1 could not be read.\n(%2)"_s.arg(shown, *error);
            return false;
        }
        return true;
    case FileKind::Missing: *error = u"The file %1 was not found."_s.arg(shown); return false;
    case FileKind::Empty: *error = u"The file %1 is empty."_s.arg(shown); return false;
    case FileKind::Other: break;
    }
    *error = u"The file %1 is neither an Access database nor a KORVA database."_s.arg(shown);
    return false;
}

} // namespace

bool mapLegacyKorva(Database &old, Database &target, LegacyImportReport *report, QString *error)
{
    for (const QString &table : {u"Complaints"_s, u"WorkOrders"_s, u"Complaint_Status"_s}) {
        if (sourceTable(old, table).isEmpty()) {
            *error = u"The old KORVA.MDB has no table %1.\n(%2)"_s.arg(table, old.path());
            return false;
        }
    }
    const QStringList complaintColumns = old.columnNames(sourceTable(old, u"Complaints"_s));
    const bool hasInspection = !findColumn(complaintColumns, u"Inspection_Date"_s).isEmpty();
    const bool hasLocalId = !findColumn(complaintColumns, u"Local_ID"_s).isEmpty();
    const bool hasLastUpdated = !findColumn(complaintColumns, u"LastUpDated"_s).isEmpty();
    const QString complaintDate = findColumn(complaintColumns, u"Complaint_Date"_s);

    QStringList notes;
    QStringList missing;
    if (!hasInspection)
        missing << u"Inspection_Date"_s;
    if (!hasLocalId)
        missing << u"Local_ID"_s;
    if (!hasLastUpdated)
        missing << u"LastUpDated and status 5 \"Closed\""_s;
    if (!missing.isEmpty())
        notes << u"The old KORVA.MDB is of an older generation, without %1; the new one is "
                 "brought up to date as KORVA's start-up would do it."_s.arg(missing.join(u", "_s));

    const QStringList known = {u"Complaints"_s, u"WorkOrders"_s,       u"Crews"_s,
                               u"Priority"_s,   u"Complaint_Status"_s, u"Config"_s};
    const bool ok = inTransaction(target, error, [&] {
        for (const QString &table : known) {
            if (sourceTable(old, table).isEmpty()) {
                notes << u"The old KORVA.MDB has no table %1; the new one keeps its standard "
                         "contents."_s.arg(table);
                continue;
            }
            // The old code tables are the installation's own: they replace the defaults.
            if ((table == u"Priority"_s || table == u"Complaint_Status"_s) &&
                !target.run(u"DELETE FROM "_s + table)) {
                *error = target.errorText();
                return false;
            }
            Fallback fallback;
            if (table == u"Complaints"_s && !hasLastUpdated) {
                fallback = [&complaintDate](const QString &column) {
                    return column == u"LastUpDated"_s ? complaintDate : QString();
                };
            }
            if (!copyTable(old, target, table, fallback, &notes, error))
                return false;
        }
        if (!hasLastUpdated &&
            !target.scalar(SqlStatement(u"SELECT 1 FROM Complaint_Status WHERE Code=5"_s))
                 .isValid() &&
            !target.run(u"INSERT INTO Complaint_Status (Code,Description) VALUES (5,'Closed')"_s)) {
            *error = target.errorText();
            return false;
        }
        return true;
    });
    if (!ok)
        return false;

    const QString location =
        target.scalar(SqlStatement(u"SELECT PELO_Location FROM Config"_s)).toString();
    if (location.contains(u'\\') || (location.size() >= 2 && location.at(1) == u':'))
        notes << u"The inventory folder recorded in the old database is %1. Choose the folder "
                 "again in KORVA (PELO Folder) if the inventory is now elsewhere."_s.arg(location);

    const QStringList oldTables = [&old] {
        QStringList names;
        QSqlQuery query = old.exec(u"SELECT name FROM sqlite_master WHERE type='table' AND name "
                                   "NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"_s);
        while (query.next())
            names << query.value(0).toString();
        return names;
    }();
    for (const QString &table : oldTables) {
        if (!known.contains(table, Qt::CaseInsensitive))
            notes << u"The old table %1 is not one of KORVA's; it was not copied."_s.arg(table);
    }
    if (report) {
        for (const QString &table : known)
            report->tables << LegacyImportReport::Table{kKorva, table, rowCount(target, table)};
        report->notes << notes;
    }
    return true;
}

bool mapLegacyStreets(Database &old, Database &target, LegacyImportReport *report, QString *error)
{
    if (sourceTable(old, u"StreetList"_s).isEmpty()) {
        *error = u"The old Streets.MDB has no table StreetList.\n(%1)"_s.arg(old.path());
        return false;
    }
    QStringList notes;
    const bool ok = inTransaction(
        target, error, [&] { return copyTable(old, target, u"StreetList"_s, {}, &notes, error); });
    if (!ok)
        return false;
    if (report) {
        report->tables << LegacyImportReport::Table{kStreets, u"StreetList"_s,
                                                    rowCount(target, u"StreetList"_s)};
        report->notes << notes;
    }
    return true;
}

bool importLegacy(const QString &oldFolder, const QString &newFolder, LegacyImportReport *report,
                  QString *error)
{
    const QString newKorva = korvaPath(newFolder);
    const QString newStreets = streetsPath(newFolder);
    for (const QString &path : {newKorva, newStreets}) {
        if (QFileInfo::exists(path)) {
            *error =
                u"%1 already exists; nothing was changed. Import into a new, empty folder."_s.arg(
                    QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
            return false;
        }
    }
    const QString oldKorva = findFile(oldFolder, kKorva);
    const QString oldStreets = findFile(oldFolder, kStreets);
    if (oldKorva.isEmpty() || oldStreets.isEmpty()) {
        *error = u"The folder %1 holds no %2 of an older installation."_s.arg(
            QDir::toNativeSeparators(QFileInfo(oldFolder).absoluteFilePath()),
            oldKorva.isEmpty() ? kKorva : kStreets);
        return false;
    }
    if (QFileInfo(oldKorva).canonicalFilePath() == QFileInfo(newKorva).canonicalFilePath()) {
        *error = u"The old and the new folder must differ."_s;
        return false;
    }

    // Everything is made in a scratch folder inside the new folder, never in
    // the shared temporary folder: step one, both old files as SQLite
    // databases; step two, the new files, moved into place once both are complete.
    const bool madeFolder = !QFileInfo::exists(newFolder);
    if (!QDir().mkpath(newFolder)) {
        *error = u"The folder %1 could not be created."_s.arg(QDir::toNativeSeparators(newFolder));
        return false;
    }
    // A folder made for a failed import goes again (once the scratch folder has gone).
    auto dropFolder = qScopeGuard([&] {
        if (madeFolder)
            QDir().rmdir(newFolder);
    });
    const ScratchFolder scratch(newFolder, u".korva-import-"_s);
    if (!scratch.isValid()) {
        *error = scratch.errorText();
        return false;
    }
    QString korvaCopy;
    QString streetsCopy;
    if (!readableCopy(oldKorva, scratch.path(), &korvaCopy, error) ||
        !readableCopy(oldStreets, scratch.path(), &streetsCopy, error))
        return false;
    const QString korvaPart = scratch.filePath(kKorva);
    const QString streetsPart = scratch.filePath(kStreets);

    LegacyImportReport local;
    LegacyImportReport &out = report ? *report : local;
    out = {};
    {
        Database old;
        Database target;
        if (!old.open(korvaCopy) || !target.open(korvaPart, Database::OpenMode::Create) ||
            !createKorvaSchema(target)) {
            *error = !old.errorText().isEmpty() ? old.errorText() : target.errorText();
            return false;
        }
        // The old records are moved, not changed: the new files' history starts empty.
        target.setAuditing(false);
        if (!mapLegacyKorva(old, target, &out, error))
            return false;
    }
    {
        Database old;
        Database target;
        if (!old.open(streetsCopy) || !target.open(streetsPart, Database::OpenMode::Create) ||
            !createStreetsSchema(target)) {
            *error = !old.errorText().isEmpty() ? old.errorText() : target.errorText();
            return false;
        }
        target.setAuditing(false);
        if (!mapLegacyStreets(old, target, &out, error))
            return false;
    }
    if (!scratch.moveOut(kKorva, newKorva)) {
        *error = u"%1 could not be written."_s.arg(QDir::toNativeSeparators(newKorva));
        return false;
    }
    QFile::setPermissions(newKorva, kNewFilePermissions);
    if (!scratch.moveOut(kStreets, newStreets)) {
        QFile::remove(newKorva);
        *error = u"%1 could not be written."_s.arg(QDir::toNativeSeparators(newStreets));
        return false;
    }
    QFile::setPermissions(newStreets, kNewFilePermissions);
    dropFolder.dismiss();
    return true;
}

} // namespace korva::data

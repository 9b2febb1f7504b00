#include "mdb/accesscopy.h"

#include "data/scratchfolder.h"
#include "mdb/bulkcopy.h"
#include "mdb/mdbreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

QString sqlType(MdbType type)
{
    switch (type) {
    case MdbType::Text:
    case MdbType::Memo: return u"TEXT COLLATE NOCASE"_s;
    case MdbType::DateTime:
    case MdbType::ReplicationId: return u"TEXT"_s;
    case MdbType::YesNo:
    case MdbType::Byte:
    case MdbType::Integer:
    case MdbType::Long:
    case MdbType::Complex: return u"INTEGER"_s;
    case MdbType::Currency:
    case MdbType::Single:
    case MdbType::Double:
    case MdbType::Decimal: return u"REAL"_s;
    case MdbType::Binary:
    case MdbType::Ole:
    case MdbType::Unknown: break;
    }
    return u"BLOB"_s;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool copyTable(MdbReader &reader, Database &target, const QString &table, qint64 *rows,
               QString *error)
{
    MdbTableInfo info;
    if (!reader.tableInfo(table, &info)) {
        *error = reader.errorText();
        return false;
    }
    QStringList definitions;
    QStringList names;
    for (const MdbColumnInfo &column : std::as_const(info.columns)) {
        definitions << sqlIdentifier(column.name) + u' ' + sqlType(column.type);
        names << sqlIdentifier(column.name);
    }
    if (definitions.isEmpty()) {
        *error = u"The table %1 has no columns."_s.arg(table);
        return false;
    }
    const QString name = sqlIdentifier(info.name);
    if (!target.run(u"CREATE TABLE %1 (\n  %2\n)"_s.arg(name, definitions.join(u",\n  "_s)))) {
        *error = u"The table %1 could not be created: %2"_s.arg(info.name, target.errorText());
        return false;
    }

    TableWriter insert(target, name, names);
    if (!insert.isValid()) {
        *error = u"The table %1 could not be filled: %2"_s.arg(info.name, insert.errorText());
        return false;
    }
    QString insertError;
    *rows = 0;
    const bool read = reader.readRows(table, [&](const QVariantList &row) {
        // Yes/No arrives as a bool and is stored as 0/1.
        for (qsizetype i = 0; i < row.size(); ++i)
            insert.bind(int(i), row.at(i));
        if (!insert.write()) {
            insertError = insert.failure(row);
            return false;
        }
        ++*rows;
        return true;
    });
    if (!read) {
        *error = reader.errorText();
        return false;
    }
    if (!insertError.isEmpty()) {
        *error = u"A row of table %1 could not be written: %2"_s.arg(info.name, insertError);
        return false;
    }
    return true;
}

} // namespace

QString sqlIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

bool copyAccessTables(MdbReader &reader, Database &target, AccessCopyReport *report, QString *error,
                      const QStringList &onlyTables)
{
    AccessCopyReport local;
    AccessCopyReport &out = report ? *report : local;
    out = {};
    for (const QString &linked : reader.linkedTableNames()) {
        if (onlyTables.isEmpty() || onlyTables.contains(linked, Qt::CaseInsensitive))
            out.notes << u"The table %1 is linked from another file; it was not copied."_s.arg(
                linked);
    }

    if (!target.beginTransaction()) {
        *error = target.errorText();
        return false;
    }
    for (const QString &table : reader.tableNames()) {
        if (!onlyTables.isEmpty() && !onlyTables.contains(table, Qt::CaseInsensitive))
            continue;
        qint64 rows = 0;
        if (!copyTable(reader, target, table, &rows, error)) {
            target.rollback();
            out.tables.clear();
            return false;
        }
        out.tables << AccessCopyReport::Table{table, rows};
    }
    if (!target.commit()) {
        *error = target.errorText();
        target.rollback();
        out.tables.clear();
        return false;
    }
    return true;
}

bool loadAccessIntoSqlite(const QString &mdbPath, Database &target, AccessCopyReport *report,
                          QString *error)
{
    MdbReader reader;
    if (!reader.open(mdbPath)) {
        *error = reader.errorText();
        return false;
    }
    return copyAccessTables(reader, target, report, error);
}

bool convertAccessFile(const QString &mdbPath, const QString &sqlitePath, AccessCopyReport *report,
                       QString *error)
{
    const QFileInfo out(sqlitePath);
    if (out.exists() || out.isSymLink()) {
        *error = u"%1 already exists; nothing was written. Choose a new file name."_s.arg(
            shown(sqlitePath));
        return false;
    }
    if (!out.absoluteDir().exists()) {
        *error =
            u"The folder %1 does not exist."_s.arg(QDir::toNativeSeparators(out.absolutePath()));
        return false;
    }
    MdbReader reader;
    if (!reader.open(mdbPath)) {
        *error = reader.errorText();
        return false;
    }

    // Written in a scratch folder beside the result and renamed at the end,
    // so a failure leaves no half-written file behind.
    const ScratchFolder scratch(out.absolutePath(), u".korva-convert-"_s);
    if (!scratch.isValid()) {
        *error = scratch.errorText();
        return false;
    }
    const QString partial = scratch.filePath(out.fileName());
    {
        Database target;
        if (!target.open(partial, Database::OpenMode::Create)) {
            *error = target.errorText().replace(scratch.path(), out.absolutePath());
            return false;
        }
        if (!copyAccessTables(reader, target, report, error)) {
            error->replace(scratch.path(), out.absolutePath());
            return false;
        }
        target.close();
    }
    if (!scratch.moveOut(out.fileName(), out.absoluteFilePath())) {
        *error = u"%1 could not be written."_s.arg(shown(sqlitePath));
        return false;
    }
    QFile::setPermissions(out.absoluteFilePath(), kNewFilePermissions);
    return true;
}

} // namespace korva::data

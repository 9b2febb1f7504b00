#include "data/backup.h"

#include "data/database.h"
#include "data/notefile.h"
#include "data/scratchfolder.h"
#include "data/serveraddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

const QString kNoteFile = u"KORVA-backup.txt"_s;
const QString kNoteHeading = u"KORVA backup"_s;
const QString kBeforeHeading = u"KORVA files before a restore"_s;
const QString kBackupPrefix = u"KORVA-backup"_s;
const QString kBeforePrefix = u"KORVA-before-restore"_s;

// How long a restore waits for a program that is closing the files.
constexpr int kRestoreWaitMs = 1000;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The two files of a data folder, each with a table that only it holds.
struct DataFile {
    QString name;
    QString (*path)(const QString &folder);
    QString table;
};
const std::array<DataFile, 2> kDataFiles = {{
    {u"KORVA.MDB"_s, &korvaPath, u"Complaints"_s},
    {u"Streets.MDB"_s, &streetsPath, u"StreetList"_s},
}};

// A name SQL may carry as an identifier.
QString quotedName(const QString &name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// One connection of SQLite's own, without Qt: the online backup works on
// these, and each keeps its locks to itself.
class Connection
{
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool open(const QString &path, int flags, int busyMs = Database::busyTimeoutMs())
    {
        close();
        const int code =
            sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (code != SQLITE_OK) {
            remember(code);
            close();
            return false;
        }
        sqlite3_busy_timeout(m_db, busyMs);
        return true;
    }

    void close()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    sqlite3 *handle() const { return m_db; }

    // Runs a statement with its texts bound; the first column of each row,
    // or nullopt on failure (code() and message() say why).
    std::optional<QStringList> query(const QString &sql, const QStringList &values = {})
    {
        sqlite3_stmt *statement = nullptr;
        int code = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr);
        if (code != SQLITE_OK) {
            remember(code);
            return std::nullopt;
        }
        for (int i = 0; i < values.size(); ++i) {
            const QByteArray text = values.at(i).toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()),
                              SQLITE_TRANSIENT);
        }
        QStringList rows;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            rows << (text ? QString::fromUtf8(text) : QString());
        }
        sqlite3_finalize(statement);
        if (code != SQLITE_DONE) {
            remember(code);
            return std::nullopt;
        }
        return rows;
    }

    bool run(const QString &sql, const QStringList &values = {})
    {
        return query(sql, values).has_value();
    }

    void remember(int code)
    {
        m_code = code & 0xff;
        m_message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                         : QString::fromUtf8(sqlite3_errstr(code));
    }
    int code() const { return m_code; }
    QString message() const { return m_message; }

private:
    sqlite3 *m_db = nullptr;
    int m_code = SQLITE_OK;
    QString m_message;
};

// A failure of a database file in words, with SQLite's own in brackets.
QString fileProblem(const QString &path, int code, const QString &detail)
{
    QString reason;
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = u"The database file %1 is locked by another program."_s.arg(shown(path));
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        reason = u"The database file %1 is damaged or is not a KORVA database."_s.arg(shown(path));
        break;
    case SQLITE_FULL:
        reason = u"The database file %1 cannot be written: the disk is full."_s.arg(shown(path));
        break;
    case SQLITE_READONLY:
        reason = u"The database file %1 cannot be written (it is read-only)."_s.arg(shown(path));
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        reason = u"The database file %1 could not be opened."_s.arg(shown(path));
        break;
    default: reason = u"The database file %1 could not be read or written."_s.arg(shown(path));
    }
    return detail.isEmpty() ? reason : reason + u" ("_s + detail + u")"_s;
}

QString fileProblem(const QString &path, const Connection &db)
{
    return fileProblem(path, db.code(), db.message());
}

// The rows of every table of one schema of a connection.
std::optional<QList<TableRows>> countRows(Connection &db, const QString &schema,
                                          const QString &file)
{
    // The schema's name is the program's own ("main", "streets").
    const std::optional<QStringList> tables = db.query(
        u"SELECT name FROM "_s + schema + u".sqlite_master WHERE type = 'table' ORDER BY name"_s);
    if (!tables)
        return std::nullopt;
    QList<TableRows> counted;
    for (const QString &table : *tables) {
        const std::optional<QStringList> rows =
            db.query(u"SELECT count(*) FROM "_s + schema + u'.' + quotedName(table));
        if (!rows || rows->isEmpty())
            return std::nullopt;
        counted.append({file, table, rows->first().toLongLong()});
    }
    return counted;
}

bool sameRows(const QList<TableRows> &a, const QList<TableRows> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const TableRows &x, const TableRows &y) {
                          return x.file == y.file && x.table == y.table && x.rows == y.rows;
                      });
}

// What integrity_check finds wrong (its first lines), empty when the file is whole.
std::optional<QString> damageIn(Connection &db)
{
    const std::optional<QStringList> found = db.query(u"PRAGMA integrity_check(10)"_s);
    if (!found)
        return std::nullopt;
    if (*found == QStringList{u"ok"_s})
        return QString();
    return found->join(u"; "_s);
}

// Copies a schema of `source` into a new or existing file through SQLite's
// backup, in one transaction of the destination.
bool copyInto(Connection &source, const QString &schema, Connection &destination,
              const QString &destinationPath, QString *error)
{
    const QByteArray schemaName = schema.toUtf8();
    sqlite3_backup *backup =
        sqlite3_backup_init(destination.handle(), "main", source.handle(), schemaName.constData());
    if (!backup) {
        destination.remember(sqlite3_errcode(destination.handle()));
        *error = fileProblem(destinationPath, destination);
        return false;
    }
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finish != SQLITE_OK) {
        destination.remember(finish != SQLITE_OK ? finish : step);
        *error = fileProblem(destinationPath, destination);
        return false;
    }
    return true;
}

bool copyToNewFile(Connection &source, const QString &schema, const QString &path, QString *error)
{
    Connection destination;
    if (!destination.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        *error = fileProblem(path, destination);
        return false;
    }
    return copyInto(source, schema, destination, path, error);
}

// Opens a finished copy as it lies on the disk, makes it a single file (the
// copy took over the source's write-ahead log mode) and checks it against
// what the snapshot held.
bool checkCopy(const QString &path, const QString &file, const QList<TableRows> &expected,
               QString *error)
{
    Connection copy;
    if (!copy.open(path, SQLITE_OPEN_READWRITE)) {
        *error = fileProblem(path, copy);
        return false;
    }
    const std::optional<QStringList> mode = copy.query(u"PRAGMA journal_mode = DELETE"_s);
    if (!mode) {
        *error = fileProblem(path, copy);
        return false;
    }
    const std::optional<QString> damage = damageIn(copy);
    if (!damage) {
        *error = fileProblem(path, copy);
        return false;
    }
    if (!damage->isEmpty()) {
        *error =
            u"The copy of %1 is damaged (%2): the file itself may be damaged."_s.arg(file, *damage);
        return false;
    }
    const std::optional<QList<TableRows>> rows = countRows(copy, u"main"_s, file);
    if (!rows) {
        *error = fileProblem(path, copy);
        return false;
    }
    if (!sameRows(*rows, expected)) {
        *error = u"The copy of %1 does not hold the rows the file held."_s.arg(file);
        return false;
    }
    return true;
}

QString rowsText(const QList<TableRows> &rows)
{
    QString text;
    for (const TableRows &table : rows)
        text += u"  %1  %2  %3\n"_s.arg(table.file, table.table).arg(table.rows);
    return text;
}

// Whether a folder holds the note of a backup this program made.
bool hasNote(const QString &folder, const QString &heading)
{
    return noteHeading(QDir(folder).filePath(kNoteFile)) == heading;
}

// Removes a backup folder this program made: its note first, so that a
// folder half removed no longer counts as a backup, then its files; a folder
// that holds anything else stays.
bool removeFileBackup(const QString &path, QString *why)
{
    QStringList names{kNoteFile};
    for (const DataFile &file : kDataFiles) {
        names << file.name;
        for (const QString &suffix : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
            names << file.name + suffix;
    }
    const QDir folder(path);
    for (const QString &name : std::as_const(names)) {
        const QString file = folder.filePath(name);
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            *why = u"%1 could not be removed"_s.arg(name);
            return false;
        }
    }
    if (!QDir().rmdir(path)) {
        *why = u"it holds other files, which were left as they were"_s;
        return false;
    }
    return true;
}

} // namespace

QString datedName(const QString &prefix, const QDateTime &made, int sequence, const QString &suffix)
{
    QString name = prefix + u'-' + QLocale::c().toString(made, u"yyyy-MM-dd-HHmm"_s);
    if (sequence > 1)
        name += u'-' + QString::number(sequence);
    return name + suffix;
}

std::optional<BackupEntry> parseDatedName(const QString &name, const QString &prefix,
                                          const QString &suffix)
{
    const QRegularExpression pattern(
        u"^"_s + QRegularExpression::escape(prefix) +
        u"-(\\d{4})-(\\d{2})-(\\d{2})-(\\d{2})(\\d{2})(?:-(\\d{1,3}))?"_s +
        QRegularExpression::escape(suffix) + u"$"_s);
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(),
                    match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt());
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    BackupEntry entry;
    entry.made = QDateTime(day, time);
    if (match.hasCaptured(6)) {
        entry.sequence = match.captured(6).toInt();
        if (entry.sequence < 2)
            return std::nullopt;
    }
    return entry;
}

QString moveOutDated(const QString &made, const QString &place, const QString &prefix,
                     const QString &suffix, const QDateTime &now, QString *error)
{
    for (int sequence = 1; sequence < 1000; ++sequence) {
        const QString target = QDir(place).filePath(datedName(prefix, now, sequence, suffix));
        const QFileInfo there(target);
        if (there.exists() || there.isSymLink())
            continue;
        // The rename does not replace: one made meanwhile under this name stays.
        if (QDir().rename(made, target))
            return target;
        if (!QFileInfo(target).exists()) {
            *error = u"The folder %1 cannot be written."_s.arg(shown(place));
            return {};
        }
    }
    *error = u"The folder %1 holds too many backups of the same minute."_s.arg(shown(place));
    return {};
}

void keepNewest(const QList<BackupEntry> &backups, int keep, const RemoveBackup &remove,
                QStringList *removed, QStringList *notRemoved)
{
    for (qsizetype i = 0; i + std::max(keep, 0) < backups.size(); ++i) {
        QString why;
        if (remove(backups.at(i).path, &why))
            removed->append(backups.at(i).path);
        else
            notRemoved->append(u"%1 (%2)"_s.arg(shown(backups.at(i).path), why));
    }
}

QString backupScratchPrefix()
{
    return u".KORVA-backup-making-"_s;
}

QList<BackupEntry> datedEntries(const QString &folder, const QString &prefix, const QString &suffix,
                                QDir::Filters filters,
                                const std::function<bool(const QString &path)> &isOwn)
{
    QList<BackupEntry> found;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({prefix + u"-*"_s + suffix}, filters | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        std::optional<BackupEntry> dated = parseDatedName(entry.fileName(), prefix, suffix);
        if (!dated || !isOwn(entry.filePath()))
            continue;
        dated->path = entry.absoluteFilePath();
        found << *dated;
    }
    std::sort(found.begin(), found.end(), [](const BackupEntry &a, const BackupEntry &b) {
        return std::pair(a.made, a.sequence) < std::pair(b.made, b.sequence);
    });
    return found;
}

QList<BackupEntry> fileBackupsIn(const QString &backupsFolder)
{
    return datedEntries(backupsFolder, kBackupPrefix, {}, QDir::Dirs | QDir::NoSymLinks,
                        [](const QString &path) { return hasNote(path, kNoteHeading); });
}

bool hasBackupOn(const QString &backupsFolder, const QDate &day)
{
    const QList<BackupEntry> backups = fileBackupsIn(backupsFolder);
    return std::any_of(backups.cbegin(), backups.cend(),
                       [&day](const BackupEntry &backup) { return backup.made.date() == day; });
}

BackupResult backupFiles(const QString &dataFolder, const QString &backupsFolder, int keep,
                         const QDateTime &now, const QString &madeBy)
{
    BackupResult result;
    const auto fail = [&result](const QString &why) {
        result.error = why;
        return result;
    };
    const QString folder = QDir(dataFolder).absolutePath();
    const QString place = QDir(backupsFolder).absolutePath();
    for (const DataFile &file : kDataFiles) {
        if (!QFileInfo::exists(file.path(folder)))
            return fail(u"The database file %1 was not found."_s.arg(shown(file.path(folder))));
    }
    if (!QFileInfo(place).isDir())
        return fail(u"The backup folder %1 does not exist."_s.arg(shown(place)));

    ScratchFolder scratch(place, backupScratchPrefix());
    if (!scratch.isValid())
        return fail(scratch.errorText());
    const QString making = scratch.filePath(u"backup"_s);
    if (!QDir().mkdir(making))
        return fail(u"The folder %1 cannot be written."_s.arg(shown(place)));

    // Both files from one snapshot: one connection reads both, and its read
    // transaction holds while the copies are made. Writers meanwhile go on
    // into the write-ahead log; the copies show none of their changes.
    const QString korva = korvaPath(folder);
    const QString streets = streetsPath(folder);
    QList<TableRows> snapshot;
    {
        Connection source;
        if (!source.open(korva, SQLITE_OPEN_READONLY))
            return fail(fileProblem(korva, source));
        if (!source.run(u"ATTACH DATABASE ? AS streets"_s, {streets}))
            return fail(fileProblem(streets, source));
        if (!source.run(u"BEGIN"_s))
            return fail(fileProblem(korva, source));
        const std::array<QString, 2> schemas = {u"main"_s, u"streets"_s};
        std::array<QList<TableRows>, 2> rows;
        for (size_t i = 0; i < kDataFiles.size(); ++i) {
            const std::optional<QList<TableRows>> counted =
                countRows(source, schemas.at(i), kDataFiles.at(i).name);
            if (!counted)
                return fail(fileProblem(kDataFiles.at(i).path(folder), source));
            rows.at(i) = *counted;
        }
        for (size_t i = 0; i < kDataFiles.size(); ++i) {
            QString error;
            if (!copyToNewFile(source, schemas.at(i), QDir(making).filePath(kDataFiles.at(i).name),
                               &error))
                return fail(error);
        }
        source.run(u"COMMIT"_s);
        for (size_t i = 0; i < kDataFiles.size(); ++i) {
            QString error;
            if (!checkCopy(QDir(making).filePath(kDataFiles.at(i).name), kDataFiles.at(i).name,
                           rows.at(i), &error))
                return fail(error);
            snapshot << rows.at(i);
        }
    }

    const QString note =
        kNoteHeading + u"\n\n"_s +
        u"Made %1 by %2, from the data folder\n  %3\n"_s.arg(
            QLocale::c().toString(now, u"yyyy-MM-dd HH:mm:ss"_s), madeBy, shown(folder)) +
        u"\nKORVA.MDB and Streets.MDB were copied from one moment while KORVA may have been\n"
        "running, and checked (integrity_check: ok; the rows of every table as below).\n\n"_s +
        rowsText(snapshot) +
        u"\nTo put them back (with KORVA closed on every desk):\n"
        "  korva-admin restore \"<this folder>\" --to \"%1\"\n"_s.arg(shown(folder));
    QString error;
    if (!writeNote(QDir(making).filePath(kNoteFile), note, &error))
        return fail(error);
    result.folder = moveOutDated(making, place, kBackupPrefix, {}, now, &error);
    if (result.folder.isEmpty())
        return fail(error);
    result.ok = true;
    result.rows = snapshot;

    // The new backup always stays, whatever its date says.
    QList<BackupEntry> older = fileBackupsIn(place);
    older.removeIf([&result](const BackupEntry &entry) { return entry.path == result.folder; });
    keepNewest(older, keep - 1, &removeFileBackup, &result.removed, &result.notRemoved);
    return result;
}

RestoreResult restoreFiles(const QString &backupFolder, const QString &dataFolder,
                           const QDateTime &now)
{
    RestoreResult result;
    const auto fail = [&result](const QString &why) {
        result.error = why;
        return result;
    };
    const QString from = QDir(backupFolder).absolutePath();
    const QString to = QDir(dataFolder).absolutePath();
    if (!QFileInfo(from).isDir())
        return fail(u"The backup %1 was not found."_s.arg(shown(from)));
    if (!QFileInfo(to).isDir())
        return fail(u"The data folder %1 does not exist."_s.arg(shown(to)));
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return fail(u"The backup and the data folder are the same folder, %1."_s.arg(shown(to)));

    struct Restore {
        const DataFile *file = nullptr;
        QString backup;
        QString live;
        bool existed = false;
        Connection source;
        Connection target;
        QList<TableRows> rows;
    };
    std::array<std::unique_ptr<Restore>, 2> files;

    // The backup first: whole, and the files it should be.
    for (size_t i = 0; i < kDataFiles.size(); ++i) {
        files.at(i) = std::make_unique<Restore>();
        Restore &restore = *files.at(i);
        restore.file = &kDataFiles.at(i);
        restore.backup = restore.file->path(from);
        restore.live = restore.file->path(to);
        if (!QFileInfo::exists(restore.backup))
            return fail(u"The backup %1 holds no %2; nothing was changed."_s.arg(
                shown(from), restore.file->name));
        if (!restore.source.open(restore.backup, SQLITE_OPEN_READONLY))
            return fail(fileProblem(restore.backup, restore.source) + u" Nothing was changed."_s);
        const std::optional<QString> damage = damageIn(restore.source);
        if (!damage)
            return fail(fileProblem(restore.backup, restore.source) + u" Nothing was changed."_s);
        if (!damage->isEmpty())
            return fail(u"The backup's %1 is damaged (%2); nothing was changed."_s.arg(
                shown(restore.backup), *damage));
        const std::optional<QList<TableRows>> rows =
            countRows(restore.source, u"main"_s, restore.file->name);
        if (!rows)
            return fail(fileProblem(restore.backup, restore.source) + u" Nothing was changed."_s);
        const bool itsTable =
            std::any_of(rows->cbegin(), rows->cend(), [&restore](const TableRows &table) {
                return table.table.compare(restore.file->table, Qt::CaseInsensitive) == 0;
            });
        if (!itsTable)
            return fail(
                u"The backup's %1 is not KORVA's %2 (it has no table %3); nothing was "
                "changed."_s.arg(shown(restore.backup), restore.file->name, restore.file->table));
        restore.rows = *rows;
    }

    // A log whose file is gone would be read into the file made anew.
    for (const std::unique_ptr<Restore> &restore : files) {
        restore->existed = QFileInfo::exists(restore->live);
        if (restore->existed)
            continue;
        for (const QString &suffix : {u"-wal"_s, u"-journal"_s}) {
            if (QFileInfo::exists(restore->live + suffix))
                return fail(u"%1 lies in %2 without its database file %3; it would be "
                            "taken for part of the restored file. Move it out of the folder "
                            "(with KORVA closed), then restore again. Nothing was changed."_s.arg(
                                restore->file->name + suffix, shown(to), restore->file->name));
        }
    }
    // Then the data folder's files, each held by a connection of its own in
    // exclusive locking mode. Every program that has the file open holds a
    // shared lock on it for as long as it is open (write-ahead log mode), so
    // the exclusive lock is refused while any of them is there, and keeps
    // every program out from now on until the restore is done.
    for (const std::unique_ptr<Restore> &entry : files) {
        Restore &restore = *entry;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (!restore.target.open(restore.live, flags, kRestoreWaitMs))
            return fail(fileProblem(restore.live, restore.target) + u" Nothing was changed."_s);
        if (!restore.target.run(u"PRAGMA locking_mode = EXCLUSIVE"_s) ||
            !restore.target.run(u"BEGIN EXCLUSIVE"_s) || !restore.target.run(u"COMMIT"_s)) {
            const int code = restore.target.code();
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
                result.inUse = true;
                return fail(u"%1 in %2 is in use: KORVA (or another program) has it open. "
                            "Close KORVA on every desk first, then restore again. Nothing was "
                            "changed."_s.arg(restore.file->name, shown(to)));
            }
            if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
                return fail(u"%1 cannot be opened as a database (%2). Close KORVA on every "
                            "desk, rename the damaged file (for example to %3.damaged) and "
                            "restore again: a missing file is made anew. Nothing was "
                            "changed."_s.arg(shown(restore.live), restore.target.message(),
                                             restore.file->name));
            return fail(fileProblem(restore.live, restore.target) + u" Nothing was changed."_s);
        }
    }

    // The files as they are now, kept aside in case the wrong backup was chosen.
    const bool anyToKeep = std::any_of(files.cbegin(), files.cend(), [](const auto &restore) {
        return restore->existed && QFileInfo(restore->live).size() > 0;
    });
    if (anyToKeep) {
        ScratchFolder scratch(to, backupScratchPrefix());
        if (!scratch.isValid())
            return fail(scratch.errorText() + u" Nothing was changed."_s);
        const QString making = scratch.filePath(u"before"_s);
        QString error;
        if (!QDir().mkdir(making))
            return fail(u"The folder %1 cannot be written. Nothing was changed."_s.arg(shown(to)));
        QString kept;
        for (const std::unique_ptr<Restore> &restore : files) {
            if (!restore->existed || QFileInfo(restore->live).size() == 0)
                continue;
            const QString copy = QDir(making).filePath(restore->file->name);
            if (!copyToNewFile(restore->target, u"main"_s, copy, &error))
                return fail(error + u" Nothing was changed."_s);
            Connection single;
            if (!single.open(copy, SQLITE_OPEN_READWRITE) ||
                !single.run(u"PRAGMA journal_mode = DELETE"_s))
                return fail(fileProblem(copy, single) + u" Nothing was changed."_s);
            kept += u"  "_s + restore->file->name + u'\n';
        }
        const QString note =
            kBeforeHeading + u"\n\n"_s +
            u"The files of %1 as they were on %2, before the backup\n  %3\n"
            "was put back:\n"_s.arg(shown(to), QLocale::c().toString(now, u"yyyy-MM-dd HH:mm:ss"_s),
                                    shown(from)) +
            kept +
            u"\nTo go back to them (with KORVA closed on every desk):\n"
            "  korva-admin restore \"<this folder>\" --to \"%1\"\n"_s.arg(shown(to));
        if (!writeNote(QDir(making).filePath(kNoteFile), note, &error))
            return fail(error + u" Nothing was changed."_s);
        result.before = moveOutDated(making, to, kBeforePrefix, {}, now, &error);
        if (result.before.isEmpty())
            return fail(error + u" Nothing was changed."_s);
    }

    // Each file is written in one transaction of its held connection: into
    // its own write-ahead log, which goes into the file when the connection
    // closes, or (when a rollback journal is in use) whole or not at all.
    QStringList restored;
    for (const std::unique_ptr<Restore> &entry : files) {
        Restore &restore = *entry;
        const auto failHere = [&](const QString &why) {
            const QString done = restored.isEmpty()
                                     ? u" Nothing was changed."_s
                                     : u" %1 was restored already; %2 is as it was."_s.arg(
                                           restored.join(u", "_s), restore.file->name);
            return fail(why + done);
        };
        const std::optional<QStringList> mode = restore.target.query(u"PRAGMA journal_mode"_s);
        const std::optional<QStringList> pageSize = restore.target.query(u"PRAGMA page_size"_s);
        const std::optional<QStringList> backupPageSize =
            restore.source.query(u"PRAGMA page_size"_s);
        if (!mode || !pageSize || !backupPageSize)
            return failHere(fileProblem(restore.live, restore.target));
        // A file in write-ahead log mode takes only pages of its own size.
        const bool leaveWal = *mode == QStringList{u"wal"_s} && *pageSize != *backupPageSize;
        if (leaveWal && !restore.target.run(u"PRAGMA journal_mode = DELETE"_s))
            return failHere(fileProblem(restore.live, restore.target));
        QString error;
        if (!copyInto(restore.source, u"main"_s, restore.target, restore.live, &error))
            return failHere(error);
        if (leaveWal)
            restore.target.run(u"PRAGMA journal_mode = WAL"_s);
        restored << restore.file->name;

        const std::optional<QString> damage = damageIn(restore.target);
        const std::optional<QList<TableRows>> rows =
            countRows(restore.target, u"main"_s, restore.file->name);
        if (!damage || !rows)
            return fail(fileProblem(restore.live, restore.target) +
                        u" The restored file could not be checked."_s);
        if (!damage->isEmpty() || !sameRows(*rows, restore.rows))
            return fail(u"The restored %1 does not match the backup (%2). Restore again; the "
                        "files as they were before are in %3."_s.arg(
                            shown(restore.live), damage->isEmpty() ? u"other rows"_s : *damage,
                            result.before.isEmpty() ? u"(none)"_s : shown(result.before)));
        result.rows << *rows;
    }
    for (const std::unique_ptr<Restore> &restore : files) {
        restore->target.close();
        restore->source.close();
    }
    result.ok = true;
    return result;
}

BackupSetting backupSetting(const QString &dataFolder)
{
    BackupSetting setting;
    setting.source = settingsPath(dataFolder);
    if (!QFileInfo::exists(setting.source))
        return setting;
    const QSettings ini(setting.source, QSettings::IniFormat);
    // A value with a comma reads as a list.
    const auto text = [&ini](const QString &key) {
        const QVariant value = ini.value(key);
        return (value.typeId() == QMetaType::QStringList ? value.toStringList().join(u", "_s)
                                                         : value.toString())
            .trimmed();
    };
    const QString folder = text(u"Backup/Folder"_s);
    const QString when = text(u"Backup/When"_s).toLower();
    const QString keep = text(u"Backup/Keep"_s);
    const QString where = shown(setting.source);
    if ((folder.isEmpty() && when.isEmpty()) || when == u"never"_s)
        return setting;
    if (folder.isEmpty()) {
        setting.problem =
            u"The backup setting in %1 names no folder (Folder= under [Backup])."_s.arg(where);
        return setting;
    }
    if (when.isEmpty() || when == u"daily"_s) {
        setting.when = BackupSetting::When::Daily;
    } else if (when == u"exit"_s) {
        setting.when = BackupSetting::When::OnExit;
    } else {
        setting.problem = u"The backup setting in %1 is not understood: When=%2 (daily, exit "
                          "or never)."_s.arg(where, when);
        return setting;
    }
    if (!keep.isEmpty()) {
        bool ok = false;
        setting.keep = keep.toInt(&ok);
        if (!ok || setting.keep < 1) {
            setting.problem = u"The backup setting in %1 is not understood: Keep=%2 (a number, "
                              "1 or more)."_s.arg(where, keep);
            setting.when = BackupSetting::When::Never;
            return setting;
        }
    }
    QString path = folder;
    if (path == u"~"_s || path.startsWith(u"~/"_s))
        path = QDir::homePath() + path.mid(1);
    setting.folder = QDir::cleanPath(QDir(dataFolder).absoluteFilePath(path));
    return setting;
}

} // namespace korva::data

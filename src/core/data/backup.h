#pragma once

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korva::data {

// Backups of a desk's files while KORVA runs, and putting one back.
//
// A backup is a folder KORVA-backup-yyyy-MM-dd-HHmm (a second one within the
// same minute gets "-2", "-3", ...) beside the others in a backups folder,
// holding copies of KORVA.MDB and Streets.MDB and a note, KORVA-backup.txt,
// that says what it holds. The copies are made through SQLite's online
// backup from one read snapshot of both files, so programs that hold the
// files open and write to them meanwhile neither wait nor spoil the copy.
// Each copy is a single file (no write-ahead log beside it), checked before
// it counts: integrity_check, and the rows of every table compared with what
// the snapshot held. It is made in a scratch folder and appears under its
// name only when checked, so a folder of that name is always whole.

// How many backups are kept when nothing else is said.
inline constexpr int kDefaultBackupsKept = 10;

// The rows of one table of one file.
struct TableRows {
    QString file;  // "KORVA.MDB" or "Streets.MDB"
    QString table; // as stored
    qint64 rows = 0;
};

struct BackupResult {
    bool ok = false;
    QString error;          // why not; names the file or folder concerned
    QString folder;         // the new backup
    QList<TableRows> rows;  // what it holds, checked
    QStringList removed;    // older backups removed to keep the last ones
    QStringList notRemoved; // older backups that should have gone, with the reason
};

// Makes a backup of the KORVA.MDB and Streets.MDB of dataFolder in
// backupsFolder (which must exist), named for `now`, then removes the oldest
// of the backups this program made there until `keep` are left. Other
// folders and files there are never touched. `madeBy` goes into the note
// ("korva-admin backup", "KORVA on exit").
BackupResult backupFiles(const QString &dataFolder, const QString &backupsFolder, int keep,
                         const QDateTime &now, const QString &madeBy);

// A backup this program made, as found in a backups folder.
struct BackupEntry {
    QString path;
    QDateTime made; // to the minute, from the name
    int sequence = 1;
};

// The backups of files this program made in a folder, oldest first:
// folders named as above that hold the note.
QList<BackupEntry> fileBackupsIn(const QString &backupsFolder);
// Whether one of them was made on that day.
bool hasBackupOn(const QString &backupsFolder, const QDate &day);

struct RestoreResult {
    bool ok = false;
    bool inUse = false;    // a program has the files open: nothing was changed
    QString error;         // why not; says whether anything was changed
    QString before;        // where the files as they were are kept (empty: there were none)
    QList<TableRows> rows; // what the restored files hold, checked
};

// Puts the KORVA.MDB and Streets.MDB of backupFolder back into dataFolder,
// only when no program has either file open there: each is taken with an
// exclusive lock through SQLite first, and written through that connection
// by SQLite's backup, so the file is never half-copied and no write-ahead log
// that is not its own is left beside it. The files as they were are copied
// first into dataFolder/KORVA-before-restore-yyyy-MM-dd-HHmm. The backup is
// checked before and the restored files after (integrity_check and rows).
RestoreResult restoreFiles(const QString &backupFolder, const QString &dataFolder,
                           const QDateTime &now);

// The office's setting for backups made by KORVA itself, kept in the data
// folder's korva.ini:
//
//   [Backup]
//   Folder=/media/backup/KORVA   where the backups go (must exist)
//   When=daily                   daily (the default), exit or never
//   Keep=10                      how many are kept
struct BackupSetting {
    enum class When { Never, OnExit, Daily };
    When when = When::Never;
    QString folder;
    int keep = kDefaultBackupsKept;
    QString problem; // the setting is there but wrong; says what and where
    QString source;  // the settings file
};
BackupSetting backupSetting(const QString &dataFolder);

// Names of backups with the moment they were made: PREFIX-yyyy-MM-dd-HHmm,
// "-N" for the Nth of the same minute, then SUFFIX.
QString datedName(const QString &prefix, const QDateTime &made, int sequence,
                  const QString &suffix = {});
std::optional<BackupEntry> parseDatedName(const QString &name, const QString &prefix,
                                          const QString &suffix = {});

// The files or folders (filters) in a folder named PREFIX-yyyy-MM-dd-HHmm[-N]SUFFIX
// that isOwn accepts, oldest first.
QList<BackupEntry> datedEntries(const QString &folder, const QString &prefix, const QString &suffix,
                                QDir::Filters filters,
                                const std::function<bool(const QString &path)> &isOwn);

// The prefix of the scratch folders backups are made in.
QString backupScratchPrefix();

// Moves a finished file or folder `made` into `place` under the first free
// name PREFIX-yyyy-MM-dd-HHmm[-N]SUFFIX (a name taken meanwhile is never
// replaced); the path it got, or empty with *error.
QString moveOutDated(const QString &made, const QString &place, const QString &prefix,
                     const QString &suffix, const QDateTime &now, QString *error);

// Removes the oldest of `backups` (oldest first) with `remove` until `keep`
// are left; what went into removed, what could not go (with why) into notRemoved.
using RemoveBackup = std::function<bool(const QString &path, QString *why)>;
void keepNewest(const QList<BackupEntry> &backups, int keep, const RemoveBackup &remove,
                QStringList *removed, QStringList *notRemoved);

} // namespace korva::data

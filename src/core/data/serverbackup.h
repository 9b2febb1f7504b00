#pragma once

#include "data/backup.h"
#include "data/serveraddress.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace korva::data {

// A backup of an office's server database: pg_dump's custom format in a file
// KORVA-server-backup-yyyy-MM-dd-HHmm.dump (a second one within the same
// minute gets "-2", ...). pg_dump runs with an argument list, never through a
// shell, and never with a password: libpq finds it in ~/.pgpass or PGPASSWORD,
// and pg_dump is told never to ask for one. The file appears under its name
// only when pg_dump has ended well and pg_restore reads its table of contents.
struct ServerBackupResult {
    bool ok = false;
    QString error; // why not, with what pg_dump said
    QString file;  // the new backup
    // How to put it back into a new database beside the one in use: each
    // command a program and its arguments.
    QList<QStringList> restoreCommands;
    QStringList removed;
    QStringList notRemoved;
};

ServerBackupResult backupServer(const ServerAddress &server, const QString &backupsFolder, int keep,
                                const QDateTime &now);

// The server backups this program made in a folder, oldest first.
QList<BackupEntry> serverBackupsIn(const QString &backupsFolder);

// A command as a POSIX shell reads it back: every word that needs it in single quotes.
QString shellCommand(const QStringList &command);

} // namespace korva::data

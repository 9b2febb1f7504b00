#include "command.h"

#include "data/backup.h"
#include "data/clock.h"
#include "data/serverbackup.h"

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

void printRemoved(const QStringList &removed, const QStringList &notRemoved, int keep,
                  Console &console)
{
    if (!removed.isEmpty()) {
        console.out << "Removed the oldest backups, keeping the last " << keep << ":\n";
        for (const QString &path : removed)
            console.out << "  " << displayPath(path) << '\n';
    }
    for (const QString &problem : notRemoved)
        console.err << "korva-admin backup: an older backup was left in place: " << problem << '\n';
}

int backupServer(const QString &url, const QString &to, int keep, Console &console)
{
    QString why;
    const std::optional<data::ServerAddress> server = data::ServerAddress::parse(url, &why);
    if (!server) {
        console.err << "korva-admin backup: " << why << '\n';
        return Failure;
    }
    const data::ServerBackupResult result = data::backupServer(*server, to, keep, Clock::now());
    if (!result.ok) {
        console.err << "korva-admin backup: " << result.error << '\n';
        return Failure;
    }
    console.out << "Saved the database on the server " << server->effectiveServer() << " into\n  "
                << displayPath(result.file) << "\n\n"
                << "To restore it into a new database beside the one in use (which stays as it\n"
                   "is), run as the role that owns KORVA's tables:\n";
    for (const QStringList &command : result.restoreCommands)
        console.out << "  " << data::shellCommand(command) << '\n';
    console.out << "then name the new database in korva.ini ([Server] URL) on every desk, or have\n"
                   "the server's administrator swap the two databases.\n";
    printRemoved(result.removed, result.notRemoved, keep, console);
    return Success;
}

int runBackup(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self, {QCommandLineOption(u"server"_s, {}, u"URL"_s),
                            QCommandLineOption(u"to"_s, {}, u"DIR"_s),
                            QCommandLineOption(u"keep"_s, {}, u"N"_s)});
    const bool onServer = givesOption(arguments, u"server"_s);
    if (const int exit = line.parse(arguments, onServer ? 0 : 1, console); exit >= 0)
        return exit;
    const QString helpCommand = u"korva-admin backup --help"_s;
    if (!line.isSet(u"to"_s) || line.value(u"to"_s).isEmpty())
        return usageError(console, u"missing --to DIR"_s, self.usage(), helpCommand);
    int keep = data::kDefaultBackupsKept;
    if (line.isSet(u"keep"_s)) {
        bool ok = false;
        keep = line.value(u"keep"_s).toInt(&ok);
        if (!ok || keep < 1)
            return usageError(
                console,
                u"--keep needs a number of 1 or more, not '%1'"_s.arg(line.value(u"keep"_s)),
                self.usage(), helpCommand);
    }
    const QString to = line.value(u"to"_s);
    if (onServer)
        return backupServer(line.value(u"server"_s), to, keep, console);

    const QString folder = line.positional().first();
    const data::BackupResult result =
        data::backupFiles(folder, to, keep, Clock::now(), u"korva-admin backup"_s);
    if (!result.ok) {
        console.err << "korva-admin backup: " << result.error << '\n';
        return Failure;
    }
    console.out << "Backed up KORVA.MDB and Streets.MDB of " << displayPath(folder) << " into\n  "
                << displayPath(result.folder) << "\n"
                << "checked: integrity_check ok, and the rows of every table as the files held "
                   "them:\n";
    for (const data::TableRows &table : result.rows)
        console.out << "  " << table.file << "  " << table.table << "  " << table.rows << '\n';
    printRemoved(result.removed, result.notRemoved, keep, console);
    return Success;
}

} // namespace

Command backupCommand()
{
    return {
        u"backup"_s,
        u"FOLDER --to DIR [--keep N] | --server URL --to DIR [--keep N]"_s,
        u"Back up the database files of a folder (or a server's database), also while KORVA runs."_s,
        u"Copies KORVA.MDB and Streets.MDB of FOLDER into a new folder in DIR named\n"
        "with the date and time, such as DIR/KORVA-backup-2026-12-14-1803 (a second\n"
        "backup within the same minute gets -2, -3, ...). KORVA may be running on\n"
        "the files meanwhile, on this desk or another: both files are copied by\n"
        "SQLite from one moment, without waiting for anyone and without stopping\n"
        "anyone's work. Every save that was done when the backup began is in it.\n"
        "\n"
        "The copies are checked before they count (PRAGMA integrity_check, and the\n"
        "rows of every table against what the files held at that moment); the folder\n"
        "gets its name only then, so a backup broken off half way never shows as\n"
        "one. Its file KORVA-backup.txt says what it holds and how to put it back.\n"
        "\n"
        "Then the oldest backups this command made in DIR are removed until N are\n"
        "left (the last 10 unless --keep says otherwise). Only folders named\n"
        "KORVA-backup-DATE-TIME that hold KORVA-backup.txt are counted; anything\n"
        "else in DIR is left alone; use one DIR per data folder. DIR must exist\n"
        "(a backup disk that is not plugged in is not mistaken for an empty folder).\n"
        "\n"
        "With --server, saves the office's database on a PostgreSQL server instead,\n"
        "with pg_dump in its custom format, into DIR/KORVA-server-backup-DATE-TIME.dump,\n"
        "and prints the pg_restore command that puts it back. pg_dump comes with the\n"
        "Debian package postgresql-client. The password is never given on the\n"
        "command line: libpq reads it from ~/.pgpass or PGPASSWORD. --keep counts\n"
        "these files the same way.\n"
        "\n"
        "Exit code 0 when the backup was made and checked, 1 when not (the reason\n"
        "is printed; an unfinished backup leaves nothing behind).\n"
        "\n"
        "Options:\n"
        "  --to DIR      The folder the backups go into.\n"
        "  --keep N      How many backups to keep in DIR (10 unless given).\n"
        "  --server URL  Back up the office's server database (a libpq URL, no\n"
        "                password in it) instead of the files of FOLDER.\n"
        "  -h, --help    Show this help.\n"_s,
        &runBackup,
    };
}

} // namespace korva::admin

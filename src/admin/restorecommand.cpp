#include "command.h"

#include "data/backup.h"
#include "data/clock.h"

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int runRestore(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self, {QCommandLineOption(u"to"_s, {}, u"FOLDER"_s)});
    if (const int exit = line.parse(arguments, 1, console); exit >= 0)
        return exit;
    if (!line.isSet(u"to"_s) || line.value(u"to"_s).isEmpty())
        return usageError(console, u"missing --to FOLDER"_s, self.usage(),
                          u"korva-admin restore --help"_s);
    const QString backup = line.positional().first();
    const QString folder = line.value(u"to"_s);
    const data::RestoreResult result = data::restoreFiles(backup, folder, Clock::now());
    if (!result.ok) {
        console.err << "korva-admin restore: " << result.error << '\n';
        return Failure;
    }
    console.out << "Restored KORVA.MDB and Streets.MDB of " << displayPath(folder)
                << " from the backup\n  " << displayPath(backup) << "\n"
                << "checked: integrity_check ok, and the rows of every table as in the backup:\n";
    for (const data::TableRows &table : result.rows)
        console.out << "  " << table.file << "  " << table.table << "  " << table.rows << '\n';
    if (!result.before.isEmpty())
        console.out << "The files as they were before are kept in\n  " << displayPath(result.before)
                    << "\n";
    return Success;
}

} // namespace

Command restoreCommand()
{
    return {
        u"restore"_s,
        u"BACKUP --to FOLDER"_s,
        u"Put a backup of the database files back into a folder, when no KORVA uses them."_s,
        u"Puts KORVA.MDB and Streets.MDB of the folder BACKUP (one that korva-admin\n"
        "backup or KORVA made) back into the data folder FOLDER, replacing what is\n"
        "there. Everything saved since the backup was made is lost; the files as\n"
        "they were are first copied into FOLDER/KORVA-before-restore-DATE-TIME, so\n"
        "that nothing is lost if the wrong backup was chosen.\n"
        "\n"
        "Nothing is changed while any program has either file open: close KORVA on\n"
        "every desk first. From the moment the restore begins until it ends, no\n"
        "KORVA can open the files. Each file is written by SQLite in one piece, never\n"
        "left half copied, and the backup is checked before and the restored files\n"
        "after (PRAGMA integrity_check, and the rows of every table).\n"
        "\n"
        "A missing file in FOLDER is made anew. A file there that is not a database\n"
        "at all must be renamed first (the message says so).\n"
        "\n"
        "A server's backup (korva-admin backup --server) goes back with pg_restore,\n"
        "as korva-admin backup printed.\n"
        "\n"
        "Exit code 0 when both files were restored and checked, 1 when not (the\n"
        "reason is printed, and whether anything was changed).\n"
        "\n"
        "Options:\n"
        "  --to FOLDER  The data folder to restore into.\n"
        "  -h, --help   Show this help.\n"_s,
        &runRestore,
    };
}

} // namespace korva::admin

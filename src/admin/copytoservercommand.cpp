#include "command.h"

#include "data/database.h"
#include "data/servercopy.h"
#include "data/upgrade.h"

#include <QDir>
#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

const QString kName = u"copy-to-server"_s;

QString shortSum(const QByteArray &sum)
{
    return QString::fromLatin1(sum.toHex().left(12));
}

void printComparison(const QList<data::CopiedTable> &tables, QTextStream &out)
{
    qsizetype width = 5;
    for (const data::CopiedTable &table : tables)
        width = std::max(width, table.name.size());
    out << u"table"_s.leftJustified(width + 2) << " file rows  server rows  file sum      "
        << "server sum\n";
    for (const data::CopiedTable &table : tables) {
        out << table.name.leftJustified(width + 2)
            << QString::number(table.fileRows).rightJustified(9) << "  "
            << QString::number(table.serverRows).rightJustified(11) << "  "
            << shortSum(table.fileSum) << "  " << shortSum(table.serverSum) << "  "
            << (table.same() ? "same" : "DIFFERENT") << '\n';
    }
}

int runCopyToServer(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self, {QCommandLineOption(u"inventory"_s)});
    if (const int exit = line.parse(arguments, 2, console); exit >= 0)
        return exit;
    if (line.isSet(u"inventory"_s)) {
        console.err << "korva-admin " << kName
                    << ": --inventory: the tree inventory (PELO.MDB) stays a file; nothing was "
                       "changed. KORVA only reads it, so every desk can open it from a shared "
                       "folder: leave PELO.MDB where the office's desks find it (the folder "
                       "set with \"PELO Folder\", kept on the server with the other "
                       "settings).\n";
        return Failure;
    }
    const QString folder = QDir(line.positional().at(0)).absolutePath();

    // The address is checked (a password in it refused) before anything else.
    data::Database server;
    if (!connectServer(kName, line.positional().at(1), server, console))
        return Failure;

    // An older KORVA.MDB is brought up to date first, as the program's start does.
    const data::UpgradeResult upgrade = data::UpgradeDatabase(folder);
    if (!upgrade.ok) {
        console.err << "korva-admin " << kName << ": " << upgrade.error
                    << " Nothing was copied to the server.\n";
        return Failure;
    }
    if (!upgrade.applied.isEmpty()) {
        console.out << "Brought " << displayPath(data::korvaPath(folder))
                    << " up to date first, as KORVA's start does:\n";
        for (const QString &statement : upgrade.applied)
            console.out << "  " << statement << '\n';
    }

    console.out << "Copying " << displayPath(data::korvaPath(folder)) << " and "
                << displayPath(data::streetsPath(folder)) << " to " << server.path() << '\n';
    console.out.flush();
    QElapsedTimer clock;
    clock.start();
    const data::ServerCopyResult result = data::copyToServer(folder, server);
    if (!result.tables.isEmpty())
        printComparison(result.tables, console.out);
    for (const QString &table : result.skipped)
        console.out << "Not copied: the table " << table.section(u':', 1) << " of "
                    << table.section(u':', 0, 0) << ", which KORVA does not use.\n";
    if (!result.ok) {
        console.out.flush();
        console.err << "korva-admin " << kName << ": " << result.error << '\n';
        return Failure;
    }
    if (!result.tidyError.isEmpty())
        console.err << "korva-admin " << kName
                    << ": the copy is kept, but the tables could not be vacuumed (run VACUUM "
                       "on the server when it suits): "
                    << result.tidyError << '\n';
    console.out << "Copied " << result.rows() << " records in "
                << QString::number(clock.elapsed() / 1000.0, 'f', 1) << " s"
                << (result.createdTables ? " (KORVA's tables were made first)" : "") << ". "
                << "The office's programs can now use --server " << server.path()
                << " (or [Server] URL=" << server.path() << " in korva.ini).\n";
    return Success;
}

} // namespace

Command copyToServerCommand()
{
    return {
        kName,
        u"FOLDER URL [--inventory]"_s,
        u"Copy an office's KORVA.MDB and Streets.MDB into an empty database on a server."_s,
        u"Copies every record of KORVA.MDB and Streets.MDB in FOLDER (complaints, work\n"
        "orders, crews, the code tables, the settings and the street list) into the\n"
        "PostgreSQL database URL names, for an office moving from one desk to a server.\n"
        "Every number stays as it was, and new ones continue after the highest the\n"
        "files ever gave out. An older KORVA.MDB is brought up to date first, as\n"
        "KORVA's start does; otherwise the files are only read.\n"
        "\n"
        "The database must be empty: one without KORVA's tables gets them, one made by\n"
        "`korva-admin init --server` is filled; one that already holds records is\n"
        "refused. Everything goes in one transaction; before it is kept, every table\n"
        "is read back and compared with the file (rows and a checksum of all values,\n"
        "one line per table). A value the server cannot take as it is (a date column\n"
        "holding \"soon\": the message names its table, row and column), a refused row\n"
        "or any difference leaves the server database as it was.\n"
        "\n"
        "Arguments:\n"
        "  FOLDER       The folder of the office's KORVA.MDB and Streets.MDB.\n"
        "  URL          The server's database, as a libpq URL such as\n"
        "               postgresql://clerk@dbhost/korva. Never put the password in it:\n"
        "               libpq reads it from ~/.pgpass or PGPASSWORD.\n"
        "\n"
        "Options:\n"
        "  --inventory  Refused: the tree inventory (PELO.MDB) stays a file that every\n"
        "               desk reads from a shared folder.\n"
        "  -h, --help   Show this help.\n"_s,
        &runCopyToServer,
    };
}

} // namespace korva::admin

#include "command.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/scratchfolder.h"
#include "data/serverroles.h"
#include "data/serverschema.h"
#include "demo/demodata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

using data::DemoSize;

int initServer(const QString &url, const data::ServerRoles &roles, Console &console)
{
    data::Database db;
    if (!connectServer(u"init"_s, url, db, console))
        return Failure;
    QString error;
    QStringList granted;
    if (!data::createServerSchema(db, &error, roles, &granted)) {
        console.err << "korva-admin init: " << error << '\n';
        return Failure;
    }
    console.out << "Created KORVA's tables in " << db.path()
                << " (complaints, work orders, crews, streets and the code tables; no records)\n";
    printGranted(granted, console);
    if (roles.clerk.isEmpty())
        console.out << "No clerks' role was named: until one is given its rights (korva-admin "
                       "grant), only the owner of the tables may use them.\n";
    return Success;
}

int runInit(const Command &self, const QStringList &arguments, Console &console)
{
    // The sizes of the demo town, for trying the program on a big one.
    struct SizeOption {
        QString name;
        int DemoSize::*field;
        int most;
    };
    const std::array<SizeOption, 6> sizes = {{
        {u"streets"_s, &DemoSize::streets, data::maxDemoStreets()},
        {u"crews"_s, &DemoSize::crews, 20},
        {u"complaints"_s, &DemoSize::complaints, 5000000},
        {u"work-orders"_s, &DemoSize::workOrders, 5000000},
        {u"trees"_s, &DemoSize::trees, 999999},
        {u"years"_s, &DemoSize::years, 50},
    }};
    QList<QCommandLineOption> options{QCommandLineOption(u"demo"_s),
                                      QCommandLineOption(u"server"_s, {}, u"URL"_s)};
    options << roleOptions();
    for (const SizeOption &option : sizes)
        options << QCommandLineOption(option.name, {}, u"N"_s);
    CommandLine line(self, options);
    // A server takes the place of the folder.
    const bool toServer = givesOption(arguments, u"server"_s);
    if (const int exit = line.parse(arguments, toServer ? 0 : 1, console); exit >= 0)
        return exit;
    if (toServer) {
        if (line.isSet(u"demo"_s))
            return usageError(console,
                              u"--demo makes files; make a demo office with init --demo FOLDER "
                              "and copy it to the server with copy-to-server."_s,
                              self.usage(), u"korva-admin init --help"_s);
        return initServer(line.value(u"server"_s), rolesOf(line), console);
    }
    if (!rolesOf(line).isEmpty())
        return usageError(console, u"--clerk-role and --reader-role go with --server."_s,
                          self.usage(), u"korva-admin init --help"_s);
    const QString folder = QDir(line.positional().first()).absolutePath();
    const bool demo = line.isSet(u"demo"_s);
    DemoSize size;
    for (const SizeOption &option : sizes) {
        if (!line.isSet(option.name))
            continue;
        bool number = false;
        const int value = line.value(option.name).toInt(&number);
        const int least = option.name == u"years"_s ? 1 : 0;
        if (!demo || !number || value < least || value > option.most) {
            return usageError(
                console,
                demo ? u"--%1 takes a whole number from %2 to %3."_s.arg(
                           option.name, QString::number(least), QString::number(option.most))
                     : u"--%1 goes with --demo."_s.arg(option.name),
                self.usage(), u"korva-admin init --help"_s);
        }
        size.*option.field = value;
    }

    // Refuse before anything is created, so a refused call changes nothing.
    if (demo && QFileInfo::exists(data::peloPath(folder))) {
        console.err << "korva-admin init: " << displayPath(data::peloPath(folder))
                    << " already exists; nothing was changed.\n";
        return Failure;
    }
    QString error;
    if (!data::refuseExistingDatabases(folder, &error)) {
        console.err << "korva-admin init: " << error << '\n';
        return Failure;
    }
    if (!QDir().mkpath(folder)) {
        console.err << "korva-admin init: The folder " << QDir::toNativeSeparators(folder)
                    << " could not be created.\n";
        return Failure;
    }

    // The files are made in a scratch folder inside the target and moved into
    // place once complete, so a run that fails or is killed half way leaves
    // no half-made files for the program (or a second init) to meet.
    const data::ScratchFolder scratch(folder, u".korva-init-"_s);
    if (!scratch.isValid()) {
        console.err << "korva-admin init: " << scratch.errorText() << '\n';
        return Failure;
    }
    // Messages name the files where they are meant to be.
    const auto placed = [&](QString text) { return text.replace(scratch.path(), folder); };
    if (!data::createEmptyDatabases(scratch.path(), &error)) {
        console.err << "korva-admin init: " << placed(error) << '\n';
        return Failure;
    }
    if (demo && !data::generateDemoData(scratch.path(), size, &error, folder)) {
        console.err << "korva-admin init: the demo data could not be written; nothing was kept.\n"
                    << placed(error) << '\n';
        return Failure;
    }
    // KORVA.MDB last: it is what the program and the other commands look for.
    QStringList files{data::streetsPath(folder), data::korvaPath(folder)};
    if (demo)
        files.prepend(data::peloPath(folder));
    QStringList moved;
    for (const QString &file : std::as_const(files)) {
        if (!scratch.moveOut(QFileInfo(file).fileName(), file)) {
            for (const QString &done : std::as_const(moved))
                QFile::remove(done);
            console.err << "korva-admin init: " << displayPath(file)
                        << (QFileInfo::exists(file) ? " already exists" : " could not be written")
                        << "; nothing was changed.\n";
            return Failure;
        }
        moved << file;
    }
    if (!demo) {
        console.out << "Created " << displayPath(data::korvaPath(folder))
                    << " (complaints, work orders, crews and the code tables; no records)\n"
                    << "Created " << displayPath(data::streetsPath(folder))
                    << " (empty street list)\n";
        return Success;
    }
    console.out << "Created " << displayPath(data::korvaPath(folder)) << " (demo data)\n"
                << "Created " << displayPath(data::streetsPath(folder)) << " (demo streets)\n"
                << "Created " << displayPath(data::peloPath(folder)) << " (demo tree inventory)\n"
                << "Demo data: " << size.streets << " streets, " << size.crews << " crews, "
                << size.complaints << " complaints, " << size.workOrders << " work orders, "
                << size.trees << " inventory trees.\n"
                << "The inventory folder (Config.PELO_Location) is "
                << QDir::toNativeSeparators(folder) << ".\n";
    return Success;
}

} // namespace

Command initCommand()
{
    return {
        u"init"_s,
        u"[--demo] FOLDER | --server URL [--clerk-role NAME] [--reader-role NAME]"_s,
        u"Create new, empty KORVA.MDB and Streets.MDB in a folder (--demo: with demo data)."_s,
        u"Creates the folder if needed and in it new KORVA.MDB and Streets.MDB with every\n"
        "table KORVA uses. The code tables (priorities, complaint statuses) are filled;\n"
        "everything else is empty. Existing files are never overwritten: when KORVA.MDB\n"
        "or Streets.MDB is already in the folder, nothing is changed.\n"
        "\n"
        "With --server, creates the same tables (and those of the street list) in an\n"
        "empty database on a PostgreSQL server instead, for an office with several\n"
        "desks. A database that already holds KORVA's tables is refused. The login in\n"
        "URL becomes the owner of the tables, the audit trail and its functions, and\n"
        "alone may change them: use the owner's login, not a desk's. With --clerk-role\n"
        "and --reader-role, the roles the desks' logins are members of get their rights\n"
        "in the same go, as `korva-admin grant` gives them (see its --help).\n"
        "\n"
        "Options:\n"
        "  --demo      Fill the new files with two years of made-up history (streets,\n"
        "              crews, complaints, work orders) and create a demo tree inventory\n"
        "              PELO.MDB in the same folder, which KORVA is set up to use.\n"
        "  --server URL The server's database, as a libpq URL such as\n"
        "              postgresql://korva_owner@dbhost/korva. Never put the password in\n"
        "              it: libpq reads it from ~/.pgpass or PGPASSWORD.\n"
        "  --clerk-role NAME  With --server: the desks' role (made when missing,\n"
        "              without login); it reads and writes the records and may not\n"
        "              change the tables or the audit trail.\n"
        "  --reader-role NAME With --server: the role for reports, which only reads.\n"
        "  -h, --help  Show this help.\n"_s,
        &runInit,
    };
}

} // namespace korva::admin

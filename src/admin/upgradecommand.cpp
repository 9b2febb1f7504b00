#include "command.h"

#include "data/database.h"
#include "data/serverschema.h"
#include "data/upgrade.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int upgradeServer(const QString &url, Console &console)
{
    data::Database db;
    if (!connectServer(u"upgrade"_s, url, db, console))
        return Failure;
    QStringList added;
    QString error;
    if (!data::upgradeServerSchema(db, &added, &error)) {
        console.err << "korva-admin upgrade: " << error << '\n';
        return Failure;
    }
    if (added.isEmpty()) {
        console.out << db.path() << " is already up to date.\n";
        return Success;
    }
    console.out << "Upgraded " << db.path() << ":\n";
    for (const QString &item : std::as_const(added))
        console.out << "  " << item << '\n';
    return Success;
}

int runUpgrade(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self, {QCommandLineOption(u"server"_s, {}, u"URL"_s)});
    const bool onServer = givesOption(arguments, u"server"_s);
    if (const int exit = line.parse(arguments, onServer ? 0 : 1, console); exit >= 0)
        return exit;
    if (onServer)
        return upgradeServer(line.value(u"server"_s), console);
    const QString folder = QDir(line.positional().first()).absolutePath();
    const QString file = displayPath(data::korvaPath(folder));

    const data::UpgradeResult result = data::UpgradeDatabase(folder);
    if (!result.ok) {
        console.err << "korva-admin upgrade: " << result.error << '\n';
        return Failure;
    }
    if (result.applied.isEmpty()) {
        console.out << file << " is already up to date; nothing was changed.\n";
        return Success;
    }
    console.out << "Upgraded " << file << ":\n";
    for (const QString &statement : result.applied)
        console.out << "  " << statement << '\n';
    return Success;
}

} // namespace

Command upgradeCommand()
{
    return {
        u"upgrade"_s,
        u"FOLDER | --server URL"_s,
        u"Bring the KORVA.MDB of a folder (or a server's database) up to the current schema."_s,
        u"Adds to the KORVA.MDB in FOLDER whatever an older installation's file lacks\n"
        "(the columns Inspection_Date, Local_ID and LastUpDated, and the status\n"
        "\"Closed\"), as KORVA itself does when it starts. A file that is already\n"
        "current is left as it is. On failure the file is left unchanged.\n"
        "\n"
        "With --server, brings KORVA's tables on a PostgreSQL server up to date\n"
        "instead (the search indexes, the function val(), the audit trail, and the\n"
        "trail's functions in the form a desk's session cannot get around). Run it with\n"
        "the login that owns the tables: a desk's login may not change them, and a\n"
        "desk that finds them out of date says so and does not start.\n"
        "\n"
        "Options:\n"
        "  --server URL The server's database, as a libpq URL (no password in it).\n"
        "  -h, --help  Show this help.\n"_s,
        &runUpgrade,
    };
}

} // namespace korva::admin

#include "admin/command.h"

#include "data/database.h"
#include "data/upgrade.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int runUpgrade(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self);
    if (const int exit = line.parse(arguments, 1, console); exit >= 0)
        return exit;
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
        u"FOLDER"_s,
        u"Bring the KORVA.MDB of a folder up to the current schema."_s,
        u"Adds to the KORVA.MDB in FOLDER whatever an older installation's file lacks\n"
        "(the columns Inspection_Date, Local_ID and LastUpDated, and the status\n"
        "\"Closed\"), as KORVA itself does when it starts. A file that is already\n"
        "current is left as it is. On failure the file is left unchanged.\n"
        "\n"
        "Options:\n"
        "  -h, --help  Show this help.\n"_s,
        &runUpgrade,
    };
}

} // namespace korva::admin

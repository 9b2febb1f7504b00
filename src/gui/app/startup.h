#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace korva {

// Runs the program: the splash, the upgrade of KORVA.MDB, then the main menu.
// Returns the program's exit status (non-zero when it could not start).
int runProgram(int argc, char *argv[]);

// What korva's command line asks for.
struct CommandLine {
    std::optional<QString> dataFolder; // --data DIR, made absolute
    QString server;                    // --server URL; empty: korva.ini's, or the files
    bool help = false;
    QString error; // why the line was refused; empty when it was not
};
CommandLine readCommandLine(const QStringList &arguments);
QString commandLineHelp();

// The first start of an installed program meets an empty data folder of the
// user's: korva-admin (beside korva) fills it with the demo data set, as
// scripts/run.sh does for a build tree; korva itself never creates its
// databases. False, with what went wrong, when korva-admin failed.
bool createDemoData(const QString &folder, const QString &adminProgram, QString *error);

} // namespace korva

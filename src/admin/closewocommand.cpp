#include "command.h"

#include "data/clock.h"
#include "data/database.h"
#include "workorders/workorderstore.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

// The plain arguments among the given ones (everything after "--" counts).
int plainArguments(const QStringList &arguments)
{
    int count = 0;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == u"--"_s)
            return count + int(arguments.size() - i - 1);
        if (!arguments.at(i).startsWith(u'-'))
            ++count;
    }
    return count;
}

int runCloseWO(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self, {QCommandLineOption(u"server"_s, {}, u"URL"_s)});
    // A server takes the place of the folder; "--server URL" is not a number.
    const bool onServer = givesOption(arguments, u"server"_s);
    const int plain = plainArguments(arguments) - (arguments.contains(u"--server"_s) ? 1 : 0);
    if (const int exit = line.parse(arguments, std::max(onServer ? 1 : 2, plain), console);
        exit >= 0)
        return exit;
    const QStringList positional = line.positional();

    data::Database korva;
    if (onServer) {
        if (!connectServer(u"close-wo"_s, line.value(u"server"_s), korva, console))
            return Failure;
    } else if (!korva.open(data::korvaPath(QDir(positional.first()).absolutePath()))) {
        console.err << "korva-admin close-wo: " << korva.errorText() << '\n';
        return Failure;
    }
    workorders::WorkOrderStore store(korva);
    bool allCompleted = true;
    for (const QString &number : positional.mid(onServer ? 0 : 1)) {
        const workorders::ScanResult result = store.closeScanned(number, Clock::now());
        console.out << result.event << '\n';
        console.out.flush(); // a line per scan as it happens
        if (result.outcome == workorders::ScanOutcome::Failed)
            console.err << "korva-admin close-wo: " << result.error << '\n';
        allCompleted =
            allCompleted && (result.outcome == workorders::ScanOutcome::Closed ||
                             result.outcome == workorders::ScanOutcome::AlreadyCompleted);
    }
    return allCompleted ? Success : Failure;
}

} // namespace

Command closeWOCommand()
{
    return {
        u"close-wo"_s,
        u"FOLDER N [N ...] | --server URL N [N ...]"_s,
        u"Close work orders by number, as the scan window does."_s,
        u"Marks the work orders N of the KORVA.MDB in FOLDER completed, closed now,\n"
        "one after another in the order given, exactly as scanning their printed\n"
        "barcodes in the window \"Scan to Close Work Orders\" does. Leading zeros are\n"
        "allowed (0000000057 is work order 57). A work order already completed is\n"
        "left as it is.\n"
        "\n"
        "Prints one line per number, the same line the window shows:\n"
        "  Work Order # N marked as COMPLETED\n"
        "  Work Order # N was previously marked as COMPLETED\n"
        "  Work Order # N could not be found\n"
        "  Work Order # N not confirmed: check with the next scan or the history\n"
        "    (the connection to the server was lost while it was being closed, so\n"
        "    it may or may not be closed; the numbers after it are still tried)\n"
        "\n"
        "For a scanner that writes its scans to a file, one number per line:\n"
        "  xargs korva-admin close-wo FOLDER < scans.txt\n"
        "\n"
        "Exit code 0 when every work order given is now completed, 1 when one\n"
        "could not be found, the database could not be written or a close was\n"
        "not confirmed.\n"
        "\n"
        "Options:\n"
        "  --server URL Close them on an office's server (a libpq URL, no password\n"
        "              in it) instead of in the files of FOLDER.\n"
        "  -h, --help  Show this help.\n"_s,
        &runCloseWO,
    };
}

} // namespace korva::admin

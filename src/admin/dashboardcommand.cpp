#include "command.h"

#include "data/clock.h"
#include "data/database.h"
#include "reports/dashboardpdf.h"
#include "reports/dashboardstore.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int fail(Console &console, const QString &problem)
{
    console.err << "korva-admin dashboard: " << problem << '\n';
    return Failure;
}

int runDashboard(const Command &self, const QStringList &arguments, Console &console)
{
    const QString helpCommand = u"korva-admin dashboard --help"_s;
    CommandLine line(self, {QCommandLineOption(u"pdf"_s, {}, u"FILE"_s),
                            QCommandLineOption(u"server"_s, {}, u"URL"_s),
                            QCommandLineOption(u"letter"_s)});
    // A server takes the place of the folder.
    const bool fromServer = givesOption(arguments, u"server"_s);
    if (const int exit = line.parse(arguments, fromServer ? 0 : 1, console); exit >= 0)
        return exit;
    if (!line.isSet(u"pdf"_s) || line.value(u"pdf"_s).trimmed().isEmpty())
        return usageError(console, u"missing --pdf FILE"_s, self.usage(), helpCommand);
    const QString pdf = QDir::current().absoluteFilePath(line.value(u"pdf"_s));

    data::Database korva;
    if (fromServer) {
        if (!connectServer(u"dashboard"_s, line.value(u"server"_s), korva, console))
            return Failure;
    } else if (!korva.open(data::korvaPath(QDir(line.positional().at(0)).absolutePath()),
                           data::Database::OpenMode::ExistingReadOnly)) {
        return fail(console, korva.errorText());
    }

    reports::DashboardFigures figures;
    reports::DashboardStore store(korva);
    if (const data::Result read = store.read(Clock::today(), &figures); !read)
        return fail(console, u"The figures could not be read.\n"_s + read.error);
    QString error;
    if (!reports::writeDashboardPdf(
            figures, pdf, line.isSet(u"letter"_s) ? QPageSize::Letter : QPageSize::A4, &error))
        return fail(console, error);
    console.out << displayPath(pdf) << '\n';
    return Success;
}

} // namespace

Command dashboardCommand()
{
    return {
        u"dashboard"_s,
        u"FOLDER|--server URL --pdf FILE [--letter]"_s,
        u"Write the office dashboard (four charts and their figures) as a PDF file."_s,
        u"Counts what the dashboard window shows, as of today: open complaints by age,\n"
        "open and overdue work orders by crew, complaints received and work orders\n"
        "completed in each of the last 24 months, and the median days from complaint\n"
        "to completed work order by crew and quarter. Writes the four charts on a\n"
        "landscape page and the figures as tables after them; prints the file's path.\n"
        "\n"
        "Options:\n"
        "  --server URL   Read an office's server (a libpq URL, no password in it)\n"
        "                 instead of the files in FOLDER.\n"
        "  --pdf FILE     The PDF file to write (replaced when it exists; a file that\n"
        "                 cannot be written leaves the old one as it was).\n"
        "  --letter       Letter paper instead of A4.\n"
        "  -h, --help     Show this help.\n"_s,
        &runDashboard,
        QtPart::Gui,
    };
}

} // namespace korva::admin

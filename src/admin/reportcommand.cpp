#include "command.h"
#include "recordfilters.h"

#include "data/clock.h"
#include "data/database.h"
#include "document/document.h"
#include "document/pagepainter.h"
#include "reports/complaintreport.h"
#include "reports/streetsummary.h"
#include "reports/workorderreport.h"
#include "streets/streetstore.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

using reports::ReportMessage;
using reports::ReportOutcome;

using Kind = RecordKind;

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Complaints: return u"complaints"_s;
    case Kind::WorkOrders: return u"workorders"_s;
    case Kind::StreetSummary: return u"street-summary"_s;
    }
    return {};
}

// What the command line asked for, read and checked.
struct Request {
    Kind kind = Kind::Complaints;
    QString folder;
    QString pdf;
    RecordFilters filters;
};

// Prints a message the window would show in a box and gives the exit code.
int refuse(Console &console, const ReportMessage &message)
{
    console.err << "korva-admin report: " << message.title << ": " << message.text << '\n';
    return Failure;
}

int fail(Console &console, const QString &problem)
{
    console.err << "korva-admin report: " << problem << '\n';
    return Failure;
}

int writeDocument(const reports::Document &document, const QString &path, Console &console)
{
    reports::PdfError error;
    if (!reports::writePdf(document, path, &error))
        return refuse(console, {u"Error"_s, error.description});
    console.out << displayPath(path) << '\n';
    return Success;
}

int runReport(const Command &self, const QStringList &given, Console &console)
{
    const QString helpCommand = u"korva-admin report --help"_s;
    QStringList arguments = given;
    Request request;
    QString low;
    QString high;
    if (!takeRange(arguments, &request.filters, &low, &high))
        return usageError(console, u"--range needs two values, LOW and HIGH"_s, self.usage(),
                          helpCommand);

    QList<QCommandLineOption> options = filterOptions();
    options << QCommandLineOption(u"pdf"_s, {}, u"FILE"_s)
            << QCommandLineOption(u"server"_s, {}, u"URL"_s);
    CommandLine line(self, options);
    // A server takes the place of the folder.
    const bool fromServer = givesOption(arguments, u"server"_s);
    if (const int exit = line.parse(arguments, fromServer ? 1 : 2, console); exit >= 0)
        return exit;

    const QString kind = line.positional().at(0);
    if (kind == u"complaints"_s)
        request.kind = Kind::Complaints;
    else if (kind == u"workorders"_s)
        request.kind = Kind::WorkOrders;
    else if (kind == u"street-summary"_s)
        request.kind = Kind::StreetSummary;
    else
        return usageError(
            console, u"unknown report '%1' (complaints, workorders or street-summary)"_s.arg(kind),
            self.usage(), helpCommand);
    if (!fromServer)
        request.folder = QDir(line.positional().at(1)).absolutePath();

    const QString kindText = u"the %1 report"_s.arg(kindName(request.kind));
    if (const QString problem =
            readFilters(line, request.kind, kindText, low, high, &request.filters);
        !problem.isEmpty())
        return usageError(console, problem, self.usage(), helpCommand);
    if (!line.isSet(u"pdf"_s) || line.value(u"pdf"_s).trimmed().isEmpty())
        return usageError(console, u"missing --pdf FILE"_s, self.usage(), helpCommand);
    request.pdf = QDir::current().absoluteFilePath(line.value(u"pdf"_s));
    const QDate today = Clock::today();

    data::Database korva;
    if (fromServer) {
        if (!connectServer(u"report"_s, line.value(u"server"_s), korva, console))
            return Failure;
    } else if (!korva.open(data::korvaPath(request.folder),
                           data::Database::OpenMode::ExistingReadOnly)) {
        return fail(console, korva.errorText());
    }

    reports::Document document;
    QString error;
    if (request.kind == Kind::StreetSummary) {
        switch (reports::buildStreetSummary(document, korva, request.filters.begin,
                                            request.filters.end, today, &error)) {
        case ReportOutcome::Built: return writeDocument(document, request.pdf, console);
        case ReportOutcome::NoData: return refuse(console, reports::messages::noStreetsData());
        case ReportOutcome::Failed:
            return fail(console, u"The complaints and work orders could not be read.\n"_s + error);
        }
    }

    if (const int exit = checkListedStreet(u"report"_s, korva, fromServer, request.folder,
                                           &request.filters, console);
        exit >= 0)
        return exit;

    if (request.kind == Kind::Complaints) {
        const complaints::ComplaintCriteria criteria = request.filters.complaintCriteria();
        const auto query = reports::complaintReportQuery(criteria);
        if (!query)
            return refuse(console, reports::messages::noStreetSelected());
        switch (reports::buildComplaintReport(document, korva, *query, criteria, today, &error)) {
        case ReportOutcome::Built: return writeDocument(document, request.pdf, console);
        case ReportOutcome::NoData:
            return refuse(console, reports::messages::noComplaintsCancelled());
        case ReportOutcome::Failed:
            return fail(console, u"The complaints could not be read.\n"_s + error);
        }
    }

    const workorders::WorkOrderCriteria criteria = request.filters.workOrderCriteria();
    const auto query = workorders::buildWorkOrderQuery(criteria);
    if (!query)
        return refuse(console, reports::messages::noStreetSelected());
    switch (reports::buildWorkOrderReport(document, korva, *query, criteria, today, &error)) {
    case ReportOutcome::Built: return writeDocument(document, request.pdf, console);
    case ReportOutcome::NoData: return refuse(console, reports::messages::noWorkOrdersCancelled());
    case ReportOutcome::Failed: break;
    }
    return fail(console, u"The work orders could not be read.\n"_s + error);
}

} // namespace

Command reportCommand()
{
    return {
        u"report"_s,
        u"complaints|workorders|street-summary FOLDER|--server URL --pdf FILE [OPTIONS]"_s,
        u"Write one of the three reports of the KORVA.MDB in a folder as a PDF file."_s,
        u"Lays out the complaint report, the work order report or the street summary\n"
        "exactly as the report windows do, and writes it to a PDF file. The defaults\n"
        "are those of the report options windows. A report that would show a message\n"
        "in the window (nothing to report, no street for a range, a street that is\n"
        "not in the street list, a file that cannot be written) prints that message\n"
        "on standard error and exits with 1; a written file prints its path.\n"
        "\n"
        "  korva-admin report complaints FOLDER --pdf FILE [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
        "      [--date-field created|updated] [--status all|open|needs-wo]\n"
        "      [--all-streets | --street NAME [--range LOW HIGH]] [--sort number|date|street]\n"
        "  korva-admin report workorders FOLDER --pdf FILE [--from ...] [--to ...] [--completed]\n"
        "      [--priority all|1|2|3] [--all-streets | --street NAME [--range LOW HIGH]]\n"
        "      [--sort number|date|location|crew]\n"
        "  korva-admin report street-summary FOLDER --pdf FILE [--from ...] [--to ...]\n"
        "\n"
        "Options:\n"
        "  --server URL          Read an office's server (a libpq URL, no password in it)\n"
        "                        instead of the files in FOLDER.\n"
        "  --pdf FILE            The PDF file to write (replaced when it exists; a file\n"
        "                        that cannot be written leaves the old one as it was).\n"
        "  --from YYYY-MM-DD     First day of the date range (default: 1 January of this\n"
        "                        year).\n"
        "  --to YYYY-MM-DD       Last day of the date range, counted in full (default:\n"
        "                        today). The street summary counts the last day only at\n"
        "                        midnight.\n"
        "  --date-field created|updated\n"
        "                        Complaints: the range is on the complaint date (default)\n"
        "                        or on the date of the last update.\n"
        "  --status all|open|needs-wo\n"
        "                        Complaints: every status (default), only open (code 0)\n"
        "                        or only \"needs WO\" (code 3).\n"
        "  --completed           Work orders: include completed work orders.\n"
        "  --priority all|1|2|3  Work orders: every priority (default), or only high (1),\n"
        "                        medium (2) or low (3); only with --all-streets.\n"
        "  --all-streets         Every street.\n"
        "  --street NAME         One street of the street list (\"All for Selected\n"
        "                        Street\"). Without --all-streets and --street the street is\n"
        "                        empty, which finds only records without a street.\n"
        "  --range LOW HIGH      With --street: house numbers from LOW to HIGH\n"
        "                        (\"Address Range for Street\").\n"
        "  --sort ORDER          Complaints: number (default), date (newest first) or\n"
        "                        street. Work orders: number (default), date (newest\n"
        "                        first), location or crew.\n"
        "  -h, --help            Show this help.\n"_s,
        &runReport,
        QtPart::Gui,
    };
}

} // namespace korva::admin

#include "command.h"
#include "recordfilters.h"

#include "data/database.h"
#include "reports/complaintreport.h"
#include "reports/recordexport.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int fail(Console &console, const QString &problem)
{
    console.err << "korva-admin export: " << problem << '\n';
    return Failure;
}

int runExport(const Command &self, const QStringList &given, Console &console)
{
    const QString helpCommand = u"korva-admin export --help"_s;
    QStringList arguments = given;
    RecordFilters filters;
    QString low;
    QString high;
    if (!takeRange(arguments, &filters, &low, &high))
        return usageError(console, u"--range needs two values, LOW and HIGH"_s, self.usage(),
                          helpCommand);

    QList<QCommandLineOption> options = filterOptions();
    options << QCommandLineOption(u"format"_s, {}, u"FORMAT"_s)
            << QCommandLineOption(u"out"_s, {}, u"FILE"_s)
            << QCommandLineOption(u"server"_s, {}, u"URL"_s);
    CommandLine line(self, options);
    // A server takes the place of the folder.
    const bool fromServer = givesOption(arguments, u"server"_s);
    if (const int exit = line.parse(arguments, fromServer ? 1 : 2, console); exit >= 0)
        return exit;

    const QString kindWord = line.positional().at(0);
    RecordKind kind = RecordKind::Complaints;
    if (kindWord == u"workorders"_s)
        kind = RecordKind::WorkOrders;
    else if (kindWord != u"complaints"_s)
        return usageError(console,
                          u"unknown records '%1' (complaints or workorders)"_s.arg(kindWord),
                          self.usage(), helpCommand);
    const QString folder = fromServer ? QString() : QDir(line.positional().at(1)).absolutePath();

    if (const QString problem =
            readFilters(line, kind, u"the %1 export"_s.arg(kindWord), low, high, &filters);
        !problem.isEmpty())
        return usageError(console, problem, self.usage(), helpCommand);
    if (!line.isSet(u"format"_s))
        return usageError(console, u"missing --format csv|json|open311"_s, self.usage(),
                          helpCommand);
    const auto format = reports::exportFormatNamed(line.value(u"format"_s));
    if (!format)
        return usageError(console, u"--format is csv, json or open311"_s, self.usage(),
                          helpCommand);
    if (line.isSet(u"out"_s) && line.value(u"out"_s).trimmed().isEmpty())
        return usageError(console, u"--out needs a FILE"_s, self.usage(), helpCommand);

    data::Database korva;
    if (fromServer) {
        if (!connectServer(u"export"_s, line.value(u"server"_s), korva, console))
            return Failure;
    } else if (!korva.open(data::korvaPath(folder), data::Database::OpenMode::ExistingReadOnly)) {
        return fail(console, korva.errorText());
    }
    if (const int exit =
            checkListedStreet(u"export"_s, korva, fromServer, folder, &filters, console);
        exit >= 0)
        return exit;

    // The report's statement: the list's columns with the date of the last
    // update in place of the inspection date.
    const auto statement = kind == RecordKind::Complaints
                               ? reports::complaintReportQuery(filters.complaintCriteria())
                               : workorders::buildWorkOrderQuery(filters.workOrderCriteria());
    if (!statement) {
        const reports::ReportMessage message = reports::messages::noStreetSelected();
        return fail(console, message.title + u": "_s + message.text);
    }
    const reports::ExportKind exportKind = kind == RecordKind::Complaints
                                               ? reports::ExportKind::Complaints
                                               : reports::ExportKind::WorkOrders;

    data::Result result;
    if (line.isSet(u"out"_s)) {
        const QString path = QDir::current().absoluteFilePath(line.value(u"out"_s));
        result = reports::exportRecordsToFile(korva, *statement, exportKind, *format, path);
        if (result)
            console.out << displayPath(path) << '\n';
    } else {
        // Straight to standard output, past the console's text stream.
        console.out.flush();
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered))
            return fail(console, u"standard output cannot be written: "_s + out.errorString());
        result = reports::exportRecords(korva, *statement, exportKind, *format, out);
    }
    if (!result)
        return fail(console, result.error);
    return Success;
}

} // namespace

Command exportCommand()
{
    return {
        u"export"_s,
        u"complaints|workorders FOLDER|--server URL --format csv|json|open311 [--out FILE] "
        "[OPTIONS]"_s,
        u"Write complaints or work orders as CSV, JSON or Open311 for other programs."_s,
        u"Writes the complaints or work orders that the report of the same options would\n"
        "list, in the report's order, to standard output or to a file. The options that\n"
        "choose the records are those of \"korva-admin report\" (see its --help).\n"
        "\n"
        "  csv      RFC 4180 with a header row of column names, UTF-8 with a byte-order\n"
        "           mark, dates as yyyy-MM-dd or yyyy-MM-ddTHH:mm:ss, Yes/No as Yes or No.\n"
        "           Text that a spreadsheet would take for a formula (it begins with\n"
        "           = + - @, a tab or a line break, or a fullwidth or small = + - @) is\n"
        "           written quoted after an apostrophe, so the spreadsheet shows it as\n"
        "           text.\n"
        "  json     An array of objects keyed by column name: numbers, booleans, dates\n"
        "           in ISO 8601, null for an empty value.\n"
        "  open311  An array of Open311 GeoReport v2 service requests, dates with the\n"
        "           local time zone's offset.\n"
        "\n"
        "Options:\n"
        "  --server URL          Read an office's server (a libpq URL, no password in it)\n"
        "                        instead of the files in FOLDER.\n"
        "  --format FORMAT       csv, json or open311.\n"
        "  --out FILE            Write to FILE (replaced only once complete; a failure\n"
        "                        leaves the old one as it was) instead of standard\n"
        "                        output, and print its path.\n"
        "  --from, --to, --date-field, --status, --completed, --priority,\n"
        "  --all-streets, --street, --range, --sort\n"
        "                        As for \"korva-admin report\".\n"
        "  -h, --help            Show this help.\n"
        "\n"
        "A failure (no KORVA.MDB, a street not in the street list, a file that cannot\n"
        "be written) is told on standard error and exits with 1.\n"_s,
        &runExport,
    };
}

} // namespace korva::admin

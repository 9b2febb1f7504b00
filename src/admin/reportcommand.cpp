#include "admin/command.h"

#include "data/clock.h"
#include "data/database.h"
#include "document/document.h"
#include "document/pagepainter.h"
#include "reports/complaintreport.h"
#include "reports/streetsummary.h"
#include "reports/workorderreport.h"
#include "streets/streetstore.h"

#include <QDir>
#include <initializer_list>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

using reports::ReportMessage;
using reports::ReportOutcome;

enum class Kind { Complaints, WorkOrders, StreetSummary };

// Reads an option that takes one of a few words (fallback when it is not
// given) into *out; false for a word that is not among them.
template <class T>
bool pick(const CommandLine &line, const QString &option, const QString &fallback,
          std::type_identity_t<std::initializer_list<std::pair<QString, T>>> choices, T *out)
{
    const QString given = line.isSet(option) ? line.value(option) : fallback;
    for (const auto &[word, value] : choices) {
        if (given == word) {
            *out = value;
            return true;
        }
    }
    return false;
}

// The options and the reports they apply to.
struct OptionUse {
    QString name;
    QList<Kind> kinds;
};

const QList<OptionUse> &optionUses()
{
    static const QList<OptionUse> uses = {
        {u"date-field"_s, {Kind::Complaints}},
        {u"status"_s, {Kind::Complaints}},
        {u"completed"_s, {Kind::WorkOrders}},
        {u"priority"_s, {Kind::WorkOrders}},
        {u"all-streets"_s, {Kind::Complaints, Kind::WorkOrders}},
        {u"street"_s, {Kind::Complaints, Kind::WorkOrders}},
        {u"sort"_s, {Kind::Complaints, Kind::WorkOrders}},
    };
    return uses;
}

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
    QDate begin;
    QDate end;
    LocationChoice location;
    bool range = false;
    complaints::ComplaintCriteria complaints;
    reports::WorkOrderCriteria workOrders;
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

// Takes "--range LOW HIGH" out of the arguments (its two values are not one
// option value). False when a value is missing.
bool takeRange(QStringList &arguments, bool *given, QString *low, QString *high)
{
    *given = false;
    const qsizetype at = arguments.indexOf(u"--range"_s);
    if (at < 0)
        return true;
    if (at + 2 >= arguments.size())
        return false;
    *given = true;
    *low = arguments.at(at + 1);
    *high = arguments.at(at + 2);
    arguments.remove(at, 3);
    return !arguments.contains(u"--range"_s);
}

bool readDate(const CommandLine &line, const QString &option, QDate *date)
{
    if (!line.isSet(option))
        return true;
    *date = QDate::fromString(line.value(option), Qt::ISODate);
    return date->isValid();
}

int writeDocument(const reports::Document &document, const QString &path, Console &console)
{
    reports::PdfError error;
    if (!reports::writePdf(document, path, &error))
        return refuse(console, {u"Error"_s, error.text()});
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
    if (!takeRange(arguments, &request.range, &low, &high))
        return usageError(console, u"--range needs two values, LOW and HIGH"_s, self.usage(),
                          helpCommand);

    CommandLine line(self, {
                               QCommandLineOption(u"pdf"_s, {}, u"FILE"_s),
                               QCommandLineOption(u"from"_s, {}, u"YYYY-MM-DD"_s),
                               QCommandLineOption(u"to"_s, {}, u"YYYY-MM-DD"_s),
                               QCommandLineOption(u"date-field"_s, {}, u"FIELD"_s),
                               QCommandLineOption(u"status"_s, {}, u"STATUS"_s),
                               QCommandLineOption(u"completed"_s),
                               QCommandLineOption(u"priority"_s, {}, u"PRIORITY"_s),
                               QCommandLineOption(u"all-streets"_s),
                               QCommandLineOption(u"street"_s, {}, u"NAME"_s),
                               QCommandLineOption(u"sort"_s, {}, u"ORDER"_s),
                               QCommandLineOption(u"server"_s, {}, u"URL"_s),
                           });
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

    for (const OptionUse &use : optionUses()) {
        if (line.isSet(use.name) && !use.kinds.contains(request.kind))
            return usageError(
                console,
                u"--%1 does not apply to the %2 report"_s.arg(use.name, kindName(request.kind)),
                self.usage(), helpCommand);
    }
    if (request.range && request.kind == Kind::StreetSummary)
        return usageError(console, u"--range does not apply to the street-summary report"_s,
                          self.usage(), helpCommand);
    if (!line.isSet(u"pdf"_s) || line.value(u"pdf"_s).trimmed().isEmpty())
        return usageError(console, u"missing --pdf FILE"_s, self.usage(), helpCommand);
    request.pdf = QDir::current().absoluteFilePath(line.value(u"pdf"_s));

    // The options windows' defaults: 1 January of this year to today.
    const QDate today = Clock::today();
    request.begin = QDate(today.year(), 1, 1);
    request.end = today;
    if (!readDate(line, u"from"_s, &request.begin) || !readDate(line, u"to"_s, &request.end))
        return usageError(console, u"dates are written YYYY-MM-DD"_s, self.usage(), helpCommand);

    if (line.isSet(u"all-streets"_s) && (line.isSet(u"street"_s) || request.range))
        return usageError(console, u"--all-streets cannot go with --street or --range"_s,
                          self.usage(), helpCommand);
    request.location.extent = AddressExtent::SelectedStreet;
    request.location.street = line.value(u"street"_s);
    if (line.isSet(u"all-streets"_s))
        request.location.extent = AddressExtent::AllStreets;
    if (request.range) {
        request.location.extent = AddressExtent::AddressRange;
        request.location.rangeLow = low;
        request.location.rangeHigh = high;
    }

    if (request.kind == Kind::Complaints) {
        auto &criteria = request.complaints;
        if (!pick(line, u"date-field"_s, u"created"_s,
                  {{u"created"_s, complaints::ComplaintDateField::Created},
                   {u"updated"_s, complaints::ComplaintDateField::LastUpdated}},
                  &criteria.dateField))
            return usageError(console, u"--date-field is created or updated"_s, self.usage(),
                              helpCommand);
        if (!pick(line, u"status"_s, u"all"_s,
                  {{u"all"_s, complaints::StatusFilter::All},
                   {u"open"_s, complaints::StatusFilter::Open},
                   {u"needs-wo"_s, complaints::StatusFilter::NeedsWO}},
                  &criteria.status))
            return usageError(console, u"--status is all, open or needs-wo"_s, self.usage(),
                              helpCommand);
        if (!pick(line, u"sort"_s, u"number"_s,
                  {{u"number"_s, complaints::ComplaintOrder::Number},
                   {u"date"_s, complaints::ComplaintOrder::DateDesc},
                   {u"street"_s, complaints::ComplaintOrder::Location}},
                  &criteria.order))
            return usageError(console, u"--sort is number, date or street for complaints"_s,
                              self.usage(), helpCommand);
    } else if (request.kind == Kind::WorkOrders) {
        auto &criteria = request.workOrders;
        criteria.includeCompleted = line.isSet(u"completed"_s);
        if (!pick(line, u"priority"_s, u"all"_s,
                  {{u"all"_s, 0}, {u"1"_s, 1}, {u"2"_s, 2}, {u"3"_s, 3}},
                  &criteria.priorityPosition))
            return usageError(console, u"--priority is all, 1, 2 or 3"_s, self.usage(),
                              helpCommand);
        if (!pick(line, u"sort"_s, u"number"_s,
                  {{u"number"_s, reports::WorkOrderOrder::Number},
                   {u"date"_s, reports::WorkOrderOrder::StartDesc},
                   {u"location"_s, reports::WorkOrderOrder::Location},
                   {u"crew"_s, reports::WorkOrderOrder::Crew}},
                  &criteria.order))
            return usageError(console,
                              u"--sort is number, date, location or crew for work orders"_s,
                              self.usage(), helpCommand);
    }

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
        switch (reports::buildStreetSummary(document, korva, request.begin, request.end, today,
                                            &error)) {
        case ReportOutcome::Built: return writeDocument(document, request.pdf, console);
        case ReportOutcome::NoData: return refuse(console, reports::messages::noStreetsData());
        case ReportOutcome::Failed:
            return fail(console, u"The complaints and work orders could not be read.\n"_s + error);
        }
    }

    // A street must be on the street list, as the options windows check.
    if (request.location.extent != AddressExtent::AllStreets &&
        !request.location.street.isEmpty()) {
        data::Database streets;
        if (fromServer ? !streets.openLike(korva)
                       : !streets.open(data::streetsPath(request.folder),
                                       data::Database::OpenMode::ExistingReadOnly))
            return fail(console, streets.errorText());
        // The street as the list spells it. One not in the list, or a list that
        // cannot be read, is refused (the window empties such a street with
        // "Report Error").
        std::optional<QString> listed;
        streets::StreetStore(streets).findListed(request.location.street, &listed);
        if (!listed)
            return refuse(console, reports::messages::streetNotInList());
        request.location.street = *listed;
    }

    if (request.kind == Kind::Complaints) {
        auto &criteria = request.complaints;
        criteria.begin = request.begin;
        criteria.end = request.end;
        criteria.location = request.location;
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

    auto &criteria = request.workOrders;
    criteria.begin = request.begin;
    criteria.end = request.end;
    criteria.location = request.location;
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
    };
}

} // namespace korva::admin

#include "recordfilters.h"

#include "data/clock.h"
#include "data/database.h"
#include "reports/reportcommon.h"
#include "streets/streetstore.h"

#include <initializer_list>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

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

// The options and the kinds of record they apply to.
struct OptionUse {
    QString name;
    QList<RecordKind> kinds;
};

const QList<OptionUse> &optionUses()
{
    static const QList<OptionUse> uses = {
        {u"date-field"_s, {RecordKind::Complaints}},
        {u"status"_s, {RecordKind::Complaints}},
        {u"completed"_s, {RecordKind::WorkOrders}},
        {u"priority"_s, {RecordKind::WorkOrders}},
        {u"all-streets"_s, {RecordKind::Complaints, RecordKind::WorkOrders}},
        {u"street"_s, {RecordKind::Complaints, RecordKind::WorkOrders}},
        {u"sort"_s, {RecordKind::Complaints, RecordKind::WorkOrders}},
    };
    return uses;
}

bool readDate(const CommandLine &line, const QString &option, QDate *date)
{
    if (!line.isSet(option))
        return true;
    *date = QDate::fromString(line.value(option), Qt::ISODate);
    return date->isValid();
}

} // namespace

complaints::ComplaintCriteria RecordFilters::complaintCriteria() const
{
    complaints::ComplaintCriteria criteria = complaints;
    criteria.begin = begin;
    criteria.end = end;
    criteria.location = location;
    return criteria;
}

workorders::WorkOrderCriteria RecordFilters::workOrderCriteria() const
{
    workorders::WorkOrderCriteria criteria = workOrders;
    criteria.begin = begin;
    criteria.end = end;
    criteria.location = location;
    return criteria;
}

QList<QCommandLineOption> filterOptions()
{
    return {
        QCommandLineOption(u"from"_s, {}, u"YYYY-MM-DD"_s),
        QCommandLineOption(u"to"_s, {}, u"YYYY-MM-DD"_s),
        QCommandLineOption(u"date-field"_s, {}, u"FIELD"_s),
        QCommandLineOption(u"status"_s, {}, u"STATUS"_s),
        QCommandLineOption(u"completed"_s),
        QCommandLineOption(u"priority"_s, {}, u"PRIORITY"_s),
        QCommandLineOption(u"all-streets"_s),
        QCommandLineOption(u"street"_s, {}, u"NAME"_s),
        QCommandLineOption(u"sort"_s, {}, u"ORDER"_s),
    };
}

bool takeRange(QStringList &arguments, RecordFilters *filters, QString *low, QString *high)
{
    filters->range = false;
    const qsizetype at = arguments.indexOf(u"--range"_s);
    if (at < 0)
        return true;
    if (at + 2 >= arguments.size())
        return false;
    filters->range = true;
    *low = arguments.at(at + 1);
    *high = arguments.at(at + 2);
    arguments.remove(at, 3);
    return !arguments.contains(u"--range"_s);
}

QString readFilters(const CommandLine &line, RecordKind kind, const QString &kindName,
                    const QString &low, const QString &high, RecordFilters *filters)
{
    for (const OptionUse &use : optionUses()) {
        if (line.isSet(use.name) && !use.kinds.contains(kind))
            return u"--%1 does not apply to %2"_s.arg(use.name, kindName);
    }
    if (filters->range && kind == RecordKind::StreetSummary)
        return u"--range does not apply to %1"_s.arg(kindName);

    // The options windows' defaults: 1 January of this year to today.
    const QDate today = Clock::today();
    filters->begin = QDate(today.year(), 1, 1);
    filters->end = today;
    if (!readDate(line, u"from"_s, &filters->begin) || !readDate(line, u"to"_s, &filters->end))
        return u"dates are written YYYY-MM-DD"_s;

    if (line.isSet(u"all-streets"_s) && (line.isSet(u"street"_s) || filters->range))
        return u"--all-streets cannot go with --street or --range"_s;
    LocationChoice &location = filters->location;
    location.extent = AddressExtent::SelectedStreet;
    location.street = line.value(u"street"_s);
    if (line.isSet(u"all-streets"_s))
        location.extent = AddressExtent::AllStreets;
    if (filters->range) {
        location.extent = AddressExtent::AddressRange;
        location.rangeLow = low;
        location.rangeHigh = high;
    }

    if (kind == RecordKind::Complaints) {
        auto &criteria = filters->complaints;
        if (!pick(line, u"date-field"_s, u"created"_s,
                  {{u"created"_s, complaints::ComplaintDateField::Created},
                   {u"updated"_s, complaints::ComplaintDateField::LastUpdated}},
                  &criteria.dateField))
            return u"--date-field is created or updated"_s;
        if (!pick(line, u"status"_s, u"all"_s,
                  {{u"all"_s, complaints::StatusFilter::All},
                   {u"open"_s, complaints::StatusFilter::Open},
                   {u"needs-wo"_s, complaints::StatusFilter::NeedsWO}},
                  &criteria.status))
            return u"--status is all, open or needs-wo"_s;
        if (!pick(line, u"sort"_s, u"number"_s,
                  {{u"number"_s, complaints::ComplaintOrder::Number},
                   {u"date"_s, complaints::ComplaintOrder::DateDesc},
                   {u"street"_s, complaints::ComplaintOrder::Location}},
                  &criteria.order))
            return u"--sort is number, date or street for complaints"_s;
    } else if (kind == RecordKind::WorkOrders) {
        auto &criteria = filters->workOrders;
        criteria.includeCompleted = line.isSet(u"completed"_s);
        if (!pick(line, u"priority"_s, u"all"_s,
                  {{u"all"_s, 0}, {u"1"_s, 1}, {u"2"_s, 2}, {u"3"_s, 3}},
                  &criteria.priorityPosition))
            return u"--priority is all, 1, 2 or 3"_s;
        if (!pick(line, u"sort"_s, u"number"_s,
                  {{u"number"_s, workorders::WorkOrderOrder::Number},
                   {u"date"_s, workorders::WorkOrderOrder::StartDesc},
                   {u"location"_s, workorders::WorkOrderOrder::Location},
                   {u"crew"_s, workorders::WorkOrderOrder::Crew}},
                  &criteria.order))
            return u"--sort is number, date, location or crew for work orders"_s;
    }
    return {};
}

int checkListedStreet(const QString &command, data::Database &korva, bool fromServer,
                      const QString &folder, RecordFilters *filters, Console &console)
{
    if (filters->location.extent == AddressExtent::AllStreets || filters->location.street.isEmpty())
        return -1;
    data::Database streets;
    if (fromServer ? !streets.openLike(korva)
                   : !streets.open(data::streetsPath(folder),
                                   data::Database::OpenMode::ExistingReadOnly)) {
        console.err << "korva-admin " << command << ": " << streets.errorText() << '\n';
        return Failure;
    }
    // The street as the list spells it. One not in the list, or a list that
    // cannot be read, is refused (the window empties such a street with
    // "Report Error").
    std::optional<QString> listed;
    streets::StreetStore(streets).findListed(filters->location.street, &listed);
    if (!listed) {
        const reports::ReportMessage message = reports::messages::streetNotInList();
        console.err << "korva-admin " << command << ": " << message.title << ": " << message.text
                    << '\n';
        return Failure;
    }
    filters->location.street = *listed;
    return -1;
}

} // namespace korva::admin

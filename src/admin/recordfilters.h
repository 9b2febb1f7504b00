#pragma once

#include "command.h"
#include "complaints/complaintquery.h"
#include "workorders/workorderquery.h"

#include <QDate>

// The filters that choose complaints or work orders on the command line, as
// the report options windows choose them: `report` and `export` read the
// same options the same way.
namespace korva::admin {

enum class RecordKind { Complaints, WorkOrders, StreetSummary };

struct RecordFilters {
    QDate begin;
    QDate end;
    LocationChoice location;
    bool range = false; // --range LOW HIGH was given
    complaints::ComplaintCriteria complaints;
    workorders::WorkOrderCriteria workOrders;

    // The criteria with the dates and the location filled in.
    complaints::ComplaintCriteria complaintCriteria() const;
    workorders::WorkOrderCriteria workOrderCriteria() const;
};

// The options of the filters, for a command's CommandLine.
QList<QCommandLineOption> filterOptions();

// Takes "--range LOW HIGH" out of the arguments (its two values are not one
// option value) before they are parsed. False when a value is missing.
bool takeRange(QStringList &arguments, RecordFilters *filters, QString *low, QString *high);

// Reads the parsed filter options for the kind of record; an empty text, or
// the usage problem to report. `kindName` names the kind in the problem
// ("the complaints report").
QString readFilters(const CommandLine &line, RecordKind kind, const QString &kindName,
                    const QString &low, const QString &high, RecordFilters *filters);

// A street must be on the street list, as the options windows check; it is
// then spelled as the list spells it. Returns -1 to go on, else the exit
// code after telling on err ("korva-admin COMMAND: ...").
int checkListedStreet(const QString &command, data::Database &korva, bool fromServer,
                      const QString &folder, RecordFilters *filters, Console &console);

} // namespace korva::admin

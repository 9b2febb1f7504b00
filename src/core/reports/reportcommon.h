#pragma once

#include "data/database.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the three reports share: their messages, the dates of their titles and
// footers, and reading a query's rows as the text a report table shows. None
// of it needs a window, so the report windows and korva-admin use the same.
namespace korva::reports {

// A message a report answers with: the title and the text of its box (the
// command line prints the same on standard error).
struct ReportMessage {
    QString title;
    QString text;
};

namespace messages {
// The options windows' query finds nothing.
ReportMessage noComplaintsCancelled();
ReportMessage noWorkOrdersCancelled();
// The report window's query finds nothing.
ReportMessage noComplaintsData();
ReportMessage noWorkOrdersData();
ReportMessage noStreetsData();
// An address range without a street.
ReportMessage noStreetSelected();
// A street typed that is not in the street list.
ReportMessage streetNotInList();
} // namespace messages

// What building a report came to.
enum class ReportOutcome {
    Built,  // the document is complete
    NoData, // the query found no rows; nothing was laid out
    Failed, // the database could not be read; the error says why
};

// The report titles' colour and the header rows' shade.
inline const QColor kTitleBlue = QColor(0, 0, 255);
inline const QColor kHeaderShade = QColor(224, 224, 224);

// A date of a title line: "MM/DD/YYYY".
QString titleDate(const QDate &day);
// The footer of every report: "Printed : " + today as "dd-mmm-yy" (English
// month abbreviation) on the left, "Page %d" on the right.
QString printedFooter(const QDate &today);

// How a field of a report query is written into the table.
enum class FieldFormat {
    AsIs,  // the value as text
    Date,  // a stored date as "MM/DD/YYYY"; anything else as it is
    YesNo, // a Yes/No value as "Yes" or "No"
};

// One value as the report shows it; Null is empty.
QString fieldText(const QVariant &value, FieldFormat format);

// Runs a report query and reads the first formats.size() fields of every
// row, in order and whatever their names, as text; fields beyond them are
// not read. False when the query fails (error says why).
bool readReportRows(data::Database &db, const data::SqlStatement &query,
                    const QList<FieldFormat> &formats, QList<QStringList> *rows,
                    QString *error = nullptr);

} // namespace korva::reports

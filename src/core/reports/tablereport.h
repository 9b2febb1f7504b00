#pragma once

#include "data/codetables.h"
#include "reports/reportcommon.h"

#include <QHash>

namespace korva::reports {

class Document;
enum class Orientation;

// A report printed as one table of a query's rows under a centred title, in
// Arial 8 with the title in blue Arial 12 bold and the shaded header row:
// the complaint and the work-order reports.
struct TableReport {
    QString title;             // the page header (Document::setHeader)
    QString marginLeft;        // a Document length
    Orientation orientation;   // of the page
    QString columns;           // the table's format (Document::table)
    QString headerRow;         // the table's header row
    QList<FieldFormat> fields; // how the query's first fields are written
    // Fields that hold a code, by position, written with the code's name
    // ("3 - Inspected, Needs WO(s)") when its table names it.
    QHash<int, data::codetables::CodeTable> namedCodes;

    // Lays the report out from rows already read: page set-up, title, footer
    // with today's date, the table. The document is complete afterwards.
    void layOut(Document &document, const QList<QStringList> &rows, const QDate &today) const;

    // Runs the query on KORVA.MDB and lays the report out. NoData when the
    // query finds no rows (nothing is laid out); Failed with error when it
    // cannot run.
    ReportOutcome build(Document &document, data::Database &korva, const data::SqlStatement &query,
                        const QDate &today, QString *error) const;
};

} // namespace korva::reports

#include "reports/tablereport.h"

#include "document/document.h"

using namespace Qt::StringLiterals;

namespace korva::reports {

void TableReport::layOut(Document &document, const QList<QStringList> &rows,
                         const QDate &today) const
{
    document.setMarginLeft(marginLeft);
    document.setFont(u"Arial"_s, 8);
    document.setOrientation(orientation);
    document.startDoc();
    document.setHeaderFont(u"Arial"_s, 12, true, kTitleBlue);
    document.setHeader(title);
    document.setFooter(printedFooter(today));
    document.table(columns, headerRow, rows, kHeaderShade);
    document.endDoc();
}

ReportOutcome TableReport::build(Document &document, data::Database &korva,
                                 const data::SqlStatement &query, const QDate &today,
                                 QString *error) const
{
    QList<QStringList> rows;
    if (!readReportRows(korva, query, fields, &rows, error))
        return ReportOutcome::Failed;
    if (rows.isEmpty())
        return ReportOutcome::NoData;
    for (auto code = namedCodes.cbegin(); code != namedCodes.cend(); ++code) {
        QHash<QString, QString> names;
        // A table that cannot be read leaves its codes bare.
        if (!data::codetables::codeNames(korva, code.value(), &names))
            continue;
        for (QStringList &row : rows) {
            if (code.key() < row.size())
                row[code.key()] = data::codetables::namedCode(names, row[code.key()]);
        }
    }
    layOut(document, rows, today);
    return ReportOutcome::Built;
}

} // namespace korva::reports

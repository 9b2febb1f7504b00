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
    layOut(document, rows, today);
    return ReportOutcome::Built;
}

} // namespace korva::reports

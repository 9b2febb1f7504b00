#pragma once

#include "data/database.h"
#include "reports/reportcommon.h"
#include "ui/reportviewer.h"

namespace korva {

// A report window that prints the query its opener hands over (the options
// window's, or a search list's as shown) and brings the opener back when it
// closes. The complaint and work-order reports differ only in what they lay
// out and what they say.
class QueryReportWindow : public ReportViewer
{
    Q_OBJECT
protected:
    // Keeps the query, shows the window (which builds the report a second
    // later) and remembers the opener to bring back.
    void printQuery(const data::SqlStatement &query, ui::Form *opener);

    // Lays out the report from the query's rows.
    virtual reports::ReportOutcome layOut(reports::Document &document, data::Database &korva,
                                          const data::SqlStatement &query, QString *error) = 0;
    // The box shown when the query finds nothing.
    virtual reports::ReportMessage noDataMessage() const = 0;
    // The first line of the box shown when the rows cannot be read.
    virtual QString readFailure() const = 0;

    bool buildDocument(reports::Document &document) override;
    void showReturningWindow() override;

private:
    data::SqlStatement m_query;
};

} // namespace korva

#pragma once

#include "data/clock.h"
#include "data/database.h"
#include "reports/reportcommon.h"
#include "ui/reportviewer.h"

namespace korva {

// What tells one query report window from another, apart from its layout:
// its names and what it says when the query finds nothing or fails.
struct QueryReportKind {
    QString objectName;
    QString title;
    QString readFailure; // the first line of the box when the rows cannot be read
    reports::ReportMessage (*noData)();
    QString pdfName; // what its PDF file is called, before the date
};

// A report window that prints the query its opener hands over (the options
// window's, or a search list's as shown) and brings the opener back when it
// closes.
class QueryReportWindow : public ReportViewer
{
    Q_OBJECT
protected:
    explicit QueryReportWindow(const QueryReportKind &kind);

    // Keeps the query, shows the window (which builds the report a second
    // later) and remembers the opener to bring back.
    void printQuery(const data::SqlStatement &query, ui::Form *opener);

    // Lays out the report from the query's rows.
    virtual reports::ReportOutcome layOut(reports::Document &document, data::Database &korva,
                                          const data::SqlStatement &query, QString *error) = 0;

    bool buildDocument(reports::Document &document) override;
    void showReturningWindow() override;

public:
    QString pdfName() const override { return datedName(m_kind.pdfName); }

private:
    QueryReportKind m_kind;
    data::SqlStatement m_query;
};

// A query report whose layout takes title settings of type Title (the
// criteria of the window that opened it) and is laid out by Build.
template <class Title, reports::ReportOutcome (*Build)(reports::Document &, data::Database &,
                                                       const data::SqlStatement &, const Title &,
                                                       const QDate &, QString *)>
class TitledQueryReport : public QueryReportWindow
{
public:
    // Prints the query under the title settings; the opener comes back.
    void print(const data::SqlStatement &query, const Title &title, ui::Form *opener)
    {
        m_title = title;
        printQuery(query, opener);
    }

protected:
    using QueryReportWindow::QueryReportWindow;

    reports::ReportOutcome layOut(reports::Document &document, data::Database &korva,
                                  const data::SqlStatement &query, QString *error) override
    {
        return Build(document, korva, query, m_title, Clock::today(), error);
    }

private:
    Title m_title;
};

} // namespace korva

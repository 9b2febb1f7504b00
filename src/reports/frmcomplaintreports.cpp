/*
 * Fills the complaint report window from whichever window opened it. buildDocument takes the query
 * and the title settings from the loaded options window when FromReportOptions is set, and
 * otherwise from the loaded complaint search list's grid. It opens its own database connection,
 * hands both to buildComplaintReport, and turns the outcome into true, an information box or an
 * error box. showReturningWindow shows that same source window again and only then clears
 * FromReportOptions, so the flag must still be set when this window closes.
 */
#include "reports/frmcomplaintreports.h"

#include "complaints/frmfindcomplaint.h"
#include "core/clock.h"
#include "core/forms.h"
#include "core/frmsplash.h"
#include "core/shared.h"
#include "reports/complaintreport.h"
#include "reports/frmcomplaintreportoptions.h"
#include "ui/datagrid.h"
#include "ui/dialogs.h"
#include "ui/window.h"

using namespace Qt::StringLiterals;

namespace korva {

frmComplaintReports::frmComplaintReports()
{
    setObjectName(u"frmComplaintReports"_s);
    setWindowTitle(u"Complaint Reports"_s);
}

bool frmComplaintReports::buildDocument(reports::Document &document)
{
    // The hourglass is set before the read; every path that returns false resets it to the default
    // before its message box, while the Built path leaves it unchanged.
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::doEvents();

    // The query and the title settings of the window that opened this one.
    data::SqlStatement query;
    complaints::ComplaintCriteria title;
    // Stays false when the expected source window is no longer loaded; then no database is opened
    // and the outcome remains NoData, so the clerk sees the no-data box rather than an error.
    bool haveSource = false;
    if (shared().FromReportOptions) {
        if (auto *options = forms::loaded<frmComplaintReportOptions>()) {
            query = options->recordSource();
            title = options->criteria();
            haveSource = true;
        }
    } else if (auto *list = forms::loaded<frmFindComplaint>()) {
        query = list->DBGrid1->statement();
        title = list->criteria();
        haveSource = true;
    }

    reports::ReportOutcome outcome = reports::ReportOutcome::NoData;
    QString error;
    // An empty query text is treated like a missing source: it ends as NoData, not Failed.
    if (haveSource && !query.text.isEmpty()) {
        data::Database korva;
        if (!korva.open(data::korvaPath(programFolder()))) {
            error = korva.errorText();
            outcome = reports::ReportOutcome::Failed;
        } else {
            outcome = reports::buildComplaintReport(document, korva, query, title, Clock::today(),
                                                    &error);
        }
    }
    switch (outcome) {
    case reports::ReportOutcome::Built: return true;
    case reports::ReportOutcome::NoData: {
        const reports::ReportMessage message = reports::messages::noComplaintsData();
        ui::setMousePointer(ui::MousePointer::Default);
        ui::msgBox(message.text, message.title, ui::Buttons::Ok, ui::Icon::Information);
        return false;
    }
    // Failed falls through to the shared error box below, which puts the open failure's text or
    // the builder's text under a fixed first line.
    case reports::ReportOutcome::Failed: break;
    }
    ui::setMousePointer(ui::MousePointer::Default);
    ui::msgBox(u"The complaints could not be read.\r\n\r\n"_s + error, windowTitle(),
               ui::Buttons::Ok, ui::Icon::Exclamation);
    return false;
}

void frmComplaintReports::showReturningWindow()
{
    if (shared().FromReportOptions) {
        if (auto *options = forms::loaded<frmComplaintReportOptions>())
            options->showForm();
    } else if (auto *list = forms::loaded<frmFindComplaint>()) {
        list->showForm();
    }
    // Cleared only after the window to show has been chosen, because that choice reads the flag;
    // it is cleared even when the source window is gone.
    shared().FromReportOptions = false;
}

} // namespace korva

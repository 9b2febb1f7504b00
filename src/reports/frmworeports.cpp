/*
 * Fills the work-order report window from one of two sources. With FromReportOptions set,
 * buildDocument reads the query and the title settings from the loaded options window; otherwise
 * it uses the ListSource kept by setListSource. It then opens its own database connection, calls
 * buildWorkOrderReport and turns the outcome into true, an information box or an error box.
 * showReturningWindow shows the same source window again and then clears the flag.
 */
#include "reports/frmworeports.h"

#include "core/clock.h"
#include "core/forms.h"
#include "core/frmsplash.h"
#include "core/shared.h"
#include "reports/frmworeportsoptions.h"
#include "reports/woreport.h"
#include "ui/dialogs.h"
#include "ui/window.h"

using namespace Qt::StringLiterals;

namespace korva {

frmWOReports::frmWOReports()
{
    setObjectName(u"frmWOReports"_s);
    setWindowTitle(u"Work Order Report"_s);
}

bool frmWOReports::buildDocument(reports::Document &document)
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::doEvents();

    data::SqlStatement query;
    workorders::WorkOrderCriteria title;
    if (shared().FromReportOptions) {
        if (auto *options = forms::loaded<frmWOReportsOptions>()) {
            query = options->recordSource();
            title = options->criteria();
        }
    } else {
        // The list source is read at build time, so setListSource must run before the build, not
        // merely before the window closes.
        query = m_listSource.query;
        title = m_listSource.title;
    }

    reports::ReportOutcome outcome = reports::ReportOutcome::NoData;
    QString error;
    // An empty query, meaning no loaded options window or no list source handed over, reads
    // nothing and ends as NoData.
    if (!query.text.isEmpty()) {
        data::Database korva;
        if (!korva.open(data::korvaPath(programFolder()))) {
            error = korva.errorText();
            outcome = reports::ReportOutcome::Failed;
        } else {
            outcome = reports::buildWorkOrderReport(document, korva, query, title, Clock::today(),
                                                    &error);
        }
    }
    switch (outcome) {
    case reports::ReportOutcome::Built: return true;
    case reports::ReportOutcome::NoData: {
        const reports::ReportMessage message = reports::messages::noWorkOrdersData();
        ui::setMousePointer(ui::MousePointer::Default);
        ui::msgBox(message.text, message.title, ui::Buttons::Ok, ui::Icon::Information);
        return false;
    }
    case reports::ReportOutcome::Failed: break;
    }
    ui::setMousePointer(ui::MousePointer::Default);
    ui::msgBox(u"The work orders could not be read.\r\n\r\n"_s + error, windowTitle(),
               ui::Buttons::Ok, ui::Icon::Exclamation);
    return false;
}

void frmWOReports::showReturningWindow()
{
    if (shared().FromReportOptions) {
        if (auto *options = forms::loaded<frmWOReportsOptions>())
            options->showForm();
    } else if (m_listSource.opener) {
        m_listSource.opener->showForm();
    }
    shared().FromReportOptions = false;
}

} // namespace korva

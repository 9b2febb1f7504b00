/*
 * Builds the street summary document from the dates held by the hidden options window.
 * buildDocument opens a fresh database connection, passes both date pickers' values and today's
 * date to buildStreetSummary, and maps the outcome to true, an information box or an error box.
 * showReturningWindow goes back to the report menu rather than to the options window.
 */
#include "reports/frmstreetsummaryreport.h"

#include "core/clock.h"
#include "core/forms.h"
#include "core/frmsplash.h"
#include "reports/frmreports.h"
#include "reports/frmstreetsummaryreportoptions.h"
#include "reports/streetsummary.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/window.h"

using namespace Qt::StringLiterals;

namespace korva {

frmStreetSummaryReport::frmStreetSummaryReport()
{
    setObjectName(u"frmStreetSummaryReport"_s);
    setWindowTitle(u"Street Summary Report"_s);
}

bool frmStreetSummaryReport::buildDocument(reports::Document &document)
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::doEvents();

    reports::ReportOutcome outcome = reports::ReportOutcome::NoData;
    QString error;
    // If the options window is no longer loaded there are no dates to use: nothing is read and the
    // outcome stays NoData.
    if (auto *options = forms::loaded<frmStreetSummaryReportOptions>()) {
        data::Database korva;
        if (!korva.open(data::korvaPath(programFolder()))) {
            error = korva.errorText();
            outcome = reports::ReportOutcome::Failed;
        } else {
            outcome =
                reports::buildStreetSummary(document, korva, options->dtPickerBegin->date(),
                                            options->dtPickerEnd->date(), Clock::today(), &error);
        }
    }
    switch (outcome) {
    case reports::ReportOutcome::Built: return true;
    case reports::ReportOutcome::NoData: {
        const reports::ReportMessage message = reports::messages::noStreetsData();
        ui::setMousePointer(ui::MousePointer::Default);
        ui::msgBox(message.text, message.title, ui::Buttons::Ok, ui::Icon::Information);
        return false;
    }
    case reports::ReportOutcome::Failed: break;
    }
    // Reached only for Failed; error holds either the database open failure or the text that
    // buildStreetSummary set.
    ui::setMousePointer(ui::MousePointer::Default);
    ui::msgBox(u"The complaints and work orders could not be read.\r\n\r\n"_s + error,
               windowTitle(), ui::Buttons::Ok, ui::Icon::Exclamation);
    return false;
}

void frmStreetSummaryReport::showReturningWindow()
{
    // The pointer is reset here as well, because the Built path in buildDocument returns with the
    // hourglass still showing.
    ui::setMousePointer(ui::MousePointer::Default);
    forms::show<frmReports>();
}

} // namespace korva

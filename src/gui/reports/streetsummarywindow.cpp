#include "reports/streetsummarywindow.h"

#include "data/clock.h"
#include "data/programfolder.h"
#include "reports/reportmenu.h"
#include "reports/streetsummary.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

using namespace Qt::StringLiterals;

namespace korva {

StreetSummaryWindow::StreetSummaryWindow()
{
    setObjectName(u"frmStreetSummaryReport"_s);
    setWindowTitle(u"Street Summary Report"_s);
}

void StreetSummaryWindow::print(const QDate &begin, const QDate &end)
{
    m_range = std::make_pair(begin, end);
    showForm();
}

bool StreetSummaryWindow::buildDocument(reports::Document &document)
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::doEvents();

    reports::ReportOutcome outcome = reports::ReportOutcome::NoData;
    QString error;
    if (m_range) {
        data::Database korva;
        if (!data::openKorva(korva, programFolder())) {
            error = korva.errorText();
            outcome = reports::ReportOutcome::Failed;
        } else {
            outcome = reports::buildStreetSummary(document, korva, m_range->first, m_range->second,
                                                  Clock::today(), &error);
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
    ui::setMousePointer(ui::MousePointer::Default);
    ui::msgBox(u"The complaints and work orders could not be read.\r\n\r\n"_s + error,
               windowTitle(), ui::Buttons::Ok, ui::Icon::Exclamation);
    return false;
}

void StreetSummaryWindow::showReturningWindow()
{
    ui::setMousePointer(ui::MousePointer::Default);
    windows::show<ReportMenu>();
}

} // namespace korva

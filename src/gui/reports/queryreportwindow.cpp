#include "reports/queryreportwindow.h"

#include "data/programfolder.h"
#include "ui/dialogs.h"
#include "ui/window.h"

using namespace Qt::StringLiterals;

namespace korva {

QueryReportWindow::QueryReportWindow(const QueryReportKind &kind) : m_kind(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.title);
}

void QueryReportWindow::printQuery(const data::SqlStatement &query, ui::Form *opener)
{
    m_query = query;
    setReturnWindow(opener);
    showForm();
}

bool QueryReportWindow::buildDocument(reports::Document &document)
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::doEvents();

    reports::ReportOutcome outcome = reports::ReportOutcome::NoData;
    QString error;
    if (!m_query.text.isEmpty()) {
        data::Database korva;
        if (!data::openKorva(korva, programFolder())) {
            error = korva.errorText();
            outcome = reports::ReportOutcome::Failed;
        } else {
            outcome = layOut(document, korva, m_query, &error);
        }
    }
    switch (outcome) {
    case reports::ReportOutcome::Built: return true;
    case reports::ReportOutcome::NoData: {
        const reports::ReportMessage message = m_kind.noData();
        ui::setMousePointer(ui::MousePointer::Default);
        ui::msgBox(message.text, message.title, ui::Buttons::Ok, ui::Icon::Information);
        return false;
    }
    case reports::ReportOutcome::Failed: break;
    }
    ui::setMousePointer(ui::MousePointer::Default);
    ui::msgBox(m_kind.readFailure + u"\r\n\r\n"_s + error, windowTitle(), ui::Buttons::Ok,
               ui::Icon::Exclamation);
    return false;
}

void QueryReportWindow::showReturningWindow()
{
    if (ui::Form *back = returnWindow())
        back->showForm();
}

} // namespace korva

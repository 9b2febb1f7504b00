/*
 * Prints the work orders listed in the shared WOPrintList. On load it opens the program's database
 * to find and open the configured inventory, which stays open until unload. buildDocument hands
 * the numbers, today's date and that inventory, when open, to PrintWorkOrders. On close,
 * PrintFromWOEditor decides which window is shown again.
 */
#include "printwo/frmprintwo.h"

#include "core/clock.h"
#include "core/forms.h"
#include "core/frmsplash.h"
#include "core/shared.h"
#include "printwo/workorderprint.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "workorders/frmfindwo.h"
#include "workorders/frmworkorder.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace korva {

frmPrintWO::frmPrintWO()
{
    setObjectName(u"frmPrintWO"_s);
    setWindowTitle(u"Print Work Orders"_s);
}

void frmPrintWO::onLoad()
{
    frmReportViewer::onLoad();
    // Reset first, so an early return below leaves the pages without inventory matches.
    m_peloAvailable = false;
    data::Database korva;
    if (!korva.open(data::korvaPath(programFolder())))
        return; // the build says so
    std::optional<QString> folder;
    m_peloAvailable = printwo::openConfiguredInventory(korva, m_inventory, &folder);
    // Without a Config row PELOFolder keeps what it held.
    if (folder)
        shared().PELOFolder = *folder;
}

void frmPrintWO::onUnload()
{
    m_inventory.close();
    frmReportViewer::onUnload();
}

bool frmPrintWO::buildDocument(reports::Document &document)
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::doEvents();
    const QList<int> numbers = shared().WOPrintList;
    // Every refusal puts back the normal pointer, which was set to an hourglass above, before
    // showing its message.
    auto refuse = [this](const QString &text) {
        ui::setMousePointer(ui::MousePointer::Default);
        ui::msgBox(text, windowTitle(), ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    };
    if (numbers.isEmpty())
        return refuse(u"No work orders were chosen for printing."_s);

    data::Database korva;
    if (!korva.open(data::korvaPath(programFolder())))
        return refuse(u"The work orders could not be read.\r\n\r\n"_s + korva.errorText());

    // The interface catches up after each work order; closing the window
    // meanwhile ends the run.
    QPointer<frmPrintWO> self(this);
    // Returning false tells PrintWorkOrders to stop. The QPointer turns null if the window is
    // destroyed during doEvents, so the window is never touched after deletion.
    const auto progress = [self](int, int) {
        ui::doEvents();
        return self && self->isVisible();
    };
    QString error;
    const printwo::PrintOutcome outcome =
        printwo::PrintWorkOrders(document, korva, m_peloAvailable ? &m_inventory : nullptr, numbers,
                                 Clock::today(), &error, progress);
    switch (outcome) {
    case printwo::PrintOutcome::Printed: return true;
    // A stopped run ends quietly, with no message.
    case printwo::PrintOutcome::Stopped: return false;
    case printwo::PrintOutcome::Failed: break;
    }
    return refuse(u"The work orders could not be read.\r\n\r\n"_s + error);
}

void frmPrintWO::showReturningWindow()
{
    ui::Form *back = nullptr;
    if (shared().PrintFromWOEditor)
        back = forms::loaded<frmWorkOrder>();
    else
        back = forms::loaded<frmFindWO>();
    if (back)
        back->showForm();
}

} // namespace korva

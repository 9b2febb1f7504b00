/*
 * Prints a chosen set of work orders into a report document. print keeps the numbers and the
 * opener, then shows the window, and onLoad opens the configured inventory for the whole time the
 * window is open. buildDocument reads the work orders and fills the document, passing the
 * inventory only when it opened, and onUnload closes it. pdfName derives the file name from the
 * numbers.
 */
#include "printwo/workorderprintwindow.h"

#include "data/clock.h"
#include "data/programfolder.h"
#include "printwo/workorderprint.h"
#include "ui/dialogs.h"
#include "ui/window.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva {

WorkOrderPrintWindow::WorkOrderPrintWindow()
{
    setObjectName(u"frmPrintWO"_s);
    setWindowTitle(u"Print Work Orders"_s);
}

void WorkOrderPrintWindow::print(const QList<int> &numbers, ui::Form *opener)
{
    m_numbers = numbers;
    setReturnWindow(opener);
    showForm();
}

void WorkOrderPrintWindow::onLoad()
{
    ReportViewer::onLoad();
    // Cleared first, so a failed open leaves the inventory out of the run and null is handed to
    // the printer.
    m_peloAvailable = false;
    data::Database korva;
    if (!data::openKorva(korva, programFolder()))
        return; // the build says so
    m_peloAvailable = printwo::openConfiguredInventory(korva, m_inventory);
}

void WorkOrderPrintWindow::onUnload()
{
    m_inventory.close();
    ReportViewer::onUnload();
}

bool WorkOrderPrintWindow::buildDocument(reports::Document &document)
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::doEvents();
    const QList<int> numbers = m_numbers;
    auto refuse = [this](const QString &text) {
        ui::setMousePointer(ui::MousePointer::Default);
        ui::msgBox(text, windowTitle(), ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    };
    if (numbers.isEmpty())
        return refuse(u"No work orders were chosen for printing."_s);

    data::Database korva;
    if (!data::openKorva(korva, programFolder()))
        return refuse(u"The work orders could not be read.\r\n\r\n"_s + korva.errorText());

    // The interface catches up after each work order; closing the window
    // meanwhile ends the run.
    QPointer<WorkOrderPrintWindow> self(this);
    // Ends the run as soon as the window is closed or hidden, since self becomes null or
    // invisible.
    const auto progress = [self](int, int) {
        ui::doEvents();
        return self && self->isVisible();
    };
    QString error;
    const printwo::PrintOutcome outcome =
        printwo::printWorkOrders(document, korva, m_peloAvailable ? &m_inventory : nullptr, numbers,
                                 Clock::today(), &error, progress);
    switch (outcome) {
    case printwo::PrintOutcome::Printed: return true;
    // A run stopped by closing the window fails quietly, without a message.
    case printwo::PrintOutcome::Stopped: return false;
    case printwo::PrintOutcome::Failed: break;
    }
    return refuse(u"The work orders could not be read.\r\n\r\n"_s + error);
}

QString WorkOrderPrintWindow::pdfName() const
{
    // A single order names itself, e.g. {42} gives "Work Order 42".
    if (m_numbers.size() == 1)
        return u"Work Order %1"_s.arg(m_numbers.first());
    QList<int> sorted = m_numbers;
    std::sort(sorted.begin(), sorted.end());
    // A gapless run without repeats: {7,5,6} sorts to 5,6,7 and 7-5+1 = 3 = size, so "Work Orders
    // 5-7". {5,5,6} gives 2 ≠ 3. Empty lists and gaps fall to the dated name; qint64 keeps the
    // difference from overflowing.
    const bool run = !sorted.isEmpty() &&
                     qint64(sorted.last()) - sorted.first() + 1 == sorted.size() &&
                     std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    if (run)
        return u"Work Orders %1-%2"_s.arg(sorted.first()).arg(sorted.last());
    return datedName(u"Work Orders"_s);
}

void WorkOrderPrintWindow::showReturningWindow()
{
    if (ui::Form *back = returnWindow())
        back->showForm();
}

} // namespace korva

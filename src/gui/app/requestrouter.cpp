#include "app/requestrouter.h"

#include "inventory/inventorysearch.h"
#include "printwo/workorderprintwindow.h"
#include "reports/complaintreportwindow.h"
#include "reports/workorderreportwindow.h"
#include "ui/requests.h"
#include "ui/windowregistry.h"
#include "workorders/workordereditor.h"

namespace korva {

namespace {

class RequestRouter : public ui::Requests
{
public:
    void printComplaintList(const data::SqlStatement &query,
                            const complaints::ComplaintCriteria &title, ui::Form *opener) override
    {
        windows::get<ComplaintReportWindow>()->print(query, title, opener);
    }
    void printWorkOrderList(const data::SqlStatement &query,
                            const workorders::WorkOrderCriteria &title, ui::Form *opener) override
    {
        windows::get<WorkOrderReportWindow>()->print(query, title, opener);
    }
    void printWorkOrders(const QList<int> &numbers, ui::Form *opener) override
    {
        windows::get<WorkOrderPrintWindow>()->print(numbers, opener);
    }
    void openNewWorkOrder(const workorders::WorkOrderOpening &opening, ui::Form *opener) override
    {
        windows::get<WorkOrderEditor>()->openNew(opening, opener);
    }
    void openWorkOrder(const workorders::WorkOrderOpening &opening, ui::Form *opener) override
    {
        windows::get<WorkOrderEditor>()->openExisting(opening, opener);
    }
    void searchTrees(const inventory::TreeRequest &request, ui::Form *requester) override
    {
        windows::get<InventorySearch>()->openFor(request, requester);
    }
};

} // namespace

void installRequests()
{
    static RequestRouter router;
    ui::setRequests(&router);
}

} // namespace korva

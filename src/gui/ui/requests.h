#pragma once

#include "complaints/complaintquery.h"
#include "data/sqlstatement.h"
#include "inventory/treerequest.h"
#include "workorders/workorderopening.h"
#include "workorders/workorderquery.h"

#include <QList>

namespace korva::ui {

class Form;

// What a window asks of another feature's windows. The windows of one feature
// open each other directly; across features they ask here, and app/ decides
// who answers (the feature folders never include each other's windows).
// Each request names the window that asks (the opener), which comes back
// when the answering window closes.
class Requests
{
public:
    virtual ~Requests() = default;

    // The complaint report of a list's query, under its title settings.
    virtual void printComplaintList(const data::SqlStatement &query,
                                    const complaints::ComplaintCriteria &title, Form *opener) = 0;
    // The work-order report of a list's query, under its title settings.
    virtual void printWorkOrderList(const data::SqlStatement &query,
                                    const workorders::WorkOrderCriteria &title, Form *opener) = 0;
    // The printed work orders, in the order given.
    virtual void printWorkOrders(const QList<int> &numbers, Form *opener) = 0;
    // The work-order editor on a new work order of a complaint, or on an
    // existing one.
    virtual void openNewWorkOrder(const workorders::WorkOrderOpening &opening, Form *opener) = 0;
    virtual void openWorkOrder(const workorders::WorkOrderOpening &opening, Form *opener) = 0;
    // The tree search for a work order.
    virtual void searchTrees(const inventory::TreeRequest &request, Form *requester) = 0;
};

// The program's answerer (app/ sets it at start-up; the tests' fixture too).
Requests &requests();
void setRequests(Requests *answerer);

} // namespace korva::ui

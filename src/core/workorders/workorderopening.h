#pragma once

#include <QString>
#include <optional>

namespace korva::workorders {

// What a window hands the work-order editor when it opens one: the work order
// (none for a new one), the place and complaint it belongs to as the opener
// shows them, and a reason it cannot be opened, when there is one.
struct WorkOrderOpening {
    std::optional<qint64> number; // an existing work order's number
    QString street;
    QString houseNumber;
    QString complaintNumber; // as WorkOrders.ComplaintNumber keeps it: text
    QString nmi;             // the complaint's NMI, for a new work order
    QString problem;         // why nothing can be opened (shown instead)
};

} // namespace korva::workorders

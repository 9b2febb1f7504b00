#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QHash>
#include <QStringList>

// The code tables of KORVA.MDB: complaint status codes and priorities. Their
// drop-down lists show "Code - Description" (the ItemData column).
namespace korva::data::codetables {

// The columns the item statements give: the code and its drop-down line.
namespace column {
inline const QString code = QStringLiteral("Code");
inline const QString itemData = QStringLiteral("ItemData");
} // namespace column

// Code, Description and ItemData of every complaint status, in code order.
SqlStatement complaintStatusItems();
// Code, Description and ItemData of every priority, in code order.
SqlStatement priorityItems();

// The ItemData texts of the priorities, in code order, or as the table
// returns them when inStoredOrder (the report options take the position of
// the chosen line as the code).
Result priorityCaptions(Database &db, QStringList *captions, bool inStoredOrder = false);

// A table of codes whose rows name them.
enum class CodeTable { ComplaintStatus, Priority, Crews };

// Each code of the table (as text, the way Complaints.Status, WorkOrders.Priority
// and WorkOrders.CrewCode hold it) with its code and name: "3 - Inspected, Needs WO(s)".
Result codeNames(Database &db, CodeTable table, QHash<QString, QString> *names);

// The code with its name where the table names it, the code as it is otherwise
// (a code no longer on file, or an empty one).
QString namedCode(const QHash<QString, QString> &names, const QVariant &code);

} // namespace korva::data::codetables

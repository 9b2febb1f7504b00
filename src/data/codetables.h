#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QStringList>

// The code tables of KORVA.MDB: complaint status codes and priorities. Their
// drop-down lists show "Code - Description" (the ItemData column).
namespace korva::data::codetables {

// Code, Description and ItemData of every complaint status, in code order.
SqlStatement complaintStatusItems();
// Code, Description and ItemData of every priority, in code order.
SqlStatement priorityItems();

// The ItemData texts of the priorities, in code order, or as the table
// returns them when inStoredOrder (the report options take the position of
// the chosen line as the code).
Result priorityCaptions(Database &db, QStringList *captions, bool inStoredOrder = false);

} // namespace korva::data::codetables

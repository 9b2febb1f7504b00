#pragma once

#include "data/database.h"

namespace korva::data {

// The rows SQLite's statistics (sqlite_stat1) give for an index: its table's
// rows for a whole index, the rows it holds for a partial one. -1 when the
// index has not been measured.
qint64 analysedRows(Database &db, const QString &index);

// Whether a search that finds `found` of the `total` rows its order's index
// holds shows its first screen sooner by walking that index in order,
// skipping the rows it does not want, than by reading every match and
// sorting them. A walk reads about total / found index entries per row shown,
// a sort every match in full, so the walk wins from a multiple of the square
// root of the total on. An unknown total (-1) counts as small.
bool walkInOrder(qint64 found, qint64 total);

// The fewest matches from which walkInOrder() holds for a total.
qint64 walkFrom(qint64 total);

} // namespace korva::data

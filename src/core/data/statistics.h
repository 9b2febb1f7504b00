#pragma once

#include "data/database.h"

#include <QHash>

namespace korva::data {

// The rows SQLite's statistics (sqlite_stat1) give for an index: its table's
// rows for a whole index, the rows it holds for a partial one. -1 when the
// index has not been measured.
qint64 analysedRows(Database &db, const QString &index);

// analysedRows() read once per index: a list asks on every search, and the
// statistics change only when the file is analysed again at start-up. A stale
// figure only tips the choice between walking and sorting, never the rows.
class AnalysedRows
{
public:
    qint64 of(Database &db, const QString &index);

private:
    QHash<QString, qint64> m_rows;
};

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

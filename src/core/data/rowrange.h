#pragma once

#include "data/database.h"
#include "data/sqlstatement.h"

#include <optional>

namespace korva::data {

// The first `count` rows of a SELECT, with the same columns under the same
// names: a search's first screen without sorting every match (with a LIMIT
// both engines keep only the best rows while they sort). None for a
// statement that has a LIMIT of its own or a comment that would swallow one.
inline std::optional<SqlStatement> firstRows(const SqlStatement &select, qint64 count)
{
    if (select.text.contains(QLatin1StringView("LIMIT"), Qt::CaseInsensitive) ||
        select.text.contains(QLatin1StringView("--")))
        return std::nullopt;
    SqlStatement rows = select;
    rows.add(QStringLiteral("\nLIMIT ")).bind(count);
    return rows;
}

// The rows of a SELECT from its offset-th row on (counted from 0, in the
// SELECT's own order), with the same columns. Lists that hold only part of a
// long result read a part they dropped again with it.
inline SqlStatement rowsFrom(const SqlStatement &select, qint64 offset, Engine engine)
{
    // The line breaks keep a comment at the end of the SELECT from swallowing
    // the bracket. PostgreSQL wants a name for the inner SELECT and has an
    // OFFSET of its own; SQLite's comes only after a LIMIT.
    SqlStatement rows(QStringLiteral("SELECT * FROM (\n"));
    rows.append(select).add(engine == Engine::PostgreSQL
                                ? QStringLiteral("\n) AS rows_from OFFSET ")
                                : QStringLiteral("\n) AS rows_from LIMIT -1 OFFSET "));
    return rows.bind(offset);
}

// The rows of a SELECT ordered by one of its columns (Nulls last either
// way; a natural order reads a street name as a clerk does, see
// naturalOrder), rows alike by a second column. The names are quoted here:
// they must be a list's own column names, never typed text.
SqlStatement sortedByColumn(const SqlStatement &select, const QString &column, bool descending,
                            bool natural, const QString &thenBy);

} // namespace korva::data

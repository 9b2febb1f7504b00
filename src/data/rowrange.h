#pragma once

#include "data/sqlstatement.h"

namespace korva::data {

// The rows of a SELECT from its offset-th row on (counted from 0, in the
// SELECT's own order), with the same columns. Lists that hold only part of a
// long result read a part they dropped again with it.
inline SqlStatement rowsFrom(const SqlStatement &select, qint64 offset)
{
    // The line breaks keep a comment at the end of the SELECT from swallowing
    // the bracket.
    SqlStatement rows(QStringLiteral("SELECT * FROM (\n"));
    rows.append(select).add(QStringLiteral("\n) LIMIT -1 OFFSET ")).bind(offset);
    return rows;
}

} // namespace korva::data

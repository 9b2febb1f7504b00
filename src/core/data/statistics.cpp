#include "data/statistics.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// Below this many matches sorting them is always quick.
constexpr qint64 kAlwaysSort = 1000;
// Measured on a town of a million rows: a skipped index entry costs about a
// ninth of a row read and sorted.
constexpr double kWalkFactor = 3.0;

} // namespace

qint64 analysedRows(Database &db, const QString &index)
{
    if (!db.hasTable(u"sqlite_stat1"_s))
        return -1;
    SqlStatement stat(u"SELECT stat FROM sqlite_stat1 WHERE idx=? COLLATE NOCASE"_s);
    stat.values << index;
    const QVariant value = db.scalar(stat);
    if (!value.isValid())
        return -1;
    bool ok = false;
    const qint64 rows = value.toString().section(u' ', 0, 0).toLongLong(&ok);
    return ok ? rows : -1;
}

qint64 AnalysedRows::of(Database &db, const QString &index)
{
    auto found = m_rows.constFind(index);
    if (found == m_rows.constEnd())
        found = m_rows.insert(index, analysedRows(db, index));
    return *found;
}

qint64 walkFrom(qint64 total)
{
    return qMax(kAlwaysSort, qint64(qCeil(kWalkFactor * qSqrt(double(qMax<qint64>(total, 0))))));
}

bool walkInOrder(qint64 found, qint64 total)
{
    return found >= walkFrom(total);
}

} // namespace korva::data

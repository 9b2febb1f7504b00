#include "data/codetables.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::data::codetables {

SqlStatement complaintStatusItems()
{
    return SqlStatement(u"SELECT Code,Description,(Code || ' - ' || Description) "
                        "AS ItemData FROM Complaint_Status ORDER BY Code"_s);
}

SqlStatement priorityItems()
{
    return SqlStatement(u"SELECT Code,Description,(Code || ' - ' || Description) "
                        "AS ItemData FROM Priority ORDER BY Code"_s);
}

Result priorityCaptions(Database &db, QStringList *captions, bool inStoredOrder)
{
    captions->clear();
    QSqlQuery rows = db.exec(
        inStoredOrder
            ? SqlStatement(
                  u"SELECT Code,Description,(Code || ' - ' || Description) AS ItemData FROM Priority"_s)
            : priorityItems());
    if (!rows.isActive())
        return Result::failure(db.errorText());
    while (rows.next())
        *captions << rows.value(2).toString();
    return Result::success();
}

} // namespace korva::data::codetables

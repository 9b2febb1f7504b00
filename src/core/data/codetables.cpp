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

Result codeNames(Database &db, CodeTable table, QHash<QString, QString> *names)
{
    names->clear();
    QString from;
    switch (table) {
    case CodeTable::ComplaintStatus: from = u"Complaint_Status"_s; break;
    case CodeTable::Priority: from = u"Priority"_s; break;
    case CodeTable::Crews: from = u"Crews"_s; break;
    }
    QSqlQuery rows = db.exec(SqlStatement(u"SELECT Code,Description FROM "_s + from));
    if (!rows.isActive())
        return Result::failure(db.errorText());
    while (rows.next()) {
        const QString code = rows.value(0).toString().trimmed();
        const QString name = rows.value(1).toString().trimmed();
        names->insert(code, name.isEmpty() ? code : code + u" - "_s + name);
    }
    return Result::success();
}

QString namedCode(const QHash<QString, QString> &names, const QVariant &code)
{
    if (code.isNull())
        return {};
    const QString text = code.toString();
    return names.value(text.trimmed(), text);
}

} // namespace korva::data::codetables

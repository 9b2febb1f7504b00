#include "data/rowrange.h"

#include "data/values.h"

using namespace Qt::StringLiterals;

namespace korva::data {

SqlStatement sortedByColumn(const SqlStatement &select, const QString &column, bool descending,
                            bool natural, const QString &thenBy)
{
    // Quoted in lower case, which both engines match to the column (a server
    // folds the names it gives back to lower case).
    const auto quoted = [](const QString &name) {
        return u'"' + name.toLower().remove(u'"') + u'"';
    };
    const QString name = quoted(column);
    QString order =
        natural ? naturalOrder(name, descending)
                : u"("_s + name + u" IS NULL),"_s + name + (descending ? u" DESC"_s : QString());
    if (!thenBy.isEmpty() && thenBy.compare(column, Qt::CaseInsensitive) != 0)
        order += u","_s + quoted(thenBy);
    // The line breaks keep a comment at the end of the SELECT from
    // swallowing the bracket; PostgreSQL wants a name for the inner SELECT.
    SqlStatement sorted(u"SELECT * FROM (\n"_s);
    sorted.append(select).add(u"\n) AS listed ORDER BY "_s + order);
    return sorted;
}

} // namespace korva::data

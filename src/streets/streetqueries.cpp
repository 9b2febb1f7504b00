#include "streets/streetqueries.h"

using namespace Qt::StringLiterals;

namespace korva::streets {

QString likePrefixPattern(const QString &prefix)
{
    QString pattern;
    pattern.reserve(prefix.size() + 1);
    for (const QChar c : prefix) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}

data::SqlStatement matchingStreets(const QString &prefix)
{
    data::SqlStatement statement(u"SELECT ID, StreetName FROM StreetList WHERE StreetName LIKE "_s);
    statement.bind(likePrefixPattern(prefix)).add(u" ESCAPE '\\' ORDER BY StreetName"_s);
    return statement;
}

data::SqlStatement findStreet(const QString &name)
{
    data::SqlStatement statement(u"SELECT StreetName FROM StreetList WHERE StreetName="_s);
    statement.bind(name);
    return statement;
}

data::SqlStatement insertStreet(const QString &name)
{
    data::SqlStatement statement(u"INSERT INTO StreetList (StreetName) VALUES ("_s);
    statement.bind(name).add(u")"_s);
    return statement;
}

data::SqlStatement deleteStreet(qint64 id)
{
    data::SqlStatement statement(u"DELETE FROM StreetList WHERE ID="_s);
    statement.bind(id);
    return statement;
}

} // namespace korva::streets

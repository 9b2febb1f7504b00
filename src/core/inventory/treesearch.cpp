#include "inventory/treesearch.h"

#include "data/values.h"

using namespace Qt::StringLiterals;

namespace korva::inventory {

namespace {

QString shown(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // An Access Single arrives widened to a double (12.3 as 12.30000019):
        // seven significant digits give back the number that was typed.
        return data::plainNumber(QString::number(value.toDouble(), 'g', 7).toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(value.toLongLong());
    default: return value.toString();
    }
}

} // namespace

QList<data::SqlStatement> tidyStatements()
{
    return {
        data::SqlStatement(
            u"UPDATE Inventory SET Address_Number=' ' WHERE Address_Number IS NULL"_s),
        data::SqlStatement(u"UPDATE Inventory SET Address=' ' WHERE Address IS NULL"_s),
    };
}

namespace {

const QString kTreeColumns =
    u"SELECT Inventory.Tree_ID,Inventory.Address_Number,Inventory.Address,"
    "Inventory.Species,Inventory.DBH,TreeCodes_ALL.Common_Name FROM Inventory "
    "INNER JOIN TreeCodes_ALL ON Inventory.Species = TreeCodes_ALL.Code "_s;

void bindStreetLike(data::SqlStatement &statement, const TreeSearch &search)
{
    statement.add(u"Address LIKE '%' || "_s)
        .bind(data::likeLiteral(search.street.trimmed()))
        .add(u" || '%' ESCAPE '\\'"_s);
}

void bindRangeAndOrder(data::SqlStatement &statement, const TreeSearch &search)
{
    if (search.range) {
        statement.add(u" AND val(Address_Number)>="_s).bind(data::val(search.low));
        statement.add(u" AND val(Address_Number) <="_s).bind(data::val(search.high));
    }
    statement.add(u" ORDER BY Address,Address_Number"_s);
}

// The street after another in the order of the street index.
QString nextStreet(const QString &after)
{
    return u"SELECT Address FROM Inventory WHERE Address > "_s + after +
           u" ORDER BY Address LIMIT 1"_s;
}

} // namespace

data::SqlStatement treeSearchStatement(const TreeSearch &search)
{
    data::SqlStatement statement(kTreeColumns + u"WHERE "_s);
    bindStreetLike(statement, search);
    bindRangeAndOrder(statement, search);
    return statement;
}

data::SqlStatement matchingStreetsStatement(const TreeSearch &search)
{
    // Each street of the index once: the first, then again and again the one
    // after, until there is none (the Null that ends the walk matches nothing).
    data::SqlStatement statement(
        u"WITH RECURSIVE Street(Step, Address) AS (SELECT 0, MIN(Address) FROM Inventory "
        "UNION ALL SELECT Step + 1, ("_s +
        nextStreet(u"Street.Address"_s) +
        u") FROM Street WHERE Street.Address IS NOT NULL) SELECT Address FROM Street WHERE "_s);
    bindStreetLike(statement, search);
    statement.add(u" ORDER BY Step"_s);
    return statement;
}

data::SqlStatement streetTreesStatement(const TreeSearch &search, const QString &street)
{
    data::SqlStatement statement(kTreeColumns + u"WHERE Address = "_s);
    statement.bind(street);
    bindRangeAndOrder(statement, search);
    return statement;
}

data::SqlStatement streetStepPlanStatement()
{
    return data::SqlStatement(u"EXPLAIN QUERY PLAN "_s + nextStreet(u"''"_s));
}

QString treeLine(const QVariant &treeId, const QVariant &addressNumber, const QVariant &address,
                 const QVariant &species, const QVariant &commonName, const QVariant &dbh)
{
    return shown(treeId) + u" ("_s + shown(addressNumber) + u' ' + shown(address).toUpper() +
           u"), "_s + shown(species) + u'-' + shown(commonName).toUpper() + u", (DBH= "_s +
           shown(dbh) + u')';
}

FoundTree foundTree(const QVariant &treeId, const QVariant &addressNumber, const QVariant &address,
                    const QVariant &species, const QVariant &commonName, const QVariant &dbh)
{
    return {shown(treeId), treeLine(treeId, addressNumber, address, species, commonName, dbh)};
}

} // namespace korva::inventory

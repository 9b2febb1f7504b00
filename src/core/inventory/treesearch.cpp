#include "inventory/treesearch.h"

#include "data/values.h"

using namespace Qt::StringLiterals;

namespace korva::inventory {

QString treeSelect(const QString &join)
{
    const auto tree = [](const QString &name) { return u"Inventory."_s + name; };
    return u"SELECT "_s +
           QStringList{tree(column::treeId),  tree(column::addressNumber),
                       tree(column::address), tree(column::species),
                       tree(column::dbh),     u"TreeCodes_ALL."_s + column::commonName}
               .join(u',') +
           u" FROM Inventory "_s + join + u" JOIN TreeCodes_ALL ON "_s + tree(column::species) +
           u" = TreeCodes_ALL."_s + column::code;
}

QList<data::SqlStatement> tidyStatements()
{
    QList<data::SqlStatement> statements;
    for (const QString &blank : {column::addressNumber, column::address})
        statements << data::SqlStatement(u"UPDATE Inventory SET "_s + blank + u"=' ' WHERE "_s +
                                         blank + u" IS NULL"_s);
    return statements;
}

namespace {

// Every tree with a species of TreeCodes_ALL.
QString treeColumns()
{
    return treeSelect(u"INNER"_s) + u" "_s;
}

void bindStreetLike(data::SqlStatement &statement, const TreeSearch &search)
{
    statement.add(column::address + u" LIKE '%' || "_s)
        .bind(data::likeLiteral(search.street.trimmed()))
        .add(u" || '%' ESCAPE '\\'"_s);
}

void bindRangeAndOrder(data::SqlStatement &statement, const TreeSearch &search)
{
    if (search.range) {
        statement.add(u" AND val("_s + column::addressNumber + u")>="_s)
            .bind(data::val(search.low));
        statement.add(u" AND val("_s + column::addressNumber + u") <="_s)
            .bind(data::val(search.high));
    }
    statement.add(u" ORDER BY "_s + column::address + u","_s + column::addressNumber);
}

// The street after another in the order of the street index.
QString nextStreet(const QString &after)
{
    return u"SELECT "_s + column::address + u" FROM Inventory WHERE "_s + column::address +
           u" > "_s + after + u" ORDER BY "_s + column::address + u" LIMIT 1"_s;
}

} // namespace

data::SqlStatement treeSearchStatement(const TreeSearch &search)
{
    data::SqlStatement statement(treeColumns() + u"WHERE "_s);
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
    data::SqlStatement statement(treeColumns() + u"WHERE "_s + column::address + u" = "_s);
    statement.bind(street);
    bindRangeAndOrder(statement, search);
    return statement;
}

data::SqlStatement streetStepPlanStatement()
{
    return data::SqlStatement(u"EXPLAIN QUERY PLAN "_s + nextStreet(u"''"_s));
}

QString listedValue(const QVariant &stored)
{
    if (stored.isNull())
        return QString();
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // An Access Single arrives widened to a double (12.3 as 12.30000019):
        // seven significant digits give back the number that was typed.
        return data::plainNumber(QString::number(stored.toDouble(), 'g', 7).toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(stored.toLongLong());
    default: return stored.toString();
    }
}

QString treeLine(const InventoryTree &tree)
{
    return tree.treeId + u" ("_s + tree.addressNumber + u' ' + tree.address.toUpper() + u"), "_s +
           tree.species + u'-' + tree.commonName.toUpper() + u", (DBH= "_s + tree.dbh + u')';
}

FoundTree foundTree(const InventoryTree &tree)
{
    return {tree.treeId, treeLine(tree)};
}

} // namespace korva::inventory

/*
 * Builds the tree search's SQL and its list lines. tidyStatements fills missing house numbers and
 * streets with a blank. treeSearchStatement binds the trimmed street into a LIKE pattern and, for
 * a range, adds numeric house-number bounds. treeLine formats each found row through shown(),
 * which renders Null as nothing and numbers without float noise.
 */
#include "inventory/treesearch.h"

#include "data/values.h"

using namespace Qt::StringLiterals;

namespace korva::inventory {

namespace {

// Turns one column value into list text: Null gives an empty string, integer types give their
// decimal digits, and anything else gives its own text conversion.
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

data::SqlStatement treeSearchStatement(const TreeSearch &search)
{
    data::SqlStatement statement(
        u"SELECT Inventory.Tree_ID,Inventory.Address_Number,Inventory.Address,"
        "Inventory.Species,Inventory.DBH,TreeCodes_ALL.Common_Name FROM Inventory "
        "INNER JOIN TreeCodes_ALL ON Inventory.Species = TreeCodes_ALL.Code "
        "WHERE Address LIKE '%' || "_s);
    // The escaped street sits between two % wildcards, so "oak" matches "N OAK ST". An empty
    // street leaves only the wildcards, which match any Address that is not Null.
    statement.bind(data::likeLiteral(search.street.trimmed())).add(u" || '%' ESCAPE '\\'"_s);
    if (search.range) {
        // Both bounds and the stored number go through val(), so the comparison is numeric: bounds
        // 100 to 250 take "120" but not "1200".
        statement.add(u" AND val(Address_Number)>="_s).bind(data::val(search.low));
        statement.add(u" AND val(Address_Number) <="_s).bind(data::val(search.high));
    }
    statement.add(u" ORDER BY Address,Address_Number"_s);
    return statement;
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

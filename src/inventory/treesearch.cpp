#include "inventory/treesearch.h"

#include "data/values.h"

#include <QSqlError>
#include <QSqlQuery>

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

QString likeLiteral(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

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
    statement.bind(likeLiteral(search.street.trimmed())).add(u" || '%' ESCAPE '\\'"_s);
    if (search.range) {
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

bool prepareInventory(data::Database &inventory)
{
    return inventory.run(u"CREATE INDEX IF NOT EXISTS ixInventoryNoNumber ON Inventory "
                         "(Address_Number) WHERE Address_Number IS NULL"_s) &&
           inventory.run(u"CREATE INDEX IF NOT EXISTS ixInventoryNoAddress ON Inventory "
                         "(Address) WHERE Address IS NULL"_s);
}

bool tidyInventory(data::Database &inventory, QString *error)
{
    for (const data::SqlStatement &statement : tidyStatements()) {
        if (!inventory.run(statement)) {
            if (error)
                *error = inventory.errorText();
            return false;
        }
    }
    return true;
}

std::optional<QList<FoundTree>> findTrees(data::Database &inventory, const TreeSearch &search,
                                          QString *error)
{
    QSqlQuery rows = inventory.exec(treeSearchStatement(search));
    if (!rows.isActive()) {
        if (error)
            *error = inventory.errorText();
        return std::nullopt;
    }
    QList<FoundTree> trees;
    while (rows.next()) {
        const QVariant id = rows.value(0);
        trees.append({shown(id), treeLine(id, rows.value(1), rows.value(2), rows.value(3),
                                          rows.value(5), rows.value(4))});
    }
    if (rows.lastError().isValid()) {
        if (error)
            *error = data::describeSqlError(rows);
        return std::nullopt;
    }
    return trees;
}

} // namespace korva::inventory

#pragma once

#include "data/database.h"
#include "data/schema.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QVariant>

// Small companion inventories (PELO.MDB stand-ins) for the inventory tests.
namespace korva::test {

struct Tree {
    QString id;
    QVariant address;
    QVariant number;
    QString species = QStringLiteral("ACRU");
    QVariant dbh = 14;
};

// Writes PELO.MDB into a folder (made when missing) with the species ACRU
// "Red maple", QURU "Red oak" and ULAM "American elm", and the trees given.
// Returns the folder.
inline QString writeInventory(const QString &folder, const QList<Tree> &trees)
{
    QDir().mkpath(folder);
    data::Database db;
    if (!db.open(data::peloPath(folder), data::Database::OpenMode::Create) ||
        !data::createPeloSchema(db))
        qFatal("cannot make the test inventory: %s", qPrintable(db.errorText()));
    const QList<QStringList> codes = {{QStringLiteral("ACRU"), QStringLiteral("Red maple")},
                                      {QStringLiteral("QURU"), QStringLiteral("Red oak")},
                                      {QStringLiteral("ULAM"), QStringLiteral("American elm")}};
    for (const QStringList &code : codes) {
        data::SqlStatement insert(
            QStringLiteral("INSERT INTO TreeCodes_ALL (Code,Common_Name) VALUES (?,?)"));
        insert.values = {code[0], code[1]};
        if (!db.run(insert))
            qFatal("cannot add a species: %s", qPrintable(db.errorText()));
    }
    for (const Tree &tree : trees) {
        data::SqlStatement insert(
            QStringLiteral("INSERT INTO Inventory (Tree_ID,Address,Address_Number,Species,DBH) "
                           "VALUES (?,?,?,?,?)"));
        insert.values = {tree.id, tree.address, tree.number, tree.species, tree.dbh};
        if (!db.run(insert))
            qFatal("cannot add a tree: %s", qPrintable(db.errorText()));
    }
    return folder;
}

// A Null of a text column.
inline QVariant nullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace korva::test

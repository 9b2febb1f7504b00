/*
 * Builds small inventory databases for the inventory tests. writeInventory creates the file in a
 * folder with the schema, the species codes and the trees. makeInventory also points the main
 * data's Config row at that folder through setInventoryLocation. Any failure to create or fill the
 * file ends the run with qFatal.
 */
#include "inventorysupport.h"

#include "data/database.h"
#include "data/schema.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::test {

SpeciesCodes commonSpecies()
{
    return {{u"ACRU"_s, u"Red maple"_s}, {u"QURU"_s, u"Red oak"_s}, {u"ULAM"_s, u"American elm"_s}};
}

QString writeInventory(const QString &folder, const QList<Tree> &trees, const SpeciesCodes &codes)
{
    // Makes the folder and any missing parents; a folder that already exists is fine.
    QDir().mkpath(folder);
    data::Database db;
    if (!db.open(data::peloPath(folder), data::Database::OpenMode::Create) ||
        !data::createPeloSchema(db))
        qFatal("cannot make the test inventory: %s", qPrintable(db.errorText()));
    for (const auto &[code, name] : codes) {
        data::SqlStatement insert(u"INSERT INTO TreeCodes_ALL (Code,Common_Name) VALUES (?,?)"_s);
        insert.values = {code, name};
        if (!db.run(insert))
            qFatal("cannot add a species: %s", qPrintable(db.errorText()));
    }
    for (const Tree &tree : trees) {
        data::SqlStatement insert(
            u"INSERT INTO Inventory (Tree_ID,Address,Address_Number,Species,DBH) "
            "VALUES (?,?,?,?,?)"_s);
        // address and number are QVariants, so a null one is inserted as Null.
        insert.values = {tree.id, tree.address, tree.number, tree.species, tree.dbh};
        if (!db.run(insert))
            qFatal("cannot add a tree: %s", qPrintable(db.errorText()));
    }
    return folder;
}

void makeInventory(const DataFolder &data, const QList<Tree> &trees, const SpeciesCodes &codes,
                   QString folder)
{
    // An empty folder means the inventory goes into the data folder itself.
    if (folder.isEmpty())
        folder = data.path();
    writeInventory(folder, trees, codes);
    setInventoryLocation(data, folder);
}

void setInventoryLocation(const DataFolder &data, const QVariant &location)
{
    // Config is emptied first so at most one row remains; a null location leaves none.
    data.exec(u"DELETE FROM Config"_s);
    if (!location.isNull())
        data.exec(u"INSERT INTO Config (ID,PELO_Location) VALUES (1,?)"_s, {location});
}

QVariant nullText()
{
    // A QVariant typed as QString but null, unlike QVariant(), which carries no type.
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace korva::test

#pragma once

#include "data/database.h"
#include "data/result.h"
#include "data/sqlstatement.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

// Every statement on StreetList of Streets.MDB: the names of the street
// drop-downs, the on-file checks, the street list window's rows, adding and
// deleting, and the import of a CSV file. A failure gives the engine's reason
// in words, which the caller puts under its own first line.
namespace korva::streets {

// The columns of StreetList.
namespace column {
inline const QString id = QStringLiteral("ID");
inline const QString streetName = QStringLiteral("StreetName");
} // namespace column

// How many complaints and work orders of KORVA.MDB have a street as their
// Street (any case), in all and still open: complaints of status 0 (the
// "ONLY OPEN" of the complaint list), work orders not completed.
struct StreetUse {
    qint64 complaints = 0;
    qint64 openComplaints = 0;
    qint64 workOrders = 0;
    qint64 openWorkOrders = 0;

    bool any() const { return complaints > 0 || workOrders > 0; }
};

class StreetStore
{
public:
    explicit StreetStore(data::Database &streets) : m_streets(streets) {}

    // Every StreetName, alphabetically.
    data::Result names(QStringList *names);
    // How many streets are on file.
    data::Result count(qint64 *streets);

    // The name as the list spells it when one of the list, with blanks around
    // it dropped, is the given name trimmed, in any case; none otherwise (and
    // none when the list cannot be read).
    data::Result findListed(const QString &name, std::optional<QString> *listed);

    // Whether the list holds exactly this name (any case).
    data::Result contains(const QString &name, bool *onFile);

    data::Result add(const QString &name);
    data::Result remove(qint64 id);

    // The street list window's rows, ID and StreetName, that the grid runs:
    // every street whose name begins with the text (any case), alphabetically.
    // The text is a plain prefix: "%" and "_" in it match only themselves. An
    // empty text gives every street.
    static data::SqlStatement matching(const QString &prefix);

    // What uses the street, read from KORVA.MDB in the folder, which is opened
    // read-only for it (the street list itself is in Streets.MDB).
    static data::Result use(const QString &folder, const QString &street, StreetUse *use);

    // The checks and additions of an import: each statement is prepared once
    // and run for every name, within the caller's transaction, so a file of
    // thousands of names takes a fraction of a second.
    class Batch
    {
    public:
        explicit Batch(data::Database &streets);

        data::Result prepare();
        // As StreetStore::contains().
        data::Result contains(const QString &name, bool *onFile);
        data::Result add(const QString &name);
        // Lets go of the statements; due before the transaction ends.
        void finish();

    private:
        QSqlQuery m_lookup;
        QSqlQuery m_insert;
    };

private:
    data::Database &m_streets;
};

} // namespace korva::streets

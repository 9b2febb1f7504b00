#pragma once

#include "data/database.h"

#include <QStringList>

namespace korva::data {

// KORVA on a PostgreSQL server: the tables of KORVA.MDB and Streets.MDB in one
// database, with real types (timestamps, booleans, integers, numbers the
// server gives out), text that compares without regard to case (citext) as
// the files' does, the SQL function val() the searches use, and the same
// search indexes.

// The tables KORVA keeps on a server, in the order they are created.
QStringList serverTables();
// Whether the database already holds any of them.
bool hasKorvaTables(Database &db);

// Creates every table, index and function in the connected database, with
// the code tables filled as a new installation's are, in one transaction.
// Refuses a database that already has KORVA's tables. On failure *error says
// why and nothing is left behind.
bool createServerSchema(Database &db, QString *error);
// The same inside a transaction the caller has begun and will end (nothing is
// committed or rolled back here), so the tables go with what else it writes.
bool createServerSchemaInTransaction(Database &db, QString *error);

// Brings a database made by an earlier KORVA up to date (missing indexes,
// val(), the announcement of saves to other desks); a current one is only
// read. *changes lists what was added.
bool upgradeServerSchema(Database &db, QStringList *changes, QString *error);

} // namespace korva::data

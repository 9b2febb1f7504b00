#pragma once

#include "data/database.h"
#include "data/serverroles.h"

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
// The session's login becomes their owner. Refuses a database that already
// has KORVA's tables. On failure *error says why and nothing is left behind.
// With roles, they get their rights in the same transaction
// (grantServerRoles), *granted saying which.
bool createServerSchema(Database &db, QString *error, const ServerRoles &roles = {},
                        QStringList *granted = nullptr);
// The same inside a transaction the caller has begun and will end (nothing is
// committed or rolled back here), so the tables go with what else it writes.
bool createServerSchemaInTransaction(Database &db, QString *error);

// Brings a database made by an earlier KORVA up to date (missing indexes,
// val(), the announcement of saves to other desks, the audit trail and its
// functions in their safe form); a current one is only read, so a clerk's
// login may start with it. *changes lists what was added. When something is
// to be done and the login may not act as the tables' owner, nothing is
// tried and *error says that the owner must run the upgrade.
bool upgradeServerSchema(Database &db, QStringList *changes, QString *error);

// The schema KORVA's tables are made in and live in: the first existing
// schema of the session's search path. False with *error when there is none,
// or when its name holds a "$" or a backslash (the functions' text could
// not hold it safely).
bool tableSchema(Database &db, QString *schema, QString *error);

} // namespace korva::data

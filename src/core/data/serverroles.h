#pragma once

#include "data/database.h"

#include <QString>
#include <QStringList>

namespace korva::data {

// The roles of an office's server besides the owner of KORVA's tables. The
// owner (the login that ran korva-admin init or copy-to-server) holds the
// tables, the audit trail and its functions, and alone may change them. The
// other two are group roles (NOLOGIN) that the desks' logins are members of:
struct ServerRoles {
    // reads and writes the records, reads the code tables and the trail,
    // closes work orders by scan; no changes to tables, trail or functions
    QString clerk;
    // reads every table and the trail, changes nothing
    QString reader;

    bool isEmpty() const { return clerk.isEmpty() && reader.isEmpty(); }
};

// Makes the named roles that do not exist yet (NOLOGIN) and gives each
// exactly its rights on KORVA's tables, the trail and the functions, taking
// back any other right it had on them; takes the right to make objects in
// the schema from PUBLIC. Refuses a role that is a superuser or may act as
// the tables' owner, and says so when a role could still make objects in
// the schema or the database. The functions must be current
// (upgradeServerSchema). *done says what was given, a line each.
bool grantServerRoles(Database &db, const ServerRoles &roles, QStringList *done, QString *error);
// The same inside a transaction the caller has begun and will end.
bool grantServerRolesInTransaction(Database &db, const ServerRoles &roles, QStringList *done,
                                   QString *error);

} // namespace korva::data

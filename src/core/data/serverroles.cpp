#include "data/serverroles.h"

#include "data/audit.h"
#include "data/serverschema.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// The tables a clerk reads and writes; the others of serverTables() it reads.
const QStringList kRecordTables = {u"Complaints"_s, u"WorkOrders"_s, u"Crews"_s, u"StreetList"_s,
                                   u"Config"_s};

// Tables of the schema, as one list for GRANT and REVOKE.
QString tablesIn(const QString &schema, const QStringList &tables)
{
    QStringList names;
    for (const QString &table : tables)
        names << quotedIdentifier(schema) + u'.' + table;
    return names.join(u", "_s);
}

// A name the server would refuse, change (longer than its 63 bytes) or
// read as another: none of them is a role KORVA can give rights to.
bool usableRoleName(const QString &name)
{
    return !name.trimmed().isEmpty() && name.toUtf8().size() <= 63 &&
           !name.startsWith(u"pg_"_s, Qt::CaseInsensitive) &&
           name.compare(u"public"_s, Qt::CaseInsensitive) != 0;
}

struct Role {
    QString name;
    bool clerk = false;
};

} // namespace

bool grantServerRolesInTransaction(Database &db, const ServerRoles &roles, QStringList *done,
                                   QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const auto failed = [&db, error] {
        if (error)
            *error = db.errorText();
        return false;
    };
    if (db.engine() != Engine::PostgreSQL)
        return fail(u"%1 is not a database server."_s.arg(db.path()));
    QList<Role> given;
    if (!roles.clerk.isEmpty())
        given << Role{roles.clerk, true};
    if (!roles.reader.isEmpty())
        given << Role{roles.reader, false};
    if (given.isEmpty())
        return fail(u"No role was named."_s);
    if (roles.clerk == roles.reader)
        return fail(u"The clerks' role and the readers' role must be two roles."_s);
    for (const Role &role : std::as_const(given)) {
        if (!usableRoleName(role.name))
            return fail(u"\"%1\" cannot be the name of a role for KORVA (empty, reserved, or "
                        "longer than 63 bytes)."_s.arg(role.name));
    }
    QString schema;
    if (!tableSchema(db, &schema, error))
        return false;
    SqlStatement ownerOf(u"SELECT pg_get_userbyid(c.relowner) FROM pg_class AS c JOIN "
                         "pg_namespace AS n ON n.oid = c.relnamespace WHERE c.relname = "
                         "'complaints' AND c.relkind = 'r' AND n.nspname = "_s);
    ownerOf.bind(schema);
    const QString owner = db.scalar(ownerOf).toString();
    if (owner.isEmpty())
        return fail(u"The database holds no KORVA tables; make them with "
                    "`korva-admin init --server`."_s);
    const QString me = db.scalar(SqlStatement(u"SELECT session_user"_s)).toString();

    QStringList said;
    for (const Role &role : std::as_const(given)) {
        SqlStatement find(u"SELECT rolsuper FROM pg_roles WHERE rolname = "_s);
        find.bind(role.name);
        const QVariant super = db.scalar(find);
        if (!super.isValid()) {
            if (!db.run(u"CREATE ROLE "_s + quotedIdentifier(role.name) + u" NOLOGIN"_s))
                return fail(u"The role %1 does not exist, and %2 may not make roles. Have the "
                            "server's administrator make it (sudo -u postgres createuser "
                            "--no-login %1), then run this again."_s.arg(role.name, me));
            said << u"made the role %1 (it cannot log in: make the desks' logins members of "
                    "it)"_s.arg(role.name);
        } else if (super.toBool()) {
            return fail(u"The role %1 is a superuser, who may do anything, switch off the audit "
                        "trail included. Name a role of its own."_s.arg(role.name));
        }
        SqlStatement actsAsOwner(u"SELECT pg_has_role("_s);
        actsAsOwner.bind(role.name).add(u", "_s).bind(owner).add(u", 'MEMBER')"_s);
        if (db.scalar(actsAsOwner).toBool())
            return fail(u"The role %1 may act as %2, the owner of KORVA's tables, and so could "
                        "change or delete the audit trail. Name a role that is neither the owner "
                        "nor a member of it."_s.arg(role.name, owner));
    }

    const QString quotedSchema = quotedIdentifier(schema);
    const QString trail = tablesIn(schema, {u"AuditTrail"_s});
    const QString everything =
        tablesIn(schema, serverTables() + QStringList{u"AuditTrail"_s, u"AuditVia"_s});
    QStringList functions;
    QStringList scanFunctions;
    for (const audit::ServerFunction &function : audit::serverFunctions(schema)) {
        functions << audit::serverFunctionSignature(schema, function);
        if (function.forClerks)
            scanFunctions << functions.last();
    }
    QStringList statements{
        // Where the owner does not own the schema (public before PostgreSQL
        // 15), this does nothing; the check below tells.
        u"REVOKE CREATE ON SCHEMA "_s + quotedSchema + u" FROM PUBLIC"_s,
        u"REVOKE ALL ON "_s + tablesIn(schema, {u"AuditTrail"_s, u"AuditVia"_s}) +
            u" FROM PUBLIC"_s,
    };
    for (const QString &function : std::as_const(functions))
        statements << u"REVOKE ALL ON FUNCTION "_s + function + u" FROM PUBLIC"_s;
    for (const Role &role : std::as_const(given)) {
        const QString to = quotedIdentifier(role.name);
        statements << u"GRANT USAGE ON SCHEMA "_s + quotedSchema + u" TO "_s + to
                   << u"REVOKE ALL ON "_s + everything + u" FROM "_s + to;
        for (const QString &function : std::as_const(functions))
            statements << u"REVOKE ALL ON FUNCTION "_s + function + u" FROM "_s + to;
        if (role.clerk) {
            statements << u"GRANT SELECT, INSERT, UPDATE, DELETE ON "_s +
                              tablesIn(schema, kRecordTables) + u" TO "_s + to
                       << u"GRANT SELECT ON "_s +
                              tablesIn(schema, {u"Priority"_s, u"Complaint_Status"_s}) + u", "_s +
                              trail + u" TO "_s + to;
            for (const QString &function : std::as_const(scanFunctions))
                statements << u"GRANT EXECUTE ON FUNCTION "_s + function + u" TO "_s + to;
            said << u"the clerks' role %1 reads and writes complaints, work orders, crews, "
                    "streets and the settings, reads the code tables and the history, and "
                    "closes work orders by scan; it may not change the tables, the history "
                    "or their functions"_s.arg(role.name);
        } else {
            statements << u"GRANT SELECT ON "_s + tablesIn(schema, serverTables()) + u", "_s +
                              trail + u" TO "_s + to;
            said << u"the readers' role %1 reads every table and the history, and changes "
                    "nothing"_s.arg(role.name);
        }
    }
    for (const QString &statement : std::as_const(statements)) {
        if (!db.run(statement))
            return failed();
    }

    // What PUBLIC may do, the roles may: a right to make tables or functions
    // left there would let a desk's login change what KORVA runs.
    for (const Role &role : std::as_const(given)) {
        SqlStatement check(u"SELECT has_schema_privilege("_s);
        check.bind(role.name).add(u", "_s).bind(schema).add(
            u", 'CREATE'), has_database_privilege("_s);
        check.bind(role.name).add(u", current_database(), 'CREATE'), current_database()"_s);
        QSqlQuery query = db.exec(check);
        if (!query.next())
            return failed();
        if (query.value(0).toBool())
            return fail(u"The role %1 may still make tables and functions in the schema %2, a "
                        "right only the schema's owner may take back: have the server's "
                        "administrator run  REVOKE CREATE ON SCHEMA %3 FROM PUBLIC  in the "
                        "database, then run this again."_s.arg(role.name, schema, quotedSchema));
        if (query.value(1).toBool())
            return fail(u"The role %1 may make schemas in the database %2: have the server's "
                        "administrator take that right back (REVOKE CREATE ON DATABASE), then "
                        "run this again."_s.arg(role.name, query.value(2).toString()));
    }
    if (done)
        *done = said;
    return true;
}

bool grantServerRoles(Database &db, const ServerRoles &roles, QStringList *done, QString *error)
{
    if (!db.beginTransaction()) {
        if (error)
            *error = db.errorText();
        return false;
    }
    const bool ok = grantServerRolesInTransaction(db, roles, done, error) && db.commit();
    if (!ok) {
        if (error && error->isEmpty())
            *error = db.errorText();
        db.rollback();
    }
    return ok;
}

} // namespace korva::data

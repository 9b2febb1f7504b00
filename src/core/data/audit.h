#pragma once

#include "data/database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The audit trail: every insert, change and delete of the office's records
// (complaints, work orders, crews, streets and the settings row) leaves one
// row per field in the table AuditTrail of the same database, written by
// triggers within the statement that made the change, so a change and its
// record are kept or undone together and no window can forget one.
//
// On a file the triggers are the connection's own (TEMP triggers, made when a
// KORVA connection opens a file that has AuditTrail) and name the computer's
// login; on a server they are part of the schema and name the database user.
namespace korva::data::audit {

// A table whose changes are recorded, with the column that names its rows.
struct AuditedTable {
    QString table;
    QString key;
};
QList<AuditedTable> auditedTables();

// The statements that make the table AuditTrail and its index in a file or
// on a server.
QStringList auditTableStatements(Engine engine);

// A function of the server's that runs with its owner's rights: the trail's
// trigger function, and the close by scan and its undo, which alone mark
// their changes as made by a scan. Each fixes its search path and names its
// tables with the schema they live in.
struct ServerFunction {
    QString name;      // "korva_close_scanned"
    QString arguments; // "number bigint, closed_at timestamp"
    QString returns;   // "boolean"
    QString body;      // the PL/pgSQL between the dollar quotes, as pg_proc.prosrc keeps it
    bool forClerks;    // a clerk's role may call it (the trigger function is called by none)
};
// The functions as they are made in a schema.
QList<ServerFunction> serverFunctions(const QString &schema);
// The function's name with its schema and arguments, as GRANT and REVOKE take it.
QString serverFunctionSignature(const QString &schema, const ServerFunction &function);
// The owner-only table AuditVia (what makes the changes of a transaction),
// the functions (made or replaced, callable by nobody but their owner until
// rights are given), in the schema of KORVA's tables.
QStringList serverFunctionStatements(const QString &schema);
// One trigger per audited table of the schema, calling the trigger function.
QStringList serverTriggerStatements(const QString &schema);
// The name of the server's trigger function.
QString serverTriggerFunction();

// Makes this connection's triggers on a file: for each audited table the
// file holds, one for inserts, one for changes and one for deletes. Nothing is
// made when the file has no AuditTrail. False on a database error.
bool installFileTriggers(Database &db);

// Names what makes the changes of its lifetime ("scan") in the audit trail
// of a file's connection, and takes the name back at its end. A server
// decides that itself (serverFunctions()).
class ViaScope
{
public:
    ViaScope(Database &db, const QString &via) : m_db(db) { m_db.setAuditVia(via); }
    ~ViaScope() { m_db.setAuditVia({}); }
    ViaScope(const ViaScope &) = delete;
    ViaScope &operator=(const ViaScope &) = delete;

private:
    Database &m_db;
};

// The name the computer's login goes by, as recorded on a file.
QString loginName();

// One field of one change.
struct FieldChange {
    QString field;  // the column, as stored (a server keeps it in lower case)
    QString before; // empty and beforeNull for none
    QString after;
    bool beforeNull = true;
    bool afterNull = true;
};

// One insert, change or delete of a record: the fields it touched, in the
// table's column order.
struct RecordChange {
    QDateTime at; // in local time
    QString by;
    QString action; // "INSERT", "UPDATE" or "DELETE"
    QString via;    // what made it when not a window ("scan", "korva-admin close-wo"), or empty
    QList<FieldChange> fields;
};

// The recorded changes of one record, oldest first. False with *error set on
// a database error (a database without AuditTrail has no history: true, none).
bool readHistory(Database &db, const QString &table, const QVariant &key,
                 QList<RecordChange> *changes, QString *error);

// How a clerk reads the history: the field's caption ("Complaint Date") and a
// stored value as the windows show it (dates as M/d/yyyy, Yes/No, a code with
// its name when codeNames knows it).
QString fieldCaption(const QString &table, const QString &field);
// Codes named per field in lower case ("status", "priority", "crewcode").
using CodeNames = QHash<QString, QHash<QString, QString>>;
CodeNames codeNamesFor(Database &db, const QString &table);
QString displayValue(const QString &field, const QString &stored, bool isNull,
                     const CodeNames &names);
// "Added", "Changed" or "Deleted", with what made it: "Changed (scan)".
QString actionText(const RecordChange &change);

// The history as lines of text for a terminal or a printout.
QStringList historyText(const QString &table, const QVariant &key,
                        const QList<RecordChange> &changes, const CodeNames &names);

} // namespace korva::data::audit

#pragma once

#include "data/database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace korva::data {

// Moving an office from its files to a server: every row of KORVA.MDB and
// Streets.MDB copied into an empty KORVA database on a PostgreSQL server, and
// compared with the files before anything is kept.

// One table after the copy: its rows and the SHA-256 of its values, read back
// from both sides. Each value is hashed in one canonical text (Null as a
// marker, Yes/No as 0/1, dates as "yyyy-MM-dd HH:mm:ss", numbers in their
// shortest exact form), row after row in the order of the table's number (a
// table without one: the rows' texts sorted), so the two sums agree exactly
// when the server holds what the file holds.
struct CopiedTable {
    QString name;
    qint64 fileRows = 0;
    qint64 serverRows = 0;
    QByteArray fileSum;
    QByteArray serverSum;

    bool same() const { return fileRows == serverRows && fileSum == serverSum; }
};

struct ServerCopyResult {
    bool ok = false;            // everything was copied, found the same and kept
    QString error;              // why nothing was kept (saying so); empty when ok
    bool createdTables = false; // the server had no KORVA tables; the copy made them
    QList<CopiedTable> tables;  // filled once the comparison ran, also when it failed
    QStringList skipped;        // "FILE:table" of tables KORVA does not use, left behind
    QString tidyError;   // why the tables were not vacuumed after the copy (kept all the same)
    qint64 rows() const; // every table's rows in the files
};

// Copies the KORVA.MDB and Streets.MDB of a folder (current files: run
// UpgradeDatabase first) into the server's database, in one transaction.
//
// A database without KORVA's tables gets them in that same transaction. One
// that has them must hold no records (the code tables as a new installation
// fills them count as none; the files' own replace them), else it is refused
// and nothing changes. Columns go by name (the server's are the files' in
// lower case), every number is kept, and each table's numbering continues
// after the highest number the file ever gave out. A value that does not fit
// its column on the server (a date column holding "soon", a Yes/No holding
// text) fails the copy naming table, row and column: nothing is dropped or
// changed on the way. Any failure or any difference in the comparison rolls
// everything back, so the server is left as it was. Once kept, the tables
// are vacuumed (outside the transaction), so that the first searches can
// answer from the indexes alone; a failure there keeps the copy.
//
// The history of changes (AuditTrail of both files) goes along, compared as
// the tables are; the server numbers its rows anew. A server that already
// holds a history is refused like one that holds records.
ServerCopyResult copyToServer(const QString &folder, Database &server);

} // namespace korva::data

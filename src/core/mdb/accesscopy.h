#pragma once

#include "data/database.h"

#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace korva::data {

class MdbReader;

// What a copy of an Access file into SQLite did: the rows of each table and
// anything worth telling the user (tables that could not be copied).
struct AccessCopyReport {
    struct Table {
        QString name;
        qint64 rows = 0;
    };
    QList<Table> tables;
    QStringList notes;
};

// Permissions of the files the conversions make (temporary files start
// readable by their owner only).
inline constexpr QFileDevice::Permissions kNewFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
    QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// A name as an SQL identifier in double quotes (Access names may hold blanks,
// quotes and other characters).
QString sqlIdentifier(const QString &name);

// Copies every user table of an open Access file into an open SQLite
// database, with the table and column names as they are: text and memo as
// TEXT COLLATE NOCASE (Access compares text without regard to case), whole
// numbers and Yes/No (0/1) as INTEGER, other numbers as REAL, dates as text
// "YYYY-MM-DD HH:MM:SS", binary and OLE as BLOB. Runs in one transaction: on
// failure the target is left as it was and error says why. With onlyTables,
// just those of them that the file holds are copied.
bool copyAccessTables(MdbReader &reader, Database &target, AccessCopyReport *report, QString *error,
                      const QStringList &onlyTables = {});

// Opens an Access file read only and copies it into target (for example a
// Database opened with OpenMode::Memory).
bool loadAccessIntoSqlite(const QString &mdbPath, Database &target, AccessCopyReport *report,
                          QString *error);

// Writes a new SQLite file holding every table of an Access file. Refuses when
// sqlitePath already exists; on failure nothing is left behind.
bool convertAccessFile(const QString &mdbPath, const QString &sqlitePath, AccessCopyReport *report,
                       QString *error);

} // namespace korva::data

#pragma once

#include <QString>

// The one place that may look into a database file other than through SQLite.
//
// On POSIX systems a process's locks on a file belong to the process, not to
// the descriptor: closing any descriptor of the file drops every lock the
// process holds on it, those of SQLite's open connections included. Another
// program then sees no readers, checkpoints, and deletes the write-ahead log
// this process is still writing to: saves that were acknowledged are lost and
// the file is damaged. So no code opens a database file (or its -wal, -shm or
// -journal) with anything but SQLite while a connection of this process may
// have it open. Database registers its connections here, and fileKind() reads
// a file's first bytes only when none is open on it.
namespace korva::data {

// What kind of file lies at a path.
enum class FileKind { Missing, Empty, SQLite, Access, Other };

// Judged from the file's first bytes; a file a connection of this process has
// open is a SQLite database and is not read again (see above).
FileKind fileKind(const QString &path);

// Whether a connection of this process has the database file open; a path of
// its -wal, -shm or -journal counts as the database file itself.
bool hasOpenConnection(const QString &path);

// Database's bookkeeping of its file connections. A connection is announced
// before SQLite opens the file and withdrawn after SQLite has closed it, so
// fileKind() in another thread never reads a file while a connection may be
// open on it. The handle identifies the announcement.
qint64 announceConnection(const QString &path);
void withdrawConnection(qint64 handle);

} // namespace korva::data

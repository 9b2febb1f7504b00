#pragma once

#include <QByteArray>
#include <QString>

// SQLite's write-ahead log keeps its index in memory that all programs using
// a database share, which works only among the programs of one computer: on
// a network share two desks would each keep their own, and damage the file.
namespace korva::data {

// Whether a file system of this type lies on another computer (NFS, SMB/CIFS,
// sshfs and the like), from the type name the system reports ("nfs4", "cifs").
bool isNetworkFileSystem(const QByteArray &type);

// The type of the file system a folder lies on when that is a network
// share; empty when it is local or cannot be told.
QByteArray networkFileSystemOf(const QString &folder);

// What the program says when its data folder lies on a network share.
QString networkShareWarning(const QString &folder, const QByteArray &type);

} // namespace korva::data

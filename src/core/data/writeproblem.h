#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Why a file cannot be written, decided in one place: every command and window
// that makes a file gives the same cause for the same situation, in words a
// clerk can act on (no error numbers, no system jargon where a cause is known).
namespace korva::data {

enum class WriteProblem {
    None,              // nothing seen that stops a write: the system's own reason stands
    IsFolder,          // the file's name is that of a folder
    NoFolder,          // the folder does not exist
    FolderNotWritable, // no permission to write in the folder, or read-only media
    FileReadOnly,      // the file exists and cannot be written
    DiskFull,          // the disk that holds the folder has no room for it
};

// Bytes the disk that holds path has free for this user; -1 when unknown.
qint64 freeBytes(const QString &path);

// Replaces the disk's own figure in freeBytes (tests show a full disk with
// it); an empty function goes back to the disk's figure.
void setFreeBytesProbe(std::function<qint64(const QString &path)> probe);

// Whether the disk that holds path has less room than `needed` bytes, or
// than the 64 KB a database's first pages and log index take, whichever is
// more. An unknown figure is not full.
bool diskIsFull(const QString &path, qint64 needed = 0);

// What stands in the way of making files in folder. Checked in this order:
// the folder is missing, it cannot be written, its disk is full.
WriteProblem folderWriteProblem(const QString &folder, qint64 needed = 0);

// What stands in the way of writing file (`needed` bytes, made new or
// replaced): its name is a folder's, then as folderWriteProblem for its
// folder, with "the file is read-only" before a full disk.
WriteProblem fileWriteProblem(const QString &file, qint64 needed = 0);

// The problem as the end of a sentence that names the file ("The PDF file …
// could not be written: " + this): "it is a folder, not a file name", "the
// folder … does not exist", "the folder … is read-only", "it is read-only",
// "the disk is full"; `systemReason` for None. No full stop.
QString writeProblemText(WriteProblem problem, const QString &file, const QString &systemReason);

// Writes bytes as the whole content of path: beside it under a temporary name,
// renamed over it only once every byte is on disk, so a failure leaves no
// half-written file and the file that was there as it was. On failure *why
// gets the reason, as writeProblemText gives it.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *why);

} // namespace korva::data

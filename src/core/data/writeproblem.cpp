#include "data/writeproblem.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// Less room than this cannot hold a new database's first pages and its log
// index (-shm), so it counts as a full disk whatever is to be written.
constexpr qint64 kLeastRoom = 64 * 1024;

std::function<qint64(const QString &)> &probe()
{
    static std::function<qint64(const QString &)> replaced;
    return replaced;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

qint64 freeBytes(const QString &path)
{
    if (probe())
        return probe()(path);
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

void setFreeBytesProbe(std::function<qint64(const QString &)> replacement)
{
    probe() = std::move(replacement);
}

bool diskIsFull(const QString &path, qint64 needed)
{
    const qint64 free = freeBytes(path);
    return free >= 0 && free < std::max(needed, kLeastRoom);
}

WriteProblem folderWriteProblem(const QString &folder, qint64 needed)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return WriteProblem::NoFolder;
    if (!info.isWritable())
        return WriteProblem::FolderNotWritable;
    if (diskIsFull(info.absoluteFilePath(), needed))
        return WriteProblem::DiskFull;
    return WriteProblem::None;
}

WriteProblem fileWriteProblem(const QString &file, qint64 needed)
{
    const QFileInfo info(file);
    if (info.isDir())
        return WriteProblem::IsFolder;
    const WriteProblem folder = folderWriteProblem(info.absolutePath(), needed);
    if (folder == WriteProblem::NoFolder || folder == WriteProblem::FolderNotWritable)
        return folder;
    if (info.exists() && !info.isWritable())
        return WriteProblem::FileReadOnly;
    return folder;
}

QString writeProblemText(WriteProblem problem, const QString &file, const QString &systemReason)
{
    const QString folder = shown(QFileInfo(file).absolutePath());
    switch (problem) {
    case WriteProblem::IsFolder: return u"it is a folder, not a file name"_s;
    case WriteProblem::NoFolder: return u"the folder %1 does not exist"_s.arg(folder);
    case WriteProblem::FolderNotWritable: return u"the folder %1 is read-only"_s.arg(folder);
    case WriteProblem::FileReadOnly: return u"it is read-only"_s;
    case WriteProblem::DiskFull: return u"the disk is full"_s;
    case WriteProblem::None: break;
    }
    return systemReason;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *why)
{
    const auto fail = [&](const QString &systemReason) {
        if (why)
            *why = writeProblemText(fileWriteProblem(path, bytes.size()), path, systemReason);
        return false;
    };
    // Unbuffered, so a short write (a full disk) shows in the count instead of
    // being lost in a later flush; the temporary file goes if anything fails.
    // (Qt 6.4's commit takes a short write for success, so it is counted here.)
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return fail(u"not every byte reached the disk (%1)"_s.arg(file.errorString()));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace korva::data

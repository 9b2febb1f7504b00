#include "data/scratchfolder.h"

#include "data/writeproblem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// A folder without its lock file may be one another run is making this
// moment; after this long it is not.
constexpr qint64 kMakingSeconds = 60;

} // namespace

void removeScratchLeftovers(const QString &place, const QString &prefix)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList entries = QDir(place).entryInfoList(
        {prefix + u'*'}, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System |
                             QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir()) {
            QFile::remove(entry.filePath());
            continue;
        }
        const QString lockPath = QDir(entry.filePath()).filePath(ScratchFolder::lockFileName());
        if (!QFileInfo::exists(lockPath) &&
            entry.lastModified().toUTC().secsTo(now) < kMakingSeconds)
            continue;
        QLockFile lock(lockPath);
        // Only a lock whose process is gone is stale, however old it is.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // its run goes on
        lock.unlock();
        QDir(entry.filePath()).removeRecursively();
    }
}

QString folderNotWrittenText(const QString &place, const QString &systemReason, qint64 needed)
{
    const QString shown = QDir::toNativeSeparators(place);
    switch (folderWriteProblem(place, needed)) {
    case WriteProblem::NoFolder: return u"The folder %1 does not exist."_s.arg(shown);
    case WriteProblem::FolderNotWritable:
        return u"The folder %1 cannot be written (it is read-only)."_s.arg(shown);
    case WriteProblem::DiskFull: return u"The disk that holds the folder %1 is full."_s.arg(shown);
    case WriteProblem::None:
    case WriteProblem::IsFolder:
    case WriteProblem::FileReadOnly: break;
    }
    if (systemReason.isEmpty())
        return u"The folder %1 cannot be written."_s.arg(shown);
    return u"The folder %1 cannot be written (%2)."_s.arg(shown, systemReason);
}

ScratchFolder::ScratchFolder(const QString &place, const QString &prefix)
{
    // Leftovers first: they may be what fills the disk. Then nothing is begun
    // in a folder that cannot take it: a full disk is said as such, not found
    // out half way.
    removeScratchLeftovers(place, prefix);
    if (folderWriteProblem(place) != WriteProblem::None) {
        m_error = folderNotWrittenText(place, {});
        return;
    }
    auto dir = std::make_unique<QTemporaryDir>(QDir(place).filePath(prefix + u"XXXXXX"_s));
    if (!dir->isValid()) {
        m_error = folderNotWrittenText(place, dir->errorString());
        return;
    }
    auto lock =
        std::make_unique<QLockFile>(QDir(dir->path()).filePath(ScratchFolder::lockFileName()));
    if (!lock->tryLock(0)) {
        m_error = folderNotWrittenText(place, {});
        return;
    }
    m_dir = std::move(dir);
    m_lock = std::move(lock);
}

ScratchFolder::~ScratchFolder()
{
    // The lock goes first, then the folder with what is left in it.
    m_lock.reset();
    m_dir.reset();
}

QString ScratchFolder::lockFileName()
{
    return u".lock"_s;
}

QString ScratchFolder::path() const
{
    return m_dir ? m_dir->path() : QString();
}

QString ScratchFolder::filePath(const QString &name) const
{
    return QDir(path()).filePath(name);
}

bool ScratchFolder::moveOut(const QString &name, const QString &target) const
{
    const QString from = filePath(name);
    const QString log = u"-wal"_s;
    if (QFileInfo::exists(from + log) && !QFile::rename(from + log, target + log))
        return false;
    return QFile::rename(from, target);
}

} // namespace korva::data

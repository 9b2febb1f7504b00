#include "data/databasefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

struct Registry {
    QMutex mutex;
    QHash<qint64, QString> open; // handle -> the database file's canonical path
    qint64 next = 1;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// The database file a path belongs to, with links resolved, so two ways of
// naming one file meet; the file itself need not exist yet.
QString databaseFileOf(const QString &path)
{
    QString file = path;
    for (const QString &suffix : {u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
        if (file.endsWith(suffix)) {
            file.chop(suffix.size());
            break;
        }
    }
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + u'/' +
                           info.fileName());
}

bool isOpenLocked(Registry &r, const QString &file)
{
    for (auto it = r.open.cbegin(); it != r.open.cend(); ++it) {
        if (it.value() == file)
            return true;
    }
    return false;
}

} // namespace

qint64 announceConnection(const QString &path)
{
    Registry &r = registry();
    const QString file = databaseFileOf(path);
    const QMutexLocker lock(&r.mutex);
    const qint64 handle = r.next++;
    r.open.insert(handle, file);
    return handle;
}

void withdrawConnection(qint64 handle)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    r.open.remove(handle);
}

bool hasOpenConnection(const QString &path)
{
    Registry &r = registry();
    const QString file = databaseFileOf(path);
    const QMutexLocker lock(&r.mutex);
    return isOpenLocked(r, file);
}

FileKind fileKind(const QString &path)
{
    // Whether it exists and how large it is come from the file system's
    // records (stat), which open no descriptor.
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    if (info.isDir())
        return FileKind::Other;
    if (info.size() == 0)
        return FileKind::Empty;

    Registry &r = registry();
    // Held while reading, so that no connection opens on the file meanwhile.
    const QMutexLocker lock(&r.mutex);
    if (isOpenLocked(r, databaseFileOf(path)))
        return FileKind::SQLite;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileKind::Other;
    const QByteArray head = file.read(32);
    if (head.isEmpty())
        return FileKind::Empty;
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::SQLite;
    // Jet 3/4 and ACE files carry their engine's name at offset 4.
    if (head.size() >= 19 && (head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB") ||
                              head.mid(4, 15) == QByteArrayLiteral("Standard ACE DB")))
        return FileKind::Access;
    return FileKind::Other;
}

} // namespace korva::data

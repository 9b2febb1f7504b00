#include "inventory/inventoryfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva::inventory {

namespace {

// File systems that hold no files of a user's: kernel views, device and
// memory file systems, package images.
bool pseudoFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> types = {
        "proc",        "sysfs",    "devpts",     "devtmpfs", "tmpfs",     "ramfs",
        "cgroup",      "cgroup2",  "mqueue",     "debugfs",  "tracefs",   "securityfs",
        "pstore",      "bpf",      "configfs",   "fusectl",  "hugetlbfs", "autofs",
        "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",     "squashfs",  "selinuxfs",
    };
    return types.contains(type);
}

bool systemPlace(const QString &root)
{
    const auto under = [&root](const QString &folder) {
        return root == folder || root.startsWith(folder + u'/');
    };
    if (under(u"/proc"_s) || under(u"/sys"_s) || under(u"/dev"_s) || under(u"/snap"_s))
        return true;
    // Removable media mount under /run/media on some systems; the rest of /run
    // is the system's own.
    return under(u"/run"_s) && !under(u"/run/media"_s);
}

Volume toVolume(const QStorageInfo &storage)
{
    return {QDir::toNativeSeparators(storage.rootPath()), storage.name()};
}

} // namespace

QList<Volume> availableVolumes(const QString &mustInclude)
{
    QList<Volume> volumes;
    const QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &storage : mounted) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        const QString root = storage.rootPath();
        if (!storage.isRoot() && (pseudoFileSystem(storage.fileSystemType()) || systemPlace(root)))
            continue;
        // Containers mount single files (/etc/hosts) as volumes.
        if (!QFileInfo(root).isDir() || !volumeReadable(root))
            continue;
        const Volume volume = toVolume(storage);
        if (!volumes.contains(volume))
            volumes << volume;
    }
    if (!mustInclude.isEmpty()) {
        const Volume own = volumeOf(mustInclude);
        const bool listed = std::any_of(volumes.cbegin(), volumes.cend(),
                                        [&own](const Volume &v) { return v.root == own.root; });
        if (!listed && !own.root.isEmpty())
            volumes << own;
    }
    const QString systemRoot = QDir::toNativeSeparators(QDir::rootPath());
    std::stable_sort(volumes.begin(), volumes.end(),
                     [&systemRoot](const Volume &a, const Volume &b) {
                         const bool aRoot = a.root == systemRoot;
                         const bool bRoot = b.root == systemRoot;
                         if (aRoot != bRoot)
                             return aRoot;
                         return a.root.compare(b.root, Qt::CaseInsensitive) < 0;
                     });
    return volumes;
}

Volume volumeOf(const QString &folder)
{
    return toVolume(QStorageInfo(folder));
}

QString volumeCaption(const Volume &volume)
{
    if (volume.name.isEmpty() || volume.name == volume.root)
        return volume.root;
    return volume.root + u"  ["_s + volume.name + u']';
}

bool volumeReadable(const QString &root)
{
    const QFileInfo info(root);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString storedFolder(const QString &path)
{
    QString folder = QDir::fromNativeSeparators(path.trimmed());
    if (folder.isEmpty())
        return folder;
    // "/" alone is the root and stays; "C:/" becomes "C:", a drive root's stored form.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return QDir::toNativeSeparators(folder);
}

} // namespace korva::inventory

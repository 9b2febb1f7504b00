#include "data/networkshare.h"

#include <QDir>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace korva::data {

bool isNetworkFileSystem(const QByteArray &type)
{
    static const QByteArrayList network = {
        "nfs",  "nfs4", "cifs",  "smb",  "smb2",  "smb3",      "smbfs",  "ncpfs",    "afs",    "9p",
        "ceph", "coda", "davfs", "gfs2", "ocfs2", "glusterfs", "lustre", "orangefs", "beegfs",
    };
    const QByteArray lower = type.toLower();
    if (network.contains(lower))
        return true;
    // File systems in user space name what they reach: fuse.sshfs, fuse.rclone ...
    static const QByteArrayList remoteFuse = {"fuse.sshfs",    "fuse.rclone",    "fuse.s3fs",
                                              "fuse.davfs2",   "fuse.glusterfs", "fuse.ceph",
                                              "fuse.smbnetfs", "fuse.gvfsd-fuse"};
    return remoteFuse.contains(lower);
}

QByteArray networkFileSystemOf(const QString &folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return {};
    const QByteArray type = storage.fileSystemType();
    return isNetworkFileSystem(type) ? type : QByteArray();
}

QString networkShareWarning(const QString &folder, const QByteArray &type)
{
    return u"The data folder %1 lies on a network share (%2). KORVA's database files are safe "
           "there only while a single program on a single computer uses them: two desks "
           "working on them at once would damage them. For several desks, keep the records "
           "on the office's database server (see \"Several desks\" in the manual)."_s.arg(
               QDir::toNativeSeparators(folder), QString::fromLatin1(type));
}

} // namespace korva::data

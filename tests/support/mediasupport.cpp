/*
 * Makes paths read-only or nearly full for tests on Linux. As root, ReadOnlyMedium and SmallDisk
 * mount inside a private mount namespace that ownMountNamespace sets up once per process. Without
 * root, ReadOnlyMedium falls back to file permissions and SmallDisk reports why it is not ready.
 * Each object records in m_whyNot why it failed, and its destructor undoes only what was done.
 */
#include "mediasupport.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

QString systemError()
{
    // strerror reads errno, so this must be called right after the call that failed.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Moves this test (once) into a mount namespace of its own whose mounts do
// not reach the rest of the machine, so they vanish with the test even when
// it dies. Empty when that worked, otherwise why not.
QString ownMountNamespace()
{
    // A function-local static runs the set-up once; every later call returns the same answer.
    static const QString whyNot = []() -> QString {
        if (::geteuid() != 0)
            return u"mounting takes the administrator; this test runs as another user"_s;
        if (::unshare(CLONE_NEWNS) != 0)
            return u"no mount namespace of the test's own: "_s + systemError();
        // Marking the whole tree private, recursively, stops later mounts from propagating back to
        // the parent namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return u"the test's mounts cannot be kept private: "_s + systemError();
        return {};
    }();
    return whyNot;
}

} // namespace

ReadOnlyMedium::ReadOnlyMedium(const QString &path) : m_path(path)
{
    if (::geteuid() != 0) {
        // The old permissions are kept so the destructor can put them back.
        m_permissions = QFile::permissions(path);
        const auto write = QFileDevice::WriteOwner | QFileDevice::WriteUser |
                           QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!QFile::setPermissions(path, m_permissions & ~write))
            m_whyNot = u"the write permission of %1 cannot be taken away"_s.arg(path);
        return;
    }
    m_whyNot = ownMountNamespace();
    if (!m_whyNot.isEmpty())
        return;
    const QByteArray native = QFile::encodeName(path);
    // Binds the path onto itself first. The read-only flag is applied by the remount below,
    // because Linux ignores MS_RDONLY on the initial bind.
    if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_whyNot = u"%1 cannot be mounted: %2"_s.arg(path, systemError());
        return;
    }
    // Set before the remount, so the bind is undone even if the remount fails.
    m_mounted = true;
    if (::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
        0)
        m_whyNot = u"%1 cannot be mounted read-only: %2"_s.arg(path, systemError());
}

ReadOnlyMedium::~ReadOnlyMedium()
{
    // MNT_DETACH unmounts lazily, so it works even while files under the path are still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    else if (::geteuid() != 0)
        QFile::setPermissions(m_path, m_permissions);
}

SmallDisk::SmallDisk(const QString &folder, qint64 bytes) : m_folder(folder)
{
    m_whyNot = ownMountNamespace();
    if (!m_whyNot.isEmpty())
        return;
    // For example, bytes = 65536 gives the option string "size=65536".
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0)
        m_whyNot = u"no small disk can be mounted on %1: %2"_s.arg(folder, systemError());
}

SmallDisk::~SmallDisk()
{
    // The disk was mounted only when the set-up left no reason in m_whyNot.
    if (isReady())
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    QFile filler(m_folder + u"/filler"_s);
    // Unbuffered, so each write reaches the file system and fails as soon as it is full. Append
    // keeps what an earlier fill wrote.
    if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray block(512, 'x');
    // Writes 512-byte blocks until one is not written in full, that is, until the disk has no room
    // for another block.
    while (filler.write(block) == block.size()) {
    }
    return true;
}

} // namespace korva::test

#pragma once

#include <QFileDevice>
#include <QString>
#include <QTest>

// Read-only media and full disks for real: the tests run as the
// administrator in CI, whom file permissions do not stop.
namespace korva::test {

// Makes a file or folder read-only, as read-only media are, for this test and
// the programs it starts. As the administrator: a read-only bind mount in a
// mount namespace of the test's own, which nothing outside the test sees; as
// anyone else: the write permissions taken away. Undone when the object goes.
class ReadOnlyMedium
{
public:
    explicit ReadOnlyMedium(const QString &path);
    ~ReadOnlyMedium();
    ReadOnlyMedium(const ReadOnlyMedium &) = delete;
    ReadOnlyMedium &operator=(const ReadOnlyMedium &) = delete;

    bool isReady() const { return m_whyNot.isEmpty(); }
    // Why the path could not be made read-only.
    QString whyNot() const { return m_whyNot; }

private:
    QString m_path;
    bool m_mounted = false;
    QFileDevice::Permissions m_permissions;
    QString m_whyNot;
};

// A small disk (tmpfs) mounted over a folder, in the test's own mount
// namespace, which the test can fill. Needs the administrator.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isReady() const { return m_whyNot.isEmpty(); }
    QString whyNot() const { return m_whyNot; }
    // Takes up all the room that is left (again, after files have gone).
    bool fill();

private:
    QString m_folder;
    QString m_whyNot;
};

} // namespace korva::test

// Skips the calling test (or data row), saying why, when a medium could not be made.
#define KORVA_REQUIRE_MEDIUM(medium)                                                               \
    do {                                                                                           \
        if (!(medium).isReady())                                                                   \
            QSKIP(qPrintable((medium).whyNot()));                                                  \
    } while (false)

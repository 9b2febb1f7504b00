#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

// The real Jet 4 file the Access tests read. It lives beside the clone, in
// shared/fixtures, and is never copied into the repository.
namespace korva::test {

inline QString accessFixturePath()
{
    return qEnvironmentVariable("KORVA_SOURCE_DIR") +
           QStringLiteral("/../shared/fixtures/DateTestDatabase.mdb");
}

// Reads the fixture whole; fails the calling test with a clear message when
// it is missing.
#define KORVA_REQUIRE_ACCESS_FIXTURE()                                                             \
    do {                                                                                           \
        if (!QFileInfo::exists(korva::test::accessFixturePath()))                                  \
            QFAIL(qPrintable(                                                                      \
                QStringLiteral("The Access test file %1 is missing: the "                          \
                               "shared fixtures must lie beside the clone.")                       \
                    .arg(QFileInfo(korva::test::accessFixturePath()).absoluteFilePath())));        \
    } while (false)

inline QByteArray accessFixtureBytes()
{
    QFile file(accessFixturePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace korva::test

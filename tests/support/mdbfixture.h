#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

// The real Jet 4 file the Access tests read. It lives beside the clone, in
// shared/fixtures, and is never copied into the repository; the environment
// variable KORVA_SHARED_FIXTURES names another folder that holds it.
namespace korva::test {

// Where the file is looked for, as a full path.
QString accessFixturePath();
bool hasAccessFixture();
// Why a test that needs the file is skipped without it.
QString missingAccessFixtureMessage();

// The file's bytes; empty when it is missing.
QByteArray accessFixtureBytes();

bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace korva::test

// Skips the calling test (or data row) when the Access file is not there, so
// a clone without the shared fixtures still runs every other test.
#define KORVA_REQUIRE_ACCESS_FIXTURE()                                                             \
    do {                                                                                           \
        if (!korva::test::hasAccessFixture())                                                      \
            QSKIP(qPrintable(korva::test::missingAccessFixtureMessage()));                         \
    } while (false)

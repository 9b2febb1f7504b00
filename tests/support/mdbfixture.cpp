/*
 * Locates the shared Access fixture file and reads or writes whole files for the tests. The folder
 * comes from KORVA_SHARED_FIXTURES when it is set, otherwise from shared/fixtures one level above
 * KORVA_SOURCE_DIR. Every other function works from accessFixturePath.
 */
#include "mdbfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

QString sharedFixturesFolder()
{
    const QString chosen = qEnvironmentVariable("KORVA_SHARED_FIXTURES");
    if (!chosen.isEmpty())
        return chosen;
    return qEnvironmentVariable("KORVA_SOURCE_DIR") + u"/../shared/fixtures"_s;
}

} // namespace

QString accessFixturePath()
{
    // cleanPath folds the "/.." away, so messages show a plain path.
    return QDir::cleanPath(
        QFileInfo(sharedFixturesFolder() + u"/DateTestDatabase.mdb"_s).absoluteFilePath());
}

bool hasAccessFixture()
{
    return QFileInfo(accessFixturePath()).isFile();
}

QString missingAccessFixtureMessage()
{
    return u"Access fixture not found at %1; put the shared fixtures beside the clone "
           "(../shared/fixtures) or set KORVA_SHARED_FIXTURES to the folder that holds "
           "DateTestDatabase.mdb."_s.arg(QDir::toNativeSeparators(accessFixturePath()));
}

QByteArray accessFixtureBytes()
{
    QFile file(accessFixturePath());
    // A file that cannot be opened gives an empty array, the same as a missing one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate drops the old content, and success requires every byte to be written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace korva::test

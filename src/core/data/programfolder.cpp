#include "data/programfolder.h"

#include "data/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace korva {

namespace {
std::optional<QString> g_programFolder;

QString executableFolderOr(const QString &folder)
{
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}
} // namespace

QString programFolder()
{
    if (g_programFolder)
        return *g_programFolder;
    // Chosen once: a second choice could land elsewhere after the first run
    // has filled the user's folder.
    static const QString chosen = defaultProgramFolder(QCoreApplication::applicationDirPath());
    return chosen;
}

void setProgramFolderOverride(std::optional<QString> folder)
{
    g_programFolder = std::move(folder);
}

QString defaultProgramFolder(const QString &executableFolder)
{
    // An installed program never writes beside its executable, even for the
    // administrator, who could.
    if (installedFilesFolder(executableFolder).isEmpty()) {
        const QFileInfo folder(executableFolder);
        if (folder.isWritable() || QFileInfo::exists(data::korvaPath(executableFolder)))
            return executableFolder;
    }
    const QString user = userDataFolder();
    QDir().mkpath(user);
    return user;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString installedFilesFolder(const QString &executableFolder)
{
    // The install rules put the programs into bin and their files into
    // share/korva under the same prefix.
    const QFileInfo shared(executableFolder + u"/../share/korva"_s);
    return shared.isDir() ? shared.canonicalFilePath() : QString();
}

QString programFile(const QString &fileName, const QString &executableFolder)
{
    const QString own = QDir(programFolder()).filePath(fileName);
    if (QFileInfo::exists(own))
        return own;
    const QString installed = installedFilesFolder(executableFolderOr(executableFolder));
    if (!installed.isEmpty() && QFileInfo::exists(QDir(installed).filePath(fileName)))
        return QDir(installed).filePath(fileName);
    return own;
}

} // namespace korva

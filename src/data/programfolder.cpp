#include "data/programfolder.h"

#include <QCoreApplication>

namespace korva {

namespace {
std::optional<QString> g_programFolder;
} // namespace

QString programFolder()
{
    if (g_programFolder)
        return *g_programFolder;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolderOverride(std::optional<QString> folder)
{
    g_programFolder = std::move(folder);
}

} // namespace korva

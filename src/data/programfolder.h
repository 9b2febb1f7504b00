#pragma once

#include <QString>
#include <optional>

namespace korva {

// The folder that holds the executable, the databases and the sound files
// (tests point it at a folder of their own).
QString programFolder();
void setProgramFolderOverride(std::optional<QString> folder);

} // namespace korva

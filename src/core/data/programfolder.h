#pragma once

#include <QString>
#include <optional>

namespace korva {

// The folder that holds the databases (KORVA.MDB, Streets.MDB) and where the
// program looks first for its sound files and blank forms. In this order: the
// folder given with `korva --data DIR` (or a test's folder); the executable's
// folder when the program runs where it was built or copied to; the user's
// data folder, created when missing.
QString programFolder();
void setProgramFolderOverride(std::optional<QString> folder);

// What programFolder() chooses without an override, for an executable in
// executableFolder: that folder when it can be written or already holds
// KORVA.MDB (a copy on read-only media), unless the program is installed;
// otherwise userDataFolder(), which is then created.
QString defaultProgramFolder(const QString &executableFolder);

// The user's own data folder (~/.local/share/KORVA/KORVA for KORVA).
QString userDataFolder();

// Where an installed program's shared files lie: share/korva beside the bin
// folder that holds the executable. Empty when there is no such folder, as in
// a build tree.
QString installedFilesFolder(const QString &executableFolder);

// A file the program comes with (beep.wav, a blank form): the one in the
// program folder when it is there, else an installed program's copy. When
// neither exists, the program folder's path, so a message names it.
// executableFolder defaults to the running executable's folder.
QString programFile(const QString &fileName, const QString &executableFolder = {});

} // namespace korva

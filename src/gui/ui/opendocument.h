#pragma once

#include <QString>

namespace korva {

// Opens a file with the program the system associates with its type. A
// missing file, or a file the system cannot open, is reported in a message box;
// the second names the file's full path, so the clerk can open it by hand.
void openDocument(const QString &path);

} // namespace korva

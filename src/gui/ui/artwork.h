#pragma once

#include <QPixmap>
#include <QSize>

namespace korva::ui {

// The program's pictures, drawn rather than shipped: a street tree for the
// splash and the main menu, and a leaf.
QPixmap treeArtwork(const QSize &size);
QPixmap leafArtwork(const QSize &size);

} // namespace korva::ui

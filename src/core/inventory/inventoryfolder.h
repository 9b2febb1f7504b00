#pragma once

#include <QList>
#include <QString>

// The folder of the companion inventory: the volumes it may lie on and the
// form in which a folder is stored in Config.PELO_Location.
namespace korva::inventory {

// A mounted volume as the inventory folder window lists it.
struct Volume {
    QString root; // its mount point, platform separators
    QString name; // its label, when it has one

    bool operator==(const Volume &) const = default;
};

// The volumes a clerk can keep files on: mounted, ready and readable real file
// systems (not /proc, /sys, device and memory file systems), the root file
// system first, then by mount point. The volume of `mustInclude` (a folder) is
// always listed, whatever its kind.
QList<Volume> availableVolumes(const QString &mustInclude = QString());

// The volume that holds a folder, as availableVolumes() would list it.
Volume volumeOf(const QString &folder);

// The line of a volume in the drive list: its mount point, then its label.
QString volumeCaption(const Volume &volume);

// True when the folder of a volume can be listed now (a removed stick or a
// lost network share cannot).
bool volumeReadable(const QString &root);

// A folder as it is stored: platform separators, and no trailing separator
// except on a root ("/" stays "/"; a Windows drive root is its letter and colon).
QString storedFolder(const QString &path);

} // namespace korva::inventory

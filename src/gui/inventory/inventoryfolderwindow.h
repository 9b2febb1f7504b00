#pragma once

#include "data/database.h"
#include "inventory/inventoryfolder.h"
#include "ui/form.h"

#include <QList>
#include <QPersistentModelIndex>

class QComboBox;
class QFileSystemModel;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace korva {

// "Location of Data File ": where the companion inventory PELO.MDB lies,
// kept in Config.PELO_Location of KORVA.MDB. The drive list holds the mounted
// volumes, the folder list the folder tree of the chosen one; both start at
// the program's current folder. "&Save Change" (and the close box) stores the
// folder chosen in the folder list when PELO.MDB is in it, else the program's folder
// after saying so; "&Cancel" stores nothing. Opened from the main menu, which
// it shows again when it closes.
class InventoryFolderWindow : public ui::Form
{
    Q_OBJECT
public:
    InventoryFolderWindow();
    ~InventoryFolderWindow() override;

    // The folder chosen in the folder list (platform separators), as the close stores it.
    QString dirPath() const { return m_dirPath; }
    // The folder model behind the folder list (tests pick folders through its indexes).
    QFileSystemModel *dirModel() const { return m_model; }

    // Replaces the drive list (the window fills it from the mounted volumes
    // when it loads; tests give volumes of their own). The entry of the
    // volume that holds the folder list's folder stays chosen.
    void setDrives(const QList<inventory::Volume> &volumes);

protected:
    void onLoad() override;
    void onActivate() override;
    bool onQueryUnload() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onDriveChanged(int index);
    void onFolderChanged();
    void onCancelClicked();
    void onSaveClicked();
    // Shows the folder tree of a volume in the folder list and moves to a folder of it.
    void showFolder(const QString &root, const QString &folder);
    // Opens the branches down to the chosen folder and scrolls it into view.
    void revealChosen();
    void hideOtherVolumes(const QModelIndex &parent, int first, int last);
    int driveIndexOf(const QString &folder) const;
    bool storeChosenFolder();

    QGroupBox *folderFrame; // "Find PELO.MDB in "
    QComboBox *driveCombo;  // the volumes; each entry's data is its mount point
    QTreeView *folderTree;  // the folders of the chosen volume
    QPushButton *cancelButton;
    QPushButton *saveButton;        // "&Save Change"
    QList<QFrame *> buttonOutlines; // outlines around the two buttons
    QLabel *settingCaption;         // "Current Setting"
    QLabel *settingLabel;           // the stored setting, then the folder chosen

    data::Database m_korva;
    qint64 m_configId = 0;
    bool m_loadFailed = false;
    bool m_cancel = false;
    QString m_dirPath;
    int m_driveIndex = -1;
    QFileSystemModel *m_model;
    bool m_revealPending = false;
    QString m_volumeRoot;
    QPersistentModelIndex m_volumeParent;
};

} // namespace korva

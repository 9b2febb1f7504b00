#include "inventory/inventoryfolderwindow.h"

#include "inventory/configstore.h"

#include "data/programfolder.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString kTitle = u"Location of Data File "_s;

template <class W> W *named(W *control, const QString &name)
{
    control->setObjectName(name);
    return control;
}

void place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(ui::twips(left), ui::twips(top), ui::twips(width), ui::twips(height));
}

QString programFolderNow()
{
    const QString folder = programFolder();
    return inventory::storedFolder(folder.isEmpty() ? programFolder() : folder);
}

} // namespace

InventoryFolderWindow::InventoryFolderWindow()
{
    setObjectName(u"frmDataLocation"_s);
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::twips(7185), ui::twips(4635));

    // Explicit weights: a frame's bold caption must not pass on to its controls.
    QFont plain = font();
    plain.setBold(false);
    QFont bold = plain;
    bold.setBold(true);
    QFont large = plain;
    large.setPointSize(12);

    // The outlines go first, so the buttons lie on top of them.
    for (const auto &[index, top] : {std::pair{0, 990}, std::pair{1, 2190}}) {
        auto *shape = named(new QFrame(this), u"Shape1(%1)"_s.arg(index));
        shape->setFrameShape(QFrame::Box);
        shape->setFrameShadow(QFrame::Plain);
        place(shape, 4635, top, 2205, 885);
        buttonOutlines << shape;
    }

    folderFrame = named(new QGroupBox(u"Find PELO.MDB in "_s, this), u"Frame4"_s);
    folderFrame->setFont(bold);
    place(folderFrame, 180, 150, 4155, 3435);

    driveCombo = named(new QComboBox(folderFrame), u"Drive1"_s);
    driveCombo->setFont(plain);
    place(driveCombo, 150, 315, 3885, 315);
    driveCombo->setMinimumHeight(driveCombo->sizeHint().height());

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(true);
    folderTree = named(new QTreeView(folderFrame), u"Dir1"_s);
    folderTree->setFont(plain);
    folderTree->setModel(m_model);
    folderTree->setHeaderHidden(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        folderTree->hideColumn(column);
    folderTree->setUniformRowHeights(true);
    folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    place(folderTree, 150, 705, 3900, 2565);
    // The drive list is taller than its design in Qt's styles; the folder
    // list starts below it and keeps its bottom edge.
    const int dirTop = std::max(folderTree->y(), driveCombo->geometry().bottom() + 6);
    folderTree->setGeometry(folderTree->x(), dirTop, folderTree->width(),
                            folderTree->geometry().bottom() + 1 - dirTop);

    cancelButton = named(new QPushButton(u"&Cancel"_s, this), u"cmdCancel"_s);
    cancelButton->setFont(large);
    place(cancelButton, 4680, 1035, 2130, 810);
    saveButton = named(new QPushButton(u"&Save Change"_s, this), u"cmdExit"_s);
    saveButton->setFont(large);
    place(saveButton, 4680, 2235, 2130, 810);

    settingCaption = named(new QLabel(u"Current Setting"_s, this), u"Label1"_s);
    settingCaption->setFont(bold);
    place(settingCaption, 300, 3675, 1500, 225);
    // Qt's bold face is wider than the design's: the caption keeps its left
    // edge and grows to show whole.
    settingCaption->resize(settingCaption->size().expandedTo(settingCaption->sizeHint()));
    settingLabel = named(new QLabel(this), u"Label2"_s);
    settingLabel->setWordWrap(true);
    settingLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    settingLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    place(settingLabel, 240, 3900, 6765, 600);

    setTabOrder(driveCombo, folderTree);
    setTabOrder(folderTree, cancelButton);
    setTabOrder(cancelButton, saveButton);

    connect(driveCombo, &QComboBox::currentIndexChanged, this,
            &InventoryFolderWindow::onDriveChanged);
    connect(folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &InventoryFolderWindow::onFolderChanged);
    connect(m_model, &QFileSystemModel::rowsInserted, this,
            &InventoryFolderWindow::hideOtherVolumes);
    // Folders are read and sorted in the background: until the clerk
    // touches the list, the chosen folder is kept in view as they come.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        if (m_revealPending)
            revealChosen();
    });
    connect(m_model, &QFileSystemModel::layoutChanged, this, [this] {
        if (m_revealPending)
            revealChosen();
    });
    folderTree->viewport()->installEventFilter(this);
    folderTree->installEventFilter(this);
    connect(cancelButton, &QPushButton::clicked, this, &InventoryFolderWindow::onCancelClicked);
    connect(saveButton, &QPushButton::clicked, this, &InventoryFolderWindow::onSaveClicked);
}

InventoryFolderWindow::~InventoryFolderWindow() = default;

void InventoryFolderWindow::onLoad()
{
    ui::centerOnScreen(this);

    // The lists start at the program's current folder, not at the setting.
    const QString current = QDir::currentPath();
    setDrives(inventory::availableVolumes(current));
    showFolder(inventory::volumeOf(current).root, current);

    const auto fail = [this](const QString &problem) {
        m_loadFailed = true;
        ui::msgBox(u"The inventory folder setting cannot be read.\r\n\r\n"_s + problem, kTitle,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        close(); // back to the main menu
    };
    if (!data::openKorva(m_korva, programFolderNow()))
        return fail(m_korva.errorText());
    inventory::FolderSetting setting;
    const data::Result read =
        inventory::ConfigStore(m_korva).readOrCreate(programFolderNow(), &setting);
    if (!read)
        return fail(read.error);
    m_configId = setting.id;
    ui::doEvents();
    settingLabel->setText(setting.folder);
}

void InventoryFolderWindow::onActivate()
{
    cancelButton->setFocus(Qt::OtherFocusReason);
}

bool InventoryFolderWindow::onQueryUnload()
{
    if (m_loadFailed || m_cancel)
        return true;
    return storeChosenFolder();
}

void InventoryFolderWindow::onUnload()
{
    m_korva.close();
    showReturnWindow(true);
}

bool InventoryFolderWindow::storeChosenFolder()
{
    QString chosen = inventory::storedFolder(m_dirPath);
    if (chosen.isEmpty() || !QFileInfo(data::peloPath(chosen)).isFile()) {
        ui::msgBox(u"Cannot locate PELO.MDB in "_s + chosen, u"Resetting Data Directory"_s,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        chosen = programFolderNow();
    }
    const data::Result saved = inventory::ConfigStore(m_korva).writeFolder(m_configId, chosen);
    if (!saved) {
        // The window stays open: the clerk can try again or cancel.
        ui::msgBox(u"The inventory folder could not be saved.\r\n\r\n"_s + saved.error, kTitle,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    return true;
}

void InventoryFolderWindow::setDrives(const QList<inventory::Volume> &volumes)
{
    const QSignalBlocker blocker(driveCombo);
    driveCombo->clear();
    for (const inventory::Volume &volume : volumes)
        driveCombo->addItem(inventory::volumeCaption(volume), volume.root);
    m_driveIndex = driveIndexOf(m_dirPath.isEmpty() ? QDir::currentPath() : m_dirPath);
    driveCombo->setCurrentIndex(m_driveIndex);
}

int InventoryFolderWindow::driveIndexOf(const QString &folder) const
{
    // The deepest mount point that holds the folder.
    const QString path = QDir::fromNativeSeparators(folder);
    int best = -1;
    int bestLength = -1;
    for (int i = 0; i < driveCombo->count(); ++i) {
        QString root = QDir::fromNativeSeparators(driveCombo->itemData(i).toString());
        const bool holds =
            path == root || root == u"/"_s ||
            path.startsWith(root.endsWith(u'/') ? root : root + u'/', Qt::CaseSensitive);
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = int(root.size());
        }
    }
    return best;
}

void InventoryFolderWindow::onDriveChanged(int index)
{
    if (index < 0)
        return;
    const QString root = driveCombo->itemData(index).toString();
    if (!inventory::volumeReadable(root)) {
        ui::msgBox(u"Specified Drive NOT Available"_s, u"Drive Error"_s, ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        // The drive list goes back to the volume the folder list still shows.
        const QSignalBlocker blocker(driveCombo);
        driveCombo->setCurrentIndex(m_driveIndex);
        return;
    }
    m_driveIndex = index;
    showFolder(root, root);
}

void InventoryFolderWindow::showFolder(const QString &root, const QString &folder)
{
    if (m_volumeParent.isValid()) {
        for (int row = 0; row < m_model->rowCount(m_volumeParent); ++row)
            folderTree->setRowHidden(row, m_volumeParent, false);
    }
    m_volumeRoot = QDir::fromNativeSeparators(root);
    m_model->setRootPath(m_volumeRoot);
    const QModelIndex rootIndex = m_model->index(m_volumeRoot);
    // A volume mounted inside another shows as its own tree: the folder that
    // holds its mount point is the view's root, with every other entry hidden.
    m_volumeParent = rootIndex.parent();
    folderTree->setRootIndex(m_volumeParent);
    if (m_volumeParent.isValid())
        hideOtherVolumes(m_volumeParent, 0, m_model->rowCount(m_volumeParent) - 1);

    QModelIndex target = m_model->index(QDir::fromNativeSeparators(folder));
    if (!target.isValid())
        target = rootIndex;
    folderTree->expand(rootIndex);
    folderTree->setCurrentIndex(target);
    onFolderChanged();
    m_revealPending = true;
    revealChosen();
}

bool InventoryFolderWindow::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == folderTree || watched == folderTree->viewport()) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel ||
         event->type() == QEvent::KeyPress))
        m_revealPending = false;
    return ui::Form::eventFilter(watched, event);
}

void InventoryFolderWindow::revealChosen()
{
    const QModelIndex current = folderTree->currentIndex();
    for (QModelIndex up = current.parent(); up.isValid(); up = up.parent())
        folderTree->expand(up);
    folderTree->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void InventoryFolderWindow::hideOtherVolumes(const QModelIndex &parent, int first, int last)
{
    if (!m_volumeParent.isValid() || parent != m_volumeParent)
        return;
    for (int row = first; row <= last; ++row) {
        const QString path = m_model->filePath(m_model->index(row, 0, parent));
        folderTree->setRowHidden(row, parent, path != m_volumeRoot);
    }
}

void InventoryFolderWindow::onFolderChanged()
{
    const QModelIndex current = folderTree->currentIndex();
    if (!current.isValid())
        return;
    m_dirPath = QDir::toNativeSeparators(m_model->filePath(current));
    settingLabel->setText(m_dirPath);
}

void InventoryFolderWindow::onCancelClicked()
{
    m_cancel = true;
    close();
}

void InventoryFolderWindow::onSaveClicked()
{
    m_cancel = false;
    close();
}

} // namespace korva

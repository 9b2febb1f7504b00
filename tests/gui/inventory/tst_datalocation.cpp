// The inventory folder window, opened from the main menu as a clerk does.
#include "app/mainmenu.h"
#include "complaintsupport.h"
#include "inventory/inventoryfolderwindow.h"
#include "inventorysupport.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Opens the window with the main menu's "&PELO Folder" and waits until it is active.
InventoryFolderWindow *openFromMenu()
{
    // A window that never becomes active is only warned about, so the test goes on and its own
    // checks report what went wrong.
    auto *menu = windows::show<MainMenu>();
    if (!QTest::qWaitForWindowActive(menu))
        qWarning("the main menu did not become active");
    // The button lives on this tab, and it is looked up and clicked only after the tab is shown.
    test::control<QTabWidget>(menu, u"SSTab1"_s)->setCurrentIndex(2); // "File Maint/Config"
    // The || short-circuits: a disabled button is never clicked. Either failure returns nullptr,
    // so each caller's QVERIFY(window) fails instead of driving a window that is not there.
    if (!test::control<QPushButton>(menu, u"cmdPELO_Location"_s)->isEnabled() ||
        !test::click(menu, u"cmdPELO_Location"_s))
        return nullptr;
    // The registry gives null once no such window is open; the tests also rely on this to see that
    // a window has closed.
    auto *window = windows::loaded<InventoryFolderWindow>();
    if (window && !QTest::qWaitForWindowActive(window))
        qWarning("the inventory folder window did not become active");
    return window;
}

// The drive drop-down; its item data holds each volume's path in native separators, as
// driveListHoldsMountedVolumes checks.
QComboBox *driveCombo(InventoryFolderWindow *window)
{
    return test::control<QComboBox>(window, u"Drive1"_s);
}

// The folder list; its current index maps to a path through window->dirModel().
QTreeView *folderTree(InventoryFolderWindow *window)
{
    return test::control<QTreeView>(window, u"Dir1"_s);
}

// The stored setting, then the folder chosen.
QLabel *settingLabel(InventoryFolderWindow *window)
{
    return test::control<QLabel>(window, u"Label2"_s);
}

// Stores the setting (one Config row), then opens the window as openFromMenu() does.
InventoryFolderWindow *openWithSetting(test::DataFolder &data,
                                       const QString &setting = u"/old/place"_s)
{
    // The row is inserted before opening, so the window reads this setting; tests that skip this
    // helper start with an empty Config table.
    data.exec(u"INSERT INTO Config (PELO_Location) VALUES (?)"_s, {setting});
    return openFromMenu();
}

// Picks a folder in the folder list, as a click on it does.
void chooseFolder(InventoryFolderWindow *window, const QString &folder)
{
    // Sets the current index straight from the model's index for the path; the window reacts as it
    // does to a click, moving the setting label to that folder.
    folderTree(window)->setCurrentIndex(window->dirModel()->index(folder));
}

QVariant storedSetting(test::DataFolder &data)
{
    // Tests compare the string form, so a stored path and a missing value are told apart only by
    // that text.
    return data.scalar(u"SELECT PELO_Location FROM Config"_s);
}

int configRows(test::DataFolder &data)
{
    // Used to prove that each way of closing the window leaves exactly one Config row.
    return data.scalar(u"SELECT COUNT(*) FROM Config"_s).toInt();
}

// Closes the window the way a row of a test names: its button or the close box.
void leave(InventoryFolderWindow *window, const QString &how)
{
    // "close box" closes the window directly; "cancel" clicks cmdCancel and any other value, such
    // as "save", clicks cmdExit ("&Save Change"). A failing QVERIFY here returns only from this
    // helper, not from the calling test.
    if (how == u"close box"_s)
        window->close();
    else
        QVERIFY(test::click(window, how == u"cancel"_s ? u"cmdCancel"_s : u"cmdExit"_s));
}

} // namespace

// QtTest runs each private slot below as a test; a slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestDataLocation : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE_WITH(prepare, tidyUp)

private Q_SLOTS:
    void controls();
    void missingConfigRowIsCreated_data();
    void missingConfigRowIsCreated();
    void showsSettingAndStartsAtCurrentFolder();
    void storesChosenFolder_data();
    void storesChosenFolder();
    void untouchedListsStoreCurrentFolder_data();
    void untouchedListsStoreCurrentFolder();
    void cancelKeepsSetting();
    void closeBoxSavesAtEveryOpening();
    void driveListHoldsMountedVolumes();
    void choosingDriveShowsItsFolders();
    void unreadableDrive();
    void failedSaveKeepsWindowOpen();
    void rowRemovedMeanwhileIsWrittenAgain();

private:
    void prepare();
    void tidyUp();

    // Holds the folders "with", "without" and "start" made by prepare(); tidyUp() resets it, which
    // deletes the folder and all it holds.
    std::unique_ptr<QTemporaryDir> m_places; // folders to choose from
    // The program's current folder before prepare() changed it, so tidyUp() can put it back.
    QString m_savedCurrent;
};

void TestDataLocation::prepare()
{
    // Saved before anything else, since prepare() and some tests move the current folder into the
    // temporary one.
    m_savedCurrent = QDir::currentPath();
    // A fresh temporary folder for every test, so a folder chosen or written in one test is never
    // seen by the next.
    m_places = std::make_unique<QTemporaryDir>();
    QVERIFY(m_places->isValid());
    // Gives "with" an inventory file (an empty tree list), so it counts as a folder holding
    // PELO.MDB; "without" and "start" stay empty.
    test::writeInventory(m_places->filePath(u"with"_s), {});
    QVERIFY(QDir().mkpath(m_places->filePath(u"without"_s)));
    QVERIFY(QDir().mkpath(m_places->filePath(u"start"_s)));
    // The lists start at the program's current folder.
    QVERIFY(QDir::setCurrent(m_places->filePath(u"start"_s)));
}

void TestDataLocation::tidyUp()
{
    // Restored before the reset, so the process no longer sits inside the folder that the reset
    // then deletes.
    QDir::setCurrent(m_savedCurrent);
    m_places.reset();
}

void TestDataLocation::controls()
{
    auto *window = openFromMenu();
    QVERIFY(window);
    auto *frame = test::control<QGroupBox>(window, u"Frame4"_s);
    auto *cancelButton = test::control<QPushButton>(window, u"cmdCancel"_s);
    auto *saveButton = test::control<QPushButton>(window, u"cmdExit"_s);
    auto *caption = test::control<QLabel>(window, u"Label1"_s);
    QVERIFY(frame && cancelButton && saveButton && caption);
    QCOMPARE(window->windowTitle(), u"Location of Data File "_s);
    // Each design value is divided by 15 with integer division before comparing: 7185 / 15 = 479
    // wide and 4635 / 15 = 309 high.
    QCOMPARE(window->size(), QSize(7185 / 15, 4635 / 15));
    QCOMPARE(frame->title(), u"Find PELO.MDB in "_s);
    QVERIFY(frame->font().bold());
    QVERIFY(!driveCombo(window)->font().bold());
    QCOMPARE(cancelButton->text(), u"&Cancel"_s);
    QCOMPARE(saveButton->text(), u"&Save Change"_s);
    QCOMPARE(cancelButton->font().pointSize(), 12);
    QCOMPARE(saveButton->font().pointSize(), 12);
    QCOMPARE(caption->text(), u"Current Setting"_s);
    QVERIFY(caption->font().bold());
    // Works out to QRect(12, 10, 277, 229).
    QCOMPARE(frame->geometry(), QRect(180 / 15, 150 / 15, 4155 / 15, 3435 / 15));
    QCOMPARE(cancelButton->geometry(), QRect(4680 / 15, 1035 / 15, 2130 / 15, 810 / 15));
    QCOMPARE(saveButton->geometry(), QRect(4680 / 15, 2235 / 15, 2130 / 15, 810 / 15));
    QCOMPARE(settingLabel(window)->geometry(), QRect(240 / 15, 3900 / 15, 6765 / 15, 600 / 15));
    // The anchored pattern counts every frame whose name starts with Shape1; exactly two are
    // expected, with the indexed names checked next.
    QCOMPARE(window->findChildren<QFrame *>(QRegularExpression(u"^Shape1"_s)).size(), 2);
    QCOMPARE(test::control<QFrame>(window, u"Shape1(0)"_s)->geometry(),
             QRect(4635 / 15, 990 / 15, 2205 / 15, 885 / 15));
    QCOMPARE(test::control<QFrame>(window, u"Shape1(1)"_s)->geometry(),
             QRect(4635 / 15, 2190 / 15, 2205 / 15, 885 / 15));
    // The tree's geometry is relative to its parent. Shifting it by the frame's position compares
    // it in the window's coordinates, where the frame's own geometry lives.
    QVERIFY(frame->geometry().contains(folderTree(window)->geometry().translated(frame->pos())));
    // Activation puts the focus on "&Cancel"; the menu hides while the window is up.
    QTRY_COMPARE(QApplication::focusWidget(), cancelButton);
    QVERIFY(!windows::loaded<MainMenu>()->isVisible());
    // Closed with Cancel, so this test changes no stored setting.
    QVERIFY(test::click(window, u"cmdCancel"_s));
}

void TestDataLocation::missingConfigRowIsCreated_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("then cancelled") << u"cancel"_s;
    QTest::newRow("then saved") << u"save"_s;
}

void TestDataLocation::missingConfigRowIsCreated()
{
    QFETCH(QString, how);
    test::DataFolder &data = fixture.data();
    // Precondition: the fixture's Config table starts empty, so opening the window has to create
    // the row itself.
    QCOMPARE(configRows(data), 0);
    auto *window = openFromMenu();
    QVERIFY(window);
    // The expected setting for a missing row is the data folder's path in native separators.
    const QString program = QDir::toNativeSeparators(data.path());
    // The row already exists right after opening, before any button is pressed.
    QCOMPARE(configRows(data), 1);
    QCOMPARE(storedSetting(data).toString(), program);
    QCOMPARE(settingLabel(window)->text(), program);
    // Only Save shows a box, because the current folder "start" holds no PELO.MDB. The answer is
    // queued before the click that brings it up.
    if (how == u"save"_s)
        ui::script::queueAnswer(ui::Answer::Ok); // the current folder holds no PELO.MDB
    leave(window, how);
    QTRY_VERIFY(!windows::loaded<InventoryFolderWindow>());
    // Still one row with the same value: a failed save falls back to the data folder path, as
    // storesChosenFolder also checks.
    QCOMPARE(configRows(data), 1);
    QCOMPARE(storedSetting(data).toString(), program);
    QVERIFY(windows::loaded<MainMenu>()->isVisible());
}

void TestDataLocation::showsSettingAndStartsAtCurrentFolder()
{
    test::DataFolder &data = fixture.data();
    // A path with an apostrophe and a space is stored and shown verbatim; the label shows the raw
    // setting, not a native-separator form.
    auto *window = openWithSetting(data, u"/srv/o'neil pelo"_s);
    QVERIFY(window);
    QCOMPARE(settingLabel(window)->text(), u"/srv/o'neil pelo"_s);
    // The lists open at the current folder set by prepare(), not at the stored setting.
    QCOMPARE(window->dirPath(), QDir::toNativeSeparators(m_places->filePath(u"start"_s)));
    QCOMPARE(window->dirModel()->filePath(folderTree(window)->currentIndex()),
             m_places->filePath(u"start"_s));
    QVERIFY(driveCombo(window)->currentIndex() >= 0);
    // The selected drive is the one holding the temporary folder, because its item data is a
    // prefix of that path.
    QVERIFY(m_places->path().startsWith(driveCombo(window)->currentData().toString()));
    QVERIFY(test::click(window, u"cmdCancel"_s));
    QCOMPARE(storedSetting(data).toString(), u"/srv/o'neil pelo"_s);
}

void TestDataLocation::storesChosenFolder_data()
{
    QTest::addColumn<QString>("folder"); // "with", "without" (inside the test's places), "/"
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("found");
    QTest::newRow("save: folder with PELO.MDB") << u"with"_s << u"save"_s << true;
    QTest::newRow("save: folder without PELO.MDB") << u"without"_s << u"save"_s << false;
    QTest::newRow("save: root without PELO.MDB") << u"/"_s << u"save"_s << false;
    QTest::newRow("close box: folder with PELO.MDB") << u"with"_s << u"close box"_s << true;
    QTest::newRow("close box: folder without PELO.MDB") << u"without"_s << u"close box"_s << false;
}

void TestDataLocation::storesChosenFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, how);
    QFETCH(bool, found);
    test::DataFolder &data = fixture.data();
    // "/" is used as given; the other names are resolved inside the test's temporary folder.
    const QString chosen = folder == u"/"_s ? folder : m_places->filePath(folder);
    auto *window = openWithSetting(data);
    QVERIFY(window);
    chooseFolder(window, chosen);
    // The label follows the chosen folder, in native separators, before anything is saved.
    QCOMPARE(settingLabel(window)->text(), QDir::toNativeSeparators(chosen));
    // Only a folder without PELO.MDB brings up a box. Its answer is queued before leave(), because
    // the box appears while the window is closing.
    if (!found)
        ui::script::queueAnswer(ui::Answer::Ok);
    leave(window, how);
    QTRY_VERIFY(!windows::loaded<InventoryFolderWindow>());
    if (found) {
        // A successful save shows no box at all.
        QVERIFY(ui::script::shown().isEmpty());
        QCOMPARE(storedSetting(data).toString(), QDir::toNativeSeparators(chosen));
    } else {
        KORVA_COMPARE_BOX(ui::script::last(), u"Resetting Data Directory"_s,
                          u"Cannot locate PELO.MDB in "_s + QDir::toNativeSeparators(chosen),
                          ui::Icon::Exclamation, ui::Buttons::Ok);
        // A failed check stores the data folder's path, neither the chosen folder nor the earlier
        // "/old/place".
        QCOMPARE(storedSetting(data).toString(), QDir::toNativeSeparators(data.path()));
    }
    // Save and close box both update the single row and never add one.
    QCOMPARE(configRows(data), 1);
    QVERIFY(windows::loaded<MainMenu>()->isVisible());
}

void TestDataLocation::untouchedListsStoreCurrentFolder_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("found");
    QTest::newRow("current folder holds PELO.MDB") << u"with"_s << true;
    QTest::newRow("current folder without PELO.MDB") << u"without"_s << false;
}

void TestDataLocation::untouchedListsStoreCurrentFolder()
{
    QFETCH(QString, current);
    QFETCH(bool, found);
    test::DataFolder &data = fixture.data();
    // Moved before opening, because the lists start at the program's current folder.
    QVERIFY(QDir::setCurrent(m_places->filePath(current)));
    auto *window = openFromMenu();
    QVERIFY(window);
    if (!found)
        ui::script::queueAnswer(ui::Answer::Ok);
    // Nothing is chosen, so Save stores the folder the lists already show.
    QVERIFY(test::click(window, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<InventoryFolderWindow>());
    // With PELO.MDB the current folder is stored; without it, the data folder's path.
    QCOMPARE(storedSetting(data).toString(),
             QDir::toNativeSeparators(found ? m_places->filePath(current) : data.path()));
}

void TestDataLocation::cancelKeepsSetting()
{
    test::DataFolder &data = fixture.data();
    auto *window = openWithSetting(data);
    QVERIFY(window);
    chooseFolder(window, m_places->filePath(u"with"_s));
    QVERIFY(test::click(window, u"cmdCancel"_s));
    QTRY_VERIFY(!windows::loaded<InventoryFolderWindow>());
    // Compared raw, because openWithSetting stored it without separator conversion.
    QCOMPARE(storedSetting(data).toString(), u"/old/place"_s);
    QVERIFY(windows::loaded<MainMenu>()->isVisible());
}

void TestDataLocation::closeBoxSavesAtEveryOpening()
{
    // The cancel flag starts afresh at each opening: a "&Cancel" earlier in
    // the run does not turn the close box into a cancel.
    test::DataFolder &data = fixture.data();
    auto *window = openWithSetting(data);
    QVERIFY(window);
    QVERIFY(test::click(window, u"cmdCancel"_s));
    QTRY_VERIFY(!windows::loaded<InventoryFolderWindow>());

    // Second opening of the run: the label shows the row left untouched by the earlier cancel.
    window = openFromMenu();
    QVERIFY(window);
    QCOMPARE(settingLabel(window)->text(), u"/old/place"_s);
    chooseFolder(window, m_places->filePath(u"with"_s));
    // The close box saves even though the earlier opening ended with Cancel.
    window->close();
    QTRY_VERIFY(!windows::loaded<InventoryFolderWindow>());
    QCOMPARE(storedSetting(data).toString(),
             QDir::toNativeSeparators(m_places->filePath(u"with"_s)));
}

void TestDataLocation::driveListHoldsMountedVolumes()
{
    auto *window = openFromMenu();
    QVERIFY(window);
    // There is at least one entry, and the first is always the root path in native separators.
    QVERIFY(driveCombo(window)->count() >= 1);
    QCOMPARE(driveCombo(window)->itemData(0).toString(),
             QDir::toNativeSeparators(QDir::rootPath()));
    QVERIFY(test::click(window, u"cmdCancel"_s));
}

void TestDataLocation::choosingDriveShowsItsFolders()
{
    test::DataFolder &data = fixture.data();
    auto *window = openFromMenu();
    QVERIFY(window);
    // A stick holding the inventory, mounted beside other folders.
    const QString stick = m_places->filePath(u"with"_s);
    // Replaces the drive list with two entries: the root, and the "with" folder labelled TREES.
    window->setDrives({{u"/"_s, QString()}, {stick, u"TREES"_s}});
    // An entry's text is its path, two spaces, then its label in brackets, e.g. "<stick>
    // [TREES]".
    QCOMPARE(driveCombo(window)->itemText(1), stick + u"  [TREES]"_s);
    // Selecting a drive moves both the lists and the setting label to its path.
    driveCombo(window)->setCurrentIndex(1);
    QCOMPARE(window->dirPath(), QDir::toNativeSeparators(stick));
    QCOMPARE(settingLabel(window)->text(), QDir::toNativeSeparators(stick));
    // The tree shows the stick alone, not the folders beside its mount point.
    const QModelIndex top = folderTree(window)->rootIndex();
    // The tree's root is the stick's parent folder, and every other row under it is hidden.
    QCOMPARE(window->dirModel()->filePath(top), m_places->path());
    QStringList shown;
    // Collects only the visible rows; the sibling folders "without" and "start" must not appear.
    for (int row = 0; row < window->dirModel()->rowCount(top); ++row) {
        if (!folderTree(window)->isRowHidden(row, top))
            shown << window->dirModel()->filePath(window->dirModel()->index(row, 0, top));
    }
    QCOMPARE(shown, QStringList{stick});
    // And back to the root file system, whose tree starts at "/".
    driveCombo(window)->setCurrentIndex(0);
    QCOMPARE(window->dirPath(), u"/"_s);
    // For the root entry the tree's root index is invalid, i.e. the model's top level.
    QVERIFY(!folderTree(window)->rootIndex().isValid());
    driveCombo(window)->setCurrentIndex(1);
    // Back on the stick, Save stores its path; picking a drive counts as a choice, and the stick
    // holds PELO.MDB, so no box is shown.
    QVERIFY(test::click(window, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<InventoryFolderWindow>());
    QCOMPARE(storedSetting(data).toString(), QDir::toNativeSeparators(stick));
}

void TestDataLocation::unreadableDrive()
{
    auto *window = openFromMenu();
    QVERIFY(window);
    const QString before = window->dirPath();
    const QString setting = settingLabel(window)->text();
    // A stick pulled out after the list was made.
    window->setDrives({{u"/"_s, QString()}, {m_places->filePath(u"gone"_s), u"GONE"_s}});
    // The index selected before the switch, which the window must return to.
    const int shownDrive = driveCombo(window)->currentIndex();
    // Queued first, because the box appears during setCurrentIndex itself.
    ui::script::queueAnswer(ui::Answer::Ok);
    driveCombo(window)->setCurrentIndex(1);
    KORVA_COMPARE_BOX(ui::script::last(), u"Drive Error"_s, u"Specified Drive NOT Available"_s,
                      ui::Icon::Exclamation, ui::Buttons::Ok);
    // After the box the drop-down returns to the earlier entry, and the lists and label stay as
    // they were.
    QCOMPARE(driveCombo(window)->currentIndex(), shownDrive);
    QCOMPARE(window->dirPath(), before);
    QCOMPARE(settingLabel(window)->text(), setting);
    QVERIFY(test::click(window, u"cmdCancel"_s));
}

void TestDataLocation::failedSaveKeepsWindowOpen()
{
    test::DataFolder &data = fixture.data();
    auto *window = openWithSetting(data);
    QVERIFY(window);
    chooseFolder(window, m_places->filePath(u"with"_s));
    {
        // The lock is held only inside this block, so the first save fails and the second, after
        // the block, runs unhindered.
        test::WriteLock lock(data.korva());
        QVERIFY(lock.isHeld());
        ui::script::queueAnswer(ui::Answer::Ok);
        QVERIFY(test::click(window, u"cmdExit"_s));
        // The error box uses the window's own title, and the window stays open with the chosen
        // folder.
        QCOMPARE(ui::script::last().title, u"Location of Data File "_s);
        QVERIFY(ui::script::last().text.startsWith(u"The inventory folder could not be saved."_s));
        QVERIFY(windows::loaded<InventoryFolderWindow>());
        QVERIFY(window->isVisible());
    }
    // The failed save wrote nothing.
    QCOMPARE(storedSetting(data).toString(), u"/old/place"_s);
    // The chosen folder is still held, so a plain second Save stores it once the lock is released.
    QVERIFY(test::click(window, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<InventoryFolderWindow>());
    QCOMPARE(storedSetting(data).toString(),
             QDir::toNativeSeparators(m_places->filePath(u"with"_s)));
}

void TestDataLocation::rowRemovedMeanwhileIsWrittenAgain()
{
    test::DataFolder &data = fixture.data();
    auto *window = openWithSetting(data);
    QVERIFY(window);
    chooseFolder(window, m_places->filePath(u"with"_s));
    // The row is deleted while the window is open; saving then writes a new row instead of
    // updating none.
    data.exec(u"DELETE FROM Config"_s);
    QVERIFY(test::click(window, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<InventoryFolderWindow>());
    QCOMPARE(configRows(data), 1);
    QCOMPARE(storedSetting(data).toString(),
             QDir::toNativeSeparators(m_places->filePath(u"with"_s)));
}

QTEST_MAIN(TestDataLocation)
#include "tst_datalocation.moc"

// Start-up (splash, upgrade, display check) and the main menu.
#include "app/mainmenu.h"
#include "app/splashwindow.h"
#include "app/startup.h"
#include "data/backup.h"
#include "data/programfolder.h"
#include "data/upgrade.h"
#include "mediasupport.h"
#include "testsupport.h"
#include "ui/sounds.h"
#include "ui/windowregistry.h"
#include "workorders/workordereditor.h"
#include "workordersupport.h"

#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

class TestMainMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splashUpgradesAndShowsMenu();
    void displayCheck_data();
    void displayCheck();
    void startupFailures_data();
    void startupFailures();
    void clickOnSplashEndsProgram();
    void splashLooksFinished();
    void startsFromReadOnlyMedia();
    void programFolderChoice_data();
    void programFolderChoice();
    void installedFiles();
    void commandLine_data();
    void commandLine();
    void demoDataOnFirstRun();

    void menuCaptions();
    void menuKeepsTabWhileHidden();
    void fridayReminder_data();
    void fridayReminder();
    void backupOnExit_data();
    void backupOnExit();
    void dailyBackupOncePerDay_data();
    void dailyBackupOncePerDay();
    void backupFailureIsTold_data();
    void backupFailureIsTold();
    void versionLabel();
    void blankForms();
    void findWorkOrder_data();
    void findWorkOrder();
};

void TestMainMenu::splashUpgradesAndShowsMenu()
{
    test::Fixture fixture;
    // An older database: the splash brings it up to date while it loads.
    QFile::remove(fixture.data().korva());
    {
        data::Database db;
        QVERIFY(db.open(fixture.data().korva(), data::Database::OpenMode::Create));
        QVERIFY(data::createKorvaSchema(db, data::KorvaGeneration::NoInspectionDate));
    }
    setLogicalDpiOverride(96);
    auto *splash = windows::get<SplashWindow>();
    splash->showForm();
    QVERIFY(!splash->startupFailed());
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->Timer1->interval(), 4000);
    QVERIFY(splash->Timer1->isSingleShot());
    QVERIFY(splash->Timer1->isActive());
    {
        data::Database db = fixture.data().open();
        QVERIFY(db.columnNames(u"Complaints"_s).contains(u"LastUpDated"_s));
    }
    QVERIFY(!windows::loaded<MainMenu>());

    test::fire(splash->Timer1); // four seconds later
    QVERIFY(!splash->Timer1->isActive());
    auto *menu = windows::loaded<MainMenu>();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QTRY_VERIFY(!windows::loaded<SplashWindow>());
    QCOMPARE(menu->SSTab1->currentIndex(), 0);
    QCOMPARE(programFolder(), fixture.data().path());
    QVERIFY(ui::script::shown().isEmpty());
}

void TestMainMenu::displayCheck_data()
{
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<bool>("message");
    QTest::newRow("96 dpi") << qreal(96) << false;
    QTest::newRow("120 dpi") << qreal(120) << true;
    QTest::newRow("144 dpi") << qreal(144) << true;
}

void TestMainMenu::displayCheck()
{
    QFETCH(qreal, dpi);
    QFETCH(bool, message);
    test::Fixture fixture;
    test::ScriptedDialogs check;
    setLogicalDpiOverride(dpi);
    QCOMPARE(HasSmallScreenFonts(), !message);
    if (message)
        ui::script::queueAnswer(ui::Answer::Ok);
    auto *splash = windows::get<SplashWindow>();
    splash->showForm();
    test::fire(splash->Timer1);
    QCOMPARE(ui::script::shown().size(), message ? 1 : 0);
    if (message) {
        const auto box = ui::script::last();
        QCOMPARE(box.title, u"Screen Fonts Not Correct"_s);
        QCOMPARE(box.icon, ui::Icon::Information);
        QCOMPARE(box.buttons, ui::Buttons::Ok);
        const QStringList lines = box.text.split(u"\r\n"_s);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], u"This computer is not set to display SMALL SCREEN FONTS.  ZEMBRAL will "
                           "not properly display all screens until you correct this setting."_s);
        QCOMPARE(lines[2],
                 u"You will probably need to restart your computer to apply the new settings"_s);
    }
    // The check only informs: the main menu comes up either way.
    QVERIFY(windows::loaded<MainMenu>());
    KORVA_VERIFY_DIALOGS(check);
}

void TestMainMenu::startupFailures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << false << u"was not found"_s;
    QByteArray jet(4096, '\0');
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    QTest::newRow("access file") << jet << true << u"Access (Jet) file"_s;
    QTest::newRow("damaged") << QByteArray(8192, 'x') << true << u"damaged"_s;
    // A SQLite file whose pages are spoilt: the engine itself finds the damage.
    QByteArray spoilt("SQLite format 3\0", 16);
    spoilt += QByteArray(8176, '\x7f');
    QTest::newRow("damaged database") << spoilt << true << u"damaged"_s;
}

namespace {
// What Qt warned about while a test ran.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
    g_previousHandler(type, context, message);
}
} // namespace

void TestMainMenu::startupFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    test::Fixture fixture;
    QFile::remove(fixture.data().korva());
    if (exists) {
        QFile file(fixture.data().korva());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ui::script::queueAnswer(ui::Answer::Ok);
    g_warnings.clear();
    g_previousHandler = qInstallMessageHandler(&keepWarnings);
    auto *splash = windows::get<SplashWindow>();
    splash->showForm();
    qInstallMessageHandler(g_previousHandler);
    // The connection to the refused file was closed cleanly.
    QVERIFY2(g_warnings.filter(u"still in use"_s).isEmpty(), qPrintable(g_warnings.join(u'\n')));
    QVERIFY(splash->startupFailed());
    QVERIFY(!splash->isVisible());
    QVERIFY(!splash->Timer1->isActive());
    QCOMPARE(ui::script::shown().size(), 1);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"KORVA cannot start"_s);
    QCOMPARE(box.icon, ui::Icon::Critical);
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QVERIFY(box.text.contains(fixture.data().korva()));
    QVERIFY(box.text.contains(u"korva-admin init"_s));
    QCOMPARE(box.text, splash->failureMessage());
    QVERIFY(!windows::loaded<MainMenu>());
}

void TestMainMenu::clickOnSplashEndsProgram()
{
    test::Fixture fixture;
    auto *splash = windows::get<SplashWindow>();
    splash->showForm();
    QTest::mouseClick(splash->Frame1, Qt::LeftButton);
    QVERIFY(windows::programEnding());
    QVERIFY(!windows::loaded<MainMenu>());
    QTRY_VERIFY(!windows::loaded<SplashWindow>());
}

// A current database on read-only media needs no write to start: the
// program comes up (its saves then say the file is read-only).
void TestMainMenu::splashLooksFinished()
{
    test::Fixture fixture;
    SplashWindow splash;
    QCOMPARE(splash.size(), QSize(520, 330));
    for (const QString &name : {u"Frame1"_s, u"Image1"_s, u"Image2"_s, u"Label1(0)"_s,
                                u"Label1(1)"_s, u"Label1(2)"_s, u"Label1(3)"_s, u"lblVersion"_s})
        QVERIFY2(splash.findChild<QWidget *>(name), qPrintable(name));
    QVERIFY(splash.findChild<QTimer *>(u"Timer1"_s));
    QCOMPARE(test::control<QLabel>(&splash, u"Label1(0)"_s)->text(), u"K.O.R.V.A"_s);
    QCOMPARE(test::control<QLabel>(&splash, u"Label1(2)"_s)->text(),
             u"Street tree complaints and work orders"_s);
    QVERIFY(!test::control<QLabel>(&splash, u"Image1"_s)->pixmap().isNull());
    // Nothing says the picture is a stand-in.
    for (QLabel *label : splash.findChildren<QLabel *>()) {
        QVERIFY2(!label->text().contains(u"temporary"_s, Qt::CaseInsensitive),
                 qPrintable(label->text()));
        QVERIFY2(!label->text().contains(u"graphic here"_s, Qt::CaseInsensitive),
                 qPrintable(label->text()));
    }
}

void TestMainMenu::startsFromReadOnlyMedia()
{
    test::Fixture fixture;
    test::ReadOnlyMedium medium(fixture.data().path());
    KORVA_REQUIRE_MEDIUM(medium);
    setLogicalDpiOverride(96);
    auto *splash = windows::get<SplashWindow>();
    splash->showForm();
    QVERIFY2(!splash->startupFailed(), qPrintable(splash->failureMessage()));
    test::fire(splash->Timer1);
    auto *menu = windows::loaded<MainMenu>();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QVERIFY(ui::script::shown().isEmpty());
}

namespace {
// The user's data folder inside a folder of the test's own for as long as
// the object lives.
class UserDataHome
{
public:
    UserDataHome() : m_previous(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    }
    ~UserDataHome()
    {
        if (m_previous.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_previous);
    }
    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    QByteArray m_previous;
};

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

void TestMainMenu::programFolderChoice_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("holdsData");
    QTest::addColumn<bool>("beside");
    // Where it was built (or copied to): beside the executable, as always.
    QTest::newRow("build tree") << false << false << false << true;
    // Read-only media with the databases on them stay usable.
    QTest::newRow("read-only with data") << false << true << true << true;
    QTest::newRow("read-only without data") << false << true << false << false;
    // Installed: never beside the executable, even where it could write.
    QTest::newRow("installed") << true << false << false << false;
}

void TestMainMenu::programFolderChoice()
{
    QFETCH(bool, installed);
    QFETCH(bool, readOnly);
    QFETCH(bool, holdsData);
    QFETCH(bool, beside);
    UserDataHome home;
    QTemporaryDir prefix;
    const QString bin = prefix.path() + u"/bin"_s;
    QVERIFY(QDir().mkpath(bin));
    if (installed)
        QVERIFY(QDir().mkpath(prefix.path() + u"/share/korva"_s));
    if (holdsData)
        touch(bin + u"/KORVA.MDB"_s);
    std::optional<test::ReadOnlyMedium> medium;
    if (readOnly) {
        medium.emplace(bin);
        KORVA_REQUIRE_MEDIUM(*medium);
    }
    QCOMPARE(installedFilesFolder(bin).isEmpty(), !installed);
    const QString chosen = defaultProgramFolder(bin);
    if (beside) {
        QCOMPARE(chosen, bin);
    } else {
        QCOMPARE(chosen, userDataFolder());
        QVERIFY2(chosen.startsWith(home.path() + u'/'), qPrintable(chosen));
        QVERIFY(QFileInfo(chosen).isDir()); // made for the first run
    }
}

// Sounds and blank forms come from the program folder, else from an
// installed program's shared files.
void TestMainMenu::installedFiles()
{
    test::Fixture fixture;
    QTemporaryDir prefix;
    const QString bin = prefix.path() + u"/bin"_s;
    const QString shared = prefix.path() + u"/share/korva"_s;
    QVERIFY(QDir().mkpath(bin));
    touch(shared + u"/beep.wav"_s);
    touch(shared + u"/Blank_WorkOrder_Form.pdf"_s);
    touch(fixture.data().path() + u"/Blank_WorkOrder_Form.pdf"_s);
    const auto canonical = [](const QString &path) { return QFileInfo(path).canonicalFilePath(); };

    QCOMPARE(canonical(programFile(u"beep.wav"_s, bin)), canonical(shared + u"/beep.wav"_s));
    // A copy in the program folder comes first.
    QCOMPARE(programFile(u"Blank_WorkOrder_Form.pdf"_s, bin),
             fixture.data().path() + u"/Blank_WorkOrder_Form.pdf"_s);
    // Nowhere: the program folder's name, for the message that says so.
    QCOMPARE(programFile(u"error.wav"_s, bin), fixture.data().path() + u"/error.wav"_s);
    // Not installed: only the program folder counts.
    QTemporaryDir buildTree;
    QCOMPARE(programFile(u"beep.wav"_s, buildTree.path()), fixture.data().path() + u"/beep.wav"_s);

    // The scan window finds an installed program's sounds (and asks for
    // none while one of the two is nowhere).
    QVERIFY(!soundFilesFound(bin));
    touch(shared + u"/error.wav"_s);
    QVERIFY(soundFilesFound(bin));
    QVERIFY(!soundFilesFound(buildTree.path()));
}

void TestMainMenu::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("dataFolder"); // empty: none given
    QTest::addColumn<bool>("help");
    QTest::addColumn<QString>("error"); // part of the refusal; empty: accepted
    const QString here = QDir::currentPath();
    QTest::newRow("nothing") << QStringList{u"korva"_s} << QString() << false << QString();
    QTest::newRow("data folder") << QStringList{u"korva"_s, u"--data"_s, u"/srv/korva data"_s}
                                 << u"/srv/korva data"_s << false << QString();
    QTest::newRow("data with =") << QStringList{u"korva"_s, u"--data=/srv/korva"_s}
                                 << u"/srv/korva"_s << false << QString();
    QTest::newRow("relative folder") << QStringList{u"korva"_s, u"--data"_s, u"office"_s}
                                     << here + u"/office"_s << false << QString();
    QTest::newRow("help") << QStringList{u"korva"_s, u"--help"_s} << QString() << true << QString();
    QTest::newRow("short help") << QStringList{u"korva"_s, u"-h"_s} << QString() << true
                                << QString();
    QTest::newRow("no folder") << QStringList{u"korva"_s, u"--data"_s} << QString() << false
                               << u"--data"_s;
    QTest::newRow("empty folder") << QStringList{u"korva"_s, u"--data="_s} << QString() << false
                                  << u"--data needs a folder"_s;
    QTest::newRow("unknown option")
        << QStringList{u"korva"_s, u"--date"_s, u"x"_s} << QString() << false << u"date"_s;
    QTest::newRow("stray argument")
        << QStringList{u"korva"_s, u"KORVA.MDB"_s} << QString() << false << u"KORVA.MDB"_s;
}

void TestMainMenu::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, dataFolder);
    QFETCH(bool, help);
    QFETCH(QString, error);
    const CommandLine line = readCommandLine(arguments);
    QVERIFY2(line.error.contains(error), qPrintable(line.error));
    QCOMPARE(line.error.isEmpty(), error.isEmpty());
    QCOMPARE(line.dataFolder.value_or(QString()), dataFolder);
    QCOMPARE(line.help, help);
    QVERIFY(commandLineHelp().contains(u"--data <DIR>"_s));
}

// The first start of an installed program: korva-admin makes the demo data
// set, and refuses (changing nothing) where databases already are.
void TestMainMenu::demoDataOnFirstRun()
{
    QTemporaryDir home;
    const QString folder = home.path() + u"/KORVA/KORVA"_s;
    const QString admin = qEnvironmentVariable("KORVA_PROGRAM_DIR") + u"/korva-admin"_s;
    if (!QFileInfo::exists(admin))
        QSKIP("korva-admin is not built");
    QString error;
    QVERIFY2(createDemoData(folder, admin, &error), qPrintable(error));
    for (const QString &file : {u"KORVA.MDB"_s, u"Streets.MDB"_s, u"PELO.MDB"_s})
        QVERIFY2(QFileInfo::exists(folder + u'/' + file), qPrintable(file));
    const QByteArray before = QFileInfo(data::korvaPath(folder)).lastModified().toString().toUtf8();
    QVERIFY(!createDemoData(folder, admin, &error));
    QVERIFY2(error.contains(folder) && error.contains(u"already exists"_s), qPrintable(error));

    QVERIFY(!createDemoData(folder, home.path() + u"/no-such-program"_s, &error));
    QVERIFY2(error.contains(u"no-such-program"_s), qPrintable(error));
    QCOMPARE(QFileInfo(data::korvaPath(folder)).lastModified().toString().toUtf8(), before);
}

void TestMainMenu::menuCaptions()
{
    test::Fixture fixture;
    auto *menu = windows::show<MainMenu>();
    QCOMPARE(menu->windowTitle(), u"K.O.R.V.A"_s);
    QCOMPARE(menu->SSTab1->count(), 3);
    QCOMPARE(menu->SSTab1->tabText(0), u"   Comp&laints"_s);
    QCOMPARE(menu->SSTab1->tabText(1), u" &Work Orders"_s);
    QCOMPARE(menu->SSTab1->tabText(2), u"    &File Maint/Config"_s);
    const QList<QPair<QString, QString>> buttons = {
        {u"cmdCall"_s, u"&Complaints"_s},
        {u"cmdReports(0)"_s, u"&Reports"_s},
        {u"cmdForester"_s, u"&View/Edit/Print"_s},
        {u"cmdBarcode"_s, u"&Close Work Orders"_s},
        {u"cmdReports(1)"_s, u"&Reports"_s},
        {u"cmdStreetList"_s, u"&Street List"_s},
        {u"cmdCrewList"_s, u"&Crew List"_s},
        {u"cmdPELO_Location"_s, u"&PELO Folder"_s},
        {u"cmdPrintBlankComplaint"_s, u"Co&mplaint Form"_s},
        {u"cmdPrintBlankWO"_s, u"W&ork Order Form"_s},
        {u"cmdExit"_s, u"E&xit"_s}};
    for (const auto &[name, caption] : buttons) {
        auto *button = test::control<QPushButton>(menu, name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
    }
    QCOMPARE(menu->Frame1->title(), u"View/Print a BLANK Form "_s);
    QCOMPARE(menu->Label3->text(), u"BETA VERSION"_s);
    // The buttons sit on their tabs.
    QVERIFY(menu->SSTab1->widget(1)->isAncestorOf(menu->cmdBarcode));
    QVERIFY(menu->SSTab1->widget(2)->isAncestorOf(menu->cmdPELO_Location));
}

void TestMainMenu::menuKeepsTabWhileHidden()
{
    test::Fixture fixture;
    auto *menu = windows::show<MainMenu>();
    QCOMPARE(menu->SSTab1->currentIndex(), 0);
    menu->SSTab1->setCurrentIndex(2);
    menu->hide(); // a window of the menu is up
    QVERIFY(windows::loaded<MainMenu>() == menu);
    windows::show<MainMenu>(); // and closes again
    QCOMPARE(menu->SSTab1->currentIndex(), 2);
    QVERIFY(menu->isVisible());
}

void TestMainMenu::fridayReminder_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("reminder");
    QTest::newRow("Friday") << QDate(2026, 3, 13) << true;
    QTest::newRow("Thursday") << QDate(2026, 3, 12) << false;
    QTest::newRow("Saturday") << QDate(2026, 3, 14) << false;
    QTest::newRow("Sunday") << QDate(2026, 3, 15) << false;
}

void TestMainMenu::fridayReminder()
{
    QFETCH(QDate, day);
    QFETCH(bool, reminder);
    test::Fixture fixture(QDateTime(day, QTime(16, 55)));
    test::ScriptedDialogs check;
    auto *menu = windows::show<MainMenu>();
    if (reminder)
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(menu, u"cmdExit"_s));
    QCOMPARE(ui::script::shown().size(), reminder ? 1 : 0);
    if (reminder) {
        const auto box = ui::script::last();
        QCOMPARE(box.title, u"Please BACK UP!"_s);
        QCOMPARE(box.text, u"Today is Friday.  This would be an EXCELLENT time to backup your "
                           "KORVA database files!"_s);
        QCOMPARE(box.icon, ui::Icon::Exclamation);
    }
    QVERIFY(windows::programEnding());
    KORVA_VERIFY_DIALOGS(check);
}

namespace {

// Writes the data folder's korva.ini, BACKUPS standing for the backup folder.
bool writeSettings(const QString &dataFolder, QByteArray text, const QString &backups)
{
    QFile ini(data::settingsPath(dataFolder));
    text.replace("BACKUPS", backups.toUtf8());
    return ini.open(QIODevice::WriteOnly) && ini.write(text) == text.size();
}

} // namespace

void TestMainMenu::backupOnExit_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<int>("backups");
    QTest::addColumn<bool>("reminder");
    QTest::newRow("no setting") << QByteArray() << false << 0 << true;
    QTest::newRow("on exit") << QByteArray("[Backup]\nFolder=BACKUPS\nWhen=exit\n") << false << 1
                             << false;
    QTest::newRow("daily") << QByteArray("[Backup]\nFolder=BACKUPS\n") << false << 1 << false;
    QTest::newRow("never") << QByteArray("[Backup]\nFolder=BACKUPS\nWhen=never\n") << false << 0
                           << true;
    QTest::newRow("with an office server")
        << QByteArray("[Backup]\nFolder=BACKUPS\nWhen=exit\n") << true << 0 << true;
}

// The office's setting makes a backup when the menu closes (a daily one is
// made at start and not again); the Friday reminder is left out then.
void TestMainMenu::backupOnExit()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, onServer);
    QFETCH(int, backups);
    QFETCH(bool, reminder);
    test::Fixture fixture(QDateTime(QDate(2026, 3, 13), QTime(16, 55))); // a Friday
    test::ScriptedDialogs check;
    QTemporaryDir folder;
    if (!settings.isEmpty())
        QVERIFY(writeSettings(fixture.data().path(), settings, folder.path()));
    if (onServer)
        data::setOfficeServer(
            data::ServerAddress::parse(u"postgresql://clerk@dbhost/korva"_s, nullptr));
    auto *menu = windows::show<MainMenu>();
    if (reminder)
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(menu, u"cmdExit"_s));
    data::setOfficeServer(std::nullopt);
    const QList<data::BackupEntry> made = data::fileBackupsIn(folder.path());
    QCOMPARE(made.size(), backups);
    if (backups > 0)
        QCOMPARE(QFileInfo(made.first().path).fileName(), u"KORVA-backup-2026-03-13-1655"_s);
    QCOMPARE(ui::script::shown().size(), reminder ? 1 : 0);
    if (reminder)
        QCOMPARE(ui::script::last().title, u"Please BACK UP!"_s);
    QVERIFY(windows::programEnding());
    KORVA_VERIFY_DIALOGS(check);
}

void TestMainMenu::dailyBackupOncePerDay_data()
{
    QTest::addColumn<QDateTime>("earlier"); // a backup made before the start; none when invalid
    QTest::addColumn<int>("backups");
    QTest::newRow("none yet") << QDateTime() << 1;
    QTest::newRow("yesterday's") << QDateTime(QDate(2026, 3, 10), QTime(17, 0)) << 2;
    QTest::newRow("one of this morning") << QDateTime(QDate(2026, 3, 11), QTime(8, 0)) << 1;
}

// A daily backup is made at most once a day, in the background at start.
void TestMainMenu::dailyBackupOncePerDay()
{
    QFETCH(QDateTime, earlier);
    QFETCH(int, backups);
    test::Fixture fixture; // Wednesday 2026-03-11 10:30
    test::ScriptedDialogs check;
    QTemporaryDir folder;
    QVERIFY(writeSettings(fixture.data().path(), "[Backup]\nFolder=BACKUPS\nWhen=daily\n",
                          folder.path()));
    if (earlier.isValid()) {
        const data::BackupResult made =
            data::backupFiles(fixture.data().path(), folder.path(), 10, earlier, u"the test"_s);
        QVERIFY2(made.ok, qPrintable(made.error));
    }
    auto *menu = windows::show<MainMenu>();
    QTRY_COMPARE(data::fileBackupsIn(folder.path()).size(), backups);
    // The clerk works on meanwhile.
    QVERIFY(menu->isVisible());
    QVERIFY(test::click(menu, u"cmdExit"_s));
    QCOMPARE(data::fileBackupsIn(folder.path()).size(), backups);
    QVERIFY(data::hasBackupOn(folder.path(), QDate(2026, 3, 11)));
    QVERIFY(ui::script::shown().isEmpty());
    KORVA_VERIFY_DIALOGS(check);
}

void TestMainMenu::backupFailureIsTold_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("atStart"); // what the box at start says; empty: none
    QTest::addColumn<QString>("atExit");
    const QString noFolder = u"The backup folder BACKUPS/not plugged in does not exist."_s;
    QTest::newRow("on exit") << QByteArray("[Backup]\nFolder=BACKUPS/not plugged in\nWhen=exit\n")
                             << QString() << noFolder;
    QTest::newRow("daily") << QByteArray("[Backup]\nFolder=BACKUPS/not plugged in\n") << noFolder
                           << noFolder;
    QTest::newRow("a setting not understood")
        << QByteArray("[Backup]\nFolder=BACKUPS\nWhen=weekly\n")
        << u"is not understood: When=weekly"_s << QString();
}

// A backup that fails is told plainly, and the program closes all the same.
void TestMainMenu::backupFailureIsTold()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, atStart);
    QFETCH(QString, atExit);
    test::Fixture fixture;
    test::ScriptedDialogs check;
    QTemporaryDir folder;
    QVERIFY(writeSettings(fixture.data().path(), settings, folder.path()));
    atStart.replace(u"BACKUPS"_s, folder.path());
    atExit.replace(u"BACKUPS"_s, folder.path());
    const auto told = [](const QString &reason) {
        const auto box = ui::script::last();
        QCOMPARE(box.title, u"KORVA Backup"_s);
        QCOMPARE(box.icon, ui::Icon::Exclamation);
        QVERIFY2(
            box.text.startsWith(u"The backup of the KORVA database files could not be made."_s),
            qPrintable(box.text));
        QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    };
    if (!atStart.isEmpty())
        ui::script::queueAnswer(ui::Answer::Ok);
    auto *menu = windows::show<MainMenu>();
    if (!atStart.isEmpty()) {
        QTRY_COMPARE(ui::script::shown().size(), 1);
        told(atStart);
    }
    if (!atExit.isEmpty())
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(menu, u"cmdExit"_s));
    QCOMPARE(ui::script::shown().size(), int(!atStart.isEmpty()) + int(!atExit.isEmpty()));
    if (!atExit.isEmpty())
        told(atExit);
    QVERIFY(windows::programEnding());
    QCOMPARE(data::fileBackupsIn(folder.path()).size(), 0);
    KORVA_VERIFY_DIALOGS(check);
}

void TestMainMenu::versionLabel()
{
    test::Fixture fixture;
    auto *menu = windows::show<MainMenu>();
    QVERIFY(QTest::qWaitForWindowActive(menu));
    const QStringList lines = menu->lblVersion->text().split(u'\n');
    QCOMPARE(lines.size(), 2);
    const QString text = lines[0];
    QVERIFY2(QRegularExpression(u"^Version 1\\.08042004 '\\d{6}$"_s).match(text).hasMatch(),
             qPrintable(text));
    const QDate built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    QCOMPARE(text.right(6), built.toString(u"MMddyy"_s));
    // Where the data is, under the version.
    QCOMPARE(lines[1], u"Data: "_s + QDir::toNativeSeparators(fixture.data().path()));
}

void TestMainMenu::blankForms()
{
    test::Fixture fixture;
    test::OpenedFiles opened;
    QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
    auto *menu = windows::show<MainMenu>();
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(menu, u"cmdPrintBlankWO"_s));
    QCOMPARE(ui::script::last().title, u"File Not Found"_s);
    QVERIFY(ui::script::last().text.endsWith(u"/Blank_WorkOrder_Form.pdf"_s));
    QVERIFY(menu->isVisible());

    QFile form(fixture.data().path() + u"/Blank_Complaint_Form.pdf"_s);
    QVERIFY(form.open(QIODevice::WriteOnly));
    form.write("%PDF-1.4\n");
    form.close();
    QVERIFY(test::click(menu, u"cmdPrintBlankComplaint"_s));
    QCOMPARE(opened.urls.size(), 1);
    QCOMPARE(opened.urls.first().toLocalFile(), QFileInfo(form).absoluteFilePath());
    QDesktopServices::unsetUrlHandler(u"file"_s);
}

void TestMainMenu::findWorkOrder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty when the editor opens
    QTest::newRow("typed") << u"2"_s << QString();
    QTest::newRow("scanned from the printed barcode") << u"0000000002"_s << QString();
    QTest::newRow("not on file") << u"0000000007"_s << u"Work Order # 7 was not found."_s;
    QTest::newRow("not a number") << u"WO 2"_s << u"Please enter a work order number."_s;
}

void TestMainMenu::findWorkOrder()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    test::Fixture fixture;
    test::ScriptedDialogs check;
    test::workOrder(fixture.data());
    test::workOrder(fixture.data(), {{u"Street"_s, u"OAK AVE"_s}, {u"Address_Num"_s, u"8"_s}});
    auto *menu = windows::show<MainMenu>();
    QVERIFY(QTest::qWaitForWindowActive(menu));
    QCOMPARE(menu->txtFindWO->objectName(), u"txtFindWO"_s);
    menu->txtFindWO->setFocus();
    test::typeText(menu->txtFindWO, typed);
    if (!message.isEmpty())
        ui::script::queueAnswer(ui::Answer::Ok);
    QTest::keyClick(menu->txtFindWO, Qt::Key_Return);
    auto *editor = windows::loaded<WorkOrderEditor>();
    if (!message.isEmpty()) {
        QCOMPARE(ui::script::shown().size(), 1);
        QCOMPARE(ui::script::last().title, u"Find a Work Order"_s);
        QCOMPARE(ui::script::last().text, message);
        QCOMPARE(ui::script::last().icon, ui::Icon::Exclamation);
        QVERIFY(!editor);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->txtFindWO->text(), typed);
        KORVA_VERIFY_DIALOGS(check);
        return;
    }
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QVERIFY(!menu->isVisible());
    QCOMPARE(test::control<QLineEdit>(editor, u"txtWONumber"_s)->text(), u"2"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblStreet"_s)->text(), u"OAK AVE"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblAddress_Num"_s)->text(), u"8"_s);
    QVERIFY(menu->txtFindWO->text().isEmpty());
    // The menu comes back when the editor closes.
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(ui::script::shown().isEmpty());
    KORVA_VERIFY_DIALOGS(check);
}

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"

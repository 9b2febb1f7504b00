#include "app/startup.h"

#include "app/mainmenu.h"
#include "app/requestrouter.h"
#include "app/splashwindow.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "ui/windowregistry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString dataOption = u"data"_s;
const QString serverOption = u"server"_s;

void setUp(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        u"KORVA: complaints, work orders and crews of the town's tree department."_s);
    parser.addOption(QCommandLineOption(
        dataOption,
        u"Keep the databases in DIR instead of the program folder or your data folder."_s,
        u"DIR"_s));
    parser.addOption(QCommandLineOption(
        serverOption,
        u"Use the office's PostgreSQL server (a libpq URL such as postgresql://clerk@dbhost/korva, "
        "never with a password in it) instead of the files in the data folder."_s,
        u"URL"_s));
    // Not addHelpOption(): its --help-all would list Qt's own options, which
    // helpText() leaves out.
    parser.addOption(QCommandLineOption({u"h"_s, u"help"_s}, u"Show this help."_s));
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUp(parser);
    CommandLine line;
    if (!parser.parse(arguments)) {
        line.error = parser.errorText();
        return line;
    }
    if (!parser.positionalArguments().isEmpty()) {
        line.error = u"Unexpected argument: %1"_s.arg(parser.positionalArguments().first());
        return line;
    }
    line.help = parser.isSet(u"help"_s);
    if (parser.isSet(dataOption)) {
        const QString folder = parser.value(dataOption);
        if (folder.isEmpty()) {
            line.error = u"--data needs a folder."_s;
            return line;
        }
        line.dataFolder = QDir(folder).absolutePath();
    }
    if (parser.isSet(serverOption)) {
        line.server = parser.value(serverOption).trimmed();
        if (line.server.isEmpty()) {
            line.error = u"--server needs the server's address."_s;
            return line;
        }
    }
    return line;
}

QString commandLineHelp()
{
    QCommandLineParser parser;
    setUp(parser);
    return parser.helpText();
}

bool createDemoData(const QString &folder, const QString &adminProgram, QString *error)
{
    QProcess admin;
    admin.setProgram(adminProgram);
    admin.setArguments({u"init"_s, u"--demo"_s, folder});
    // What it made goes to our own output, as it would from scripts/run.sh.
    admin.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    admin.start();
    if (!admin.waitForFinished(-1) || admin.exitStatus() != QProcess::NormalExit ||
        admin.exitCode() != 0) {
        QString said = QString::fromLocal8Bit(admin.readAllStandardError()).trimmed();
        if (said.isEmpty())
            said = admin.errorString();
        *error = u"The demo data could not be created in %1 with %2: %3"_s.arg(
            QDir::toNativeSeparators(folder), QDir::toNativeSeparators(adminProgram), said);
        return false;
    }
    return true;
}

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"KORVA"_s);
    QApplication::setOrganizationName(u"KORVA"_s);
    // The program ends when the main menu closes (or the splash is clicked
    // away), not whenever no window happens to be visible.
    QApplication::setQuitOnLastWindowClosed(false);

    const CommandLine line = readCommandLine(QCoreApplication::arguments());
    if (!line.error.isEmpty()) {
        print(stderr, u"korva: %1\n\n%2"_s.arg(line.error, commandLineHelp()));
        return 2;
    }
    if (line.help) {
        print(stdout, commandLineHelp());
        return 0;
    }
    if (line.dataFolder)
        setProgramFolderOverride(line.dataFolder);
    // The office's server, from the command line or the data folder's korva.ini.
    QString serverProblem;
    const std::optional<data::ServerChoice> server =
        data::chooseServer(line.server, programFolder(), &serverProblem);
    if (!server) {
        print(stderr, u"korva: %1\n"_s.arg(serverProblem));
        return 2;
    }
    data::setOfficeServer(server->server);
    if (server->server || line.dataFolder) {
        // The records are on the server, or in the folder the clerk named.
    } else if (const QString folder = programFolder();
               folder == userDataFolder() && !QFileInfo::exists(data::korvaPath(folder))) {
        print(stdout, u"First run: creating demo databases in %1\n"_s.arg(
                          QDir::toNativeSeparators(folder)));
        QString error;
        // On failure the splash says KORVA.MDB is missing and how to make it.
        if (!createDemoData(folder, QCoreApplication::applicationDirPath() + u"/korva-admin"_s,
                            &error))
            print(stderr, error + u'\n');
    }

    MainMenu::registerFactory();
    installRequests();
    QPointer<SplashWindow> splash = windows::get<SplashWindow>();
    splash->showForm();
    if (splash && splash->startupFailed())
        return 1;
    if (!splash)
        return 1;
    return app.exec();
}

} // namespace korva

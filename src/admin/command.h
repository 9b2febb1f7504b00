#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace korva::data {
class Database;
struct ServerRoles;
} // namespace korva::data

namespace korva::admin {

// Exit codes of korva-admin.
enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

// Where a command writes: results to out, problems to err.
struct Console {
    QTextStream &out;
    QTextStream &err;
};

// What a command needs of Qt: its core alone, or its GUI part as well for
// the commands that measure text with fonts and paint documents (on the
// offscreen platform: korva-admin never shows a window).
enum class QtPart { Core, Gui };

// One command of korva-admin. Each lives in a file of its own and is listed
// once in the table of commands(); --help is built from these texts.
struct Command {
    QString name;
    QString arguments; // after the name in the usage line, e.g. "[--demo] FOLDER"
    QString summary;   // one line for the list of commands
    QString help;      // what "korva-admin NAME --help" explains below the usage line
    int (*run)(const Command &self, const QStringList &arguments, Console &console);
    QtPart needs = QtPart::Core;

    QString usage() const;
};

// Every command, in the order --help lists them.
const std::vector<Command> &commands();

// What the command the arguments (the program name first) name needs of Qt;
// Core for the tool's own help and for a name that is no command.
QtPart qtPartFor(const QStringList &arguments);

// Runs korva-admin with its arguments (the program name first) and returns
// the exit code.
int dispatch(const QStringList &arguments, Console &console);

// The arguments of one command, parsed with its options. -h/--help is known to
// every command.
class CommandLine
{
public:
    CommandLine(const Command &command, const QList<QCommandLineOption> &options = {});

    // Parses the arguments that follow the command name; expects exactly
    // `positional` plain arguments. Returns -1 when the command should go on,
    // otherwise the exit code: Success after printing the help, UsageError
    // after telling on err what was wrong.
    int parse(const QStringList &arguments, int positional, Console &console);

    bool isSet(const QString &option) const { return m_parser.isSet(option); }
    QString value(const QString &option) const { return m_parser.value(option); }
    QStringList positional() const { return m_parser.positionalArguments(); }

private:
    const Command &m_command;
    QCommandLineParser m_parser;
};

// Reports a usage error on err: the problem, the usage line and where to find help.
int usageError(Console &console, const QString &problem, const QString &usage,
               const QString &helpCommand);

// Whether the arguments give an option (as "--name VALUE" or "--name=VALUE"),
// before they are parsed: the option may change what else the command expects.
bool givesOption(const QStringList &arguments, const QString &name);

// Connects to the server a --server URL names; on failure tells on err (as
// "korva-admin COMMAND: why") and returns false.
bool connectServer(const QString &command, const QString &url, data::Database &db,
                   Console &console);

// --clerk-role NAME and --reader-role NAME, of init --server and grant.
QList<QCommandLineOption> roleOptions();
data::ServerRoles rolesOf(const CommandLine &line);
// The rights given, a line each.
void printGranted(const QStringList &granted, Console &console);

// A path as the user should read it: absolute, with the platform's separators.
QString displayPath(const QString &path);

// The commands; each is defined in its own file.
Command initCommand();
Command upgradeCommand();
Command importStreetsCommand();
Command convertMdbCommand();
Command importLegacyCommand();
Command closeWOCommand();
Command reportCommand();
Command blankFormsCommand();
Command printWOCommand();
Command copyToServerCommand();
Command grantCommand();
Command backupCommand();
Command restoreCommand();
Command exportCommand();
Command dashboardCommand();
Command historyCommand();
Command manualCommand();

} // namespace korva::admin

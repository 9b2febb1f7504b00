#include "command.h"

#include "data/database.h"
#include "data/serverroles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

const QString kProgram = u"korva-admin"_s;

void printToolHelp(QTextStream &stream)
{
    stream << "Usage: " << kProgram << " COMMAND [ARGUMENTS]\n"
           << "       " << kProgram << " COMMAND --help\n\n"
           << "Creates and looks after the database files of KORVA.\n\n"
           << "Commands:\n";
    qsizetype width = 0;
    for (const Command &command : commands())
        width = std::max(width, command.name.size());
    for (const Command &command : commands())
        stream << "  " << command.name.leftJustified(width + 2) << command.summary << '\n';
    stream << "\nOptions:\n  -h, --help  Show this help.\n";
}

} // namespace

QString Command::usage() const
{
    return u"Usage: "_s + kProgram + u' ' + name +
           (arguments.isEmpty() ? QString() : u' ' + arguments);
}

const std::vector<Command> &commands()
{
    static const std::vector<Command> table = {
        initCommand(),         upgradeCommand(), importStreetsCommand(), convertMdbCommand(),
        importLegacyCommand(), closeWOCommand(), reportCommand(),        exportCommand(),
        blankFormsCommand(),   printWOCommand(), copyToServerCommand(),  grantCommand(),
        backupCommand(),       restoreCommand(), dashboardCommand(),     historyCommand(),
        manualCommand(),
    };
    return table;
}

QtPart qtPartFor(const QStringList &arguments)
{
    for (const Command &command : commands()) {
        if (arguments.size() > 1 && command.name == arguments.at(1))
            return command.needs;
    }
    return QtPart::Core;
}

int usageError(Console &console, const QString &problem, const QString &usage,
               const QString &helpCommand)
{
    console.err << kProgram << ": " << problem << '\n'
                << usage << '\n'
                << "Run '" << helpCommand << "' for more information.\n";
    return UsageError;
}

int dispatch(const QStringList &arguments, Console &console)
{
    const QStringList rest = arguments.mid(1);
    if (rest.isEmpty()) {
        return usageError(console, u"no command given"_s,
                          u"Usage: "_s + kProgram + u" COMMAND [ARGUMENTS]"_s,
                          kProgram + u" --help"_s);
    }
    const QString &name = rest.first();
    if (name == u"-h"_s || name == u"--help"_s) {
        printToolHelp(console.out);
        return Success;
    }
    for (const Command &command : commands()) {
        if (command.name == name)
            return command.run(command, rest.mid(1), console);
    }
    return usageError(console, u"unknown command '%1'"_s.arg(name),
                      u"Usage: "_s + kProgram + u" COMMAND [ARGUMENTS]"_s, kProgram + u" --help"_s);
}

CommandLine::CommandLine(const Command &command, const QList<QCommandLineOption> &options)
    : m_command(command)
{
    m_parser.addOptions(options);
    m_parser.addOption(QCommandLineOption(QStringList{u"h"_s, u"help"_s}));
}

int CommandLine::parse(const QStringList &arguments, int positional, Console &console)
{
    const QString helpCommand = kProgram + u' ' + m_command.name + u" --help"_s;
    // QCommandLineParser expects the program's name first.
    if (!m_parser.parse(QStringList{kProgram} + arguments))
        return usageError(console, m_parser.errorText(), m_command.usage(), helpCommand);
    if (m_parser.isSet(u"help"_s)) {
        console.out << m_command.usage() << "\n\n" << m_command.help;
        if (!m_command.help.endsWith(u'\n'))
            console.out << '\n';
        return Success;
    }
    const qsizetype given = m_parser.positionalArguments().size();
    if (given < positional) {
        // Name the missing argument as the usage line does ("FOLDER").
        QStringList names;
        for (const QString &word : m_command.arguments.split(u' ', Qt::SkipEmptyParts)) {
            if (!word.startsWith(u'['))
                names << word;
        }
        const QString missing = given < names.size() ? names.at(given) : u"argument"_s;
        return usageError(console, u"missing "_s + missing, m_command.usage(), helpCommand);
    }
    if (given > positional) {
        return usageError(
            console,
            u"unexpected argument '%1'"_s.arg(m_parser.positionalArguments().at(positional)),
            m_command.usage(), helpCommand);
    }
    return -1;
}

bool givesOption(const QStringList &arguments, const QString &name)
{
    const QString option = u"--"_s + name;
    for (const QString &argument : arguments) {
        if (argument == u"--"_s)
            return false;
        if (argument == option || argument.startsWith(option + u'='))
            return true;
    }
    return false;
}

bool connectServer(const QString &command, const QString &url, data::Database &db, Console &console)
{
    QString why;
    const std::optional<data::ServerAddress> server = data::ServerAddress::parse(url, &why);
    if (!server) {
        console.err << kProgram << ' ' << command << ": " << why << '\n';
        return false;
    }
    if (!db.openServer(*server)) {
        console.err << kProgram << ' ' << command << ": " << db.errorText() << '\n';
        return false;
    }
    return true;
}

QList<QCommandLineOption> roleOptions()
{
    return {QCommandLineOption(u"clerk-role"_s, {}, u"NAME"_s),
            QCommandLineOption(u"reader-role"_s, {}, u"NAME"_s)};
}

data::ServerRoles rolesOf(const CommandLine &line)
{
    return {line.value(u"clerk-role"_s), line.value(u"reader-role"_s)};
}

void printGranted(const QStringList &granted, Console &console)
{
    for (const QString &line : granted)
        console.out << "  " << line << '\n';
}

QString displayPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace korva::admin

#include "command.h"

#include "data/database.h"
#include "data/serverroles.h"
#include "data/serverschema.h"

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int runGrant(const Command &self, const QStringList &arguments, Console &console)
{
    QList<QCommandLineOption> options{QCommandLineOption(u"server"_s, {}, u"URL"_s)};
    options << roleOptions();
    CommandLine line(self, options);
    if (const int exit = line.parse(arguments, 0, console); exit >= 0)
        return exit;
    const QString help = u"korva-admin grant --help"_s;
    if (!line.isSet(u"server"_s))
        return usageError(console, u"grant needs the server: --server URL."_s, self.usage(), help);
    const data::ServerRoles roles = rolesOf(line);
    if (roles.isEmpty())
        return usageError(console, u"name a role: --clerk-role NAME, --reader-role NAME or both."_s,
                          self.usage(), help);

    data::Database db;
    if (!connectServer(u"grant"_s, line.value(u"server"_s), db, console))
        return Failure;
    // Rights go only to functions in their safe form.
    QStringList upgraded;
    QString error;
    if (!data::upgradeServerSchema(db, &upgraded, &error)) {
        console.err << "korva-admin grant: " << error << '\n';
        return Failure;
    }
    if (!upgraded.isEmpty()) {
        console.out << "Upgraded " << db.path() << ":\n";
        printGranted(upgraded, console);
    }
    QStringList granted;
    if (!data::grantServerRoles(db, roles, &granted, &error)) {
        console.err << "korva-admin grant: " << error << "\nNo rights were changed.\n";
        return Failure;
    }
    console.out << "Gave the roles their rights in " << db.path() << ":\n";
    printGranted(granted, console);
    return Success;
}

} // namespace

Command grantCommand()
{
    return {
        u"grant"_s,
        u"--server URL [--clerk-role NAME] [--reader-role NAME]"_s,
        u"Give the desks' and the reports' roles their rights on an office's server."_s,
        u"Gives the roles of an office's PostgreSQL server exactly the rights KORVA's\n"
        "desks and reports need on its tables, and takes back any other they had\n"
        "there. Run it with the login that owns KORVA's tables (the one that ran\n"
        "init --server or copy-to-server), once after the tables were made, and again\n"
        "after a role was made anew. A role that does not exist yet is made, without\n"
        "login (making roles needs the right to: ask the server's administrator\n"
        "otherwise); make the desks' logins members of it, e.g.\n"
        "  sudo -u postgres createuser --pwprompt -g korva_clerk anna\n"
        "\n"
        "The clerks' role reads and writes complaints, work orders, crews, streets\n"
        "and the settings, reads the code tables and the history, and closes work\n"
        "orders by scan. The readers' role reads every table and the history. Neither\n"
        "may change the tables, write or delete the history, empty a table, switch off\n"
        "its triggers, or make tables and functions: the server records every change\n"
        "of theirs. A role that is a superuser or may act as the owner is refused.\n"
        "\n"
        "Tables or functions made by an older KORVA are brought up to date first, as\n"
        "`korva-admin upgrade --server` does. When the rights cannot all be given, no\n"
        "right is changed.\n"
        "\n"
        "Options:\n"
        "  --server URL The server's database, as a libpq URL with the owner's login\n"
        "              (no password in it).\n"
        "  --clerk-role NAME  The role of the desks' logins, e.g. korva_clerk.\n"
        "  --reader-role NAME The role of logins that only read, for reports, e.g.\n"
        "              korva_reader.\n"
        "  -h, --help  Show this help.\n"_s,
        &runGrant,
    };
}

} // namespace korva::admin

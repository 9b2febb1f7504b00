#include "command.h"

#include "data/audit.h"
#include "data/database.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int runHistory(const Command &self, const QStringList &arguments, Console &console)
{
    const QString helpCommand = u"korva-admin history --help"_s;
    CommandLine line(self, {QCommandLineOption(u"server"_s, {}, u"URL"_s)});
    // A server takes the place of the folder.
    const bool fromServer = givesOption(arguments, u"server"_s);
    if (const int exit = line.parse(arguments, fromServer ? 2 : 3, console); exit >= 0)
        return exit;
    const QStringList positional = line.positional();
    const QString kind = positional.at(fromServer ? 0 : 1).toLower();
    const QString number = positional.at(fromServer ? 1 : 2);
    QString table;
    if (kind == u"complaint"_s)
        table = u"Complaints"_s;
    else if (kind == u"workorder"_s)
        table = u"WorkOrders"_s;
    else
        return usageError(console, u"the record must be complaint or workorder, not %1"_s.arg(kind),
                          self.usage(), helpCommand);
    bool isNumber = false;
    const qint64 key = number.toLongLong(&isNumber);
    if (!isNumber || key <= 0)
        return usageError(console, u"%1 is not a record number"_s.arg(number), self.usage(),
                          helpCommand);

    data::Database korva;
    if (fromServer) {
        if (!connectServer(u"history"_s, line.value(u"server"_s), korva, console))
            return Failure;
    } else if (!korva.open(data::korvaPath(QDir(positional.at(0)).absolutePath()),
                           data::Database::OpenMode::ExistingReadOnly)) {
        console.err << "korva-admin history: " << korva.errorText() << '\n';
        return Failure;
    }
    QList<data::audit::RecordChange> changes;
    QString error;
    if (!data::audit::readHistory(korva, table, key, &changes, &error)) {
        console.err << "korva-admin history: " << error << '\n';
        return Failure;
    }
    const QStringList lines =
        data::audit::historyText(table, key, changes, data::audit::codeNamesFor(korva, table));
    for (const QString &text : lines)
        console.out << text << '\n';
    return Success;
}

} // namespace

Command historyCommand()
{
    return {
        u"history"_s,
        u"FOLDER|--server URL complaint|workorder NUMBER"_s,
        u"Print who changed a complaint or a work order, when, and what."_s,
        u"Prints the audit trail of one record, oldest first: each addition, change\n"
        "and deletion with its moment, the login (or the server's user) that made it,\n"
        "and every field it touched with the value before and after. Changes made by\n"
        "scanning a work order's barcode say so.\n"
        "\n"
        "Options:\n"
        "  --server URL   Read an office's server (a libpq URL, no password in it)\n"
        "                 instead of the files in FOLDER.\n"
        "  -h, --help     Show this help.\n"_s,
        &runHistory,
    };
}

} // namespace korva::admin

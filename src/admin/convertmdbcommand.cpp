#include "command.h"

#include "mdb/accesscopy.h"

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int runConvertMdb(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self);
    if (const int exit = line.parse(arguments, 2, console); exit >= 0)
        return exit;
    const QString source = line.positional().at(0);
    const QString target = line.positional().at(1);

    data::AccessCopyReport report;
    QString error;
    if (!data::convertAccessFile(source, target, &report, &error)) {
        console.err << "korva-admin convert-mdb: " << error << '\n';
        return Failure;
    }
    console.out << "Converted " << displayPath(source) << " into " << displayPath(target) << ":\n";
    if (report.tables.isEmpty())
        console.out << "  (the file holds no tables)\n";
    for (const data::AccessCopyReport::Table &table : std::as_const(report.tables))
        console.out << "  " << table.name << ": " << table.rows
                    << (table.rows == 1 ? " row\n" : " rows\n");
    for (const QString &note : std::as_const(report.notes))
        console.out << note << '\n';
    return Success;
}

} // namespace

Command convertMdbCommand()
{
    return {
        u"convert-mdb"_s,
        u"FILE.MDB OUT.sqlite"_s,
        u"Copy every table of an Access (.mdb) file into a new SQLite file."_s,
        u"Reads an Access 97 or Access 2000-2003 database (Jet 3 or Jet 4) and writes\n"
        "every one of its tables, with their names, columns and rows, into a new SQLite\n"
        "file. Text stays text, numbers stay numbers, dates become text\n"
        "\"YYYY-MM-DD HH:MM:SS\", Yes/No becomes 0 or 1, binary and OLE values are kept\n"
        "as they are. The Access file is only read. OUT.sqlite must not exist yet; on\n"
        "failure nothing is written.\n"
        "\n"
        "Options:\n"
        "  -h, --help  Show this help.\n"_s,
        &runConvertMdb,
    };
}

} // namespace korva::admin

#include "command.h"

#include "streets/csvimport.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int runImportStreets(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self);
    if (const int exit = line.parse(arguments, 2, console); exit >= 0)
        return exit;
    const QString folder = QDir(line.positional().at(0)).absolutePath();
    const QString file = QDir::current().absoluteFilePath(line.positional().at(1));

    const streets::ImportResult result = streets::importStreets(folder, file);
    if (!result.ok) {
        console.err << "korva-admin import-streets: " << streets::importFailedText(result) << '\n';
        return Failure;
    }
    console.out << streets::importDoneText(result.imported) << '\n';
    return Success;
}

} // namespace

Command importStreetsCommand()
{
    return {
        u"import-streets"_s,
        u"FOLDER FILE.csv"_s,
        u"Add the street names of a CSV file to the street list of a folder."_s,
        u"Adds the street names of FILE.csv to the street list in the Streets.MDB of\n"
        "FOLDER, as the street list's import window does: the first column of each\n"
        "line (any other columns are ignored), in capitals, without apostrophes,\n"
        "at most 50 characters. Names already on file, in any case, and empty names\n"
        "are skipped. The file may come from a spreadsheet program: CR LF or LF line\n"
        "ends, UTF-8 with or without a byte-order mark, or Windows-1252.\n"
        "\n"
        "Prints how many names were imported. The names go in as one transaction.\n"
        "When a failure stops the import part way, the message says how many names\n"
        "were kept: those before the line the street list refused, or none when the\n"
        "whole import was undone (for example when the disk is full, or the names\n"
        "could not be saved at the end); the street list is then as it was.\n"
        "\n"
        "Options:\n"
        "  -h, --help  Show this help.\n"_s,
        &runImportStreets,
    };
}

} // namespace korva::admin

#include "command.h"

#include "data/database.h"
#include "mdb/legacyimport.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int runImportLegacy(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self);
    if (const int exit = line.parse(arguments, 2, console); exit >= 0)
        return exit;
    const QString oldFolder = QDir(line.positional().at(0)).absolutePath();
    const QString newFolder = QDir(line.positional().at(1)).absolutePath();

    data::LegacyImportReport report;
    QString error;
    if (!data::importLegacy(oldFolder, newFolder, &report, &error)) {
        console.err << "korva-admin import-legacy: " << error << '\n';
        return Failure;
    }
    QString file;
    for (const data::LegacyImportReport::Table &table : std::as_const(report.tables)) {
        if (table.file != file) {
            file = table.file;
            console.out << "Created " << displayPath(QDir(newFolder).filePath(file)) << ":\n";
        }
        console.out << "  " << table.name << ": " << table.rows
                    << (table.rows == 1 ? " row\n" : " rows\n");
    }
    for (const QString &note : std::as_const(report.notes))
        console.out << note << '\n';
    console.out << "The old files in " << QDir::toNativeSeparators(oldFolder)
                << " were not changed.\n";
    return Success;
}

} // namespace

Command importLegacyCommand()
{
    return {
        u"import-legacy"_s,
        u"OLD_FOLDER NEW_FOLDER"_s,
        u"Import the Access KORVA.MDB and Streets.MDB of an older installation."_s,
        u"Reads KORVA.MDB and Streets.MDB of an older installation in OLD_FOLDER (Access\n"
        "files of any of the program's earlier versions) and writes new KORVA.MDB and\n"
        "Streets.MDB with every row into NEW_FOLDER, which is created if needed.\n"
        "Complaint and work-order numbers are kept, and new ones continue after the\n"
        "highest. Dates, Yes/No values and notes are copied as they are; an older file\n"
        "is brought up to date as KORVA does at start-up. The old files are only read.\n"
        "NEW_FOLDER must not hold KORVA.MDB or Streets.MDB yet; on failure nothing is\n"
        "written there. Prints the number of rows of each new table.\n"
        "\n"
        "Options:\n"
        "  -h, --help  Show this help.\n"_s,
        &runImportLegacy,
    };
}

} // namespace korva::admin

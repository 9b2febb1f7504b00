#include "command.h"

#include "reports/blankforms.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int runBlankForms(const Command &self, const QStringList &arguments, Console &console)
{
    CommandLine line(self);
    if (const int exit = line.parse(arguments, 1, console); exit >= 0)
        return exit;
    const QString folder = QDir(line.positional().first()).absolutePath();
    if (!QDir().mkpath(folder)) {
        console.err << "korva-admin blank-forms: the folder " << QDir::toNativeSeparators(folder)
                    << " could not be created.\n";
        return Failure;
    }
    QString error;
    if (!reports::writeBlankForms(folder, &error)) {
        console.err << "korva-admin blank-forms: " << error << '\n';
        return Failure;
    }
    for (const QString &file : {reports::kBlankComplaintFormFile, reports::kBlankWorkOrderFormFile})
        console.out << displayPath(QDir(folder).absoluteFilePath(file)) << '\n';
    return Success;
}

} // namespace

Command blankFormsCommand()
{
    return {
        u"blank-forms"_s,
        u"FOLDER"_s,
        u"Write the blank complaint and work order forms (PDF) into a folder."_s,
        u"Writes Blank_Complaint_Form.pdf and Blank_WorkOrder_Form.pdf into the folder\n"
        "(the program folder, where the main menu's \"View/Print a BLANK Form\" buttons\n"
        "open them), replacing older ones. Each file is written whole or not at all.\n"
        "\n"
        "Options:\n"
        "  -h, --help  Show this help.\n"_s,
        &runBlankForms,
        QtPart::Gui,
    };
}

} // namespace korva::admin

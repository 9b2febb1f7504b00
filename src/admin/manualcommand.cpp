#include "command.h"

#include "manual/manualbook.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

int runManual(const Command &self, const QStringList &arguments, Console &console)
{
    const QString helpCommand = u"korva-admin manual --help"_s;
    CommandLine line(self,
                     {QCommandLineOption(u"pdf"_s, {}, u"FILE"_s), QCommandLineOption(u"letter"_s),
                      QCommandLineOption(u"from"_s, {}, u"FOLDER"_s)});
    if (const int exit = line.parse(arguments, 0, console); exit >= 0)
        return exit;
    if (!line.isSet(u"pdf"_s) || line.value(u"pdf"_s).trimmed().isEmpty())
        return usageError(console, u"missing --pdf FILE"_s, self.usage(), helpCommand);
    const QString pdf = QDir::current().absoluteFilePath(line.value(u"pdf"_s));
    const manual::ManualBook book =
        line.isSet(u"from"_s) ? manual::ManualBook::fromFolder(
                                    QDir::current().absoluteFilePath(line.value(u"from"_s)))
                              : manual::ManualBook::builtIn();
    QString error;
    if (!manual::writeManualPdf(
            book, pdf, line.isSet(u"letter"_s) ? QPageSize::Letter : QPageSize::A4, &error)) {
        console.err << "korva-admin manual: " << error << '\n';
        return Failure;
    }
    console.out << displayPath(pdf) << '\n';
    return Success;
}

} // namespace

Command manualCommand()
{
    return {
        u"manual"_s,
        u"--pdf FILE [--letter] [--from FOLDER]"_s,
        u"Write the KORVA manual as one PDF file for printing."_s,
        u"Writes the whole clerk's manual built into the program: a title page, the\n"
        "contents with page numbers, then each page of the manual from a new sheet.\n"
        "Prints the file's path.\n"
        "\n"
        "Options:\n"
        "  --pdf FILE      The PDF file to write (replaced when it exists; a file that\n"
        "                  cannot be written leaves the old one as it was).\n"
        "  --letter        Letter paper instead of A4.\n"
        "  --from FOLDER   Read the manual's pages from a folder (docs/manual of the\n"
        "                  sources) instead of those built into the program.\n"
        "  -h, --help      Show this help.\n"_s,
        &runManual,
        QtPart::Gui,
    };
}

} // namespace korva::admin

#include "command.h"

#include "data/clock.h"
#include "data/database.h"
#include "document/document.h"
#include "document/pagepainter.h"
#include "printwo/workorderprint.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace korva::admin {

namespace {

const QString kPrefix = u"korva-admin print-wo: "_s;

// The plain arguments among the given ones, the values of --pdf and --server
// not counted (everything after "--" counts).
int plainArguments(const QStringList &arguments)
{
    int count = 0;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--"_s)
            return count + int(arguments.size() - i - 1);
        if (argument == u"--pdf"_s || argument == u"--server"_s) {
            ++i;
            continue;
        }
        if (!argument.startsWith(u'-'))
            ++count;
    }
    return count;
}

QString numbersText(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts.join(u", "_s);
}

int runPrintWO(const Command &self, const QStringList &arguments, Console &console)
{
    const QString helpCommand = u"korva-admin print-wo --help"_s;
    CommandLine line(self, {QCommandLineOption(u"pdf"_s, {}, u"FILE"_s),
                            QCommandLineOption(u"server"_s, {}, u"URL"_s)});
    // A server takes the place of the folder.
    const bool onServer = givesOption(arguments, u"server"_s);
    if (const int exit =
            line.parse(arguments, std::max(onServer ? 1 : 2, plainArguments(arguments)), console);
        exit >= 0)
        return exit;
    if (!line.isSet(u"pdf"_s) || line.value(u"pdf"_s).trimmed().isEmpty())
        return usageError(console, u"missing --pdf FILE"_s, self.usage(), helpCommand);
    const QString pdf = QDir::current().absoluteFilePath(line.value(u"pdf"_s));

    // Whole numbers as the list and the editor hand them over; leading zeros
    // are allowed, as a scanned barcode carries them.
    static const QRegularExpression digits(u"^\\d+$"_s);
    const QStringList positional = line.positional();
    QList<int> numbers;
    for (const QString &given : positional.mid(onServer ? 0 : 1)) {
        bool ok = false;
        const int number = given.toInt(&ok);
        if (!digits.match(given).hasMatch() || !ok)
            return usageError(console, u"'%1' is not a work order number"_s.arg(given),
                              self.usage(), helpCommand);
        numbers << number;
    }

    data::Database korva;
    if (onServer) {
        if (!connectServer(u"print-wo"_s, line.value(u"server"_s), korva, console))
            return Failure;
    } else {
        const QString folder = QDir(positional.first()).absolutePath();
        if (!QFileInfo(folder).isDir()) {
            console.err << kPrefix << "the folder " << QDir::toNativeSeparators(folder)
                        << " does not exist.\n";
            return Failure;
        }
        if (!korva.open(data::korvaPath(folder), data::Database::OpenMode::ExistingReadOnly)) {
            console.err << kPrefix << korva.errorText() << '\n';
            return Failure;
        }
    }
    data::Database inventory;
    QString why;
    const bool peloAvailable = printwo::openConfiguredInventory(korva, inventory, nullptr, &why);
    if (!peloAvailable)
        console.err << kPrefix << "the probable matches are not printed: " << why << '\n';

    reports::Document document;
    QString error;
    printwo::PrintSummary summary;
    const printwo::PrintOutcome outcome =
        printwo::printWorkOrders(document, korva, peloAvailable ? &inventory : nullptr, numbers,
                                 Clock::today(), &error, {}, &summary);
    if (outcome != printwo::PrintOutcome::Printed) {
        console.err << kPrefix << "the work orders could not be read: " << error << '\n';
        return Failure;
    }
    reports::PdfError failure;
    if (!reports::writePdf(document, pdf, &failure)) {
        console.err << kPrefix << failure.description << '\n';
        return Failure;
    }
    // What was printed in place of what is missing, said where a script reads it.
    if (!summary.notFound.isEmpty())
        console.err << kPrefix
                    << "not found (their pages say so): " << numbersText(summary.notFound) << '\n';
    if (!summary.crewNotOnFile.isEmpty())
        console.err << kPrefix << "crew code not on file: " << numbersText(summary.crewNotOnFile)
                    << '\n';
    console.out << displayPath(pdf) << '\n';
    return Success;
}

} // namespace

Command printWOCommand()
{
    return {
        u"print-wo"_s,
        u"FOLDER N [N ...] | --server URL N [N ...] --pdf FILE"_s,
        u"Print work orders to a PDF file, as the printed work order window does."_s,
        u"Lays out the work orders N of the KORVA.MDB in FOLDER, one page each (long\n"
        "notes run on to further pages), in the order given, exactly as \"Print this\n"
        "WO\" and \"Print Selected WO's\" do, and writes them to FILE. Leading zeros are\n"
        "allowed (0000000057 is work order 57). The probable matches come from the\n"
        "inventory PELO.MDB in the folder stored in KORVA.MDB (or in the server's\n"
        "settings); when it cannot be read each page says so and a note goes to\n"
        "standard error. The file is written whole or not at all.\n"
        "\n"
        "A number with no work order, or a work order whose crew code matches no crew,\n"
        "does not stop the run: its page says what is missing, and the numbers are\n"
        "named on standard error.\n"
        "\n"
        "Prints the path of the file written. Exit code 0 when the file was written,\n"
        "1 when the folder, the database or the file failed, 2 on a usage error.\n"
        "\n"
        "Options:\n"
        "  --pdf FILE    The PDF file to write (replaced when it exists).\n"
        "  --server URL  Read an office's server (a libpq URL, no password in it)\n"
        "                instead of a folder.\n"
        "  -h, --help    Show this help.\n"_s,
        &runPrintWO,
        QtPart::Gui,
    };
}

} // namespace korva::admin

/*
 * Runs external command-line tools over files the tests write and parses what they print. tool
 * finds a program on the PATH, and runTool runs it with a time limit and gathers its output.
 * decodeBarcodes and rasterisePdf build on these to return sorted barcode readings and page images
 * in page order.
 */
#include "pdftools.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva::test {

// The tools are part of the test set-up; a machine without them fails with a
// message that says what to install.
QString tool(const QString &name)
{
    const QString path = QStandardPaths::findExecutable(name);
    // An empty path makes runTool return at once with ran false.
    if (path.isEmpty())
        qWarning("%s is not installed (packages zbar-tools and poppler-utils)", qPrintable(name));
    return path;
}

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    ToolRun result;
    // The result stays at ran = false and exitCode = -1.
    if (program.isEmpty())
        return result;
    QProcess process;
    process.start(program, arguments);
    // A minute's limit. A timeout or a crash counts as not run; the process is killed and waited
    // for so it is reaped.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ran = true;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QStringList decodeBarcodes(const QString &imagePath)
{
    const ToolRun zbar = runTool(tool(u"zbarimg"_s), {u"-q"_s, imagePath});
    // A sentinel entry makes a comparison with the expected codes fail visibly instead of matching
    // an empty list.
    if (!zbar.ran)
        return {u"<zbarimg did not run>"_s};
    QStringList found = zbar.out.split(u'\n', Qt::SkipEmptyParts);
    // Sorted, so the order in which symbols lie in the image does not matter.
    found.sort();
    return found;
}

QStringList rasterisePdf(const QString &pdf, int dpi, const QString &folder)
{
    // The resolution is in the prefix, so runs at different dpi in one folder do not mix.
    const QString prefix = folder + u"/page-%1"_s.arg(dpi);
    const ToolRun pdftoppm =
        runTool(tool(u"pdftoppm"_s), {u"-r"_s, QString::number(dpi), u"-png"_s, pdf, prefix});
    if (!pdftoppm.ran || pdftoppm.exitCode != 0) {
        qWarning("pdftoppm failed: %s", qPrintable(pdftoppm.err));
        return {};
    }
    // pdftoppm numbers the pages with as many digits as the last one needs.
    QStringList pages = QDir(folder).entryList({u"page-%1-*.png"_s.arg(dpi)}, QDir::Files);
    // Sorts by page number: "page-150-10.png" yields section 2 "10.png", then "10". Page 2
    // therefore comes before page 10, whatever the padding.
    std::sort(pages.begin(), pages.end(), [](const QString &a, const QString &b) {
        return a.section(u'-', 2).section(u'.', 0, 0).toInt() <
               b.section(u'-', 2).section(u'.', 0, 0).toInt();
    });
    for (QString &page : pages)
        page = folder + u'/' + page;
    return pages;
}

QString code128(const QString &text)
{
    return u"CODE-128:"_s + text;
}

} // namespace korva::test

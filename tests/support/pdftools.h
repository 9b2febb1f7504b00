#pragma once

#include <QString>
#include <QStringList>

// What a scanner and a PDF reader see: the tools zbarimg (zbar-tools) and
// pdftoppm/pdftotext/pdfimages (poppler-utils) run on files the tests write.
namespace korva::test {

// The path of a tool, or empty (with a warning saying what to install).
QString tool(const QString &name);

struct ToolRun {
    bool ran = false;
    int exitCode = -1;
    QString out;
    QString err;
};
ToolRun runTool(const QString &program, const QStringList &arguments);

// What zbarimg reads in an image: "SYMBOLOGY:data" per symbol, sorted.
QStringList decodeBarcodes(const QString &imagePath);

// Rasterises every page of a PDF as a printer at that resolution would, into
// the folder; returns the page images in page order.
QStringList rasterisePdf(const QString &pdf, int dpi, const QString &folder);

// "CODE-128:" + text, as zbarimg reports a Code 128 symbol.
QString code128(const QString &text);

} // namespace korva::test

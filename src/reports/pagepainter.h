#pragma once

#include "reports/document.h"

#include <QRectF>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

// Drawing laid-out pages: one paint routine for the preview, the printer and
// PDF files, so what the clerk sees is what comes out.
namespace korva::reports {

// Paints a page into a rectangle of the painter's device (device units; the
// rectangle has the page's proportions). Fonts are scaled for the device's
// resolution, so text keeps the size it was measured at.
void paintPage(QPainter &painter, const Page &page, const QRectF &target);

// Why writing a PDF failed: a number in the manner of the program's error
// boxes and a description a clerk can read.
struct PdfError {
    int number = 0;
    QString description;
};

// Writes the whole document to a PDF file with real, searchable text. The
// file is written beside the target under a temporary name and renamed over
// it only when complete, so a failure never leaves a broken file nor spoils
// the file that was there.
bool writePdf(const Document &document, const QString &path, PdfError *error = nullptr);
bool writePdf(const Document &document, const QString &path, QString *error);

// Prints the document's pages (the printer's page ranges and copies apply).
// Before each page the progress function is called with the page's number,
// the count printed so far and the count to print; returning false cancels
// the job. Returns false when cancelled or when the printer failed.
using PrintProgress = std::function<bool(int pageNumber, int done, int total)>;
bool printDocument(const Document &document, QPrinter &printer, const PrintProgress &progress = {});

// Sets the printer to the document's sheet: Letter, its orientation, and
// positions measured from the paper's corner.
void preparePrinter(const Document &document, QPrinter &printer);

} // namespace korva::reports

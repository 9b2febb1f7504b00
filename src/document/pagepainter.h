#pragma once

#include "document/document.h"

#include <QRectF>
#include <QString>

class QPainter;
class QPageLayout;

// Drawing laid-out pages: one paint routine for the preview, the printer and
// PDF files, so what the clerk sees is what comes out.
namespace korva::reports {

// Paints a page into a rectangle of the painter's device (device units; the
// rectangle has the page's proportions). Fonts are scaled for the device's
// resolution, so text keeps the size it was measured at.
void paintPage(QPainter &painter, const Page &page, const QRectF &target);

// A Letter sheet in the page's orientation, without margins: positions are
// measured from the paper's corner.
QPageLayout letterLayout(const Page &page);

// Why writing a PDF failed: a number in the manner of the program's error
// boxes and a description a clerk can read, which says what happened to
// which file.
struct PdfError {
    int number = 0;
    QString description;

    // The description with the number after it: "... (error 75)".
    QString text() const;
};

// Writes the whole document to a PDF file with real, searchable text. The
// file is written beside the target under a temporary name and renamed over
// it only when complete, so a failure never leaves a broken file nor spoils
// the file that was there.
bool writePdf(const Document &document, const QString &path, PdfError *error = nullptr);
bool writePdf(const Document &document, const QString &path, QString *error);

} // namespace korva::reports

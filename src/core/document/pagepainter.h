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

// A sheet of the page's paper in its orientation, without margins: positions
// are measured from the paper's corner.
QPageLayout pageLayout(const Page &page);

// Why writing a PDF failed: a description a clerk can read, which says what
// happened to which file and why ("The PDF file … could not be written: the
// disk is full.").
struct PdfError {
    QString description;
};

// Writes the whole document to a PDF file with real, searchable text. The
// file is written beside the target under a temporary name and renamed over
// it only when complete, so a failure never leaves a broken file nor spoils
// the file that was there.
bool writePdf(const Document &document, const QString &path, PdfError *error = nullptr);
bool writePdf(const Document &document, const QString &path, QString *error);

// For PDFs drawn otherwise (the dashboard, the manual), the same checks and
// texts: "The PDF file … could not be written: <reason>."; what stands in the
// way of writing a PDF at path (its name, its folder, the file), said so
// before it is made, or an empty text; and the made PDF's bytes written
// whole, false with the reason (a full disk among them) in *error.
QString pdfNotWrittenText(const QString &path, const QString &reason);
QString pdfObstacle(const QString &path);
bool writePdfBytes(const QString &path, const QByteArray &bytes, QString *error);

} // namespace korva::reports

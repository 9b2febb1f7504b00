#pragma once

#include "testsupport.h"

#include <QStringList>

namespace korva::reports {
class Document;
struct Page;
} // namespace korva::reports

// Helpers shared by the report tests.
namespace korva::test {

// What a PDF reader sees: the text of each page in layout order (pdftotext -layout).
QStringList pdfPages(const QString &path);

// The body text runs of a page, in layout order.
QStringList bodyTexts(const reports::Page &page);
// The header and footer lines of a page.
QStringList headerTexts(const reports::Page &page);
QStringList footerTexts(const reports::Page &page);

// The rows of the laid-out tables, over every page: each text run goes to
// the outlined cell around it, in the column (widths in inches from the left
// margin) of that cell; the lines of a wrapped cell are joined by a blank; a
// cell without text is empty. Text outside the cells (headings) is left out.
QList<QStringList> tableRows(const reports::Document &document, const QList<double> &widths);

} // namespace korva::test

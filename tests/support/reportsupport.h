#pragma once

#include "testsupport.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace korva::reports {
class Document;
struct Page;
} // namespace korva::reports

// Helpers shared by the report tests.
namespace korva::test {

// The column widths, in inches, of the complaint and the work-order reports'
// tables (for tableRows).
inline const QList<double> kComplaintWidths = {0.75, 1.5, 0.5, 0.75, 1.25, 3.0, 1.5, 0.75};
inline const QList<double> kWorkOrderWidths = {0.75, 1.5, 0.5, 0.65, 0.75, 1.1, 0.75, 0.75};

// A complaint of a report test: its street, house number, date and status,
// and the columns the test prints besides (description, contact, ...).
qint64 addReportComplaint(const DataFolder &data, const QVariant &street, const QString &number,
                          const QString &date, const QString &status, const QVariantMap &others);
// A work order of a report test: its street, house number, start date,
// priority and completion, and the columns the test prints besides.
qint64 addReportWorkOrder(const DataFolder &data, const QVariant &street, const QString &number,
                          const QString &start, const QString &priority, bool completed,
                          const QVariantMap &others);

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

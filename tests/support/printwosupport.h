#pragma once

#include "document/document.h"
#include "inventorysupport.h"
#include "printwo/workorderprint.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <memory>

// Helpers shared by the printed work order tests.
namespace korva::test {

// What printing the numbers came to.
struct Printed {
    std::unique_ptr<reports::Document> document;
    printwo::PrintOutcome outcome = printwo::PrintOutcome::Failed;
    printwo::PrintSummary summary;
    QString error;
    bool inventory = false; // the inventory opened

    const reports::Page &page(int index) const { return document->pages().at(index); }
};

// Prints as the window does: the inventory of Config, today 2026-03-11.
Printed printWorkOrders(const DataFolder &data, const QList<int> &numbers);

// The text runs of a page with exactly that text (body only).
QList<reports::PageItem> textsEqual(const reports::Page &page, const QString &text);
// The outlined boxes of a page, in the order drawn.
QList<QRectF> boxes(const reports::Page &page);
// The pictures (the barcode) of a page.
QList<reports::PageItem> pictures(const reports::Page &page);

// Two lengths in inches equal to a thousandth.
bool near(double a, double b, double tolerance = 0.001);
bool near(const QRectF &a, const QRectF &b, double tolerance = 0.001);

// An RTF note as the editor's rich-text box stores it: paragraphs of plain
// text, the first word of the first one bold.
QString rtfNote(const QStringList &paragraphs);

} // namespace korva::test

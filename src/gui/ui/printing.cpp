#include "ui/printing.h"

#include "document/pagepainter.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

namespace korva::reports {

void preparePrinter(const Document &document, QPrinter &printer)
{
    if (!document.pages().isEmpty())
        printer.setPageLayout(pageLayout(document.pages().constFirst()));
    printer.setFullPage(true);
}

bool printDocument(const Document &document, QPrinter &printer, const PrintProgress &progress)
{
    preparePrinter(document, printer);
    QList<int> numbers;
    const QPageRanges ranges = printer.pageRanges();
    for (const Page &page : document.pages()) {
        if (!ranges.isEmpty() && !ranges.contains(page.number))
            continue;
        if (ranges.isEmpty() && printer.fromPage() > 0 &&
            (page.number < printer.fromPage() ||
             (printer.toPage() > 0 && page.number > printer.toPage())))
            continue;
        numbers << page.number;
    }
    if (numbers.isEmpty())
        return false;
    // A printer that cannot make copies itself gets each page again.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const int total = int(numbers.size()) * copies;

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dpi = printer.resolution();
    int done = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (int number : std::as_const(numbers)) {
            if (progress && !progress(number, done, total)) {
                printer.abort();
                painter.end();
                return false;
            }
            if (done > 0)
                printer.newPage();
            const Page &page = document.pages().at(number - 1);
            paintPage(painter, page,
                      QRectF(0, 0, page.size.width() * dpi, page.size.height() * dpi));
            ++done;
        }
    }
    return painter.end();
}

} // namespace korva::reports

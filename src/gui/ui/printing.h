#pragma once

#include "document/document.h"

#include <functional>

class QPrinter;

// Printing laid-out documents on paper (the window layer: Qt Print Support).
namespace korva::reports {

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

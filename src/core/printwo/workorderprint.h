#pragma once

#include "data/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace korva::reports {
class Document;
}

// The printed work order: the one-page form a tree crew takes into the field,
// laid out on the document surface at fixed places, with the work-order
// number as a barcode, the estimates, the location, the crew, the equipment
// and tasks, the probable inventory trees and the notes. The viewer window
// (WorkOrderPrintWindow) and "korva-admin print-wo" both print through this code.
namespace korva::printwo {

// The probable-match slots: sixteen are filled at most, ten are printed.
inline constexpr int kProbableMatchSlots = 16;
inline constexpr int kPrintedMatchSlots = 10;

// Printed in the matches box when the inventory cannot be read.
inline const QString kInventoryUnavailableNotice = QStringLiteral(
    "There are no matches or PELO not installed or PELO data files cannot be found in the "
    "specified location");
// Appended to an identifier that no inventory tree has.
inline const QString kNoInfoOnFile = QStringLiteral(" - NO INFO ON FILE");
// Appended to an identifier whose look-up failed (the inventory broke while
// printing): the clerk must not read it as "no such tree".
inline const QString kInventoryReadFailed = QStringLiteral(" - INVENTORY COULD NOT BE READ");

// The marks of what a listed work order lacks. Its page is printed with what
// is known, so one gone work order never stops a run.
//   "WORK ORDER # 57 NOT FOUND"
QString workOrderNotFoundMark(qint64 number);
//   "There is no work order with this number in KORVA.MDB. It may have been
//    deleted after it was chosen for printing."
QString workOrderNotFoundExplanation();
//   the crew part of "Assigned Crew : 12 - CREW CODE NOT ON FILE"
QString crewNotOnFileMark(const QString &crewCode);
//   the crew part of "Assigned Crew : NO CREW ASSIGNED"
QString noCrewAssignedMark();

// The inventory folder stored in KORVA.MDB (Config.PELO_Location of its first
// row), or nothing when Config has no row or cannot be read.
std::optional<QString> configuredInventoryFolder(data::Database &korva);

// Opens the inventory the printed work order reads: PELO.MDB in the folder of
// Config. True only when Config has a row and the file opened as an
// inventory; otherwise `inventory` stays closed (no message: the pages say
// so in their matches box). `folder` receives Config's folder when there is
// a row, also when the file then does not open; `why` says what failed.
bool openConfiguredInventory(data::Database &korva, data::Database &inventory,
                             std::optional<QString> *folder = nullptr, QString *why = nullptr);

// The probable-match lines of a PELO_IDs text: the identifiers are the parts
// between commas, blanks trimmed; the first ten parts are looked up, part i
// filling slot i. A tree found prints as
//   "Tree_ID (Address_Number ADDRESS), Species-COMMON NAME, (DBH= DBH)"
// and an identifier that no tree has as the identifier + " - NO INFO ON FILE".
// An empty part leaves its slot empty. Always sixteen slots. Each stored
// value in a line is isolated (reports::isolated), as on the rest of the form.
QStringList loadProbableMatches(data::Database &inventory, const QString &peloIds);

// Called after each work order is laid out with the count done and the
// count to do; returning false stops the run (the window was closed).
using PrintProgress = std::function<bool(int done, int total)>;

// What printing came to.
enum class PrintOutcome {
    Printed, // the document is complete: one page (or more, for long notes) per number
    Stopped, // the progress function asked to stop; the document is incomplete
    Failed,  // KORVA.MDB could not be read; error says why; the document is incomplete
};

// What a run printed in place of what it could not find.
struct PrintSummary {
    QList<int> notFound;      // listed numbers with no work order
    QList<int> crewNotOnFile; // work orders whose crew code matches no crew
};

// Lays out the work orders of the list, in list order, each from a new page
// and no page break after the last (printWorkOrders). `inventory` is the
// open PELO.MDB, or nullptr when it is unavailable: every page then shows
// the unavailable notice in its matches box. `today` is the date printed as
// issued. The document is started here and, when printed, ended.
PrintOutcome printWorkOrders(reports::Document &document, data::Database &korva,
                             data::Database *inventory, const QList<int> &numbers,
                             const QDate &today, QString *error = nullptr,
                             const PrintProgress &progress = {}, PrintSummary *summary = nullptr);

} // namespace korva::printwo

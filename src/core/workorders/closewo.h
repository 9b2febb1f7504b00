#pragma once

#include <QString>
#include <optional>

// What closing a work order by its scanned number came to
// (WorkOrderStore::closeScanned, behind the scan window and
// `korva-admin close-wo`).
namespace korva::workorders {

enum class ScanOutcome {
    NoNumber,         // nothing but blanks was scanned
    NotFound,         // no work order has that number
    AlreadyCompleted, // it was closed before; nothing written
    Closed,           // marked completed now
    Failed,           // the database could not be read or written
};

// The work order a scan found, as the scan window lists it.
struct ScannedWorkOrder {
    qint64 number = 0;
    QString houseNumber;
    QString street;
    std::optional<qint64> crewCode; // none when the work order has none
    QString crewName;               // empty when no crew has the code
};

struct ScanResult {
    ScanOutcome outcome = ScanOutcome::Failed;
    // The line the clerk reads: the scanned text as given, leading zeros kept.
    QString event;
    // Failed only: why, in words a clerk can read.
    QString error;
    // Failed only: the connection to the server was lost while the close was
    // under way, so it may or may not have been made (the event says so).
    bool unconfirmed = false;
    // Closed and AlreadyCompleted: the work order found. Its address and crew
    // are read after the close; a failed read leaves them empty and the
    // close stands.
    ScannedWorkOrder workOrder;
    // Closed only: Date_Closed as written, which reopenClosed() checks.
    QString closedAt;

    bool succeeded() const { return outcome == ScanOutcome::Closed; }
};

// What undoing a close by scan came to (WorkOrderStore::reopenClosed).
enum class ReopenOutcome {
    Reopened, // Completed is No and Date_Closed Null again
    Changed,  // no longer as the scan left it; nothing written
    Failed,   // the database could not be written
};

struct ReopenResult {
    ReopenOutcome outcome = ReopenOutcome::Failed;
    QString error; // Failed only
};

// The work-order number a scanned or typed text holds, blanks around it
// ignored: digits only, read as a number, so a barcode's ten zero-padded
// digits ("0000000057") give the same work order as "57". None for anything
// else (empty, a sign, letters, more than a number can hold).
std::optional<qint64> scannedNumber(const QString &scanned);

// The event lines.
QString noNumberEvent();
QString notFoundEvent(const QString &scanned);
QString alreadyCompletedEvent(const QString &scanned);
QString closedEvent(const QString &scanned);
QString failedEvent(const QString &scanned);
QString unconfirmedEvent(const QString &scanned);

} // namespace korva::workorders

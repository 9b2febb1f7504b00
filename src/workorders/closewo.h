#pragma once

#include <QDateTime>
#include <QString>

namespace korva::data {
class Database;
}

// Closing work orders by their scanned number: the step behind the scan
// window and `korva-admin close-wo`.
namespace korva::workorders {

enum class ScanOutcome {
    NoNumber,         // nothing but blanks was scanned
    NotFound,         // no work order has that number
    AlreadyCompleted, // it was closed before; nothing written
    Closed,           // marked completed now
    Failed,           // the database could not be read or written
};

struct ScanResult {
    ScanOutcome outcome = ScanOutcome::Failed;
    // The line the clerk reads: the scanned text as given, leading zeros kept.
    QString event;
    // Failed only: why, in words a clerk can read.
    QString error;

    bool succeeded() const { return outcome == ScanOutcome::Closed; }
};

// Closes the work order whose number the scanned text holds, compared as a
// number ("0000057" is work order 57): Completed becomes true and Date_Closed
// the moment given. A work order is closed at most once: the check and the
// write are one statement, so a repeated scan, or another window closing it
// meanwhile, is answered as already completed and changes nothing.
ScanResult closeScannedWorkOrder(data::Database &korva, const QString &scanned,
                                 const QDateTime &now);

// The event lines.
QString noNumberEvent();
QString notFoundEvent(const QString &scanned);
QString alreadyCompletedEvent(const QString &scanned);
QString closedEvent(const QString &scanned);
QString failedEvent(const QString &scanned);

} // namespace korva::workorders

#pragma once

#include <QString>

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

struct ScanResult {
    ScanOutcome outcome = ScanOutcome::Failed;
    // The line the clerk reads: the scanned text as given, leading zeros kept.
    QString event;
    // Failed only: why, in words a clerk can read.
    QString error;

    bool succeeded() const { return outcome == ScanOutcome::Closed; }
};

// The event lines.
QString noNumberEvent();
QString notFoundEvent(const QString &scanned);
QString alreadyCompletedEvent(const QString &scanned);
QString closedEvent(const QString &scanned);
QString failedEvent(const QString &scanned);

} // namespace korva::workorders

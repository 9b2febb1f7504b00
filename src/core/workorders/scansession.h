#pragma once

#include "workorders/closewo.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The scans of one session of the scan window, for the list the clerk reads
// at a glance, and the closes that "Undo last close" can still take back.
namespace korva::workorders {

enum class SessionOutcome { Closed, AlreadyCompleted, NotFound, Failed, Reopened };

struct SessionEntry {
    QDateTime at;
    SessionOutcome outcome = SessionOutcome::Failed;
    QString scanned;            // as the scanner typed it, leading zeros kept
    ScannedWorkOrder workOrder; // number 0 when none was found
};

// A close made in this session that has not been taken back.
struct SessionClose {
    QString scanned;
    ScannedWorkOrder workOrder;
    QString closedAt; // Date_Closed as the scan wrote it
};

class ScanSession
{
public:
    // Records a scan's answer. Enter on an empty box is not a scan: false,
    // nothing recorded.
    bool record(const QString &scanned, const ScanResult &result, const QDateTime &at);
    // The close "Undo last close" applies to: the latest one not taken back.
    std::optional<SessionClose> lastClose() const;
    // The answer to undoing lastClose(): reopened, it is listed as such and
    // the close before it comes next; changed elsewhere, it can no longer be
    // taken back and is passed over; failed, it stays to be tried again.
    void undone(ReopenOutcome outcome, const QDateTime &at);

    // Oldest first.
    const QList<SessionEntry> &entries() const { return m_entries; }
    int count(SessionOutcome outcome) const;
    // "Closed 12 · Already completed 2 · Not found 1 · Failed 0 · Reopened 0"
    QString countsText() const;

private:
    QList<SessionEntry> m_entries;
    QList<SessionClose> m_closes;
};

// "closed", "already completed", "not found", "failed", "reopened".
QString outcomeText(SessionOutcome outcome);
// The number as scanned with the work order's own beside it: "0000000057 (57)";
// the scan alone when no work order was found.
QString scannedText(const SessionEntry &entry);
// "12 MAIN ST"; empty when none was found.
QString addressText(const ScannedWorkOrder &workOrder);
// "20 - Tree Crew B", the code alone when no crew has it, empty without one.
QString crewText(const ScannedWorkOrder &workOrder);

} // namespace korva::workorders

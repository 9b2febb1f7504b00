#include "workorders/scansession.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva::workorders {

namespace {

std::optional<SessionOutcome> sessionOutcome(ScanOutcome outcome)
{
    switch (outcome) {
    case ScanOutcome::Closed: return SessionOutcome::Closed;
    case ScanOutcome::AlreadyCompleted: return SessionOutcome::AlreadyCompleted;
    case ScanOutcome::NotFound: return SessionOutcome::NotFound;
    case ScanOutcome::Failed: return SessionOutcome::Failed;
    case ScanOutcome::NoNumber: break;
    }
    return std::nullopt;
}

} // namespace

bool ScanSession::record(const QString &scanned, const ScanResult &result, const QDateTime &at)
{
    const std::optional<SessionOutcome> outcome = sessionOutcome(result.outcome);
    if (!outcome)
        return false;
    SessionEntry entry{at, *outcome, scanned, {}};
    if (*outcome == SessionOutcome::Closed || *outcome == SessionOutcome::AlreadyCompleted)
        entry.workOrder = result.workOrder;
    m_entries.append(entry);
    if (*outcome == SessionOutcome::Closed)
        m_closes.append({scanned, result.workOrder, result.closedAt});
    return true;
}

std::optional<SessionClose> ScanSession::lastClose() const
{
    if (m_closes.isEmpty())
        return std::nullopt;
    return m_closes.last();
}

void ScanSession::undone(ReopenOutcome outcome, const QDateTime &at)
{
    if (m_closes.isEmpty() || outcome == ReopenOutcome::Failed)
        return;
    const SessionClose close = m_closes.takeLast();
    if (outcome == ReopenOutcome::Reopened)
        m_entries.append({at, SessionOutcome::Reopened, close.scanned, close.workOrder});
}

int ScanSession::count(SessionOutcome outcome) const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [outcome](const SessionEntry &e) { return e.outcome == outcome; }));
}

QString ScanSession::countsText() const
{
    const auto part = [this](const QString &name, SessionOutcome outcome) {
        return name + u' ' + QString::number(count(outcome));
    };
    return QStringList{part(u"Closed"_s, SessionOutcome::Closed),
                       part(u"Already completed"_s, SessionOutcome::AlreadyCompleted),
                       part(u"Not found"_s, SessionOutcome::NotFound),
                       part(u"Failed"_s, SessionOutcome::Failed),
                       part(u"Reopened"_s, SessionOutcome::Reopened)}
        .join(u" \u00b7 "_s);
}

QString outcomeText(SessionOutcome outcome)
{
    switch (outcome) {
    case SessionOutcome::Closed: return u"closed"_s;
    case SessionOutcome::AlreadyCompleted: return u"already completed"_s;
    case SessionOutcome::NotFound: return u"not found"_s;
    case SessionOutcome::Failed: return u"failed"_s;
    case SessionOutcome::Reopened: return u"reopened"_s;
    }
    return {};
}

QString scannedText(const SessionEntry &entry)
{
    if (entry.workOrder.number <= 0)
        return entry.scanned;
    return entry.scanned + u" ("_s + QString::number(entry.workOrder.number) + u')';
}

QString addressText(const ScannedWorkOrder &workOrder)
{
    if (workOrder.houseNumber.isEmpty() || workOrder.street.isEmpty())
        return workOrder.houseNumber + workOrder.street;
    return workOrder.houseNumber + u' ' + workOrder.street;
}

QString crewText(const ScannedWorkOrder &workOrder)
{
    if (!workOrder.crewCode)
        return {};
    const QString code = QString::number(*workOrder.crewCode);
    return workOrder.crewName.isEmpty() ? code : code + u" - "_s + workOrder.crewName;
}

} // namespace korva::workorders

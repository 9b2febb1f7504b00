#include "workorders/closewo.h"

#include "data/database.h"
#include "data/values.h"

#include <QSqlQuery>

#include <optional>

using namespace Qt::StringLiterals;

namespace korva::workorders {

namespace {

// The work-order number a scan holds: digits only, read as a number.
std::optional<qint64> scannedNumber(const QString &trimmed)
{
    for (const QChar ch : trimmed) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

ScanResult failed(const QString &scanned, const QString &error)
{
    return {ScanOutcome::Failed, failedEvent(scanned), error};
}

} // namespace

QString noNumberEvent()
{
    return u"NO Work Order Number entered"_s;
}

QString notFoundEvent(const QString &scanned)
{
    return u"Work Order # "_s + scanned + u" could not be found"_s;
}

QString alreadyCompletedEvent(const QString &scanned)
{
    return u"Work Order # "_s + scanned + u" was previously marked as COMPLETED"_s;
}

QString closedEvent(const QString &scanned)
{
    return u"Work Order # "_s + scanned + u" marked as COMPLETED"_s;
}

QString failedEvent(const QString &scanned)
{
    return u"Work Order # "_s + scanned + u" was NOT closed: the database could not be updated"_s;
}

ScanResult closeScannedWorkOrder(data::Database &korva, const QString &scanned,
                                 const QDateTime &now)
{
    const QString trimmed = scanned.trimmed();
    if (trimmed.isEmpty())
        return {ScanOutcome::NoNumber, noNumberEvent(), {}};
    const std::optional<qint64> number = scannedNumber(trimmed);
    if (!number)
        return {ScanOutcome::NotFound, notFoundEvent(scanned), {}};

    // The check and the write in one statement: of two scans of the same
    // work order, or a scan racing another window, only one closes it.
    data::SqlStatement close(u"UPDATE WorkOrders SET Completed=1,Date_Closed="_s);
    close.bind(data::dateTimeText(now))
        .add(u" WHERE WO_Number="_s)
        .bind(*number)
        .add(u" AND COALESCE(Completed,0)=0"_s);
    {
        QSqlQuery update = korva.exec(close);
        if (!update.isActive())
            return failed(scanned, korva.errorText());
        if (update.numRowsAffected() > 0)
            return {ScanOutcome::Closed, closedEvent(scanned), {}};
    }

    // Nothing changed: either no such work order or one closed before.
    data::SqlStatement lookup(u"SELECT Completed FROM WorkOrders WHERE WO_Number="_s);
    lookup.bind(*number);
    QSqlQuery found = korva.exec(lookup);
    if (!found.isActive())
        return failed(scanned, korva.errorText());
    if (!found.next())
        return {ScanOutcome::NotFound, notFoundEvent(scanned), {}};
    return {ScanOutcome::AlreadyCompleted, alreadyCompletedEvent(scanned), {}};
}

} // namespace korva::workorders

#include "workorders/closewo.h"

using namespace Qt::StringLiterals;

namespace korva::workorders {

std::optional<qint64> scannedNumber(const QString &scanned)
{
    const QString trimmed = scanned.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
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

QString unconfirmedEvent(const QString &scanned)
{
    return u"Work Order # "_s + scanned +
           u" not confirmed: check with the next scan or the history"_s;
}

QString failedEvent(const QString &scanned)
{
    return u"Work Order # "_s + scanned + u" was NOT closed: the database could not be updated"_s;
}

} // namespace korva::workorders

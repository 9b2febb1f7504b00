#include "workorders/workorderstore.h"

#include "data/audit.h"
#include "data/recordsource.h"
#include "data/statistics.h"
#include "data/values.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::workorders {

namespace {

ScanResult answer(ScanOutcome outcome, const QString &event, const QString &error = {})
{
    ScanResult result;
    result.outcome = outcome;
    result.event = event;
    result.error = error;
    return result;
}

ScanResult failed(const QString &scanned, const QString &error)
{
    return answer(ScanOutcome::Failed, failedEvent(scanned), error);
}

data::Result ran(data::Database &db, const data::SqlStatement &statement)
{
    return db.run(statement) ? data::Result::success() : data::Result::failure(db.errorText());
}

// A scanned work order with its crew's name (Crews.Code is unique, so the
// join gives one row at most).
data::SqlStatement scannedRow(qint64 number)
{
    data::SqlStatement select(
        u"SELECT WorkOrders.WO_Number,WorkOrders.Address_Num,WorkOrders.Street,"
        "WorkOrders.CrewCode,Crews.Description FROM WorkOrders "
        "LEFT JOIN Crews ON WorkOrders.CrewCode=Crews.Code WHERE WorkOrders.WO_Number="_s);
    select.bind(number);
    return select;
}

ScannedWorkOrder scannedOf(const QSqlQuery &row)
{
    ScannedWorkOrder found;
    found.number = row.value(0).toLongLong();
    found.houseNumber = row.value(1).toString().trimmed();
    found.street = row.value(2).toString().trimmed();
    found.crewCode = data::optionalInteger(row.value(3));
    found.crewName = row.value(4).toString().trimmed();
    return found;
}

// A stored number as printed and counted (data::nullToZero, then a text by
// its leading number).
StoredNumber storedNumber(const QVariant &value)
{
    StoredNumber stored{data::plainText(value), 0};
    const QVariant given = data::nullToZero(value);
    switch (given.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: stored.count = given.toDouble(); break;
    default: stored.count = data::val(given.toString()); break;
    }
    return stored;
}

// Matches on one street from which its walk in order comes first.
constexpr qint64 kStreetWalkFrom = 128;

} // namespace

void WorkOrderStore::planScan(WorkOrderCriteria *criteria)
{
    if (!canScanInOrder(*criteria))
        return;
    // A server plans its own reads; the walk is SQLite's. Only a search in
    // number order needs its lowest number there, or the server's planner
    // reads every older work order first.
    if (m_korva.engine() != data::Engine::SQLite) {
        if (criteria->order != WorkOrderOrder::Number ||
            criteria->location.extent != AddressExtent::AllStreets)
            return;
        QSqlQuery span = m_korva.exec(workOrderDateSpan(*criteria, 1));
        if (span.isActive() && span.next() && !span.value(1).isNull()) {
            criteria->boundNumbers = true;
            criteria->firstNumber = span.value(1).toLongLong();
        }
        return;
    }
    // The work orders the walk would pass over: those not completed, or all;
    // on one street only the street's, which lie together in the index and
    // are passed over cheaply: the walk wins once a few screens match.
    const qint64 enough =
        criteria->location.extent != AddressExtent::AllStreets
            ? kStreetWalkFrom
            : data::walkFrom(m_analysed.of(m_korva, criteria->includeCompleted
                                                        ? u"ixWorkOrdersStartState"_s
                                                        : u"ixWorkOrdersOpenStart"_s));
    QSqlQuery span = m_korva.exec(workOrderDateSpan(*criteria, enough));
    if (span.isActive() && span.next() && span.value(0).toLongLong() >= enough) {
        criteria->scanInOrder = true;
        if (!span.value(1).isNull())
            criteria->firstNumber = span.value(1).toLongLong();
    }
}

data::Result WorkOrderStore::remove(qint64 number)
{
    data::SqlStatement remove(u"DELETE FROM WorkOrders WHERE "_s + column::number + u'=');
    remove.bind(number);
    return ran(m_korva, remove);
}

WorkOrderStore::MarkResult WorkOrderStore::markCompleted(qint64 number, bool seenCompleted,
                                                         bool completed, const QDateTime &now)
{
    data::SqlStatement mark(u"UPDATE WorkOrders SET Completed="_s);
    mark.bind(completed ? 1 : 0).add(u",Date_Closed="_s);
    if (completed)
        mark.bind(data::dateTimeText(now));
    else
        mark.add(u"NULL"_s);
    mark.add(u" WHERE "_s + column::number + u'=').bind(number);
    mark.add(seenCompleted ? u" AND Completed"_s : u" AND (Completed IS NULL OR NOT Completed)"_s);
    QSqlQuery update = m_korva.exec(mark);
    if (!update.isActive())
        return {Marked::Failed, m_korva.errorText()};
    return {update.numRowsAffected() > 0 ? Marked::Done : Marked::Changed, {}};
}

bool WorkOrderStore::changeScanned(ScanChange change, qint64 number, const QString &closedAt,
                                   bool *changed)
{
    const bool close = change == ScanChange::Close;
    if (m_korva.engine() == data::Engine::PostgreSQL) {
        // The server's own function makes the same conditional statement and
        // records it as a scan (or its undo): a desk's session cannot mark
        // changes of its own so.
        data::SqlStatement call(close ? u"SELECT korva_close_scanned("_s
                                      : u"SELECT korva_reopen_scanned("_s);
        call.bind(number).add(u", "_s).bind(closedAt).add(u")"_s);
        QSqlQuery query = m_korva.exec(call);
        if (!query.isActive())
            return false;
        *changed = query.next() && query.value(0).toBool();
        return true;
    }
    const data::audit::ViaScope via(m_korva, close ? u"scan"_s : u"undo of a scan"_s);
    data::SqlStatement update(u"UPDATE WorkOrders SET Completed="_s);
    if (close) {
        update.bind(1)
            .add(u",Date_Closed="_s)
            .bind(closedAt)
            .add(u" WHERE "_s + column::number + u'=')
            .bind(number)
            .add(u" AND (Completed IS NULL OR NOT Completed)"_s);
    } else {
        update.bind(0)
            .add(u",Date_Closed=NULL WHERE WO_Number="_s)
            .bind(number)
            .add(u" AND Completed AND Date_Closed="_s)
            .bind(closedAt);
    }
    QSqlQuery query = m_korva.exec(update);
    if (!query.isActive())
        return false;
    *changed = query.numRowsAffected() > 0;
    return true;
}

ScanResult WorkOrderStore::closeScanned(const QString &scanned, const QDateTime &now)
{
    const QString trimmed = scanned.trimmed();
    if (trimmed.isEmpty())
        return answer(ScanOutcome::NoNumber, noNumberEvent());
    const std::optional<qint64> number = scannedNumber(trimmed);
    if (!number)
        return answer(ScanOutcome::NotFound, notFoundEvent(scanned));

    // The check and the write in one statement: of two scans of the same
    // work order, or a scan racing another window, only one closes it.
    const QString closedAt = data::dateTimeText(now);
    bool closed = false;
    if (!changeScanned(ScanChange::Close, *number, closedAt, &closed)) {
        ScanResult result = failed(scanned, m_korva.errorText());
        if (m_korva.lastWriteUnconfirmed()) {
            result.unconfirmed = true;
            result.event = unconfirmedEvent(scanned);
        }
        return result;
    }
    if (closed) {
        ScanResult result = answer(ScanOutcome::Closed, closedEvent(scanned));
        result.closedAt = closedAt;
        result.workOrder.number = *number;
        // Only for the clerk's list: a failed read leaves the close as it is.
        QSqlQuery found = m_korva.exec(scannedRow(*number));
        if (found.next())
            result.workOrder = scannedOf(found);
        return result;
    }

    // Nothing changed: either no such work order or one closed before.
    QSqlQuery found = m_korva.exec(scannedRow(*number));
    if (!found.isActive())
        return failed(scanned, m_korva.errorText());
    if (!found.next())
        return answer(ScanOutcome::NotFound, notFoundEvent(scanned));
    ScanResult result = answer(ScanOutcome::AlreadyCompleted, alreadyCompletedEvent(scanned));
    result.workOrder = scannedOf(found);
    return result;
}

ReopenResult WorkOrderStore::reopenClosed(qint64 number, const QString &closedAt)
{
    bool reopened = false;
    if (!changeScanned(ScanChange::Reopen, number, closedAt, &reopened))
        return {ReopenOutcome::Failed, m_korva.errorText()};
    return {reopened ? ReopenOutcome::Reopened : ReopenOutcome::Changed, {}};
}

std::unique_ptr<data::RecordSource> WorkOrderStore::editorSource()
{
    return std::make_unique<data::RecordSource>(&m_korva, u"WorkOrders"_s, column::number);
}

bool WorkOrderStore::openWorkOrder(data::RecordSource &source, qint64 number)
{
    return source.openKey(number);
}

bool WorkOrderStore::openForAdding(data::RecordSource &source)
{
    // No work order has a negative number.
    data::SqlStatement none(u"SELECT * FROM WorkOrders WHERE "_s + column::number + u'=');
    none.bind(-999);
    return source.open(none);
}

data::SqlStatement WorkOrderStore::crewItems()
{
    return data::SqlStatement(u"SELECT Code,Description,((CASE WHEN Code>=0 THEN ' ' ELSE '' END)"
                              " || Code || ' - ' || Description) AS ItemData FROM Crews "
                              "ORDER BY Code"_s);
}

data::SqlStatement WorkOrderStore::ofComplaint(qint64 complaintId)
{
    const QStringList listed = {column::number,    column::houseNumber, column::street,
                                column::startDate, column::duration,    column::priority,
                                column::crewCode,  column::completed};
    data::SqlStatement select(u"SELECT "_s + listed.join(u',') + u" FROM WorkOrders WHERE "_s +
                              column::complaintNumber + u'=');
    // ComplaintNumber is a text column.
    select.bind(QString::number(complaintId)).add(u" ORDER BY "_s + column::number);
    return select;
}

data::Result WorkOrderStore::readPrinted(qint64 number, const QStringList &flagColumns,
                                         std::optional<PrintedWorkOrder> *printed)
{
    *printed = std::nullopt;
    // The columns are named, so that an older KORVA.MDB with more or fewer
    // other columns prints alike.
    QString columns = u"SELECT WorkOrders.WO_Number,WorkOrders.Priority,"
                      "WorkOrders.ComplaintNumber,WorkOrders.StartDate,WorkOrders.Duration,"
                      "WorkOrders.NumberStaff,WorkOrders.Address_Num,WorkOrders.Street,"
                      "WorkOrders.NMI,WorkOrders.CrewCode,WorkOrders.PELO_IDs,"
                      "WorkOrders.WO_Note"_s;
    for (const QString &column : flagColumns)
        columns += u",WorkOrders."_s + column;
    // The priority with its name, when the table names it (one line even
    // if a code were listed twice).
    columns += u",(SELECT MIN(Priority.Code || ' - ' || Priority.Description) FROM Priority "
               "WHERE (Priority.Code || '')=TRIM(WorkOrders.Priority)) AS PriorityName"_s;
    data::SqlStatement select(columns + u",Crews.Code AS CrewOnFile,Crews.Description "
                                        "FROM WorkOrders "
                                        "LEFT JOIN Crews ON WorkOrders.CrewCode=Crews.Code "
                                        "WHERE WorkOrders.WO_Number="_s);
    select.bind(number);
    QSqlQuery query = m_korva.exec(select);
    if (!query.isActive())
        return data::Result::failure(m_korva.errorText());
    if (!query.next())
        return data::Result::success();
    PrintedWorkOrder row;
    row.number = query.value(0).toLongLong();
    row.priority = data::plainText(query.value(1));
    row.complaintNumber = data::plainText(query.value(2));
    row.startDate = data::toDateTime(query.value(3));
    row.duration = storedNumber(query.value(4));
    row.numberStaff = storedNumber(query.value(5));
    row.houseNumber = data::plainText(query.value(6));
    row.street = data::plainText(query.value(7));
    row.nmi = data::plainText(query.value(8));
    row.crewCode = data::plainText(query.value(9));
    row.peloIds = query.value(10).toString();
    row.note = query.value(11).toString();
    int at = 12;
    for (const QString &column : flagColumns)
        row.flags.insert(column, query.value(at++).toLongLong() != 0);
    if (const QVariant name = query.value(at++); !name.isNull())
        row.priorityName = data::plainText(name);
    row.crewOnFile = !query.value(at++).isNull();
    row.crewName = data::plainText(query.value(at));
    *printed = row;
    return data::Result::success();
}

data::Result WorkOrderStore::readPlace(qint64 number, std::optional<WorkOrderPlace> *place)
{
    *place = std::nullopt;
    const QStringList read = {column::number, column::street, column::houseNumber,
                              column::complaintNumber};
    data::SqlStatement select(u"SELECT "_s + read.join(u',') + u" FROM WorkOrders WHERE "_s +
                              column::number + u'=');
    select.bind(number);
    QSqlQuery query = m_korva.exec(select);
    if (!query.isActive())
        return data::Result::failure(m_korva.errorText());
    if (query.next())
        *place = WorkOrderPlace{query.value(0).toLongLong(), query.value(1).toString(),
                                query.value(2).toString(), query.value(3).toString()};
    return data::Result::success();
}

} // namespace korva::workorders

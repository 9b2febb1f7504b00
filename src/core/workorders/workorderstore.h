#pragma once

#include "data/database.h"
#include "data/result.h"
#include "data/statistics.h"
#include "workorders/closewo.h"
#include "workorders/workorderquery.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace korva::data {
class RecordSource;
}

namespace korva::workorders {

// Every statement about work orders in KORVA.MDB, over a connection the
// caller owns. Failures come back as data::Result with the engine's reason.
class WorkOrderStore
{
public:
    explicit WorkOrderStore(data::Database &korva) : m_korva(korva) {}

    // Marks the search to walk its order's index when enough work orders
    // start within its dates (WorkOrderCriteria::scanInOrder), or on a server
    // bounds a search in number order by its lowest number (boundNumbers). A
    // count that fails leaves the search as it was: it only costs time.
    void planScan(WorkOrderCriteria *criteria);

    data::Result remove(const QVariant &number);

    // What marking a work order completed or not completed by hand came to.
    enum class Marked {
        Done,    // written
        Changed, // no longer as the clerk saw it (or gone): nothing written
        Failed,  // the database could not be written (error says why)
    };
    struct MarkResult {
        Marked outcome = Marked::Failed;
        QString error;
    };
    // Marks a work order completed (closed at the moment given) or not
    // completed (Date_Closed Null), as the editor's box and the list's
    // right-click do: written only while it is still as the clerk saw it
    // (completed or not), in one statement, so a close by scan at another
    // desk meanwhile is never undone unseen.
    MarkResult markCompleted(qint64 number, bool seenCompleted, bool completed,
                             const QDateTime &now);

    // Closes the work order whose number the scanned text holds, compared
    // as a number ("0000057" is work order 57): Completed becomes true and
    // Date_Closed the moment given. A work order is closed at most once: the
    // check and the write are one statement, so a repeated scan, or another
    // window closing it meanwhile, is answered as already completed and
    // changes nothing.
    // Closed and AlreadyCompleted also carry the work order's number,
    // address and crew.
    ScanResult closeScanned(const QString &scanned, const QDateTime &now);
    // Undoes a close by scan: Completed back to No and Date_Closed to Null,
    // only while the work order is still completed with the closedAt the
    // scan wrote (ScanResult::closedAt). One conditional statement, so a
    // change from another desk in between is never overwritten (Changed).
    ReopenResult reopenClosed(qint64 number, const QString &closedAt);

    // The editor's record source on the WorkOrders table, not opened yet.
    std::unique_ptr<data::RecordSource> editorSource();
    // Opens it on one work order (no row when none has the number). False
    // on a read error, which the source's errorText() names.
    static bool openWorkOrder(data::RecordSource &source, const QVariant &number);
    // Opens it on no work order, ready for a new one (addNew()).
    static bool openForAdding(data::RecordSource &source);
    // Code, Description and ItemData of every crew, in code order; ItemData
    // shows a crew's number with the blank that str() puts before a
    // positive number.
    static data::SqlStatement crewItems();

    // The work orders of a complaint, by number (the complaint editor's grid).
    static data::SqlStatement ofComplaint(const QVariant &complaintId);

    // One work order as the printed form reads it: the form's columns, the
    // Yes/No columns named (in their order), the crew's Description, and
    // CrewOnFile, which is Null when no crew has the work order's code.
    // None when no work order has the number.
    data::Result readPrinted(int number, const QStringList &flagColumns,
                             std::optional<QSqlRecord> *row);

    // One work order as the editor's opener hands it over: WO_Number,
    // Street, Address_Num and ComplaintNumber. None when no work order has
    // the number.
    data::Result readPlace(qint64 number, std::optional<QSqlRecord> *row);

private:
    enum class ScanChange { Close, Reopen };
    // Closes an open work order, or reopens one still closed at closedAt,
    // in one conditional statement; *changed tells whether it did. False on
    // a database error (errorText() of the connection).
    bool changeScanned(ScanChange change, qint64 number, const QString &closedAt, bool *changed);

    data::Database &m_korva;
    data::AnalysedRows m_analysed;
};

} // namespace korva::workorders

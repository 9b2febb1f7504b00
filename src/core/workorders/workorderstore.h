#pragma once

#include "data/database.h"
#include "data/result.h"
#include "data/statistics.h"
#include "workorders/closewo.h"
#include "workorders/workorderquery.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace korva::data {
class RecordSource;
}

// The columns of the WorkOrders table, named once: the store's SQL and the
// windows' bound controls, grids and record sources use these.
namespace korva::workorders::column {
inline const QString number = QStringLiteral("WO_Number");
inline const QString complaintNumber = QStringLiteral("ComplaintNumber");
inline const QString street = QStringLiteral("Street");
inline const QString houseNumber = QStringLiteral("Address_Num");
inline const QString nmi = QStringLiteral("NMI");
inline const QString priority = QStringLiteral("Priority");
inline const QString crewCode = QStringLiteral("CrewCode");
inline const QString startDate = QStringLiteral("StartDate");
inline const QString duration = QStringLiteral("Duration");
inline const QString numberStaff = QStringLiteral("NumberStaff");
inline const QString completed = QStringLiteral("Completed");
inline const QString dateClosed = QStringLiteral("Date_Closed");
inline const QString reinspectDate = QStringLiteral("ReinspectDate");
inline const QString stormDamage = QStringLiteral("IsStormDamage");
inline const QString peloIds = QStringLiteral("PELO_IDs");
inline const QString note = QStringLiteral("WO_Note");
inline const QString localId = QStringLiteral("Local_ID");
// The Yes/No columns of the work types and of the equipment, in the order
// the editor shows them.
inline const QStringList workTypes = {
    QStringLiteral("Prune"),      QStringLiteral("Remove"),     QStringLiteral("Plant"),
    QStringLiteral("StumpGrind"), QStringLiteral("Fertilize"),  QStringLiteral("Mulch"),
    QStringLiteral("CableBrace"), QStringLiteral("OtherTask1"), QStringLiteral("OtherTask2")};
inline const QStringList equipment = {
    QStringLiteral("Chipper"),      QStringLiteral("Crew"),
    QStringLiteral("StumpGrinder"), QStringLiteral("DumpTruck"),
    QStringLiteral("AerialLift"),   QStringLiteral("PoliceDetail"),
    QStringLiteral("OverheadWire"), QStringLiteral("Overhead_Other"),
    QStringLiteral("Contract"),     QStringLiteral("Other_Equip")};
} // namespace korva::workorders::column

namespace korva::workorders {

// A number column as a page prints and counts it: its text as stored (empty
// when Null, a number without trailing zeros), and its count (0 when Null or
// empty; a text counts by its leading number).
struct StoredNumber {
    QString text;
    double count = 0;
};

// One work order as the printed form reads it. Text columns come as stored
// (empty when Null); the crew code too, as an older or hand-edited file may
// hold text there.
struct PrintedWorkOrder {
    qint64 number = 0;
    QString priority;
    // "2 - Medium" when the Priority table names the code.
    std::optional<QString> priorityName;
    QString complaintNumber;
    QDateTime startDate; // invalid when none
    // Work days and staff.
    StoredNumber duration;
    StoredNumber numberStaff;
    QString houseNumber;
    QString street;
    QString nmi;
    QString crewCode;
    // Whether a crew has the code, and its name.
    bool crewOnFile = false;
    QString crewName;
    QString peloIds;
    QString note;
    // The Yes/No columns asked for, by name.
    QHash<QString, bool> flags;
};

// One work order as the editor's opener hands it over.
struct WorkOrderPlace {
    qint64 number = 0;
    QString street;
    QString houseNumber;
    QString complaintNumber; // as WorkOrders.ComplaintNumber keeps it: text
};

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

    data::Result remove(qint64 number);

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
    static bool openWorkOrder(data::RecordSource &source, qint64 number);
    // Opens it on no work order, ready for a new one (addNew()).
    static bool openForAdding(data::RecordSource &source);
    // Code, Description and ItemData of every crew, in code order; ItemData
    // shows a crew's number with the blank that str() puts before a
    // positive number.
    static data::SqlStatement crewItems();

    // The work orders of a complaint, by number (the complaint editor's grid).
    static data::SqlStatement ofComplaint(qint64 complaintId);

    // One work order as the printed form reads it, with the Yes/No columns
    // named. None when no work order has the number.
    data::Result readPrinted(qint64 number, const QStringList &flagColumns,
                             std::optional<PrintedWorkOrder> *printed);

    // One work order as the editor's opener hands it over. None when no work
    // order has the number.
    data::Result readPlace(qint64 number, std::optional<WorkOrderPlace> *place);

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

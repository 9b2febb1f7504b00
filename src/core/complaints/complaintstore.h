#pragma once

#include "complaints/complaintquery.h"
#include "data/database.h"
#include "data/result.h"
#include "data/statistics.h"

#include <QDateTime>
#include <QList>
#include <memory>
#include <optional>

namespace korva::data {
class RecordSource;
}

namespace korva::complaints {

// What the status dialog shows and changes of one complaint, as stored.
struct ComplaintStatus {
    qint64 complaintId = 0;
    QString addressNum;
    QString street;
    std::optional<QString> status; // none: stored without one
    // None: Null. An invalid moment: something stored that is no date (shown
    // as none, but still told apart from Null when saving).
    std::optional<QDateTime> inspectionDate;
    std::optional<QDateTime> lastUpdated;
};

// An open complaint at or near an address, as the editor lists it while a
// new complaint is typed.
struct NearbyComplaint {
    qint64 complaintId = 0;
    std::optional<QDateTime> complaintDate; // none: undated
    std::optional<QString> status;          // none: stored without one
    QString street;
    QString addressNum;
    QString description;
};

// Whether two house numbers lie within `span` of each other: their leading
// numbers are compared ("12A" is 12); a number without a leading number
// matches only itself (letter case aside).
bool houseNumbersNear(const QString &a, const QString &b, int span);

// Every statement about complaints in KORVA.MDB, over a connection the
// caller owns. Failures come back as data::Result with the engine's reason.
class ComplaintStore
{
public:
    explicit ComplaintStore(data::Database &korva) : m_korva(korva) {}

    // The search list's rows (the grid runs the statement); nothing for an
    // address range without a street.
    static std::optional<data::SqlStatement> searchStatement(const ComplaintCriteria &criteria);
    // How many complaints a search finds and a number no higher than the
    // lowest Complaint_ID among them (none when none, or when no bound is needed).
    data::Result countSearch(const ComplaintCriteria &criteria, qint64 *found,
                             std::optional<qint64> *firstNumber);
    // Whether a search that finds `found` complaints shows its first screen
    // sooner by walking its order's index (ComplaintCriteria::scanInOrder).
    bool walksInOrder(const ComplaintCriteria &criteria, qint64 found);
    // Whether a search in number order is bounded by its lowest number
    // without a walk (ComplaintCriteria::boundNumbers): on a server.
    bool boundsNumbers() const { return m_korva.engine() == data::Engine::PostgreSQL; }

    data::Result remove(qint64 complaintId);

    // The open complaints (a status other than 1, 2 and 5, or none) on the
    // street whose house number is within `span` of addressNum, newest first,
    // at most `limit`, without the complaint `except` (none: none left out).
    data::Result openNear(const QString &street, const QString &addressNum,
                          std::optional<qint64> except, QList<NearbyComplaint> *found, int span = 4,
                          int limit = 20);

    // The editor's record source on the Complaints table, not opened yet.
    std::unique_ptr<data::RecordSource> editorSource();
    // Opens it on one complaint (no row when none has the number). False on
    // a read error, which the source's errorText() names.
    static bool openComplaint(data::RecordSource &source, qint64 complaintId);
    // Opens it on no complaint, ready for a new one (addNew()).
    static bool openForAdding(data::RecordSource &source);

    // The status dialog's fields of one complaint; none when no complaint
    // has the number.
    data::Result readStatus(qint64 complaintId, std::optional<ComplaintStatus> *read);
    // Sets the status code (none keeps the stored one) and the inspection
    // date (none clears it) and stamps LastUpdated with now. Only what
    // differs from `read` is written, so a field left as it was keeps
    // whatever was stored meanwhile.
    data::Result saveStatus(const ComplaintStatus &read, std::optional<int> code,
                            const std::optional<QDateTime> &inspected, const QDateTime &now);

private:
    data::Database &m_korva;
    data::AnalysedRows m_analysed;
};

} // namespace korva::complaints

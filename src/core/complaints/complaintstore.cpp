#include "complaints/complaintstore.h"

#include "data/recordsource.h"
#include "data/statistics.h"
#include "data/values.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::complaints {

namespace {

// A stored text; none for Null.
std::optional<QString> textOrNone(const QVariant &stored)
{
    if (stored.isNull())
        return std::nullopt;
    return stored.toString();
}

// A stored moment; none for Null, an invalid moment for what is no date.
std::optional<QDateTime> momentOrNone(const QVariant &stored)
{
    if (stored.isNull())
        return std::nullopt;
    return data::toDateTime(stored);
}

// Whether a moment would be stored as it is: none only equals none, and
// moments compare to the second, as their stored text does.
bool sameMoment(const std::optional<QDateTime> &before, const std::optional<QDateTime> &after)
{
    if (!before || !after)
        return !before && !after;
    return before->isValid() && after->isValid() &&
           data::dateTimeText(*before) == data::dateTimeText(*after);
}

// What a text or a moment is stored as: none as Null.
QVariant storedText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

QVariant storedMoment(const std::optional<QDateTime> &moment)
{
    return storedText(moment ? std::optional<QString>(data::dateTimeText(*moment)) : std::nullopt);
}

// Runs one write; the engine's reason when it fails.
data::Result written(data::Database &db, const data::SqlStatement &write)
{
    if (!db.run(write))
        return data::Result::failure(db.errorText());
    return data::Result::success();
}

// The number a house number starts with (blanks before it skipped), or none.
std::optional<qint64> leadingNumber(const QString &houseNumber)
{
    const QString text = houseNumber.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
        ++digits;
    // Ten digits fit the column; more than a house ever has still compares.
    if (digits == 0 || digits > 18)
        return std::nullopt;
    return text.left(digits).toLongLong();
}

} // namespace

bool houseNumbersNear(const QString &a, const QString &b, int span)
{
    const std::optional<qint64> first = leadingNumber(a);
    const std::optional<qint64> second = leadingNumber(b);
    if (first && second)
        return qAbs(*first - *second) <= span;
    if (first || second)
        return false;
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<data::SqlStatement> ComplaintStore::searchStatement(const ComplaintCriteria &criteria)
{
    return buildComplaintQuery(criteria);
}

data::Result ComplaintStore::countSearch(const ComplaintCriteria &criteria, qint64 *found,
                                         std::optional<qint64> *firstNumber)
{
    *found = 0;
    *firstNumber = std::nullopt;
    const std::optional<data::SqlStatement> count = buildComplaintCount(criteria);
    if (!count)
        return data::Result::success();
    QSqlQuery counted = m_korva.exec(*count);
    if (!counted.isActive() || !counted.next())
        return data::Result::failure(m_korva.errorText());
    *found = counted.value(0).toLongLong();
    if (!counted.value(1).isNull())
        *firstNumber = counted.value(1).toLongLong();
    return data::Result::success();
}

bool ComplaintStore::walksInOrder(const ComplaintCriteria &criteria, qint64 found)
{
    // Few matches sort quickly whatever the total: no statistics needed. A
    // server plans its own reads; the walk is SQLite's.
    if (!data::walkInOrder(found, -1) || m_korva.engine() != data::Engine::SQLite)
        return false;
    // The complaints a walk would pass over: those of the status searched for.
    QString index = u"ixComplaintsDate"_s;
    if (criteria.status == StatusFilter::Open)
        index = u"ixComplaintsOpenNumber"_s;
    else if (criteria.status == StatusFilter::NeedsWO)
        index = u"ixComplaintsNeedsWONumber"_s;
    return data::walkInOrder(found, m_analysed.of(m_korva, index));
}

data::Result ComplaintStore::remove(qint64 complaintId)
{
    data::SqlStatement remove(u"DELETE FROM Complaints WHERE Complaint_ID="_s);
    remove.bind(complaintId);
    return written(m_korva, remove);
}

data::Result ComplaintStore::openNear(const QString &street, const QString &addressNum,
                                      std::optional<qint64> except, QList<NearbyComplaint> *found,
                                      int span, int limit)
{
    found->clear();
    // One street's open complaints are few: the house numbers, text on both
    // engines, are compared here rather than in SQL. Undated ones go last on
    // both engines.
    data::SqlStatement select(u"SELECT Complaint_ID,Complaint_Date,Status,Street,Address_Num,"
                              "Description FROM Complaints WHERE Street="_s);
    select.bind(street);
    select.add(u" AND (Status IS NULL OR Status NOT IN ("_s)
        .bind(u"1"_s)
        .add(u","_s)
        .bind(u"2"_s)
        .add(u","_s)
        .bind(u"5"_s)
        .add(u"))"_s);
    if (except)
        select.add(u" AND Complaint_ID<>"_s).bind(*except);
    select.add(u" ORDER BY CASE WHEN Complaint_Date IS NULL THEN 1 ELSE 0 END,"
               "Complaint_Date DESC,Complaint_ID DESC"_s);
    QSqlQuery rows = m_korva.exec(select);
    if (!rows.isActive())
        return data::Result::failure(m_korva.errorText());
    while (found->size() < limit && rows.next()) {
        if (!houseNumbersNear(rows.value(4).toString(), addressNum, span))
            continue;
        found->append(NearbyComplaint{rows.value(0).toLongLong(), momentOrNone(rows.value(1)),
                                      textOrNone(rows.value(2)), rows.value(3).toString(),
                                      rows.value(4).toString(), rows.value(5).toString()});
    }
    return data::Result::success();
}

std::unique_ptr<data::RecordSource> ComplaintStore::editorSource()
{
    return std::make_unique<data::RecordSource>(&m_korva, table, column::id);
}

bool ComplaintStore::openComplaint(data::RecordSource &source, qint64 complaintId)
{
    return source.openKey(complaintId);
}

bool ComplaintStore::openForAdding(data::RecordSource &source)
{
    // Complaint_ID 0 is never given out.
    data::SqlStatement none(u"SELECT * FROM Complaints WHERE Complaint_ID="_s);
    none.bind(0);
    return source.open(none);
}

data::Result ComplaintStore::readStatus(qint64 complaintId, std::optional<ComplaintStatus> *read)
{
    *read = std::nullopt;
    data::SqlStatement select(u"SELECT Complaint_ID,Address_Num,Street,Status,Inspection_Date,"
                              "LastUpdated FROM Complaints WHERE Complaint_ID="_s);
    select.bind(complaintId);
    QSqlQuery row = m_korva.exec(select);
    if (!row.isActive())
        return data::Result::failure(m_korva.errorText());
    if (row.next())
        *read = ComplaintStatus{row.value(0).toLongLong(),  row.value(1).toString(),
                                row.value(2).toString(),    textOrNone(row.value(3)),
                                momentOrNone(row.value(4)), momentOrNone(row.value(5))};
    return data::Result::success();
}

data::Result ComplaintStore::saveStatus(const ComplaintStatus &read, std::optional<int> code,
                                        const std::optional<QDateTime> &inspected,
                                        const QDateTime &now)
{
    const std::optional<QString> status = code ? QString::number(*code) : read.status;
    const std::optional<QDateTime> stamp = now;
    const struct {
        const QString &column;
        bool same;
        QVariant after;
    } fields[] = {{column::status, status == read.status, storedText(status)},
                  {column::inspectionDate, sameMoment(read.inspectionDate, inspected),
                   storedMoment(inspected)},
                  {column::lastUpdated, sameMoment(read.lastUpdated, stamp), storedMoment(stamp)}};

    data::SqlStatement update(u"UPDATE Complaints SET "_s);
    bool changed = false;
    for (const auto &field : fields) {
        if (field.same)
            continue;
        update.add((changed ? u","_s : QString()) + field.column + u"="_s).bind(field.after);
        changed = true;
    }
    if (!changed)
        return data::Result::success();
    update.add(u" WHERE Complaint_ID="_s).bind(read.complaintId);
    return written(m_korva, update);
}

} // namespace korva::complaints

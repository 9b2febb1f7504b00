#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace korva::reports {

// Open complaints by their age in whole days (today minus Complaint_Date).
struct AgeBand {
    QString label;
    int fromDays = 0;
    int toDays = -1; // -1: no upper end
    qint64 count = 0;
    QDate oldest; // the earliest Complaint_Date of the band's complaints
};

// The work orders not completed of one crew, and how many of them are overdue.
struct CrewLoad {
    std::optional<qint64> code; // none for work orders without a crew
    QString name;               // "code - description", or the code alone when not on file
    qint64 open = 0;
    qint64 overdue = 0;
    QDate firstStart; // the earliest and latest StartDate among the open ones
    QDate lastStart;
};

struct MonthCount {
    QDate month; // its first day
    qint64 complaints = 0;
    qint64 completed = 0;
};

// The median of whole days from complaint to closing, of one crew in one quarter.
struct MedianDays {
    std::optional<qint64> crewCode; // none for work orders without a crew
    QString crew;
    QString quarter; // "2025-Q4"
    double days = 0;
    qint64 workOrders = 0;
};

struct DashboardFigures {
    QDate today;
    QList<AgeBand> ages;
    QList<CrewLoad> crews;
    QList<MonthCount> months; // oldest first, the current month last
    QList<MedianDays> medians;
};

// The office dashboard's figures, counted by the database engine.
class DashboardStore
{
public:
    explicit DashboardStore(data::Database &korva) : m_korva(korva) {}

    // The four bands, counts zero.
    static QList<AgeBand> ageBands();
    // The first of the 24 months that end with today's.
    static QDate firstMonth(const QDate &today);
    // The first day of the eight quarters that end with today's.
    static QDate firstQuarter(const QDate &today);

    data::Result openComplaintsByAge(const QDate &today, QList<AgeBand> *bands);
    data::Result workOrdersByCrew(const QDate &today, QList<CrewLoad> *crews);
    data::Result monthlyCounts(const QDate &today, QList<MonthCount> *months);
    data::Result medianDays(const QDate &today, QList<MedianDays> *medians);
    // All of them.
    data::Result read(const QDate &today, DashboardFigures *figures);

private:
    data::Database &m_korva;
};

} // namespace korva::reports

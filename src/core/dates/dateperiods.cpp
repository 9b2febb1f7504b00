#include "dates/dateperiods.h"

using namespace Qt::StringLiterals;

namespace korva {

QDate MonthStart(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QDate MonthEnd(const QDate &date)
{
    return QDate(date.year(), date.month(), date.daysInMonth());
}

namespace {
// 0 for January to March, 1 for April to June, ...
int quarterIndex(const QDate &date)
{
    return (date.month() - 1) / 3;
}
} // namespace

QDate QuarterStart(const QDate &date)
{
    return QDate(date.year(), quarterIndex(date) * 3 + 1, 1);
}

QDate QuarterEnd(const QDate &date)
{
    return QuarterStart(date).addMonths(3).addDays(-1);
}

QDate YearStart(const QDate &date)
{
    return QDate(date.year(), 1, 1);
}

QDate YearEnd(const QDate &date)
{
    return QDate(date.year(), 12, 31);
}

QDate LastMonthEnd(const QDate &date)
{
    return MonthStart(date).addDays(-1);
}

QDate LastMonthStart(const QDate &date)
{
    return MonthStart(LastMonthEnd(date));
}

QDate LastQuarterStart(const QDate &date)
{
    return QuarterStart(date).addMonths(-3);
}

QDate LastQuarterEnd(const QDate &date)
{
    return QuarterStart(date).addDays(-1);
}

QDate LastYearStart(const QDate &date)
{
    return QDate(date.year() - 1, 1, 1);
}

QDate LastYearEnd(const QDate &date)
{
    return QDate(date.year() - 1, 12, 31);
}

QStringList datePresetNames()
{
    return {u"Custom Date"_s,   u"Current Month"_s,   u"Current Quarter"_s, u"Current Year"_s,
            u"Month to Date"_s, u"Quarter to Date"_s, u"Year to Date"_s,    u"Last Month"_s,
            u"Last Quarter"_s,  u"Last Year"_s};
}

std::optional<DateRange> datePresetRange(int index, const QDate &today)
{
    switch (index) {
    case 1: return DateRange{MonthStart(today), MonthEnd(today)};
    case 2: return DateRange{QuarterStart(today), QuarterEnd(today)};
    case 3: return DateRange{YearStart(today), YearEnd(today)};
    case 4: return DateRange{MonthStart(today), today};
    case 5: return DateRange{QuarterStart(today), today};
    case 6: return DateRange{YearStart(today), today};
    case 7: return DateRange{LastMonthStart(today), LastMonthEnd(today)};
    case 8: return DateRange{LastQuarterStart(today), LastQuarterEnd(today)};
    case 9: return DateRange{LastYearStart(today), LastYearEnd(today)};
    default: return std::nullopt;
    }
}

} // namespace korva

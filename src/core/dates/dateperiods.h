#pragma once

#include <QDate>
#include <QStringList>
#include <optional>

namespace korva {

// Calendar periods around a date. Only the calendar day counts, never a time.
QDate MonthStart(const QDate &date);
QDate MonthEnd(const QDate &date);
QDate QuarterStart(const QDate &date);
QDate QuarterEnd(const QDate &date);
QDate YearStart(const QDate &date);
QDate YearEnd(const QDate &date);
QDate LastMonthStart(const QDate &date);
QDate LastMonthEnd(const QDate &date);
QDate LastQuarterStart(const QDate &date);
QDate LastQuarterEnd(const QDate &date);
QDate LastYearStart(const QDate &date);
QDate LastYearEnd(const QDate &date);

struct DateRange {
    QDate begin;
    QDate end;
    bool operator==(const DateRange &) const = default;
};

// The entries of every date-preset list ("Custom Date" first), in list order.
QStringList datePresetNames();
// The range a preset gives on a day; "Custom Date" (index 0) and unknown
// indexes give none (the dates stay as they are).
std::optional<DateRange> datePresetRange(int index, const QDate &today);

} // namespace korva

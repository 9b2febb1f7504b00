#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// How values are stored: dates as ISO text "YYYY-MM-DD HH:MM:SS" in local time
// (a date without a time is at 00:00:00), so they compare and sort as text;
// Yes/No as INTEGER 0/1.
namespace korva::data {

QString dateTimeText(const QDateTime &value);
QString dateText(const QDate &day);     // the day at 00:00:00
QString dayStartText(const QDate &day); // same as dateText, named for range bounds
QString dayEndText(const QDate &day);   // the day at 23:59:59

// Reads a stored date; a Null, empty or malformed value gives an invalid QDateTime.
QDateTime toDateTime(const QVariant &stored);
// A text exactly as dates are stored, "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd"
// (midnight), read strictly: the moment, or an invalid one for anything else
// (no other form, no impossible day or time).
QDateTime storedMomentOf(const QString &text);
// The day of such a text, read as strictly, without building a moment in the
// local time zone (which costs a time-zone look-up).
QDate storedDayOf(const QString &text);
// A stored date as a QVariant for binding: Null when the date is invalid.
QVariant dateTimeValue(const QDateTime &value);

// The leading number of a text, read as the SQL function val() reads it:
// leading blanks are skipped, then an optional sign, digits and one decimal
// point; whatever follows is ignored; no number gives 0.
double val(const QString &text);

// A number written as a plain decimal without trailing zeros (1.5, 3, 12.25).
// An ORDER BY list that sorts a text column the way a clerk reads street
// names: names starting with a number first, those by the number ("3RD ST"
// before "38TH AVE", "9TH" before "10TH"), then the rest as text; Nulls last.
// Both engines: only LTRIM and LENGTH.
QString naturalOrder(const QString &column, bool descending = false);

QString plainNumber(double value);
// A stored value as a page prints it: nothing for Null, a number of the
// double type by plainNumber, anything else as its text.
QString plainText(const QVariant &value);
// A stored whole number, or none where the column is Null.
std::optional<qint64> optionalInteger(const QVariant &stored);

// The text trimmed and, when shorter than width, padded on the left with "0"
// to exactly width characters; a longer text comes back trimmed, never cut.
QString padZeros(const QString &text, int width);

// Null or the empty text give one blank (nullToSpace) or the number 0
// (nullToZero); any other value, a number or a date included, comes back as it is.
QVariant nullToSpace(const QVariant &value);
QVariant nullToZero(const QVariant &value);

// Cuts every apostrophe out of the text, in place; returns the text.
QString &removeApostrophes(QString &text);

} // namespace korva::data

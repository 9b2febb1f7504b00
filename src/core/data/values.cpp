#include "data/values.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {
const QString kFormat = u"yyyy-MM-dd HH:mm:ss"_s;
}

QString dateTimeText(const QDateTime &value)
{
    return value.toString(kFormat);
}

QString dateText(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
}

QString dayStartText(const QDate &day)
{
    return dateText(day);
}

QString dayEndText(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s) + u" 23:59:59"_s;
}

namespace {

// The digits text[from, from + count) as a number; -1 unless all are digits.
int digits(const QString &text, qsizetype from, qsizetype count)
{
    int number = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

} // namespace

// Read directly: the grids format thousands of stored dates per screen, and
// the general parser is many times slower.
namespace {

bool readStoredMoment(const QString &text, QDate &day, QTime &time)
{
    if (text.size() != 10 && text.size() != 19)
        return false;
    if (text[4] != u'-' || text[7] != u'-')
        return false;
    const int year = digits(text, 0, 4);
    day = QDate(year, digits(text, 5, 2), digits(text, 8, 2));
    if (year < 1 || !day.isValid())
        return false;
    time = QTime(0, 0);
    if (text.size() == 10)
        return true;
    if (text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return false;
    time = QTime(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    return time.isValid();
}

} // namespace

QDate storedDayOf(const QString &text)
{
    QDate day;
    QTime time;
    return readStoredMoment(text, day, time) ? day : QDate();
}

QDateTime storedMomentOf(const QString &text)
{
    QDate day;
    QTime time;
    if (!readStoredMoment(text, day, time))
        return {};
    return text.size() == 10 ? day.startOfDay() : QDateTime(day, time);
}

QDateTime toDateTime(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    // A server's timestamps and dates come typed.
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime();
    if (stored.typeId() == QMetaType::QDate)
        return stored.toDate().startOfDay();
    const QString text = stored.toString().trimmed();
    if (text.isEmpty())
        return {};
    if (QDateTime moment = text.size() == 19 ? storedMomentOf(text) : QDateTime(); moment.isValid())
        return moment;
    QDateTime result = QDateTime::fromString(text, kFormat);
    if (!result.isValid()) {
        // A date without its time part.
        const QDate day = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
        if (day.isValid())
            result = day.startOfDay();
    }
    return result;
}

QVariant dateTimeValue(const QDateTime &value)
{
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return dateTimeText(value);
}

double val(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    double whole = 0;
    bool any = false;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        whole = whole * 10 + (text[i].unicode() - u'0');
        any = true;
        ++i;
    }
    double fraction = 0;
    if (i < n && text[i] == u'.') {
        ++i;
        double scale = 0.1;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            fraction += scale * (text[i].unicode() - u'0');
            scale /= 10;
            any = true;
            ++i;
        }
    }
    if (!any)
        return 0;
    const double value = whole + fraction;
    return negative ? -value : value;
}

QString plainNumber(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return u"0"_s;
    // Up to 10 decimals, then trailing zeros and a trailing point are dropped.
    QString text = QString::number(value, 'f', 10);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == u"-0"_s)
        text = u"0"_s;
    return text;
}

std::optional<qint64> optionalInteger(const QVariant &stored)
{
    if (stored.isNull())
        return std::nullopt;
    return stored.toLongLong();
}

QString plainText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return plainNumber(value.toDouble());
    default: return value.toString();
    }
}

QString naturalOrder(const QString &column, bool descending)
{
    const QString way = descending ? u" DESC"_s : QString();
    const QString digits =
        u"LENGTH("_s + column + u")-LENGTH(LTRIM("_s + column + u",'0123456789'))"_s;
    return u"("_s + column + u" IS NULL),("_s + digits + u"=0)"_s + way + u","_s + digits + way +
           u","_s + column + way;
}

QString padZeros(const QString &text, int width)
{
    QString trimmed = text.trimmed();
    if (trimmed.size() < width)
        trimmed.prepend(QString(width - trimmed.size(), u'0'));
    return trimmed;
}

namespace {
bool isNullOrEmptyText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return true;
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}
} // namespace

QVariant nullToSpace(const QVariant &value)
{
    return isNullOrEmptyText(value) ? QVariant(u" "_s) : value;
}

QVariant nullToZero(const QVariant &value)
{
    return isNullOrEmptyText(value) ? QVariant(0) : value;
}

QString &removeApostrophes(QString &text)
{
    text.remove(u'\'');
    return text;
}

} // namespace korva::data

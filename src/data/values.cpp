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

QDateTime toDateTime(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString().trimmed();
    if (text.isEmpty())
        return {};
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

} // namespace korva::data

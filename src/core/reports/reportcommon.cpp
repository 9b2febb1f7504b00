#include "reports/reportcommon.h"

#include "data/values.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace messages {

ReportMessage noComplaintsCancelled()
{
    return {u"Report Cancelled"_s, u"No Complaints Match the selected criteria"_s};
}

ReportMessage noWorkOrdersCancelled()
{
    return {u"Report Cancelled"_s, u"No Work Orders Match the selected criteria"_s};
}

ReportMessage noComplaintsData()
{
    return {u"No Data"_s, u"There are NO Compliants matching the selection criteria"_s};
}

ReportMessage noWorkOrdersData()
{
    return {u"No Data"_s, u"There are NO Work Orders matching the selection criteria"_s};
}

ReportMessage noStreetsData()
{
    return {u"No Data"_s, u"There are NO Streets matching the selection criteria"_s};
}

ReportMessage noStreetSelected()
{
    return {u"No Street Selected"_s, u"Please Select a Street"_s};
}

ReportMessage streetNotInList()
{
    return {u"Report Error"_s,
            u"You cannot report on a street which is not in your street list!"_s};
}

} // namespace messages

QString titleDate(const QDate &day)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, u"MM/dd/yyyy"_s);
}

QString printedFooter(const QDate &today)
{
    return u"Printed : "_s +
           QLocale(QLocale::English, QLocale::UnitedStates).toString(today, u"dd-MMM-yy"_s) +
           u"||Page %d"_s;
}

namespace {

bool digits(QStringView text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A stored date ("YYYY-MM-DD", optionally followed by " HH:MM:SS") as
// "MM/DD/YYYY" by moving its digits: a report of many rows formats two
// dates a row, and parsing each one as a date would cost more than the rest
// of the row. Empty for any other text.
QString storedDateText(const QString &text)
{
    if ((text.size() != 10 && !(text.size() == 19 && text.at(10) == u' ')) || text.at(4) != u'-' ||
        text.at(7) != u'-')
        return {};
    const QStringView view(text);
    if (!digits(view.first(4)) || !digits(view.sliced(5, 2)) || !digits(view.sliced(8, 2)))
        return {};
    if (!QDate(view.first(4).toInt(), view.sliced(5, 2).toInt(), view.sliced(8, 2).toInt())
             .isValid())
        return {};
    QString result;
    result.reserve(10);
    result.append(view.sliced(5, 2)).append(u'/').append(view.sliced(8, 2)).append(u'/');
    result.append(view.first(4));
    return result;
}

} // namespace

QString fieldText(const QVariant &value, FieldFormat format)
{
    if (value.isNull())
        return {};
    switch (format) {
    case FieldFormat::AsIs: return value.toString();
    case FieldFormat::Date: {
        const QString text = value.toString();
        if (const QString quick = storedDateText(text); !quick.isEmpty())
            return quick;
        const QDateTime moment = data::toDateTime(value);
        return moment.isValid() ? titleDate(moment.date()) : text;
    }
    case FieldFormat::YesNo: {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (isNumber)
            return number != 0 ? u"Yes"_s : u"No"_s;
        // A query that already wrote the flag as a word.
        const QString word = value.toString().trimmed();
        if (word.compare(u"no"_s, Qt::CaseInsensitive) == 0 ||
            word.compare(u"false"_s, Qt::CaseInsensitive) == 0 || word.isEmpty())
            return u"No"_s;
        return u"Yes"_s;
    }
    }
    return value.toString();
}

bool readReportRows(data::Database &db, const data::SqlStatement &query,
                    const QList<FieldFormat> &formats, QList<QStringList> *rows, QString *error)
{
    rows->clear();
    QSqlQuery result = db.exec(query);
    if (!result.isActive()) {
        if (error)
            *error = db.errorText();
        return false;
    }
    const int fields = int(formats.size());
    // A query with fewer fields leaves the last columns empty.
    const int available = std::min(fields, result.record().count());
    while (result.next()) {
        QStringList row;
        row.reserve(fields);
        for (int field = 0; field < available; ++field)
            row << fieldText(result.value(field), formats.at(field));
        for (int field = available; field < fields; ++field)
            row << QString();
        rows->append(std::move(row));
    }
    if (result.lastError().isValid()) {
        if (error)
            *error = data::describeSqlError(result);
        rows->clear();
        return false;
    }
    return true;
}

} // namespace korva::reports

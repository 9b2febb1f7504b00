#include "reports/recordexport.h"

#include "data/codetables.h"
#include "data/values.h"
#include "reports/reportcolumns.h"
#include "workorders/crewstore.h"

#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

namespace column = records::column;

enum class ValueKind { Text, Number, Date, YesNo };

struct KnownColumn {
    QString name;
    ValueKind kind;
};

// The columns the lists and reports select, spelled as the tables spell them
// (a server gives every name in lower case; "STreet" is the work-order
// list's spelling of Street). A column not listed keeps its name and is
// written as its value comes.
const QList<KnownColumn> &knownColumns()
{
    static const QList<KnownColumn> columns = {
        {column::complaintId, ValueKind::Number},
        {column::complaintDate, ValueKind::Date},
        {column::compDate, ValueKind::Date},
        {column::inspectionDate, ValueKind::Date},
        {column::lastUpdated, ValueKind::Date},
        {column::lastDate, ValueKind::Date},
        {column::street, ValueKind::Text},
        {column::addressNum, ValueKind::Text},
        {column::nmi, ValueKind::Text},
        {column::description, ValueKind::Text},
        {column::contact, ValueKind::Text},
        {column::status, ValueKind::Text},
        {column::woNumber, ValueKind::Number},
        {column::complaintNumber, ValueKind::Text},
        {column::priority, ValueKind::Text},
        {column::crewCode, ValueKind::Number},
        {column::startDate, ValueKind::Date},
        {column::sDate, ValueKind::Date},
        {column::completed, ValueKind::YesNo},
        {column::isComplete, ValueKind::YesNo},
        {column::dateClosed, ValueKind::Date},
        {column::reinspectDate, ValueKind::Date},
        {column::isStormDamage, ValueKind::YesNo},
        {column::duration, ValueKind::Number},
        {column::numberStaff, ValueKind::Number},
    };
    return columns;
}

struct Column {
    int field = 0; // its place in the query's record
    QString name;
    QByteArray jsonKey; // the name as a JSON string, quotes included
    ValueKind kind = ValueKind::Text;
};

QByteArray jsonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray quoted;
    quoted.reserve(utf8.size() + 2);
    quoted += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                quoted += "\\u00";
                quoted +=
                    QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            } else {
                quoted += c;
            }
        }
    }
    quoted += '"';
    return quoted;
}

QList<Column> columnsOf(const QSqlRecord &record)
{
    QList<Column> columns;
    for (int i = 0; i < record.count(); ++i) {
        // The lists' helper for their "Days Open" column: the day a record
        // was opened, given only while it is open; not a column of its own.
        if (record.fieldName(i).compare(column::openSince, Qt::CaseInsensitive) == 0)
            continue;
        Column column;
        column.field = i;
        column.name = record.fieldName(i);
        for (const KnownColumn &known : knownColumns()) {
            if (known.name.compare(column.name, Qt::CaseInsensitive) == 0) {
                column.name = known.name == u"STreet"_s ? column::street : known.name;
                column.kind = known.kind;
                break;
            }
        }
        column.jsonKey = jsonString(column.name);
        columns << column;
    }
    return columns;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// A number as JSON and CSV write it: whole numbers without a decimal point.
QByteArray numberText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return {};
        return data::plainNumber(number).toUtf8();
    }
    return QByteArray::number(value.toLongLong());
}

// Whether a Yes/No value is Yes: anything but 0 (the older engine stored -1).
bool isYes(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toLongLong() != 0;
}

QString isoDate(const QDateTime &moment)
{
    if (moment.time() == QTime(0, 0))
        return moment.date().toString(u"yyyy-MM-dd"_s);
    return moment.toString(u"yyyy-MM-ddTHH:mm:ss"_s);
}

// The moment with the offset of the local zone at that moment.
QByteArray zonedDate(const QDateTime &stored)
{
    const QDateTime local = stored.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return (local.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + (offset < 0 ? u'-' : u'+') +
            u"%1:%2"_s.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0')))
        .toUtf8();
}

// Collects the output and hands it on in large pieces, checking that each
// piece went whole (a full disk shows as a short write).
class Sink
{
public:
    explicit Sink(QIODevice &out) : m_out(out) { m_buffer.reserve(kPiece + 4096); }

    void add(const QByteArray &bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() >= kPiece)
            flush();
    }
    void add(const char *bytes) { m_buffer += bytes; }
    bool flush()
    {
        if (m_ok && !m_buffer.isEmpty() && m_out.write(m_buffer) != m_buffer.size())
            m_ok = false;
        m_buffer.clear();
        return m_ok;
    }
    bool ok() const { return m_ok; }
    QString errorString() const { return m_out.errorString(); }

private:
    static constexpr qsizetype kPiece = 64 * 1024;
    QIODevice &m_out;
    QByteArray m_buffer;
    bool m_ok = true;
};

// RFC 4180: a field with a comma, a quote or a line break goes in quotes,
// its quotes doubled.
QByteArray csvField(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    if (!utf8.contains(',') && !utf8.contains('"') && !utf8.contains('\r') && !utf8.contains('\n'))
        return utf8;
    utf8.replace("\"", "\"\"");
    return '"' + utf8 + '"';
}

// Whether a spreadsheet that opens the file would take the text for a
// formula, which may fetch a link or start a program (through DDE), instead
// of showing it: a first character of = + - @, a tab, a line break or NUL
// (spreadsheets drop those and read on), or a character that compatibility
// folding turns into = + - @ (the fullwidth, small, superscript and
// subscript forms, which some spreadsheets and input methods fold).
bool readAsFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const char16_t first = text.front().unicode();
    switch (first) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case u'\n':
    case u'\0': return true;
    default: break;
    }
    if (first < 0x80 || QChar::isSurrogate(first))
        return false;
    const QString folded = QString(QChar(first)).normalized(QString::NormalizationForm_KC);
    return !folded.isEmpty() && QStringView(u"=+-@").contains(folded.front());
}

// A text cell that came from a clerk or a file. Text a spreadsheet would read
// as a formula gets a leading apostrophe, which tells the spreadsheet to show
// it as text (OWASP's advice against CSV injection), and goes in quotes.
QByteArray csvText(const QString &text)
{
    if (!readAsFormula(text))
        return csvField(text);
    QByteArray utf8 = (u'\'' + text).toUtf8();
    utf8.replace("\"", "\"\"");
    return '"' + utf8 + '"';
}

// Numbers, dates and Yes/No that the program formats itself go as they are;
// every other value is text.
QByteArray csvValue(const Column &column, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (column.kind) {
    case ValueKind::Date:
        if (const QDateTime moment = data::toDateTime(value); moment.isValid())
            return isoDate(moment).toUtf8();
        break;
    case ValueKind::YesNo: return isYes(value) ? "Yes" : "No";
    case ValueKind::Number:
    case ValueKind::Text:
        if (isNumber(value))
            return numberText(value);
        break;
    }
    return csvText(value.toString());
}

QByteArray jsonValue(const Column &column, const QVariant &value)
{
    if (value.isNull())
        return "null";
    switch (column.kind) {
    case ValueKind::Date:
        if (const QDateTime moment = data::toDateTime(value); moment.isValid())
            return jsonString(isoDate(moment));
        break;
    case ValueKind::YesNo: return isYes(value) ? "true" : "false";
    case ValueKind::Number: {
        if (isNumber(value)) {
            const QByteArray number = numberText(value);
            return number.isEmpty() ? QByteArray("null") : number;
        }
        // A number column holding text (SQLite allows it) keeps the text.
        bool whole = false;
        const qint64 number = value.toString().trimmed().toLongLong(&whole);
        if (whole)
            return QByteArray::number(number);
        break;
    }
    case ValueKind::Text: break;
    }
    return jsonString(value.toString());
}

// What an Open311 request is made of, found among the statement's columns.
struct Open311Columns {
    int number = -1;
    int status = -1;
    int description = -1;
    int requested = -1;
    int updated = -1;
    int houseNumber = -1;
    int street = -1;
    int crew = -1;
    int completed = -1;
};

int columnIndex(const QList<Column> &columns, std::initializer_list<QString> names)
{
    for (const QString &name : names) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return columns.at(i).field;
        }
    }
    return -1;
}

// Complaint status codes that end the complaint: not a public tree, no
// action necessary, closed. Not inspected, needing work orders and
// undetermined still ask for something to be done.
bool isClosedStatus(const QVariant &status)
{
    bool number = false;
    const int code = status.toString().trimmed().toInt(&number);
    return number && (code == 1 || code == 2 || code == 5);
}

class Exporter
{
public:
    Exporter(data::Database &korva, ExportKind kind, ExportFormat format, QIODevice &out)
        : m_korva(korva), m_kind(kind), m_format(format), m_sink(out)
    {
    }

    data::Result run(const data::SqlStatement &statement, qint64 *rows)
    {
        if (m_format == ExportFormat::Open311) {
            if (const data::Result read = readNames(); !read)
                return read;
        }
        QSqlQuery query = m_korva.exec(statement);
        if (!query.isActive())
            return data::Result::failure(m_korva.errorText());
        m_columns = columnsOf(query.record());
        if (m_format == ExportFormat::Open311)
            findOpen311Columns();

        begin();
        qint64 written = 0;
        while (query.next()) {
            row(query, written);
            ++written;
            if (!m_sink.ok())
                return writeFailure();
        }
        if (query.lastError().isValid())
            return data::Result::failure(data::describeSqlError(query, m_korva.path()));
        end(written);
        if (!m_sink.flush())
            return writeFailure();
        if (rows)
            *rows = written;
        return data::Result::success();
    }

private:
    data::Result writeFailure() const
    {
        return data::Result::failure(u"Not every byte could be written (is the disk full?): "_s +
                                     m_sink.errorString());
    }

    // The status texts and the crews' names, read once: a few rows each.
    data::Result readNames()
    {
        const data::SqlStatement names = m_kind == ExportKind::Complaints
                                             ? data::codetables::complaintStatusItems()
                                             : workorders::CrewStore::list();
        QSqlQuery query = m_korva.exec(names);
        if (!query.isActive())
            return data::Result::failure(m_korva.errorText());
        const int code = query.record().indexOf(u"Code"_s);
        const int description = query.record().indexOf(u"Description"_s);
        while (query.next())
            m_names.insert(query.value(code).toString().trimmed(),
                           query.value(description).toString());
        return data::Result::success();
    }

    void findOpen311Columns()
    {
        auto &c = m_open311;
        const bool complaints = m_kind == ExportKind::Complaints;
        c.number = columnIndex(m_columns, {complaints ? column::complaintId : column::woNumber});
        c.status = columnIndex(m_columns, {column::status});
        c.description = columnIndex(m_columns, {column::description});
        c.requested = complaints ? columnIndex(m_columns, {column::compDate, column::complaintDate})
                                 : columnIndex(m_columns, {column::sDate, column::startDate});
        c.updated = complaints ? columnIndex(m_columns, {column::lastDate, column::lastUpdated})
                               : columnIndex(m_columns, {column::dateClosed});
        c.houseNumber = columnIndex(m_columns, {column::addressNum});
        c.street = columnIndex(m_columns, {column::street});
        c.crew = columnIndex(m_columns, {column::crewCode});
        c.completed = columnIndex(m_columns, {column::completed, column::isComplete});
    }

    void begin()
    {
        if (m_format != ExportFormat::Csv) {
            m_sink.add("[");
            return;
        }
        // The byte-order mark tells spreadsheets the file is UTF-8.
        QByteArray header("\xEF\xBB\xBF");
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (i > 0)
                header += ',';
            header += csvField(m_columns.at(i).name);
        }
        header += "\r\n";
        m_sink.add(header);
    }

    void end(qint64 written)
    {
        if (m_format != ExportFormat::Csv)
            m_sink.add(written > 0 ? "\n]\n" : "]\n");
    }

    void row(const QSqlQuery &query, qint64 index)
    {
        QByteArray line;
        switch (m_format) {
        case ExportFormat::Csv:
            for (qsizetype i = 0; i < m_columns.size(); ++i) {
                if (i > 0)
                    line += ',';
                line += csvValue(m_columns.at(i), query.value(m_columns.at(i).field));
            }
            line += "\r\n";
            break;
        case ExportFormat::Json:
            line += index > 0 ? ",\n{" : "\n{";
            for (qsizetype i = 0; i < m_columns.size(); ++i) {
                if (i > 0)
                    line += ',';
                line += m_columns.at(i).jsonKey + ':' +
                        jsonValue(m_columns.at(i), query.value(m_columns.at(i).field));
            }
            line += '}';
            break;
        case ExportFormat::Open311:
            line += index > 0 ? ",\n" : "\n";
            line += open311(query);
            break;
        }
        m_sink.add(line);
    }

    QVariant valueAt(const QSqlQuery &query, int column) const
    {
        return column < 0 ? QVariant() : query.value(column);
    }

    static QByteArray textOrNull(const QString &text)
    {
        return text.isEmpty() ? QByteArray("null") : jsonString(text);
    }

    static QByteArray dateOrNull(const QVariant &value)
    {
        const QDateTime moment = data::toDateTime(value);
        return moment.isValid() ? jsonString(QString::fromUtf8(zonedDate(moment)))
                                : QByteArray("null");
    }

    QByteArray open311(const QSqlQuery &query) const
    {
        const auto &c = m_open311;
        const bool complaints = m_kind == ExportKind::Complaints;
        QString status;
        QString notes;
        QString agency;
        if (complaints) {
            const QVariant code = valueAt(query, c.status);
            status = isClosedStatus(code) ? u"closed"_s : u"open"_s;
            notes = m_names.value(code.toString().trimmed());
            agency = u"Tree Department"_s;
        } else {
            const bool completed = isYes(valueAt(query, c.completed));
            status = completed ? u"closed"_s : u"open"_s;
            notes = completed ? u"COMPLETED"_s : u"NOT COMPLETED"_s;
            const QVariant crew = valueAt(query, c.crew);
            if (!crew.isNull() && !crew.toString().trimmed().isEmpty()) {
                const QString code = crew.toString().trimmed();
                agency = m_names.value(code, u"Crew "_s + code);
            }
        }
        const QString address = (valueAt(query, c.houseNumber).toString().trimmed() + u' ' +
                                 valueAt(query, c.street).toString().trimmed())
                                    .trimmed();
        const QVariant number = valueAt(query, c.number);

        QByteArray object("{\"service_request_id\":");
        object += number.isNull() ? QByteArray("null") : jsonString(number.toString());
        object += ",\"status\":" + jsonString(status);
        object += ",\"status_notes\":" + textOrNull(notes);
        object += ",\"service_name\":" +
                  jsonString(complaints ? u"Street tree complaint"_s : u"Street tree work order"_s);
        object += ",\"description\":" + textOrNull(valueAt(query, c.description).toString());
        object += ",\"requested_datetime\":" + dateOrNull(valueAt(query, c.requested));
        object += ",\"updated_datetime\":" + dateOrNull(valueAt(query, c.updated));
        object += ",\"address\":" + textOrNull(address);
        object += ",\"agency_responsible\":" + textOrNull(agency);
        object += '}';
        return object;
    }

    data::Database &m_korva;
    ExportKind m_kind;
    ExportFormat m_format;
    Sink m_sink;
    QList<Column> m_columns;
    Open311Columns m_open311;
    QHash<QString, QString> m_names; // status or crew code -> its description
};

} // namespace

std::optional<ExportFormat> exportFormatNamed(const QString &word)
{
    if (word == u"csv"_s)
        return ExportFormat::Csv;
    if (word == u"json"_s)
        return ExportFormat::Json;
    if (word == u"open311"_s)
        return ExportFormat::Open311;
    return std::nullopt;
}

data::Result exportRecords(data::Database &korva, const data::SqlStatement &statement,
                           ExportKind kind, ExportFormat format, QIODevice &out, qint64 *rows)
{
    return Exporter(korva, kind, format, out).run(statement, rows);
}

data::Result exportRecordsToFile(data::Database &korva, const data::SqlStatement &statement,
                                 ExportKind kind, ExportFormat format, const QString &path,
                                 qint64 *rows)
{
    const QString name = QFileInfo(path).fileName();
    // Unbuffered: the exporter writes large pieces and checks each one, so a
    // full disk shows at once instead of in a flush after the last check.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return data::Result::failure(
            u"%1 could not be written: %2"_s.arg(name, file.errorString()));
    data::Result result = exportRecords(korva, statement, kind, format, file, rows);
    if (!result) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit())
        return data::Result::failure(
            u"%1 could not be written: %2"_s.arg(name, file.errorString()));
    return result;
}

} // namespace korva::reports

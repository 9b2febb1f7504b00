#include "streets/csvimport.h"

#include "data/database.h"
#include "data/values.h"
#include "document/isolate.h"
#include "streets/streetstore.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace korva::streets {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five codes it
// leaves undefined map to the control character of the same value, as
// Windows itself reads them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte <= 0x9F) ? QChar(kCp1252High[byte - 0x80])
                                                : QChar(char16_t(byte));
    }
    return text;
}

bool startsWith(QByteArrayView bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char expected : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != expected)
            return false;
    }
    return true;
}

bool hasUtf16Bom(QByteArrayView bytes)
{
    return startsWith(bytes, {0xFF, 0xFE}) || startsWith(bytes, {0xFE, 0xFF});
}

// Blanks, control characters and characters that show nothing: the
// byte-order mark, zero-width spaces and joiners, direction marks.
bool invisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

// The text without invisible characters at either end.
QString trimmedName(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end) {
        const bool pair = start + 1 < end && text.at(start).isHighSurrogate() &&
                          text.at(start + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(start), text.at(start + 1))
                                : text.at(start).unicode();
        if (!invisible(c))
            break;
        start += pair ? 2 : 1;
    }
    while (end > start) {
        const bool pair = end - 2 >= start && text.at(end - 1).isLowSurrogate() &&
                          text.at(end - 2).isHighSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(end - 2), text.at(end - 1))
                                : text.at(end - 1).unicode();
        if (!invisible(c))
            break;
        end -= pair ? 2 : 1;
    }
    return text.sliced(start, end - start);
}

// "Line 12 (MAIN ST)": where in the file an import stopped. The name is
// isolated from the words around it.
QString lineText(int index, const QString &name)
{
    return u"Line %1 (%2)"_s.arg(QString::number(index + 1), reports::isolated(name));
}

ImportResult failed(ImportResult result, const QString &error)
{
    result.ok = false;
    result.error = error;
    return result;
}

} // namespace

QString storedStreetName(const QString &name)
{
    if (name.size() <= kStreetNameLength)
        return name;
    qsizetype length = kStreetNameLength;
    if (name.at(length - 1).isHighSurrogate())
        --length;
    return name.left(length);
}

QString decodeCsv(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (startsWith(view, {0xEF, 0xBB, 0xBF}))
        return QString::fromUtf8(view.sliced(3));
    if (startsWith(view, {0xFF, 0xFE})) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(view.sliced(2));
    }
    if (startsWith(view, {0xFE, 0xFF})) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(view.sliced(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(view);
}

QStringList csvLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString firstCsvField(const QString &line)
{
    if (line.startsWith(u'"')) {
        QString field;
        for (qsizetype i = 1; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c != u'"') {
                field += c;
            } else if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else {
                return field + line.mid(i + 1).section(u',', 0, 0);
            }
        }
    }
    return line.section(u',', 0, 0);
}

QString streetNameFromLine(const QString &line)
{
    QString field = firstCsvField(line).toUpper();
    const QString name = trimmedName(data::removeApostrophes(field));
    // The cut may leave a blank at the end.
    return trimmedName(storedStreetName(name));
}

bool isColumnHeading(const QString &line)
{
    static const QStringList headings = {u"STREETNAME"_s, u"STREET NAME"_s, u"STREET"_s, u"NAME"_s};
    return headings.contains(streetNameFromLine(line));
}

ImportResult importStreets(const QString &folder, const QString &csvPath,
                           const ImportProgress &progress)
{
    ImportResult result;
    const QString shownPath = QDir::toNativeSeparators(csvPath);
    QByteArray bytes;
    {
        QFile file(csvPath);
        if (!file.open(QIODevice::ReadOnly))
            return failed(result, u"The file %1 could not be read (%2)."_s.arg(shownPath,
                                                                               file.errorString()));
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return failed(result, u"The file %1 could not be read (%2)."_s.arg(shownPath,
                                                                               file.errorString()));
    }
    // A zero byte never occurs in text saved as CSV (UTF-16 aside): this is a
    // workbook or some other file, whose bytes would become garbage names.
    if (!hasUtf16Bom(bytes) && bytes.contains('\0'))
        return failed(result, u"The file %1 is not a CSV text file. Save the list from the "
                              "spreadsheet program as \"CSV (Comma delimited)\" and import "
                              "that file."_s.arg(shownPath));

    const QStringList lines = csvLines(decodeCsv(bytes));
    bytes.clear();
    result.lines = int(lines.size());

    data::Database db;
    if (!data::openStreets(db, folder))
        return failed(result, db.errorText());
    // One transaction for the whole file: thousands of names take a fraction of
    // a second instead of one disk sync each.
    if (!db.beginTransaction())
        return failed(result, db.errorText());

    StreetStore::Batch batch(db);
    if (const data::Result prepared = batch.prepare(); !prepared) {
        batch.finish();
        db.rollback();
        return failed(result, prepared.error);
    }

    const int total = result.lines;
    int added = 0;
    QString error;
    for (int i = 0; i < total; ++i) {
        if (progress && i % 250 == 0)
            progress(i, total);
        const QString name = streetNameFromLine(lines.at(i));
        if (name.isEmpty() || (i == 0 && isColumnHeading(lines.at(i))))
            continue;
        bool onFile = false;
        if (const data::Result checked = batch.contains(name, &onFile); !checked) {
            error = lineText(i, name) + u" could not be checked against the street list. "_s +
                    checked.error;
            break;
        }
        if (onFile)
            continue;
        if (const data::Result inserted = batch.add(name); !inserted) {
            error =
                lineText(i, name) + u" could not be added to the street list. "_s + inserted.error;
            break;
        }
        ++added;
    }
    batch.finish();

    // What was added before a refused line is kept, if the transaction still
    // commits; the message counts what was kept.
    if (db.commit()) {
        result.imported = added;
    } else {
        if (error.isEmpty())
            error = u"The street names could not be saved. "_s + db.errorText();
        db.rollback();
        result.imported = 0;
    }
    if (!error.isEmpty())
        return failed(result, error);
    if (progress)
        progress(total, total);
    return result;
}

QString importDoneText(int imported)
{
    return QString::number(imported) + u" street names imported"_s;
}

QString importCancelledText()
{
    return u"Operation Cancelled.  No streets were imported"_s;
}

QString importFailedText(const ImportResult &result)
{
    QString text;
    if (result.imported == 0)
        text = importCancelledText();
    else if (result.imported == 1)
        text = u"Operation Cancelled.  1 street name was imported before the import stopped."_s;
    else
        text =
            u"Operation Cancelled.  %1 street names were imported before the import stopped."_s.arg(
                result.imported);
    if (!result.error.isEmpty())
        text += u"\n\n"_s + result.error;
    return text;
}

} // namespace korva::streets

#include "mdb/mdbreader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <iconv.h>
#include <mdbtools.h>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// Page 0 layout shared by Jet 3 and Jet 4.
constexpr int kVersionOffset = 0x14;
constexpr int kMaskedHeaderOffset = 0x18;
constexpr int kCodePageOffset = 0x3c;
constexpr int kEncodingKeyOffset = 0x3e;
constexpr int kPasswordOffset = 0x42;
constexpr int kJet4CreationDateOffset = 0x72;

constexpr int kOffsetMask = 0x1fff;

// Limits of the Jet engine itself; a table definition beyond them is damaged.
constexpr unsigned kMaxColumns = 255;
constexpr unsigned kMaxIndexes = 256;

// Access's date range: 100-01-01 to 9999-12-31 23:59:59, in days from 1899-12-30.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;

void rc4(const unsigned char *key, int keyLength, unsigned char *data, int length)
{
    std::array<unsigned char, 256> state{};
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    int j = 0;
    for (int i = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % keyLength]) & 0xff;
        std::swap(state[i], state[j]);
    }
    int a = 0;
    int b = 0;
    for (int k = 0; k < length; ++k) {
        a = (a + 1) & 0xff;
        b = (b + state[a]) & 0xff;
        std::swap(state[a], state[b]);
        data[k] ^= state[(state[a] + state[b]) & 0xff];
    }
}

quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 le16(const unsigned char *p)
{
    return quint16(p[0] | p[1] << 8);
}

quint64 le64(const unsigned char *p)
{
    return quint64(le32(p)) | quint64(le32(p + 4)) << 32;
}

double leDouble(const unsigned char *p)
{
    const quint64 bits = le64(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

MdbType typeOf(int code)
{
    switch (code) {
    case MDB_BOOL: return MdbType::YesNo;
    case MDB_BYTE: return MdbType::Byte;
    case MDB_INT: return MdbType::Integer;
    case MDB_LONGINT: return MdbType::Long;
    case MDB_MONEY: return MdbType::Currency;
    case MDB_FLOAT: return MdbType::Single;
    case MDB_DOUBLE: return MdbType::Double;
    case MDB_DATETIME: return MdbType::DateTime;
    case MDB_BINARY: return MdbType::Binary;
    case MDB_TEXT: return MdbType::Text;
    case MDB_OLE: return MdbType::Ole;
    case MDB_MEMO: return MdbType::Memo;
    case MDB_REPID: return MdbType::ReplicationId;
    case MDB_NUMERIC: return MdbType::Decimal;
    case MDB_COMPLEX: return MdbType::Complex;
    }
    return MdbType::Unknown;
}

// Bytes a fixed-size value needs; 0 for variable-size types.
int fixedSize(MdbType type)
{
    switch (type) {
    case MdbType::Byte: return 1;
    case MdbType::Integer: return 2;
    case MdbType::Long:
    case MdbType::Single:
    case MdbType::Complex: return 4;
    case MdbType::Currency:
    case MdbType::Double:
    case MdbType::DateTime: return 8;
    case MdbType::ReplicationId: return 16;
    case MdbType::Decimal: return 17;
    default: return 0;
    }
}

QMetaType metaTypeOf(MdbType type)
{
    switch (type) {
    case MdbType::YesNo: return QMetaType::fromType<bool>();
    case MdbType::Byte:
    case MdbType::Integer:
    case MdbType::Long:
    case MdbType::Complex: return QMetaType::fromType<qint64>();
    case MdbType::Currency:
    case MdbType::Single:
    case MdbType::Double:
    case MdbType::Decimal: return QMetaType::fromType<double>();
    case MdbType::Binary:
    case MdbType::Ole:
    case MdbType::Unknown: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

// The iconv name of a Jet 3 file's code page (Jet 4 stores UCS-2).
const char *codePageName(int codePage)
{
    switch (codePage) {
    case 874: return "WINDOWS-874";
    case 932: return "SHIFT_JIS";
    case 936: return "GBK";
    case 949: return "CP949";
    case 950: return "BIG5";
    case 1250: return "WINDOWS-1250";
    case 1251: return "WINDOWS-1251";
    case 1253: return "WINDOWS-1253";
    case 1254: return "WINDOWS-1254";
    case 1255: return "WINDOWS-1255";
    case 1256: return "WINDOWS-1256";
    case 1257: return "WINDOWS-1257";
    case 1258: return "WINDOWS-1258";
    }
    return "WINDOWS-1252";
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// "The Access database file ... is damaged" with the detail after it. A file
// that Access is writing at this moment can look damaged too: Access keeps a
// lock file (.ldb) beside a database while it has it open.
QString damaged(const QString &path, const QString &detail)
{
    QString text = u"The Access database file %1 is damaged%2."_s.arg(nativePath(path), detail);
    const QFileInfo info(path);
    const QStringList entries = info.absoluteDir().entryList(QDir::Files);
    for (const QString &suffix : {u".ldb"_s, u".laccdb"_s}) {
        for (const QString &entry : entries) {
            if (entry.compare(info.completeBaseName() + suffix, Qt::CaseInsensitive) == 0)
                return text + u" It may also be open in Access at the moment (its lock file %1 "
                              "lies beside it): close Access there and try again."_s.arg(entry);
        }
    }
    return text;
}

} // namespace

QString mdbTypeName(MdbType type)
{
    switch (type) {
    case MdbType::YesNo: return u"Yes/No"_s;
    case MdbType::Byte: return u"Byte"_s;
    case MdbType::Integer: return u"Integer"_s;
    case MdbType::Long: return u"Long Integer"_s;
    case MdbType::Currency: return u"Currency"_s;
    case MdbType::Single: return u"Single"_s;
    case MdbType::Double: return u"Double"_s;
    case MdbType::DateTime: return u"Date/Time"_s;
    case MdbType::Binary: return u"Binary"_s;
    case MdbType::Text: return u"Text"_s;
    case MdbType::Ole: return u"OLE Object"_s;
    case MdbType::Memo: return u"Memo"_s;
    case MdbType::ReplicationId: return u"Replication ID"_s;
    case MdbType::Decimal: return u"Decimal"_s;
    case MdbType::Complex: return u"Attachment"_s;
    case MdbType::Unknown: break;
    }
    return u"Unknown"_s;
}

QString mdbDateText(double days)
{
    if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay)
        return {};
    // The whole part counts days from 1899-12-30 (towards zero for dates
    // before it); the fraction is the time of day whatever the sign.
    double whole = 0;
    const double fraction = std::fabs(std::modf(days, &whole));
    qint64 dayNumber = static_cast<qint64>(whole);
    qint64 seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400) {
        // Rounded up to midnight: the following day, whatever the sign.
        seconds -= 86400;
        ++dayNumber;
    }
    const QDate date = QDate(1899, 12, 30).addDays(dayNumber);
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 100 || year > 9999)
        return {};
    // Written digit by digit: this runs for every date of a whole file.
    const int hour = int(seconds / 3600);
    const int minute = int(seconds / 60 % 60);
    const int second = int(seconds % 60);
    char text[19];
    auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, year, 4);
    text[4] = '-';
    put(5, month, 2);
    text[7] = '-';
    put(8, day, 2);
    text[10] = ' ';
    put(11, hour, 2);
    text[13] = ':';
    put(14, minute, 2);
    text[16] = ':';
    put(17, second, 2);
    return QString::fromLatin1(text, sizeof text);
}

namespace mdb {

QString decodeJet4Text(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    QString text;
    if (n >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        // Compressed: one-byte characters until a 00 byte switches to
        // two-byte characters, and back at the next 00.
        text.resize(n);
        QChar *out = text.data();
        qsizetype length = 0;
        bool compressed = true;
        qsizetype i = 2;
        while (i < n) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out[length++] = QChar(char16_t(p[i]));
                ++i;
            } else if (i + 1 < n) {
                out[length++] = QChar(char16_t(p[i] | p[i + 1] << 8));
                i += 2;
            } else {
                break; // an odd byte at the end of a two-byte run
            }
        }
        text.truncate(length);
        return text;
    }
    text.resize(n / 2);
    QChar *out = text.data();
    for (qsizetype i = 0; i < n / 2; ++i)
        out[i] = QChar(char16_t(p[2 * i] | p[2 * i + 1] << 8));
    return text;
}

QString decodeCodePageText(const QByteArray &bytes, int codePage)
{
    // One converter per code page, kept for the life of the program.
    struct Converter {
        int codePage = 0;
        iconv_t handle = reinterpret_cast<iconv_t>(-1);
    };
    static thread_local Converter converter;
    if (converter.codePage != codePage) {
        if (converter.handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(converter.handle);
        converter.handle = iconv_open("UTF-8", codePageName(codePage));
        converter.codePage = codePage;
    }
    if (converter.handle == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    iconv(converter.handle, nullptr, nullptr, nullptr, nullptr);
    QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *to = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(converter.handle, &in, &inLeft, &to, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break;
        // A byte the code page does not define: keep the rest readable.
        ++in;
        --inLeft;
        if (outLeft > 0) {
            *to++ = '?';
            --outLeft;
        }
    }
    out.truncate(to - out.data());
    return QString::fromUtf8(out);
}

QVariant decodeFixed(MdbType type, const QByteArray &bytes, int scale)
{
    const int need = fixedSize(type);
    if (need == 0 || bytes.size() < need)
        return QVariant(metaTypeOf(type));
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    switch (type) {
    case MdbType::Byte: return qint64(p[0]);
    case MdbType::Integer: return qint64(qint16(le16(p)));
    case MdbType::Long:
    case MdbType::Complex: return qint64(qint32(le32(p)));
    case MdbType::Currency: return double(qint64(le64(p))) / 10000.0;
    case MdbType::Single: {
        const quint32 bits = le32(p);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // The shortest decimal that is this float, so 0.1 stays 0.1 as a double.
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
        *end = '\0';
        return std::strtod(text, nullptr);
    }
    case MdbType::Double: return leDouble(p);
    case MdbType::DateTime: {
        const QString text = mdbDateText(leDouble(p));
        return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
    }
    case MdbType::ReplicationId: {
        // The first three groups are little endian, the last two as stored.
        auto hex = [p](std::initializer_list<int> at) {
            QString part;
            for (int i : at)
                part += u"%1"_s.arg(p[i], 2, 16, QLatin1Char('0')).toUpper();
            return part;
        };
        return u"{"_s + hex({3, 2, 1, 0}) + u'-' + hex({5, 4}) + u'-' + hex({7, 6}) + u'-' +
               hex({8, 9}) + u'-' + hex({10, 11, 12, 13, 14, 15}) + u'}';
    }
    case MdbType::Decimal: {
        // Sign byte, then a 128-bit magnitude as four little-endian 32-bit
        // words, most significant word first.
        long double magnitude = 0;
        for (int word = 0; word < 4; ++word)
            magnitude = magnitude * 4294967296.0L + le32(p + 1 + 4 * word);
        magnitude /= std::pow(10.0L, std::clamp(scale, 0, 28));
        return double(p[0] ? -magnitude : magnitude);
    }
    default: break;
    }
    return QVariant(metaTypeOf(type));
}

} // namespace mdb

struct MdbReader::Private {
    struct Entry {
        QString name;
        quint32 tablePage = 0;
    };

    MdbHandle *handle = nullptr;
    qint64 pageCount = 0;
    int pageSize = 4096;
    bool jet3 = false;
    int codePage = 1252;
    QList<Entry> tables;
    QStringList linked;

    ~Private()
    {
        if (handle)
            mdb_close(handle);
    }

    // A table definition with its columns, freed with the object.
    struct Table {
        MdbCatalogEntry entry{};
        MdbTableDef *def = nullptr;
        ~Table()
        {
            if (def)
                mdb_free_tabledef(def);
        }
    };

    QString decodeText(const QByteArray &bytes) const;
    bool openTable(quint32 page, const QString &name, Table &table, QString *problem);
    bool readLongValue(const unsigned char *header, int size, QByteArray *out, QString *problem);
    // Reads the rows; with columns, only those (by index) are decoded and the
    // others stay Null.
    bool scan(Table &table, const RowHandler &onRow, QString *problem,
              const QList<int> &columns = {});
    QList<MdbColumnInfo> columns(const Table &table) const;
    bool readCatalog(QString *problem);
};

QString MdbReader::Private::decodeText(const QByteArray &bytes) const
{
    return jet3 ? mdb::decodeCodePageText(bytes, codePage) : mdb::decodeJet4Text(bytes);
}

bool MdbReader::Private::openTable(quint32 page, const QString &name, Table &table,
                                   QString *problem)
{
    if (page < 2 || page >= pageCount) {
        *problem = u"the table %1 points outside the file"_s.arg(name);
        return false;
    }
    table.entry.mdb = handle;
    table.entry.object_type = MDB_TABLE;
    table.entry.table_pg = page;
    const QByteArray raw = name.toUtf8().left(MDB_MAX_OBJ_NAME);
    std::memcpy(table.entry.object_name, raw.constData(), size_t(raw.size()));
    table.def = mdb_read_table(&table.entry);
    if (!table.def) {
        *problem = u"the definition of table %1 cannot be read"_s.arg(name);
        return false;
    }
    // Check the counts before libmdb walks the column and index lists.
    MdbTableDef *def = table.def;
    if (def->num_cols > kMaxColumns || def->num_var_cols > def->num_cols ||
        def->num_real_idxs > kMaxIndexes || def->num_idxs > kMaxIndexes) {
        *problem = u"the definition of table %1 is damaged"_s.arg(name);
        return false;
    }
    // The usage map lists the table's data pages; libmdb reads it unchecked.
    const unsigned char *map = def->usage_map;
    if (!map || def->map_sz < 1 || map[0] > 1 || (map[0] == 0 && def->map_sz < 5)) {
        *problem = u"the list of pages of table %1 is damaged"_s.arg(name);
        return false;
    }
    if (!mdb_read_columns(def) || !def->columns || def->columns->len != def->num_cols) {
        *problem = u"the columns of table %1 cannot be read"_s.arg(name);
        return false;
    }
    for (unsigned i = 0; i < def->num_cols; ++i) {
        const auto *col = static_cast<MdbColumn *>(g_ptr_array_index(def->columns, i));
        const int need = fixedSize(typeOf(col->col_type));
        if (col->col_size < 0 || col->col_size > pageSize ||
            (col->is_fixed && (col->fixed_offset < 0 || col->fixed_offset + need > pageSize))) {
            *problem =
                u"the column %1 of table %2 is damaged"_s.arg(QString::fromUtf8(col->name), name);
            return false;
        }
    }
    return true;
}

QList<MdbColumnInfo> MdbReader::Private::columns(const Table &table) const
{
    QList<MdbColumnInfo> list;
    for (unsigned i = 0; i < table.def->num_cols; ++i) {
        const auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table.def->columns, i));
        MdbColumnInfo info;
        info.name = QString::fromUtf8(col->name);
        info.type = typeOf(col->col_type);
        info.size = col->col_size;
        info.autoNumber = col->is_long_auto;
        info.scale = col->col_scale;
        list << info;
    }
    return list;
}

// A memo or OLE value: a 12-byte header in the row (length with flags, then
// the page and row of its data), the data inline after it, in one row on
// another page, or in a chain of rows each starting with the next's address.
bool MdbReader::Private::readLongValue(const unsigned char *header, int size, QByteArray *out,
                                       QString *problem)
{
    out->clear();
    if (size < MDB_MEMO_OVERHEAD) {
        *problem = u"a memo or OLE value is damaged"_s;
        return false;
    }
    const quint32 lengthAndFlags = le32(header);
    const qint64 length = lengthAndFlags & 0x3fffffff;
    if (length > pageCount * pageSize) {
        *problem = u"a memo or OLE value is longer than the file"_s;
        return false;
    }
    if (lengthAndFlags & 0x80000000) {
        out->append(reinterpret_cast<const char *>(header) + MDB_MEMO_OVERHEAD,
                    qMin<qint64>(length, size - MDB_MEMO_OVERHEAD));
        return true;
    }
    int pageRow = int(le32(header + 4));
    const bool single = lengthAndFlags & 0x40000000;
    if (!single && (lengthAndFlags & 0xc0000000)) {
        *problem = u"a memo or OLE value is damaged"_s;
        return false;
    }
    out->reserve(length);
    while (out->size() < length) {
        if ((quint32(pageRow) >> 8) == 0 || (quint32(pageRow) >> 8) >= quint64(pageCount)) {
            *problem = u"a memo or OLE value points outside the file"_s;
            return false;
        }
        void *buffer = nullptr;
        int start = 0;
        size_t rowLength = 0;
        if (mdb_find_pg_row(handle, pageRow, &buffer, &start, &rowLength) != 0 || start < 0 ||
            size_t(start) + rowLength > size_t(pageSize)) {
            *problem = u"a memo or OLE value cannot be found in the file"_s;
            return false;
        }
        const auto *row = static_cast<const unsigned char *>(buffer) + start;
        if (single) {
            out->append(reinterpret_cast<const char *>(row), qMin<qint64>(length, rowLength));
            return true;
        }
        // Each piece of a chain must add data, so a looping chain ends here.
        if (rowLength <= 4) {
            *problem = u"a memo or OLE value is damaged"_s;
            return false;
        }
        out->append(reinterpret_cast<const char *>(row) + 4,
                    qMin<qint64>(qint64(rowLength) - 4, length - out->size()));
        pageRow = int(le32(row));
        if (pageRow == 0)
            break;
    }
    if (out->size() < length) {
        *problem = u"a memo or OLE value is shorter than recorded"_s;
        return false;
    }
    return true;
}

bool MdbReader::Private::scan(Table &table, const RowHandler &onRow, QString *problem,
                              const QList<int> &wanted)
{
    MdbTableDef *def = table.def;
    const QList<MdbColumnInfo> info = columns(table);
    const int count = int(def->num_cols);
    std::vector<MdbField> fields(size_t(qMax(count, 1)));
    QVariantList values(count);

    unsigned delivered = 0;
    mdb_rewind_table(def);
    while (mdb_fetch_row(def)) {
        // mdb_fetch_row leaves the row it found on the current page, just
        // before cur_row; crack it again to see nulls and raw bytes.
        int start = 0;
        size_t length = 0;
        if (def->cur_row == 0 ||
            mdb_find_row(handle, int(def->cur_row) - 1, &start, &length) != 0 ||
            mdb_crack_row(def, start & kOffsetMask, length, fields.data()) < 0) {
            *problem = u"a row of table %1 is damaged"_s.arg(QString::fromUtf8(def->name));
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const MdbField &field = fields[size_t(i)];
            const int index = field.colnum;
            if (index < 0 || index >= count) {
                *problem = u"a row of table %1 is damaged"_s.arg(QString::fromUtf8(def->name));
                return false;
            }
            const MdbColumnInfo &column = info.at(index);
            QVariant &value = values[index];
            if (!wanted.isEmpty() && !wanted.contains(index))
                continue;
            if (column.type == MdbType::YesNo) {
                value = QVariant(!field.is_null); // the null bit is the value
                continue;
            }
            if (field.is_null) {
                value = QVariant(metaTypeOf(column.type));
                continue;
            }
            if (field.start < 0 || field.siz < 0 || field.start + field.siz > pageSize) {
                *problem = u"a row of table %1 is damaged"_s.arg(QString::fromUtf8(def->name));
                return false;
            }
            const auto *bytes = handle->pg_buf + field.start;
            const QByteArray raw =
                QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), field.siz);
            switch (column.type) {
            case MdbType::Text: value = decodeText(raw); break;
            case MdbType::Binary:
            case MdbType::Unknown: value = QByteArray(raw.constData(), raw.size()); break;
            case MdbType::Memo:
            case MdbType::Ole: {
                QByteArray data;
                if (!readLongValue(bytes, field.siz, &data, problem)) {
                    *problem = u"table %1, column %2: %3"_s.arg(QString::fromUtf8(def->name),
                                                                column.name, *problem);
                    return false;
                }
                value = column.type == MdbType::Memo ? QVariant(decodeText(data)) : QVariant(data);
                break;
            }
            default:
                if (field.siz < fixedSize(column.type)) {
                    *problem = u"a row of table %1 is damaged"_s.arg(QString::fromUtf8(def->name));
                    return false;
                }
                value = mdb::decodeFixed(column.type, raw, column.scale);
                break;
            }
        }
        ++delivered;
        if (!onRow(values))
            return true;
    }
    // libmdb passes over rows whose place on the page is damaged; the table
    // definition's count tells that some were lost.
    if (delivered < def->num_rows) {
        *problem = u"table %1 records %2 rows, but only %3 could be read. Compact and repair "
                   "the file in Access, then try again"_s.arg(QString::fromUtf8(def->name))
                       .arg(def->num_rows)
                       .arg(delivered);
        return false;
    }
    return true;
}

bool MdbReader::Private::readCatalog(QString *problem)
{
    Table catalog;
    if (!openTable(2, u"MSysObjects"_s, catalog, problem))
        return false;
    const QList<MdbColumnInfo> info = columns(catalog);
    auto find = [&info](const QString &name) {
        for (qsizetype i = 0; i < info.size(); ++i) {
            if (info.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    };
    const int id = find(u"Id"_s);
    const int name = find(u"Name"_s);
    const int type = find(u"Type"_s);
    const int flags = find(u"Flags"_s);
    if (id < 0 || name < 0 || type < 0 || flags < 0) {
        *problem = u"its list of tables is damaged"_s;
        return false;
    }
    // The catalog's property blobs (LvProp) are not read: libmdb's parser of
    // them loops forever on some damaged files, and nothing here needs them.
    return scan(catalog,
                [&](const QVariantList &row) {
                    const int kind = int(row.at(type).toLongLong() & 0x7f);
                    const quint32 objectFlags = quint32(row.at(flags).toLongLong());
                    const QString objectName = row.at(name).toString();
                    // System tables carry these flags; "~" tables are
                    // leftovers that Access hides and removes on compacting.
                    const bool hidden = (objectFlags & 0x80000002u) != 0 ||
                                        objectName.startsWith(u"MSys"_s, Qt::CaseInsensitive) ||
                                        objectName.startsWith(u'~');
                    if (hidden || objectName.isEmpty())
                        return true;
                    if (kind == MDB_TABLE)
                        tables << Entry{objectName, quint32(row.at(id).toLongLong()) & 0x00ffffff};
                    else if (kind == MDB_LINKED_TABLE || kind == 4) // 4: linked ODBC table
                        linked << objectName;
                    return true;
                },
                problem, {id, name, type, flags});
}

MdbReader::MdbReader() = default;

MdbReader::~MdbReader() = default;

bool MdbReader::isOpen() const
{
    return d && d->handle;
}

void MdbReader::close()
{
    d.reset();
}

bool MdbReader::fail(const QString &message)
{
    d.reset();
    m_error = message;
    return false;
}

bool MdbReader::open(const QString &path)
{
    close();
    m_error.clear();
    m_path = QFileInfo(path).absoluteFilePath();
    const QString shown = nativePath(path);

    QFile file(m_path);
    if (!file.exists())
        return fail(u"The Access database file %1 was not found."_s.arg(shown));
    if (QFileInfo(m_path).isDir())
        return fail(u"%1 is a folder, not an Access database file."_s.arg(shown));
    if (!file.open(QIODevice::ReadOnly))
        return fail(u"The Access database file %1 cannot be read: there is no permission to "
                    "read it, or another program holds it locked."_s.arg(shown));
    QByteArray head = file.read(4096);
    const qint64 fileSize = file.size();
    file.close();

    if (head.isEmpty())
        return fail(u"The file %1 is empty; it is not an Access database."_s.arg(shown));
    const bool jet = head.size() >= 19 && head.mid(4, 15) == "Standard Jet DB";
    const bool ace = head.size() >= 19 && head.mid(4, 15) == "Standard ACE DB";
    if (ace)
        return fail(
            u"The file %1 is in the format of Access 2007 or later (.accdb), which KORVA "
            "cannot read. Save it in Access as an Access 2002-2003 database (.mdb)."_s.arg(shown));
    if (!jet || head.at(0) != 0)
        return fail(u"The file %1 is not an Access database."_s.arg(shown));

    const int version = static_cast<unsigned char>(head.at(kVersionOffset));
    if (version > 1)
        return fail(
            u"The Access database file %1 is damaged or of an unknown version."_s.arg(shown));
    const bool jet3 = version == 0;
    const int pageSize = jet3 ? 2048 : 4096;
    // A Jet file is whole pages, at least the header, the free-space map and
    // the table of tables.
    if (fileSize < 3 * pageSize || fileSize % pageSize != 0 || head.size() < pageSize)
        return fail(damaged(m_path, u" (it is incomplete)"_s));

    // The header is masked with a fixed RC4 key; it holds the key of the
    // database's own encryption and its password.
    auto *header = reinterpret_cast<unsigned char *>(head.data());
    const unsigned char headerKey[] = {0xc7, 0xda, 0x39, 0x6b};
    rc4(headerKey, 4, header + kMaskedHeaderOffset, jet3 ? 126 : 128);
    if (le32(header + kEncodingKeyOffset) != 0)
        return fail(u"The Access database file %1 is encrypted, and KORVA cannot read encrypted "
                    "files. Decrypt it in Access first."_s.arg(shown));
    const int passwordLength = jet3 ? 20 : 40;
    unsigned char mask[4] = {0, 0, 0, 0};
    if (!jet3) {
        // Jet 4 masks the password again with the creation date.
        const double created = leDouble(header + kJet4CreationDateOffset);
        const qint32 whole =
            std::isfinite(created) && std::fabs(created) < 2e9 ? qint32(created) : 0;
        for (int i = 0; i < 4; ++i)
            mask[i] = static_cast<unsigned char>(quint32(whole) >> (8 * i));
    }
    for (int i = 0; i < passwordLength; ++i) {
        if ((header[kPasswordOffset + i] ^ mask[i % 4]) != 0)
            return fail(u"The Access database file %1 is protected by a database password, and "
                        "KORVA cannot read it. Remove the password in Access first."_s.arg(shown));
    }
    const int codePage = le16(header + kCodePageOffset);

    d = std::make_unique<Private>();
    d->jet3 = jet3;
    d->pageSize = pageSize;
    d->pageCount = fileSize / pageSize;
    m_format = jet3 ? Format::Jet3 : Format::Jet4;
    d->codePage = codePage;

    // libmdb converts the column names with iconv into the character set
    // that MDBICONV names; KORVA needs UTF-8 whatever the environment says.
    const QByteArray charset = qgetenv("MDBICONV").toUpper();
    if (!charset.isEmpty() && charset != "UTF-8" && charset != "UTF8")
        qputenv("MDBICONV", "UTF-8");
    d->handle = mdb_open(QFile::encodeName(m_path).constData(), MDB_NOFLAGS);
    if (!d->handle || d->handle->fmt->pg_size != pageSize)
        return fail(damaged(m_path, u" and cannot be opened"_s));

    QString problem;
    if (!d->readCatalog(&problem))
        return fail(damaged(m_path, u": "_s + problem));
    return true;
}

QStringList MdbReader::tableNames() const
{
    QStringList names;
    if (d) {
        for (const Private::Entry &entry : d->tables)
            names << entry.name;
    }
    return names;
}

QStringList MdbReader::linkedTableNames() const
{
    return d ? d->linked : QStringList();
}

bool MdbReader::hasTable(const QString &name) const
{
    return tableNames().contains(name, Qt::CaseInsensitive);
}

bool MdbReader::tableInfo(const QString &table, MdbTableInfo *info)
{
    if (!d)
        return false;
    for (const Private::Entry &entry : std::as_const(d->tables)) {
        if (entry.name.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        Private::Table open;
        QString problem;
        if (!d->openTable(entry.tablePage, entry.name, open, &problem)) {
            m_error = damaged(m_path, u": "_s + problem);
            return false;
        }
        info->name = entry.name;
        info->columns = d->columns(open);
        return true;
    }
    m_error = u"The Access database file %1 has no table %2."_s.arg(nativePath(m_path), table);
    return false;
}

bool MdbReader::readRows(const QString &table, const RowHandler &onRow)
{
    if (!d)
        return false;
    for (const Private::Entry &entry : std::as_const(d->tables)) {
        if (entry.name.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        Private::Table open;
        QString problem;
        if (!d->openTable(entry.tablePage, entry.name, open, &problem) ||
            !d->scan(open, onRow, &problem)) {
            m_error = damaged(m_path, u": "_s + problem);
            return false;
        }
        return true;
    }
    m_error = u"The Access database file %1 has no table %2."_s.arg(nativePath(m_path), table);
    return false;
}

} // namespace korva::data

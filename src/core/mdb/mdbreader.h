#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace korva::data {

// Column types of a Jet (Access) table, as the file stores them.
enum class MdbType {
    YesNo,         // Yes/No: a bool, never Null
    Byte,          // 0..255
    Integer,       // 16 bits
    Long,          // 32 bits (also the auto-number)
    Currency,      // a fixed-point number with four decimals
    Single,        // 4-byte floating point
    Double,        // 8-byte floating point
    DateTime,      // days since 1899-12-30; the fraction is the time of day
    Binary,        // short binary (up to 255 bytes)
    Text,          // up to 255 characters
    Ole,           // long binary ("OLE object")
    Memo,          // long text
    ReplicationId, // a GUID
    Decimal,       // Jet 4 decimal number with its own scale
    Complex,       // ACE attachment / multi-value reference (an id)
    Unknown,
};

// The name Access shows for a column type ("Text", "Yes/No", ...).
QString mdbTypeName(MdbType type);

struct MdbColumnInfo {
    QString name;
    MdbType type = MdbType::Unknown;
    int size = 0;            // bytes in the file (text: 2 per character in Jet 4)
    bool autoNumber = false; // a Long that the engine numbers
    int scale = 0;           // decimal places of a Decimal
};

struct MdbTableInfo {
    QString name;
    QList<MdbColumnInfo> columns;
};

// Reads a Jet 3 (Access 97) or Jet 4 (Access 2000-2003) database file through
// libmdb, read only. Nothing is ever written to the file.
//
// Values come out with their types: Yes/No as bool, Byte/Integer/Long as
// integers, Single/Double/Currency/Decimal as double, text and memo as
// QString (decoded from the file's UCS-2 or code page), Binary/OLE as
// QByteArray (read whole), a replication id as "{XXXXXXXX-...}" text, and
// date/time as its text "YYYY-MM-DD HH:MM:SS" (see mdbDateText). Null is a
// null QVariant of the column's type.
//
// A file that is not an Access file, is damaged, encrypted, protected by a
// database password or cannot be read gives false and errorText() naming
// the file. The reader checks the header and the table definitions before
// libmdb walks them, and bounds every chain it follows, so a damaged file
// stops with a message instead of crashing or looping.
class MdbReader
{
public:
    enum class Format { Jet3, Jet4 };

    MdbReader();
    ~MdbReader();
    MdbReader(const MdbReader &) = delete;
    MdbReader &operator=(const MdbReader &) = delete;

    bool open(const QString &path);
    void close();
    bool isOpen() const;

    QString path() const { return m_path; }
    QString errorText() const { return m_error; }
    Format format() const { return m_format; }

    // The user tables (not MSys* nor other system tables), in catalog order.
    QStringList tableNames() const;
    // Linked tables (which live in another file and are not readable here).
    QStringList linkedTableNames() const;
    // Looks a table up by name, ignoring letter case as Access does.
    bool hasTable(const QString &name) const;

    // The columns of a table, in the order Access shows them.
    bool tableInfo(const QString &table, MdbTableInfo *info);

    // Reads every row of a table in file order. onRow gets one value per
    // column (in tableInfo's order) and returns false to stop early. Returns
    // false, with errorText(), when the table cannot be read.
    using RowHandler = std::function<bool(const QVariantList &row)>;
    bool readRows(const QString &table, const RowHandler &onRow);

    struct Private;

private:
    bool fail(const QString &message);

    std::unique_ptr<Private> d;
    QString m_path;
    QString m_error;
    Format m_format = Format::Jet4;
};

// Jet date/time (days since 1899-12-30, the fraction being the time of day
// also for negative values) as "YYYY-MM-DD HH:MM:SS", rounded to the second.
// Values outside Access's range (years 100 to 9999) give an empty string.
QString mdbDateText(double days);

// The pieces that turn stored bytes into values, for the reader and its tests.
namespace mdb {

// Jet 4 text: UCS-2 little endian, or "compressed" (starting FF FE, runs of
// one-byte characters and two-byte characters switched by a 00 byte).
QString decodeJet4Text(const QByteArray &bytes);

// Jet 3 text: one byte per character in the file's Windows code page (1252
// when the header names none that KORVA knows). A byte the code page does
// not define becomes "?".
QString decodeCodePageText(const QByteArray &bytes, int codePage);

// A fixed-size value (YesNo excepted: it lives in the null mask) from its
// bytes; a null QVariant when the bytes are too short for the type.
QVariant decodeFixed(MdbType type, const QByteArray &bytes, int scale = 0);

} // namespace mdb

} // namespace korva::data

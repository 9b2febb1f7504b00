// The Access reader: the real Jet 4 fixture read value by value, the stored
// forms of each type decoded, files that are not readable Access databases
// refused with a message, and damaged copies never crashing or hanging.
#include "data/database.h"
#include "mdb/mdbreader.h"
#include "mdbfixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::data;

Q_DECLARE_METATYPE(korva::data::MdbType)

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

QByteArray le(qint64 value, int size)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(char((quint64(value) >> (8 * i)) & 0xff));
    return out;
}

QByteArray leDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return le(qint64(bits), 8);
}

QList<QVariantList> allRows(MdbReader &reader, const QString &table)
{
    QList<QVariantList> rows;
    if (!reader.readRows(table, [&rows](const QVariantList &row) {
            rows << row;
            return true;
        }))
        qWarning("%s", qPrintable(reader.errorText()));
    return rows;
}

} // namespace

class TestMdbReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtureTablesAndColumns();
    void fixtureRows_data();
    void fixtureRows();
    void stopsWhenAsked();

    void dateText_data();
    void dateText();
    void jet4Text_data();
    void jet4Text();
    void codePageText_data();
    void codePageText();
    void fixedValues_data();
    void fixedValues();

    void refusedFiles_data();
    void refusedFiles();
    void damagedCopiesNeverCrash();
    void startupNamesTheImport();
};

void TestMdbReader::fixtureTablesAndColumns()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    MdbReader reader;
    QVERIFY2(reader.open(test::accessFixturePath()), qPrintable(reader.errorText()));
    QCOMPARE(reader.format(), MdbReader::Format::Jet4);
    // The system tables (MSys*, the hidden attachment table) are not listed.
    QCOMPARE(reader.tableNames(), QStringList{u"DateTest"_s});
    QVERIFY(reader.linkedTableNames().isEmpty());
    QVERIFY(reader.hasTable(u"datetest"_s));

    MdbTableInfo info;
    QVERIFY(reader.tableInfo(u"DATETEST"_s, &info));
    QCOMPARE(info.name, u"DateTest"_s);
    QStringList columns;
    for (const MdbColumnInfo &column : std::as_const(info.columns))
        columns << column.name + u':' + mdbTypeName(column.type);
    QCOMPARE(columns, (QStringList{u"IDCol:Long Integer"_s, u"DateTimeCol:Date/Time"_s,
                                   u"DateCol:Date/Time"_s, u"TimeCol:Date/Time"_s,
                                   u"LongTextCol:Memo"_s, u"ShortTextCol:Text"_s}));
    QCOMPARE(info.columns.last().size, 510); // 255 characters of UCS-2

    QVERIFY(!reader.tableInfo(u"Nope"_s, &info));
    QVERIFY(reader.errorText().contains(u"has no table Nope"_s));
}

void TestMdbReader::fixtureRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("text");

    const QStringList today(3, u"2021-12-02 00:00:00"_s);
    QTest::newRow("plain") << 0 << today << u"Hello"_s << u"Hello"_s;
    QTest::newRow("year 9999") << 1 << QStringList(3, u"9999-01-01 00:00:00"_s) << u"Year 9999"_s
                               << u"Year 1999"_s;
    QTest::newRow("before 1900") << 2
                                 << QStringList{u"1898-01-01 00:00:00"_s, u"1899-01-01 00:00:00"_s,
                                                u"1900-01-01 00:00:00"_s}
                                 << u"Pre-1900 years"_s << u"Pre-1900 years"_s;
    QTest::newRow("before 1000") << 3
                                 << QStringList{u"0632-01-01 00:00:00"_s, u"0633-01-01 00:00:00"_s,
                                                u"0634-01-01 00:00:00"_s}
                                 << u"Pre-1000 years"_s << u"Pre-1000 years"_s;
    QTest::newRow("backslashes are text") << 4 << today << u"Escaped new line \\r\\n in field"_s
                                          << u"Escaped new line \\r\\n in field"_s;
    QTest::newRow("line break in memo")
        << 5 << today << u"New line\r\nin field"_s << u"No new line"_s;
}

void TestMdbReader::fixtureRows()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    QFETCH(int, row);
    QFETCH(QStringList, dates);
    QFETCH(QString, memo);
    QFETCH(QString, text);

    MdbReader reader;
    QVERIFY2(reader.open(test::accessFixturePath()), qPrintable(reader.errorText()));
    const QList<QVariantList> rows = allRows(reader, u"DateTest"_s);
    QCOMPARE(rows.size(), 6);
    const QVariantList &values = rows.at(row);
    QCOMPARE(values.size(), 6);
    QCOMPARE(values.at(0).typeId(), QMetaType::LongLong);
    QCOMPARE(values.at(0).toLongLong(), qint64(row + 1));
    QCOMPARE(
        (QStringList{values.at(1).toString(), values.at(2).toString(), values.at(3).toString()}),
        dates);
    QCOMPARE(values.at(4).typeId(), QMetaType::QString);
    QCOMPARE(values.at(4).toString(), memo);
    QCOMPARE(values.at(5).toString(), text);
}

void TestMdbReader::stopsWhenAsked()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    MdbReader reader;
    QVERIFY(reader.open(test::accessFixturePath()));
    int seen = 0;
    QVERIFY(reader.readRows(u"DateTest"_s, [&seen](const QVariantList &) { return ++seen < 2; }));
    QCOMPARE(seen, 2);
    // Reading again starts from the top.
    QCOMPARE(allRows(reader, u"DateTest"_s).size(), 6);
}

void TestMdbReader::dateText_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("text");

    QTest::newRow("day zero") << 0.0 << u"1899-12-30 00:00:00"_s;
    QTest::newRow("noon of day one") << 1.5 << u"1899-12-31 12:00:00"_s;
    QTest::newRow("1900-01-01 is day 2") << 2.0 << u"1900-01-01 00:00:00"_s;
    QTest::newRow("negative: the fraction is still the time") << -1.25 << u"1899-12-29 06:00:00"_s;
    QTest::newRow("just below zero") << -0.5 << u"1899-12-30 12:00:00"_s;
    QTest::newRow("one second") << 36526.0 + 1.0 / 86400 << u"2000-01-01 00:00:01"_s;
    QTest::newRow("rounds to the second") << 36526.0 + 29.6 / 86400 << u"2000-01-01 00:00:30"_s;
    QTest::newRow("rounds up into the next day") << 0.9999999 << u"1899-12-31 00:00:00"_s;
    QTest::newRow("rounds up, negative") << -1.9999999 << u"1899-12-30 00:00:00"_s;
    QTest::newRow("last second of 9999") << 2958465.0 + 86399.0 / 86400 << u"9999-12-31 23:59:59"_s;
    QTest::newRow("first day of year 100") << -657434.0 << u"0100-01-01 00:00:00"_s;
    QTest::newRow("leap day 1600") << -109512.0 << u"1600-02-29 00:00:00"_s;
    QTest::newRow("after 9999") << 2958466.0 << QString();
    QTest::newRow("before 100") << -657435.0 << QString();
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QString();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QString();
}

void TestMdbReader::dateText()
{
    QFETCH(double, days);
    QFETCH(QString, text);
    QCOMPARE(mdbDateText(days), text);
    // Stored as a date value, the same text comes back (or Null).
    const QVariant value = mdb::decodeFixed(MdbType::DateTime, leDouble(days));
    QCOMPARE(value.isNull(), text.isEmpty());
    QCOMPARE(value.toString(), text);
}

void TestMdbReader::jet4Text_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ucs-2") << bytes({'H', 0, 'i', 0}) << u"Hi"_s;
    QTest::newRow("ucs-2 beyond latin-1") << bytes({0x14, 0x20, 0xac, 0x20}) << u"\u2014\u20ac"_s;
    QTest::newRow("compressed") << bytes({0xff, 0xfe, 'O', '\'', 'N'}) << u"O'N"_s;
    QTest::newRow("compressed latin-1") << bytes({0xff, 0xfe, 0xc4, 'h', 'r', 'e'}) << u"Ähre"_s;
    QTest::newRow("compressed with a two-byte run")
        << bytes({0xff, 0xfe, 'A', 0, 0x14, 0x20, 0, 'B'}) << u"A\u2014B"_s;
    QTest::newRow("line break") << bytes({0xff, 0xfe, 'a', '\r', '\n', 'b'}) << u"a\r\nb"_s;
    QTest::newRow("odd byte at the end of a two-byte run")
        << bytes({0xff, 0xfe, 'A', 0, 0x14}) << u"A"_s;
}

void TestMdbReader::jet4Text()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    QCOMPARE(mdb::decodeJet4Text(stored), text);
}

void TestMdbReader::codePageText_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << QByteArray("MAIN ST") << 1252 << u"MAIN ST"_s;
    QTest::newRow("western") << QByteArray("Stra\xdf"
                                           "e \x80 5")
                             << 1252 << u"Straße € 5"_s;
    QTest::newRow("cyrillic") << QByteArray("\xc0\xe1") << 1251 << u"Аб"_s;
    QTest::newRow("unknown code page reads as western") << QByteArray("\xe9") << 0 << u"é"_s;
    QTest::newRow("undefined byte") << QByteArray("a\x81z") << 1252 << u"a?z"_s;
}

void TestMdbReader::codePageText()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QCOMPARE(mdb::decodeCodePageText(stored, codePage), text);
}

void TestMdbReader::fixedValues_data()
{
    QTest::addColumn<MdbType>("type");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("byte") << MdbType::Byte << bytes({0xff}) << 0 << QVariant(qint64(255));
    QTest::newRow("integer") << MdbType::Integer << bytes({0xfe, 0xff}) << 0
                             << QVariant(qint64(-2));
    QTest::newRow("long") << MdbType::Long << le(-123456789, 4) << 0
                          << QVariant(qint64(-123456789));
    QTest::newRow("currency") << MdbType::Currency << le(123456, 8) << 0 << QVariant(12.3456);
    QTest::newRow("negative currency") << MdbType::Currency << le(-25000, 8) << 0 << QVariant(-2.5);
    QTest::newRow("single keeps its decimals") << MdbType::Single << [] {
        const float tenth = 0.1f;
        quint32 bits;
        std::memcpy(&bits, &tenth, sizeof bits);
        return le(bits, 4);
    }() << 0 << QVariant(0.1);
    QTest::newRow("double") << MdbType::Double << leDouble(-1.5e300) << 0 << QVariant(-1.5e300);
    QTest::newRow("replication id") << MdbType::ReplicationId
                                    << bytes({0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88,
                                              0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff})
                                    << 0 << QVariant(u"{00112233-4455-6677-8899-AABBCCDDEEFF}"_s);
    // Decimal: sign byte, then four 32-bit words, most significant first.
    QTest::newRow("decimal") << MdbType::Decimal << QByteArray(1, 0) + le(0, 12) + le(12345, 4) << 2
                             << QVariant(123.45);
    QTest::newRow("negative decimal, high word")
        << MdbType::Decimal << QByteArray(1, char(0x80)) + le(0, 8) + le(1, 4) + le(0, 4) << 0
        << QVariant(-4294967296.0);
    QTest::newRow("too short is Null")
        << MdbType::Long << bytes({1, 2}) << 0 << QVariant(QMetaType::fromType<qint64>());
}

void TestMdbReader::fixedValues()
{
    QFETCH(MdbType, type);
    QFETCH(QByteArray, stored);
    QFETCH(int, scale);
    QFETCH(QVariant, value);
    const QVariant decoded = mdb::decodeFixed(type, stored, scale);
    QCOMPARE(decoded.isNull(), value.isNull());
    if (value.typeId() == QMetaType::Double)
        QCOMPARE(decoded.toDouble(), value.toDouble());
    else
        QCOMPARE(decoded, value);
}

void TestMdbReader::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty with "kind" none: no file at all
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    const QByteArray fixture = test::accessFixtureBytes();
    auto patched = [&fixture](int offset, char value) {
        QByteArray copy = fixture;
        if (copy.size() > offset)
            copy[offset] = value;
        return copy;
    };
    auto flipped = [&fixture](int offset) {
        QByteArray copy = fixture;
        if (copy.size() > offset)
            copy[offset] = char(copy.at(offset) ^ 0x01);
        return copy;
    };
    QTest::newRow("missing") << QByteArray() << u"none"_s << u"was not found"_s;
    QTest::newRow("folder") << QByteArray() << u"folder"_s << u"is a folder"_s;
    QTest::newRow("empty") << QByteArray() << u"file"_s << u"is empty"_s;
    QTest::newRow("text") << QByteArray("Street,Number\nMAIN ST,12\n") << u"file"_s
                          << u"is not an Access database"_s;
    QTest::newRow("sqlite") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, 0)
                            << u"file"_s << u"is not an Access database"_s;
    QTest::newRow("access 2007") << [&fixture] {
        QByteArray copy = fixture;
        copy.replace(4, 15, "Standard ACE DB");
        return copy;
    }() << u"file"_s << u"Access 2007 or later"_s;
    QTest::newRow("unknown version") << patched(0x14, 7) << u"file"_s << u"unknown version"_s;
    QTest::newRow("cut short") << fixture.left(fixture.size() - 100) << u"file"_s
                               << u"damaged (it is incomplete)"_s;
    QTest::newRow("header only") << fixture.left(4096) << u"file"_s
                                 << u"damaged (it is incomplete)"_s;
    QTest::newRow("encrypted") << flipped(0x3e) << u"file"_s << u"is encrypted"_s;
    QTest::newRow("database password")
        << flipped(0x42) << u"file"_s << u"protected by a database password"_s;
    QTest::newRow("no table of tables") << [&fixture] {
        QByteArray copy = fixture;
        copy.replace(2 * 4096, 4096, QByteArray(4096, 0));
        return copy;
    }() << u"file"_s << u"is damaged"_s;
    QTest::newRow("unreadable") << fixture << u"unreadable"_s << u"cannot be read"_s;
    QTest::newRow("damaged while open in Access")
        << fixture.left(fixture.size() - 100) << u"locked"_s
        << u"It may also be open in Access at the moment (its lock file PELO.ldb"_s;
}

void TestMdbReader::refusedFiles()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"PELO.MDB"_s);
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkdir(path));
    if (kind == u"file"_s || kind == u"unreadable"_s || kind == u"locked"_s)
        QVERIFY(test::writeFile(path, content));
    if (kind == u"locked"_s)
        QVERIFY(test::writeFile(dir.filePath(u"PELO.ldb"_s), "PC-CLERK"));
    if (kind == u"unreadable"_s) {
        QFile::setPermissions(path, {});
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("This user reads files whatever their permissions say.");
    }

    MdbReader reader;
    QVERIFY(!reader.open(path));
    QVERIFY(!reader.isOpen());
    QVERIFY2(reader.errorText().contains(message), qPrintable(reader.errorText()));
    QVERIFY2(reader.errorText().contains(QDir::toNativeSeparators(path)),
             qPrintable(reader.errorText()));
    QVERIFY(reader.tableNames().isEmpty());
}

// Damaged copies of the fixture (pages cut off, zeroed, overwritten, bytes
// changed at random with a fixed seed) either read or fail with a message
// naming the file. A crash or an endless loop in libmdb fails the whole run.
void TestMdbReader::damagedCopiesNeverCrash()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    const QByteArray fixture = test::accessFixtureBytes();
    const int pages = int(fixture.size() / 4096);
    QList<QPair<QString, QByteArray>> copies;
    for (int page = 3; page < pages; ++page)
        copies << qMakePair(u"cut after page %1"_s.arg(page), fixture.left(page * 4096));
    for (int page = 1; page < pages; ++page) {
        QByteArray zeroed = fixture;
        zeroed.replace(page * 4096, 4096, QByteArray(4096, 0));
        copies << qMakePair(u"page %1 zeroed"_s.arg(page), zeroed);
        QByteArray filled = fixture;
        filled.replace(page * 4096, 4096, QByteArray(4096, char(0xff)));
        copies << qMakePair(u"page %1 filled"_s.arg(page), filled);
    }
    QRandomGenerator random(20260311);
    for (int i = 0; i < 400; ++i) {
        QByteArray changed = fixture;
        const int page = 1 + int(random.bounded(pages - 1));
        const int count = 1 + int(random.bounded(40));
        for (int j = 0; j < count; ++j)
            changed[page * 4096 + int(random.bounded(4096))] = char(random.bounded(256));
        copies << qMakePair(u"random %1 (page %2)"_s.arg(i).arg(page), changed);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(u"damaged.mdb"_s);
    const QString shown = QDir::toNativeSeparators(path);
    int opened = 0;
    int refused = 0;
    for (const auto &[what, content] : std::as_const(copies)) {
        QVERIFY(test::writeFile(path, content));
        MdbReader reader;
        if (!reader.open(path)) {
            ++refused;
            QVERIFY2(reader.errorText().contains(shown), qPrintable(what));
            continue;
        }
        ++opened;
        for (const QString &table : reader.tableNames()) {
            MdbTableInfo info;
            if (!reader.tableInfo(table, &info) ||
                !reader.readRows(table, [](const QVariantList &) { return true; }))
                QVERIFY2(reader.errorText().contains(shown), qPrintable(what));
        }
    }
    // Both outcomes occur, so the copies do reach libmdb's readers.
    QVERIFY(opened > 0);
    QVERIFY(refused > 0);
}

// KORVA itself refuses an Access KORVA.MDB at start-up and says how to import it.
void TestMdbReader::startupNamesTheImport()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    QTemporaryDir dir;
    QVERIFY(QFile::copy(test::accessFixturePath(), korvaPath(dir.path())));
    Database db;
    QVERIFY(!db.open(korvaPath(dir.path())));
    QVERIFY(db.errorText().contains(u"Access (Jet) file"_s));
    QVERIFY2(db.errorText().contains(u"korva-admin import-legacy \"%1\" NEW_FOLDER"_s.arg(
                 QDir::toNativeSeparators(dir.path()))),
             qPrintable(db.errorText()));
}

QTEST_GUILESS_MAIN(TestMdbReader)
#include "tst_mdbreader.moc"

// Reading street names from CSV files, the import into StreetList and the
// street list's queries, without windows.
#include "data/database.h"
#include "streets/csvimport.h"
#include "streets/streetstore.h"
#include "streetsupport.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using test::storedStreets;
using test::streetFixture;

QString writeFile(const test::DataFolder &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.path() + u"/"_s + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestStreetImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesSpreadsheetText_data();
    void decodesSpreadsheetText();
    void splitsLines_data();
    void splitsLines();
    void nameFromLine_data();
    void nameFromLine();
    void columnHeading_data();
    void columnHeading();
    void importsSpreadsheetLines_data();
    void importsSpreadsheetLines();

    void importsFixtures_data();
    void importsFixtures();
    void skipsNamesOnFileInAnyCase();
    void importIsOneTransactionWithProgress();
    void readFailuresImportNothing_data();
    void readFailuresImportNothing();
    void failurePartWayKeepsAndCountsEarlierNames();
    void lockedListImportsNothing();
    void failureNamesTheLineIsolated();
    void messages();

    void matchingIsPlainPrefix_data();
    void matchingIsPlainPrefix();
};

void TestStreetImport::decodesSpreadsheetText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF\xC3\x89LYS\xC3\x89\x45 BLVD") << u"ÉLYSÉE BLVD"_s;
    QTest::newRow("UTF-8 without mark") << QByteArray("M\xC3\x9CLLER WAY") << u"MÜLLER WAY"_s;
    QTest::newRow("Windows-1252") << QByteArray("M\xDCLLER WAY, \xC9GLISE")
                                  << u"MÜLLER WAY, ÉGLISE"_s;
    // 0x80..0x9F are Windows-1252 letters and marks, not control characters.
    QTest::newRow("Windows-1252 quotes")
        << QByteArray("O\x92\x42RIEN \x80") << u"O\u2019BRIEN \u20AC"_s;
    QTest::newRow("UTF-16 with byte-order mark") << QByteArray("\xFF\xFE"
                                                               "E\0L\0M\0,\0\xC9\0",
                                                               12)
                                                 << u"ELM,É"_s;
    QTest::newRow("plain ASCII") << QByteArray("OAK AVE") << u"OAK AVE"_s;
    QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << QString();
}

void TestStreetImport::decodesSpreadsheetText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(streets::decodeCsv(bytes), text);
}

void TestStreetImport::splitsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << u"A\r\nB\r\n"_s << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("LF") << u"A\nB\n"_s << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("CR") << u"A\rB"_s << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("no end on last line") << u"A\r\nB"_s << QStringList{u"A"_s, u"B"_s};
    QTest::newRow("empty lines kept") << u"A\r\n\r\n\nB"_s << QStringList{u"A"_s, {}, {}, u"B"_s};
    QTest::newRow("empty text") << QString() << QStringList{};
}

void TestStreetImport::splitsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(streets::csvLines(text), lines);
}

void TestStreetImport::nameFromLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::newRow("first field") << u"Main St,1,Downtown"_s << u"MAIN ST"_s;
    QTest::newRow("one field") << u"Oak Ave"_s << u"OAK AVE"_s;
    QTest::newRow("apostrophes removed") << u"O'Neil Way"_s << u"ONEIL WAY"_s;
    // A field that begins with a quote is read as the spreadsheet wrote it.
    QTest::newRow("quoted") << u"\"Main St\",1"_s << u"MAIN ST"_s;
    QTest::newRow("comma inside quotes kept")
        << u"\"Saint Mary's, Place\",3"_s << u"SAINT MARYS, PLACE"_s;
    QTest::newRow("doubled quote is one")
        << u"\"The \"\"Old\"\" Mill, Rd\""_s << u"THE \"OLD\" MILL, RD"_s;
    QTest::newRow("text after the closing quote") << u"\"Main\" St,1"_s << u"MAIN ST"_s;
    QTest::newRow("quoted, empty") << u"\"\",Downtown"_s << QString();
    // A quote anywhere else is part of the name, as is an unclosed one.
    QTest::newRow("quote inside kept") << u"Main \"St\",1"_s << u"MAIN \"ST\""_s;
    QTest::newRow("no closing quote") << u"\"Smith, John Rd,3"_s << u"\"SMITH"_s;
    // Blanks and what shows nothing go from both ends.
    QTest::newRow("blanks trimmed") << u"  Elm St ,x"_s << u"ELM ST"_s;
    QTest::newRow("blanks inside quotes trimmed") << u"\"  Spruce Ct \",x"_s << u"SPRUCE CT"_s;
    QTest::newRow("blanks left by apostrophes") << u"' Main St '"_s << u"MAIN ST"_s;
    QTest::newRow("tab and no-break space") << u"\t\u00A0Oak Ave\u00A0"_s << u"OAK AVE"_s;
    QTest::newRow("byte-order mark before a name") << u"\uFEFFOak Ave"_s << u"OAK AVE"_s;
    QTest::newRow("blanks only") << u"   "_s << QString();
    QTest::newRow("byte-order mark only") << u"\uFEFF"_s << QString();
    QTest::newRow("backspace only") << u"\u0008"_s << QString();
    QTest::newRow("zero-width and format characters")
        << u"\u200B\u200D\u2060\u202E\u00AD ,x"_s << QString();
    QTest::newRow("control characters") << u"\u0001\u001F\u007F\u0085"_s << QString();
    QTest::newRow("accented letters") << u"élysée blvd"_s << u"ÉLYSÉE BLVD"_s;
    QTest::newRow("empty line") << QString() << QString();
    QTest::newRow("empty first field") << u",Downtown"_s << QString();
    QTest::newRow("cut to 50") << u"Northwest Industrial Park Service Road Extension Number 1"_s
                               << test::longStreetName();
    // A character of two UTF-16 units at the cut is left out whole.
    QTest::newRow("no half character") << QString(49, u'A') + u"\U0001F333B"_s << QString(49, u'A');
    QTest::newRow("no blank left by the cut") << QString(49, u'A') + u" B"_s << QString(49, u'A');
}

void TestStreetImport::columnHeading_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("heading");
    QTest::newRow("StreetName") << u"StreetName"_s << true;
    QTest::newRow("Street Name, more columns") << u"Street Name,City,Zip"_s << true;
    QTest::newRow("Street") << u"street"_s << true;
    QTest::newRow("Name") << u"NAME"_s << true;
    QTest::newRow("blanks around") << u"  StreetName  ,x"_s << true;
    QTest::newRow("quoted") << u"\"Street Name\",\"City\""_s << true;
    QTest::newRow("quoted with blanks") << u"\" streetname \""_s << true;
    QTest::newRow("a street") << u"Main Street"_s << false;
    QTest::newRow("plural") << u"Street Names"_s << false;
    QTest::newRow("two blanks inside") << u"Street  Name"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestStreetImport::columnHeading()
{
    QFETCH(QString, line);
    QFETCH(bool, heading);
    QCOMPARE(streets::isColumnHeading(line), heading);
}

// A spreadsheet's CSV: a heading line, quoted names with commas and quotes,
// blanks around names, lines that show nothing.
void TestStreetImport::importsSpreadsheetLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("imported");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("heading, quotes, blanks")
        << QByteArray("Street Name,Ward\r\n"
                      "\"Saint Mary's, Place\",2\r\n"
                      "  Spruce Ct  ,3\r\n"
                      "\"The \"\"Old\"\" Mill Rd\"\r\n"
                      "Main \"St\"\r\n")
        << 4
        << QStringList{u"SAINT MARYS, PLACE"_s, u"SPRUCE CT"_s, u"THE \"OLD\" MILL RD"_s,
                       u"MAIN \"ST\""_s};
    QTest::newRow("quoted heading with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF\"StreetName\"\r\nOak Ave\r\n") << 1
        << QStringList{u"OAK AVE"_s};
    // Only the first line can be a heading.
    QTest::newRow("heading word later is a street")
        << QByteArray("Elm St\r\nName\r\n") << 2 << QStringList{u"ELM ST"_s, u"NAME"_s};
    // Invisible lines are skipped like empty ones: the names after them come.
    QTest::newRow("lines that show nothing")
        << QByteArray("Elm St\r\n\xEF\xBB\xBF\r\n\x08\r\n   \r\n\xE2\x80\x8B,x\r\n\r\nOak Ave\r\n")
        << 2 << QStringList{u"ELM ST"_s, u"OAK AVE"_s};
    // Blanks around a name do not make another street.
    QTest::newRow("blanks do not make a new name")
        << QByteArray("  oak ave\r\nOAK AVE  \r\n") << 1 << QStringList{u"OAK AVE"_s};
}

void TestStreetImport::importsSpreadsheetLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, imported);
    QFETCH(QStringList, stored);
    test::DataFolder folder;
    const QString csv = writeFile(folder, u"sheet.csv"_s, bytes);
    const streets::ImportResult result = streets::importStreets(folder.path(), csv);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.imported, imported);
    QCOMPARE(storedStreets(folder), stored);
}

void TestStreetImport::nameFromLine()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QCOMPARE(streets::streetNameFromLine(line), name);
}

void TestStreetImport::importsFixtures_data()
{
    test::streetFileRows();
}

void TestStreetImport::importsFixtures()
{
    QFETCH(QStringList, onFile);
    QFETCH(QString, file);
    QFETCH(int, imported);
    QFETCH(QStringList, stored);
    test::DataFolder folder;
    QVERIFY(folder.isValid());
    folder.addStreets(onFile);
    const streets::ImportResult result = streets::importStreets(folder.path(), streetFixture(file));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.imported, imported);
    QCOMPARE(storedStreets(folder), stored);

    // The same file again adds nothing.
    const streets::ImportResult again = streets::importStreets(folder.path(), streetFixture(file));
    QVERIFY(again.ok);
    QCOMPARE(again.imported, 0);
    QCOMPARE(storedStreets(folder), stored);
}

void TestStreetImport::skipsNamesOnFileInAnyCase()
{
    test::DataFolder folder;
    folder.addStreets({u"main st"_s, u"ONEIL WAY"_s});
    const QString csv = writeFile(folder, u"three.csv"_s, "MAIN ST,1\r\nOak Ave\r\nO'Neil Way\r\n");
    const streets::ImportResult result = streets::importStreets(folder.path(), csv);
    QVERIFY(result.ok);
    QCOMPARE(result.imported, 1);
    QCOMPARE(storedStreets(folder), (QStringList{u"main st"_s, u"ONEIL WAY"_s, u"OAK AVE"_s}));
}

void TestStreetImport::importIsOneTransactionWithProgress()
{
    test::DataFolder folder;
    // 10,000 streets and a repeat at the end.
    const QString csv = writeFile(folder, u"large.csv"_s, test::largeStreetFile());

    QList<int> done;
    int totalSeen = 0;
    // Another connection sees nothing until the whole file is in.
    qint64 visibleDuringImport = -1;
    const streets::ImportResult result =
        streets::importStreets(folder.path(), csv, [&](int lines, int total) {
            done << lines;
            totalSeen = total;
            if (lines == 5000)
                visibleDuringImport =
                    folder.scalar(u"SELECT COUNT(*) FROM StreetList"_s, {}, u"Streets.MDB"_s)
                        .toLongLong();
        });
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.imported, 10000);
    QCOMPARE(result.lines, 10001);
    QCOMPARE(totalSeen, 10001);
    QCOMPARE(visibleDuringImport, 0);
    QVERIFY(done.size() > 10);
    QCOMPARE(done.first(), 0);
    QCOMPARE(done.last(), 10001);
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    QCOMPARE(folder.scalar(u"SELECT COUNT(*) FROM StreetList"_s, {}, u"Streets.MDB"_s).toInt(),
             10000);
}

void TestStreetImport::readFailuresImportNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("removeStreets");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QString() << QByteArray() << false << u"could not be read"_s;
    QTest::newRow("workbook, not CSV") << u"book.CSV"_s << QByteArray("PK\x03\x04\0\0MAIN ST\0", 14)
                                       << false << u"is not a CSV text file"_s;
    QTest::newRow("no Streets.MDB")
        << u"ok.csv"_s << QByteArray("MAIN ST\r\n") << true << u"Streets.MDB was not found"_s;
}

void TestStreetImport::readFailuresImportNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, removeStreets);
    QFETCH(QString, reason);
    test::DataFolder folder;
    const QString csv =
        name.isEmpty() ? folder.path() + u"/none.csv"_s : writeFile(folder, name, bytes);
    if (removeStreets)
        QVERIFY(QFile::remove(folder.streets()));
    const streets::ImportResult result = streets::importStreets(folder.path(), csv);
    QVERIFY(!result.ok);
    QCOMPARE(result.imported, 0);
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    if (!removeStreets)
        QVERIFY(storedStreets(folder).isEmpty());
}

void TestStreetImport::failurePartWayKeepsAndCountsEarlierNames()
{
    test::DataFolder folder;
    test::refuseStreet(folder, u"BAD ST"_s);
    const QString csv =
        writeFile(folder, u"bad.csv"_s, "Main St\r\nOak Ave\r\nMain St\r\nBad St\r\nElm St\r\n");
    const streets::ImportResult result = streets::importStreets(folder.path(), csv);
    QVERIFY(!result.ok);
    QCOMPARE(result.imported, 2);
    QVERIFY2(result.error.contains(u"Line 4 (BAD ST)"_s), qPrintable(result.error));
    QCOMPARE(storedStreets(folder), (QStringList{u"MAIN ST"_s, u"OAK AVE"_s}));
    QCOMPARE(
        streets::importFailedText(result),
        u"Operation Cancelled.  2 street names were imported before the import stopped.\n\n"_s +
            result.error);
}

void TestStreetImport::lockedListImportsNothing()
{
    test::DataFolder folder;
    data::Database other = folder.open(u"Streets.MDB"_s);
    QVERIFY(other.run(u"BEGIN IMMEDIATE"_s)); // another program is writing
    const QString csv = writeFile(folder, u"two.csv"_s, "Main St\r\nOak Ave\r\n");
    const streets::ImportResult result = streets::importStreets(folder.path(), csv);
    other.rollback();
    QVERIFY(!result.ok);
    QCOMPARE(result.imported, 0);
    QVERIFY2(result.error.contains(u"locked"_s), qPrintable(result.error));
    QVERIFY(storedStreets(folder).isEmpty());
    QVERIFY(streets::importFailedText(result).startsWith(
        u"Operation Cancelled.  No streets were imported\n\n"_s));
}

// An override in the name that stopped the import turns only the name, not
// the words of the message after it.
void TestStreetImport::failureNamesTheLineIsolated()
{
    test::DataFolder folder;
    test::refuseStreet(folder, u"BAD\u202E ST"_s);
    const QString csv = writeFile(folder, u"bad.csv"_s, "Main St\r\nBad\xE2\x80\xAE St\r\n");
    const streets::ImportResult result = streets::importStreets(folder.path(), csv);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(u"Line 2 (\u2068BAD\u202E ST\u2069) could not be added"_s),
             qPrintable(result.error));
}

void TestStreetImport::messages()
{
    QCOMPARE(streets::importDoneText(2), u"2 street names imported"_s);
    QCOMPARE(streets::importDoneText(0), u"0 street names imported"_s);
    QCOMPARE(streets::importCancelledText(), u"Operation Cancelled.  No streets were imported"_s);
    streets::ImportResult one;
    one.ok = false;
    one.imported = 1;
    one.error = u"why"_s;
    QCOMPARE(
        streets::importFailedText(one),
        u"Operation Cancelled.  1 street name was imported before the import stopped.\n\nwhy"_s);
}

void TestStreetImport::matchingIsPlainPrefix_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("empty gives all, alphabetically")
        << QString() << QStringList{u"100 OAK"_s, u"100% OAK"_s, u"A\\B ST"_s,   u"A_B ST"_s,
                                    u"AXB ST"_s,  u"main st"_s,  u"MAPLE AVE"_s, u"O'NEIL WAY"_s};
    QTest::newRow("any case") << u"MAIN"_s << QStringList{u"main st"_s};
    QTest::newRow("percent is literal") << u"100%"_s << QStringList{u"100% OAK"_s};
    QTest::newRow("underscore is literal") << u"A_"_s << QStringList{u"A_B ST"_s};
    QTest::newRow("backslash is literal") << u"A\\"_s << QStringList{u"A\\B ST"_s};
    QTest::newRow("apostrophe") << u"O'N"_s << QStringList{u"O'NEIL WAY"_s};
    QTest::newRow("nothing") << u"ZZ"_s << QStringList{};
}

void TestStreetImport::matchingIsPlainPrefix()
{
    QFETCH(QString, prefix);
    QFETCH(QStringList, found);
    test::DataFolder folder;
    folder.addStreets({u"MAPLE AVE"_s, u"main st"_s, u"100% OAK"_s, u"100 OAK"_s, u"A_B ST"_s,
                       u"AXB ST"_s, u"A\\B ST"_s, u"O'NEIL WAY"_s});
    data::Database db = folder.open(u"Streets.MDB"_s);
    QSqlQuery query = db.exec(streets::StreetStore::matching(prefix));
    QVERIFY2(query.isActive(), qPrintable(db.errorText()));
    QStringList names;
    while (query.next())
        names << query.value(u"StreetName"_s).toString();
    QCOMPARE(names, found);
}

QTEST_MAIN(TestStreetImport)
#include "tst_streetimport.moc"

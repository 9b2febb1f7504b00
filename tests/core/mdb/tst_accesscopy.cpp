// Access files copied into SQLite: the conversion of the real fixture (as a
// file through korva-admin convert-mdb, and in memory), and the opener of
// the companion inventory PELO.MDB, whichever kind of file it is.
#include "data/database.h"
#include "data/schema.h"
#include "inventory/inventoryfile.h"
#include "mdb/accesscopy.h"
#include "mdbfixture.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::data;

Q_DECLARE_METATYPE(korva::data::InventoryKind)

namespace {

using test::runAdmin;

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

using test::rowsOf;

// What the copy of the fixture must hold, whether in a file or in memory.
void checkFixtureCopy(Database &db)
{
    QCOMPARE(rowsOf(db, u"SELECT name || ' ' || type FROM pragma_table_info('DateTest')"_s),
             (QStringList{u"IDCol INTEGER"_s, u"DateTimeCol TEXT"_s, u"DateCol TEXT"_s,
                          u"TimeCol TEXT"_s, u"LongTextCol TEXT"_s, u"ShortTextCol TEXT"_s}));
    QCOMPARE(
        rowsOf(db, u"SELECT IDCol, typeof(IDCol), DateTimeCol, DateCol, TimeCol FROM "
                   "DateTest ORDER BY IDCol"_s),
        (QStringList{u"1|integer|2021-12-02 00:00:00|2021-12-02 00:00:00|2021-12-02 00:00:00"_s,
                     u"2|integer|9999-01-01 00:00:00|9999-01-01 00:00:00|9999-01-01 00:00:00"_s,
                     u"3|integer|1898-01-01 00:00:00|1899-01-01 00:00:00|1900-01-01 00:00:00"_s,
                     u"4|integer|0632-01-01 00:00:00|0633-01-01 00:00:00|0634-01-01 00:00:00"_s,
                     u"5|integer|2021-12-02 00:00:00|2021-12-02 00:00:00|2021-12-02 00:00:00"_s,
                     u"6|integer|2021-12-02 00:00:00|2021-12-02 00:00:00|2021-12-02 00:00:00"_s}));
    QCOMPARE(db.scalar(SqlStatement(u"SELECT LongTextCol FROM DateTest WHERE IDCol=6"_s)),
             QVariant(u"New line\r\nin field"_s));
    // Dates sort as text across the centuries.
    QCOMPARE(rowsOf(db, u"SELECT IDCol FROM DateTest WHERE DateTimeCol < '1900-01-01' "
                        "ORDER BY DateTimeCol"_s),
             (QStringList{u"4"_s, u"3"_s}));
    // Text compares without regard to case, as Access compares it.
    SqlStatement hello(u"SELECT COUNT(*) FROM DateTest WHERE ShortTextCol = ?"_s);
    hello.values << u"HELLO"_s;
    QCOMPARE(db.scalar(hello).toInt(), 1);
}

} // namespace

class TestAccessCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void convertsTheFixture();
    void convertCommand();
    void convertRefusals_data();
    void convertRefusals();
    void loadsIntoMemory();
    void quotedNames();

    void openInventory_data();
    void openInventory();
    void inventoryStandInIsTheFile();
};

void TestAccessCopy::convertsTheFixture()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    QTemporaryDir dir;
    const QString out = dir.filePath(u"date test.sqlite"_s);
    AccessCopyReport report;
    QString error;
    QVERIFY2(convertAccessFile(test::accessFixturePath(), out, &report, &error), qPrintable(error));
    QCOMPARE(report.tables.size(), 1);
    QCOMPARE(report.tables.first().name, u"DateTest"_s);
    QCOMPARE(report.tables.first().rows, qint64(6));
    QVERIFY(report.notes.isEmpty());
    // Only the result is left in the folder, readable like any new file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"date test.sqlite"_s});
    QVERIFY(QFileInfo(out).permissions() & QFileDevice::ReadOther);

    Database db;
    QVERIFY2(db.open(out), qPrintable(db.errorText()));
    checkFixtureCopy(db);
}

void TestAccessCopy::convertCommand()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out.sqlite"_s);
    const QByteArray before = fileHash(test::accessFixturePath());

    test::AdminRun run = runAdmin({u"convert-mdb"_s, test::accessFixturePath(), out});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(u"  DateTest: 6 rows\n"_s), qPrintable(run.out));
    QVERIFY(run.out.contains(QDir::toNativeSeparators(out)));
    QCOMPARE(fileHash(test::accessFixturePath()), before);
    {
        Database db;
        QVERIFY(db.open(out));
        checkFixtureCopy(db);
    }

    // A second run would overwrite: refused, the first result kept.
    const QByteArray converted = fileHash(out);
    run = runAdmin({u"convert-mdb"_s, test::accessFixturePath(), out});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"already exists; nothing was written"_s), qPrintable(run.err));
    QCOMPARE(fileHash(out), converted);

    run = runAdmin({u"convert-mdb"_s, test::accessFixturePath()});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(u"missing OUT.sqlite"_s), qPrintable(run.err));
}

void TestAccessCopy::convertRefusals_data()
{
    QTest::addColumn<QByteArray>("source"); // written as the Access file
    QTest::addColumn<QString>("message");

    const QByteArray fixture = test::accessFixtureBytes();
    QTest::newRow("not an Access file") << QByteArray("hello") << u"is not an Access database"_s;
    QByteArray damaged = fixture;
    damaged.replace(2 * 4096, 4096, QByteArray(4096, 0));
    QTest::newRow("damaged") << damaged << u"is damaged"_s;
    // The first row's place on DateTest's data page (page 20) points off the
    // page (which spoils the second's end too): libmdb passes over them, and
    // the loss is reported.
    QByteArray lostRow = fixture;
    if (lostRow.size() > 20 * 4096 + 15) { // without the file the case is skipped
        lostRow[20 * 4096 + 14] = char(0xff);
        lostRow[20 * 4096 + 15] = char(0x1f);
    }
    QTest::newRow("a row lost") << lostRow << u"records 6 rows, but only 4 could be read"_s;
}

// A refused or failed conversion leaves nothing behind.
void TestAccessCopy::convertRefusals()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    QFETCH(QByteArray, source);
    QFETCH(QString, message);
    QTemporaryDir sourceDir;
    const QString mdb = sourceDir.filePath(u"OLD.MDB"_s);
    QVERIFY(test::writeFile(mdb, source));
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out.sqlite"_s);

    AccessCopyReport report;
    QString error;
    QVERIFY(!convertAccessFile(mdb, out, &report, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(mdb)), qPrintable(error));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestAccessCopy::loadsIntoMemory()
{
    KORVA_REQUIRE_ACCESS_FIXTURE();
    Database db;
    QVERIFY2(db.open(test::accessFixturePath(), Database::OpenMode::Memory),
             qPrintable(db.errorText()));
    QCOMPARE(db.path(), test::accessFixturePath()); // named for messages only
    QString error;
    QVERIFY2(loadAccessIntoSqlite(test::accessFixturePath(), db, nullptr, &error),
             qPrintable(error));
    checkFixtureCopy(db);
    QCOMPARE(db.scalar(SqlStatement(u"SELECT val('12B')"_s)).toDouble(), 12.0);
    // Writing to the copy is allowed and touches no file.
    QVERIFY(db.run(u"UPDATE DateTest SET ShortTextCol=' ' WHERE ShortTextCol IS NULL"_s));

    // Two memory databases are separate.
    Database other;
    QVERIFY(other.open(QString(), Database::OpenMode::Memory));
    QVERIFY(!other.hasTable(u"DateTest"_s));
}

void TestAccessCopy::quotedNames()
{
    Database db;
    QVERIFY(db.open(QString(), Database::OpenMode::Memory));
    const QString table = u"Tree \"Codes\" ALL"_s;
    const QString column = u"Common Name's"_s;
    QVERIFY(
        db.run(u"CREATE TABLE %1 (%2 TEXT)"_s.arg(sqlIdentifier(table), sqlIdentifier(column))));
    QVERIFY(db.hasTable(table));
    QCOMPARE(db.columnNames(table), QStringList{column});
}

void TestAccessCopy::openInventory_data()
{
    QTest::addColumn<QString>("content"); // what PELO.MDB is
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");

    QTest::newRow("stand-in") << u"stand-in"_s << true << QString();
    QTest::newRow("missing") << u"missing"_s << false << u"was not found"_s;
    QTest::newRow("empty file") << u"empty"_s << false << u"inventory database"_s;
    QTest::newRow("no TreeCodes_ALL") << u"no codes"_s << false << u"has no table TreeCodes_ALL"_s;
    QTest::newRow("Inventory lacks DBH") << u"no dbh"_s << false << u"has no column DBH"_s;
    QTest::newRow("Access file of another kind")
        << u"access"_s << false << u"has no table Inventory"_s;
    QTest::newRow("damaged Access file") << u"damaged access"_s << false << u"is damaged"_s;
}

void TestAccessCopy::openInventory()
{
    QFETCH(QString, content);
    QFETCH(bool, ok);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString pelo = peloPath(dir.path());
    if (content == u"stand-in"_s || content == u"no codes"_s || content == u"no dbh"_s) {
        Database db;
        QVERIFY(db.open(pelo, Database::OpenMode::Create));
        QVERIFY(createPeloSchema(db));
        if (content == u"no codes"_s)
            QVERIFY(db.run(u"DROP TABLE TreeCodes_ALL"_s));
        if (content == u"no dbh"_s)
            QVERIFY(db.run(u"ALTER TABLE Inventory DROP COLUMN DBH"_s));
    } else if (content == u"empty"_s) {
        QVERIFY(test::writeFile(pelo, {}));
    } else if (content == u"access"_s) {
        KORVA_REQUIRE_ACCESS_FIXTURE();
        QVERIFY(QFile::copy(test::accessFixturePath(), pelo));
    } else if (content == u"damaged access"_s) {
        KORVA_REQUIRE_ACCESS_FIXTURE();
        QByteArray damaged = test::accessFixtureBytes();
        damaged.replace(2 * 4096, 4096, QByteArray(4096, 0));
        QVERIFY(test::writeFile(pelo, damaged));
    }
    const QByteArray before = fileHash(pelo);

    Database db;
    QString error;
    InventoryKind kind = InventoryKind::Access;
    QCOMPARE(data::openInventory(dir.path(), db, &error, &kind), ok);
    QCOMPARE(db.isOpen(), ok);
    if (ok) {
        QCOMPARE(kind, InventoryKind::SQLite);
        QVERIFY(error.isEmpty());
        return;
    }
    QCOMPARE(kind, InventoryKind::None);
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(pelo)), qPrintable(error));
    QCOMPARE(fileHash(pelo), before); // an Access file is only read
}

// The stand-in is the inventory itself: the search's tidying statements change it.
void TestAccessCopy::inventoryStandInIsTheFile()
{
    QTemporaryDir dir;
    {
        Database db;
        QVERIFY(db.open(peloPath(dir.path()), Database::OpenMode::Create));
        QVERIFY(createPeloSchema(db));
        QVERIFY(db.run(u"INSERT INTO Inventory (Tree_ID, Address) VALUES ('T1', 'MAIN ST')"_s));
    }
    Database db;
    QString error;
    QVERIFY2(data::openInventory(dir.path(), db, &error), qPrintable(error));
    QVERIFY(db.run(u"UPDATE Inventory SET Address_Number=' '  WHERE Address_Number IS NULL"_s));
    db.close();

    Database again;
    QVERIFY(again.open(peloPath(dir.path())));
    QCOMPARE(again.scalar(SqlStatement(u"SELECT Address_Number FROM Inventory"_s)),
             QVariant(u" "_s));
}

QTEST_GUILESS_MAIN(TestAccessCopy)
#include "tst_accesscopy.moc"

// Importing an older installation: the mapping from each older generation
// of KORVA.MDB (SQLite files shaped as the Access ones, since nothing here
// writes Access files) into the current schema, and korva-admin
// import-legacy from folder to folder.
#include "data/database.h"
#include "data/schema.h"
#include "data/upgrade.h"
#include "mdb/legacyimport.h"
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

Q_DECLARE_METATYPE(korva::data::KorvaGeneration)

namespace {

const QStringList kFlags = {
    u"Prune"_s,        u"Remove"_s,         u"StumpGrind"_s, u"Plant"_s,       u"Mulch"_s,
    u"Fertilize"_s,    u"CableBrace"_s,     u"OtherTask1"_s, u"OtherTask2"_s,  u"Chipper"_s,
    u"Crew"_s,         u"StumpGrinder"_s,   u"DumpTruck"_s,  u"AerialLift"_s,  u"PoliceDetail"_s,
    u"OverheadWire"_s, u"Overhead_Other"_s, u"Contract"_s,   u"Other_Equip"_s,
};

const QString kNote = u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Limb over "
                      "the \\b sidewalk\\b0 ,\\par\r\nneighbour's car at risk.\\par\r\n}"_s;

struct Options {
    KorvaGeneration generation = KorvaGeneration::Current;
    QString lastUpdatedName = u"LastUpDated"_s; // as the old file spells it
    bool statusFive = false;                    // the old code table already has "Closed"
    bool workOrders = true;
};

void run(Database &db, const QString &sql, const QVariantList &values = {})
{
    SqlStatement statement(sql);
    statement.values = values;
    if (!db.run(statement))
        qFatal("%s: %s", qPrintable(sql), qPrintable(db.errorText()));
}

// An old KORVA.MDB as the Access file declared it (Access type names, Yes/No
// stored as -1, an address column spelled in lower case) with a few rows,
// an extra column and a table of its own.
void createOldKorva(const QString &path, const Options &options)
{
    const bool inspection = options.generation >= KorvaGeneration::NoLocalId;
    const bool localId = options.generation >= KorvaGeneration::NoLastUpdated;
    const bool current = options.generation == KorvaGeneration::Current;
    Database db;
    if (!db.open(path, Database::OpenMode::Create))
        qFatal("%s", qPrintable(db.errorText()));

    QString complaints = u"CREATE TABLE Complaints (Complaint_ID COUNTER, Complaint_Date DATETIME, "
                         "Street TEXT(50), address_num TEXT(10), NMI TEXT(100), Description "
                         "TEXT(250), Contact TEXT(250), Status TEXT(1), Complaint_Note MEMO, "
                         "OldField TEXT(10)"_s;
    if (inspection)
        complaints += u", Inspection_Date DATETIME"_s;
    if (localId)
        complaints += u", Local_ID TEXT(20)"_s;
    if (current)
        complaints += u", "_s + options.lastUpdatedName + u" DATETIME"_s;
    run(db, complaints + u')');

    const QList<QVariantList> rows = {
        {3, u"2004-03-15 09:30:00"_s, u"MAIN ST"_s, u"25"_s, u"3"_s, kNote,
         u"2004-03-20 00:00:00"_s, u"L-3"_s, u"2005-01-01 08:00:00"_s},
        {7, u"1999-12-31 23:59:59"_s, u"O'NEIL WAY"_s, u"9A"_s, u"0"_s, QVariant(), QVariant(),
         QVariant(), u"2000-01-02 10:00:00"_s},
        {12, u"2006-07-04 14:05:00"_s, u"ELM ST"_s, QVariant(), u"5"_s, u"plain"_s,
         u"2006-07-05 00:00:00"_s, u"L-12"_s, u"2006-08-01 12:00:00"_s},
    };
    for (const QVariantList &row : rows) {
        QString columns = u"Complaint_ID, Complaint_Date, Street, address_num, Status, "
                          "Complaint_Note, Description, OldField"_s;
        QVariantList values = {row.at(0), row.at(1), row.at(2),      row.at(3),
                               row.at(4), row.at(5), u"Limb down"_s, u"x"_s};
        if (inspection) {
            columns += u", Inspection_Date"_s;
            values << row.at(6);
        }
        if (localId) {
            columns += u", Local_ID"_s;
            values << row.at(7);
        }
        if (current) {
            columns += u", "_s + options.lastUpdatedName;
            values << row.at(8);
        }
        QStringList marks(values.size(), u"?"_s);
        run(db, u"INSERT INTO Complaints (%1) VALUES (%2)"_s.arg(columns, marks.join(u',')),
            values);
    }

    if (options.workOrders) {
        QString workOrders = u"CREATE TABLE WorkOrders (WO_Number COUNTER, ComplaintNumber "
                             "DOUBLE, Street TEXT(50), Address_Num TEXT(10), NMI TEXT(100), "
                             "Priority TEXT(1), CrewCode LONG, StartDate DATETIME, Duration "
                             "DOUBLE, NumberStaff DOUBLE, Completed BIT, Date_Closed DATETIME, "
                             "ReinspectDate DATETIME, IsStormDamage BIT, PELO_IDs TEXT(150), "
                             "WO_Note MEMO"_s;
        if (localId)
            workOrders += u", Local_ID TEXT(20)"_s;
        for (const QString &flag : kFlags)
            workOrders += u", "_s + flag + u" BIT"_s;
        run(db, workOrders + u')');
        // ComplaintNumber was a number column in this file: 3.0 must become "3".
        run(db,
            u"INSERT INTO WorkOrders (WO_Number, ComplaintNumber, Street, Priority, "
            "CrewCode, StartDate, Duration, Completed, Date_Closed, IsStormDamage, "
            "PELO_IDs, WO_Note, Prune, Chipper) VALUES (5, 3.0, 'MAIN ST', '1', 2, "
            "'2004-03-22 00:00:00', 0.5, -1, '2004-03-23 16:12:09', 0, "
            "'00012345678, 00012345679', ?, -1, 0)"_s,
            {kNote});
        run(db, u"INSERT INTO WorkOrders (WO_Number, ComplaintNumber, Street, Completed, "
                "IsStormDamage, Remove) VALUES (40, 12, 'ELM ST', 0, NULL, 1)"_s);
        if (localId)
            run(db, u"UPDATE WorkOrders SET Local_ID='W-5' WHERE WO_Number=5"_s);
    }

    run(db, u"CREATE TABLE Crews (Code LONG, Description TEXT(25))"_s);
    run(db, u"INSERT INTO Crews VALUES (1, 'North'), (2, 'South')"_s);
    run(db, u"CREATE TABLE Priority (Code TEXT(1), Description TEXT(50))"_s);
    run(db, u"INSERT INTO Priority VALUES ('1', 'Urgent'), ('2', 'Soon'), ('3', 'Whenever')"_s);
    run(db, u"CREATE TABLE Complaint_Status (Code LONG, Description TEXT(50))"_s);
    const int lastStatus = current || options.statusFive ? 5 : 4;
    for (int code = 0; code <= lastStatus; ++code)
        run(db, u"INSERT INTO Complaint_Status VALUES (?, ?)"_s,
            {code, code == 5 ? u"Closed"_s : u"Old status %1"_s.arg(code)});
    run(db, u"CREATE TABLE Config (PELO_Location TEXT(255))"_s);
    run(db, u"INSERT INTO Config VALUES ('C:\\PELO\\DATA')"_s);
    run(db, u"CREATE TABLE \"Switchboard Items\" (ItemText TEXT(255))"_s);
}

void createOldStreets(const QString &path)
{
    Database db;
    if (!db.open(path, Database::OpenMode::Create))
        qFatal("%s", qPrintable(db.errorText()));
    run(db, u"CREATE TABLE StreetList (StreetName TEXT(50))"_s);
    run(db, u"INSERT INTO StreetList VALUES ('MAIN ST'), ('O''NEIL WAY'), ('ELM ST')"_s);
}

using test::rowsOf;

QByteArray folderHash(const QString &folder)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        QFile file(QDir(folder).filePath(entry));
        file.open(QIODevice::ReadOnly);
        hash.addData(entry.toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result();
}

using test::runAdmin;

// A new, current KORVA.MDB the mapping writes into.
struct Target {
    QTemporaryDir dir;
    Database db;
    Target()
    {
        if (!db.open(korvaPath(dir.path()), Database::OpenMode::Create) || !createKorvaSchema(db))
            qFatal("%s", qPrintable(db.errorText()));
    }
};

// An old KORVA.MDB in a folder of its own, open to be mapped.
struct OldKorva {
    QTemporaryDir dir;
    Database db;
    explicit OldKorva(const Options &options)
    {
        createOldKorva(korvaPath(dir.path()), options);
        if (!db.open(korvaPath(dir.path())))
            qFatal("%s", qPrintable(db.errorText()));
    }
};

} // namespace

class TestLegacyImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapsEveryGeneration_data();
    void mapsEveryGeneration();
    void statusFiveOnce();
    void missingTableChangesNothing();
    void storedFormsOfValues();
    void mapsStreets();

    void importCommand();
    void importRefusals_data();
    void importRefusals();
};

void TestLegacyImport::mapsEveryGeneration_data()
{
    QTest::addColumn<KorvaGeneration>("generation");
    QTest::addColumn<QString>("lastUpdatedName");
    QTest::addColumn<QStringList>(
        "later"); // Inspection_Date|Local_ID|LastUpDated of each complaint

    // Columns an older generation lacked are Null; LastUpDated is the
    // complaint date, as the start-up upgrade sets it.
    QTest::newRow("first: no Inspection_Date")
        << KorvaGeneration::NoInspectionDate << u"LastUpDated"_s
        << QStringList{u"NULL|NULL|2004-03-15 09:30:00"_s, u"NULL|NULL|1999-12-31 23:59:59"_s,
                       u"NULL|NULL|2006-07-04 14:05:00"_s};
    QTest::newRow("second: no Local_ID")
        << KorvaGeneration::NoLocalId << u"LastUpDated"_s
        << QStringList{u"2004-03-20 00:00:00|NULL|2004-03-15 09:30:00"_s,
                       u"NULL|NULL|1999-12-31 23:59:59"_s,
                       u"2006-07-05 00:00:00|NULL|2006-07-04 14:05:00"_s};
    QTest::newRow("third: no LastUpDated")
        << KorvaGeneration::NoLastUpdated << u"LastUpDated"_s
        << QStringList{u"2004-03-20 00:00:00|L-3|2004-03-15 09:30:00"_s,
                       u"NULL|NULL|1999-12-31 23:59:59"_s,
                       u"2006-07-05 00:00:00|L-12|2006-07-04 14:05:00"_s};
    const QStringList current = {u"2004-03-20 00:00:00|L-3|2005-01-01 08:00:00"_s,
                                 u"NULL|NULL|2000-01-02 10:00:00"_s,
                                 u"2006-07-05 00:00:00|L-12|2006-08-01 12:00:00"_s};
    QTest::newRow("current") << KorvaGeneration::Current << u"LastUpDated"_s << current;
    // Access matches names without regard to case, and so does the import.
    QTest::newRow("current, spelled LASTUPDATED")
        << KorvaGeneration::Current << u"LASTUPDATED"_s << current;
}

void TestLegacyImport::mapsEveryGeneration()
{
    QFETCH(KorvaGeneration, generation);
    QFETCH(QString, lastUpdatedName);
    QFETCH(QStringList, later);
    const bool localId = generation >= KorvaGeneration::NoLastUpdated;
    const bool current = generation == KorvaGeneration::Current;

    OldKorva old({generation, lastUpdatedName});
    Target target;
    LegacyImportReport report;
    QString error;
    QVERIFY2(mapLegacyKorva(old.db, target.db, &report, &error), qPrintable(error));
    Database &db = target.db;

    // Every row, with its number; dates, notes and texts as they were.
    QCOMPARE(rowsOf(db, u"SELECT Complaint_ID, Complaint_Date, Street, Address_Num, Status, "
                        "Description FROM Complaints ORDER BY Complaint_ID"_s),
             (QStringList{u"3|2004-03-15 09:30:00|MAIN ST|25|3|Limb down"_s,
                          u"7|1999-12-31 23:59:59|O'NEIL WAY|9A|0|Limb down"_s,
                          u"12|2006-07-04 14:05:00|ELM ST|NULL|5|Limb down"_s}));
    QCOMPARE(
        db.scalar(SqlStatement(u"SELECT Complaint_Note FROM Complaints WHERE Complaint_ID=3"_s)),
        QVariant(kNote));
    QCOMPARE(rowsOf(db, u"SELECT Inspection_Date, Local_ID, LastUpDated FROM Complaints "
                        "ORDER BY Complaint_ID"_s),
             later);

    // Work orders: numbers kept, Yes/No as 0/1 (Access's -1 and a Null
    // included), the complaint number as text.
    QCOMPARE(rowsOf(db, u"SELECT WO_Number, ComplaintNumber, typeof(ComplaintNumber), Completed, "
                        "IsStormDamage, Prune, Remove, Chipper, Plant, Duration, Date_Closed, "
                        "Local_ID FROM WorkOrders ORDER BY WO_Number"_s),
             (QStringList{u"5|3|text|1|0|1|0|0|0|0.5|2004-03-23 16:12:09|"_s +
                              (localId ? u"W-5"_s : u"NULL"_s),
                          u"40|12|text|0|0|0|1|0|0|NULL|NULL|NULL"_s}));
    QCOMPARE(db.scalar(SqlStatement(u"SELECT WO_Note FROM WorkOrders WHERE WO_Number=5"_s)),
             QVariant(kNote));

    // The code tables are the old installation's, with "Closed" added once.
    QCOMPARE(rowsOf(db, u"SELECT Code, Description FROM Priority ORDER BY Code"_s),
             (QStringList{u"1|Urgent"_s, u"2|Soon"_s, u"3|Whenever"_s}));
    QStringList statuses;
    for (int code = 0; code <= 4; ++code)
        statuses << u"%1|Old status %1"_s.arg(code);
    statuses << u"5|Closed"_s;
    QCOMPARE(rowsOf(db, u"SELECT Code, Description FROM Complaint_Status ORDER BY rowid"_s),
             statuses);
    QCOMPARE(rowsOf(db, u"SELECT Code, Description FROM Crews ORDER BY Code"_s),
             (QStringList{u"1|North"_s, u"2|South"_s}));
    QCOMPARE(rowsOf(db, u"SELECT PELO_Location FROM Config"_s), QStringList{u"C:\\PELO\\DATA"_s});

    // Numbering goes on after the highest number.
    QVERIFY(db.run(u"INSERT INTO Complaints (Street) VALUES ('NEW ST')"_s));
    QVERIFY(db.run(u"INSERT INTO WorkOrders (Street) VALUES ('NEW ST')"_s));
    QCOMPARE(db.scalar(SqlStatement(u"SELECT MAX(Complaint_ID) FROM Complaints"_s)).toInt(), 13);
    QCOMPARE(db.scalar(SqlStatement(u"SELECT MAX(WO_Number) FROM WorkOrders"_s)).toInt(), 41);

    // What had no place is told, not silently dropped.
    const QString notes = report.notes.join(u'\n');
    QVERIFY2(notes.contains(u"The column OldField of table Complaints has no place"_s),
             qPrintable(notes));
    QVERIFY2(notes.contains(u"The old table Switchboard Items is not one of KORVA's"_s),
             qPrintable(notes));
    QVERIFY2(notes.contains(u"C:\\PELO\\DATA"_s), qPrintable(notes));
    QCOMPARE(notes.contains(u"older generation"_s), !current);
    QStringList counts;
    for (const LegacyImportReport::Table &table : std::as_const(report.tables))
        counts << table.name + u'=' + QString::number(table.rows);
    QCOMPARE(counts, (QStringList{u"Complaints=3"_s, u"WorkOrders=2"_s, u"Crews=2"_s,
                                  u"Priority=3"_s, u"Complaint_Status=6"_s, u"Config=1"_s}));
}

void TestLegacyImport::statusFiveOnce()
{
    Options options;
    options.generation = KorvaGeneration::NoLastUpdated;
    options.statusFive = true;
    OldKorva old(options);
    Target target;
    QString error;
    QVERIFY2(mapLegacyKorva(old.db, target.db, nullptr, &error), qPrintable(error));
    QCOMPARE(target.db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Complaint_Status WHERE Code=5"_s))
                 .toInt(),
             1);
}

void TestLegacyImport::missingTableChangesNothing()
{
    Options options;
    options.workOrders = false;
    OldKorva old(options);
    Target target;
    QString error;
    QVERIFY(!mapLegacyKorva(old.db, target.db, nullptr, &error));
    QVERIFY2(error.contains(u"The old KORVA.MDB has no table WorkOrders."_s), qPrintable(error));
    QCOMPARE(target.db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Complaints"_s)).toInt(), 0);
    QCOMPARE(target.db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Priority"_s)).toInt(), 3);
}

// Yes/No values and numbers in text columns in each form an old file may
// hold them, and the new file's indexes and statistics as its schema made them.
void TestLegacyImport::storedFormsOfValues()
{
    OldKorva old({});
    const QList<QVariantList> rows = {
        {101, 3.0, -1},
        {102, 3.5, 2.5},
        {103, u"A12"_s, 0.0},
        {104, QByteArray(""), u"Yes"_s},
        {105, 7, u" no "_s},
        {106, QVariant(), u"FALSE"_s},
        {107, QVariant(), u"0"_s},
        {108, QVariant(), u""_s},
        {109, QVariant(), QByteArray("")},
        {110, QVariant(), QByteArray("1")},
        {111, QVariant(), u"x"_s},
        {112, QVariant(), QVariant()},
    };
    for (const QVariantList &row : rows)
        run(old.db,
            u"INSERT INTO WorkOrders (WO_Number, ComplaintNumber, Completed) "
            "VALUES (?, ?, ?)"_s,
            row);
    Target target;
    QString error;
    QVERIFY2(mapLegacyKorva(old.db, target.db, nullptr, &error), qPrintable(error));
    QCOMPARE(rowsOf(target.db,
                    u"SELECT WO_Number, ComplaintNumber, typeof(ComplaintNumber), "
                    "Completed FROM WorkOrders WHERE WO_Number > 100 ORDER BY WO_Number"_s),
             (QStringList{u"101|3|text|1"_s, u"102|3.5|text|1"_s, u"103|A12|text|0"_s,
                          u"104|NULL|null|1"_s, u"105|7|text|0"_s, u"106|NULL|null|0"_s,
                          u"107|NULL|null|0"_s, u"108|NULL|null|0"_s, u"109|NULL|null|0"_s,
                          u"110|NULL|null|1"_s, u"111|NULL|null|1"_s, u"112|NULL|null|0"_s}));

    const QString schema = u"SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type "
                           "IN ('index', 'table') ORDER BY name"_s;
    const QString statistics = u"SELECT tbl, idx, stat FROM sqlite_stat1 WHERE tbl IN "
                               "('Complaints', 'WorkOrders') ORDER BY tbl, idx"_s;
    Target fresh;
    QCOMPARE(rowsOf(target.db, schema), rowsOf(fresh.db, schema));
    QCOMPARE(rowsOf(target.db, statistics), rowsOf(fresh.db, statistics));
}

void TestLegacyImport::mapsStreets()
{
    QTemporaryDir oldDir;
    createOldStreets(streetsPath(oldDir.path()));
    Database old;
    QVERIFY(old.open(streetsPath(oldDir.path())));
    QTemporaryDir newDir;
    Database target;
    QVERIFY(target.open(streetsPath(newDir.path()), Database::OpenMode::Create));
    QVERIFY(createStreetsSchema(target));
    LegacyImportReport report;
    QString error;
    QVERIFY2(mapLegacyStreets(old, target, &report, &error), qPrintable(error));
    QCOMPARE(rowsOf(target, u"SELECT ID, StreetName FROM StreetList ORDER BY ID"_s),
             (QStringList{u"1|MAIN ST"_s, u"2|O'NEIL WAY"_s, u"3|ELM ST"_s}));
    QCOMPARE(report.tables.size(), 1);
    QCOMPARE(report.tables.first().file, u"Streets.MDB"_s);
    QCOMPARE(report.tables.first().rows, qint64(3));
}

void TestLegacyImport::importCommand()
{
    // An installation copied from Windows, its files named in lower case.
    QTemporaryDir oldDir;
    createOldKorva(QDir(oldDir.path()).filePath(u"korva.mdb"_s),
                   {KorvaGeneration::NoInspectionDate});
    createOldStreets(QDir(oldDir.path()).filePath(u"streets.mdb"_s));
    const QByteArray before = folderHash(oldDir.path());
    QTemporaryDir parent;
    const QString newFolder = QDir(parent.path()).filePath(u"new korva"_s);

    const test::AdminRun result = runAdmin({u"import-legacy"_s, oldDir.path(), newFolder});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(u"Created %1:\n  Complaints: 3 rows\n  WorkOrders: 2 rows\n"
                                 "  Crews: 2 rows\n  Priority: 3 rows\n  Complaint_Status: 6 rows\n"
                                 "  Config: 1 row\nCreated %2:\n  StreetList: 3 rows\n"_s.arg(
                                     QDir::toNativeSeparators(korvaPath(newFolder)),
                                     QDir::toNativeSeparators(streetsPath(newFolder)))),
             qPrintable(result.out));
    QVERIFY(result.out.contains(u"were not changed"_s));
    QCOMPARE(folderHash(oldDir.path()), before);
    QCOMPARE(QDir(newFolder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"KORVA.MDB"_s, u"Streets.MDB"_s}));

    // The new file is current: KORVA's start-up finds nothing to do.
    const UpgradeResult upgrade = UpgradeDatabase(newFolder);
    QVERIFY2(upgrade.ok, qPrintable(upgrade.error));
    QVERIFY(upgrade.applied.isEmpty());
}

void TestLegacyImport::importRefusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");

    QTest::newRow("new folder holds KORVA.MDB")
        << u"existing"_s << u"already exists; nothing was changed"_s;
    QTest::newRow("old folder lacks Streets.MDB") << u"no streets"_s << u"holds no Streets.MDB"_s;
    // The Access step runs on a real file: it is no KORVA database.
    QTest::newRow("Access file of another program")
        << u"access"_s << u"The old KORVA.MDB has no table Complaints"_s;
    QTest::newRow("same folder") << u"same"_s << u"already exists"_s;
}

// A refused import changes nothing in either folder.
void TestLegacyImport::importRefusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QTemporaryDir oldDir;
    QTemporaryDir newDir;
    if (setup == u"access"_s) {
        KORVA_REQUIRE_ACCESS_FIXTURE();
        QVERIFY(QFile::copy(test::accessFixturePath(), korvaPath(oldDir.path())));
    } else {
        createOldKorva(korvaPath(oldDir.path()), {KorvaGeneration::NoLocalId});
    }
    if (setup != u"no streets"_s)
        createOldStreets(streetsPath(oldDir.path()));
    if (setup == u"existing"_s)
        QVERIFY(test::writeFile(korvaPath(newDir.path()), "keep me"));
    const QString target = setup == u"same"_s ? oldDir.path() : newDir.path();
    const QByteArray oldBefore = folderHash(oldDir.path());
    const QByteArray newBefore = folderHash(newDir.path());

    const test::AdminRun result = runAdmin({u"import-legacy"_s, oldDir.path(), target});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QCOMPARE(folderHash(oldDir.path()), oldBefore);
    QCOMPARE(folderHash(newDir.path()), newBefore);
}

QTEST_GUILESS_MAIN(TestLegacyImport)
#include "tst_legacyimport.moc"

// The database layer: opening files, the schema, the start-up upgrade of
// older generations, values and the record source behind the editors.
#include "data/database.h"
#include "data/recordsource.h"
#include "data/schema.h"
#include "data/scratchfolder.h"
#include "data/upgrade.h"
#include "data/values.h"
#include "data/writeproblem.h"
#include "mediasupport.h"
#include "testsupport.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::data;

namespace {

// A folder holding a KORVA.MDB of the given generation with a few rows.
struct GenerationFolder {
    // Each GenerationFolder owns its own temporary folder, which is removed with the folder
    // object, so tests never share a file.
    QTemporaryDir dir;
    // Builds KORVA.MDB in that generation's schema and adds three complaints with status '0' and
    // one work order for complaint 1. A QVERIFY failure here only leaves the constructor early;
    // the test is still marked failed.
    explicit GenerationFolder(KorvaGeneration generation)
    {
        Database db;
        QVERIFY(db.open(korvaPath(dir.path()), Database::OpenMode::Create));
        QVERIFY(createKorvaSchema(db, generation));
        for (int i = 1; i <= 3; ++i) {
            // Each complaint is written by alternating add() for SQL text and bind() for values.
            // For i = 2 the bound date is "2004-02-15 09:30:00". The single "0%1" digit keeps the
            // month valid only for i from 1 to 9.
            SqlStatement insert(
                u"INSERT INTO Complaints (Complaint_Date,Street,Status,Description) "
                "VALUES ("_s);
            insert.bind(u"2004-0%1-15 09:30:00"_s.arg(i)).add(u","_s).bind(u"MAIN ST"_s);
            // Status goes in as the literal text '0' through add(), not as a bound value, while
            // Description is bound.
            insert.add(u",'0',"_s).bind(u"Limb down"_s).add(u")"_s);
            QVERIFY(db.run(insert));
        }
        // ComplaintNumber and Street are literal text, tying the only work order to the first
        // complaint.
        QVERIFY(
            db.run(u"INSERT INTO WorkOrders (ComplaintNumber,Street) VALUES ('1','MAIN ST')"_s));
    }
    QString path() const { return dir.path(); }
    // Runs statements on the file, as an older program left it; false (with
    // a warning saying why) at the first that fails.
    bool change(const QStringList &statements) const
    {
        // Opens the existing file with the default mode; any change is made through a fresh
        // connection that closes when the method returns.
        Database db;
        if (!db.open(korvaPath(path()))) {
            qWarning("%s", qPrintable(db.errorText()));
            return false;
        }
        // Each statement runs on its own, so those before a failing one are not undone by this
        // method.
        for (const QString &sql : statements) {
            if (!db.run(sql)) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(db.errorText()));
                return false;
            }
        }
        return true;
    }
};

// Lists the status code table as "Code=Description" strings in rowid order, for example "0=Not
// Inspected". Tests compare these lists before and after an upgrade.
QStringList statusRows(const QString &folder)
{
    Database db;
    db.open(korvaPath(folder));
    QSqlQuery q = db.exec(u"SELECT Code, Description FROM Complaint_Status ORDER BY rowid"_s);
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + u"="_s + q.value(1).toString();
    return rows;
}

// A connection to the folder's KORVA.MDB, with crew 7 on file.
Database openWithCrewSeven(const test::DataFolder &data)
{
    // The crew is inserted before the connection is opened, so the returned Database sees one row
    // in Crews.
    data.exec(u"INSERT INTO Crews (Code, Description) VALUES (7, 'Crew Seven')"_s);
    return data.open();
}

} // namespace

class TestData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Set once for every test: the busy timeout is 200 ms, so lockedDatabase waits only briefly
    // before it sees the lock.
    void initTestCase() { Database::setBusyTimeoutMs(200); }

    // Checks on the schema a new folder gets.
    void newDatabaseHasEveryColumn();
    void newDatabaseCodeTables();
    void autoNumbersAreNeverReused();
    void textComparesWithoutCase();

    // Upgrade of older generations at start-up.
    void upgradeGenerations_data();
    void upgradeGenerations();
    void upgradeOfCurrentChangesNothing();
    void upgradeBringsIndexesAndStatistics();
    void upgradeStepsAreIndependent();
    void upgradeFailureLeavesFileAsItWas();

    // Opening, locking, read-only and full-disk cases, and how they are put into words.
    void openFailures_data();
    void openFailures();
    void lockedDatabase();
    void startupMessageSaysWhatToDo();
    void readOnlyMedia_data();
    void readOnlyMedia();
    void logLeftOnReadOnlyMedia_data();
    void logLeftOnReadOnlyMedia();
    void createInReadOnlyFolder();
    void fullDisk();
    void writeProblems_data();
    void writeProblems();
    void scratchFolderSaysWhyNot_data();
    void scratchFolderSaysWhyNot();

    // Value helpers: val, number and date text.
    void valFunction_data();
    void valFunction();
    void valInSql();
    void plainNumbers_data();
    void plainNumbers();
    void dateText();

    // RecordSource editing against the database.
    void recordSourceAddsAndUpdatesChangedColumns();
    void recordSourceCancelAndReload();
    void recordSourceKeepsEditsOnFailure();
    void boundValuesTakeQuotesLiterally();
};

void TestData::newDatabaseHasEveryColumn()
{
    const test::DataFolder data; // made by createEmptyDatabases
    QVERIFY(data.isValid());
    Database db = data.open();
    QVERIFY(db.isOpen());
    // contains() is asked with Qt::CaseSensitive, so "LastUpDated" must keep its mixed case.
    // Columns beyond this list are allowed.
    const QStringList complaints = {u"Complaint_ID"_s,
                                    u"Complaint_Date"_s,
                                    u"Street"_s,
                                    u"Address_Num"_s,
                                    u"NMI"_s,
                                    u"Description"_s,
                                    u"Contact"_s,
                                    u"Status"_s,
                                    u"Inspection_Date"_s,
                                    u"Complaint_Note"_s,
                                    u"Local_ID"_s,
                                    u"LastUpDated"_s};
    const QStringList haveComplaints = db.columnNames(u"Complaints"_s);
    for (const QString &column : complaints)
        QVERIFY2(haveComplaints.contains(column, Qt::CaseSensitive), qPrintable(column));
    const QStringList workOrders = {
        u"WO_Number"_s,     u"ComplaintNumber"_s, u"Street"_s,     u"Address_Num"_s,
        u"NMI"_s,           u"Priority"_s,        u"CrewCode"_s,   u"StartDate"_s,
        u"Duration"_s,      u"NumberStaff"_s,     u"Completed"_s,  u"Date_Closed"_s,
        u"ReinspectDate"_s, u"IsStormDamage"_s,   u"PELO_IDs"_s,   u"WO_Note"_s,
        u"Local_ID"_s,      u"Prune"_s,           u"Remove"_s,     u"StumpGrind"_s,
        u"Plant"_s,         u"Mulch"_s,           u"Fertilize"_s,  u"CableBrace"_s,
        u"OtherTask1"_s,    u"OtherTask2"_s,      u"Chipper"_s,    u"Crew"_s,
        u"StumpGrinder"_s,  u"DumpTruck"_s,       u"AerialLift"_s, u"PoliceDetail"_s,
        u"OverheadWire"_s,  u"Overhead_Other"_s,  u"Contract"_s,   u"Other_Equip"_s};
    const QStringList haveWorkOrders = db.columnNames(u"WorkOrders"_s);
    for (const QString &column : workOrders)
        QVERIFY2(haveWorkOrders.contains(column, Qt::CaseSensitive), qPrintable(column));
    // Unlike the other tables, Crews must have exactly these two columns, in this order.
    QCOMPARE(db.columnNames(u"Crews"_s), (QStringList{u"Code"_s, u"Description"_s}));
    QVERIFY(db.columnNames(u"Config"_s).contains(u"PELO_Location"_s));
    // A new database has the Config table but no rows in it.
    QCOMPARE(db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Config"_s)).toInt(), 0);

    // Streets.MDB is a second file in the same folder, opened by name.
    Database streets = data.open(u"Streets.MDB"_s);
    QVERIFY(streets.isOpen());
    QVERIFY(streets.columnNames(u"StreetList"_s).contains(u"StreetName"_s));

    // A second set-up over the same folder is refused and changes nothing.
    QString error;
    QVERIFY(!createEmptyDatabases(data.path(), &error));
    // The refusal comes back through the error argument, with "already exists" in its text.
    QVERIFY(error.contains(u"already exists"_s));
}

void TestData::newDatabaseCodeTables()
{
    const test::DataFolder data;
    // The six status codes 0 to 5 must come back in rowid order, which is the order they were
    // inserted.
    QCOMPARE(statusRows(data.path()),
             (QStringList{u"0=Not Inspected"_s, u"1=Inspected, Not a public tree"_s,
                          u"2=Inspected, No Action Necessary"_s, u"3=Inspected, Needs WO(s)"_s,
                          u"4=Inspected, Status Undetermined"_s, u"5=Closed"_s}));
    Database db = data.open();
    QVERIFY(db.isOpen());
    // The concatenation happens in SQL, so each row reads as one string such as "1 - High".
    QSqlQuery q = db.exec(u"SELECT Code || ' - ' || Description FROM Priority ORDER BY Code"_s);
    QStringList priorities;
    while (q.next())
        priorities << q.value(0).toString();
    QCOMPARE(priorities, (QStringList{u"1 - High"_s, u"2 - Medium"_s, u"3 - Low"_s}));
}

void TestData::autoNumbersAreNeverReused()
{
    const test::DataFolder data;
    Database db = data.open();
    QVERIFY(db.isOpen());
    // Trace: A gets 1 and B gets 2; 2 is deleted; C then gets 3. If the number were reused, C
    // would get 2 and MAX would be 2.
    QVERIFY(db.run(u"INSERT INTO WorkOrders (Street) VALUES ('A')"_s));
    QVERIFY(db.run(u"INSERT INTO WorkOrders (Street) VALUES ('B')"_s));
    QVERIFY(db.run(u"DELETE FROM WorkOrders WHERE WO_Number=2"_s));
    QVERIFY(db.run(u"INSERT INTO WorkOrders (Street) VALUES ('C')"_s));
    // The deleted work order's number stays retired: an old form may carry it.
    QCOMPARE(db.scalar(SqlStatement(u"SELECT MAX(WO_Number) FROM WorkOrders"_s)).toInt(), 3);
}

void TestData::textComparesWithoutCase()
{
    const test::DataFolder data;
    Database db = data.open(u"Streets.MDB"_s);
    QVERIFY(db.isOpen());
    // The name is stored in upper case and looked up with a bound lower-case value. A count of 1
    // shows the column compares text without case.
    QVERIFY(db.run(u"INSERT INTO StreetList (StreetName) VALUES ('MAIN ST')"_s));
    SqlStatement find(u"SELECT COUNT(*) FROM StreetList WHERE StreetName="_s);
    find.bind(u"main st"_s);
    QCOMPARE(db.scalar(find).toInt(), 1);
}

void TestData::upgradeGenerations_data()
{
    // From the first row's 9, the three fixed statements named below leave 6 column-step
    // statements for the first generation, 5 for NoLocalId and 3 for NoLastUpdated.
    QTest::addColumn<int>("generation");
    QTest::addColumn<int>("statementsRun");
    // The column steps, the audit trail's table and index, and the index of LastUpDated.
    QTest::newRow("first generation") << int(KorvaGeneration::NoInspectionDate) << 9;
    QTest::newRow("without Local_ID") << int(KorvaGeneration::NoLocalId) << 8;
    QTest::newRow("without LastUpDated") << int(KorvaGeneration::NoLastUpdated) << 6;
}

void TestData::upgradeGenerations()
{
    QFETCH(int, generation);
    QFETCH(int, statementsRun);
    GenerationFolder folder{KorvaGeneration(generation)};
    // Status rows taken before the upgrade, so the test can show exactly which row it adds.
    const QStringList before = statusRows(folder.path());

    const UpgradeResult result = UpgradeDatabase(folder.path());
    QVERIFY2(result.ok, qPrintable(result.error));
    // applied holds one entry for each statement the upgrade ran.
    QCOMPARE(result.applied.size(), statementsRun);

    Database db;
    QVERIFY(db.open(korvaPath(folder.path())));
    const QStringList columns = db.columnNames(u"Complaints"_s);
    QVERIFY(columns.contains(u"Inspection_Date"_s, Qt::CaseSensitive));
    QVERIFY(columns.contains(u"Local_ID"_s, Qt::CaseSensitive));
    QVERIFY(columns.contains(u"LastUpDated"_s, Qt::CaseSensitive));
    QVERIFY(db.columnNames(u"WorkOrders"_s).contains(u"Local_ID"_s, Qt::CaseSensitive));
    // scalar() gives an invalid QVariant when the query returns no row, so isValid() tests whether
    // the index exists.
    QVERIFY(
        db.scalar(SqlStatement(u"SELECT 1 FROM sqlite_master WHERE name='ixComplaintsUpdated'"_s))
            .isValid());
    // Every complaint was last updated when it came in; Local_ID starts empty.
    QCOMPARE(db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Complaints WHERE "
                                    "LastUpdated IS NOT Complaint_Date"_s))
                 .toInt(),
             0);
    // The backfill query above says "LastUpdated" while the column is "LastUpDated"; SQL names
    // match without case. IS NOT counts a NULL that differs from a date as a difference.
    QCOMPARE(
        db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Complaints WHERE Local_ID IS NOT NULL"_s))
            .toInt(),
        0);
    // The upgrade appends "5=Closed" after the rows already there and leaves the others as they
    // were.
    QCOMPARE(statusRows(folder.path()), before + QStringList{u"5=Closed"_s});

    // A second start finds it current and changes nothing.
    const UpgradeResult again = UpgradeDatabase(folder.path());
    // The second pass must not insert "5=Closed" again; the status list is the same as after the
    // first pass.
    QVERIFY(again.ok);
    QVERIFY(again.applied.isEmpty());
    QCOMPARE(statusRows(folder.path()), before + QStringList{u"5=Closed"_s});
}

void TestData::upgradeOfCurrentChangesNothing()
{
    GenerationFolder folder{KorvaGeneration::Current};
    // Reads the whole file, or gives an empty array if it cannot be opened. Equal bytes show the
    // upgrade wrote nothing at all, not even a header.
    const auto fileBytes = [&] {
        QFile file(korvaPath(folder.path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = fileBytes();
    // A non-empty first read keeps the comparison meaningful, since two failed reads would also be
    // equal.
    QVERIFY(!before.isEmpty());
    const UpgradeResult result = UpgradeDatabase(folder.path());
    QVERIFY(result.ok);
    QVERIFY2(result.applied.isEmpty(), qPrintable(result.applied.join(u"; "_s)));
    QVERIFY(fileBytes() == before);
}

void TestData::upgradeBringsIndexesAndStatistics()
{
    // A current-generation file from before the search indexes of today: the
    // old street index, no partial indexes, no statistics, and enough rows
    // for statistics to matter.
    GenerationFolder folder{KorvaGeneration::Current};
    // The older file is built in order: drop the statistics table, drop each index of
    // korvaIndexes, add the old street index, then multiply the rows. The cross join of seven
    // copies of three rows gives 3^7 = 2187 rows; joined with the outer three, that inserts 6561
    // complaints, 6564 in all.
    QStringList older{u"DROP TABLE sqlite_stat1"_s};
    for (const IndexStatement &index : korvaIndexes())
        older << u"DROP INDEX "_s + index.name;
    older << u"CREATE INDEX ixComplaintsStreet ON Complaints (Street, Address_Num)"_s
          << u"INSERT INTO Complaints (Complaint_Date,Street,Status) "
             "SELECT Complaint_Date,Street,Status FROM Complaints, "
             "(SELECT 1 FROM Complaints a, Complaints b, Complaints c, Complaints d, "
             "Complaints e, Complaints f, Complaints g)"_s;
    // change() stops at the first failure. For this to pass, a fresh current file must already
    // hold sqlite_stat1 and every index korvaIndexes names.
    QVERIFY(folder.change(older));
    const UpgradeResult result = UpgradeDatabase(folder.path());
    QVERIFY2(result.ok, qPrintable(result.error));
    // The applied list keeps each statement's exact text, so the old index must be dropped with IF
    // EXISTS in this form.
    QVERIFY(result.applied.contains(u"DROP INDEX IF EXISTS ixComplaintsStreet"_s));
    QVERIFY(result.applied.contains(u"ANALYZE"_s));

    Database db;
    QVERIFY(db.open(korvaPath(folder.path())));
    for (const IndexStatement &index : korvaIndexes()) {
        // The index name is bound through the values list to the ? placeholder, rather than
        // through bind().
        SqlStatement find(u"SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"_s);
        find.values = {index.name};
        QVERIFY2(db.scalar(find).isValid(), qPrintable(index.name));
    }
    QVERIFY(
        !db.scalar(SqlStatement(u"SELECT 1 FROM sqlite_master WHERE name='ixComplaintsStreet'"_s))
             .isValid());
    // Rows for Complaints in sqlite_stat1 show that ANALYZE ran over the enlarged table.
    QVERIFY(db.scalar(SqlStatement(u"SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl='Complaints'"_s))
                .toInt() > 0);
    db.close();

    // Now current: the next start-up finds nothing to do.
    const UpgradeResult again = UpgradeDatabase(folder.path());
    QVERIFY(again.ok);
    QVERIFY2(again.applied.isEmpty(), qPrintable(again.applied.join(u"; "_s)));
}

void TestData::upgradeStepsAreIndependent()
{
    // A file that has LastUpDated but lacks Local_ID gets only Local_ID, and
    // keeps its status rows as they are.
    GenerationFolder folder{KorvaGeneration::NoLocalId};
    // LastUpDated is added by hand and filled with a fixed date. If the upgrade re-ran its
    // backfill from Complaint_Date, MIN would become "2004-01-15 09:30:00" instead of the 2005
    // value checked below.
    QVERIFY(folder.change({u"ALTER TABLE Complaints ADD COLUMN LastUpDated TEXT"_s,
                           u"UPDATE Complaints SET LastUpDated='2005-01-01 00:00:00'"_s}));
    const QStringList before = statusRows(folder.path());
    const UpgradeResult result = UpgradeDatabase(folder.path());
    QVERIFY2(result.ok, qPrintable(result.error));
    // Local_ID of both tables, the audit trail (table and index), and the
    // index of the LastUpDated added by hand.
    QCOMPARE(result.applied.size(), 5);
    // Unlike upgradeGenerations for the same generation, no "5=Closed" row is added here.
    QCOMPARE(statusRows(folder.path()), before);
    Database db;
    QVERIFY(db.open(korvaPath(folder.path())));
    QCOMPARE(db.scalar(SqlStatement(u"SELECT MIN(LastUpdated) FROM Complaints"_s)).toString(),
             u"2005-01-01 00:00:00"_s);
}

void TestData::upgradeFailureLeavesFileAsItWas()
{
    // WorkOrders already has Local_ID while Complaints lacks it: the second
    // statement of that step fails, and the first must not stay behind.
    GenerationFolder folder{KorvaGeneration::NoInspectionDate};
    // Only WorkOrders gets Local_ID. The upgrade's Local_ID step then fails on the table that
    // already has it.
    QVERIFY(folder.change({u"ALTER TABLE WorkOrders ADD COLUMN Local_ID TEXT"_s}));
    const UpgradeResult result = UpgradeDatabase(folder.path());
    QVERIFY(!result.ok);
    // The error names the file and says it was left as it was.
    QVERIFY(result.error.contains(u"KORVA.MDB"_s));
    QVERIFY(result.error.contains(u"left as it was"_s));
    Database db;
    QVERIFY(db.open(korvaPath(folder.path())));
    const QStringList columns = db.columnNames(u"Complaints"_s);
    // Inspection_Date is absent too, so no step's change survives the failure, not only the
    // failing step's.
    QVERIFY(!columns.contains(u"Inspection_Date"_s));
    QVERIFY(!columns.contains(u"Local_ID"_s));
    // Five rows, not the six a successful upgrade leaves, so the added status row was undone as
    // well.
    QCOMPARE(statusRows(folder.path()).size(), 5);
}

void TestData::openFailures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("expected");
    // No file is written for this row, so the path does not exist.
    QTest::newRow("missing") << QByteArray() << false << u"was not found"_s;
    // With exists set and empty content, a zero-byte file is written.
    QTest::newRow("empty file") << QByteArray() << true << u"is empty"_s;
    // A 2048-byte buffer of zeros whose first 19 bytes are replaced with the header text given
    // here.
    QByteArray jet(2048, '\0');
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    QTest::newRow("access file") << jet << true << u"Access (Jet) file"_s;
    // Plain comma-separated text in place of a database.
    QTest::newRow("not a database") << QByteArray("Street,Number\nMAIN ST,12\n") << true
                                    << u"damaged or is not a KORVA database"_s;
    // A real SQLite header followed by 4080 bytes of 0x7f, 4096 bytes in all, so only the body is
    // damaged.
    QByteArray damaged("SQLite format 3\0", 16);
    damaged += QByteArray(4080, '\x7f');
    QTest::newRow("damaged") << damaged << true << u"damaged or is not a KORVA database"_s;
}

void TestData::openFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = korvaPath(dir.path());
    // Only rows marked as existing get a file; the content may be empty.
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Database db;
    QVERIFY(!db.open(path));
    QVERIFY2(db.errorText().contains(expected), qPrintable(db.errorText()));
    // Besides the reason, the message must name the full path of the file.
    QVERIFY(db.errorText().contains(path));
    // The start-up runs the same check and fails the same way.
    const UpgradeResult result = UpgradeDatabase(dir.path());
    QVERIFY(!result.ok);
    QVERIFY(result.error.contains(expected));
}

void TestData::lockedDatabase()
{
    // The second connection must meet a file that stays locked for the whole upgrade.
    GenerationFolder folder{KorvaGeneration::NoLastUpdated};
    Database holder;
    QVERIFY(holder.open(korvaPath(folder.path())));
    // Another program holds the file exclusively.
    QVERIFY(holder.run(u"PRAGMA locking_mode=EXCLUSIVE"_s));
    QVERIFY(holder.run(u"BEGIN EXCLUSIVE"_s));
    QVERIFY(holder.run(u"UPDATE Complaints SET Street='X'"_s));
    const UpgradeResult result = UpgradeDatabase(folder.path());
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(u"locked"_s), qPrintable(result.error));
    // Rollback releases the lock only after the upgrade has been checked; nothing written remains.
    holder.rollback();
}

void TestData::startupMessageSaysWhatToDo()
{
    // The message must repeat the given reason, give the init command with the folder in quotes,
    // and mention a backup.
    const QString message =
        startupFailureMessage(u"/srv/korva"_s, u"The database file X was not found."_s);
    QVERIFY(message.contains(u"The database file X was not found."_s));
    QVERIFY(message.contains(u"korva-admin init \"/srv/korva\""_s));
    QVERIFY(message.contains(u"backup"_s));
}

void TestData::readOnlyMedia_data()
{
    QTest::addColumn<bool>("wholeFolder"); // else the file alone
    QTest::addColumn<bool>("readOnly");    // OpenMode::ExistingReadOnly, else Existing

    QTest::newRow("read-only folder, opened to read") << true << true;
    QTest::newRow("read-only folder, opened to write") << true << false;
    QTest::newRow("read-only file, opened to read") << false << true;
    QTest::newRow("read-only file, opened to write") << false << false;
}

// What only reads works on read-only media; a write says the file is
// read-only and names it, and nothing calls the file damaged.
void TestData::readOnlyMedia()
{
    QFETCH(bool, wholeFolder);
    QFETCH(bool, readOnly);
    GenerationFolder folder{KorvaGeneration::Current};
    const QString path = korvaPath(folder.path());
    // The medium makes either the whole folder or only KORVA.MDB read-only, as the row says.
    test::ReadOnlyMedium medium(wholeFolder ? folder.path() : path);
    KORVA_REQUIRE_MEDIUM(medium);

    Database db;
    QVERIFY2(db.open(path, readOnly ? Database::OpenMode::ExistingReadOnly
                                    : Database::OpenMode::Existing),
             qPrintable(db.errorText()));
    // Reads still work on read-only media: three rows from GenerationFolder, and the val SQL
    // function turns '12B' into 12.
    QCOMPARE(db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Complaints"_s)).toInt(), 3);
    QCOMPARE(db.scalar(SqlStatement(u"SELECT val('12B')"_s)).toInt(), 12);

    // %1 is filled with the file's full path in both checks below.
    const QString readOnlyText = u"The database file %1 cannot be written (it is read-only)."_s;
    QVERIFY(!db.run(u"UPDATE Complaints SET Street='ELM ST'"_s));
    QVERIFY2(db.errorText().startsWith(readOnlyText.arg(path)), qPrintable(db.errorText()));
    // A statement run on the connection directly is described the same way.
    QSqlQuery query(db.sql());
    QVERIFY(!query.exec(u"DELETE FROM Complaints"_s));
    QVERIFY2(describeSqlError(query).startsWith(readOnlyText.arg(path)),
             qPrintable(describeSqlError(query)));
    query = QSqlQuery();

    // The start-up finds the file current and needs no write.
    const UpgradeResult upgrade = UpgradeDatabase(folder.path());
    QVERIFY2(upgrade.ok, qPrintable(upgrade.error));
    QVERIFY(upgrade.applied.isEmpty());
}

void TestData::logLeftOnReadOnlyMedia_data()
{
    QTest::addColumn<bool>("withIndex"); // the -shm beside the -wal
    QTest::newRow("log and its index") << true;
    QTest::newRow("log without its index") << false;
}

// A program that was killed leaves its last saves in the -wal: read where
// SQLite can, said plainly where it cannot, never lost nor "damaged".
void TestData::logLeftOnReadOnlyMedia()
{
    QFETCH(bool, withIndex);
    // The change is made on a writable copy. The files are copied while writer is still open, so
    // the update sits only in the -wal copy.
    GenerationFolder source{KorvaGeneration::Current};
    QTemporaryDir copy;
    const QString path = korvaPath(copy.path());
    {
        Database writer;
        QVERIFY(writer.open(korvaPath(source.path())));
        QVERIFY(writer.run(u"UPDATE Complaints SET Street='ELM ST' WHERE Complaint_ID=1"_s));
        // The files as a killed program leaves them: the change only in the log.
        QStringList suffixes{QString(), u"-wal"_s};
        if (withIndex)
            suffixes << u"-shm"_s;
        // std::as_const keeps the range-for from detaching the list.
        for (const QString &suffix : std::as_const(suffixes))
            QVERIFY(QFile::copy(korvaPath(source.path()) + suffix, path + suffix));
    }
    // A non-empty log shows the change really is only in the -wal.
    QVERIFY(QFileInfo(path + u"-wal"_s).size() > 0);
    test::ReadOnlyMedium medium(copy.path());
    KORVA_REQUIRE_MEDIUM(medium);

    Database db;
    const bool opened = db.open(path, Database::OpenMode::ExistingReadOnly);
    // With the -shm beside it, a read-only open reads through the log and sees ELM ST.
    if (withIndex) {
        QVERIFY2(opened, qPrintable(db.errorText()));
        QCOMPARE(db.scalar(SqlStatement(u"SELECT Street FROM Complaints WHERE Complaint_ID=1"_s))
                     .toString(),
                 u"ELM ST"_s);
        return;
    }
    // Without the -shm the open fails. The error names the -wal file and never calls the database
    // damaged.
    QVERIFY(!opened);
    QVERIFY2(db.errorText().contains(path + u"-wal"_s), qPrintable(db.errorText()));
    QVERIFY2(!db.errorText().contains(u"damaged"_s), qPrintable(db.errorText()));
}

void TestData::createInReadOnlyFolder()
{
    QTemporaryDir dir;
    test::ReadOnlyMedium medium(dir.path());
    KORVA_REQUIRE_MEDIUM(medium);
    Database db;
    // Create mode in a read-only folder fails with a message naming both the file and the folder.
    QVERIFY(!db.open(korvaPath(dir.path()), Database::OpenMode::Create));
    QCOMPARE(db.errorText(),
             u"The database file %1 cannot be created: the folder %2 is read-only."_s.arg(
                 korvaPath(dir.path()), dir.path()));
    QString error;
    // Setting up a whole folder fails the same way, with "is read-only" in its error.
    QVERIFY(!createEmptyDatabases(dir.path(), &error));
    QVERIFY2(error.contains(u"is read-only"_s), qPrintable(error));
}

// A full disk is called full, whether it shows when the file is opened or
// when it is written; reading still works.
void TestData::fullDisk()
{
    QTemporaryDir dir;
    // The small disk holds 512 × 1024 = 524288 bytes.
    test::SmallDisk disk(dir.path(), 512 * 1024);
    KORVA_REQUIRE_MEDIUM(disk);
    // nullptr is passed since no error text is wanted here.
    QVERIFY(createEmptyDatabases(dir.path(), nullptr));
    const QString path = korvaPath(dir.path());
    Database writer;
    QVERIFY(writer.open(path));
    // The disk is filled after writer is open, so the failure shows up on writing, not on opening.
    QVERIFY(disk.fill());

    // Each insert binds 8000 characters. At most 20 tries, about 160000 characters, must hit the
    // full disk; the loop stops at the first failure.
    SqlStatement insert(u"INSERT INTO Complaints (Street, Description) VALUES ('MAIN ST', "_s);
    insert.bind(QString(8000, u'x')).add(u")"_s);
    bool written = true;
    for (int i = 0; i < 20 && written; ++i)
        written = writer.run(insert);
    QVERIFY(!written);
    QVERIFY2(writer.errorText().startsWith(
                 u"The database file %1 cannot be written: the disk is full."_s.arg(path)),
             qPrintable(writer.errorText()));
    // Closing the writer frees room on the disk, so it is filled again before Streets.MDB is
    // opened.
    writer.close();
    QVERIFY(disk.fill()); // the room the closed connection's files gave back

    const QString streets = streetsPath(dir.path());
    Database db;
    // A writable open of Streets.MDB fails as full, while a read-only open succeeds and sees its 0
    // rows.
    QVERIFY(!db.open(streets));
    QCOMPARE(db.errorText(),
             u"The database file %1 cannot be opened: the disk is full."_s.arg(streets));
    QVERIFY2(db.open(streets, Database::OpenMode::ExistingReadOnly), qPrintable(db.errorText()));
    QCOMPARE(db.scalar(SqlStatement(u"SELECT COUNT(*) FROM StreetList"_s)).toInt(), 0);
}

void TestData::writeProblems_data()
{
    QTest::addColumn<QString>("name");  // in a folder of the test, "" for the folder itself
    QTest::addColumn<qint64>("free");   // bytes the disk has free, -1 unknown
    QTest::addColumn<qint64>("needed"); // bytes to be written
    QTest::addColumn<bool>("readOnly"); // the folder (or, for "old.pdf", the file) read-only
    QTest::addColumn<WriteProblem>("problem");

    // 2^40 bytes, far more than any row needs.
    const qint64 lots = qint64(1) << 40;
    QTest::newRow("room enough") << u"new.pdf"_s << lots << qint64(1000) << false
                                 << WriteProblem::None;
    QTest::newRow("free space unknown")
        << u"new.pdf"_s << qint64(-1) << qint64(1000) << false << WriteProblem::None;
    QTest::newRow("disk full") << u"new.pdf"_s << qint64(0) << qint64(0) << false
                               << WriteProblem::DiskFull;
    // 60 KiB free (61440 bytes) is called full even though only 10 bytes are needed.
    QTest::newRow("less than a database's first pages")
        << u"new.pdf"_s << qint64(60 * 1024) << qint64(10) << false << WriteProblem::DiskFull;
    // 1 MiB free against 2 MiB needed.
    QTest::newRow("less than the file")
        << u"new.pdf"_s << qint64(1024 * 1024) << qint64(2 * 1024 * 1024) << false
        << WriteProblem::DiskFull;
    // An empty name asks about the folder itself; 100 free bytes is full even when 0 are needed.
    QTest::newRow("the folder itself, full")
        << QString() << qint64(100) << qint64(0) << false << WriteProblem::DiskFull;
    // "sub" is the folder the test creates, given where a file name is expected.
    QTest::newRow("name of a folder")
        << u"sub"_s << lots << qint64(0) << false << WriteProblem::IsFolder;
    // "none" is never created, so the file's folder is missing.
    QTest::newRow("missing folder")
        << u"none/new.pdf"_s << lots << qint64(0) << false << WriteProblem::NoFolder;
    // With 0 bytes free, a read-only folder is still reported as FolderNotWritable, not DiskFull.
    QTest::newRow("read-only folder, full disk")
        << u"new.pdf"_s << qint64(0) << qint64(0) << true << WriteProblem::FolderNotWritable;
    // The read-only file is reported as FileReadOnly, ahead of the full disk.
    QTest::newRow("read-only file, full disk")
        << u"old.pdf"_s << qint64(0) << qint64(0) << true << WriteProblem::FileReadOnly;
}

// One function decides what stands in the way of a write; the free-space
// figure comes through the probe, so a full disk needs no full disk.
void TestData::writeProblems()
{
    QFETCH(QString, name);
    QFETCH(qint64, free);
    QFETCH(qint64, needed);
    QFETCH(bool, readOnly);
    QFETCH(WriteProblem, problem);
    QTemporaryDir dir;
    // Each row gets the "sub" folder and an empty old.pdf to refer to.
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    QFile old(dir.filePath(u"old.pdf"_s));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    // The medium is only created for read-only rows; it is made read-only over the file for
    // old.pdf, otherwise over the folder.
    std::optional<test::ReadOnlyMedium> medium;
    if (readOnly) {
        medium.emplace(name == u"old.pdf"_s ? old.fileName() : dir.path());
        KORVA_REQUIRE_MEDIUM(*medium);
    }
    QString asked;
    // The probe records the path it was asked about and reports the row's free bytes in place of
    // the real disk.
    setFreeBytesProbe([&](const QString &path) {
        asked = path;
        return free;
    });
    // The default probe is restored when the test leaves this scope, on early returns and failed
    // checks too.
    const auto restore = qScopeGuard([] { setFreeBytesProbe({}); });
    if (name.isEmpty()) {
        QCOMPARE(folderWriteProblem(dir.path(), needed), problem);
        return;
    }
    const QString file = dir.filePath(name);
    QCOMPARE(fileWriteProblem(file, needed), problem);
    // For DiskFull, free space is asked of the file's folder, not of the file.
    if (problem == WriteProblem::DiskFull)
        QCOMPARE(asked, dir.path());
    // Said in words, naming the folder where it is the cause.
    const QString text = writeProblemText(problem, file, u"the system's words"_s);
    switch (problem) {
    case WriteProblem::None: QCOMPARE(text, u"the system's words"_s); break;
    case WriteProblem::DiskFull: QCOMPARE(text, u"the disk is full"_s); break;
    case WriteProblem::IsFolder: QCOMPARE(text, u"it is a folder, not a file name"_s); break;
    case WriteProblem::FileReadOnly: QCOMPARE(text, u"it is read-only"_s); break;
    case WriteProblem::NoFolder:
        QCOMPARE(text, u"the folder %1 does not exist"_s.arg(QFileInfo(file).absolutePath()));
        break;
    case WriteProblem::FolderNotWritable:
        QCOMPARE(text, u"the folder %1 is read-only"_s.arg(dir.path()));
        break;
    }
}

void TestData::scratchFolderSaysWhyNot_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message"); // FOLDER stands for the folder

    // FOLDER is replaced with the actual folder path before the message is compared.
    const QString full = u"The disk that holds the folder FOLDER is full."_s;
    QTest::newRow("full disk, by its free-space figure") << u"probe"_s << full;
    QTest::newRow("full disk, for real") << u"small disk"_s << full;
    QTest::newRow("folder without write permission")
        << u"read-only"_s << u"The folder FOLDER cannot be written (it is read-only)."_s;
    QTest::newRow("folder that does not exist")
        << u"missing"_s << u"The folder FOLDER does not exist."_s;
}

// What init, import-legacy and convert-mdb say when they cannot begin their
// files: a full disk is called full, a folder that may not be written is
// called so, and nothing is left behind.
void TestData::scratchFolderSaysWhyNot()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString folder = dir.path();
    std::optional<test::SmallDisk> disk;
    std::optional<test::ReadOnlyMedium> medium;
    if (situation == u"probe"_s) {
        // Only 4096 bytes reported free must count as a full disk.
        setFreeBytesProbe([](const QString &) { return qint64(4096); });
    } else if (situation == u"small disk"_s) {
        // The small disk of 256 × 1024 bytes is set up on a subfolder, and that subfolder becomes
        // the target.
        folder = dir.filePath(u"disk"_s);
        QVERIFY(QDir().mkpath(folder));
        disk.emplace(folder, 256 * 1024);
        KORVA_REQUIRE_MEDIUM(*disk);
        QVERIFY(disk->fill());
    } else if (situation == u"read-only"_s) {
        medium.emplace(folder);
        KORVA_REQUIRE_MEDIUM(*medium);
    } else {
        // "none" is never created, so the folder does not exist.
        folder = dir.filePath(u"none"_s);
    }
    // The probe is reset after every row; for rows that set no probe this changes nothing.
    const auto restore = qScopeGuard([] { setFreeBytesProbe({}); });
    // Hidden entries are listed too, so a leftover file starting with ".korva-test-" would show in
    // the comparison.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden);
    {
        // The inner block destroys scratch before the folder is listed again.
        const ScratchFolder scratch(folder, u".korva-test-"_s);
        QVERIFY(!scratch.isValid());
        QCOMPARE(scratch.errorText(), QString(message).replace(u"FOLDER"_s, folder));
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden), before);
}

void TestData::valFunction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // val reads the leading number and ignores what follows: "  7 Elm" gives 7, "-3x" gives -3,
    // and text with no digits, such as "." or empty, gives 0.
    QTest::newRow("plain") << u"25"_s << 25.0;
    QTest::newRow("letter after") << u"12B"_s << 12.0;
    QTest::newRow("leading blanks") << u"  7 Elm"_s << 7.0;
    QTest::newRow("decimal") << u"12.5"_s << 12.5;
    QTest::newRow("negative") << u"-3x"_s << -3.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("no number") << u"REAR"_s << 0.0;
    QTest::newRow("point only") << u"."_s << 0.0;
}

void TestData::valFunction()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(val(text), value);
}

void TestData::valInSql()
{
    const test::DataFolder data;
    Database db = data.open();
    QVERIFY(db.isOpen());
    // Six house numbers, including an empty string, plus one NULL below, all go in as text.
    for (const QString &number : {u"9A"_s, u"10"_s, u"12B"_s, u"20"_s, u"100"_s, u""_s})
        QVERIFY(db.run(SqlStatement(u"INSERT INTO Complaints (Address_Num) VALUES ("_s)
                           .bind(number)
                           .add(u")"_s)));
    QVERIFY(db.run(u"INSERT INTO Complaints (Address_Num) VALUES (NULL)"_s));
    SqlStatement range(u"SELECT group_concat(Address_Num, ',') FROM (SELECT Address_Num FROM "
                       "Complaints WHERE val(Address_Num)>="_s);
    // val(address_Num) uses a lower-case column name, which SQL matches without case. The bound
    // range 10 to 20 keeps 10, 12B and 20, and leaves out 9A (9) and 100.
    range.bind(10).add(u" AND val(address_Num) <="_s).bind(20).add(u" ORDER BY Complaint_ID)"_s);
    QCOMPARE(db.scalar(range).toString(), u"10,12B,20"_s);
    // Text compared as numbers: 100 is beyond 20 although "100" < "20" as text.
    SqlStatement zero(u"SELECT COUNT(*) FROM Complaints WHERE val(Address_Num)=0"_s);
    // The empty string and the NULL both have val 0, giving 2.
    QCOMPARE(db.scalar(zero).toInt(), 2);
}

void TestData::plainNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 1.5 << u"1.5"_s;
    // Whole numbers lose their decimal part: 3.0 becomes "3". Other values keep only the digits
    // they need, as in "12.25".
    QTest::newRow("whole") << 3.0 << u"3"_s;
    QTest::newRow("zero") << 0.0 << u"0"_s;
    QTest::newRow("quarter") << 12.25 << u"12.25"_s;
    QTest::newRow("negative") << -0.5 << u"-0.5"_s;
}

void TestData::plainNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(plainNumber(value), text);
}

void TestData::dateText()
{
    const QDateTime moment(QDate(2004, 3, 31), QTime(16, 45, 10));
    // Date text has a fixed "yyyy-MM-dd hh:mm:ss" shape; day start and end give 00:00:00 and
    // 23:59:59.
    QCOMPARE(dateTimeText(moment), u"2004-03-31 16:45:10"_s);
    QCOMPARE(dayStartText(moment.date()), u"2004-03-31 00:00:00"_s);
    QCOMPARE(dayEndText(moment.date()), u"2004-03-31 23:59:59"_s);
    QCOMPARE(toDateTime(u"2004-03-31 16:45:10"_s), moment);
    // A date without a time reads as the start of that day.
    QCOMPARE(toDateTime(u"2004-03-31"_s), QDate(2004, 3, 31).startOfDay());
    QVERIFY(!toDateTime(QVariant()).isValid());
    QVERIFY(!toDateTime(u"garbage"_s).isValid());
    // An invalid date and time becomes a null value.
    QVERIFY(dateTimeValue(QDateTime()).isNull());
    // Text order is time order, across years and months.
    QVERIFY(dayEndText(QDate(2004, 3, 31)) < dayStartText(QDate(2004, 4, 1)));
    QVERIFY(dayEndText(QDate(2003, 12, 31)) < dayStartText(QDate(2004, 1, 1)));
}

void TestData::recordSourceAddsAndUpdatesChangedColumns()
{
    const test::DataFolder data;
    Database db = data.open();
    QVERIFY(db.isOpen());
    // The RecordSource edits WorkOrders, keyed by WO_Number.
    RecordSource source(&db, u"WorkOrders"_s, u"WO_Number"_s);
    // Opening a key with no row succeeds; hasRow() then reports that nothing is loaded.
    QVERIFY(source.openKey(-999));
    QVERIFY(!source.hasRow());
    source.addNew();
    QVERIFY(source.isNew());
    QCOMPARE(source.value(u"Completed"_s).toInt(), 0); // Yes/No start as No
    QVERIFY(source.value(u"Street"_s).isNull());
    source.setValue(u"Street"_s, u"MAIN ST"_s);
    source.setValue(u"prune"_s, 1); // column names ignore letter case
    // The first update inserts the row. In a new file the auto number comes out as 1, and key()
    // returns it.
    QVERIFY2(source.update(), qPrintable(source.errorText()));
    const int number = source.key().toInt();
    QCOMPARE(number, 1);
    QCOMPARE(source.value(u"Street"_s).toString(), u"MAIN ST"_s);

    // Only the changed columns are written.
    source.setValue(u"Priority"_s, u"3"_s);
    QVERIFY(source.update());
    QCOMPARE(db.scalar(SqlStatement(u"SELECT Priority FROM WorkOrders"_s)).toString(), u"3"_s);

    // Another desk changes the row meanwhile, even only a letter's case in a
    // column this window left alone: the save is refused and writes nothing.
    QVERIFY(db.run(u"UPDATE WorkOrders SET Street='Main St' WHERE WO_Number=1"_s));
    source.setValue(u"Priority"_s, u"2"_s);
    // Refused because Street differs only in letter case ("MAIN ST" to "Main St"), though Priority
    // was the only column edited.
    QVERIFY(source.isDirty());
    QVERIFY(!source.update());
    QVERIFY(source.changedElsewhere());
    QVERIFY2(source.errorText().contains(u"changed at another desk after you opened it"_s),
             qPrintable(source.errorText()));
    QVERIFY(source.isDirty()); // what was typed stays
    // The database still holds the other desk's Street and the earlier Priority 3.
    QCOMPARE(
        db.scalar(SqlStatement(u"SELECT Street || '/' || Priority FROM WorkOrders"_s)).toString(),
        u"Main St/3"_s);
    // Read again, the edit saves over the other desk's version.
    QVERIFY(source.reload());
    source.setValue(u"Priority"_s, u"2"_s);
    QVERIFY(source.update());
    QVERIFY(!source.changedElsewhere());
    QCOMPARE(
        db.scalar(SqlStatement(u"SELECT Street || '/' || Priority FROM WorkOrders"_s)).toString(),
        u"Main St/2"_s);

    // A row deleted meanwhile is not written back either.
    QVERIFY(db.run(u"DELETE FROM WorkOrders WHERE WO_Number=1"_s));
    source.setValue(u"Priority"_s, u"1"_s);
    QVERIFY(!source.update());
    QVERIFY(source.changedElsewhere());
    QVERIFY2(source.errorText().contains(u"deleted at another desk"_s),
             qPrintable(source.errorText()));
    // No row is left; the refused save did not recreate it.
    QVERIFY(!db.scalar(SqlStatement(u"SELECT 1 FROM WorkOrders"_s)).isValid());
}

void TestData::recordSourceCancelAndReload()
{
    const test::DataFolder data;
    Database db = openWithCrewSeven(data);
    QVERIFY(db.isOpen());
    // The RecordSource edits Crews, keyed by Code.
    RecordSource source(&db, u"Crews"_s, u"Code"_s);
    QVERIFY(source.openKey(7));
    source.setValue(u"Description"_s, u"Changed"_s);
    // reload() drops the unsaved Description and clears the dirty flag.
    QVERIFY(source.reload());
    QCOMPARE(source.value(u"Description"_s).toString(), u"Crew Seven"_s);
    QVERIFY(!source.isDirty());

    source.addNew();
    source.setValue(u"Code"_s, 8);
    // Cancelling a new row writes nothing and leaves no row loaded; crew 7 stays the only crew.
    source.cancelUpdate();
    QVERIFY(!source.hasRow());
    QCOMPARE(db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Crews"_s)).toInt(), 1);

    QVERIFY(source.openKey(7));
    // remove() deletes the loaded crew 7, leaving Crews empty.
    QVERIFY(source.remove());
    QCOMPARE(db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Crews"_s)).toInt(), 0);
}

void TestData::recordSourceKeepsEditsOnFailure()
{
    const test::DataFolder data;
    Database db = openWithCrewSeven(data);
    QVERIFY(db.isOpen());
    RecordSource source(&db, u"Crews"_s, u"Code"_s);
    source.addNew();
    source.setValue(u"Code"_s, 7); // already on file: the engine refuses it
    source.setValue(u"Description"_s, u"Again"_s);
    // The failed insert keeps the row new and keeps what was typed, so only the code needs
    // changing.
    QVERIFY(!source.update());
    QVERIFY(!source.errorText().isEmpty());
    QVERIFY(source.isNew());
    QCOMPARE(source.value(u"Description"_s).toString(), u"Again"_s);
    source.setValue(u"Code"_s, 9);
    // The retry with code 9 succeeds, leaving crews 7 and 9.
    QVERIFY(source.update());
    QCOMPARE(db.scalar(SqlStatement(u"SELECT COUNT(*) FROM Crews"_s)).toInt(), 2);
}

void TestData::boundValuesTakeQuotesLiterally()
{
    const test::DataFolder data;
    Database db = data.open(u"Streets.MDB"_s);
    QVERIFY(db.isOpen());
    // Single and double quotes, a value shaped like SQL that closes the statement, and a non-ASCII
    // letter.
    const QStringList names = {u"O'NEIL WAY"_s, u"THE \"OLD\" RD"_s,
                               u"X'; DROP TABLE StreetList; --"_s, u"ÉCOLE ST"_s};
    for (const QString &name : names)
        QVERIFY(db.run(SqlStatement(u"INSERT INTO StreetList (StreetName) VALUES ("_s)
                           .bind(name)
                           .add(u")"_s)));
    // Each bound name is found exactly as stored. The table still answers after the third one.
    for (const QString &name : names) {
        SqlStatement find(u"SELECT StreetName FROM StreetList WHERE StreetName="_s);
        find.bind(name);
        QCOMPARE(db.scalar(find).toString(), name);
    }
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// TestData is declared with Q_OBJECT in this file.
QTEST_GUILESS_MAIN(TestData)
#include "tst_data.moc"

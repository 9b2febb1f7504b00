// korva-admin as a setup script uses it: the built executable run on
// temporary folders, checked through what the database files then hold.

#include "data/clock.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/scratchfolder.h"
#include "data/values.h"
#include "demo/demodata.h"
#include "mdbfixture.h"
#include "mediasupport.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using korva::data::Database;
using korva::data::KorvaGeneration;
using korva::data::SqlStatement;

Q_DECLARE_METATYPE(KorvaGeneration)

namespace {

QString adminProgram()
{
    return qEnvironmentVariable("KORVA_PROGRAM_DIR") + u"/korva-admin"_s;
}

using korva::test::runAdmin;

// What runAdminAs gives when the user or runuser is not there to run it.
constexpr int kCannotRunAs = -2;

// korva-admin run as another user of this computer (the tests run as the
// administrator); err says why when it cannot be.
korva::test::AdminRun runAdminAs(const QString &user, const QStringList &arguments)
{
    korva::test::AdminRun run;
    if (!QFileInfo(u"/usr/sbin/runuser"_s).isExecutable() &&
        !QFileInfo(u"/sbin/runuser"_s).isExecutable()) {
        run.exitCode = kCannotRunAs;
        run.err = u"runuser is not installed"_s;
        return run;
    }
    QProcess process;
    process.setProgram(u"runuser"_s);
    process.setArguments(QStringList{u"-u"_s, user, u"--"_s, adminProgram()} + arguments);
    process.setWorkingDirectory(u"/"_s);
    process.start();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    // runuser's own failures (no such user, the program cannot be reached).
    if (run.exitCode == 125 || run.exitCode == 126 || run.exitCode == 127 ||
        run.err.startsWith(u"runuser:"_s)) {
        run.err = u"korva-admin cannot be run as %1 here: %2"_s.arg(user, run.err.trimmed());
        run.exitCode = kCannotRunAs;
    }
    return run;
}

Database openFile(const QString &path)
{
    Database db;
    if (!db.open(path))
        qWarning("cannot open %s: %s", qPrintable(path), qPrintable(db.errorText()));
    return db;
}

QVariant scalarIn(const QString &path, const QString &sql, const QVariantList &values = {})
{
    Database db = openFile(path);
    SqlStatement statement(sql);
    statement.values = values;
    const QVariant result = db.scalar(statement);
    if (!result.isValid())
        qWarning("no result for %s: %s", qPrintable(sql), qPrintable(db.errorText()));
    return result;
}

QStringList columnValues(const QString &path, const QString &sql)
{
    Database db = openFile(path);
    QSqlQuery query = db.exec(sql);
    QStringList values;
    while (query.next())
        values << (query.value(0).isNull() ? u"NULL"_s : query.value(0).toString());
    return values;
}

// Tables (with every column's name, type, constraint and default) and indexes
// of a file, one line each, in a fixed order.
QStringList schemaOf(const QString &path)
{
    Database db = openFile(path);
    QStringList lines;
    QSqlQuery objects =
        db.exec(u"SELECT type, name, tbl_name FROM sqlite_master "
                "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name"_s);
    while (objects.next()) {
        const QString name = objects.value(1).toString();
        lines << objects.value(0).toString() + u' ' + name + u" ON "_s +
                     objects.value(2).toString();
        if (objects.value(0).toString() != u"table"_s)
            continue;
        SqlStatement info(
            u"SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"_s);
        info.values << name;
        QSqlQuery columns = db.exec(info);
        while (columns.next()) {
            QStringList column;
            for (int i = 0; i < 5; ++i)
                column << columns.value(i).toString();
            lines << u"  "_s + column.join(u' ');
        }
    }
    return lines;
}

// Every row of a table in stored order, values with their types.
QStringList rowsOf(const QString &path, const QString &table)
{
    Database db = openFile(path);
    QSqlQuery query = db.exec(u"SELECT * FROM "_s + table + u" ORDER BY rowid"_s);
    QStringList rows;
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            row << (value.isNull()
                        ? u"NULL"_s
                        : QString::fromLatin1(value.typeName()) + u':' + value.toString());
        }
        rows << row.join(u'|');
    }
    return rows;
}

// The names and contents of the files in a folder.
QHash<QString, QByteArray> folderContents(const QString &folder)
{
    QHash<QString, QByteArray> contents;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::ReadOnly))
            contents.insert(name,
                            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return contents;
}

// The empty databases as the schema code makes them, to compare against.
QStringList referenceSchema(const QString &fileName)
{
    QTemporaryDir dir;
    QString error;
    if (!korva::data::createEmptyDatabases(dir.path(), &error))
        qWarning("reference databases: %s", qPrintable(error));
    return schemaOf(dir.path() + u'/' + fileName);
}

const QStringList kKorvaTables = {u"Complaints"_s, u"WorkOrders"_s,       u"Crews"_s,
                                  u"Priority"_s,   u"Complaint_Status"_s, u"Config"_s};

// What any demo town must satisfy, whatever its size and seed. Dates must lie
// between two years before `earliest` and `latest`.
void checkDemoTown(const QString &folder, const QDateTime &earliest, const QDateTime &latest)
{
    const QString korva = korva::data::korvaPath(folder);
    const QString streets = korva::data::streetsPath(folder);
    const QString pelo = korva::data::peloPath(folder);
    const QString firstDay = korva::data::dateText(earliest.date().addYears(-2));
    const QString lastMoment = korva::data::dateTimeText(latest);

    // The loading drops and rebuilds indexes: the demo files keep the schema.
    QCOMPARE(schemaOf(korva), referenceSchema(u"KORVA.MDB"_s));
    QCOMPARE(schemaOf(streets), referenceSchema(u"Streets.MDB"_s));

    const QStringList streetNames = columnValues(streets, u"SELECT StreetName FROM StreetList"_s);
    const QSet<QString> streetSet(streetNames.begin(), streetNames.end());
    QVERIFY(!streetNames.isEmpty());
    QCOMPARE(streetSet.size(), streetNames.size());
    for (const QString &name : streetNames)
        QVERIFY2(name == name.toUpper() && !name.trimmed().isEmpty(), qPrintable(name));
    QVERIFY(std::any_of(streetNames.begin(), streetNames.end(),
                        [](const QString &name) { return name.contains(u'\''); }));

    // Complaints: every status, stored as one-digit text, on listed streets, dated in range.
    QCOMPARE(columnValues(korva, u"SELECT DISTINCT Status FROM Complaints ORDER BY 1"_s),
             QStringList({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QCOMPARE(scalarIn(korva, u"SELECT COUNT(*) FROM Complaints WHERE typeof(Status) <> 'text'"_s)
                 .toInt(),
             0);
    for (const QString &street : columnValues(korva, u"SELECT DISTINCT Street FROM Complaints"_s))
        QVERIFY2(streetSet.contains(street), qPrintable(street));
    QCOMPARE(
        scalarIn(korva,
                 u"SELECT COUNT(*) FROM Complaints WHERE Complaint_Date < ? OR Complaint_Date > ?"
                 " OR LastUpDated < Complaint_Date OR LastUpDated > ?"
                 " OR Inspection_Date < substr(Complaint_Date, 1, 10)"
                 " OR (Status = '0' AND Inspection_Date IS NOT NULL)"
                 " OR Description IS NULL OR Address_Num IS NULL"_s,
                 {firstDay, lastMoment, lastMoment})
            .toInt(),
        0);
    for (const QString &date : columnValues(
             korva,
             u"SELECT Complaint_Date FROM Complaints UNION SELECT LastUpDated FROM Complaints"
             " UNION SELECT Inspection_Date FROM Complaints WHERE Inspection_Date IS NOT NULL"_s))
        QVERIFY2(korva::data::toDateTime(date).isValid(), qPrintable(date));
    for (const QString &note : columnValues(
             korva, u"SELECT Complaint_Note FROM Complaints WHERE Complaint_Note IS NOT NULL"
                    " UNION ALL SELECT WO_Note FROM WorkOrders"_s)) {
        QVERIFY2(note.startsWith(u"{\\rtf1"_s) && note.trimmed().endsWith(u'}') &&
                     note.count(u'{') - note.count(u"\\{"_s) ==
                         note.count(u'}') - note.count(u"\\}"_s),
                 qPrintable(note));
    }
    QCOMPARE(scalarIn(korva, u"SELECT COUNT(*) FROM Crews WHERE Code > 99999 OR Description = ''"
                             " OR length(Description) > 25"_s)
                 .toInt(),
             0);

    // Work orders: each belongs to an existing complaint at the same address,
    // a listed crew and priority; closed ones carry their closing time.
    QCOMPARE(scalarIn(korva,
                      u"SELECT COUNT(*) FROM WorkOrders w LEFT JOIN Complaints c"
                      " ON w.ComplaintNumber = CAST(c.Complaint_ID AS TEXT)"
                      " AND w.Street = c.Street AND w.Address_Num = c.Address_Num"
                      " WHERE c.Complaint_ID IS NULL OR typeof(w.ComplaintNumber) <> 'text'"_s)
                 .toInt(),
             0);
    QCOMPARE(scalarIn(korva, u"SELECT COUNT(*) FROM WorkOrders w LEFT JOIN Crews c"
                             " ON w.CrewCode = c.Code WHERE c.Code IS NULL"_s)
                 .toInt(),
             0);
    QCOMPARE(scalarIn(korva,
                      u"SELECT COUNT(*) FROM WorkOrders WHERE Priority NOT IN ('1','2','3')"
                      " OR typeof(Priority) <> 'text' OR StartDate IS NULL"
                      " OR (Completed = 1) <> (Date_Closed IS NOT NULL)"
                      " OR Date_Closed > ? OR Completed NOT IN (0, 1)"_s,
                      {lastMoment})
                 .toInt(),
             0);
    QCOMPARE(columnValues(korva, u"SELECT DISTINCT Completed FROM WorkOrders ORDER BY 1"_s),
             QStringList({u"0"_s, u"1"_s}));

    // The inventory: species that resolve, trees on listed streets, and work
    // orders that name trees of their own street.
    QCOMPARE(scalarIn(pelo, u"SELECT COUNT(*) FROM Inventory i LEFT JOIN TreeCodes_ALL t"
                            " ON i.Species = t.Code WHERE t.Code IS NULL"_s)
                 .toInt(),
             0);
    QVERIFY(scalarIn(pelo, u"SELECT COUNT(*) FROM TreeCodes_ALL WHERE Common_Name IS NOT NULL"_s)
                .toInt() >= 40);
    QHash<QString, QString> treeStreet;
    {
        Database db = openFile(pelo);
        QSqlQuery query = db.exec(u"SELECT Tree_ID, Address FROM Inventory"_s);
        while (query.next())
            treeStreet.insert(query.value(0).toString(), query.value(1).toString());
    }
    QVERIFY(!treeStreet.isEmpty());
    for (const QString &street : std::as_const(treeStreet))
        QVERIFY2(streetSet.contains(street), qPrintable(street));
    int withTrees = 0;
    {
        Database db = openFile(korva);
        QSqlQuery query = db.exec(
            u"SELECT WO_Number, Street, PELO_IDs FROM WorkOrders WHERE PELO_IDs IS NOT NULL"_s);
        while (query.next()) {
            ++withTrees;
            const QStringList ids = query.value(2).toString().split(u',');
            QVERIFY(ids.size() <= 15 && query.value(2).toString().size() <= 150);
            for (const QString &id : ids) {
                QVERIFY2(treeStreet.value(id) == query.value(1).toString(),
                         qPrintable(u"work order %1: %2"_s.arg(query.value(0).toString(), id)));
            }
        }
    }
    QVERIFY(withTrees > 0);

    QCOMPARE(columnValues(korva, u"SELECT PELO_Location FROM Config"_s),
             QStringList{QDir(folder).absolutePath()});
}

// How many streets, crews, complaints, work orders and trees a town of the
// size holds, and a town in a folder holds.
QList<int> counts(const korva::data::DemoSize &size)
{
    return {size.streets, size.crews, size.complaints, size.workOrders, size.trees};
}
QList<int> countsIn(const QString &folder)
{
    const QString korva = korva::data::korvaPath(folder);
    return {int(rowsOf(korva::data::streetsPath(folder), u"StreetList"_s).size()),
            int(rowsOf(korva, u"Crews"_s).size()), int(rowsOf(korva, u"Complaints"_s).size()),
            int(rowsOf(korva, u"WorkOrders"_s).size()),
            int(rowsOf(korva::data::peloPath(folder), u"Inventory"_s).size())};
}

// The run ended with the exit code and printed each of the texts where a
// command speaks (its output when it worked, its errors when not), and
// nothing on the other stream.
void checkRun(const korva::test::AdminRun &run, int exitCode, const QStringList &texts)
{
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(exitCode == 0 ? run.err : run.out, QString());
    const QString &spoken = exitCode == 0 ? run.out : run.err;
    for (const QString &text : texts)
        QVERIFY2(spoken.contains(text), qPrintable(text + u"\nin:\n"_s + spoken));
}

// An upgrade of the folder finds nothing to do.
void checkUpToDate(const QString &folder)
{
    const korva::test::AdminRun run = runAdmin({u"upgrade"_s, folder});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(u"already up to date"_s), qPrintable(run.out));
}

korva::data::DemoSize townSize(int streets, int crews, int complaints, int workOrders, int trees)
{
    korva::data::DemoSize size;
    size.streets = streets;
    size.crews = crews;
    size.complaints = complaints;
    size.workOrders = workOrders;
    size.trees = trees;
    return size;
}

// A town (demo data) in a folder, its inventory beside it; a small one
// unless the size is given.
void makeTown(const QString &folder,
              const korva::data::DemoSize &size = townSize(20, 2, 20, 12, 100))
{
    QString error;
    if (!korva::data::createEmptyDatabases(folder, &error) ||
        !korva::data::generateDemoData(folder, size, &error))
        qWarning("the town could not be made: %s", qPrintable(error));
}

// An older installation's files (converted to SQLite) for import-legacy.
void makeOldInstallation(const QString &folder)
{
    QDir().mkpath(folder);
    Database korva;
    Database streets;
    if (!korva.open(korva::data::korvaPath(folder), Database::OpenMode::Create) ||
        !korva::data::createKorvaSchema(korva, KorvaGeneration::NoLastUpdated) ||
        !streets.open(korva::data::streetsPath(folder), Database::OpenMode::Create) ||
        !korva::data::createStreetsSchema(streets))
        qWarning("the old installation could not be made");
}

// The commands that write new files, with the prefix of their scratch folders.
void writingCommands()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("init") << u"init"_s << u".korva-init-"_s;
    QTest::newRow("import-legacy") << u"import-legacy"_s << u".korva-import-"_s;
    QTest::newRow("convert-mdb") << u"convert-mdb"_s << u".korva-convert-"_s;
}

// The arguments of a run of one of them that writes into the folder target
// (made here); what it reads is made in work.
QStringList writingRun(const QString &command, const QString &target, const QString &work)
{
    QDir().mkpath(target);
    if (command == u"init"_s)
        return {command, target};
    if (command == u"import-legacy"_s) {
        makeOldInstallation(work + u"/old"_s);
        return {command, work + u"/old"_s, target};
    }
    return {command, korva::test::accessFixturePath(), target + u"/out.sqlite"_s};
}

// Sets a file's or folder's time of last change into the past.
bool makeOld(const QString &path)
{
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

class TestAdmin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void helpDescribesToolAndCommands_data();
    void helpDescribesToolAndCommands();
    void usageErrorsExitWithTwo_data();
    void usageErrorsExitWithTwo();

    void initCreatesEmptyDatabases();
    void initRefusesExistingFiles_data();
    void initRefusesExistingFiles();
    void initDemoBuildsAConsistentTown();
    void initDemoOfAGivenSize();

    void upgradeBringsOlderGenerationsUpToDate_data();
    void upgradeBringsOlderGenerationsUpToDate();
    void upgradeOfMissingFileFails();

    void demoDataIsDeterministic_data();
    void demoDataIsDeterministic();

    void secondWriterWaitsItsTurn_data();
    void secondWriterWaitsItsTurn();
    void readOnlyMedia_data();
    void readOnlyMedia();
    void fullDisk_data();
    void fullDisk();
    void newFilesWhereTheyCannotGo_data();
    void newFilesWhereTheyCannotGo();

    void killedInitLeavesFolderAsItWas();
    void leftoversOfKilledRunsGo_data();
    void leftoversOfKilledRunsGo();
    void noSharedTemporaryFolder_data();
    void noSharedTemporaryFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAdmin::initTestCase()
{
    QVERIFY2(QFileInfo(adminProgram()).isExecutable(), qPrintable(adminProgram()));
}

void TestAdmin::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestAdmin::cleanup()
{
    korva::Clock::reset();
    m_dir.reset();
}

void TestAdmin::helpDescribesToolAndCommands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    const QStringList toolHelp = {u"Usage: korva-admin COMMAND"_s, u"init"_s, u"upgrade"_s,
                                  u"Create new, empty KORVA.MDB"_s, u"current schema"_s};
    QTest::newRow("--help") << QStringList{u"--help"_s} << toolHelp;
    QTest::newRow("-h") << QStringList{u"-h"_s} << toolHelp;
    QTest::newRow("init --help") << QStringList{u"init"_s, u"--help"_s}
                                 << QStringList{u"Usage: korva-admin init [--demo] FOLDER"_s,
                                                u"--demo"_s, u"PELO.MDB"_s};
    QTest::newRow("init -h with folder") << QStringList{u"init"_s, u"-h"_s, u"somewhere"_s}
                                         << QStringList{u"Usage: korva-admin init"_s};
    QTest::newRow("upgrade -h") << QStringList{u"upgrade"_s, u"-h"_s}
                                << QStringList{u"Usage: korva-admin upgrade FOLDER"_s,
                                               u"LastUpDated"_s};
}

void TestAdmin::helpDescribesToolAndCommands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);

    const korva::test::AdminRun run = runAdmin(arguments, m_dir->path());
    checkRun(run, 0, expected);
    // Asking for help never creates anything.
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void TestAdmin::usageErrorsExitWithTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no command") << QStringList{} << u"no command"_s;
    QTest::newRow("unknown command")
        << QStringList{u"frobnicate"_s, u"x"_s} << u"unknown command 'frobnicate'"_s;
    QTest::newRow("init without folder") << QStringList{u"init"_s} << u"missing FOLDER"_s;
    QTest::newRow("init --demo without folder")
        << QStringList{u"init"_s, u"--demo"_s} << u"missing FOLDER"_s;
    QTest::newRow("upgrade without folder") << QStringList{u"upgrade"_s} << u"missing FOLDER"_s;
    QTest::newRow("unknown option")
        << QStringList{u"init"_s, u"--bogus"_s, u"here"_s} << u"bogus"_s;
    QTest::newRow("two folders") << QStringList{u"init"_s, u"here"_s, u"there"_s}
                                 << u"unexpected argument 'there'"_s;
    QTest::newRow("upgrade two folders")
        << QStringList{u"upgrade"_s, u"here"_s, u"there"_s} << u"unexpected argument 'there'"_s;
    QTest::newRow("a size without --demo")
        << QStringList{u"init"_s, u"--streets"_s, u"5"_s, u"here"_s}
        << u"--streets goes with --demo."_s;
    QTest::newRow("no history") << QStringList{u"init"_s, u"--demo"_s, u"--years"_s, u"0"_s,
                                               u"here"_s}
                                << u"--years takes a whole number from 1 to 50."_s;
    QTest::newRow("a size that is no number")
        << QStringList{u"init"_s, u"--demo"_s, u"--complaints"_s, u"many"_s, u"here"_s}
        << u"--complaints takes a whole number"_s;
}

void TestAdmin::usageErrorsExitWithTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    const korva::test::AdminRun run = runAdmin(arguments, m_dir->path());
    checkRun(run, 2, {expected, u"Usage: korva-admin"_s});
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void TestAdmin::initCreatesEmptyDatabases()
{
    // A folder that does not exist yet, with a blank in its name.
    const QString folder = m_dir->path() + u"/tree department"_s;
    const korva::test::AdminRun run = runAdmin({u"init"_s, folder});
    checkRun(run, 0,
             {QDir::toNativeSeparators(korva::data::korvaPath(folder)),
              QDir::toNativeSeparators(korva::data::streetsPath(folder))});

    const QString korva = korva::data::korvaPath(folder);
    const QString streets = korva::data::streetsPath(folder);
    QCOMPARE(korva::data::fileKind(korva), korva::data::FileKind::SQLite);
    QCOMPARE(korva::data::fileKind(streets), korva::data::FileKind::SQLite);
    QVERIFY(!QFileInfo::exists(korva::data::peloPath(folder)));

    const QStringList schema = schemaOf(korva);
    for (const QString &table : kKorvaTables)
        QVERIFY2(schema.contains(u"table %1 ON %1"_s.arg(table)), qPrintable(table));
    QCOMPARE(schema, referenceSchema(u"KORVA.MDB"_s));
    QCOMPARE(schemaOf(streets), referenceSchema(u"Streets.MDB"_s));
    // The upgrade looks for this exact spelling.
    QVERIFY(openFile(korva).columnNames(u"Complaints"_s).contains(u"LastUpDated"_s));

    // Only the code tables hold rows.
    QCOMPARE(columnValues(korva, u"SELECT Code FROM Priority ORDER BY Code"_s),
             QStringList({u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(columnValues(korva, u"SELECT Code FROM Complaint_Status ORDER BY Code"_s),
             QStringList({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    for (const QString &table : {u"Complaints"_s, u"WorkOrders"_s, u"Crews"_s, u"Config"_s})
        QVERIFY2(rowsOf(korva, table).isEmpty(), qPrintable(table));
    QVERIFY(rowsOf(streets, u"StreetList"_s).isEmpty());
}

void TestAdmin::initRefusesExistingFiles_data()
{
    QTest::addColumn<QStringList>("existing"); // made by an earlier init, or stray bytes
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("named"); // the file the message names

    QTest::newRow("both, from an earlier init") << QStringList{} << false << u"KORVA.MDB"_s;
    QTest::newRow("both, --demo") << QStringList{} << true << u"KORVA.MDB"_s;
    QTest::newRow("KORVA.MDB only") << QStringList{u"KORVA.MDB"_s} << false << u"KORVA.MDB"_s;
    QTest::newRow("Streets.MDB only") << QStringList{u"Streets.MDB"_s} << false << u"Streets.MDB"_s;
    QTest::newRow("Streets.MDB only, --demo")
        << QStringList{u"Streets.MDB"_s} << true << u"Streets.MDB"_s;
    QTest::newRow("PELO.MDB only, --demo") << QStringList{u"PELO.MDB"_s} << true << u"PELO.MDB"_s;
}

void TestAdmin::initRefusesExistingFiles()
{
    QFETCH(QStringList, existing);
    QFETCH(bool, demo);
    QFETCH(QString, named);

    const QString folder = m_dir->path();
    if (existing.isEmpty()) {
        QCOMPARE(runAdmin({u"init"_s, folder}).exitCode, 0);
        // Something the refused call must not lose.
        Database db = openFile(korva::data::korvaPath(folder));
        QVERIFY(
            db.run(SqlStatement(u"INSERT INTO Crews (Code, Description) VALUES (7, 'Keep')"_s)));
    }
    for (const QString &name : existing) {
        QFile file(folder + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not to be overwritten");
    }
    const QHash<QString, QByteArray> before = folderContents(folder);

    QStringList arguments = {u"init"_s};
    if (demo)
        arguments << u"--demo"_s;
    const korva::test::AdminRun run = runAdmin(arguments << folder);
    checkRun(run, 1, {QDir::toNativeSeparators(folder + u'/' + named)});
    QCOMPARE(folderContents(folder), before);
}

void TestAdmin::initDemoBuildsAConsistentTown()
{
    const QString folder = m_dir->path() + u"/demo"_s;
    const QDateTime before = QDateTime::currentDateTime();
    const korva::test::AdminRun run = runAdmin({u"init"_s, u"--demo"_s, folder});
    const QDateTime after = QDateTime::currentDateTime();
    checkRun(run, 0, {QDir::toNativeSeparators(korva::data::peloPath(folder))});

    QCOMPARE(countsIn(folder), counts(korva::data::DemoSize()));
    checkDemoTown(folder, before, after);
    if (QTest::currentTestFailed())
        return;

    // A demo set is a current database: upgrading it changes nothing.
    checkUpToDate(folder);
}

void TestAdmin::initDemoOfAGivenSize()
{
    // A town of another size and a longer history, as the benchmarks make.
    const QString folder = m_dir->path() + u"/big"_s;
    const korva::test::AdminRun run =
        runAdmin({u"init"_s, u"--demo"_s, u"--streets"_s, u"40"_s, u"--crews"_s, u"3"_s,
                  u"--complaints"_s, u"1500"_s, u"--work-orders"_s, u"900"_s, u"--trees"_s,
                  u"200"_s, u"--years"_s, u"6"_s, folder});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(countsIn(folder), (QList<int>{40, 3, 1500, 900, 200}));
    Database db;
    QVERIFY(db.open(korva::data::korvaPath(folder)));
    const QDate first =
        QDate::fromString(db.scalar(SqlStatement(u"SELECT MIN(Complaint_Date) FROM Complaints"_s))
                              .toString()
                              .left(10),
                          Qt::ISODate);
    QVERIFY2(first < QDate::currentDate().addYears(-5), qPrintable(first.toString()));
    // Its statistics are gathered, so the first start-up has nothing to do.
    db.close();
    checkUpToDate(folder);
}

void TestAdmin::upgradeBringsOlderGenerationsUpToDate_data()
{
    QTest::addColumn<KorvaGeneration>("generation");

    QTest::newRow("without Inspection_Date") << KorvaGeneration::NoInspectionDate;
    QTest::newRow("without Local_ID") << KorvaGeneration::NoLocalId;
    QTest::newRow("without LastUpDated") << KorvaGeneration::NoLastUpdated;
    QTest::newRow("current") << KorvaGeneration::Current;
}

void TestAdmin::upgradeBringsOlderGenerationsUpToDate()
{
    QFETCH(KorvaGeneration, generation);

    const QString folder = m_dir->path();
    const QString korva = korva::data::korvaPath(folder);
    {
        Database db;
        QVERIFY(db.open(korva, Database::OpenMode::Create));
        QVERIFY(korva::data::createKorvaSchema(db, generation));
        QVERIFY(
            db.run(SqlStatement(u"INSERT INTO Complaints (Complaint_Date, Street, Address_Num,"
                                " Description, Status) VALUES"
                                " ('2024-05-06 09:10:11', 'MAIN ST', '12B', 'Dead tree', '3')"_s)));
        QVERIFY(db.run(SqlStatement(u"INSERT INTO WorkOrders (ComplaintNumber, Street, Address_Num,"
                                    " Priority) VALUES ('1', 'MAIN ST', '12B', '1')"_s)));
        Database streets;
        QVERIFY(streets.open(korva::data::streetsPath(folder), Database::OpenMode::Create));
        QVERIFY(korva::data::createStreetsSchema(streets));
    }
    const bool current = generation == KorvaGeneration::Current;
    const QStringList statusesBefore = rowsOf(korva, u"Complaint_Status"_s);

    const korva::test::AdminRun run = runAdmin({u"upgrade"_s, folder});
    checkRun(run, 0, {current ? u"already up to date"_s : u"Upgraded"_s});

    const QStringList complaintColumns = openFile(korva).columnNames(u"Complaints"_s);
    for (const QString &column : {u"Inspection_Date"_s, u"Local_ID"_s, u"LastUpDated"_s})
        QVERIFY2(complaintColumns.contains(column, Qt::CaseSensitive), qPrintable(column));
    QVERIFY(
        openFile(korva).columnNames(u"WorkOrders"_s).contains(u"Local_ID"_s, Qt::CaseSensitive));
    QCOMPARE(columnValues(korva, u"SELECT Code FROM Complaint_Status ORDER BY Code"_s),
             QStringList({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QCOMPARE(columnValues(korva, u"SELECT Description FROM Complaint_Status WHERE Code = 5"_s),
             QStringList{u"Closed"_s});
    if (current)
        QCOMPARE(rowsOf(korva, u"Complaint_Status"_s), statusesBefore);
    // A complaint that had no LastUpDated gets its complaint date; a current one is left alone.
    QCOMPARE(columnValues(korva, u"SELECT LastUpDated FROM Complaints"_s),
             QStringList{current ? u"NULL"_s : u"2024-05-06 09:10:11"_s});
    QCOMPARE(columnValues(korva, u"SELECT Local_ID FROM WorkOrders"_s), QStringList{u"NULL"_s});

    // The second run finds nothing to do and changes nothing.
    const QStringList schema = schemaOf(korva);
    const QStringList complaints = rowsOf(korva, u"Complaints"_s);
    const QStringList statuses = rowsOf(korva, u"Complaint_Status"_s);
    checkUpToDate(folder);
    QCOMPARE(schemaOf(korva), schema);
    QCOMPARE(rowsOf(korva, u"Complaints"_s), complaints);
    QCOMPARE(rowsOf(korva, u"Complaint_Status"_s), statuses);
}

void TestAdmin::upgradeOfMissingFileFails()
{
    const QString folder = m_dir->path() + u"/nowhere"_s;
    const korva::test::AdminRun run = runAdmin({u"upgrade"_s, folder});
    checkRun(run, 1, {QDir::toNativeSeparators(korva::data::korvaPath(folder))});
    QVERIFY(!QFileInfo::exists(korva::data::korvaPath(folder)));
}

void TestAdmin::demoDataIsDeterministic_data()
{
    QTest::addColumn<int>("streets");
    QTest::addColumn<int>("crews");
    QTest::addColumn<int>("complaints");
    QTest::addColumn<int>("workOrders");
    QTest::addColumn<int>("trees");

    QTest::newRow("hamlet: one complaint per status") << 8 << 1 << 6 << 12 << 40;
    QTest::newRow("village") << 25 << 2 << 40 << 60 << 150;
    QTest::newRow("more crews than named ones") << 60 << 14 << 200 << 250 << 800;
}

void TestAdmin::demoDataIsDeterministic()
{
    QFETCH(int, streets);
    QFETCH(int, crews);
    QFETCH(int, complaints);
    QFETCH(int, workOrders);
    QFETCH(int, trees);

    const QDateTime now(QDate(2026, 3, 11), QTime(10, 30, 15));
    korva::Clock::set(now);
    korva::data::DemoSize size = townSize(streets, crews, complaints, workOrders, trees);
    size.seed = 4711;

    auto generate = [&](const QString &name, quint32 seed) {
        const QString folder = m_dir->path() + u'/' + name;
        korva::data::DemoSize sized = size;
        sized.seed = seed;
        makeTown(folder, sized);
        return folder;
    };
    auto dump = [](const QString &folder) {
        QStringList rows;
        for (const QString &table : {u"StreetList"_s}) // Streets.MDB
            rows << rowsOf(korva::data::streetsPath(folder), table);
        for (const QString &table : {u"Crews"_s, u"Complaints"_s, u"WorkOrders"_s})
            rows << rowsOf(korva::data::korvaPath(folder), table);
        for (const QString &table : {u"Inventory"_s, u"TreeCodes_ALL"_s})
            rows << rowsOf(korva::data::peloPath(folder), table);
        return rows;
    };

    const QString first = generate(u"first"_s, size.seed);
    const QString second = generate(u"second"_s, size.seed);
    const QString other = generate(u"other"_s, size.seed + 1);

    QCOMPARE(countsIn(first), counts(size));
    checkDemoTown(first, now, now);
    if (QTest::currentTestFailed())
        return;

    const QStringList rows = dump(first);
    QCOMPARE(dump(second), rows);
    QVERIFY(dump(other) != rows);
}

void TestAdmin::secondWriterWaitsItsTurn_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("import-streets") << u"import-streets"_s;
    QTest::newRow("upgrade (the program's start-up)") << u"upgrade"_s;
}

// Two programs write at once: the second waits for the first to finish its
// write instead of failing with "database is locked".
void TestAdmin::secondWriterWaitsItsTurn()
{
    QFETCH(QString, command);
    const QString folder = m_dir->path();
    QString error;
    QVERIFY2(korva::data::createEmptyDatabases(folder, &error), qPrintable(error));
    QStringList arguments{command, folder};
    QString file = korva::data::streetsPath(folder);
    QString othersRow = u"INSERT INTO StreetList (StreetName) VALUES ('MAIN ST')"_s;
    if (command == u"upgrade"_s) {
        // An older generation, which the upgrade must change.
        file = korva::data::korvaPath(folder);
        QVERIFY(QFile::remove(file));
        Database old;
        QVERIFY(old.open(file, Database::OpenMode::Create));
        QVERIFY(korva::data::createKorvaSchema(old, KorvaGeneration::NoLastUpdated));
        othersRow = u"INSERT INTO Crews (Code, Description) VALUES (9, 'Other')"_s;
    } else {
        const QString csv = folder + u"/streets.csv"_s;
        QVERIFY(korva::test::writeFile(csv, "Elm St\r\nOak Ave\r\n"));
        arguments << csv;
    }

    // This test is the other program: it holds the file's write lock...
    Database other;
    QVERIFY(other.open(file));
    QVERIFY(other.beginTransaction());
    QVERIFY(other.run(othersRow));
    QProcess admin;
    admin.start(adminProgram(), arguments);
    QVERIFY(admin.waitForStarted());
    // ...while korva-admin waits its turn (it would have failed at once)...
    QVERIFY2(!admin.waitForFinished(1500), qPrintable(QString::fromUtf8(admin.readAll())));
    QVERIFY(other.commit());
    other.close();
    // ...and then does its work, the other program's row kept.
    QVERIFY(admin.waitForFinished(60000));
    QVERIFY2(admin.exitCode() == 0, qPrintable(QString::fromUtf8(admin.readAllStandardError())));
    if (command == u"upgrade"_s) {
        QVERIFY(openFile(file).columnNames(u"Complaints"_s).contains(u"LastUpDated"_s));
        QCOMPARE(columnValues(file, u"SELECT Description FROM Crews"_s), QStringList{u"Other"_s});
    } else {
        QCOMPARE(columnValues(file, u"SELECT StreetName FROM StreetList ORDER BY StreetName"_s),
                 (QStringList{u"ELM ST"_s, u"MAIN ST"_s, u"OAK AVE"_s}));
    }
}

void TestAdmin::readOnlyMedia_data()
{
    // In the arguments FOLDER is the read-only folder, OUT a folder that can be written.
    QTest::addColumn<bool>("othersFolder"); // the office of another user, not read-only media
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in what it printed
    for (const bool othersFolder : {false, true}) {
        const QString medium = othersFolder ? u"another user's folder: "_s : QString();

        const QString korvaReadOnly =
            u"The database file FOLDER/KORVA.MDB cannot be written (it is read-only)."_s;
        QTest::newRow(qPrintable(medium + u"report"_s))
            << othersFolder
            << QStringList{u"report"_s,          u"street-summary"_s, u"FOLDER"_s,     u"--pdf"_s,
                           u"OUT/summary.pdf"_s, u"--from"_s,         u"2000-01-01"_s, u"--to"_s,
                           u"2100-12-31"_s}
            << 0 << u"OUT/summary.pdf"_s;
        QTest::newRow(qPrintable(medium + u"print-wo, with the probable matches"_s))
            << othersFolder
            << QStringList{u"print-wo"_s, u"FOLDER"_s, u"1"_s, u"2"_s, u"--pdf"_s, u"OUT/wo.pdf"_s}
            << 0 << u"OUT/wo.pdf"_s;
        QTest::newRow(qPrintable(medium + u"upgrade of a current file"_s))
            << othersFolder << QStringList{u"upgrade"_s, u"FOLDER"_s} << 0
            << u"already up to date"_s;
        QTest::newRow(qPrintable(medium + u"import-streets"_s))
            << othersFolder << QStringList{u"import-streets"_s, u"FOLDER"_s, u"OUT/streets.csv"_s}
            << 1 << u"The database file FOLDER/Streets.MDB cannot be written (it is read-only)."_s;
        QTest::newRow(qPrintable(medium + u"close-wo"_s))
            << othersFolder << QStringList{u"close-wo"_s, u"FOLDER"_s, u"OPEN_WO"_s} << 1
            << korvaReadOnly;
        QTest::newRow(qPrintable(medium + u"history"_s))
            << othersFolder << QStringList{u"history"_s, u"FOLDER"_s, u"workorder"_s, u"OPEN_WO"_s}
            << 0 << u"History of Work Order # "_s;
    }
}

// What only reads works on read-only media; what writes says the file is
// read-only and names it; nothing calls the files damaged.
void TestAdmin::readOnlyMedia()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const QString folder = m_dir->path() + u"/town"_s;
    const QString out = m_dir->path() + u"/out"_s;
    QVERIFY(QDir().mkpath(out));
    makeTown(folder);
    QVERIFY(korva::test::writeFile(out + u"/streets.csv"_s, "NEW ST\n"));
    const QString openWorkOrder =
        scalarIn(korva::data::korvaPath(folder),
                 u"SELECT MIN(WO_Number) FROM WorkOrders WHERE Completed=0"_s)
            .toString();
    QVERIFY(!openWorkOrder.isEmpty());
    QFETCH(bool, othersFolder);
    std::optional<korva::test::ReadOnlyMedium> medium;
    if (!othersFolder) {
        medium.emplace(folder);
        KORVA_REQUIRE_MEDIUM(*medium);
    }

    for (QString &argument : arguments) {
        argument.replace(u"FOLDER"_s, folder).replace(u"OUT"_s, out);
        argument.replace(u"OPEN_WO"_s, openWorkOrder);
    }
    expected.replace(u"FOLDER"_s, folder).replace(u"OUT"_s, out);
    // Another user's office: the administrator runs the command as nobody,
    // anyone else takes the write permission away (as ReadOnlyMedium does).
    korva::test::AdminRun run;
    if (othersFolder && ::geteuid() == 0) {
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::permissions(folder)));
        QVERIFY(QFile::setPermissions(out, QFileDevice::Permissions(0x7777)));
        run = runAdminAs(u"nobody"_s, arguments);
        if (run.exitCode == kCannotRunAs)
            QSKIP(qPrintable(run.err));
    } else {
        if (othersFolder) {
            medium.emplace(folder);
            KORVA_REQUIRE_MEDIUM(*medium);
        }
        run = runAdmin(arguments);
    }
    const QString printed = run.out + run.err;
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(printed.contains(expected), qPrintable(printed));
    QVERIFY2(!printed.contains(u"damaged"_s), qPrintable(printed));
    // The inventory beside the databases is read as well.
    QVERIFY2(!printed.contains(u"probable matches are not printed"_s), qPrintable(printed));
}

void TestAdmin::fullDisk_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file"); // the file the command opens to write
    QTest::newRow("import-streets") << u"import-streets"_s << u"Streets.MDB"_s;
    QTest::newRow("close-wo") << u"close-wo"_s << u"KORVA.MDB"_s;
}

// A full disk is called a full disk, not a damaged file.
void TestAdmin::fullDisk()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    const QString folder = m_dir->path() + u"/disk"_s;
    QVERIFY(QDir().mkpath(folder));
    korva::test::SmallDisk disk(folder, 1024 * 1024);
    KORVA_REQUIRE_MEDIUM(disk);
    QString error;
    QVERIFY2(korva::data::createEmptyDatabases(folder, &error), qPrintable(error));
    const QString csv = m_dir->path() + u"/streets.csv"_s;
    QVERIFY(korva::test::writeFile(csv, "NEW ST\n"));
    QVERIFY(disk.fill());

    const korva::test::AdminRun run =
        runAdmin({command, folder, command == u"close-wo"_s ? u"1"_s : csv});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"The database file %1/%2 cannot be opened: the disk is full."_s.arg(
                 folder, file)),
             qPrintable(run.err));
}

void TestAdmin::newFilesWhereTheyCannotGo_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message"); // TARGET stands for the folder
    for (const char *command : {"init", "import-legacy", "convert-mdb"}) {
        QTest::addRow("%s, full disk", command)
            << QString::fromLatin1(command) << u"full disk"_s
            << u"The disk that holds the folder TARGET is full."_s;
        QTest::addRow("%s, folder without write permission", command)
            << QString::fromLatin1(command) << u"read-only"_s
            << u"The folder TARGET cannot be written (it is read-only)."_s;
    }
    // Room to begin, but not for the copy of the old KORVA.MDB.
    QTest::newRow("import-legacy, disk too small for the old files")
        << u"import-legacy"_s << u"too small"_s
        << u"The disk that holds the folder TARGET is full."_s;
}

// The commands that make new files say that the disk is full when it is,
// and that the folder cannot be written when it may not be; nothing is left.
void TestAdmin::newFilesWhereTheyCannotGo()
{
    QFETCH(QString, command);
    QFETCH(QString, situation);
    QFETCH(QString, message);
    if (command == u"convert-mdb"_s)
        KORVA_REQUIRE_ACCESS_FIXTURE();
    const QString target = m_dir->path() + u"/target"_s;
    const QStringList arguments = writingRun(command, target, m_dir->path());
    std::optional<korva::test::SmallDisk> disk;
    std::optional<korva::test::ReadOnlyMedium> medium;
    if (situation == u"full disk"_s) {
        disk.emplace(target, 256 * 1024);
        KORVA_REQUIRE_MEDIUM(*disk);
        QVERIFY(disk->fill());
    } else if (situation == u"too small"_s) {
        Database old;
        QVERIFY(old.open(korva::data::korvaPath(m_dir->path() + u"/old"_s)));
        QVERIFY(old.run(u"CREATE TABLE Filler (Bytes BLOB)"_s));
        QVERIFY(old.run(u"INSERT INTO Filler VALUES (zeroblob(1500000))"_s));
        old.close();
        disk.emplace(target, 512 * 1024);
        KORVA_REQUIRE_MEDIUM(*disk);
    } else {
        medium.emplace(target);
        KORVA_REQUIRE_MEDIUM(*medium);
    }
    const QStringList before =
        QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const korva::test::AdminRun run = runAdmin(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QString(message).replace(u"TARGET"_s, target)), qPrintable(run.err));
    if (situation != u"read-only"_s) {
        QVERIFY2(!run.err.contains(u"cannot be written"_s), qPrintable(run.err));
        QVERIFY2(!run.err.contains(u"could not be read"_s), qPrintable(run.err));
    }
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
}

// init builds its files aside: a run killed half way leaves the folder as it
// was, and the next run does the whole job.
void TestAdmin::killedInitLeavesFolderAsItWas()
{
    const QString folder = m_dir->path() + u"/town"_s;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(korva::test::writeFile(folder + u"/notes.txt"_s, "kept"));
    const QHash<QString, QByteArray> before = folderContents(folder);

    QProcess admin;
    admin.start(adminProgram(), {u"init"_s, u"--demo"_s, folder});
    QVERIFY(admin.waitForStarted());
    // Killed (as kill -9 does) the moment its first file exists.
    const QDeadlineTimer deadline(60000);
    bool begun = false;
    const auto firstFileMade = [&folder] {
        QStringList places{folder};
        const QStringList scratch =
            QDir(folder).entryList({u".korva-init-*"_s}, QDir::Dirs | QDir::Hidden);
        for (const QString &name : scratch)
            places << folder + u'/' + name;
        return std::any_of(places.cbegin(), places.cend(), [](const QString &place) {
            return QFileInfo::exists(korva::data::korvaPath(place));
        });
    };
    while (!begun && admin.state() == QProcess::Running && !deadline.hasExpired()) {
        begun = firstFileMade();
        if (!begun)
            QThread::msleep(2);
    }
    if (admin.state() != QProcess::Running)
        QSKIP("korva-admin init finished before it could be stopped");
    admin.kill();
    QVERIFY(admin.waitForFinished());
    QCOMPARE(folderContents(folder), before);

    const korva::test::AdminRun again = runAdmin({u"init"_s, u"--demo"_s, folder});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name),
             (QStringList{u"KORVA.MDB"_s, u"PELO.MDB"_s, u"Streets.MDB"_s, u"notes.txt"_s}));
}

void TestAdmin::leftoversOfKilledRunsGo_data()
{
    writingCommands();
}

// What killed runs left beside the target goes at the next run; the scratch
// folder of a run that goes on stays.
void TestAdmin::leftoversOfKilledRunsGo()
{
    QFETCH(QString, command);
    QFETCH(QString, prefix);
    if (command == u"convert-mdb"_s)
        KORVA_REQUIRE_ACCESS_FIXTURE();
    const QString target = m_dir->path() + u"/target"_s;
    const QStringList arguments = writingRun(command, target, m_dir->path());
    // A scratch folder whose run ended long ago, a temporary file of an
    // earlier version with its log...
    const QString ended = target + u'/' + prefix + u"Ab12Cd"_s;
    QVERIFY(QDir().mkpath(ended));
    QVERIFY(korva::test::writeFile(ended + u"/KORVA.MDB"_s, "half made"));
    QVERIFY(makeOld(ended));
    const QString earlier = target + u'/' + prefix + u"Xy34Zw"_s;
    QVERIFY(korva::test::writeFile(earlier, "a whole copy of the old data"));
    QVERIFY(korva::test::writeFile(earlier + u"-wal"_s, "its log"));
    // ...and the folder of a run that goes on (this test holds its lock).
    const QString running = target + u'/' + prefix + u"Live56"_s;
    QVERIFY(QDir().mkpath(running));
    QLockFile lock(running + u'/' + korva::data::ScratchFolder::lockFileName());
    QVERIFY(lock.tryLock(0));

    const korva::test::AdminRun run = runAdmin(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(QDir(target).entryList({prefix + u'*'},
                                    QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{prefix + u"Live56"_s});
}

void TestAdmin::noSharedTemporaryFolder_data()
{
    writingCommands();
}

// The commands keep their temporary files beside their results: they work
// when the system's shared temporary folder cannot be written.
void TestAdmin::noSharedTemporaryFolder()
{
    QFETCH(QString, command);
    if (command == u"convert-mdb"_s)
        KORVA_REQUIRE_ACCESS_FIXTURE();
    const QString target = m_dir->path() + u"/new"_s;
    const QStringList arguments = writingRun(command, target, m_dir->path());
    QTemporaryDir shared;
    korva::test::ReadOnlyMedium medium(shared.path());
    KORVA_REQUIRE_MEDIUM(medium);
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const korva::test::AdminRun run = runAdmin(arguments);
    if (saved.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QDir(shared.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestAdmin)
#include "tst_admin.moc"

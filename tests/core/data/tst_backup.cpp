// Backups of a running office and putting them back: korva-admin backup and
// restore on the files (with real processes beside them), the keeping of the
// last backups, and the server's backup through pg_dump.
#include "data/backup.h"
#include "data/clock.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/serverbackup.h"
#include "data/serverschema.h"
#include "demo/demodata.h"
#include "mdbfixture.h"
#include "serversupport.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace korva;
using data::Database;

namespace {

// The path of the korva-admin executable in the folder that KORVA_PROGRAM_DIR names. It is used
// where a test starts the process itself instead of going through test::runAdmin, so it can read
// output while the process runs or change its environment.
QString adminProgram()
{
    return qEnvironmentVariable("KORVA_PROGRAM_DIR") + u"/korva-admin"_s;
}

// Every row of every table of a file, in a text that compares whole.
QStringList allRows(const QString &file)
{
    // Opens the file read-only and only if it exists, so a mistyped path is never created as an
    // empty database. On failure it warns and returns a single marker row, so a comparison against
    // real rows fails with something readable.
    Database db;
    if (!db.open(file, Database::OpenMode::ExistingReadOnly)) {
        qWarning("%s", qPrintable(db.errorText()));
        return {u"(not opened)"_s};
    }
    QStringList rows;
    // Tables are sorted by name and rows by rowid, so two files with the same content give the
    // same list whatever order they were written in. Each table name is put in double quotes so
    // names that need quoting still work.
    const QStringList tables =
        test::rowsOf(db, u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s);
    for (const QString &table : tables) {
        rows << u"== "_s + table;
        rows << test::rowsOf(db, u"SELECT * FROM \"%1\" ORDER BY rowid"_s.arg(table));
    }
    return rows;
}

// Both databases of a data folder, KORVA.MDB's rows first and then Streets.MDB's. A folder
// compares equal only when both files match.
QStringList folderRows(const QString &folder)
{
    return allRows(data::korvaPath(folder)) + allRows(data::streetsPath(folder));
}

QString integrity(const QString &file)
{
    Database db;
    if (!db.open(file, Database::OpenMode::ExistingReadOnly))
        return db.errorText();
    return test::rowsOf(db, u"PRAGMA integrity_check"_s).join(u"; "_s);
}

// The names in a folder, hidden ones too.
QStringList namesIn(const QString &folder)
{
    // Hidden and system entries are included, so dot-named scratch folders show up in the checks.
    // The list is sorted by name, so whole lists can be compared directly.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Only the last path component of each entry, in the order fileBackupsIn returns them, so tests
// can compare that order against expected folder names.
QStringList pathsOf(const QList<data::BackupEntry> &backups)
{
    QStringList names;
    for (const data::BackupEntry &backup : backups)
        names << QFileInfo(backup.path).fileName();
    return names;
}

// A folder of an office with a little of everything.
bool makeOffice(const QString &folder, QString *error)
{
    // Fresh empty databases are filled with demo data of fixed sizes. The 60 complaints set here
    // are what backupIsWholeAndSingleFiles expects to see in the backup's report.
    if (!QDir().mkpath(folder) || !data::createEmptyDatabases(folder, error))
        return false;
    data::DemoSize size;
    size.streets = 40;
    size.complaints = 60;
    size.workOrders = 50;
    size.trees = 100;
    return data::generateDemoData(folder, size, error);
}

// Stdout and stderr are merged into one output. After a two-minute timeout or a crash the process
// is killed and -1 is returned, and output is left untouched.
int runProgram(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    *output = QString::fromLocal8Bit(process.readAll());
    return process.exitCode();
}

} // namespace

// Qt Test runs each private slot as a test function, with init before and cleanup after each one.
// Each function gets its own temporary folder holding a demo office (m_office) and an empty
// backups folder (m_backups). Most tests drive korva-admin as a separate process and then inspect
// the files it left. Some call the data:: backup functions directly so they can set the backup
// time and how many backups to keep. Row lists from allRows and folderRows are the usual way of
// checking that a folder's data is unchanged or was restored.
class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void backupWhileClosing();
    void backupIsWholeAndSingleFiles();
    void help_data();
    void help();
    void backupFailures_data();
    void backupFailures();
    void keepRemovesOnlyTheOldestOwn();
    void namesWithinOneMinute();

    void restoreRoundTrip();
    void restoreRefusedWhileOpen_data();
    void restoreRefusedWhileOpen();
    void restoreRefusesWhatIsNotABackup_data();
    void restoreRefusesWhatIsNotABackup();
    void restoreMakesMissingFiles();
    void restoreOtherPageSize();

    void setting_data();
    void setting();

    void serverBackup();
    void serverBackupWithoutPgDump();

private:
    QString backUpOffice();

    // Held through a pointer so cleanup can delete the temporary folder, and everything in it,
    // between test functions.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_office;
    QString m_backups;
};

// A failed QVERIFY here fails the test function that was about to run. So a test never starts
// without an office and an empty backups folder.
void TestBackup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_office = m_dir->path() + u"/office"_s;
    m_backups = m_dir->path() + u"/backups"_s;
    QVERIFY(QDir().mkpath(m_backups));
    QString error;
    QVERIFY2(makeOffice(m_office, &error), qPrintable(error));
}

void TestBackup::cleanup()
{
    // Destroying the QTemporaryDir removes the folder. No test sees another's office or backups.
    m_dir.reset();
}

// A backup of the office made by korva-admin: its folder, empty when none was made.
QString TestBackup::backUpOffice()
{
    // The backups folder is empty at the start of every test, so when this is the first backup the
    // first entry is the one just made. An empty return lets callers fail with QVERIFY.
    const test::AdminRun run = test::runAdmin({u"backup"_s, m_office, u"--to"_s, m_backups});
    const QList<data::BackupEntry> backups = data::fileBackupsIn(m_backups);
    if (run.exitCode != 0 || backups.isEmpty()) {
        qWarning("the backup failed: %s", qPrintable(run.err));
        return {};
    }
    return backups.first().path;
}

// Another process closes work orders, one transaction each, while the
// backup is made: the backup holds every close it had acknowledged before
// the backup began, shows one moment (the closes as a run from the first,
// each with its line in the trail), and is whole.
void TestBackup::backupWhileClosing()
{
    // A separate folder with empty databases, so the only work orders are the ones inserted below.
    const QString folder = m_dir->path() + u"/busy"_s;
    QVERIFY(QDir().mkpath(folder));
    QString error;
    QVERIFY2(data::createEmptyDatabases(folder, &error), qPrintable(error));
    const int count = 20000;
    {
        Database db;
        QVERIFY(db.open(data::korvaPath(folder)));
        // Auditing is off for the bulk insert, so the only AuditTrail lines about Completed are
        // written later by close-wo.
        QVERIFY(db.setAuditing(false));
        // One recursive statement inserts count open work orders (Completed 0) in a single
        // transaction, instead of count separate inserts.
        data::SqlStatement insert(
            u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO WorkOrders (Street, Address_Num, Completed, StartDate) "
            "SELECT 'MAIN ST', i, 0, '2026-03-01 00:00:00' FROM n"_s);
        insert.values << count;
        QVERIFY2(db.run(insert), qPrintable(db.errorText()));
    }
    // All count numbers are passed at once, so closing them takes longer than the backup and the
    // writer is still busy when the backup ends.
    QStringList numbers;
    for (int i = 1; i <= count; ++i)
        numbers << QString::number(i);

    QProcess writer;
    // Started with QProcess rather than runAdmin so its acknowledgements can be read while it is
    // still running.
    writer.start(adminProgram(), QStringList{u"close-wo"_s, folder} + numbers);
    QVERIFY(writer.waitForStarted());
    static const QRegularExpression closed(u"# (\\d+) marked as COMPLETED"_s);
    int acknowledged = 0;
    // Each full line must be an acknowledgement. The numbers must arrive as 1, 2, 3 and so on, so
    // acknowledged is always the highest number closed, and every lower number is closed too.
    const auto readAcknowledged = [&] {
        while (writer.canReadLine()) {
            const QRegularExpressionMatch match =
                closed.match(QString::fromUtf8(writer.readLine()));
            QVERIFY(match.hasMatch());
            const int number = match.captured(1).toInt();
            QCOMPARE(number, acknowledged + 1);
            acknowledged = number;
        }
    };
    // Waits for at least 300 acknowledgements so the backup starts in the middle of the run. It
    // gives up if the writer is silent for 30 seconds.
    while (acknowledged < 300 && writer.waitForReadyRead(30000))
        readAcknowledged();
    QVERIFY2(acknowledged >= 300, qPrintable(QString::fromUtf8(writer.readAllStandardError())));
    // Takes in lines already buffered, so beforeBackup counts every acknowledgement received
    // before the backup command starts.
    readAcknowledged();
    const int beforeBackup = acknowledged;

    const test::AdminRun run = test::runAdmin({u"backup"_s, folder, u"--to"_s, m_backups});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The writer was at work all along.
    QVERIFY2(writer.state() == QProcess::Running, "the closes ended before the backup did");
    // Takes in the acknowledgements that arrived during the backup. A rise above beforeBackup
    // shows that closes were committed while the copy was being made.
    writer.waitForReadyRead(1000);
    readAcknowledged();
    QVERIFY(acknowledged > beforeBackup);
    // The remaining closes are not needed. Waiting for the process to end means it is reaped
    // before the QProcess is destroyed.
    writer.kill();
    writer.waitForFinished();

    const QList<data::BackupEntry> backups = data::fileBackupsIn(m_backups);
    QCOMPARE(backups.size(), 1);
    const QString copy = data::korvaPath(backups.first().path);
    QCOMPARE(integrity(copy), u"ok"_s);
    QCOMPARE(integrity(data::streetsPath(backups.first().path)), u"ok"_s);
    Database db;
    QVERIFY(db.open(copy, Database::OpenMode::ExistingReadOnly));
    // Every close acknowledged before the backup began must be in the copy.
    const qint64 completed =
        db.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM WorkOrders WHERE Completed"_s))
            .toLongLong();
    QVERIFY2(completed >= beforeBackup, qPrintable(u"%1 < %2"_s.arg(completed).arg(beforeBackup)));
    // If the maximum closed number equals the count, the closed orders are exactly 1..n with no
    // gap. For example, 350 closed means numbers 1 to 350, which is one moment of an in-order run.
    QCOMPARE(
        db.scalar(data::SqlStatement(u"SELECT MAX(WO_Number) FROM WorkOrders WHERE Completed"_s))
            .toLongLong(),
        completed);
    // One audit line per closed order, counted by distinct RecordKey. This shows the trail and the
    // table in the copy come from the same moment.
    QCOMPARE(db.scalar(data::SqlStatement(u"SELECT COUNT(DISTINCT RecordKey) FROM AuditTrail "
                                          "WHERE TableName = 'WorkOrders' AND FieldName = "
                                          "'Completed'"_s))
                 .toLongLong(),
             completed);
    db.close();
    // The live file must still be sound after being copied while it was being written.
    QCOMPARE(integrity(data::korvaPath(folder)), u"ok"_s);
}

// A backup is a folder of two single files and a note, checked, named with
// the date and time; the office's files are as they were.
void TestBackup::backupIsWholeAndSingleFiles()
{
    // Taken before the backup. It is compared with both the copy and the office afterwards, to
    // show the copy is exact and the office was not touched.
    const QStringList before = folderRows(m_office);
    const test::AdminRun run = test::runAdmin({u"backup"_s, m_office, u"--to"_s, m_backups});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(namesIn(m_backups).size(), 1);
    const QString name = namesIn(m_backups).first();
    // The folder name is the prefix, then year-month-day, then four digits of hour and minute.
    QVERIFY2(
        QRegularExpression(u"^KORVA-backup-\\d{4}-\\d{2}-\\d{2}-\\d{4}$"_s).match(name).hasMatch(),
        qPrintable(name));
    const QString backup = m_backups + u'/' + name;
    QCOMPARE(namesIn(backup),
             (QStringList{u"KORVA-backup.txt"_s, u"KORVA.MDB"_s, u"Streets.MDB"_s}));
    QVERIFY2(run.out.contains(backup), qPrintable(run.out));
    // The report lists row counts per file and table. The 60 comes from makeOffice, and the double
    // space is the program's column layout.
    QVERIFY2(run.out.contains(u"KORVA.MDB  Complaints  60"_s), qPrintable(run.out));
    QCOMPARE(folderRows(backup), before);
    QCOMPARE(folderRows(m_office), before);
    // Each copy is one file, in the rollback journal's mode.
    for (const QString &file : {data::korvaPath(backup), data::streetsPath(backup)}) {
        Database db;
        QVERIFY(db.open(file, Database::OpenMode::ExistingReadOnly));
        QCOMPARE(db.scalar(data::SqlStatement(u"PRAGMA journal_mode"_s)).toString(), u"delete"_s);
    }
    QFile note(backup + u"/KORVA-backup.txt"_s);
    QVERIFY(note.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(note.readAll());
    // The note's header line is checked exactly. Its body must name the restore command and the
    // office folder the backup came from.
    QVERIFY(text.startsWith(u"KORVA backup\n"_s));
    QVERIFY2(text.contains(u"korva-admin restore"_s) && text.contains(m_office), qPrintable(text));
}

void TestBackup::help_data()
{
    // Each row holds the arguments and the texts that must all appear in stdout.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the list of commands")
        << QStringList{u"--help"_s}
        << QStringList{u"backup"_s, u"restore"_s, u"also while KORVA runs"_s};
    QTest::newRow("backup --help")
        << QStringList{u"backup"_s, u"--help"_s}
        << QStringList{u"Usage: korva-admin backup FOLDER --to DIR [--keep N] | --server URL "
                       "--to DIR [--keep N]"_s,
                       u"KORVA-backup-2026-12-14-1803"_s,
                       u"integrity_check"_s,
                       u"the last 10 unless --keep"_s,
                       u"postgresql-client"_s,
                       u"~/.pgpass"_s};
    QTest::newRow("restore --help")
        << QStringList{u"restore"_s, u"--help"_s}
        << QStringList{u"Usage: korva-admin restore BACKUP --to FOLDER"_s,
                       u"close KORVA on\nevery desk first"_s, u"KORVA-before-restore"_s};
}

void TestBackup::help()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const test::AdminRun run = test::runAdmin(arguments);
    // Help is printed to stdout with exit code 0, not treated as a usage error.
    QCOMPARE(run.exitCode, 0);
    for (const QString &text : expected)
        QVERIFY2(run.out.contains(text), qPrintable(text + u"\nin:\n"_s + run.out));
}

void TestBackup::backupFailures_data()
{
    QTest::addColumn<QStringList>("arguments"); // OFFICE, BACKUPS and MISSING replaced
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    // Data problems exit with 1 and command-line mistakes with 2. That is the split these rows
    // expect.
    QTest::newRow("no backup folder")
        << QStringList{u"backup"_s, u"OFFICE"_s, u"--to"_s, u"MISSING"_s} << 1
        << u"The backup folder MISSING does not exist."_s;
    QTest::newRow("no data") << QStringList{u"backup"_s, u"MISSING"_s, u"--to"_s, u"BACKUPS"_s} << 1
                             << u"The database file MISSING/KORVA.MDB was not found."_s;
    QTest::newRow("no --to") << QStringList{u"backup"_s, u"OFFICE"_s} << 2 << u"missing --to"_s;
    QTest::newRow("keep 0") << QStringList{u"backup"_s,  u"OFFICE"_s, u"--to"_s,
                                           u"BACKUPS"_s, u"--keep"_s, u"0"_s}
                            << 2 << u"--keep needs a number of 1 or more, not '0'"_s;
    QTest::newRow("restore without --to")
        << QStringList{u"restore"_s, u"BACKUPS"_s} << 2 << u"missing --to FOLDER"_s;
}

// A backup that cannot be made says why and leaves nothing behind.
void TestBackup::backupFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    // A path inside the temporary folder that is never created. The program must not create it
    // either.
    const QString missing = m_dir->path() + u"/missing"_s;
    expected.replace(u"MISSING"_s, missing);
    // The placeholders are replaced in place, through the reference, before the run.
    for (QString &argument : arguments)
        argument.replace(u"OFFICE"_s, m_office)
            .replace(u"BACKUPS"_s, m_backups)
            .replace(u"MISSING"_s, missing);
    const test::AdminRun run = test::runAdmin(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    // A failed backup leaves the backups folder empty: no half-made backup folder remains.
    QCOMPARE(namesIn(m_backups), QStringList());
    QVERIFY(!QFileInfo::exists(missing));
}

// --keep removes the oldest of the backups the command made, and nothing else.
void TestBackup::keepRemovesOnlyTheOldestOwn()
{
    // Five backup moments, of which the last two fall in the same minute. The fifth therefore gets
    // a "-2" suffix.
    const QList<QDateTime> earlier = {
        QDateTime(QDate(2026, 1, 1), QTime(9, 0)), QDateTime(QDate(2026, 1, 2), QTime(9, 0)),
        QDateTime(QDate(2026, 1, 3), QTime(9, 0)), QDateTime(QDate(2026, 1, 4), QTime(9, 0)),
        QDateTime(QDate(2026, 1, 4), QTime(9, 0))};
    for (const QDateTime &moment : earlier) {
        // Called in-process with a chosen time instead of the clock. Keep is 100 so none of these
        // early backups are removed.
        const data::BackupResult made =
            data::backupFiles(m_office, m_backups, 100, moment, u"the test"_s);
        QVERIFY2(made.ok, qPrintable(made.error));
    }
    // fileBackupsIn lists oldest first, and a suffixed name comes after the unsuffixed one of the
    // same minute.
    QCOMPARE(pathsOf(data::fileBackupsIn(m_backups)),
             (QStringList{u"KORVA-backup-2026-01-01-0900"_s, u"KORVA-backup-2026-01-02-0900"_s,
                          u"KORVA-backup-2026-01-03-0900"_s, u"KORVA-backup-2026-01-04-0900"_s,
                          u"KORVA-backup-2026-01-04-0900-2"_s}));
    // What the command did not make stays, however old its name.
    const QString noNote = m_backups + u"/KORVA-backup-2020-01-01-0000"_s;
    // Named like a backup and older than all of them, but it has no note. So it is not one the
    // command made.
    QVERIFY(QDir().mkpath(noNote));
    QVERIFY(test::writeFile(noNote + u"/KORVA.MDB"_s, "someone's copy"));
    // It has a real note, but its name does not follow the dated pattern. So it is not counted
    // among the command's own backups.
    const QString byHand = m_backups + u"/KORVA-backup-by-hand"_s;
    QVERIFY(QDir().mkpath(byHand));
    QVERIFY(QFile::copy(m_backups + u"/KORVA-backup-2026-01-02-0900/KORVA-backup.txt"_s,
                        byHand + u"/KORVA-backup.txt"_s));
    // A plain file with a backup-like name. Removal must skip it.
    QVERIFY(test::writeFile(m_backups + u"/KORVA-backup-2019-01-01-0000"_s, "a file"));
    // An own backup that holds something else loses its copies, not that.
    QVERIFY(test::writeFile(m_backups + u"/KORVA-backup-2026-01-02-0900/notes.txt"_s, "kept"));

    // Worked count: five own backups plus the new one make six. Keeping 3 removes the three
    // oldest, and the two same-minute ones and the new one stay.
    const test::AdminRun run =
        test::runAdmin({u"backup"_s, m_office, u"--to"_s, m_backups, u"--keep"_s, u"3"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList left = pathsOf(data::fileBackupsIn(m_backups));
    QCOMPARE(left.size(), 3);
    // The third survivor is the new backup, named by the real clock time, so only the first two
    // are compared by name.
    QCOMPARE(left.mid(0, 2),
             (QStringList{u"KORVA-backup-2026-01-04-0900"_s, u"KORVA-backup-2026-01-04-0900-2"_s}));
    QVERIFY(!QFileInfo::exists(m_backups + u"/KORVA-backup-2026-01-01-0900"_s));
    QVERIFY(!QFileInfo::exists(m_backups + u"/KORVA-backup-2026-01-03-0900"_s));
    // The second-oldest backup held a foreign file. Its note and database copies are removed, but
    // the folder stays with that file alone, so it no longer counts as a backup.
    QCOMPARE(namesIn(m_backups + u"/KORVA-backup-2026-01-02-0900"_s), QStringList{u"notes.txt"_s});
    // Stderr explains the folder left behind. Stdout names the backups that were removed.
    QVERIFY2(run.err.contains(u"left in place"_s) && run.err.contains(u"other files"_s),
             qPrintable(run.err));
    QVERIFY2(run.out.contains(u"KORVA-backup-2026-01-01-0900"_s) &&
                 run.out.contains(u"KORVA-backup-2026-01-03-0900"_s),
             qPrintable(run.out));
    QCOMPARE(namesIn(noNote), QStringList{u"KORVA.MDB"_s});
    QCOMPARE(namesIn(byHand), QStringList{u"KORVA-backup.txt"_s});
    QVERIFY(QFileInfo(m_backups + u"/KORVA-backup-2019-01-01-0000"_s).isFile());
}

// Backups of one minute come in the order they were made, the tenth too.
void TestBackup::namesWithinOneMinute()
{
    // Eleven backups at one moment give the plain name and then suffixes -2 to -11. Index 9 is
    // "-10". Comparing with fileBackupsIn shows it sorts -10 after -9 by number, not as text,
    // where "-10" would come before "-2".
    const QDateTime moment(QDate(2026, 12, 14), QTime(18, 3, 40));
    QStringList made;
    for (int i = 0; i < 11; ++i) {
        const data::BackupResult result =
            data::backupFiles(m_office, m_backups, 100, moment, u"the test"_s);
        QVERIFY2(result.ok, qPrintable(result.error));
        made << QFileInfo(result.folder).fileName();
    }
    QCOMPARE(made.first(), u"KORVA-backup-2026-12-14-1803"_s);
    QCOMPARE(made.at(9), u"KORVA-backup-2026-12-14-1803-10"_s);
    QCOMPARE(pathsOf(data::fileBackupsIn(m_backups)), made);
    // hasBackupOn matches by day, so the day after has none.
    QVERIFY(data::hasBackupOn(m_backups, moment.date()));
    QVERIFY(!data::hasBackupOn(m_backups, moment.date().addDays(1)));
    // keep 2: the newest two stay.
    const data::BackupResult last =
        data::backupFiles(m_office, m_backups, 2, moment.addSecs(60), u"the test"_s);
    QVERIFY2(last.ok, qPrintable(last.error));
    QCOMPARE(
        pathsOf(data::fileBackupsIn(m_backups)),
        (QStringList{u"KORVA-backup-2026-12-14-1803-11"_s, u"KORVA-backup-2026-12-14-1804"_s}));
    QCOMPARE(last.removed.size(), 10);
}

// What a backup held comes back whole; what was there before is kept aside
// and can be put back the same way.
void TestBackup::restoreRoundTrip()
{
    // Taken before the backup so the restored office can be compared against it.
    const QStringList atBackup = folderRows(m_office);
    const QString backup = backUpOffice();
    QVERIFY(!backup.isEmpty());

    // Work goes on after the backup.
    test::AdminRun run = test::runAdmin({u"close-wo"_s, m_office, u"1"_s, u"2"_s, u"3"_s});
    // Either exit code is accepted. The check that changed differs from atBackup is what proves
    // the folder moved on.
    QVERIFY(run.exitCode == 0 || run.exitCode == 1);
    {
        Database korva;
        QVERIFY(korva.open(data::korvaPath(m_office)));
        QVERIFY(korva.run(u"DELETE FROM Complaints WHERE Complaint_ID = 5"_s));
        Database streets;
        QVERIFY(streets.open(data::streetsPath(m_office)));
        QVERIFY(streets.run(u"INSERT INTO StreetList (StreetName) VALUES ('NEW ST')"_s));
    }
    const QStringList changed = folderRows(m_office);
    QVERIFY(changed != atBackup);

    run = test::runAdmin({u"restore"_s, backup, u"--to"_s, m_office});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // No log, journal or scratch folder is left beside the files. (A log's
    // index, -shm, that this test's reading left stays: the next program to
    // open the file builds it anew.)
    const QStringList names = namesIn(m_office);
    // After the restore no -wal file, no -journal file and nothing named with .KORVA remains in
    // the office.
    QCOMPARE(names.filter(u"-wal"_s) + names.filter(u"-journal"_s) + names.filter(u".KORVA"_s),
             QStringList());
    QCOMPARE(folderRows(m_office), atBackup);
    QCOMPARE(integrity(data::korvaPath(m_office)), u"ok"_s);
    QCOMPARE(integrity(data::streetsPath(m_office)), u"ok"_s);
    // Exactly one before-restore folder holds the files the restore replaced. Its path is printed
    // and its rows are the changed state.
    QCOMPARE(names.filter(u"KORVA-before-restore-"_s).size(), 1);
    const QString before = m_office + u'/' + names.filter(u"KORVA-before-restore-"_s).first();
    QVERIFY2(run.out.contains(before), qPrintable(run.out));
    QCOMPARE(folderRows(before), changed);

    // The restore can itself be undone.
    run = test::runAdmin({u"restore"_s, before, u"--to"_s, m_office});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(folderRows(m_office), changed);
    // And the program opens the files as usual afterwards.
    Database korva;
    QVERIFY2(korva.open(data::korvaPath(m_office)), qPrintable(korva.errorText()));
    // The restored live file is in write-ahead log mode again, unlike the copy, which is in delete
    // mode.
    QCOMPARE(korva.scalar(data::SqlStatement(u"PRAGMA journal_mode"_s)).toString(), u"wal"_s);
}

void TestBackup::restoreRefusedWhileOpen_data()
{
    // Each row holds one file open in one mode during the restore. A read-only connection must
    // block it too.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("KORVA.MDB open") << u"KORVA.MDB"_s << false;
    QTest::newRow("Streets.MDB open") << u"Streets.MDB"_s << false;
    QTest::newRow("KORVA.MDB open for reading") << u"KORVA.MDB"_s << true;
}

// While any connection to either file is open, the restore changes nothing
// and says to close KORVA; once it is closed, the restore goes ahead.
void TestBackup::restoreRefusedWhileOpen()
{
    QFETCH(QString, file);
    QFETCH(bool, readOnly);
    const QString backup = backUpOffice();
    QVERIFY(!backup.isEmpty());
    {
        Database korva;
        QVERIFY(korva.open(data::korvaPath(m_office)));
        QVERIFY(korva.run(u"UPDATE WorkOrders SET Completed = 1 WHERE WO_Number = 1"_s));
    }
    const QStringList live = folderRows(m_office);
    const QStringList namesBefore = namesIn(m_office);

    // Kept open across the whole refused run and closed only after the checks.
    Database held;
    QVERIFY(held.open(m_office + u'/' + file, readOnly ? Database::OpenMode::ExistingReadOnly
                                                       : Database::OpenMode::Existing));
    test::AdminRun run = test::runAdmin({u"restore"_s, backup, u"--to"_s, m_office});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"%1 in %2 is in use"_s.arg(file, m_office)), qPrintable(run.err));
    QVERIFY2(run.err.contains(u"Close KORVA on every desk first"_s), qPrintable(run.err));
    QVERIFY2(run.err.contains(u"Nothing was changed."_s), qPrintable(run.err));
    QCOMPARE(namesIn(m_office).filter(u"KORVA-before-restore"_s), QStringList());
    // The held connection still works after the refused restore.
    QVERIFY(held.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM sqlite_master"_s)).toInt() > 0);
    held.close();
    QCOMPARE(folderRows(m_office), live);
    QCOMPARE(namesIn(m_office), namesBefore);

    run = test::runAdmin({u"restore"_s, backup, u"--to"_s, m_office});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // With the connection closed, the same command succeeds and the office matches the backup.
    QCOMPARE(folderRows(m_office), folderRows(backup));
}

void TestBackup::restoreRefusesWhatIsNotABackup_data()
{
    // spoil names how the backup, or the office, is spoiled before the restore is tried.
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("expected"); // BACKUP and OFFICE replaced
    QTest::newRow("no Streets.MDB")
        << u"no streets"_s << u"The backup BACKUP holds no Streets.MDB; nothing was changed."_s;
    QTest::newRow("damaged copy") << u"damaged"_s
                                  << u"The database file BACKUP/KORVA.MDB is damaged or is not a "
                                     "KORVA database."_s;
    QTest::newRow("files swapped")
        << u"swapped"_s
        << u"The backup's BACKUP/KORVA.MDB is not KORVA's KORVA.MDB (it has no table Complaints)"_s;
    QTest::newRow("a log without its file")
        << u"stray log"_s
        << u"Streets.MDB-wal lies in OFFICE without its database file Streets.MDB"_s;
    QTest::newRow("into itself") << u"same folder"_s
                                 << u"The backup and the data folder are the same folder"_s;
}

void TestBackup::restoreRefusesWhatIsNotABackup()
{
    QFETCH(QString, spoil);
    QFETCH(QString, expected);
    QString backup = backUpOffice();
    QVERIFY(!backup.isEmpty());
    // The cases are: no Streets.MDB in the backup; KORVA.MDB overwritten with bytes that are not a
    // database; Streets.MDB copied in as KORVA.MDB, so a sound database lacks the Complaints
    // table; the office's Streets.MDB gone with its -wal left; or the office itself given as the
    // backup.
    if (spoil == u"no streets"_s) {
        QVERIFY(QFile::remove(data::streetsPath(backup)));
    } else if (spoil == u"damaged"_s) {
        QVERIFY(test::writeFile(data::korvaPath(backup), QByteArray(8192, 'x')));
    } else if (spoil == u"swapped"_s) {
        QVERIFY(QFile::remove(data::korvaPath(backup)));
        QVERIFY(QFile::copy(data::streetsPath(backup), data::korvaPath(backup)));
    } else if (spoil == u"stray log"_s) {
        QVERIFY(QFile::remove(data::streetsPath(m_office)));
        QVERIFY(test::writeFile(data::streetsPath(m_office) + u"-wal"_s, "a log of another file"));
    } else if (spoil == u"same folder"_s) {
        backup = m_office;
    }
    // The placeholders are replaced after the spoiling, since the same-folder case changes backup.
    expected.replace(u"BACKUP"_s, backup).replace(u"OFFICE"_s, m_office);
    const QStringList names = namesIn(m_office);
    const QStringList korvaRows = allRows(data::korvaPath(m_office));

    const test::AdminRun run = test::runAdmin({u"restore"_s, backup, u"--to"_s, m_office});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    // A refused restore leaves the office's names and KORVA rows as they were.
    QCOMPARE(namesIn(m_office), names);
    QCOMPARE(allRows(data::korvaPath(m_office)), korvaRows);
}

// A data folder that lost its files gets them back.
void TestBackup::restoreMakesMissingFiles()
{
    const QString backup = backUpOffice();
    QVERIFY(!backup.isEmpty());
    // A new folder whose name has a space in it, and which holds no files yet.
    const QString fresh = m_dir->path() + u"/new desk"_s;
    QVERIFY(QDir().mkpath(fresh));
    const test::AdminRun run = test::runAdmin({u"restore"_s, backup, u"--to"_s, fresh});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(folderRows(fresh), folderRows(backup));
    // Nothing was replaced, so no before-restore folder is made and the output does not mention
    // one.
    QCOMPARE(namesIn(fresh), (QStringList{u"KORVA.MDB"_s, u"Streets.MDB"_s}));
    QVERIFY2(!run.out.contains(u"as they were before"_s), qPrintable(run.out));
}

// A backup whose pages are of another size than the file's goes back too,
// and the file stays in write-ahead log mode.
void TestBackup::restoreOtherPageSize()
{
    const QString backup = backUpOffice();
    QVERIFY(!backup.isEmpty());
    const QStringList rows = folderRows(backup);
    {
        Database copy;
        QVERIFY(copy.open(data::korvaPath(backup)));
        QVERIFY(copy.run(u"PRAGMA journal_mode = DELETE"_s));
        QVERIFY(copy.run(u"PRAGMA page_size = 8192"_s));
        QVERIFY(copy.run(u"VACUUM"_s));
        QCOMPARE(copy.scalar(data::SqlStatement(u"PRAGMA page_size"_s)).toInt(), 8192);
    }
    {
        Database live;
        QVERIFY(live.open(data::korvaPath(m_office)));
        // The live file has 4096-byte pages. Its work orders are deleted so the restored rows must
        // come from the backup.
        QCOMPARE(live.scalar(data::SqlStatement(u"PRAGMA page_size"_s)).toInt(), 4096);
        QVERIFY(live.run(u"DELETE FROM WorkOrders"_s));
    }
    const test::AdminRun run = test::runAdmin({u"restore"_s, backup, u"--to"_s, m_office});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(namesIn(m_office).filter(u"-wal"_s), QStringList());
    QCOMPARE(folderRows(m_office), rows);
    Database live;
    QVERIFY(live.open(data::korvaPath(m_office), Database::OpenMode::ExistingReadOnly));
    // The restore keeps the backup's 8192-byte pages and does not convert them to the live file's
    // size.
    QCOMPARE(live.scalar(data::SqlStatement(u"PRAGMA page_size"_s)).toInt(), 8192);
    QCOMPARE(live.scalar(data::SqlStatement(u"PRAGMA journal_mode"_s)).toString(), u"wal"_s);
}

void TestBackup::setting_data()
{
    // when is stored as an int because QTest columns need registered types. problem is a fragment
    // the error must contain, and empty means no error.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("when"); // BackupSetting::When
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("problem");
    using When = data::BackupSetting::When;
    QTest::newRow("no korva.ini") << QByteArray() << int(When::Never) << QString()
                                  << data::kDefaultBackupsKept << QString();
    QTest::newRow("only a server")
        << QByteArray("[Server]\nURL=postgresql://clerk@db/korva\n") << int(When::Never)
        << QString() << data::kDefaultBackupsKept << QString();
    QTest::newRow("a folder: daily")
        << QByteArray("[Backup]\nFolder=/media/usb/KORVA\n") << int(When::Daily)
        << u"/media/usb/KORVA"_s << data::kDefaultBackupsKept << QString();
    // A relative folder is resolved against the data folder, and DATA stands for m_office. "Exit"
    // means OnExit.
    QTest::newRow("on exit, keep 3, a relative folder")
        << QByteArray("[Backup]\nFolder=backups\nWhen=Exit\nKeep=3\n") << int(When::OnExit)
        << u"DATA/backups"_s << 3 << QString();
    // Lower-case "never" is accepted, and a Never setting reports no folder.
    QTest::newRow("never") << QByteArray("[Backup]\nFolder=/media/usb\nWhen=never\n")
                           << int(When::Never) << QString() << data::kDefaultBackupsKept
                           << QString();
    // The remaining rows are errors. Each gives Never, and the problem text must also name
    // korva.ini.
    QTest::newRow("no folder") << QByteArray("[Backup]\nWhen=daily\n") << int(When::Never)
                               << QString() << data::kDefaultBackupsKept
                               << u"names no folder (Folder= under [Backup])"_s;
    QTest::newRow("weekly") << QByteArray("[Backup]\nFolder=/x\nWhen=weekly\n") << int(When::Never)
                            << QString() << data::kDefaultBackupsKept
                            << u"is not understood: When=weekly (daily, exit or never)"_s;
    QTest::newRow("keep none") << QByteArray("[Backup]\nFolder=/x\nKeep=0\n") << int(When::Never)
                               << QString() << 0 << u"is not understood: Keep=0"_s;
}

void TestBackup::setting()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, when);
    QFETCH(QString, folder);
    QFETCH(int, keep);
    QFETCH(QString, problem);
    // An empty ini means no korva.ini is written, which is the first row.
    if (!ini.isEmpty())
        QVERIFY(test::writeFile(data::settingsPath(m_office), ini));
    const data::BackupSetting setting = data::backupSetting(m_office);
    QCOMPARE(int(setting.when), when);
    QCOMPARE(setting.folder, QString(folder).replace(u"DATA"_s, m_office));
    // keep is checked only when there is no problem. A rejected Keep=0 need not leave any
    // particular value.
    if (problem.isEmpty()) {
        QCOMPARE(setting.problem, QString());
        QCOMPARE(setting.keep, keep);
    } else {
        QVERIFY2(setting.problem.contains(problem) && setting.problem.contains(u"korva.ini"_s),
                 qPrintable(setting.problem));
    }
}

// The server's database goes into a file pg_restore reads, and back into a
// new database with the commands the backup gives.
void TestBackup::serverBackup()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    {
        // The inserts are scoped so their connection closes before pg_dump runs.
        Database db = server.openWithSchema();
        QVERIFY(db.isOpen());
        QVERIFY(db.run(u"INSERT INTO Crews (Code, Description) VALUES (1, 'North')"_s));
        QVERIFY(db.run(u"INSERT INTO Complaints (Street, Status) VALUES ('MAIN ST', '0'), "
                       "('ELM ST', '3')"_s));
        QVERIFY(db.run(u"INSERT INTO WorkOrders (Street, CrewCode, Completed) VALUES "
                       "('MAIN ST', 1, true)"_s));
    }
    // Row counts of four tables by their lower-case names, compared before the dump and after the
    // restore.
    const auto counts = [](Database &db) {
        QStringList found;
        for (const QString &table : {u"complaints"_s, u"workorders"_s, u"crews"_s, u"audittrail"_s})
            found
                << table + u' ' +
                       db.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM "_s + table)).toString();
        return found;
    };
    Database source = server.open();
    const QStringList expected = counts(source);
    source.close();

    // Keep is 1 so the in-process backup below must remove this first dump, unless both fall in
    // the same minute.
    test::AdminRun run = test::runAdmin(
        {u"backup"_s, u"--server"_s, server.url(), u"--to"_s, m_backups, u"--keep"_s, u"1"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QList<data::BackupEntry> dumps = data::serverBackupsIn(m_backups);
    QCOMPARE(dumps.size(), 1);
    const QString dump = dumps.first().path;
    QVERIFY2(QRegularExpression(u"/KORVA-server-backup-\\d{4}-\\d{2}-\\d{2}-\\d{4}\\.dump$"_s)
                 .match(dump)
                 .hasMatch(),
             qPrintable(dump));
    QVERIFY2(run.out.contains(dump) && run.out.contains(u"pg_restore --exit-on-error"_s),
             qPrintable(run.out));
    // The output must show no password, neither in the commands nor in the notes.
    QVERIFY2(!run.out.contains(u"password"_s, Qt::CaseInsensitive), qPrintable(run.out));
    QString listed;
    // pg_restore --list reads the archive's table of contents. A complaints table in it shows the
    // dump holds the data.
    QCOMPARE(
        runProgram(QStandardPaths::findExecutable(u"pg_restore"_s), {u"--list"_s, dump}, &listed),
        0);
    QVERIFY2(listed.contains(u"TABLE public complaints"_s), qPrintable(listed));

    // The commands it gives, run as they are, make a copy beside the database.
    const data::ServerBackupResult made = data::backupServer(
        *data::ServerAddress::parse(server.url(), nullptr), m_backups, 1, Clock::now());
    QVERIFY2(made.ok, qPrintable(made.error));
    QCOMPARE(data::serverBackupsIn(m_backups).size(), 1); // keep 1: the older one went
    // Either keep 1 removed the earlier dump, or both were made in the same minute and the new
    // file took the same path.
    QVERIFY(!QFileInfo::exists(dump) || made.file == dump);
    QCOMPARE(made.restoreCommands.size(), 2);
    // Each command is run as given, looking up its first word on PATH, and each must succeed.
    for (const QStringList &command : made.restoreCommands) {
        QString output;
        QCOMPARE(
            runProgram(QStandardPaths::findExecutable(command.first()), command.mid(1), &output),
            0);
    }
    // The restored database is named after the source: the URL path without its leading slash plus
    // "_restored", so "/korva" becomes "korva_restored".
    const QString restoredName = QUrl(server.url()).path().mid(1) + u"_restored"_s;
    {
        Database restored;
        // The fourth element of the second command is "--dbname=" followed by a URL. With the
        // prefix cut off, that URL is used to connect to the copy.
        QVERIFY(restored.openServer(*data::ServerAddress::parse(
            made.restoreCommands.at(1).at(3).mid(QStringLiteral("--dbname=").size()), nullptr)));
        QCOMPARE(counts(restored), expected);
    }
    Database admin = server.open();
    // WITH (FORCE) drops the copy even if a connection to it is still open. The command goes
    // through a connection to the original database.
    QVERIFY(admin.run(u"DROP DATABASE "_s + restoredName + u" WITH (FORCE)"_s));
}

// Without pg_dump, the message names the package that brings it.
void TestBackup::serverBackupWithoutPgDump()
{
    QProcess admin;
    // PATH holds only the temporary folder, which has no pg_dump, so the program cannot find it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PATH"_s, m_dir->path());
    admin.setProcessEnvironment(environment);
    admin.start(adminProgram(), {u"backup"_s, u"--server"_s, u"postgresql://clerk@dbhost/korva"_s,
                                 u"--to"_s, m_backups});
    QVERIFY(admin.waitForFinished(60000));
    QCOMPARE(admin.exitCode(), 1);
    const QString said = QString::fromUtf8(admin.readAllStandardError());
    QVERIFY2(said.contains(u"pg_dump was not found. It comes with the Debian package "
                           "postgresql-client"_s),
             qPrintable(said));
    // Nothing is written to the backups folder when pg_dump is missing.
    QCOMPARE(namesIn(m_backups), QStringList());
}

// Builds a main without a GUI for this test class. The .moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"

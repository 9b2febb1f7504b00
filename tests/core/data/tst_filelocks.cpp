// A desk's connections keep their locks on the database files however often
// the files are opened again, so other programs on the same folder
// (korva-admin, a second KORVA, the sqlite3 shell) see them and never take
// the write-ahead log away from under them.
#include "data/database.h"
#include "data/databasefiles.h"
#include "data/networkshare.h"
#include "data/recordsource.h"
#include "inventory/inventoryfile.h"
#include "streets/streetstore.h"
#include "testsupport.h"
#include "workorders/workorderstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// The inode of a file, or 0 when it does not exist.
ino_t inodeOf(const QString &path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// How many locks the kernel's lock table shows this process holding on a
// file (/proc/locks: "1: POSIX ADVISORY READ PID MAJ:MIN:INODE START END").
int locksHeld(const QString &path)
{
    const ino_t inode = inodeOf(path);
    QFile table(u"/proc/locks"_s);
    if (inode == 0 || !table.open(QIODevice::ReadOnly))
        return -1;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    int held = 0;
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QStringList fields = QString::fromLatin1(line).simplified().split(u' ');
        if (fields.size() < 8 || fields.at(1) == u"->"_s)
            continue;
        if (fields.at(4) == pid && fields.at(5).section(u':', 2).toULongLong() == inode)
            ++held;
    }
    return held;
}

QString integrity(const QString &file)
{
    data::Database db;
    if (!db.open(file))
        return db.errorText();
    return db.scalar(data::SqlStatement(u"PRAGMA integrity_check"_s)).toString();
}

// A list's two connections, as a window holds them: its own and its grid's,
// each having read.
struct OpenList {
    data::Database window;
    data::Database grid;

    bool open(const QString &file, const QString &table)
    {
        if (!window.open(file) || !grid.openLike(window))
            return false;
        return window.exec(u"SELECT COUNT(*) FROM "_s + table).next() &&
               grid.exec(u"SELECT * FROM "_s + table).isActive();
    }
};

} // namespace

class TestFileLocks : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void locksStayWhenTheFileIsLookedAtAgain_data();
    void locksStayWhenTheFileIsLookedAtAgain();
    void fileKindTellsWithoutOpeningAnOpenFile();
    void workOrderSavesBesideCloseWo();
    void streetsAddedBesideImportStreets();
    void networkFileSystems_data();
    void networkFileSystems();
};

void TestFileLocks::locksStayWhenTheFileIsLookedAtAgain_data()
{
    QTest::addColumn<QString>("what");
    // Each of these opened and closed the file beside SQLite before, which
    // dropped every lock the process held on it.
    QTest::newRow("another connection") << u"connection"_s;
    QTest::newRow("a read-only connection") << u"read-only"_s;
    QTest::newRow("its kind asked") << u"kind"_s;
    QTest::newRow("opened as the inventory") << u"inventory"_s;
}

void TestFileLocks::locksStayWhenTheFileIsLookedAtAgain()
{
    QFETCH(QString, what);
    const QString file = fixture.data().korva();
    data::Database first;
    QVERIFY2(first.open(file), qPrintable(first.errorText()));
    QVERIFY(first.exec(u"SELECT COUNT(*) FROM WorkOrders"_s).next());
    const int before = locksHeld(file);
    QVERIFY2(before > 0, "a connection in write-ahead-log mode holds a lock on its file");

    data::Database second;
    if (what == u"connection"_s) {
        QVERIFY(second.open(file));
    } else if (what == u"read-only"_s) {
        QVERIFY(second.open(file, data::Database::OpenMode::ExistingReadOnly));
    } else if (what == u"kind"_s) {
        QCOMPARE(data::fileKind(file), data::FileKind::SQLite);
    } else {
        // The inventory opens its file by name from a folder: here the
        // folder's KORVA.MDB under the inventory's name.
        QVERIFY(QFile::link(file, fixture.data().path() + u"/PELO.MDB"_s));
        QString error;
        data::openInventory(fixture.data().path(), second, &error);
    }
    QVERIFY(second.isOpen() || what == u"kind"_s || what == u"inventory"_s);
    second.close();
    // The kernel may list a held range as two records once SQLite has taken
    // and given back locks beside it: what matters is that none was dropped.
    const int after = locksHeld(file);
    QVERIFY2(after >= before, qPrintable(u"%1 locks before, %2 after"_s.arg(before).arg(after)));
}

void TestFileLocks::fileKindTellsWithoutOpeningAnOpenFile()
{
    const QString file = fixture.data().korva();
    QVERIFY(!data::hasOpenConnection(file));
    QCOMPARE(data::fileKind(file), data::FileKind::SQLite);
    {
        data::Database db = fixture.data().open();
        QVERIFY(data::hasOpenConnection(file));
        QVERIFY(data::hasOpenConnection(file + u"-wal"_s));
        QVERIFY(data::hasOpenConnection(fixture.data().path() + u"/./KORVA.MDB-shm"_s));
        QVERIFY(!data::hasOpenConnection(fixture.data().streets()));
    }
    QVERIFY(!data::hasOpenConnection(file));
}

// A work-order list and an editor open in this process, korva-admin close-wo
// in another, saves in both: nothing acknowledged is lost, the log stays.
void TestFileLocks::workOrderSavesBesideCloseWo()
{
    const QString folder = fixture.data().path();
    const QString file = fixture.data().korva();
    for (int number = 40; number <= 43; ++number)
        fixture.data().exec(u"INSERT INTO WorkOrders (WO_Number, Street, Completed) "
                            "VALUES (?, 'MAIN ST', 0)"_s,
                            {number});

    OpenList list;
    QVERIFY(list.open(file, u"WorkOrders"_s));
    data::Database editing;
    QVERIFY(editing.open(file));
    workorders::WorkOrderStore store(editing);
    const std::unique_ptr<data::RecordSource> source = store.editorSource();
    QVERIFY(workorders::WorkOrderStore::openWorkOrder(*source, 40));
    const ino_t log = inodeOf(file + u"-wal"_s);
    QVERIFY(log != 0);

    QCOMPARE(test::runAdmin({u"close-wo"_s, folder, u"41"_s}).exitCode, 0);
    source->setValue(u"WO_Note"_s, u"typed at the desk"_s);
    QVERIFY2(source->update(), qPrintable(source->errorText()));
    QCOMPARE(test::runAdmin({u"close-wo"_s, folder, u"42"_s, u"43"_s}).exitCode, 0);

    QVERIFY(locksHeld(file) > 0);
    QCOMPARE(inodeOf(file + u"-wal"_s), log);
    list = {};
    editing.close();

    QCOMPARE(integrity(file), u"ok"_s);
    QCOMPARE(fixture.data().scalar(u"SELECT WO_Note FROM WorkOrders WHERE WO_Number=40"_s),
             QVariant(u"typed at the desk"_s));
    QCOMPARE(fixture.data().scalar(u"SELECT COUNT(*) FROM WorkOrders WHERE Completed=1"_s).toInt(),
             3);
}

// The street list open here, korva-admin import-streets in another process.
void TestFileLocks::streetsAddedBesideImportStreets()
{
    const QString folder = fixture.data().path();
    const QString file = fixture.data().streets();
    QFile csv(folder + u"/more.csv"_s);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("StreetName\nELM ST\nOAK AVE\n");
    csv.close();

    OpenList list;
    QVERIFY(list.open(file, u"StreetList"_s));
    data::Database adding;
    QVERIFY(adding.open(file));
    streets::StreetStore store(adding);
    const ino_t log = inodeOf(file + u"-wal"_s);

    QVERIFY(store.add(u"BIRCH RD"_s));
    QCOMPARE(test::runAdmin({u"import-streets"_s, folder, csv.fileName()}).exitCode, 0);
    QVERIFY(store.add(u"CEDAR LN"_s));
    QVERIFY(store.add(u"MAPLE CT"_s));

    QVERIFY(locksHeld(file) > 0);
    QCOMPARE(inodeOf(file + u"-wal"_s), log);
    list = {};
    adding.close();

    QCOMPARE(integrity(file), u"ok"_s);
    data::Database check = fixture.data().open(u"Streets.MDB"_s);
    QCOMPARE(test::rowsOf(check, u"SELECT StreetName FROM StreetList ORDER BY StreetName"_s),
             (QStringList{u"BIRCH RD"_s, u"CEDAR LN"_s, u"ELM ST"_s, u"MAPLE CT"_s, u"OAK AVE"_s}));
}

void TestFileLocks::networkFileSystems_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("network");
    QTest::newRow("ext4") << QByteArray("ext4") << false;
    QTest::newRow("tmpfs") << QByteArray("tmpfs") << false;
    QTest::newRow("overlay") << QByteArray("overlay") << false;
    QTest::newRow("fuse, local") << QByteArray("fuseblk") << false;
    QTest::newRow("NFS") << QByteArray("nfs4") << true;
    QTest::newRow("SMB") << QByteArray("cifs") << true;
    QTest::newRow("SMB 3") << QByteArray("smb3") << true;
    QTest::newRow("sshfs") << QByteArray("fuse.sshfs") << true;
    QTest::newRow("9p") << QByteArray("9p") << true;
}

void TestFileLocks::networkFileSystems()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, network);
    QCOMPARE(data::isNetworkFileSystem(type), network);
}

QTEST_MAIN(TestFileLocks)
#include "tst_filelocks.moc"

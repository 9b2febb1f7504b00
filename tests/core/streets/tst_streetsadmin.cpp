// korva-admin import-streets: the street import without windows, run as a
// setup script runs it.
#include "data/schema.h"
#include "mediasupport.h"
#include "streetsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using test::runAdmin;
using test::storedStreets;
using test::streetFixture;

} // namespace

class TestStreetsAdmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importsAndCounts();
    void failurePartWay();
    void failureThatUndoesAllKeepsNothing();
    void spreadsheetFile();
    void usage_data();
    void usage();
};

void TestStreetsAdmin::importsAndCounts()
{
    test::DataFolder folder;
    folder.addStreets({u"oak ave"_s});
    const QString file = streetFixture(u"excel_utf8_bom_crlf.csv"_s);
    test::AdminRun run = runAdmin({u"import-streets"_s, folder.path(), file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"3 street names imported\n"_s);
    QCOMPARE(run.err, QString());
    QCOMPARE(storedStreets(folder),
             (QStringList{u"oak ave"_s, u"MAIN ST"_s, u"ÉLYSÉE BLVD"_s, u"MÜLLER WAY"_s}));

    run = runAdmin({u"import-streets"_s, folder.path(), file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"0 street names imported\n"_s);
}

void TestStreetsAdmin::failurePartWay()
{
    test::DataFolder folder;
    test::refuseStreet(folder, u"ONEIL WAY"_s);
    const test::AdminRun run = runAdmin(
        {u"import-streets"_s, folder.path(), streetFixture(u"quotes_extra_columns.csv"_s)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(u"korva-admin import-streets: Operation Cancelled.  3 street names "
                                "were imported before the import stopped.\n\nLine 4 (ONEIL WAY)"_s),
             qPrintable(run.err));
    QCOMPARE(storedStreets(folder), (QStringList{u"MAIN ST"_s, u"OAK AVE"_s, u"SMITH, JOHN RD"_s}));
}

// A failure that undoes the transaction (a full disk) keeps none of the
// names, and the message says so, as the help does.
void TestStreetsAdmin::failureThatUndoesAllKeepsNothing()
{
    test::DataFolder folder(false);
    test::SmallDisk disk(folder.path(), 1024 * 1024);
    KORVA_REQUIRE_MEDIUM(disk);
    QString error;
    QVERIFY2(data::createEmptyDatabases(folder.path(), &error), qPrintable(error));
    folder.addStreets({u"OAK AVE"_s});
    QTemporaryDir work;
    const QString csv = work.filePath(u"many.csv"_s);
    {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 5000; ++i)
            file.write(u"Street of the long names number %1\r\n"_s.arg(i).toUtf8());
    }
    QVERIFY(disk.fill());
    // Room to open the files, none for the names.
    QFile filler(folder.path() + u"/filler"_s);
    QVERIFY(filler.resize(filler.size() - 96 * 1024));

    const test::AdminRun run = runAdmin({u"import-streets"_s, folder.path(), csv});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(u"korva-admin import-streets: Operation Cancelled.  No streets "
                                "were imported\n\n"_s),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(u"the disk is full"_s), qPrintable(run.err));
    QVERIFY(filler.remove());
    QCOMPARE(storedStreets(folder), QStringList{u"OAK AVE"_s});
}

// A spreadsheet's CSV: a heading, a quoted name with a comma, blanks around a
// name, a line holding only a byte-order mark and one only a backspace.
void TestStreetsAdmin::spreadsheetFile()
{
    test::DataFolder folder;
    const QString file = folder.path() + u"/sheet.csv"_s;
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("\xEF\xBB\xBFStreetName,Ward\r\n\"Saint Mary's, Place\",2\r\n  Spruce Ct  \r\n"
              "\xEF\xBB\xBF\r\n\x08\r\nOak Ave\r\n");
    csv.close();
    const test::AdminRun run = runAdmin({u"import-streets"_s, folder.path(), file});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"3 street names imported\n"_s);
    QCOMPARE(storedStreets(folder),
             (QStringList{u"SAINT MARYS, PLACE"_s, u"SPRUCE CT"_s, u"OAK AVE"_s}));
}

void TestStreetsAdmin::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("command listed") << QStringList{u"--help"_s} << 0 << u"import-streets"_s;
    QTest::newRow("help") << QStringList{u"import-streets"_s, u"--help"_s} << 0
                          << u"Usage: korva-admin import-streets FOLDER FILE.csv"_s;
    // A failure does not always keep the names before it: the help says when not.
    QTest::newRow("help says what a failure keeps")
        << QStringList{u"import-streets"_s, u"--help"_s} << 0
        << u"the message says how many names\nwere kept: those before the line the street "
           "list refused, or none when the\nwhole import was undone"_s;
    QTest::newRow("file missing") << QStringList{u"import-streets"_s, u"."_s} << 2
                                  << u"missing FILE.csv"_s;
}

void TestStreetsAdmin::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    const test::AdminRun run = runAdmin(arguments);
    QCOMPARE(run.exitCode, exitCode);
    const QString text = exitCode == 0 ? run.out : run.err;
    QVERIFY2(text.contains(output), qPrintable(text));
}

QTEST_MAIN(TestStreetsAdmin)
#include "tst_streetsadmin.moc"

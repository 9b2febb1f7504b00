// "korva-admin print-wo": the built command run as a script runs it, checked
// through its exit code, what it prints, and the PDF file it writes.
#include "pdftools.h"
#include "printwosupport.h"
#include "workordersupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

test::AdminRun printWO(const QStringList &arguments)
{
    return test::runAdmin(QStringList{u"print-wo"_s} + arguments);
}

// The text of each page of a PDF, runs of blanks made one.
QStringList pdfPages(const QString &path)
{
    const test::ToolRun text =
        test::runTool(test::tool(u"pdftotext"_s), {u"-layout"_s, path, u"-"_s});
    QStringList pages = text.out.split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString &page : pages)
        page = page.simplified();
    return pages;
}

} // namespace

class TestPrintWOAdmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsInTheOrderGiven();
    void missingPartsDoNotStopTheRun();
    void refusals_data();
    void refusals();
    void unwritableFileKeepsWhatWasThere();
};

void TestPrintWOAdmin::printsInTheOrderGiven()
{
    test::Fixture fixture;
    test::addCrews(fixture.data());
    test::makeInventory(fixture.data(), {{u"17"_s, u"MAIN ST"_s, u"12"_s, u"ACRU"_s, 14}},
                        {{u"ACRU"_s, u"red maple"_s}});
    const int first = int(test::workOrder(fixture.data(), {{u"PELO_IDs"_s, u"17"_s}}));
    const int second = int(test::workOrder(fixture.data(), {{u"Street"_s, u"ELM ST"_s}}));
    const QString pdf = fixture.data().path() + u"/out/work orders.pdf"_s;
    QVERIFY(QDir().mkpath(fixture.data().path() + u"/out"_s));

    // Leading zeros as a scanned number carries them.
    const test::AdminRun run = printWO({fixture.data().path(), QString::number(second),
                                        u"000000000"_s + QString::number(first), u"--pdf"_s, pdf});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()) + u'\n');
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(0).contains(u"WO #: %1"_s.arg(second)));
    QVERIFY(pages.at(0).contains(u"Location of Damaged Tree : 12 ELM ST"_s));
    QVERIFY(pages.at(1).contains(u"WO #: %1"_s.arg(first)));
    QVERIFY(pages.at(1).contains(u"17 (12 MAIN ST), ACRU-RED MAPLE, (DBH= 14)"_s));

    // The same pages as the window lays out.
    const test::Printed printed = test::printWorkOrders(fixture.data(), {second, first});
    QCOMPARE(printed.document->pageCount(), pages.size());
}

void TestPrintWOAdmin::missingPartsDoNotStopTheRun()
{
    test::Fixture fixture;
    test::addCrews(fixture.data());
    const int known = int(test::workOrder(fixture.data()));
    const int unknownCrew = int(test::workOrder(fixture.data(), {{u"CrewCode"_s, 31}}));
    const QString pdf = fixture.data().path() + u"/run.pdf"_s;
    const test::AdminRun run = printWO({fixture.data().path(), QString::number(known), u"999"_s,
                                        QString::number(unknownCrew), u"--pdf"_s, pdf});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.endsWith(u"run.pdf\n"_s));
    // Said on standard error: no inventory, the missing number, the unknown crew.
    QVERIFY2(run.err.contains(u"korva-admin print-wo: the probable matches are not printed: No "
                              "inventory folder is set in KORVA.MDB."_s),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(u"korva-admin print-wo: not found (their pages say so): 999\n"_s),
             qPrintable(run.err));
    QVERIFY2(
        run.err.contains(u"korva-admin print-wo: crew code not on file: %1\n"_s.arg(unknownCrew)),
        qPrintable(run.err));
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.at(0).contains(u"There are no matches or PELO not installed"_s));
    QVERIFY(pages.at(1).contains(u"WORK ORDER # 999 NOT FOUND"_s));
    QVERIFY(pages.at(2).contains(u"Assigned Crew : 31 - CREW CODE NOT ON FILE"_s));
}

void TestPrintWOAdmin::refusals_data()
{
    QTest::addColumn<QStringList>("arguments"); // FOLDER stands for the data folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no numbers") << QStringList{u"FOLDER"_s, u"--pdf"_s, u"x.pdf"_s} << 2
                                << u"missing N"_s;
    QTest::newRow("no folder") << QStringList{u"--pdf"_s, u"x.pdf"_s} << 2 << u"missing FOLDER"_s;
    QTest::newRow("no --pdf") << QStringList{u"FOLDER"_s, u"1"_s} << 2 << u"missing --pdf FILE"_s;
    QTest::newRow("not a number") << QStringList{u"FOLDER"_s, u"12A"_s, u"--pdf"_s, u"x.pdf"_s} << 2
                                  << u"'12A' is not a work order number"_s;
    QTest::newRow("negative") << QStringList{u"FOLDER"_s, u"-5"_s, u"--pdf"_s, u"x.pdf"_s} << 2
                              << u"Unknown option"_s;
    QTest::newRow("unknown folder")
        << QStringList{u"FOLDER/nowhere"_s, u"1"_s, u"--pdf"_s, u"x.pdf"_s} << 1
        << u"does not exist"_s;
    QTest::newRow("folder without KORVA.MDB")
        << QStringList{u"FOLDER/empty"_s, u"1"_s, u"--pdf"_s, u"x.pdf"_s} << 1 << u"KORVA.MDB"_s;
}

void TestPrintWOAdmin::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    test::Fixture fixture;
    QVERIFY(QDir().mkpath(fixture.data().path() + u"/empty"_s));
    for (QString &argument : arguments) {
        if (argument.startsWith(u"FOLDER"_s))
            argument.replace(0, 6, fixture.data().path());
        else if (argument == u"x.pdf"_s)
            argument = fixture.data().path() + u"/x.pdf"_s;
    }
    const test::AdminRun run = printWO(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(fixture.data().path() + u"/x.pdf"_s));
}

void TestPrintWOAdmin::unwritableFileKeepsWhatWasThere()
{
    test::Fixture fixture;
    const int number = int(test::workOrder(fixture.data()));
    // A folder in the way of the file.
    const QString blocked = fixture.data().path() + u"/blocked.pdf"_s;
    QVERIFY(QDir().mkpath(blocked));
    test::AdminRun run =
        printWO({fixture.data().path(), QString::number(number), u"--pdf"_s, blocked});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(u"korva-admin print-wo: "_s), qPrintable(run.err));
    QVERIFY(QFileInfo(blocked).isDir());

    // A folder that does not exist.
    run = printWO({fixture.data().path(), QString::number(number), u"--pdf"_s,
                   fixture.data().path() + u"/no/such/folder/wo.pdf"_s});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(u"korva-admin print-wo: "_s), qPrintable(run.err));
}

QTEST_MAIN(TestPrintWOAdmin)
#include "tst_printwoadmin.moc"

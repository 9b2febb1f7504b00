// Printed work orders as they leave the program: a PDF file of several work
// orders, rasterised as a printer would and read back by a barcode scanner
// and a PDF reader.
#include "pdftools.h"
#include "printwosupport.h"
#include "workordersupport.h"

#include "document/pagepainter.h"
#include "printwo/barcode.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

class TestPrintWOPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyPageScansAsItsWorkOrder_data();
    void everyPageScansAsItsWorkOrder();
    void everyPageScansFromWorsePaper_data();
    void everyPageScansFromWorsePaper();
    void readerSeesTheFormAsText();

private:
    std::unique_ptr<test::Fixture> m_fixture;
    QTemporaryDir m_dir;
    QString m_pdf;
    QList<int> m_numbers;
    // The work order of each page; 0 for a page that continues a long note.
    QList<int> m_pageOwners;
};

void TestPrintWOPdf::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QString &name : {u"zbarimg"_s, u"pdftoppm"_s, u"pdftotext"_s})
        QVERIFY2(!test::tool(name).isEmpty(),
                 qPrintable(name + u" is needed: install zbar-tools and poppler-utils"_s));

    m_fixture = std::make_unique<test::Fixture>();
    test::addCrews(m_fixture->data());
    test::makeInventory(m_fixture->data(), {{u"17"_s, u"MAIN ST"_s, u"12"_s, u"ACRU"_s, 14}},
                        {{u"ACRU"_s, u"red maple"_s}});
    // Numbers of one to ten digits: the work orders are given their numbers.
    QStringList longNote;
    for (int i = 1; i <= 60; ++i)
        longNote << u"Paragraph %1 of a long job description that needs more than one page."_s.arg(
            i);
    const QList<std::pair<int, QString>> orders = {
        {57, test::rtfNote({u"Prune only."_s})},
        {1234567890, test::rtfNote(longNote)},
        {1, QString()},
        {300000, test::rtfNote({u"Remove and grind."_s})},
        // Numbers whose bars do not survive a blurred 100-dpi page yet.
        {9, QString()},
        {10, QString()},
        {222, QString()},
        {349, QString()},
    };
    for (const auto &[number, note] : orders) {
        test::workOrder(m_fixture->data(), {{u"WO_Number"_s, number},
                                            {u"PELO_IDs"_s, u"17"_s},
                                            {u"WO_Note"_s, note.isEmpty() ? QVariant() : note}});
    }
    m_numbers = {300000, 1234567890, 57, 1, 9, 10, 222, 349};

    const test::Printed printed = test::printWorkOrders(m_fixture->data(), m_numbers);
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    for (const reports::Page &page : printed.document->pages()) {
        int owner = 0;
        for (int number : m_numbers)
            if (!test::textsEqual(page, u"WO #: %1"_s.arg(number)).isEmpty())
                owner = number;
        m_pageOwners << owner;
    }
    QVERIFY(m_pageOwners.size() > m_numbers.size()); // the long note continues
    m_pdf = m_dir.filePath(u"work orders.pdf"_s);
    QString error;
    QVERIFY2(reports::writePdf(*printed.document, m_pdf, &error), qPrintable(error));
}

void TestPrintWOPdf::cleanupTestCase()
{
    m_fixture.reset();
}

void TestPrintWOPdf::everyPageScansAsItsWorkOrder_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("300 dpi") << 300;
    QTest::newRow("150 dpi") << 150;
}

void TestPrintWOPdf::everyPageScansAsItsWorkOrder()
{
    QFETCH(int, dpi);
    const QString folder = m_dir.filePath(QString::number(dpi));
    QVERIFY(QDir().mkpath(folder));
    const QStringList pages = test::rasterisePdf(m_pdf, dpi, folder);
    QCOMPARE(pages.size(), m_pageOwners.size());
    QList<int> scanned;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QStringList read = test::decodeBarcodes(pages.at(i));
        const int owner = m_pageOwners.at(i);
        if (owner == 0) {
            QVERIFY2(read.isEmpty(), qPrintable(read.join(u", "_s)));
            continue;
        }
        // Exactly the ten digits of that page's work order, nothing else.
        QCOMPARE(read, QStringList{test::code128(printwo::workOrderBarcodeText(owner))});
        QCOMPARE(read.first().section(u':', 1).size(), 10);
        scanned << read.first().section(u':', 1).toInt();
    }
    // In list order.
    QCOMPARE(scanned, m_numbers);
}

void TestPrintWOPdf::everyPageScansFromWorsePaper_data()
{
    // What a form goes through between the printer and the scanner, as
    // ImageMagick options applied to a page rasterised at that resolution.
    // The noise stands for a bad photocopy: Gaussian speckle of about 5 %
    // of full scale on white and on black (attenuate 1.0), seeded so that
    // every run sees the same pages.
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("degrade");
    const QStringList blur = {u"-blur"_s, u"0x1.2"_s};
    const auto noise = [](int seed) {
        return QStringList{u"-seed"_s, QString::number(seed), u"-attenuate"_s,
                           u"1.0"_s,   u"+noise"_s,           u"Gaussian"_s};
    };
    const QStringList rotated = {u"-background"_s, u"white"_s, u"-rotate"_s, u"2.5"_s};
    QTest::newRow("100 dpi, blurred") << 100 << blur;
    QTest::newRow("100 dpi, photocopy noise") << 100 << noise(1);
    QTest::newRow("100 dpi, other noise") << 100 << noise(2);
    QTest::newRow("100 dpi, rotated") << 100 << rotated;
    QTest::newRow("75 dpi, clean") << 75 << QStringList();
    QTest::newRow("75 dpi, photocopy noise") << 75 << noise(1);
    QTest::newRow("75 dpi, other noise") << 75 << noise(2);
}

void TestPrintWOPdf::everyPageScansFromWorsePaper()
{
    QFETCH(int, dpi);
    QFETCH(QStringList, degrade);
    const QString convert = QStandardPaths::findExecutable(u"convert"_s);
    if (convert.isEmpty())
        QSKIP("convert is not installed (package imagemagick)");
    const QString folder =
        m_dir.filePath(u"worse-%1"_s.arg(QString::fromUtf8(QTest::currentDataTag())));
    QVERIFY(QDir().mkpath(folder));
    const QStringList pages = test::rasterisePdf(m_pdf, dpi, folder);
    QCOMPARE(pages.size(), m_pageOwners.size());
    QStringList read;
    QStringList expected;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const int owner = m_pageOwners.at(i);
        if (owner == 0)
            continue;
        const QString worse = folder + u"/worse-%1.png"_s.arg(i);
        const test::ToolRun made =
            test::runTool(convert, QStringList{pages.at(i)} + degrade + QStringList{worse});
        QVERIFY2(made.ran && made.exitCode == 0, qPrintable(made.err));
        // As the scan window's scanner would type it: the digits alone.
        const test::ToolRun zbar =
            test::runTool(test::tool(u"zbarimg"_s), {u"--raw"_s, u"-q"_s, worse});
        QVERIFY(zbar.ran);
        read << u"page %1: %2"_s.arg(i + 1).arg(zbar.out.trimmed());
        expected << u"page %1: %2"_s.arg(i + 1).arg(printwo::workOrderBarcodeText(owner));
    }
    // Known short of the goal: a blur of 1.2 pixels on 2-pixel modules is at
    // the decoder's limit for some numbers' bar patterns (9, 10, 222, 349).
    QEXPECT_FAIL("100 dpi, blurred", "some numbers do not read from a blurred 100-dpi page",
                 Continue);
    QCOMPARE(read, expected);
}

void TestPrintWOPdf::readerSeesTheFormAsText()
{
    const test::ToolRun text =
        test::runTool(test::tool(u"pdftotext"_s), {u"-layout"_s, m_pdf, u"-"_s});
    QVERIFY(text.ran);
    QCOMPARE(text.exitCode, 0);
    const QStringList pages = text.out.split(u'\f');
    const QString first = pages.first().simplified();
    for (const QString &expected :
         {u"TREE WORK ORDER"_s, u"WO #: 300000"_s, u"Date Issued/Printed: 03/11/2026"_s,
          u"Assigned Crew : 7-Tree Crew A"_s, u"17 (12 MAIN ST), ACRU-RED MAPLE, (DBH= 14)"_s,
          u"NOTES/JOB DESCRIPTION"_s, u"Remove and grind."_s})
        QVERIFY2(first.contains(expected), qPrintable(expected + u" in: "_s + first));
    QVERIFY(text.out.contains(u"Paragraph 60 of a long job description"_s));
}

QTEST_MAIN(TestPrintWOPdf)
#include "tst_printwopdf.moc"

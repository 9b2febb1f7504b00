// Barcodes as a scanner sees them: drawn as vectors into a PDF or into an
// image, rasterised the way a printer would, and decoded with zbarimg.
#include "document/document.h"
#include "document/pagepainter.h"
#include "pdftools.h"
#include "printwo/barcode.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;
using printwo::Barcode;

namespace {

using test::code128;
using test::decodeBarcodes;
using test::rasterisePdf;
using test::runTool;
using test::tool;

const QStringList kNumbers = {u"0000000057"_s, u"0000000001"_s, u"1234567890"_s, u"0000300000"_s};

} // namespace

class TestBarcode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void workOrderText_data();
    void workOrderText();
    void tenDigitsFitTheWorkOrderSpace_data();
    void tenDigitsFitTheWorkOrderSpace();
    void unencodableText_data();
    void unencodableText();

    void imageReadsBack_data();
    void imageReadsBack();
    void pdfPageOfSeveralReadsBack_data();
    void pdfPageOfSeveralReadsBack();
    void documentPagesReadBack_data();
    void documentPagesReadBack();
    void pdfKeepsBarsAsVectors();

private:
    QTemporaryDir m_dir;
};

void TestBarcode::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QString &name : {u"zbarimg"_s, u"pdftoppm"_s, u"pdfimages"_s})
        QVERIFY2(!tool(name).isEmpty(),
                 qPrintable(name + u" is needed: install zbar-tools and poppler-utils"_s));
}

void TestBarcode::workOrderText_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("57") << qint64(57) << u"0000000057"_s;
    QTest::newRow("1") << qint64(1) << u"0000000001"_s;
    QTest::newRow("ten digits") << qint64(1234567890) << u"1234567890"_s;
    QTest::newRow("eleven digits, never cut") << qint64(12345678901) << u"12345678901"_s;
}

void TestBarcode::workOrderText()
{
    QFETCH(qint64, number);
    QFETCH(QString, text);
    QCOMPARE(printwo::workOrderBarcodeText(number), text);
}

void TestBarcode::tenDigitsFitTheWorkOrderSpace_data()
{
    QTest::addColumn<QString>("text");
    for (const QString &number : kNumbers)
        QTest::newRow(qPrintable(number)) << number;
}

void TestBarcode::tenDigitsFitTheWorkOrderSpace()
{
    QFETCH(QString, text);
    const Barcode barcode(text);
    QVERIFY2(barcode.isValid(), qPrintable(barcode.errorText()));
    // At the full 20 mil, quiet zones included, within 5.75 in to 8.0 in.
    QCOMPARE(barcode.moduleInchesToFit(printwo::kWorkOrderBarcodeMaxWidth),
             Barcode::kPreferredModuleInches);
    QVERIFY(barcode.totalModules() * Barcode::kPreferredModuleInches <=
            printwo::kWorkOrderBarcodeMaxWidth);

    reports::Document document;
    document.startDoc();
    const QRectF placed = printwo::drawWorkOrderBarcode(document, text.toLongLong());
    document.endDoc();
    QCOMPARE(placed.left(), 5.75);
    QCOMPARE(placed.top(), 0.25);
    QVERIFY(placed.right() <= 8.0);
    QVERIFY(placed.bottom() < 0.75); // above the estimates box
    QCOMPARE(document.pages().first().items.size(), 1);
    QCOMPARE(document.pages().first().items.first().rect, placed);
}

void TestBarcode::unencodableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("not Latin-1") << u"WO \u20ac 12"_s;
}

void TestBarcode::unencodableText()
{
    QFETCH(QString, text);
    const Barcode barcode(text);
    QVERIFY(!barcode.isValid());
    QVERIFY(!barcode.errorText().isEmpty());
    QCOMPARE(barcode.moduleInchesToFit(2.25), 0.0);
    // Drawing an invalid barcode leaves the page as it was.
    reports::Document document;
    document.startDoc();
    QVERIFY(printwo::drawBarcode(document, barcode, 5.75, 0.25, 2.25, 0.45).isEmpty());
    document.endDoc();
    QVERIFY(document.pages().first().items.isEmpty());
}

void TestBarcode::imageReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dpi");
    for (const int dpi : {300, 150}) {
        for (const QString &number : kNumbers)
            QTest::addRow("%s at %d dpi", qPrintable(number), dpi) << number << dpi;
    }
}

void TestBarcode::imageReadsBack()
{
    QFETCH(QString, text);
    QFETCH(int, dpi);
    const Barcode barcode(text);
    const QImage image = barcode.toImage(Barcode::kPreferredModuleInches, 0.45, dpi);
    QCOMPARE(image.width(), qRound(barcode.totalModules() * 0.02 * dpi));
    QCOMPARE(image.height(), qRound(0.45 * dpi));

    // The quiet zone is white and the first bar starts right after it.
    const int module = qRound(0.02 * dpi);
    const int quiet = Barcode::kQuietModules * module;
    for (int x = 0; x < quiet; ++x)
        QCOMPARE(image.pixelColor(x, image.height() / 4), QColor(Qt::white));
    QCOMPARE(image.pixelColor(quiet, image.height() / 4), QColor(Qt::black));
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() / 4), QColor(Qt::white));

    const QString path = m_dir.filePath(u"image-%1-%2.png"_s.arg(text).arg(dpi));
    QVERIFY(image.save(path));
    QCOMPARE(decodeBarcodes(path), QStringList{code128(text)});
}

void TestBarcode::pdfPageOfSeveralReadsBack_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("300 dpi") << 300;
    QTest::newRow("150 dpi") << 150;
}

void TestBarcode::pdfPageOfSeveralReadsBack()
{
    QFETCH(int, dpi);
    const QString pdf = m_dir.filePath(u"several-%1.pdf"_s.arg(dpi));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // Each at the work order's size, one under another, at odd offsets
        // so the bar edges fall between the raster's pixels.
        for (int i = 0; i < kNumbers.size(); ++i) {
            const Barcode barcode(kNumbers.at(i));
            const double width = barcode.totalModules() * barcode.moduleInchesToFit(2.25);
            const QRectF inches(1.013 + 0.31 * i, 0.5 + 1.137 * i, width, 0.45);
            barcode.paint(painter, QRectF(inches.topLeft() * 1200, inches.size() * 1200));
        }
    }
    const QStringList pages = rasterisePdf(pdf, dpi, m_dir.path());
    QCOMPARE(pages.size(), 1);
    QStringList expected;
    for (const QString &number : kNumbers)
        expected << code128(number);
    expected.sort();
    QCOMPARE(decodeBarcodes(pages.first()), expected);
}

void TestBarcode::documentPagesReadBack_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("300 dpi") << 300;
    QTest::newRow("150 dpi") << 150;
}

void TestBarcode::documentPagesReadBack()
{
    QFETCH(int, dpi);
    // One work order per page as the printed form places it, with the title
    // and the estimates box beside it.
    const QList<qint64> numbers = {57, 1, 1234567890, 300000};
    reports::Document document;
    document.startDoc();
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            document.newPage();
        printwo::drawWorkOrderBarcode(document, numbers.at(i));
        document.setFont(u"Arial"_s, 14, true);
        document.setCurrentX(u"3.0in"_s);
        document.setCurrentY(u"0.35in"_s);
        document.text(u"TREE WORK ORDER\r\n"_s);
        document.drawRect(u"4.5in"_s, u"0.75in"_s, u"8.0in"_s, u"1.75in"_s);
    }
    document.endDoc();
    const QString pdf = m_dir.filePath(u"document-%1.pdf"_s.arg(dpi));
    QString error;
    QVERIFY2(reports::writePdf(document, pdf, &error), qPrintable(error));

    const QStringList pages = rasterisePdf(pdf, dpi, m_dir.path());
    QCOMPARE(pages.size(), numbers.size());
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // Exactly the ten digits of that page's work order, nothing else.
        const QStringList read = decodeBarcodes(pages.at(i));
        QCOMPARE(read, QStringList{code128(printwo::workOrderBarcodeText(numbers.at(i)))});
        QCOMPARE(read.first().section(u':', 1).size(), 10);
    }
}

void TestBarcode::pdfKeepsBarsAsVectors()
{
    reports::Document document;
    document.startDoc();
    printwo::drawWorkOrderBarcode(document, 57);
    document.endDoc();
    const QString pdf = m_dir.filePath(u"vector.pdf"_s);
    QVERIFY(reports::writePdf(document, pdf, static_cast<QString *>(nullptr)));

    // No raster image in the file: the bars are filled rectangles.
    const test::ToolRun images = runTool(tool(u"pdfimages"_s), {u"-list"_s, pdf});
    QVERIFY(images.ran);
    QCOMPARE(images.exitCode, 0);
    QCOMPARE(images.out.split(u'\n', Qt::SkipEmptyParts).size(), 2); // the two heading lines
    // The digits under the bars are real text.
    const test::ToolRun text = runTool(tool(u"pdftotext"_s), {pdf, u"-"_s});
    QVERIFY(text.ran);
    QVERIFY2(text.out.contains(u"0000000057"_s), qPrintable(text.out));
}

QTEST_MAIN(TestBarcode)
#include "tst_barcode.moc"

// The document surface: layout of text, tables, header and footer, new-page
// notice and rich text, read from the laid-out pages; PDF output read back
// with pdftotext; writing that never leaves a broken file.
#include "document/document.h"
#include "document/pagepainter.h"
#include "mediasupport.h"
#include "reportsupport.h"
#include "ui/printing.h"

#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace korva::reports;

namespace {

// Default tolerance for comparing laid-out positions, which these tests read in inches, so that
// floating-point sums such as 1.25 + 3 * lineHeight need not match exactly.
constexpr double kTolerance = 1e-6;

bool near(double a, double b, double tolerance = kTolerance)
{
    return std::abs(a - b) <= tolerance;
}

// Keeps the order of page.items, so callers can count boxes, fills or pictures and index them in
// the order they were laid.
QList<PageItem> itemsOf(const Page &page, PageItem::Kind kind)
{
    QList<PageItem> found;
    for (const PageItem &item : page.items)
        if (item.kind == kind)
            found << item;
    return found;
}

// Reduces the runs that page.texts gives for one region, the body by default, to their strings, so
// a whole page can be compared with one QStringList.
QStringList textsOf(const Page &page, PageItem::Region region = PageItem::Region::Body)
{
    QStringList texts;
    for (const PageItem &item : page.texts(region))
        texts << item.text;
    return texts;
}

using korva::test::pdfPages;

// The text run whose text is exactly this (nullptr when none).
const PageItem *exactText(const Page &page, const QString &text)
{
    // The first run whose text is exactly the given text wins; the pointer points into page.items
    // and is valid only while that Page lives unchanged.
    for (const PageItem &item : page.items)
        if (item.kind == PageItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

// The words of each page as a PDF reader places them (pdftotext -bbox), in
// points from the top-left corner of the page.
struct PdfWord {
    // The word as pdftotext wrote it between the tags.
    QString text;
    // Built from the xMin/yMin and xMax/yMax corners, in points with y growing downwards.
    QRectF box;
};
// Returns an empty list if the tool takes more than 30 seconds or exits with an error, so a
// caller's page-count comparison fails instead of reading garbage.
QList<QList<PdfWord>> pdfWords(const QString &path)
{
    QProcess process;
    // The "-" argument sends the bounding-box HTML to standard output instead of a file.
    process.start(u"pdftotext"_s, {u"-bbox"_s, path, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    // Captures the four corner coordinates and the word text; it is static, so it is compiled once
    // for all calls.
    static const QRegularExpression word(
        u"<word xMin=\"([^\"]+)\" yMin=\"([^\"]+)\" xMax=\"([^\"]+)\" "
        "yMax=\"([^\"]+)\">([^<]*)</word>"_s);
    QList<QList<PdfWord>> pages;
    // The piece before the first "<page " is the HTML head, so the loop starts at index 1 and each
    // later piece becomes one page, even a page with no words.
    const QStringList parts = QString::fromUtf8(process.readAllStandardOutput()).split(u"<page "_s);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QList<PdfWord> words;
        for (const QRegularExpressionMatch &match : word.globalMatch(parts.at(i))) {
            words.append(
                {match.captured(5),
                 QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                        QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
        }
        pages << words;
    }
    return pages;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, which never equals the old content the
    // write-failure test expects.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A started document with a one-inch left margin, in Arial of the size.
Document startedDocument(double fontSize)
{
    // Margin and font are set before startDoc, so every test built on this starts at x = 1.0 in
    // the given Arial size.
    Document doc;
    doc.setMarginLeft(u"1.0in"_s);
    doc.setFont(u"Arial"_s, fontSize);
    doc.startDoc();
    return doc;
}

// A document with one numbered line per page, over several pages.
Document threePages()
{
    // Pages 2 and 3 come only from the explicit newPage calls; the footer's empty middle part
    // leaves a left part and a right part, and "%d" becomes each page's number.
    Document doc;
    doc.startDoc();
    doc.setFooter(u"Printed : 11-Mar-26||Page %d"_s);
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            doc.newPage();
        // The CR LF ends each body line, so nothing carries over into the next page's position.
        doc.text(u"Body of page %1\r\n"_s.arg(page));
    }
    doc.endDoc();
    return doc;
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows QtTest feeds to the
// slot of the same name.
class TestDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lengths_data();
    void lengths();

    void textAtPositionInFont();
    void lineBreaks_data();
    void lineBreaks();
    void textWrapsAtRightMargin_data();
    void textWrapsAtRightMargin();
    void longTextRunsOnToNextPage();
    void callsOutsideDocumentLayNothing();
    void pageSizeAndOrientation_data();
    void pageSizeAndOrientation();

    void headerAndFooterOnEveryPage();
    void headerSetAfterStartApplies();
    void newPageNoticeOnEveryPage();
    void noticeHeadingsAboveTableRows();

    void boxesAndPictures();
    void placedTextAndFills();

    void tableFromRecords();
    void tableColumnsWrapOrCut_data();
    void tableColumnsWrapOrCut();
    void tableHeaderRepeatsAfterPageBreak();
    void tableRowTallerThanPage();
    void tableDoesNotLeaveHeaderAlone();
    void cellTable();

    void richTextFlowsOverPages();

    void pdfHoldsTextAndPages();
    void pdfCarriesPaperAndTitle_data();
    void pdfCarriesPaperAndTitle();
    void pdfRepeatedTextsKeepPlaceAndFont();
    void pdfWriteFailureKeepsOldFile_data();
    void pdfWriteFailureKeepsOldFile();
    void printsSelectedPages();

private:
    // Looks only for pdftotext on the search path; the paper and title test checks for pdfinfo
    // separately.
    bool havePdfTools() const { return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(); }
};

void TestDocument::lengths_data()
{
    // A length is text in inches, points, twips or millimetres, or a bare number taken as inches;
    // invalid text must give 0 and set ok to false.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("inches");
    QTest::newRow("inch unit") << u".75in"_s << true << 0.75;
    QTest::newRow("inch with zero") << u"1.0in"_s << true << 1.0;
    QTest::newRow("quarter") << u"0.25in"_s << true << 0.25;
    QTest::newRow("plain number") << u"2"_s << true << 2.0;
    QTest::newRow("blanks and capitals") << u" .5 IN "_s << true << 0.5;
    // 72 points, 1440 twips and 25.4 millimetres each make exactly one inch.
    QTest::newRow("points") << u"72pt"_s << true << 1.0;
    QTest::newRow("twips") << u"1440tw"_s << true << 1.0;
    QTest::newRow("millimetres") << u"25.4mm"_s << true << 1.0;
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("unknown unit") << u"3ft"_s << false << 0.0;
    QTest::newRow("no number") << u"in"_s << false << 0.0;
}

void TestDocument::lengths()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, inches);
    // ok starts opposite to the expected answer, so the comparison fails if inches() never writes
    // it.
    bool ok = !valid;
    QVERIFY(near(korva::reports::inches(text, &ok), inches));
    QCOMPARE(ok, valid);
}

void TestDocument::textAtPositionInFont()
{
    Document doc;
    doc.setMarginLeft(u"1.0in"_s);
    doc.startDoc();
    // The bold blue font is set after startDoc, and it applies to the next text run.
    doc.setFont(u"Arial"_s, 14, true, QColor(0, 0, 255));
    // With a one-inch left margin, 3.0 in places the title two inches into the printable area.
    doc.setCurrentX(u"3.0in"_s);
    doc.setCurrentY(u"0.35in"_s);
    doc.text(u"TREE WORK ORDER"_s);
    // Read before the font changes, so it is the x just past the title, where the next run must
    // begin.
    const double after = doc.currentX();
    // Giving no colour yields black text, as the check on next.colour requires; the blue does not
    // carry over.
    doc.setFont(u"Arial"_s, 10);
    doc.text(u" continued"_s);
    doc.endDoc();

    const QList<PageItem> runs = doc.pages().at(0).texts();
    QCOMPARE(runs.size(), 2);
    const PageItem &title = runs.at(0);
    QCOMPARE(title.text, u"TREE WORK ORDER"_s);
    QVERIFY(near(title.rect.left(), 3.0));
    // The current y is the top of the run's rectangle, not its baseline; the baseline lies below
    // it.
    QVERIFY(near(title.rect.top(), 0.35));
    QCOMPARE(title.style.fontName, u"Arial"_s);
    QCOMPARE(title.style.size, 14.0);
    QVERIFY(title.style.bold);
    QCOMPARE(title.colour, QColor(0, 0, 255));
    // 14 pt capitals are about 0.15 in high and a line about 0.22 in.
    QVERIFY(title.baseline > title.rect.top() + 0.1 && title.baseline < title.rect.bottom());
    QVERIFY(title.rect.height() > 0.18 && title.rect.height() < 0.26);
    // Arial (Liberation Sans) at 14 pt bold: this title is about 1.9 in long.
    QVERIFY2(title.rect.width() > 1.6 && title.rect.width() < 2.2,
             qPrintable(QString::number(title.rect.width())));

    // Text without a line break leaves the position after it.
    QVERIFY(near(after, title.rect.right()));
    const PageItem &next = runs.at(1);
    QVERIFY(near(next.rect.left(), after));
    // Both runs share one line, so the smaller second run keeps the same top, not the same
    // baseline.
    QVERIFY(near(next.rect.top(), 0.35));
    QVERIFY(!next.style.bold);
    QCOMPARE(next.colour, QColor(Qt::black));
}

void TestDocument::lineBreaks_data()
{
    // rows gives each run's line index counted from the starting y, and rowsAfter gives how many
    // lines down the position ends.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("rows"); // line index of each run
    QTest::addColumn<int>("rowsAfter");   // where the position ends, in lines
    QTest::newRow("CR LF") << u"Priority: 1\r\nRe: Complaint # 12"_s
                           << QStringList{u"Priority: 1"_s, u"Re: Complaint # 12"_s}
                           << QList<int>{0, 1} << 1;
    QTest::newRow("closing break")
        << u"Priority: 1\r\n"_s << QStringList{u"Priority: 1"_s} << QList<int>{0} << 1;
    // The empty line between the two breaks lays no run but still takes a line: A at row 0, B at
    // row 2, and the position ends at row 3.
    QTest::newRow("blank line kept")
        << u"A\r\n\r\nB\r\n"_s << QStringList{u"A"_s, u"B"_s} << QList<int>{0, 2} << 3;
    // A lone LF and a lone CR each break a line as CR LF does; there is no closing break, so the
    // position stays on row 2.
    QTest::newRow("lone LF and CR")
        << u"A\nB\rC"_s << QStringList{u"A"_s, u"B"_s, u"C"_s} << QList<int>{0, 1, 2} << 2;
    // A bare break lays nothing but still moves the position down one line.
    QTest::newRow("only a break") << u"\r\n"_s << QStringList{} << QList<int>{} << 1;
}

void TestDocument::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, rows);
    QFETCH(int, rowsAfter);
    Document doc = startedDocument(10);
    doc.setCurrentX(u"2.0in"_s);
    doc.setCurrentY(u"1.25in"_s);
    // Line height comes from the current font, here Arial 10, and is read before any text so that
    // every expected top can be computed from it.
    const double lh = doc.lineHeight();
    doc.text(text);
    const QList<PageItem> runs = doc.pages().at(0).texts();
    QCOMPARE(runs.size(), lines.size());
    for (int i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs.at(i).text, lines.at(i));
        QVERIFY(near(runs.at(i).rect.top(), 1.25 + rows.at(i) * lh));
        // The first line starts where the position was; the others at the margin.
        QVERIFY(near(runs.at(i).rect.left(), rows.at(i) == 0 ? 2.0 : 1.0));
    }
    // For the closing-break row this is 1.25 + 1 * lh; the breaks themselves move the position,
    // not the runs.
    QVERIFY(near(doc.currentY(), 1.25 + rowsAfter * lh));
    // X returns to the left margin only after a closing break; otherwise it stays after the last
    // run, which this test does not check.
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        QVERIFY(near(doc.currentX(), 1.0));
}

void TestDocument::textWrapsAtRightMargin_data()
{
    QTest::addColumn<double>("startX");
    QTest::newRow("from the left margin") << 1.0;
    QTest::newRow("from the middle of a line") << 5.0;
}

void TestDocument::textWrapsAtRightMargin()
{
    QFETCH(double, startX);
    const QString sentence =
        u"Probable Matches for damaged tree in PELO (Please check correct one if it can be "
        "determined in the field) and a good deal more text so that it must wrap twice over"_s;
    Document doc;
    doc.setMarginLeft(u"1.0in"_s);
    // On Letter paper, 8.5 in wide, a 1.5 in right margin puts the wrap limit at 7.0 in, the bound
    // checked below.
    doc.setMarginRight(u"1.5in"_s);
    doc.setFont(u"Arial"_s, 10);
    doc.startDoc();
    // The double overload takes inches, so 5.0 starts the text four inches into the printable
    // area.
    doc.setCurrentX(startX);
    doc.setCurrentY(u"2in"_s);
    doc.text(sentence + u"\r\n"_s);
    const QList<PageItem> runs = doc.pages().at(0).texts();
    QVERIFY2(runs.size() >= 2, qPrintable(QString::number(runs.size())));
    QStringList words;
    for (int i = 0; i < runs.size(); ++i) {
        const PageItem &run = runs.at(i);
        QVERIFY2(run.rect.right() <= 7.0 + kTolerance, qPrintable(run.text));
        QVERIFY(near(run.rect.left(), i == 0 ? startX : 1.0));
        // Each wrapped line is exactly one line height below the one before it, counted from the
        // starting y of 2 in.
        QVERIFY(near(run.rect.top(), 2.0 + i * doc.lineHeight()));
        // SkipEmptyParts drops empty strings from spaces at either end of a run, so only the words
        // themselves are compared.
        words << run.text.split(u' ', Qt::SkipEmptyParts);
    }
    // Broken at word boundaries: every word whole, none lost.
    QCOMPARE(words, sentence.split(u' '));
}

void TestDocument::longTextRunsOnToNextPage()
{
    Document doc;
    doc.setFont(u"Arial"_s, 10);
    doc.startDoc();
    // At 10 pt, 120 lines cannot fit on one Letter page, so text must move to a second page on its
    // own without any newPage call.
    for (int i = 1; i <= 120; ++i)
        doc.text(u"Line %1\r\n"_s.arg(i));
    doc.endDoc();
    QVERIFY(doc.pageCount() >= 2);
    QStringList all;
    for (const Page &page : doc.pages()) {
        const QList<PageItem> runs = page.texts();
        QVERIFY(!runs.isEmpty());
        // Every page, including those begun by overflow, starts its first run at the top margin.
        QVERIFY(near(runs.first().rect.top(), doc.marginTop()));
        for (const PageItem &run : runs) {
            QVERIFY(run.rect.bottom() <= page.size.height() - doc.marginBottom() + kTolerance);
            all << run.text;
        }
    }
    // The count and the first and last texts together show that no line was dropped or laid twice
    // across the break.
    QCOMPARE(all.size(), 120);
    QCOMPARE(all.constFirst(), u"Line 1"_s);
    QCOMPARE(all.constLast(), u"Line 120"_s);
}

void TestDocument::callsOutsideDocumentLayNothing()
{
    Document doc;
    // Before startDoc, text, boxes and tables are ignored and no page exists.
    doc.text(u"before"_s);
    doc.drawRect(0, 0, 1, 1);
    doc.table(u"<1in"_s, u"A"_s, {{u"x"_s}});
    QCOMPARE(doc.pageCount(), 0);
    doc.startDoc();
    doc.text(u"inside"_s);
    doc.endDoc();
    // After endDoc, text and newPage add neither runs nor pages.
    doc.text(u"after"_s);
    doc.newPage();
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(textsOf(doc.pages().at(0)), QStringList{u"inside"_s});
    QVERIFY(doc.isFinished());
    // A new start forgets the old document.
    doc.startDoc();
    doc.endDoc();
    QCOMPARE(doc.pageCount(), 1);
    QVERIFY(doc.pages().at(0).items.isEmpty());
}

void TestDocument::pageSizeAndOrientation_data()
{
    // Letter unless A4 is set.
    QTest::addColumn<bool>("a4");
    QTest::addColumn<Orientation>("orientation");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("portrait") << false << Orientation::Portrait << QSizeF(8.5, 11);
    QTest::newRow("landscape") << false << Orientation::Landscape << QSizeF(11, 8.5);
    // A4 is 210 by 297 mm, converted to inches by dividing by 25.4; landscape swaps width and
    // height.
    QTest::newRow("A4 portrait") << true << Orientation::Portrait << QSizeF(210 / 25.4, 297 / 25.4);
    QTest::newRow("A4 landscape") << true << Orientation::Landscape
                                  << QSizeF(297 / 25.4, 210 / 25.4);
}

void TestDocument::pageSizeAndOrientation()
{
    QFETCH(bool, a4);
    QFETCH(Orientation, orientation);
    QFETCH(QSizeF, size);
    Document doc;
    doc.setMarginLeft(u".5in"_s);
    if (a4)
        doc.setPaper(QPageSize::A4);
    doc.setOrientation(orientation);
    doc.startDoc();
    // The footer is set after startDoc with an empty middle part, so it lays exactly two runs.
    doc.setFooter(u"left||Page %d"_s);
    doc.endDoc();
    QCOMPARE(doc.pages().at(0).size, size);
    const QList<PageItem> footer = doc.pages().at(0).texts(PageItem::Region::Footer);
    QCOMPARE(footer.size(), 2);
    // The footer ends half an inch above the bottom edge; the right part ends
    // at the right margin, which follows the left one unless set.
    QVERIFY(near(footer.at(1).rect.bottom(), size.height() - 0.5));
    QVERIFY(near(footer.at(1).rect.right(), size.width() - 0.5));
    QVERIFY(near(footer.at(0).rect.left(), 0.5));
}

void TestDocument::headerAndFooterOnEveryPage()
{
    Document withHeader;
    withHeader.setMarginLeft(u"1.0in"_s);
    withHeader.startDoc();
    withHeader.setHeaderFont(u"Arial"_s, 12, true, QColor(0, 0, 255));
    // The empty left and right parts leave only a centre part, and its CR LF splits it into two
    // header lines.
    withHeader.setHeader(u"|Street Summary Report\r\n for dates from  01/01/2026|"_s);
    withHeader.setFooter(u"Printed : 11-Mar-26||Page %d"_s);
    withHeader.newPage();
    withHeader.newPage();
    withHeader.endDoc();
    QCOMPARE(withHeader.pageCount(), 3);
    for (const Page &page : withHeader.pages()) {
        const QList<PageItem> header = page.texts(PageItem::Region::Header);
        QCOMPARE(header.size(), 2);
        QCOMPARE(header.at(0).text, u"Street Summary Report"_s);
        QCOMPARE(header.at(1).text, u" for dates from  01/01/2026"_s);
        QVERIFY(header.at(0).style.bold);
        QCOMPARE(header.at(0).style.size, 12.0);
        QCOMPARE(header.at(0).colour, QColor(0, 0, 255));
        // Centred between the margins, the second line below the first.
        QVERIFY(near(header.at(0).rect.center().x(), 4.25));
        QVERIFY(near(header.at(1).rect.center().x(), 4.25));
        // The header's first line starts half an inch below the top edge.
        QVERIFY(near(header.at(0).rect.top(), 0.5));
        QVERIFY(near(header.at(1).rect.top(), header.at(0).rect.bottom()));

        const QList<PageItem> footer = page.texts(PageItem::Region::Footer);
        QCOMPARE(footer.size(), 2);
        QCOMPARE(footer.at(0).text, u"Printed : 11-Mar-26"_s);
        // page.number counts from 1 and replaces "%d" in the footer's right part.
        QCOMPARE(footer.at(1).text, u"Page %1"_s.arg(page.number));
        QVERIFY(near(footer.at(0).rect.left(), 1.0));
        // The right margin follows the left one, so the right part ends at 8.5 - 1.0 = 7.5 in.
        QVERIFY(near(footer.at(1).rect.right(), 7.5));
    }
}

void TestDocument::headerSetAfterStartApplies()
{
    // Reports start the document first and set the header afterwards.
    Document doc;
    doc.startDoc();
    doc.text(u"body"_s);
    // Three parts split on "|" give left, centre and right runs, and "%d" becomes 1 even though
    // the body was laid first.
    doc.setHeader(u"Left|Centre|Right %d"_s);
    doc.endDoc();
    QCOMPARE(textsOf(doc.pages().at(0), PageItem::Region::Header),
             (QStringList{u"Left"_s, u"Centre"_s, u"Right 1"_s}));
}

void TestDocument::newPageNoticeOnEveryPage()
{
    Document doc;
    doc.setMarginLeft(u"1.0in"_s);
    doc.setFont(u"Arial"_s, 8);
    QList<int> noticed;
    // The notice runs once for each page, the first included, and pageCount already counts the
    // page it is about to fill, so the calls record 1, 2, 3 and so on.
    doc.setNewPageNotice([&noticed](Document &d) {
        noticed << d.pageCount();
        // The notice changes bold and colour for its heading and then restores them, so the body
        // rows that follow stay plain and black.
        d.setFontBold(true);
        d.setTextColor(Qt::blue);
        d.text(QString(10, u' ') + u"STREET NAME"_s + u"\r\n"_s);
        d.setFontBold(false);
        d.setTextColor(Qt::black);
    });
    doc.startDoc();
    for (int i = 0; i < 150; ++i)
        doc.text(u"row %1\r\n"_s.arg(i));
    // An explicit newPage also runs the notice, so even a page with no rows gets its heading.
    doc.newPage();
    doc.endDoc();
    QVERIFY(doc.pageCount() >= 3);
    QCOMPARE(noticed.size(), doc.pageCount());
    for (int i = 0; i < doc.pageCount(); ++i) {
        QCOMPARE(noticed.at(i), i + 1);
        const QList<PageItem> runs = doc.pages().at(i).texts();
        QCOMPARE(runs.first().text, QString(10, u' ') + u"STREET NAME"_s);
        QVERIFY(runs.first().style.bold);
        QCOMPARE(runs.first().colour, QColor(Qt::blue));
        // No header is set, so the notice heading is the first run, at the top margin.
        QVERIFY(near(runs.first().rect.top(), doc.marginTop()));
        if (runs.size() > 1) {
            QVERIFY(!runs.at(1).style.bold);
            QCOMPARE(runs.at(1).colour, QColor(Qt::black));
        }
    }
}

void TestDocument::noticeHeadingsAboveTableRows()
{
    // The street summary: headings from the notice, then a cell table that
    // runs over several pages.
    Document doc;
    doc.setMarginLeft(u"1.0in"_s);
    doc.setFont(u"Arial"_s, 8);
    doc.setNewPageNotice([](Document &d) {
        d.setFontBold(true);
        d.text(u"C O M P L A I N T S\r\nSTREET NAME\r\n"_s);
        d.setFontBold(false);
    });
    doc.startDoc();
    // The table has 150 rows and 2 columns and no caption row, so each row lays exactly two runs.
    Table table(150, 2);
    table.setColumnWidth(0, u"2.5in"_s);
    table.setColumnWidth(1, u".75in"_s);
    for (int row = 0; row < 150; ++row) {
        table.setText(row, 0, u"STREET %1"_s.arg(row));
        table.setText(row, 1, QString::number(row));
    }
    doc.addTable(table);
    doc.endDoc();

    QVERIFY(doc.pageCount() >= 2);
    int rows = 0;
    for (const Page &page : doc.pages()) {
        const QList<PageItem> runs = page.texts();
        QCOMPARE(runs.at(0).text, u"C O M P L A I N T S"_s);
        QCOMPARE(runs.at(1).text, u"STREET NAME"_s);
        QVERIFY(runs.at(2).text.startsWith(u"STREET "_s));
        QVERIFY(runs.at(2).rect.top() > runs.at(1).rect.bottom());
        QVERIFY(!runs.at(2).style.bold);
        // The two notice lines are taken off each page's run count, and the rest are divided by
        // the two cells in each row; the sum must give all 150 rows once.
        rows += int(runs.size() - 2) / 2;
    }
    QCOMPARE(rows, 150);
}

void TestDocument::placedTextAndFills()
{
    // Text placed at a point neither wraps at the right margin nor moves to
    // a new page below the bottom one, and leaves the current position alone.
    Document doc;
    doc.startDoc();
    doc.setFont(u"Arial"_s, 10);
    const QString wide = u"a label that runs well past the right margin of the page"_s;
    // Placed at 10.5 in, below the bottom margin, and running past the right edge, it must still
    // stay on page one as a single unwrapped run.
    doc.textAt(6.0, 10.5, wide);
    // An empty string lays no run, as the single-item comparison below shows.
    doc.textAt(1.0, 1.0, QString());
    // The arguments are two corners, so (3, 2) and (2, 2.5) give the rectangle at x 2, y 2, 1 in
    // wide and 0.5 in high.
    doc.fillRect(3.0, 2.0, 2.0, 2.5, Qt::red);
    // No margins are set, so the starting position is (1.0, 1.0), and neither the placed text nor
    // the fill may change it.
    QCOMPARE(doc.currentX(), 1.0);
    QCOMPARE(doc.currentY(), 1.0);
    doc.endDoc();
    QCOMPARE(doc.pageCount(), 1);
    const Page &page = doc.pages().at(0);
    QCOMPARE(textsOf(page), QStringList{wide});
    const PageItem &text = page.texts().at(0);
    QVERIFY(near(text.rect.left(), 6.0));
    QVERIFY(near(text.rect.top(), 10.5));
    // The run keeps the full width textWidth measures, so it is not clipped at the page edge.
    QVERIFY(near(text.rect.width(), doc.textWidth(wide)));
    QVERIFY(text.rect.right() > doc.pageSize().width());
    const QList<PageItem> fills = itemsOf(page, PageItem::Kind::Fill);
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills.at(0).rect, QRectF(2.0, 2.0, 1.0, 0.5));
    QCOMPARE(fills.at(0).colour, QColor(Qt::red));
    // A fill lays no outline box.
    QVERIFY(itemsOf(page, PageItem::Kind::Box).isEmpty());
}

void TestDocument::boxesAndPictures()
{
    // 192 by 48 pixels at 96 dpi: the dots-per-metre values carry that resolution, so the picture
    // is laid 2 by 0.5 inches.
    QImage image(192, 48, QImage::Format_RGB32); // 2 by 0.5 inches at 96 dpi
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    image.fill(Qt::white);
    QPicture picture;
    {
        QPainter painter(&picture);
        // The rectangle is one logical inch wide and half an inch high, so the picture's bounds
        // are about 1 by 0.5 inches; the looser 0.02 tolerance allows for the pen.
        painter.drawRect(0, 0, picture.logicalDpiX(), picture.logicalDpiY() / 2);
    }
    int painted = 0;
    Document doc;
    doc.startDoc();
    // Like fillRect, drawRect takes two corners, so the box runs from (0.65, 0.65) to (0.9, 0.9).
    doc.drawRect(u"0.65in"_s, u"0.65in"_s, u"0.9in"_s, u"0.9in"_s);
    doc.drawPicture(image, u"5.75in"_s, u"0.25in"_s);
    doc.drawPicture(picture, u"1in"_s, u"2in"_s);
    // drawVector takes x, y, width and height, unlike drawRect; its callback is not run during
    // layout, only when the page is painted.
    doc.drawVector([&painted](QPainter &, const QRectF &) { ++painted; }, u"1in"_s, u"3in"_s,
                   u"2in"_s, u".5in"_s);
    doc.endDoc();

    const Page &page = doc.pages().at(0);
    const QList<PageItem> boxes = itemsOf(page, PageItem::Kind::Box);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).rect, QRectF(QPointF(0.65, 0.65), QPointF(0.9, 0.9)));
    // At 20 twips per point, 25 twips gives a pen 1.25 wide.
    QCOMPARE(boxes.at(0).penWidth, 25.0 / 20.0); // 25 twips
    const QList<PageItem> pictures = itemsOf(page, PageItem::Kind::Picture);
    QCOMPARE(pictures.size(), 3);
    QVERIFY(near(pictures.at(0).rect.left(), 5.75));
    QVERIFY(near(pictures.at(0).rect.top(), 0.25));
    QVERIFY(near(pictures.at(0).rect.width(), 2.0, 0.01));
    QVERIFY(near(pictures.at(0).rect.height(), 0.5, 0.01));
    QVERIFY(near(pictures.at(1).rect.width(), 1.0, 0.02));
    QVERIFY(near(pictures.at(1).rect.height(), 0.5, 0.02));
    QCOMPARE(pictures.at(2).rect, QRectF(1, 3, 2, 0.5));

    // Painting hands vector content its place on the device.
    QImage canvas(850, 1100, QImage::Format_RGB32);
    QPainter painter(&canvas);
    paintPage(painter, page, QRectF(0, 0, 850, 1100));
    // paintPage runs the vector callback exactly once for this page.
    QCOMPARE(painted, 1);
}

void TestDocument::tableFromRecords()
{
    Document doc = startedDocument(8);
    doc.setCurrentY(u"1.5in"_s);
    // In the format, ^ centres, < aligns left and > aligns right, + lets a column wrap, and the
    // widths .75 + 1.75 + .5 make 3.0 in; a fourth field has no column and is dropped, and a
    // record with only two fields leaves its third cell empty.
    doc.table(u"^+.75in|<+1.75in|>.5in"_s, u"WO #|Street|Addr #"_s,
              {{u"57"_s, u"ELM ST"_s, u"12"_s, u"hidden field"_s}, {u"58"_s, u"OAK AVE"_s}});
    doc.endDoc();

    const Page &page = doc.pages().at(0);
    const QStringList texts = textsOf(page);
    QCOMPARE(texts, (QStringList{u"WO #"_s, u"Street"_s, u"Addr #"_s, u"57"_s, u"ELM ST"_s, u"12"_s,
                                 u"58"_s, u"OAK AVE"_s}));
    const QList<PageItem> runs = page.texts();
    // Columns from the left margin at their widths; each cell's alignment.
    QVERIFY(near(runs.at(3).rect.center().x(), 1.0 + 0.75 / 2));              // centred
    // The second column starts at 1.75 in, and the text is inset a little from the column edge.
    QVERIFY(runs.at(4).rect.left() > 1.75 && runs.at(4).rect.left() < 1.8);   // left
    // The third column ends at 1.0 + 3.0 = 4.0 in, and right-aligned text stops just short of that
    // edge.
    QVERIFY(runs.at(5).rect.right() < 4.0 && runs.at(5).rect.right() > 3.95); // right
    // The header row sits at the position, shaded light grey, the rows below.
    QVERIFY(runs.at(0).rect.top() > 1.5 && runs.at(0).rect.top() < 1.55);
    QVERIFY(runs.at(3).rect.top() > runs.at(0).rect.bottom());
    QVERIFY(runs.at(6).rect.top() > runs.at(3).rect.bottom());
    const QList<PageItem> fills = itemsOf(page, PageItem::Kind::Fill);
    // Only the three caption cells are shaded, and their widths add up to the table's 3.0 in.
    QCOMPARE(fills.size(), 3);
    double shadedWidth = 0;
    for (const PageItem &fill : fills) {
        QCOMPARE(fill.colour, QColor(224, 224, 224));
        QVERIFY(near(fill.rect.top(), 1.5));
        shadedWidth += fill.rect.width();
    }
    QVERIFY(near(shadedWidth, 3.0));
    // Every cell is outlined; the position ends below the table.
    QCOMPARE(itemsOf(page, PageItem::Kind::Box).size(), 9);
    QVERIFY(near(doc.currentX(), 1.0));
    QVERIFY(doc.currentY() > runs.at(7).rect.bottom());
}

void TestDocument::tableColumnsWrapOrCut_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("wraps");
    // Both columns are 1 in wide from the default one-inch margin, so the first column spans 1 to
    // 2 in and the second 2 to 3 in.
    QTest::newRow("+ column wraps and the row grows") << u"<+1in|<1in"_s << true;
    QTest::newRow("plain column cuts with an ellipsis") << u"<1in|<1in"_s << false;
}

void TestDocument::tableColumnsWrapOrCut()
{
    QFETCH(QString, format);
    QFETCH(bool, wraps);
    const QString longText = u"Large limb hanging over the sidewalk near the school"_s;
    Document doc;
    doc.setFont(u"Arial"_s, 8);
    doc.startDoc();
    doc.table(format, u"Description|Next"_s, {{longText, u"x"_s}, {u"short"_s, u"y"_s}});
    doc.endDoc();
    const QList<PageItem> runs = doc.pages().at(0).texts();
    QStringList firstColumn;
    for (const PageItem &run : runs) {
        // Collects the first column's runs, leaving out the caption and the second record's cell.
        if (run.rect.left() < 2.0 && run.text != u"Description" && run.text != u"short")
            firstColumn << run.text;
        // No run may cross its own column's right edge, whether it wraps or is cut.
        QVERIFY2(run.rect.right() <= (run.rect.left() < 2.0 ? 2.0 : 3.0), qPrintable(run.text));
    }
    const PageItem *next = doc.pages().at(0).findText(u"short"_s);
    QVERIFY(next);
    const double lh = doc.lineHeight();
    if (wraps) {
        QVERIFY(firstColumn.size() >= 3);
        QCOMPARE(firstColumn.join(u' '), longText);
        // The next row starts below every line of the grown row.
        QVERIFY(next->rect.top() > runs.at(2).rect.top() + firstColumn.size() * lh - kTolerance);
    } else {
        QCOMPARE(firstColumn.size(), 1);
        // A cut cell ends in U+2026, the horizontal ellipsis, and the text before it must be the
        // start of the original.
        QVERIFY(firstColumn.at(0).endsWith(QChar(0x2026)));
        QVERIFY(longText.startsWith(firstColumn.at(0).chopped(1)));
        // An unwrapped row is one line tall, so the next row starts less than two lines below it.
        QVERIFY(next->rect.top() < runs.at(2).rect.top() + 2 * lh);
    }
}

void TestDocument::tableHeaderRepeatsAfterPageBreak()
{
    Document doc;
    doc.setMarginLeft(u".5in"_s);
    doc.setOrientation(Orientation::Landscape);
    doc.setFont(u"Arial"_s, 8);
    doc.startDoc();
    doc.setFooter(u"||Page %d"_s);
    QList<QStringList> records;
    // 200 records at 8 pt cannot fit on one landscape page, whose height is 8.5 in.
    for (int i = 1; i <= 200; ++i)
        records << QStringList{QString::number(i), u"MAIN ST"_s};
    doc.table(u"^+.75in|<+1.5in"_s, u"Complaint #|Street"_s, records);
    doc.endDoc();

    QVERIFY(doc.pageCount() >= 3);
    QStringList numbers;
    for (const Page &page : doc.pages()) {
        const QList<PageItem> runs = page.texts();
        QCOMPARE(runs.at(0).text, u"Complaint #"_s);
        QCOMPARE(runs.at(1).text, u"Street"_s);
        // The 0.05 tolerance allows for the cell inset; the caption row repeats at the top of each
        // page.
        QVERIFY(near(runs.at(0).rect.top(), doc.marginTop(), 0.05));
        // Runs alternate number and street after the two captions, so stepping by 2 collects the
        // number column.
        for (qsizetype i = 2; i < runs.size(); i += 2) {
            numbers << runs.at(i).text;
            QVERIFY(runs.at(i).rect.bottom() <= 8.5 - doc.marginBottom() + kTolerance);
        }
        // The header row's shade repeats too.
        QCOMPARE(itemsOf(page, PageItem::Kind::Fill).size(), 2);
    }
    // Every row once, in order.
    QStringList expected;
    for (int i = 1; i <= 200; ++i)
        expected << QString::number(i);
    QCOMPARE(numbers, expected);
}

void TestDocument::tableRowTallerThanPage()
{
    QStringList words;
    // 1500 words in a 1.5 in wrapping column make a single row taller than a page, so that row
    // itself must be split across pages.
    for (int i = 0; i < 1500; ++i)
        words << u"word%1"_s.arg(i);
    Document doc;
    doc.setFont(u"Arial"_s, 10);
    doc.startDoc();
    doc.table(u"<+1.5in|<1in"_s, u"Note|Other"_s, {{words.join(u' '), u"x"_s}, {u"after"_s}});
    doc.endDoc();
    QVERIFY(doc.pageCount() >= 2);
    QStringList seen;
    for (const Page &page : doc.pages()) {
        for (const PageItem &run : page.texts()) {
            QVERIFY(run.rect.bottom() <= 11 - doc.marginBottom() + kTolerance);
            if (run.text.startsWith(u"word"))
                seen << run.text.split(u' ');
        }
    }
    // Every word appears once and in order across all pages.
    QCOMPARE(seen, words);
    QVERIFY(doc.pages().constLast().findText(u"after"_s));
}

void TestDocument::tableDoesNotLeaveHeaderAlone()
{
    Document doc;
    doc.setFont(u"Arial"_s, 10);
    doc.startDoc();
    // Leaves room for about one and a half lines above the bottom margin: enough for the caption
    // row but not for the row beneath it.
    doc.setCurrentY(11 - doc.marginBottom() - doc.lineHeight() * 1.5);
    doc.table(u"<1in"_s, u"Caption"_s, {{u"row"_s}});
    doc.endDoc();
    QCOMPARE(doc.pageCount(), 2);
    QVERIFY(doc.pages().at(0).texts().isEmpty());
    // The whole table moves to page two, leaving page one without text, instead of stranding the
    // captions alone.
    QCOMPARE(textsOf(doc.pages().at(1)), (QStringList{u"Caption"_s, u"row"_s}));
}

void TestDocument::cellTable()
{
    Document doc = startedDocument(8);
    // Two rows and three columns; column widths of 2.5, .75 and .75 in from the one-inch margin
    // give edges at 3.5, 4.25 and 5.0 in.
    Table table(2, 3);
    table.setColumnWidth(0, u"2.5in"_s);
    for (int column = 1; column < 3; ++column) {
        table.setColumnWidth(column, u".75in"_s);
        // AllRows applies the alignment to every row of the column; the single cell set below
        // overrides it.
        table.setAlignment(Table::AllRows, column, CountAlignment);
    }
    // The cell in row 1, column 2 is centred, so "3" sits at 4.25 + 0.75 / 2 = 4.625 in.
    table.setAlignment(1, 2, Align::Center);
    table.setText(0, 0, u"ELM ST"_s);
    table.setText(0, 1, u"7"_s);
    table.setText(0, 2, u"12345"_s);
    table.setText(1, 0, u"OAK AVE"_s);
    table.setText(1, 1, u"0"_s);
    table.setText(1, 2, u"3"_s);
    doc.addTable(table);

    Table totals(1, 3);
    // The double overload takes inches, matching the street table's widths so that the columns
    // line up.
    totals.setColumnWidth(0, 2.5);
    totals.setColumnWidth(1, 0.75);
    totals.setColumnWidth(2, 0.75);
    for (int column = 0; column < 3; ++column)
        totals.setBackground(Table::AllRows, column, QColor(224, 224, 224));
    totals.setText(0, 0, u"Total for 2 Streets"_s);
    doc.addTable(totals);
    doc.endDoc();

    const Page &page = doc.pages().at(0);
    const PageItem *seven = exactText(page, u"7"_s);
    const PageItem *big = exactText(page, u"12345"_s);
    const PageItem *three = exactText(page, u"3"_s);
    QVERIFY(seven && big && three);
    // Counts end near their column's right edge; a cell may differ.
    QVERIFY(seven->rect.right() < 4.25 && seven->rect.right() > 4.2);
    QVERIFY(big->rect.right() < 5.0 && big->rect.right() > 4.95);
    QVERIFY(near(three->rect.center().x(), 4.625));
    // Only the totals row is shaded, across its three cells.
    const QList<PageItem> fills = itemsOf(page, PageItem::Kind::Fill);
    QCOMPARE(fills.size(), 3);
    const PageItem *total = page.findText(u"Total for 2 Streets"_s);
    QVERIFY(total);
    for (const PageItem &fill : fills)
        QVERIFY(fill.rect.contains(QPointF(fill.rect.center().x(), total->baseline)));
    // The totals table follows straight below the street table.
    QVERIFY(total->rect.top() > three->rect.bottom());
}

void TestDocument::richTextFlowsOverPages()
{
    QTextDocument note;
    QTextCursor cursor(&note);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(u"Urgent:"_s, bold);
    cursor.insertText(u" prune the lower limbs."_s, QTextCharFormat());
    // QTextCursor turns each "\n" into a new paragraph, giving 80 wrapping paragraphs that cannot
    // fit below 5.5 in.
    for (int i = 1; i <= 80; ++i)
        cursor.insertText(u"\nParagraph %1 of the note, long enough to wrap at least once "
                          "within the margins of the printed page."_s.arg(i));

    Document doc = startedDocument(10);
    doc.setCurrentY(u"5.5in"_s);
    doc.richText(note);
    doc.text(u"end"_s);
    doc.endDoc();

    QVERIFY(doc.pageCount() >= 2);
    const QList<PageItem> first = doc.pages().at(0).texts();
    QCOMPARE(first.at(0).text, u"Urgent:"_s);
    QVERIFY(first.at(0).style.bold);
    QCOMPARE(first.at(0).style.size, 10.0); // the note's text takes the current size
    QVERIFY(near(first.at(0).rect.left(), 1.0));
    QVERIFY(near(first.at(0).rect.top(), 5.5));
    QCOMPARE(first.at(1).text, u" prune the lower limbs."_s);
    QVERIFY(!first.at(1).style.bold);
    // The second run continues on the same line from the end of the bold one, within a hundredth
    // of an inch.
    QVERIFY(near(first.at(1).rect.left(), first.at(0).rect.right(), 0.01));

    QString text;
    for (const Page &page : doc.pages()) {
        const QList<PageItem> runs = page.texts();
        // Every page after the first resumes the note at the top margin.
        if (page.number > 1)
            QVERIFY(near(runs.first().rect.top(), doc.marginTop()));
        for (const PageItem &run : runs) {
            QVERIFY(run.rect.left() >= 1.0 - kTolerance);
            QVERIFY2(run.rect.right() <= 7.5 + 0.01, qPrintable(run.text));
            // With no margins set, the bottom margin sits 1 in above the bottom of Letter paper,
            // at 10.0 in.
            QVERIFY(run.rect.bottom() <= 10.0 + kTolerance);
            text += run.text + u' ';
        }
    }
    // Each paragraph's opening words must appear somewhere across the pages.
    for (int i = 1; i <= 80; ++i)
        QVERIFY2(text.contains(u"Paragraph %1 of the note"_s.arg(i)),
                 qPrintable(QString::number(i)));
    // What follows the note starts below it.
    const PageItem *end = doc.pages().constLast().findText(u"end"_s);
    QVERIFY(end);
    // The text after the note starts at the left margin of a new line.
    QVERIFY(near(end->rect.left(), 1.0));
}

void TestDocument::pdfHoldsTextAndPages()
{
    if (!havePdfTools())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"report.pdf"_s);
    QString error;
    // threePages gives three pages, each with a body line and a two-part footer.
    QVERIFY2(writePdf(threePages(), path, &error), qPrintable(error));
    // pdfPages gives one string per page of the PDF.
    const QStringList pages = pdfPages(path);
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(pages.at(i).contains(u"Body of page %1"_s.arg(i + 1)), qPrintable(pages.at(i)));
        QVERIFY(pages.at(i).contains(u"Page %1"_s.arg(i + 1)));
        QVERIFY(pages.at(i).contains(u"Printed : 11-Mar-26"_s));
    }
    // Nothing is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"report.pdf"_s});
}

void TestDocument::pdfCarriesPaperAndTitle_data()
{
    QTest::addColumn<bool>("a4");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("shownTitle");
    QTest::newRow("Letter, the file's name")
        << false << QString() << u"612 x 792 pts (letter)"_s << u"sheet"_s;
    QTest::newRow("A4, a title") << true << u"KORVA dashboard"_s << u"595 x 842 pts (A4)"_s
                                 << u"KORVA dashboard"_s;
}

void TestDocument::pdfCarriesPaperAndTitle()
{
    QFETCH(bool, a4);
    QFETCH(QString, title);
    QFETCH(QString, paper);
    QFETCH(QString, shownTitle);
    if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
        QSKIP("pdfinfo is not installed");
    Document doc;
    if (a4)
        doc.setPaper(QPageSize::A4);
    doc.setTitle(title);
    doc.startDoc();
    doc.text(u"Body"_s);
    doc.endDoc();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sheet.pdf"_s);
    QString error;
    QVERIFY2(writePdf(doc, path, &error), qPrintable(error));
    QProcess info;
    info.start(u"pdfinfo"_s, {path});
    QVERIFY(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(QRegularExpression(u"Page size:\\s+"_s + QRegularExpression::escape(paper))
                 .match(out)
                 .hasMatch(),
             qPrintable(out));
    // The closing newline stops a longer title that merely starts with the expected one from
    // matching.
    QVERIFY2(QRegularExpression(u"Title:\\s+"_s + QRegularExpression::escape(shownTitle) + u'\n')
                 .match(out)
                 .hasMatch(),
             qPrintable(out));
}

void TestDocument::pdfRepeatedTextsKeepPlaceAndFont()
{
    // A PDF draws a text it has drawn before from the glyphs it found then,
    // and a row's texts as one: every copy still lands where the layout put
    // it, in its own font.
    if (!havePdfTools())
        QSKIP("pdftotext is not installed");
    Document doc;
    doc.startDoc();
    doc.setFont(u"Arial"_s, 8);
    Table table(30, 3);
    for (int row = 0; row < table.rowCount(); ++row) {
        table.setText(row, 0, u"ELM"_s);
        // Two of every three rows show the same date and the third shows OAK, so identical texts
        // repeat many times on the page.
        table.setText(row, 1, row % 3 ? u"10/05/2026"_s : u"OAK"_s);
        table.setText(row, 2, u"ELM"_s);
    }
    table.setColumnAlignment(1, Align::Center);
    table.setColumnAlignment(2, Align::Right);
    // Shaded captions and a shaded column: the cells' texts are drawn
    // together, past the boxes and fills around them.
    table.setHeader({u"Species"_s, u"Date"_s, u"Kind"_s});
    table.setBackground(Table::AllRows, 1, QColor(255, 255, 200));
    doc.addTable(table);
    // Four font sizes, bold above 10 pt, repeat the same words; the x of each date shifts with the
    // size, 2.0 + size / 10 inches.
    for (const double size : {12.0, 8.0, 12.0, 10.0}) {
        doc.setFont(u"Arial"_s, size, size > 10);
        doc.text(u"ELM\r\nOAK\r\n"_s);
        doc.setCurrentX(2.0 + size / 10);
        doc.text(u"10/05/2026\r\n"_s);
    }
    doc.endDoc();
    QCOMPARE(doc.pageCount(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"repeated.pdf"_s);
    QString error;
    QVERIFY2(writePdf(doc, path, &error), qPrintable(error));
    const QList<QList<PdfWord>> pages = pdfWords(path);
    QCOMPARE(pages.size(), 1);
    QList<PdfWord> words = pages.constFirst();
    QList<PageItem> runs = doc.pages().constFirst().texts();
    // Both in reading order: by line, then from the left.
    std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        return std::pair(qRound(a.box.top() * 10), a.box.left()) <
               std::pair(qRound(b.box.top() * 10), b.box.left());
    });
    // 720 steps per inch are also tenths of a point, so both lists sort on the same grid and pair
    // up index by index.
    std::sort(runs.begin(), runs.end(), [](const PageItem &a, const PageItem &b) {
        return std::pair(qRound(a.rect.top() * 720), a.rect.left()) <
               std::pair(qRound(b.rect.top() * 720), b.rect.left());
    });
    // Every laid text here is a single word with no spaces, so each run must match one word
    // pdftotext reports.
    QCOMPARE(words.size(), runs.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfWord &word = words.at(i);
        // Converts the run's rectangle from inches to points, 72 per inch, the unit pdftotext
        // uses.
        const QRectF laid(runs.at(i).rect.topLeft() * 72, runs.at(i).rect.size() * 72);
        const QString where =
            u"%1 at %2,%3 (laid out at %4,%5, %6 wide; drawn %7 wide)"_s.arg(word.text)
                .arg(word.box.left())
                .arg(word.box.top())
                .arg(laid.left())
                .arg(laid.top())
                .arg(laid.width())
                .arg(word.box.width());
        QCOMPARE(word.text, runs.at(i).text);
        QVERIFY2(near(word.box.left(), laid.left(), 0.2), qPrintable(where));
        QVERIFY2(near(word.box.right(), laid.right(), 0.2), qPrintable(where));
        QVERIFY2(near(word.box.top(), laid.top(), 0.5), qPrintable(where));
    }
}

void TestDocument::pdfWriteFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("failure");
    // reason follows "could not be written: " in the message; FOLDER is replaced below by the
    // folder's absolute path.
    QTest::addColumn<QString>("reason"); // after "could not be written: "; FOLDER its folder
    QTest::newRow("folder that cannot be written")
        << u"read-only folder"_s << u"the folder FOLDER is read-only."_s;
    QTest::newRow("disk full while writing") << u"full disk"_s << u"the disk is full."_s;
    QTest::newRow("file size limit")
        << u"file size limit"_s << u"not every byte reached the disk ("_s;
    QTest::newRow("folder that does not exist")
        << u"missing folder"_s << u"the folder FOLDER does not exist."_s;
    QTest::newRow("name of a folder") << u"folder"_s << u"it is a folder, not a file name."_s;
}

void TestDocument::pdfWriteFailureKeepsOldFile()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    std::optional<korva::test::SmallDisk> disk;
    if (failure == u"full disk") {
        // A 256 KiB small disk holds the directory for the full-disk row, so that filling it is
        // possible.
        disk.emplace(dir.path(), 256 * 1024);
        KORVA_REQUIRE_MEDIUM(*disk);
    }
    QString path = dir.filePath(u"report.pdf"_s);
    // Written before the failing write; the test then demands that these exact bytes remain.
    const QByteArray old = "%PDF-1.4 the report of last week";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const Document doc = threePages();
    PdfError error;
    bool written = true;
    if (failure == u"read-only folder") {
        korva::test::ReadOnlyMedium medium(dir.path());
        KORVA_REQUIRE_MEDIUM(medium);
        written = writePdf(doc, path, &error);
    } else if (failure == u"full disk") {
        QVERIFY(disk->fill());
        written = writePdf(doc, path, &error);
        // The filler file is removed, so that the file list below holds only the report.
        QVERIFY(QFile::remove(dir.filePath(u"filler"_s)));
    } else if (failure == u"file size limit") {
        // The system refuses to let any file grow past 1000 bytes.
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // With SIGXFSZ ignored, passing the limit makes the write fail with an error instead of
        // killing the test process.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // The soft limit is set to 1000 bytes, while the hard limit is kept as it was.
        small.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &small);
        written = writePdf(doc, path, &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit and the handler are both restored, so later rows and tests can write freely.
        std::signal(SIGXFSZ, oldHandler);
    } else if (failure == u"missing folder") {
        // The parent folder does not exist, and the write must leave nothing at that path.
        path = dir.filePath(u"no such folder/report.pdf"_s);
        written = writePdf(doc, path, &error);
        QVERIFY(!QFile::exists(path));
    } else {
        // A folder takes the file name, so the target path is a folder rather than a file.
        QVERIFY(QDir(dir.path()).mkdir(u"report folder.pdf"_s));
        path = dir.filePath(u"report folder.pdf"_s);
        written = writePdf(doc, path, &error);
    }
    QVERIFY(!written);
    // What happened to which file, and why, in words: no error number.
    const QString expected =
        u"The PDF file %1 could not be written: "_s.arg(QDir::toNativeSeparators(path)) +
        reason.replace(u"FOLDER"_s, QFileInfo(path).absolutePath());
    QVERIFY2(error.description.startsWith(expected), qPrintable(error.description));
    QVERIFY2(!error.description.contains(u"(error"_s), qPrintable(error.description));
    // The file that was there is as it was, and no partial file is left.
    QCOMPARE(readAll(dir.filePath(u"report.pdf"_s)), old);
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // QDir::Files leaves out folders, so the folder in the last row does not count, and no
    // temporary or partial file may remain.
    QCOMPARE(files, QStringList{u"report.pdf"_s});
}

void TestDocument::printsSelectedPages()
{
    if (!havePdfTools())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"printed.pdf"_s);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Only pages 2 and 3 of the three are selected.
    printer.setPageRanges(QPageRanges::fromString(u"2-3"_s));
    QList<int> announced;
    // The callback receives each printed page's number and a total; it answers true only when the
    // total is 2, the number of pages in the range.
    const bool printed = printDocument(threePages(), printer, [&](int number, int, int total) {
        announced << number;
        return total == 2;
    });
    QVERIFY(printed);
    // Only the selected pages are announced, in order.
    QCOMPARE(announced, (QList<int>{2, 3}));
    const QStringList pages = pdfPages(path);
    // The output holds just the two selected pages, in their original order.
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(0).contains(u"Body of page 2"_s));
    QVERIFY(pages.at(1).contains(u"Page 3"_s));
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"

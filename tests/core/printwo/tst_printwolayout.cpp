// The printed work order as laid out on the document surface: every item of
// the form at its place and in its font, read from the laid-out pages.
#include "printwosupport.h"
#include "workordersupport.h"

#include "data/database.h"
#include "printwo/workorderform.h"

#include <QTextLayout>
#include <QtTest>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace korva;
using reports::PageItem;

namespace {

// "Next line": the item starts where the line of the item before it ends.
constexpr double kNextLine = -1;

const QString kFixtureNote = u"Urgent: prune the lower limbs over the sidewalk."_s;

QVariantMap fixtureColumns()
{
    return {{u"ComplaintNumber"_s, u"41"_s},
            {u"Street"_s, u"MAIN ST"_s},
            {u"Address_Num"_s, u"12"_s},
            {u"NMI"_s, u"ELM ST"_s},
            {u"Priority"_s, u"2"_s},
            {u"CrewCode"_s, 7},
            {u"StartDate"_s, u"2026-03-02 00:00:00"_s},
            {u"Duration"_s, 2},
            {u"NumberStaff"_s, 3},
            {u"Chipper"_s, 1},
            {u"OverheadWire"_s, 1},
            {u"DumpTruck"_s, 1},
            {u"Prune"_s, 1},
            {u"StumpGrind"_s, 1},
            {u"OtherTask2"_s, 1},
            {u"PELO_IDs"_s, u"17, 18,19"_s},
            {u"WO_Note"_s, test::rtfNote({kFixtureNote})}};
}

// Trees 17 to 19 on MAIN ST; 19's species has no common name on file.
void fixtureInventory(const test::DataFolder &data)
{
    test::makeInventory(data,
                        {{u"17"_s, u"main st"_s, u"12"_s, u"ACRU"_s, 14},
                         {u"18"_s, u"Main St"_s, u"12"_s, u"QURU"_s, 22.5},
                         {u"19"_s, u"MAIN ST"_s, u"14"_s, u"ZZZZ"_s, 8},
                         {u"O'17"_s, u"O'BRIEN WAY"_s, u"3"_s, u"ACRU"_s, 30}},
                        {{u"ACRU"_s, u"red maple"_s}, {u"QURU"_s, u"Northern Red Oak"_s}});
}

// A short signature of an item, for checking the order things are laid out in.
QString signature(const PageItem &item)
{
    switch (item.kind) {
    case PageItem::Kind::Picture: return u"picture"_s;
    case PageItem::Kind::Box: return u"box"_s;
    case PageItem::Kind::Fill: return u"fill"_s;
    case PageItem::Kind::Text: return item.text;
    }
    return {};
}

QList<PageItem> textsOfSize(const reports::Page &page, double size)
{
    QList<PageItem> found;
    for (const PageItem &item : page.texts())
        if (item.style.size == size)
            found << item;
    return found;
}

// Where each cursor position of a text run is drawn: its x in a line laid out
// as the page painter draws the run (a left-to-right line in the run's font).
QList<double> drawnAt(const PageItem &item)
{
    QTextLayout layout(item.text, item.style.font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    QList<double> at;
    for (int i = 0; i <= item.text.size(); ++i)
        at << line.cursorToX(i);
    return at;
}

// Whether the run ends in the words, drawn left to right and right of
// everything before them.
bool endsReadingLeftToRight(const PageItem &item, const QString &words)
{
    if (!item.text.endsWith(words))
        return false;
    const QList<double> at = drawnAt(item);
    const qsizetype from = item.text.size() - words.size();
    for (qsizetype i = from; i < item.text.size(); ++i) {
        if (!(at.at(i) < at.at(i + 1)))
            return false;
    }
    for (qsizetype i = 0; i < from; ++i) {
        if (at.at(i) > at.at(from) + 1e-6)
            return false;
    }
    return true;
}

// The text without bidirectional controls, paragraph separators as blanks.
QString withoutControls(QString text)
{
    for (char16_t c :
         {0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069})
        text.remove(QChar(c));
    text.replace(QChar(0x2029), u' ');
    return text;
}

} // namespace

class TestPrintWOLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void itemAtItsPlaceInItsFont_data();
    void itemAtItsPlaceInItsFont();
    void itemsInFormOrder();
    void boxesAndBarcode();
    void noteIsFormatted();

    void checkCompletedSizeAlongARun();
    void pagesInListOrder();
    void estimatedTime_data();
    void estimatedTime();
    void emptyValuesPrintAsNothing();

    void probableMatches_data();
    void probableMatches();
    void longMatchStaysInItsColumn_data();
    void longMatchStaysInItsColumn();
    void inventoryUnavailable_data();
    void inventoryUnavailable();
    void failedTreeLookUpIsNotNoInfo();

    void missingWorkOrderDoesNotStopTheRun();
    void crewMarks_data();
    void crewMarks();
    void notesRunOntoFurtherPages();
    void unreadableDatabaseFails();
    void storedTextCannotTurnTheFormsWords_data();
    void storedTextCannotTurnTheFormsWords();

private:
    std::unique_ptr<test::Fixture> m_fixture;
    test::Printed m_printed;
    int m_number = 0;
};

void TestPrintWOLayout::initTestCase()
{
    m_fixture = std::make_unique<test::Fixture>();
    test::addCrews(m_fixture->data());
    fixtureInventory(m_fixture->data());
    m_number = int(test::workOrder(m_fixture->data(), fixtureColumns()));
    m_printed = test::printWorkOrders(m_fixture->data(), {m_number});
    QVERIFY(m_printed.inventory);
    QCOMPARE(m_printed.outcome, printwo::PrintOutcome::Printed);
    QVERIFY(m_printed.document->isFinished());
    QCOMPARE(m_printed.document->pageCount(), 1);
}

void TestPrintWOLayout::cleanupTestCase()
{
    m_printed = {};
    m_fixture.reset();
}

void TestPrintWOLayout::itemAtItsPlaceInItsFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y"); // kNextLine: below the text of "after"
    QTest::addColumn<QString>("after");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");

    auto row = [](const QString &text, double x, double y, double size, bool bold,
                  const QString &after = {}) {
        QTest::newRow(qPrintable(text)) << text << x << y << after << size << bold;
    };
    row(u"Check when All Items Completed"_s, 1.01, 0.75, 9, false);
    row(u"TREE WORK ORDER"_s, 3.0, 0.35, 14, true);
    row(u"WO #: 1"_s, 1.0, 1.0, 10, false);
    row(u"Date Issued/Printed: 03/11/2026"_s, 1.0, 1.25, 10, false);
    row(u"Priority: 2 - Medium"_s, 1.0, kNextLine, 10, false, u"Date Issued/Printed: 03/11/2026"_s);
    row(u"Re: Complaint # 41"_s, 1.0, kNextLine, 10, false, u"Priority: 2 - Medium"_s);
    row(u"Estimated Start Date :  Mon, 03/02/2026"_s, 4.85, 0.85, 10, true);
    row(u" # Work Days : 2"_s, 4.85, kNextLine, 10, true,
        u"Estimated Start Date :  Mon, 03/02/2026"_s);
    row(u" # Staff Needed : 3"_s, 4.85, kNextLine, 10, true, u" # Work Days : 2"_s);
    row(u" Estimated Time (days) : 6"_s, 4.85, kNextLine, 10, true, u" # Staff Needed : 3"_s);
    row(u"Actual Time : __________"_s, 4.85, kNextLine, 10, true, u" Estimated Time (days) : 6"_s);
    row(u"Location of Damaged Tree : 12 MAIN ST"_s, 1.0, 1.85, 10, true);
    row(u"Nearest Major Intersection : ELM ST"_s, 1.0, kNextLine, 10, true,
        u"Location of Damaged Tree : 12 MAIN ST"_s);
    row(u"Assigned Crew : 7-Tree Crew A"_s, 1.0, 2.25, 10, false);

    row(u"Chipper : Yes"_s, 0.75, 2.75, 10, false);
    row(u"Police Detail : No"_s, 2.25, 2.75, 10, false);
    row(u"Crew : No"_s, 0.75, 2.90, 10, false);
    row(u"Overhead Electric Wire : Yes"_s, 2.25, 2.90, 10, false);
    row(u"Stump Grinder : No"_s, 0.75, 3.05, 10, false);
    row(u"Overhead - Other : No"_s, 2.25, 3.05, 10, false);
    row(u"Dump Truck : Yes"_s, 0.75, 3.2, 10, false);
    row(u"Contract (See NOTE) : No"_s, 2.25, 3.2, 10, false);
    row(u"Aerial Lift : No"_s, 0.75, 3.35, 10, false);
    row(u"Other (See NOTE) : No"_s, 2.25, 3.35, 10, false);

    row(u"Prune : Yes"_s, 4.75, 2.75, 10, false);
    row(u"Fertilize : No"_s, 6.0, 2.75, 10, false);
    row(u"Remove : No"_s, 4.75, 2.90, 10, false);
    row(u"Mulch : No"_s, 6.0, 2.90, 10, false);
    row(u"Plant : No"_s, 4.75, 3.05, 10, false);
    row(u"Other1 (see Note) : No"_s, 6.0, 3.05, 10, false);
    row(u"Stump Grind : Yes"_s, 4.75, 3.2, 10, false);
    row(u"Other2 (See NOTE) : Yes"_s, 6.0, 3.2, 10, false);
    row(u"Cable/Brace : No"_s, 4.75, 3.35, 10, false);

    row(u"Probable Matches for damaged tree in PELO (Please check correct one if it can be "
        "determined in the field)"_s,
        0.5, 3.8, 10, false);
    row(u"17 (12 MAIN ST), ACRU-RED MAPLE, (DBH= 14)"_s, 0.8, 4.1, 7, false);
    row(u"18 (12 MAIN ST), QURU-NORTHERN RED OAK, (DBH= 22.5)"_s, 0.8, 4.3, 7, false);
    // A species without a common name on file still shows its tree.
    row(u"19 (14 MAIN ST), ZZZZ-, (DBH= 8)"_s, 0.8, 4.5, 7, false);

    row(u"-----------------   NOTES/JOB DESCRIPTION -----------------"_s, 1.0, 5.25, 12, false);
    row(u"Urgent:"_s, 1.0, kNextLine, 10, true,
        u"-----------------   NOTES/JOB DESCRIPTION -----------------"_s);
}

void TestPrintWOLayout::itemAtItsPlaceInItsFont()
{
    QFETCH(QString, text);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, after);
    QFETCH(double, size);
    QFETCH(bool, bold);

    const reports::Page &page = m_printed.page(0);
    const QList<PageItem> found = test::textsEqual(page, text);
    QVERIFY2(found.size() == 1, qPrintable(page.allText()));
    const PageItem &item = found.first();
    if (y == kNextLine) {
        const QList<PageItem> before = test::textsEqual(page, after);
        QCOMPARE(before.size(), 1);
        y = before.first().rect.bottom();
    }
    QVERIFY2(test::near(item.rect.left(), x), qPrintable(QString::number(item.rect.left())));
    QVERIFY2(test::near(item.rect.top(), y), qPrintable(QString::number(item.rect.top())));
    QCOMPARE(item.style.fontName, u"Arial"_s);
    QCOMPARE(item.style.size, size);
    QCOMPARE(item.style.bold, bold);
    QVERIFY(!item.style.italic);
    // Nothing wraps or runs past the page's printable width.
    QVERIFY(item.rect.right() <= 8.25);
}

void TestPrintWOLayout::itemsInFormOrder()
{
    QStringList laidOut;
    for (const PageItem &item : m_printed.page(0).items)
        laidOut << signature(item);
    const QStringList expected = {
        u"picture"_s,
        u"box"_s,
        u"Check when All Items Completed"_s,
        u"TREE WORK ORDER"_s,
        u"WO #: 1"_s,
        u"Date Issued/Printed: 03/11/2026"_s,
        u"Priority: 2 - Medium"_s,
        u"Re: Complaint # 41"_s,
        u"box"_s,
        u"Estimated Start Date :  Mon, 03/02/2026"_s,
        u" # Work Days : 2"_s,
        u" # Staff Needed : 3"_s,
        u" Estimated Time (days) : 6"_s,
        u"Actual Time : __________"_s,
        u"Location of Damaged Tree : 12 MAIN ST"_s,
        u"Nearest Major Intersection : ELM ST"_s,
        u"Assigned Crew : 7-Tree Crew A"_s,
        u"box"_s,
        u"Chipper : Yes"_s,
        u"Police Detail : No"_s,
        u"Crew : No"_s,
        u"Overhead Electric Wire : Yes"_s,
        u"Stump Grinder : No"_s,
        u"Overhead - Other : No"_s,
        u"Dump Truck : Yes"_s,
        u"Contract (See NOTE) : No"_s,
        u"Aerial Lift : No"_s,
        u"Other (See NOTE) : No"_s,
        u"box"_s,
        u"Prune : Yes"_s,
        u"Fertilize : No"_s,
        u"Remove : No"_s,
        u"Mulch : No"_s,
        u"Plant : No"_s,
        u"Other1 (see Note) : No"_s,
        u"Stump Grind : Yes"_s,
        u"Other2 (See NOTE) : Yes"_s,
        u"Cable/Brace : No"_s,
        u"Probable Matches for damaged tree in PELO (Please check correct one if it can be "
        "determined in the field)"_s,
        u"box"_s,
        u"box"_s,
        u"17 (12 MAIN ST), ACRU-RED MAPLE, (DBH= 14)"_s,
        u"box"_s,
        u"18 (12 MAIN ST), QURU-NORTHERN RED OAK, (DBH= 22.5)"_s,
        u"box"_s,
        u"19 (14 MAIN ST), ZZZZ-, (DBH= 8)"_s,
        u"-----------------   NOTES/JOB DESCRIPTION -----------------"_s,
        u"Urgent:"_s,
        u" prune the lower limbs over the sidewalk."_s,
    };
    QCOMPARE(laidOut, expected);
}

void TestPrintWOLayout::boxesAndBarcode()
{
    const reports::Page &page = m_printed.page(0);
    const QList<QRectF> expected = {
        QRectF(QPointF(0.65, 0.65), QPointF(0.9, 0.9)), // completion
        QRectF(QPointF(4.5, 0.75), QPointF(8.0, 1.75)), // estimates
        QRectF(QPointF(0.5, 2.5), QPointF(4.25, 3.75)), // equipment
        QRectF(QPointF(4.5, 2.5), QPointF(8.0, 3.75)),  // tasks
        QRectF(QPointF(0.5, 4.0), QPointF(8.0, 5.2)),   // matches
        QRectF(QPointF(0.6, 4.1), QPointF(0.75, 4.25)), // slot 0
        QRectF(QPointF(0.6, 4.3), QPointF(0.75, 4.45)), // slot 1
        QRectF(QPointF(0.6, 4.5), QPointF(0.75, 4.65)), // slot 2
    };
    const QList<QRectF> drawn = test::boxes(page);
    QCOMPARE(drawn.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(test::near(drawn.at(i), expected.at(i)), qPrintable(QString::number(i)));

    const QList<PageItem> barcode = test::pictures(page);
    QCOMPARE(barcode.size(), 1);
    QVERIFY(test::near(barcode.first().rect.left(), 5.75));
    QVERIFY(test::near(barcode.first().rect.top(), 0.25));
    QVERIFY(barcode.first().rect.right() <= 8.0);
    QVERIFY(barcode.first().rect.bottom() < 0.75); // above the estimates box
}

void TestPrintWOLayout::noteIsFormatted()
{
    const reports::Page &page = m_printed.page(0);
    // The note prints as text, never as its markup.
    QVERIFY(!page.allText().contains(u"rtf"_s));
    QVERIFY(!page.allText().contains(u'\\'));
    const QList<PageItem> rest =
        test::textsEqual(page, u" prune the lower limbs over the sidewalk."_s);
    QCOMPARE(rest.size(), 1);
    QVERIFY(!rest.first().style.bold);
    QCOMPARE(rest.first().style.size, 10.0);
    const PageItem bold = test::textsEqual(page, u"Urgent:"_s).first();
    QVERIFY(test::near(rest.first().rect.left(), bold.rect.right(), 0.01));
}

void TestPrintWOLayout::checkCompletedSizeAlongARun()
{
    test::Fixture fixture;
    test::addCrews(fixture.data());
    const int first = int(test::workOrder(fixture.data()));
    const int second = int(test::workOrder(fixture.data()));
    // A number that is gone between two printed ones changes nothing.
    const test::Printed printed =
        test::printWorkOrders(fixture.data(), {first, second, 999, first});
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    QCOMPARE(printed.document->pageCount(), 4);
    QList<double> sizes;
    for (int page : {0, 1, 3}) {
        const QList<PageItem> check =
            test::textsEqual(printed.page(page), u"Check when All Items Completed"_s);
        QCOMPARE(check.size(), 1);
        QVERIFY(!check.first().style.bold);
        sizes << check.first().style.size;
    }
    QCOMPARE(sizes, (QList<double>{9, 10, 10}));
}

void TestPrintWOLayout::pagesInListOrder()
{
    test::Fixture fixture;
    test::addCrews(fixture.data());
    QList<int> numbers;
    for (int i = 0; i < 3; ++i)
        numbers << int(test::workOrder(fixture.data(), {{u"Address_Num"_s, QString::number(i)}}));
    const QList<int> order = {numbers.at(2), numbers.at(0), numbers.at(1)};
    const test::Printed printed = test::printWorkOrders(fixture.data(), order);
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    // One page each, no page after the last.
    QCOMPARE(printed.document->pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        QCOMPARE(test::textsEqual(printed.page(page), u"WO #: %1"_s.arg(order.at(page))).size(), 1);
        QCOMPARE(test::pictures(printed.page(page)).size(), 1);
        QCOMPARE(test::textsEqual(printed.page(page), u"TREE WORK ORDER"_s).size(), 1);
    }
}

void TestPrintWOLayout::estimatedTime_data()
{
    QTest::addColumn<QVariant>("duration");
    QTest::addColumn<QVariant>("staff");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("needed");
    QTest::addColumn<QString>("time");
    const QVariant null;
    QTest::newRow("2 days, 3 staff") << QVariant(2) << QVariant(3) << u"2"_s << u"3"_s << u"6"_s;
    QTest::newRow("half days") << QVariant(1.5) << QVariant(3) << u"1.5"_s << u"3"_s << u"4.5"_s;
    QTest::newRow("no days") << null << QVariant(3) << QString() << u"3"_s << u"0"_s;
    QTest::newRow("no staff") << QVariant(4) << null << u"4"_s << QString() << u"0"_s;
    QTest::newRow("empty text") << QVariant(u""_s) << QVariant(2) << QString() << u"2"_s << u"0"_s;
}

void TestPrintWOLayout::estimatedTime()
{
    QFETCH(QVariant, duration);
    QFETCH(QVariant, staff);
    QFETCH(QString, days);
    QFETCH(QString, needed);
    QFETCH(QString, time);
    test::Fixture fixture;
    test::addCrews(fixture.data());
    const int number = int(
        test::workOrder(fixture.data(), {{u"Duration"_s, duration}, {u"NumberStaff"_s, staff}}));
    const test::Printed printed = test::printWorkOrders(fixture.data(), {number});
    const reports::Page &page = printed.page(0);
    QCOMPARE(test::textsEqual(page, u" # Work Days : "_s + days).size(), 1);
    QCOMPARE(test::textsEqual(page, u" # Staff Needed : "_s + needed).size(), 1);
    QCOMPARE(test::textsEqual(page, u" Estimated Time (days) : "_s + time).size(), 1);
}

void TestPrintWOLayout::emptyValuesPrintAsNothing()
{
    test::Fixture fixture;
    test::addCrews(fixture.data());
    const QVariant null;
    const int number = int(test::workOrder(fixture.data(), {{u"NMI"_s, null},
                                                            {u"StartDate"_s, null},
                                                            {u"Priority"_s, null},
                                                            {u"ComplaintNumber"_s, null},
                                                            {u"WO_Note"_s, null}}));
    const test::Printed printed = test::printWorkOrders(fixture.data(), {number});
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    const reports::Page &page = printed.page(0);
    // The intersection gets one blank; the others nothing.
    QCOMPARE(test::textsEqual(page, u"Nearest Major Intersection :  "_s).size(), 1);
    QCOMPARE(test::textsEqual(page, u"Estimated Start Date :  "_s).size(), 1);
    QCOMPARE(test::textsEqual(page, u"Priority: "_s).size(), 1);
    QCOMPARE(test::textsEqual(page, u"Re: Complaint # "_s).size(), 1);
    // No note: the heading ends the page.
    QCOMPARE(page.texts().last().text,
             u"-----------------   NOTES/JOB DESCRIPTION -----------------"_s);
    QCOMPARE(printed.document->pageCount(), 1);
}

void TestPrintWOLayout::probableMatches_data()
{
    QTest::addColumn<QVariant>("peloIds");
    QTest::addColumn<QStringList>("matches"); // by slot; empty: nothing printed there

    const QString tree17 = u"17 (12 MAIN ST), ACRU-RED MAPLE, (DBH= 14)"_s;
    const QString tree18 = u"18 (12 MAIN ST), QURU-NORTHERN RED OAK, (DBH= 22.5)"_s;
    QTest::newRow("no identifiers") << QVariant(u""_s) << QStringList();
    QTest::newRow("Null") << QVariant() << QStringList();
    QTest::newRow("blanks only") << QVariant(u"   "_s) << QStringList();
    QTest::newRow("with and without blanks")
        << QVariant(u"17,18 ,  19"_s)
        << QStringList{tree17, tree18, u"19 (14 MAIN ST), ZZZZ-, (DBH= 8)"_s};
    QTest::newRow("unknown identifier")
        << QVariant(u"17, 99"_s) << QStringList{tree17, u"99 - NO INFO ON FILE"_s};
    QTest::newRow("apostrophe, case as typed")
        << QVariant(u"o'17"_s) << QStringList{u"O'17 (3 O'BRIEN WAY), ACRU-RED MAPLE, (DBH= 30)"_s};
    QTest::newRow("empty part keeps its slot")
        << QVariant(u"17,,18"_s) << QStringList{tree17, QString(), tree18};

    // Eleven and twelve are not printed; six goes to the top of the right column.
    QStringList ten;
    QStringList ids;
    for (int i = 1; i <= 12; ++i) {
        ids << QString::number(100 + i);
        if (i <= 10)
            ten << QString::number(100 + i) + u" - NO INFO ON FILE"_s;
    }
    QTest::newRow("ten at most") << QVariant(ids.join(u", "_s)) << ten;
}

void TestPrintWOLayout::probableMatches()
{
    QFETCH(QVariant, peloIds);
    QFETCH(QStringList, matches);
    test::Fixture fixture;
    test::addCrews(fixture.data());
    fixtureInventory(fixture.data());
    const int number = int(test::workOrder(fixture.data(), {{u"PELO_IDs"_s, peloIds}}));
    const test::Printed printed = test::printWorkOrders(fixture.data(), {number});
    QVERIFY(printed.inventory);
    const reports::Page &page = printed.page(0);

    // The box is drawn, and the unavailable notice is not printed.
    const QList<QRectF> drawn = test::boxes(page);
    QVERIFY(test::near(drawn.at(4), QRectF(QPointF(0.5, 4.0), QPointF(8.0, 5.2))));
    QVERIFY(!page.allText().contains(printwo::kInventoryUnavailableNotice));

    const QList<PageItem> lines = textsOfSize(page, 7);
    QStringList printed7;
    for (const PageItem &line : lines)
        printed7 << line.text;
    QStringList expected;
    for (const QString &slot : matches)
        if (!slot.isEmpty())
            expected << slot;
    QCOMPARE(printed7, expected);

    const QList<printwo::MatchSlot> &places = printwo::matchSlots();
    int tick = 5; // after the five boxes of the form
    for (int slot = 0; slot < matches.size(); ++slot) {
        if (matches.at(slot).isEmpty())
            continue;
        const QList<PageItem> line = test::textsEqual(page, matches.at(slot));
        QCOMPARE(line.size(), 1);
        QVERIFY(test::near(line.first().rect.left(), places.at(slot).text.x()));
        QVERIFY(test::near(line.first().rect.top(), places.at(slot).text.y()));
        QVERIFY(test::near(drawn.at(tick++), places.at(slot).box));
    }
    QCOMPARE(drawn.size(), tick);
}

void TestPrintWOLayout::longMatchStaysInItsColumn_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<bool>>("cut"); // by slot
    const QList<bool> tenCut(10, true);
    QTest::newRow("both columns used: cut at the column") << 10 << tenCut;
    // A left line with nothing beside it has the box's width.
    QTest::newRow("left column only: whole lines") << 3 << QList<bool>{false, false, false};
    QTest::newRow("one on the right") << 6 << QList<bool>{true, false, false, false, false, true};
}

void TestPrintWOLayout::longMatchStaysInItsColumn()
{
    QFETCH(int, count);
    QFETCH(QList<bool>, cut);
    test::Fixture fixture;
    test::addCrews(fixture.data());
    const QString street = u"SOUTH MEADOWBROOK EXTENSION AND OLD COUNTY ROAD"_s;
    QList<test::Tree> trees;
    QStringList ids;
    for (int i = 1; i <= count; ++i) {
        trees.append({QString::number(i), street, u"1234"_s, u"ACSA"_s, 40});
        ids << QString::number(i);
    }
    test::makeInventory(fixture.data(), trees,
                        {{u"ACSA"_s, u"sugar maple, the very old roadside kind"_s}});
    const int number = int(test::workOrder(fixture.data(), {{u"PELO_IDs"_s, ids.join(u',')}}));
    const test::Printed printed = test::printWorkOrders(fixture.data(), {number});
    const QList<PageItem> lines = textsOfSize(printed.page(0), 7);
    QCOMPARE(lines.size(), count);
    for (int slot = 0; slot < count; ++slot) {
        const PageItem &line = lines.at(slot);
        const printwo::MatchSlot &place = printwo::matchSlots().at(slot);
        QVERIFY2(line.text.startsWith(QString::number(slot + 1) + u" (1234 SOUTH"_s),
                 qPrintable(line.text));
        QCOMPARE(line.text.endsWith(u"…"_s), cut.at(slot));
        if (!cut.at(slot))
            QVERIFY(line.text.endsWith(u"(DBH= 40)"_s));
        // On its own line, left of what is beside it.
        QVERIFY(test::near(line.rect.top(), place.text.y()));
        QVERIFY2(line.rect.right() <= (cut.at(slot) ? place.textRight : place.wideRight) + 0.001,
                 qPrintable(QString::number(line.rect.right())));
    }
}

void TestPrintWOLayout::inventoryUnavailable_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("no Config row") << u"no row"_s;
    QTest::newRow("empty location") << u"empty"_s;
    QTest::newRow("no PELO.MDB in the folder") << u"missing"_s;
    QTest::newRow("PELO.MDB is not an inventory") << u"not inventory"_s;
    QTest::newRow("PELO.MDB is damaged") << u"damaged"_s;
}

void TestPrintWOLayout::inventoryUnavailable()
{
    QFETCH(QString, setup);
    test::Fixture fixture;
    test::addCrews(fixture.data());
    const QString folder = fixture.data().path() + u"/pelo"_s;
    QDir().mkpath(folder);
    if (setup == u"no row") {
        test::setInventoryLocation(fixture.data(), QVariant());
    } else if (setup == u"empty") {
        test::setInventoryLocation(fixture.data(), u""_s);
    } else if (setup == u"missing") {
        test::setInventoryLocation(fixture.data(), folder);
    } else if (setup == u"not inventory") {
        QVERIFY(QFile::copy(fixture.data().korva(), data::peloPath(folder)));
        test::setInventoryLocation(fixture.data(), folder);
    } else {
        QFile damaged(data::peloPath(folder));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a database at all");
        damaged.close();
        test::setInventoryLocation(fixture.data(), folder);
    }
    const int first = int(test::workOrder(fixture.data(), {{u"PELO_IDs"_s, u"17"_s}}));
    const int second = int(test::workOrder(fixture.data(), {{u"PELO_IDs"_s, u""_s}}));
    const test::Printed printed = test::printWorkOrders(fixture.data(), {first, second});
    QVERIFY(!printed.inventory);
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    QCOMPARE(printed.document->pageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        const QList<PageItem> notice =
            test::textsEqual(printed.page(page), printwo::kInventoryUnavailableNotice);
        QCOMPARE(notice.size(), 1);
        QVERIFY(test::near(notice.first().rect.left(), 1.0));
        QVERIFY(test::near(notice.first().rect.top(), 4.6));
        QCOMPARE(notice.first().style.size, 10.0);
        QVERIFY(!notice.first().style.bold);
        QVERIFY(textsOfSize(printed.page(page), 7).isEmpty());
        QCOMPARE(test::boxes(printed.page(page)).size(), 5); // no tick boxes
    }
}

void TestPrintWOLayout::failedTreeLookUpIsNotNoInfo()
{
    test::Fixture fixture;
    fixtureInventory(fixture.data());
    data::Database korva = fixture.data().open();
    data::Database inventory;
    QVERIFY(printwo::openConfiguredInventory(korva, inventory));
    QStringList matches = printwo::loadProbableMatches(inventory, u"17, 99"_s);
    QCOMPARE(matches.size(), printwo::kProbableMatchSlots);
    QCOMPARE(matches.at(0), u"17 (12 MAIN ST), ACRU-RED MAPLE, (DBH= 14)"_s);
    QCOMPARE(matches.at(1), u"99 - NO INFO ON FILE"_s);

    // The inventory breaks after it was opened: the lines say so.
    fixture.data().exec(u"DROP TABLE Inventory"_s, {}, u"PELO.MDB"_s);
    matches = printwo::loadProbableMatches(inventory, u"17, 99"_s);
    QCOMPARE(matches.at(0), u"17 - INVENTORY COULD NOT BE READ"_s);
    QCOMPARE(matches.at(1), u"99 - INVENTORY COULD NOT BE READ"_s);
}

void TestPrintWOLayout::missingWorkOrderDoesNotStopTheRun()
{
    test::Fixture fixture;
    test::addCrews(fixture.data());
    const int before = int(test::workOrder(fixture.data()));
    const int gone = int(test::workOrder(fixture.data()));
    const int after = int(test::workOrder(fixture.data()));
    fixture.data().exec(u"DELETE FROM WorkOrders WHERE WO_Number=?"_s, {gone});

    const test::Printed printed = test::printWorkOrders(fixture.data(), {before, gone, after});
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    QCOMPARE(printed.summary.notFound, QList<int>{gone});
    QCOMPARE(printed.document->pageCount(), 3);

    const reports::Page &page = printed.page(1);
    const QList<PageItem> mark = test::textsEqual(page, u"WORK ORDER # %1 NOT FOUND"_s.arg(gone));
    QCOMPARE(mark.size(), 1);
    QVERIFY(mark.first().style.bold);
    QVERIFY(page.allText().simplified().contains(printwo::workOrderNotFoundExplanation()));
    QCOMPARE(test::textsEqual(page, u"WO #: %1"_s.arg(gone)).size(), 1);
    QCOMPARE(test::textsEqual(page, u"TREE WORK ORDER"_s).size(), 1);
    // Nothing to close and nothing to do: no barcode, no boxes.
    QVERIFY(test::pictures(page).isEmpty());
    QVERIFY(test::boxes(page).isEmpty());

    QCOMPARE(test::textsEqual(printed.page(2), u"WO #: %1"_s.arg(after)).size(), 1);
    QCOMPARE(test::pictures(printed.page(2)).size(), 1);
}

void TestPrintWOLayout::crewMarks_data()
{
    QTest::addColumn<QVariant>("crewCode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("notOnFile");
    QTest::newRow("on file") << QVariant(12) << u"Assigned Crew : 12-Green Contractors"_s << false;
    QTest::newRow("not on file") << QVariant(31) << u"Assigned Crew : 31 - CREW CODE NOT ON FILE"_s
                                 << true;
    QTest::newRow("none") << QVariant() << u"Assigned Crew : NO CREW ASSIGNED"_s << false;
}

void TestPrintWOLayout::crewMarks()
{
    QFETCH(QVariant, crewCode);
    QFETCH(QString, line);
    QFETCH(bool, notOnFile);
    test::Fixture fixture;
    test::addCrews(fixture.data());
    const int number = int(test::workOrder(fixture.data(), {{u"CrewCode"_s, crewCode}}));
    const test::Printed printed = test::printWorkOrders(fixture.data(), {number});
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    const QList<PageItem> crew = test::textsEqual(printed.page(0), line);
    QCOMPARE(crew.size(), 1);
    QVERIFY(test::near(crew.first().rect.top(), 2.25));
    // The rest of the page is there as usual.
    QCOMPARE(test::pictures(printed.page(0)).size(), 1);
    QCOMPARE(test::textsEqual(printed.page(0), u"Location of Damaged Tree : 12 MAIN ST"_s).size(),
             1);
    QCOMPARE(printed.summary.crewNotOnFile, notOnFile ? QList<int>{number} : QList<int>{});
}

void TestPrintWOLayout::notesRunOntoFurtherPages()
{
    test::Fixture fixture;
    test::addCrews(fixture.data());
    QStringList paragraphs;
    for (int i = 1; i <= 70; ++i)
        paragraphs << u"Step %1: remove the deadwood over the sidewalk and the street, chip the "
                      "brush on site and leave the wood for the owner."_s.arg(i);
    const int longNote =
        int(test::workOrder(fixture.data(), {{u"WO_Note"_s, test::rtfNote(paragraphs)}}));
    const int next = int(test::workOrder(fixture.data()));
    const test::Printed printed = test::printWorkOrders(fixture.data(), {longNote, next});
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    const int pages = printed.document->pageCount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    // Every paragraph printed once, in order, over the pages of the first
    // work order, within the margins.
    QString text;
    for (int page = 0; page + 1 < pages; ++page) {
        for (const PageItem &item : printed.page(page).texts()) {
            QVERIFY(item.rect.left() >= 0.5 - 0.001);
            QVERIFY(item.rect.right() <= 8.25 + 0.001);
            QVERIFY(item.rect.bottom() <= 10.0 + 0.001);
            text += item.text + u' ';
        }
    }
    const QString flat = text.simplified();
    qsizetype at = 0;
    for (int i = 1; i <= 70; ++i) {
        const qsizetype found = flat.indexOf(u"Step %1:"_s.arg(i), at);
        QVERIFY2(found >= at, qPrintable(u"step %1"_s.arg(i)));
        at = found + 1;
    }

    // A continued page says whose note it is and goes on from the top.
    for (int page = 1; page + 1 < pages; ++page) {
        const QList<PageItem> runs = printed.page(page).texts();
        QCOMPARE(runs.first().text,
                 u"WO #: %1 - NOTES/JOB DESCRIPTION (continued)"_s.arg(longNote));
        QVERIFY(test::near(runs.first().rect.top(), 1.0));
        QVERIFY(test::pictures(printed.page(page)).isEmpty());
        // The note goes on below the notice, at the left margin.
        QVERIFY(runs.at(1).rect.top() > runs.first().rect.bottom());
        QVERIFY(test::near(runs.at(1).rect.left(), 1.0));
    }
    // The next work order starts on a page of its own, without that notice.
    const reports::Page &last = printed.page(pages - 1);
    QCOMPARE(test::textsEqual(last, u"WO #: %1"_s.arg(next)).size(), 1);
    QVERIFY(!last.allText().contains(u"(continued)"_s));
    QCOMPARE(test::pictures(last).size(), 1);
}

void TestPrintWOLayout::unreadableDatabaseFails()
{
    test::Fixture fixture;
    fixture.data().exec(u"DROP TABLE WorkOrders"_s);
    const test::Printed printed = test::printWorkOrders(fixture.data(), {1});
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Failed);
    QVERIFY(!printed.error.isEmpty());
    QVERIFY(!printed.document->isFinished());
}

void TestPrintWOLayout::storedTextCannotTurnTheFormsWords_data()
{
    QTest::addColumn<QString>("control");
    const QList<std::pair<const char *, char16_t>> controls = {
        {"LRE", 0x202A}, {"RLE", 0x202B}, {"PDF", 0x202C}, {"LRO", 0x202D},
        {"RLO", 0x202E}, {"LRI", 0x2066}, {"RLI", 0x2067}, {"FSI", 0x2068},
        {"PDI", 0x2069}, {"LRM", 0x200E}, {"RLM", 0x200F}};
    for (const auto &[name, code] : controls)
        QTest::newRow(name) << QString(QChar(code));
    // Ways to end an isolate early, each followed by an override.
    QTest::newRow("PDI of no isolate, then RLO") << u"\u2069\u202E"_s;
    QTest::newRow("paragraph separator, then RLO") << u"\u2029\u202E"_s;
    QTest::newRow("RLI left open, then RLO") << u"\u2067\u202E"_s;
    QTest::newRow("Hebrew letters") << u"\u05D0\u05D1"_s;
}

// A right-to-left override or any other bidirectional control in stored text
// turns only that text: the form's own words beside it read left to right.
void TestPrintWOLayout::storedTextCannotTurnTheFormsWords()
{
    QFETCH(QString, control);
    test::Fixture fixture;
    test::addCrews(fixture.data());
    test::makeInventory(fixture.data(), {{u"20"_s, u"elm"_s + control + u" st"_s, u"5"_s}},
                        {{u"ACRU"_s, u"red maple"_s}});
    // The crew code is no crew's: its line ends in the form's mark.
    const QString id = u"99"_s + control + u"8"_s;
    const QString crewCode = u"31"_s + control;
    const int number = int(test::workOrder(fixture.data(), {{u"PELO_IDs"_s, id + u", 20"_s},
                                                            {u"CrewCode"_s, crewCode},
                                                            {u"Address_Num"_s, u"12"_s + control},
                                                            {u"Street"_s, u"MAIN ST"_s}}));
    const test::Printed printed = test::printWorkOrders(fixture.data(), {number});
    QCOMPARE(printed.outcome, printwo::PrintOutcome::Printed);
    QVERIFY(printed.inventory);
    const reports::Page &page = printed.page(0);

    struct Line {
        QString starts;
        QString stored;
        QString words; // the form's own words that end the line
    };
    const QList<Line> lines = {
        {id, id, u" - NO INFO ON FILE"_s},
        {u"20 (5 ELM"_s, u"ELM"_s + control + u" ST"_s, u"), ACRU-RED MAPLE, (DBH= 14)"_s},
        {u"Assigned Crew : "_s, crewCode, u" - CREW CODE NOT ON FILE"_s},
        // The street, another stored value, is not turned by the number before it.
        {u"Location of Damaged Tree : "_s, u"12"_s + control, u"MAIN ST"_s},
    };
    const QList<PageItem> runs = page.texts();
    for (const Line &line : lines) {
        const PageItem *found = nullptr;
        for (const PageItem &item : runs) {
            if (withoutControls(item.text).startsWith(withoutControls(line.starts))) {
                found = &item;
                break;
            }
        }
        QVERIFY2(found, qPrintable(line.starts));
        QVERIFY2(endsReadingLeftToRight(*found, line.words), qPrintable(found->text));
        // The stored text is all there, readable.
        QVERIFY2(withoutControls(found->text).contains(withoutControls(line.stored)),
                 qPrintable(found->text));
    }
    // Lines without such characters print as they always did.
    QCOMPARE(test::textsEqual(page, u"Nearest Major Intersection : ELM ST"_s).size(), 1);
}

QTEST_MAIN(TestPrintWOLayout)
#include "tst_printwolayout.moc"

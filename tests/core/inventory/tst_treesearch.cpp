// The inventory search's statements on a PELO.MDB stand-in, the list line,
// and the form in which the inventory folder is stored.
#include "inventory/inventoryfolder.h"
#include "inventory/inventorystore.h"
#include "inventory/treesearch.h"
#include "inventorysupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Streets that contain one another, letter case, LIKE's own wildcards, an
// apostrophe, house numbers with letters, and rows without a street or number.
QList<test::Tree> sampleTrees()
{
    // Each row gives tree id, street and house number, and T03 and T17 also give a species. The
    // tidying test expects exactly one row, T17 with species NONE, to be left out of a search over
    // every street. T15 has a null street and T16 a null number, which tidy() must fill.
    return {
        {u"T01"_s, u"MAIN ST"_s, u"12"_s},
        {u"T02"_s, u"N MAIN ST"_s, u"12"_s},
        {u"T03"_s, u"Main St"_s, u"25"_s, u"QURU"_s},
        {u"T04"_s, u"MAINE AVE"_s, u"12"_s},
        {u"T05"_s, u"100% WAY"_s, u"3"_s},
        {u"T06"_s, u"100X WAY"_s, u"4"_s},
        {u"T07"_s, u"A_B LANE"_s, u"5"_s},
        {u"T08"_s, u"AXB LANE"_s, u"6"_s},
        {u"T09"_s, u"O'NEIL WAY"_s, u"9A"_s},
        {u"T10"_s, u"O'NEIL WAY"_s, u"12B"_s},
        {u"T11"_s, u"O'NEIL WAY"_s, u"10"_s},
        {u"T12"_s, u"O'NEIL WAY"_s, u"20"_s},
        {u"T13"_s, u"O'NEIL WAY"_s, u"21"_s},
        {u"T14"_s, u"O'NEIL WAY"_s, u"9"_s},
        {u"T15"_s, test::nullText(), u"7"_s},
        {u"T16"_s, u"ELM ST"_s, test::nullText()},
        {u"T17"_s, u"MAIN ST"_s, u"30"_s, u"NONE"_s}, // a species without a code
        {u"T18"_s, u"BACK\\SLASH RD"_s, u"1"_s},
    };
}

// Keeps the trees' order, so comparing the returned lists checks both which trees were found and
// the order they came in.
QStringList ids(const QList<inventory::FoundTree> &trees)
{
    QStringList found;
    for (const inventory::FoundTree &tree : trees)
        found << tree.treeId;
    return found;
}

} // namespace

// Qt Test calls init() before every test function, so each test starts from a newly written
// inventory and may change it freely.
class TestTreeSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void likeLiteral_data();
    void likeLiteral();
    void search_data();
    void search();
    void statementBindsEveryValue();
    void readerListsWhatFindTreesFinds_data();
    void readerListsWhatFindTreesFinds();
    void tidyingLeavesNoEmptyStreetOrNumber_data();
    void tidyingLeavesNoEmptyStreetOrNumber();
    void tidyingFailureStillSearches();
    void treeLine_data();
    void treeLine();
    void storedFolder_data();
    void storedFolder();
    void volumes();

private:
    // Held by pointer so init() can replace it for each test. Replacing it destroys the previous
    // QTemporaryDir, which removes its folder by default.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Opened on the inventory file in the current temporary folder. It is shared by the store, the
    // reader and the direct SQL checks in the tests.
    data::Database m_inventory;
};

void TestTreeSearch::init()
{
    // Closed first so the inventory file in the previous folder is not open while that folder is
    // replaced and removed.
    m_inventory.close();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    test::writeInventory(m_dir->path(), sampleTrees());
    QVERIFY2(m_inventory.open(data::peloPath(m_dir->path())), qPrintable(m_inventory.errorText()));
}

void TestTreeSearch::likeLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");
    // Backslash is the escape character: % and _ get a backslash in front of them and a backslash
    // is doubled. Quotes are left as they are because the statement binds the street as a value.
    QTest::newRow("plain") << u"MAIN ST"_s << u"MAIN ST"_s;
    QTest::newRow("percent") << u"100%"_s << u"100\\%"_s;
    QTest::newRow("underscore") << u"A_B"_s << u"A\\_B"_s;
    QTest::newRow("escape itself") << u"C\\D"_s << u"C\\\\D"_s;
    QTest::newRow("apostrophe and quote") << u"O'NEIL \"X\""_s << u"O'NEIL \"X\""_s;
}

void TestTreeSearch::likeLiteral()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    QCOMPARE(data::likeLiteral(text), literal);
}

void TestTreeSearch::search_data()
{
    QTest::addColumn<QString>("street");
    QTest::addColumn<bool>("range");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QStringList>("expected");

    // Ordered by street without regard to case, then house number as text.
    QTest::newRow("street anywhere inside Address")
        << u"MAIN ST"_s << false << QString() << QString()
        << QStringList{u"T01"_s, u"T03"_s, u"T02"_s};
    // Trimming and letter case do not change the hits. "MAIN ST" matches T01 and T03 and falls
    // inside "N MAIN ST" (T02). T17 is on MAIN ST too, but its species NONE keeps it out.
    QTest::newRow("typed in lower case") << u"main st"_s << false << QString() << QString()
                                         << QStringList{u"T01"_s, u"T03"_s, u"T02"_s};
    QTest::newRow("blanks around the street trimmed")
        << u"  MAIN ST "_s << false << QString() << QString()
        << QStringList{u"T01"_s, u"T03"_s, u"T02"_s};
    // "MAIN" also matches MAINE AVE. "MAIN ST" sorts before "MAINE AVE" because a blank sorts
    // before E, so T04 falls between T03 and T02.
    QTest::newRow("part of a name") << u"MAIN"_s << false << QString() << QString()
                                    << QStringList{u"T01"_s, u"T03"_s, u"T04"_s, u"T02"_s};
    // Only the house numbers whose value is 12 pass. T03 (25) is dropped, and T04 is dropped
    // because MAINE AVE does not contain "MAIN ST".
    QTest::newRow("one house number on every street containing it")
        << u"MAIN ST"_s << true << u"12"_s << u"12"_s << QStringList{u"T01"_s, u"T02"_s};
    // With the escaping, % is not a wildcard, so 100X WAY (T06) is not found. Likewise _ does not
    // match the X in AXB LANE (T08).
    QTest::newRow("percent matches itself only")
        << u"100%"_s << false << QString() << QString() << QStringList{u"T05"_s};
    QTest::newRow("underscore matches itself only")
        << u"A_B"_s << false << QString() << QString() << QStringList{u"T07"_s};
    // "K\S" lies inside "BACK\SLASH RD". This only works because the doubled backslash in the
    // literal matches one real backslash.
    QTest::newRow("backslash matches itself")
        << u"K\\S"_s << false << QString() << QString() << QStringList{u"T18"_s};
    // House numbers sort as text: "10" < "12B" < "20" < "21" < "9" < "9A", giving T11, T10, T12,
    // T13, T14, T09.
    QTest::newRow("apostrophe") << u"O'NEIL WAY"_s << false << QString() << QString()
                                << QStringList{u"T11"_s, u"T10"_s, u"T12"_s,
                                               u"T13"_s, u"T14"_s, u"T09"_s};
    // val(): 9A is 9, left out; 12B is 12, in; the order stays text order.
    QTest::newRow("range by value") << u"O'NEIL WAY"_s << true << u"10"_s << u"20"_s
                                    << QStringList{u"T11"_s, u"T10"_s, u"T12"_s};
    // " 9x" reads as 9 and "10.5" as 10.5. The numbers 9, 9A (read as 9) and 10 fall inside, while
    // 12B (read as 12) does not. Text order then gives T11, T14, T09.
    QTest::newRow("bounds read with val()") << u"O'NEIL WAY"_s << true << u" 9x"_s << u"10.5"_s
                                            << QStringList{u"T11"_s, u"T14"_s, u"T09"_s};
    // No house number on O'NEIL WAY has the value 0, so nothing is found.
    QTest::newRow("empty bounds are 0 to 0")
        << u"O'NEIL WAY"_s << true << QString() << QString() << QStringList{};
    QTest::newRow("no such street") << u"ZZZ"_s << false << QString() << QString() << QStringList{};
}

void TestTreeSearch::search()
{
    QFETCH(QString, street);
    QFETCH(bool, range);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QStringList, expected);
    inventory::InventoryStore store(m_inventory);
    // Runs the search on the tidied table, the same state the reader test searches.
    QVERIFY(store.tidy());
    QList<inventory::FoundTree> trees;
    // The Result tests true on success and carries the error text otherwise.
    const data::Result found = store.findTrees({street, range, low, high}, &trees);
    QVERIFY2(found, qPrintable(found.error));
    QCOMPARE(ids(trees), expected);
}

void TestTreeSearch::statementBindsEveryValue()
{
    // The street holds a quote and SQL words. The test expects none of it in the statement text,
    // only as the first bound value. The bounds are bound already read as numbers, 10.0 and 20.0,
    // for three placeholders in all.
    const data::SqlStatement statement =
        inventory::treeSearchStatement({u"O'NEIL' OR 1=1 --"_s, true, u"10"_s, u"20"_s});
    QVERIFY(!statement.text.contains(u"NEIL"_s));
    QCOMPARE(statement.values,
             (QVariantList{u"O'NEIL' OR 1=1 --"_s, QVariant(10.0), QVariant(20.0)}));
    QCOMPARE(statement.text.count(u'?'), 3);
    QVERIFY(statement.text.endsWith(u" ORDER BY Address,Address_Number"_s));
}

void TestTreeSearch::readerListsWhatFindTreesFinds_data()
{
    QTest::addColumn<QString>("street");
    QTest::addColumn<bool>("range");
    QTest::addColumn<bool>("streetIndex");
    // Crosses index present or dropped, nine streets (including a lone blank and a null street)
    // and range off or on: 36 rows.
    for (const bool index : {true, false}) {
        const char *how = index ? "street by street" : "without the street index";
        for (const QString &street : {u"MAIN ST"_s, u"main"_s, u"O'NEIL WAY"_s, u"WAY"_s, u"A_B"_s,
                                      u"K\\S"_s, u" "_s, QString(), u"ZZZ"_s}) {
            for (const bool range : {false, true})
                QTest::addRow("%s, '%s'%s", how, qPrintable(street), range ? ", range" : "")
                    << street << range << index;
        }
    }
}

// The list reads the search in pieces, street by street where it can: the
// same trees, in the same order, as the one statement of findTrees().
void TestTreeSearch::readerListsWhatFindTreesFinds()
{
    QFETCH(QString, street);
    QFETCH(bool, range);
    QFETCH(bool, streetIndex);
    // Spellings of a street that differ only in letter case, trees on the
    // same street and number (their order is the order they were written
    // in), and a street whose trees are all of unknown species.
    const QList<QStringList> more = {
        {u"T00"_s, u"main st"_s, u"12"_s, u"ACRU"_s},
        {u"T19"_s, u"Main St"_s, u"12"_s, u"ULAM"_s},
        {u"T20"_s, u"O'Neil Way"_s, u"10"_s, u"ACRU"_s},
        {u"T21"_s, u"MAIN ST"_s, u"012"_s, u"ACRU"_s},
        {u"T22"_s, u"OAK ST"_s, u"12"_s, u"NONE"_s},
    };
    // Each extra row is inserted with bound values and a DBH of 7. Among them, T21's number "012"
    // has the value 12 but sorts before "12" as text.
    for (const QStringList &tree : more) {
        data::SqlStatement insert(u"INSERT INTO Inventory (Tree_ID,Address,Address_Number,Species,"
                                  "DBH) VALUES (?,?,?,?,7)"_s);
        insert.values = {tree.at(0), tree.at(1), tree.at(2), tree.at(3)};
        QVERIFY2(m_inventory.run(insert), qPrintable(m_inventory.errorText()));
    }
    // Without ixInventoryAddress the reader cannot go street by street. It must still list the
    // same trees in the same order.
    if (!streetIndex)
        QVERIFY(m_inventory.run(u"DROP INDEX ixInventoryAddress"_s));
    inventory::InventoryStore store(m_inventory);
    QVERIFY(store.prepare());
    QVERIFY(store.tidy());
    // The range 10 to 12 takes in numbers such as 10, 12, 012 and 12B, and leaves out 9 and 20.
    const inventory::TreeSearch search{street, range, u"10"_s, u"12"_s};
    QList<inventory::FoundTree> expected;
    QVERIFY(store.findTrees(search, &expected));

    inventory::TreeReader reader(m_inventory);
    const data::Result started = reader.start(search);
    QVERIFY2(started, qPrintable(started.error));
    QList<inventory::FoundTree> listed;
    while (!reader.atEnd()) {
        // Fetching two at a time makes trees of one street span several fetches. Each fetch
        // appends to listed until atEnd() reports the end.
        const data::Result fetched = reader.fetch(2, &listed);
        QVERIFY2(fetched, qPrintable(fetched.error));
    }
    QCOMPARE(ids(listed), ids(expected));
    // The formatted lines must match too, not only the ids and their order.
    for (qsizetype i = 0; i < listed.size(); ++i)
        QCOMPARE(listed.at(i).line, expected.at(i).line);
    reader.finish();
}

void TestTreeSearch::tidyingLeavesNoEmptyStreetOrNumber_data()
{
    QTest::addColumn<bool>("prepared");
    QTest::newRow("as the file comes") << false;
    QTest::newRow("with the indexes of rows to tidy") << true;
}

void TestTreeSearch::tidyingLeavesNoEmptyStreetOrNumber()
{
    QFETCH(bool, prepared);
    inventory::InventoryStore store(m_inventory);
    if (prepared) {
        const data::Result first = store.prepare();
        QVERIFY2(first, qPrintable(first.error));
        // A second prepare() must succeed as well.
        QVERIFY(store.prepare()); // once is enough; again does no harm
    }
    // Without the tidying, a row without a street cannot contain any street.
    QList<inventory::FoundTree> before;
    // Before tidying, T15's null Address contains no street, so even the empty search misses it.
    QVERIFY(store.findTrees({QString(), false, {}, {}}, &before));
    QVERIFY(!ids(before).contains(u"T15"_s));

    const data::Result tidied = store.tidy();
    QVERIFY2(tidied, qPrintable(tidied.error));
    // After tidy() no null street or number is left. The next two checks show that each null
    // becomes a single blank.
    QCOMPARE(m_inventory
                 .scalar(data::SqlStatement(u"SELECT COUNT(*) FROM Inventory WHERE Address IS NULL "
                                            "OR Address_Number IS NULL"_s))
                 .toInt(),
             0);
    QCOMPARE(m_inventory.scalar(
                 data::SqlStatement(u"SELECT Address FROM Inventory WHERE Tree_ID='T15'"_s)),
             QVariant(u" "_s));
    QCOMPARE(m_inventory.scalar(
                 data::SqlStatement(u"SELECT Address_Number FROM Inventory WHERE Tree_ID='T16'"_s)),
             QVariant(u" "_s));

    // An empty street lists every tree with a known species.
    QList<inventory::FoundTree> all;
    QVERIFY(store.findTrees({QString(), false, {}, {}}, &all));
    // Eighteen sample trees minus T17 (species NONE) gives 17. T15 comes first because its street
    // " " sorts before "100% WAY", a blank being lower than any digit or letter.
    QCOMPARE(all.size(), sampleTrees().size() - 1);
    QCOMPARE(all.first().treeId, u"T15"_s);
    QVERIFY(!ids(all).contains(u"T17"_s));
}

void TestTreeSearch::tidyingFailureStillSearches()
{
    m_inventory.close();
    // Opening read-only makes prepare() and tidy() fail with error text. findTrees() must still
    // give the untidied MAIN ST result.
    QVERIFY(m_inventory.open(data::peloPath(m_dir->path()),
                             data::Database::OpenMode::ExistingReadOnly));
    inventory::InventoryStore store(m_inventory);
    QVERIFY(!store.prepare());
    const data::Result tidied = store.tidy();
    QVERIFY(!tidied);
    QVERIFY(!tidied.error.isEmpty());
    QList<inventory::FoundTree> trees;
    QVERIFY(store.findTrees({u"MAIN ST"_s, false, {}, {}}, &trees));
    QCOMPARE(ids(trees), (QStringList{u"T01"_s, u"T03"_s, u"T02"_s}));
}

void TestTreeSearch::treeLine_data()
{
    QTest::addColumn<QVariant>("dbh");
    QTest::addColumn<QVariant>("address");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("line");
    // The line is "id (number STREET), CODE-NAME, (DBH= value)", with the street and species name
    // in upper case.
    QTest::newRow("whole number") << QVariant(14) << QVariant(u"Main St"_s) << QVariant(u"12"_s)
                                  << u"T01 (12 MAIN ST), ACRU-RED MAPLE, (DBH= 14)"_s;
    QTest::newRow("decimal") << QVariant(12.5) << QVariant(u"O'Neil Way"_s) << QVariant(u"9A"_s)
                             << u"T01 (9A O'NEIL WAY), ACRU-RED MAPLE, (DBH= 12.5)"_s;
    // An Access Single arrives as a double with float noise.
    QTest::newRow("single") << QVariant(double(12.3f)) << QVariant(u"ELM ST"_s) << QVariant(u" "_s)
                            << u"T01 (  ELM ST), ACRU-RED MAPLE, (DBH= 12.3)"_s;
    // A DBH given as text is shown unchanged.
    QTest::newRow("text") << QVariant(u"8-10"_s) << QVariant(u"ELM ST"_s) << QVariant(u"3"_s)
                          << u"T01 (3 ELM ST), ACRU-RED MAPLE, (DBH= 8-10)"_s;
    // Null street and number become empty text, leaving only the blank between them; a null DBH
    // shows nothing after "DBH= ".
    QTest::newRow("nulls") << QVariant() << test::nullText() << test::nullText()
                           << u"T01 ( ), ACRU-RED MAPLE, (DBH= )"_s;
}

void TestTreeSearch::treeLine()
{
    QFETCH(QVariant, dbh);
    QFETCH(QVariant, address);
    QFETCH(QVariant, number);
    QFETCH(QString, line);
    // Passes each column value through the same conversion the listing uses before treeLine()
    // formats the line.
    const auto listed = &inventory::listedValue;
    QCOMPARE(inventory::treeLine({u"T01"_s, listed(number), listed(address), u"ACRU"_s, listed(dbh),
                                  u"Red maple"_s}),
             line);
}

void TestTreeSearch::storedFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored");
    QTest::newRow("folder") << u"/data/pelo"_s << u"/data/pelo"_s;
    // A trailing separator is dropped except where only the root would be left. "C:/" is stored as
    // "C:", blanks around the path are trimmed, and empty stays empty.
    QTest::newRow("trailing separator dropped") << u"/data/pelo/"_s << u"/data/pelo"_s;
    QTest::newRow("root stays the root") << u"/"_s << u"/"_s;
    QTest::newRow("doubled root") << u"//"_s << u"/"_s;
    QTest::newRow("drive root") << u"C:/"_s << u"C:"_s;
    QTest::newRow("blanks around") << u" /data/pelo/ "_s << u"/data/pelo"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestTreeSearch::storedFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    // The expected form is in native separators, so on Windows it uses backslashes.
    QCOMPARE(inventory::storedFolder(path), QDir::toNativeSeparators(stored));
}

void TestTreeSearch::volumes()
{
    // Volumes are listed for the temporary folder's path. The root comes first, every volume must
    // be readable, and none may lie under /proc or /sys.
    const QList<inventory::Volume> volumes = inventory::availableVolumes(m_dir->path());
    QVERIFY(!volumes.isEmpty());
    QCOMPARE(volumes.first().root, QDir::toNativeSeparators(QDir::rootPath()));
    for (const inventory::Volume &volume : volumes) {
        QVERIFY2(inventory::volumeReadable(volume.root), qPrintable(volume.root));
        QVERIFY2(!volume.root.startsWith(u"/proc"_s) && !volume.root.startsWith(u"/sys"_s),
                 qPrintable(volume.root));
    }
    // The volume holding the temporary folder must be among those listed.
    const QString own = inventory::volumeOf(m_dir->path()).root;
    QVERIFY(std::any_of(volumes.cbegin(), volumes.cend(),
                        [&own](const inventory::Volume &v) { return v.root == own; }));
    // A path that does not exist is not readable.
    QVERIFY(!inventory::volumeReadable(m_dir->path() + u"/gone"_s));
    // The caption is the root, two blanks and the label in brackets. Without a label it is the
    // root alone.
    QCOMPARE(inventory::volumeCaption({u"/media/stick"_s, u"TREES"_s}), u"/media/stick  [TREES]"_s);
    QCOMPARE(inventory::volumeCaption({u"/"_s, QString()}), u"/"_s);
}

// Provides main() without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTreeSearch)
#include "tst_treesearch.moc"

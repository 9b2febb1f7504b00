// The inventory search, opened from the work-order editor as a clerk does.
#include "inventory/inventorysearch.h"
#include "inventorysupport.h"
#include "mdbfixture.h"
#include "ui/autocomplete.h"
#include "ui/windowregistry.h"
#include "workorders/workordereditor.h"
#include "workordersupport.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Fields are identifier, street, house number, species code and DBH. Trees 1, 3 and 5 share number
// 12 on different streets, "Main St Ext" is in mixed case, the O'NEIL WAY numbers test ranges, and
// tree 10 has no street.
QList<test::Tree> townTrees()
{
    return {
        {u"00000000001"_s, u"MAIN ST"_s, u"12"_s, u"ACRU"_s, 14},
        {u"00000000002"_s, u"MAIN ST"_s, u"25"_s, u"QURU"_s, 22.5},
        {u"00000000003"_s, u"N MAIN ST"_s, u"12"_s, u"ULAM"_s, 30},
        {u"00000000004"_s, u"Main St Ext"_s, u"4"_s, u"ACRU"_s, 8},
        {u"00000000005"_s, u"ELM ST"_s, u"12"_s, u"ACRU"_s, 10},
        {u"00000000006"_s, u"O'NEIL WAY"_s, u"9A"_s, u"QURU"_s, 12},
        {u"00000000007"_s, u"O'NEIL WAY"_s, u"12B"_s, u"QURU"_s, 12},
        {u"00000000008"_s, u"O'NEIL WAY"_s, u"10"_s, u"QURU"_s, 12},
        {u"00000000009"_s, u"O'NEIL WAY"_s, u"21"_s, u"QURU"_s, 12},
        {u"00000000010"_s, test::nullText(), u"3"_s, u"ACRU"_s, 5},
    };
}

QString inventoryFolder(test::DataFolder &data)
{
    // The inventory folder inside the data folder; the Config setting written below points here.
    return data.path() + u"/inventory"_s;
}

// The town's streets, its inventory and the setting that points at it.
void setUpInventory(test::DataFolder &data, const QList<test::Tree> &trees = townTrees())
{
    test::addCrews(data);
    data.addStreets({u"MAIN ST"_s, u"N MAIN ST"_s, u"ELM ST"_s, u"O'NEIL WAY"_s});
    test::writeInventory(inventoryFolder(data), trees);
    // Stores the path raw, the same way the data-location tests do.
    data.exec(u"INSERT INTO Config (PELO_Location) VALUES (?)"_s, {inventoryFolder(data)});
}

// The editor of a work order on MAIN ST at a house number (Null for none).
WorkOrderEditor *editorFor(test::DataFolder &data, const QVariant &houseNumber)
{
    const qint64 number = test::workOrder(data, {{u"Address_Num"_s, houseNumber}});
    return test::viewFromList(number);
}

// "Look for potential tree matches in PELO"; the window searches as it becomes active.
InventorySearch *openSearch(WorkOrderEditor *editor)
{
    // Index 0 is the tab that holds cmdPELO.
    test::control<QTabWidget>(editor, u"SSTab1"_s)->setCurrentIndex(0); // "Details"
    // A failed click gives nullptr, so the callers' QVERIFY(search) fails.
    if (!test::click(editor, u"cmdPELO"_s))
        return nullptr;
    // The window searches as it becomes active, so once active its list already holds results, as
    // opensAtWorkOrderAddress reads straight away.
    auto *search = windows::loaded<InventorySearch>();
    if (search && !QTest::qWaitForWindowActive(search))
        qWarning("the inventory search did not become active");
    return search;
}

QStringList lines(const InventorySearch *search)
{
    QStringList shown;
    for (int row = 0; row < search->List1->count(); ++row)
        shown << search->List1->item(row)->text();
    return shown;
}

// Each line keeps its tree identifier under Qt::UserRole; tests compare these rather than the full
// text.
QStringList listedIds(const InventorySearch *search)
{
    QStringList ids;
    for (int row = 0; row < search->List1->count(); ++row)
        ids << search->List1->item(row)->data(Qt::UserRole).toString();
    return ids;
}

// Ticks lines as a clerk does: clicking into the list first.
void tick(InventorySearch *search, const QList<int> &rows)
{
    // Moving the focus first lets any search that leaving the street box triggers run before the
    // ticks are set.
    search->List1->setFocus(Qt::MouseFocusReason);
    for (int row : rows)
        search->List1->item(row)->setCheckState(Qt::Checked);
}

// Empties the street drop-down and leaves it.
void clearStreetAndLeave(QComboBox *combo)
{
    combo->setFocus(Qt::MouseFocusReason);
    // Select all, then Delete empties the box; Tab leaves it, which the window treats as a
    // finished street entry.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClick(combo, Qt::Key_Tab);
}

QStringList mainStreetIds()
{
    // Order of the whole MAIN ST search: 1 (12 MAIN ST), 2 (25 MAIN ST), 4 (4 MAIN ST EXT), 3 (12
    // N MAIN ST). It matches every street containing MAIN ST, sorted by street ignoring case, then
    // by number as text.
    return {u"00000000001"_s, u"00000000002"_s, u"00000000004"_s, u"00000000003"_s};
}

} // namespace

class TestPelo : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void controls();
    void opensAtWorkOrderAddress();
    void opensForWholeStreet();
    void extentsAndSearch();
    void emptyStreetListsEveryTree();
    void declinedStreetListsEveryTree();
    void includeHandsTreesToEditor();
    void tenTreesAtMost();
    void identifiersOfAnyLength();
    void cancelKeepsEditorBox_data();
    void cancelKeepsEditorBox();
    void selectionTooLongForEditor();
    void unusableInventory_data();
    void unusableInventory();
    void closesWithItsEditor();
    void searchesOnEachActivation();
    void longListReadToItsEnd();
    void nothingAtAddressOffersStreet_data();
    void nothingAtAddressOffersStreet();
    void nothingInRangeSaysRange();
    void noOfferWithoutNarrowerSearch();
};

void TestPelo::controls()
{
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), u"12"_s);
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    QCOMPARE(search->windowTitle(), u"Find Potential Matching Trees in PELO for Work Order"_s);
    // 8310 / 15 = 554 wide and 6855 / 15 = 457 high.
    QCOMPARE(search->size(), QSize(8310 / 15, 6855 / 15));
    QCOMPARE(search->frameAddress->title(), u"Search PELO"_s);
    QVERIFY(search->frameAddress->font().bold());
    QCOMPARE(search->frameStreet->title(), u"Location of Damaged Tree (Street Name)"_s);
    // Three extent options, with the first, "All ", hidden.
    QCOMPARE(search->optAddress.size(), 3);
    QCOMPARE(search->optAddress[0]->text(), u"All "_s);
    QVERIFY(search->optAddress[0]->isHidden());
    QCOMPARE(search->optAddress[1]->text(), u"All for Selected Street"_s);
    QCOMPARE(search->optAddress[2]->text(), u"Address Range for Street"_s);
    QVERIFY(!search->optAddress[1]->font().bold());
    QCOMPARE(search->Label1->text(), u"TO"_s);
    // Both range boxes are visible and accept at most 10 characters.
    for (QLineEdit *box : std::as_const(search->txtAddRange)) {
        QVERIFY(box->isVisible());
        QCOMPARE(box->maxLength(), 10);
    }
    QCOMPARE(search->cmdSearch->text(), u"Search/Refresh"_s);
    QCOMPARE(search->cmdSearch->font().pointSize(), 12);
    QVERIFY(search->cmdSearch->font().bold());
    QCOMPARE(search->Label3->text(), u"Select Up to 10 Tree IDs"_s);
    QVERIFY(search->Label3->font().bold());
    QCOMPARE(search->Command1->text(), u"Include Checked Trees on WO"_s);
    QCOMPARE(search->cmdExit->text(), u"&Cancel"_s);
    // The extent frame may be wider than designed, to show its captions whole,
    // but stays clear of the street frame.
    QCOMPARE(search->frameAddress->pos(), QPoint(135 / 15, 135 / 15));
    QCOMPARE(search->frameAddress->height(), 1500 / 15);
    QVERIFY(search->frameAddress->width() >= 2550 / 15);
    // The extent frame's right edge must stay strictly left of the street frame.
    QVERIFY(search->frameAddress->geometry().right() < search->frameStreet->x());
    // Options 1 and 2 are at least as wide as their size hint, so their captions are not cut.
    for (int i = 1; i <= 2; ++i)
        QVERIFY(search->optAddress[i]->width() >= search->optAddress[i]->sizeHint().width());
    // The street frame gives way on its left if the extent frame grew.
    const QRect street = search->frameStreet->geometry();
    QCOMPARE(street.top(), 120 / 15);
    QCOMPARE(street.height(), 780 / 15);
    // QRect::right() is left + width - 1: (2895 + 5340) / 15 = 549, so the right edge is 548.
    QCOMPARE(street.right(), (2895 + 5340) / 15 - 1);
    QVERIFY(street.left() >= 2895 / 15);
    QCOMPARE(search->cmdSearch->geometry(), QRect(4095 / 15, 1005 / 15, 2610 / 15, 720 / 15));
    QCOMPARE(search->List1->geometry(), QRect(930 / 15, 2040 / 15, 6630 / 15, 2985 / 15));
    QCOMPARE(search->Command1->geometry(), QRect(3030 / 15, 5775 / 15, 2850 / 15, 600 / 15));
    QCOMPARE(search->cmdExit->geometry(), QRect(6330 / 15, 5730 / 15, 1185 / 15, 615 / 15));
    QCOMPARE(search->optAddress[1]->pos(), QPoint(210 / 15, 450 / 15));
    QCOMPARE(search->txtAddRange[1]->pos(), QPoint(1470 / 15, 1005 / 15));
    QCOMPARE(search->Combo2->pos(), QPoint(180 / 15, 285 / 15));
    // Combo2's geometry is in the frame's coordinates, so it is checked against the frame's own
    // rect.
    QVERIFY(search->frameStreet->rect().contains(search->Combo2->geometry()));
    // Not modal: the editor stays open and usable behind it.
    QVERIFY(editor->isVisible());
    QVERIFY(!search->isModal());
    QCOMPARE(QApplication::focusWidget(), search->Combo2);
}

void TestPelo::opensAtWorkOrderAddress()
{
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), u"12"_s);
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    // The search opens at the work order's address: street MAIN ST, range option, both bounds 12.
    QCOMPARE(search->Combo2->currentText(), u"MAIN ST"_s);
    QVERIFY(search->optAddress[2]->isChecked());
    QCOMPARE(search->txtAddRange[0]->text(), u"12"_s);
    QCOMPARE(search->txtAddRange[1]->text(), u"12"_s);
    // Number 12 on every street whose name contains MAIN ST.
    QCOMPARE(lines(search),
             (QStringList{u"00000000001 (12 MAIN ST), ACRU-RED MAPLE, (DBH= 14)"_s,
                          u"00000000003 (12 N MAIN ST), ULAM-AMERICAN ELM, (DBH= 30)"_s}));
    // No line starts ticked.
    for (int row = 0; row < search->List1->count(); ++row)
        QCOMPARE(search->List1->item(row)->checkState(), Qt::Unchecked);
}

void TestPelo::opensForWholeStreet()
{
    setUpInventory(fixture.data());
    // A null string gives a work order without a house number, so the window opens on the whole
    // street with empty bounds.
    auto *editor = editorFor(fixture.data(), QVariant(QMetaType::fromType<QString>()));
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    QVERIFY(search->optAddress[1]->isChecked());
    QVERIFY(search->txtAddRange[0]->text().isEmpty());
    QVERIFY(search->txtAddRange[1]->text().isEmpty());
    // Ordered by street (any case), then house number as text.
    QCOMPARE(listedIds(search), mainStreetIds());
    // DBH keeps its decimals (22.5) while whole values print without them (14).
    QCOMPARE(lines(search).at(1), u"00000000002 (25 MAIN ST), QURU-RED OAK, (DBH= 22.5)"_s);
    // The street is shown in upper case even though it is stored as "Main St Ext".
    QCOMPARE(lines(search).at(2), u"00000000004 (4 MAIN ST EXT), ACRU-RED MAPLE, (DBH= 8)"_s);
}

void TestPelo::extentsAndSearch()
{
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), u"12"_s);
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);

    // The whole street empties the range; nothing runs until the search.
    test::clickOption(search->optAddress[1]);
    QVERIFY(search->txtAddRange[0]->text().isEmpty());
    QVERIFY(search->txtAddRange[1]->text().isEmpty());
    // Still the two lines from opening: choosing an option runs no search.
    QCOMPARE(search->List1->count(), 2);
    QVERIFY(test::click(search, u"cmdSearch"_s));
    QCOMPARE(listedIds(search), mainStreetIds());

    // A street with an apostrophe, then a range read by value: 9A out, 12B in.
    test::typeStreetAndLeave(search->Combo2, u"O'NEIL WAY"_s);
    QCOMPARE(search->Combo2->currentText(), u"O'NEIL WAY"_s);
    QCOMPARE(listedIds(search).size(), 4);
    test::clickOption(search->optAddress[2]);
    QVERIFY(search->txtAddRange[0]->text().isEmpty());
    QTest::keyClicks(search->txtAddRange[0], u"10"_s);
    // The upper bound "20x" is accepted. Of 9A, 12B, 10 and 21 only 10 and 12B are listed, 10
    // first.
    QTest::keyClicks(search->txtAddRange[1], u"20x"_s);
    QVERIFY(test::click(search, u"cmdSearch"_s));
    QCOMPARE(listedIds(search), (QStringList{u"00000000008"_s, u"00000000007"_s}));
    QCOMPARE(lines(search).at(1), u"00000000007 (12B O'NEIL WAY), QURU-RED OAK, (DBH= 12)"_s);
    // Enter in a house-number box searches as the button does.
    search->List1->clear();
    QTest::keyClick(search->txtAddRange[1], Qt::Key_Return);
    QCOMPARE(listedIds(search), (QStringList{u"00000000008"_s, u"00000000007"_s}));
    // No box was shown at any step of this test.
    QVERIFY(ui::script::shown().isEmpty());
}

void TestPelo::emptyStreetListsEveryTree()
{
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), QVariant(QMetaType::fromType<QString>()));
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    // An empty street searches with no street at all and lists every tree, without a question.
    clearStreetAndLeave(search->Combo2);
    QVERIFY(ui::script::shown().isEmpty());
    QCOMPARE(search->List1->count(), townTrees().size());
    // The tree without a street is listed too, with a blank for it.
    QCOMPARE(lines(search).first(), u"00000000010 (3  ), ACRU-RED MAPLE, (DBH= 5)"_s);
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT COUNT(*) FROM Inventory WHERE Address IS NULL OR "
                         "Address_Number IS NULL"_s,
                         {}, u"inventory/PELO.MDB"_s)
                 .toInt(),
             0);
}

void TestPelo::declinedStreetListsEveryTree()
{
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), QVariant(QMetaType::fromType<QString>()));
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    // Queued before typing, because the question comes as the box is left.
    ui::script::queueAnswer(ui::Answer::No);
    test::typeStreetAndLeave(search->Combo2, u"zzz"_s);
    const auto box = ui::script::last();
    // The box's title is the typed name in upper case.
    QCOMPARE(box.title, u"ZZZ"_s);
    QCOMPARE(box.text, u"The street name you entered is NOT in the list.\r\nDo you want to add it "
                       "to the master street list?"_s);
    QCOMPARE(box.buttons, ui::Buttons::YesNo);
    QCOMPARE(box.defaultButton, ui::Answer::No);
    // Declining empties the box without marking it unmatched, and the list holds every tree, as
    // for an empty street.
    QVERIFY(search->Combo2->currentText().isEmpty());
    QVERIFY(!comboNoMatch(search->Combo2));
    QCOMPARE(search->List1->count(), townTrees().size());
    // A declined street is not added to the master street list.
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT COUNT(*) FROM StreetList WHERE StreetName='ZZZ'"_s, {},
                         u"Streets.MDB"_s)
                 .toInt(),
             0);
}

void TestPelo::includeHandsTreesToEditor()
{
    setUpInventory(fixture.data());
    // The work order starts with "OLD", which the editor shows.
    const qint64 number = test::workOrder(fixture.data(), {{u"PELO_IDs"_s, u"OLD"_s}});
    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), u"OLD"_s);
    auto *search = openSearch(editor);
    QVERIFY(search);
    test::clickOption(search->optAddress[1]);
    QVERIFY(test::click(search, u"cmdSearch"_s));
    // Rows 0 and 2 of the whole-street list are trees 1 and 4 in mainStreetIds() order.
    tick(search, {0, 2});
    QVERIFY(test::click(search, u"Command1"_s));
    QTRY_VERIFY(!windows::loaded<InventorySearch>());
    // Including replaces "OLD" rather than adding to it; the identifiers are joined with ", ".
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), u"00000000001, 00000000004"_s);
    QVERIFY(editor->isVisible());
    // The editor stores it with the work order.
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QCOMPARE(test::woColumn(fixture.data(), u"PELO_IDs"_s, number).toString(),
             u"00000000001, 00000000004"_s);
}

void TestPelo::tenTreesAtMost()
{
    QList<test::Tree> trees;
    // ELM-001 to ELM-012 at numbers 101 to 112; all have three digits, so text order equals
    // numeric order and row i holds ELM-(i+1).
    for (int i = 1; i <= 12; ++i)
        trees << test::Tree{u"ELM-%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"MAIN ST"_s,
                            QString::number(100 + i)};
    setUpInventory(fixture.data(), trees);
    auto *editor = editorFor(fixture.data(), QVariant(QMetaType::fromType<QString>()));
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    QCOMPARE(search->List1->count(), 12);
    // All twelve are ticked out of order; only the first ten in list order reach the editor, not
    // the first ten ticked.
    tick(search, {11, 0, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10});
    QVERIFY(test::click(search, u"Command1"_s));
    QTRY_VERIFY(!windows::loaded<InventorySearch>());
    QStringList first10;
    for (int i = 1; i <= 10; ++i)
        first10 << u"ELM-%1"_s.arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), first10.join(u", "_s));
}

void TestPelo::identifiersOfAnyLength()
{
    // Identifiers of 1 and 15 characters, and one with an apostrophe and a space, are passed
    // through verbatim.
    setUpInventory(fixture.data(), {{u"7"_s, u"MAIN ST"_s, u"1"_s},
                                    {u"T-0000000000042"_s, u"MAIN ST"_s, u"2"_s},
                                    {u"O'ID 3"_s, u"MAIN ST"_s, u"3"_s}});
    auto *editor = editorFor(fixture.data(), QVariant(QMetaType::fromType<QString>()));
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    // Trees given without code or DBH show as ACRU-RED MAPLE with DBH 14.
    QCOMPARE(lines(search).first(), u"7 (1 MAIN ST), ACRU-RED MAPLE, (DBH= 14)"_s);
    tick(search, {0, 1, 2});
    QVERIFY(test::click(search, u"Command1"_s));
    QTRY_VERIFY(!windows::loaded<InventorySearch>());
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(),
             u"7, T-0000000000042, O'ID 3"_s);
}

void TestPelo::cancelKeepsEditorBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("includedBefore");
    QTest::newRow("cancel") << u"cancel"_s << false;
    QTest::newRow("close box") << u"close box"_s << false;
    QTest::newRow("cancel after an earlier include") << u"cancel"_s << true;
    QTest::newRow("close box after an earlier include") << u"close box"_s << true;
}

void TestPelo::cancelKeepsEditorBox()
{
    QFETCH(QString, how);
    QFETCH(bool, includedBefore);
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), u"12"_s);
    QVERIFY(editor);
    // An earlier include puts row 1 (tree 3, 12 N MAIN ST) into the editor; it must not come back
    // when the second search is cancelled.
    if (includedBefore) {
        auto *first = openSearch(editor);
        QVERIFY(first);
        tick(first, {1});
        QVERIFY(test::click(first, u"Command1"_s));
        QTRY_VERIFY(!windows::loaded<InventorySearch>());
        QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), u"00000000003"_s);
    }
    test::retype(test::control<QLineEdit>(editor, u"txtPELO"_s), u"TYPED BY THE CLERK"_s);
    auto *search = openSearch(editor);
    QVERIFY(search);
    tick(search, {0});
    if (how == u"cancel"_s)
        QVERIFY(test::click(search, u"cmdExit"_s));
    else
        search->close();
    QTRY_VERIFY(!windows::loaded<InventorySearch>());
    // Neither the tick in the second search nor the earlier include replaces what the clerk typed.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), u"TYPED BY THE CLERK"_s);
    QVERIFY(editor->isVisible());
}

void TestPelo::selectionTooLongForEditor()
{
    QList<test::Tree> trees;
    // "LONG-IDENTIFIER-" plus four digits makes each identifier 20 characters, at numbers 1 to 10.
    for (int i = 1; i <= 10; ++i)
        trees << test::Tree{u"LONG-IDENTIFIER-%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"MAIN ST"_s,
                            QString::number(i)};
    setUpInventory(fixture.data(), trees);
    auto *editor = editorFor(fixture.data(), QVariant(QMetaType::fromType<QString>()));
    QVERIFY(editor);
    test::retype(test::control<QLineEdit>(editor, u"txtPELO"_s), u"KEPT"_s);
    auto *search = openSearch(editor);
    QVERIFY(search);
    // All ten would take 10 * 20 + 9 * 2 = 218 characters; the box names the 150 limit, and the
    // search stays open with the editor still at KEPT.
    tick(search, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(search, u"Command1"_s));
    const auto box = ui::script::last();
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QVERIFY2(box.text.contains(u"150"_s), qPrintable(box.text));
    QVERIFY(windows::loaded<InventorySearch>());
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), u"KEPT"_s);
    // Six of them fit (six identifiers of 20 characters and five separators);
    // the list runs by house number as text: 1, 10, 2, 3, 4, 5, 6, ...
    for (int row = 6; row < 10; ++row)
        search->List1->item(row)->setCheckState(Qt::Unchecked);
    QVERIFY(test::click(search, u"Command1"_s));
    QTRY_VERIFY(!windows::loaded<InventorySearch>());
    // Rows 0 to 5 are numbers 1, 10, 2, 3, 4, 5: 6 * 20 + 5 * 2 = 130 characters, ending with
    // 0005.
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text().size(), 6 * 20 + 5 * 2);
    QVERIFY(
        test::control<QLineEdit>(editor, u"txtPELO"_s)->text().endsWith(u"LONG-IDENTIFIER-0005"_s));
}

void TestPelo::unusableInventory_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem"); // a part of the message besides the file's name
    QTest::newRow("no Inventory table") << u"no Inventory"_s << u"has no table Inventory"_s;
    QTest::newRow("no TreeCodes_ALL table")
        << u"no TreeCodes_ALL"_s << u"has no table TreeCodes_ALL"_s;
    QTest::newRow("a column missing") << u"no DBH"_s << u"has no column DBH"_s;
    // An empty problem means only the file's name is checked in the message.
    QTest::newRow("not a database") << u"text"_s << QString();
    QTest::newRow("empty file") << u"empty"_s << QString();
    QTest::newRow("Access file of another product") << u"access"_s << u"has no table Inventory"_s;
}

void TestPelo::unusableInventory()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    test::DataFolder &data = fixture.data();
    // Starts from a valid inventory with no trees, which each kind then damages or replaces.
    setUpInventory(data, {});
    const QString pelo = data::peloPath(inventoryFolder(data));
    QByteArray accessBytes;
    if (kind == u"access"_s) {
        KORVA_REQUIRE_ACCESS_FIXTURE();
        accessBytes = test::accessFixtureBytes();
        // The file is removed first, so the raw bytes written next are all it holds.
        QFile::remove(pelo);
        QVERIFY(test::writeFile(pelo, accessBytes));
    } else if (kind == u"text"_s || kind == u"empty"_s) {
        QFile::remove(pelo);
        QVERIFY(test::writeFile(pelo, kind == u"text"_s ? QByteArray("Tree_ID,Address\n1,MAIN ST\n")
                                                        : QByteArray()));
    } else {
        // The remaining kinds open the real inventory and drop a table or a column.
        data::Database db;
        QVERIFY(db.open(pelo));
        if (kind == u"no Inventory"_s)
            QVERIFY(db.run(u"DROP TABLE Inventory"_s));
        else if (kind == u"no TreeCodes_ALL"_s)
            QVERIFY(db.run(u"DROP TABLE TreeCodes_ALL"_s));
        else
            QVERIFY(db.run(u"ALTER TABLE Inventory DROP COLUMN DBH"_s));
    }
    auto *editor = editorFor(data, u"12"_s);
    QVERIFY(editor);
    // KEPT proves that a failed search leaves the editor's box alone.
    test::retype(test::control<QLineEdit>(editor, u"txtPELO"_s), u"KEPT"_s);
    // Queued before the click, because the box appears during it.
    ui::script::queueAnswer(ui::Answer::Ok);
    test::control<QTabWidget>(editor, u"SSTab1"_s)->setCurrentIndex(0); // "Details"
    QVERIFY(test::click(editor, u"cmdPELO"_s));
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Cannot Search PELO"_s);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    // The message names the inventory file in native separators.
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(pelo)), qPrintable(box.text));
    if (!problem.isEmpty())
        QVERIFY2(box.text.contains(problem), qPrintable(box.text));
    // After the box no search window is left open.
    QTRY_VERIFY(!windows::loaded<InventorySearch>());
    QVERIFY(editor->isVisible());
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), u"KEPT"_s);
    if (kind == u"access"_s) {
        QFile file(pelo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), accessBytes); // never written to
    }
}

void TestPelo::closesWithItsEditor()
{
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), u"12"_s);
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    tick(search, {0});
    // A tree ticked but not yet included changes nothing in the work order:
    // Cancel closes without asking.
    QVERIFY(test::click(editor, u"cmdCancel"_s));
    QTRY_VERIFY(!windows::loaded<WorkOrderEditor>());
    QTRY_VERIFY(!windows::loaded<InventorySearch>());
    // With the search ticked but never included, the work order's column stays null.
    QVERIFY(test::woColumn(fixture.data(), u"PELO_IDs"_s, 1).isNull());
}

void TestPelo::searchesOnEachActivation()
{
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), u"12"_s);
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    QCOMPARE(search->List1->count(), 2);
    // Changing a bound alone runs no search; the count stays 2.
    search->txtAddRange[1]->setText(u"30"_s);
    QCOMPARE(search->List1->count(), 2);
    // Activating the editor and then the search reruns the search with the range 12 to 30: 12 MAIN
    // ST, 25 MAIN ST, 12 N MAIN ST; tree 4, at number 4, is left out.
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    search->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(search));
    QCOMPARE(listedIds(search),
             (QStringList{u"00000000001"_s, u"00000000002"_s, u"00000000003"_s}));
}

void TestPelo::nothingAtAddressOffersStreet_data()
{
    QTest::addColumn<ui::Answer>("answer");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("Yes lists the whole street") << ui::Answer::Yes << mainStreetIds();
    QTest::newRow("No leaves the list empty") << ui::Answer::No << QStringList();
}

void TestPelo::nothingAtAddressOffersStreet()
{
    QFETCH(ui::Answer, answer);
    QFETCH(QStringList, listed);
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), u"99"_s); // no tree at 99 MAIN ST
    QVERIFY(editor);
    // Queued before opening, because the first search runs as the window becomes active.
    ui::script::queueAnswer(answer); // the window searches as it opens
    auto *search = openSearch(editor);
    QVERIFY(search);

    QCOMPARE(ui::script::shown().size(), 1);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"No trees found"_s);
    QCOMPARE(box.text,
             u"No trees were found at this address.\r\n\r\nSearch the whole street instead?"_s);
    QCOMPARE(box.buttons, ui::Buttons::YesNo);
    QCOMPARE(box.icon, ui::Icon::Question);
    QCOMPARE(listedIds(search), listed);
    const bool widened = answer == ui::Answer::Yes;
    // Yes switches to the whole street and empties the bounds; No keeps the range and its bound
    // 99.
    QCOMPARE(search->optAddress[1]->isChecked(), widened);
    QCOMPARE(search->txtAddRange[0]->text(), widened ? QString() : u"99"_s);
    QCOMPARE(search->Combo2->currentText(), u"MAIN ST"_s);
}

void TestPelo::nothingInRangeSaysRange()
{
    setUpInventory(fixture.data());
    auto *editor = editorFor(fixture.data(), u"12"_s);
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    QCOMPARE(search->List1->count(), 2);
    // No tree lies between 90 and 99 on MAIN ST.
    search->txtAddRange[0]->setText(u"90"_s);
    search->txtAddRange[1]->setText(u"99"_s);
    ui::script::queueAnswer(ui::Answer::No);
    QVERIFY(test::click(search, u"cmdSearch"_s));
    QCOMPARE(ui::script::last().text, u"No trees were found in this address range.\r\n\r\n"
                                      "Search the whole street instead?"_s);
    QCOMPARE(search->List1->count(), 0);
    // Declined once, the same search does not ask again.
    QVERIFY(test::click(search, u"cmdSearch"_s));
    // The second search asks nothing, so the one earlier box is still the only one.
    QCOMPARE(ui::script::shown().size(), 1);
    QCOMPARE(search->List1->count(), 0);
}

// Already the whole street, or no street to widen to: an empty list, no question.
void TestPelo::noOfferWithoutNarrowerSearch()
{
    setUpInventory(fixture.data());
    // BIRCH RD is in the street list but has no trees, and the whole street is already chosen, so
    // nothing is offered.
    fixture.data().addStreets({u"BIRCH RD"_s});
    auto *editor = editorFor(fixture.data(), QVariant(QMetaType::fromType<QString>()));
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    test::typeStreetAndLeave(search->Combo2, u"BIRCH RD"_s);
    QCOMPARE(search->Combo2->currentText(), u"BIRCH RD"_s);
    QCOMPARE(search->List1->count(), 0);

    // A range on no street at all: nothing to widen to.
    test::clickOption(search->optAddress[2]);
    search->txtAddRange[0]->setText(u"99"_s);
    search->txtAddRange[1]->setText(u"99"_s);
    // With the range option and no street, the list stays empty, unlike a whole-street search on
    // no street.
    clearStreetAndLeave(search->Combo2);
    QCOMPARE(search->List1->count(), 0);
    QVERIFY(ui::script::shown().isEmpty());
}

// A street of many trees, and a longer name containing it: scrolled to its
// end, the list holds every tree once, in the search's order, and a tree
// listed last can be included.
void TestPelo::longListReadToItsEnd()
{
    QList<test::Tree> trees;
    QList<std::pair<QString, QString>> expected; // number as text, identifier
    // 450 MAIN ST trees at numbers 1 to 450, plus 30 on N MAIN ST, give a list longer than one
    // screen.
    for (int i = 1; i <= 450; ++i) {
        const QString id = u"M%1"_s.arg(i, 4, 10, QLatin1Char('0'));
        trees.append({id, u"MAIN ST"_s, QString::number(i)});
        expected.append({QString::number(i), id});
    }
    // Sorting the pairs orders by number as text (1, 10, 100, 101, ..., 2, ...), matching the
    // search's order within a street.
    std::sort(expected.begin(), expected.end());
    QStringList ids;
    for (const auto &[number, id] : std::as_const(expected))
        ids << id;
    for (int i = 1; i <= 30; ++i)
        trees.append({u"N%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"N MAIN ST"_s, u"7"_s});
    // All N MAIN ST trees share number 7 and come after every MAIN ST tree, in identifier order.
    for (int i = 1; i <= 30; ++i)
        ids << u"N%1"_s.arg(i, 4, 10, QLatin1Char('0'));
    setUpInventory(fixture.data(), trees);
    auto *editor = editorFor(fixture.data(), QVariant(QMetaType::fromType<QString>()));
    QVERIFY(editor);
    auto *search = openSearch(editor);
    QVERIFY(search);
    // Into the list first: leaving the street searches again.
    search->List1->setFocus(Qt::MouseFocusReason);
    int listed = -1;
    // Scrolls until a scroll adds no rows; the list may grow as it is scrolled. Starting at -1
    // forces at least one pass.
    while (listed != search->List1->count()) {
        listed = search->List1->count();
        search->List1->scrollToBottom();
    }
    // Every one of the 480 trees is listed exactly once, in the expected order.
    QCOMPARE(listedIds(search), ids);
    // The last row is N0030, included alone.
    tick(search, {search->List1->count() - 1});
    QVERIFY(test::click(search, u"Command1"_s));
    QTRY_VERIFY(!windows::loaded<InventorySearch>());
    QCOMPARE(test::control<QLineEdit>(editor, u"txtPELO"_s)->text(), u"N0030"_s);
    QVERIFY(ui::script::shown().isEmpty());
}

QTEST_MAIN(TestPelo)
#include "tst_pelo.moc"

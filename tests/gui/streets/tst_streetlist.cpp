// The street list window: looking names up, adding, deleting, and the way
// to and from the main menu.
#include "app/mainmenu.h"
#include "streets/streetlist.h"
#include "streets/streetstore.h"
#include "streetsupport.h"
#include "ui/datagrid.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using test::listedStreets;
using test::storedStreets;

using test::matchEdit;
using test::openStreetList;
using test::streetGrid;

// Clicks the centre of the row's cell in the column shown first, mapped through the header from
// visual to logical order, so the row becomes current just as it would for the clerk.
void clickRow(ui::DataGrid *grid, int row)
{
    const int column = grid->horizontalHeader()->logicalIndex(0);
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Sixty characters ending in a blank; its first 50 end with the blank that follows EXTENSION.
const QString kSixty = u"NORTHWEST INDUSTRIAL PARK SERVICE ROAD EXTENSION NUMBER ONE "_s;

} // namespace

// Each test builds its own test::Fixture, so the street data starts anew in every test.
class TestStreetList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void openedFromMainMenuAndBack();
    void loadFailureReturnsToMenu();

    void typingUpperCasesAndEnterFinds();
    void matching_data();
    void matching();
    void showAllKeepsMatchText();
    void activationClearsMatchAndListsAll();

    void add_data();
    void add();
    void longListStaysCurrentAndWritable();

    void deleteRefusedForTheOnlyStreetOnFile_data();
    void deleteRefusedForTheOnlyStreetOnFile();
    void deleteOneRowShownOfSeveralOnFile();
    void deleteStreetInUseSaysHowMany_data();
    void deleteStreetInUseSaysHowMany();
    void deleteWhenUseCannotBeChecked();
    void deleteAsksAndDeletesTheCurrentRow_data();
    void deleteAsksAndDeletesTheCurrentRow();
    void deleteWithEmptyList();
};

void TestStreetList::layout_data()
{
    test::controlLayoutColumns();
    // Each row holds a control name, its caption (empty for the match box and the grid) and its
    // rectangle in twips.
    QTest::newRow("Label1") << u"Label1"_s << u"Matching===>"_s << QRect(225, 255, 1200, 255);
    QTest::newRow("txtMatch") << u"txtMatch"_s << QString() << QRect(1515, 210, 3015, 330);
    QTest::newRow("cmdFind") << u"cmdFind"_s << u"&Find"_s << QRect(750, 765, 1395, 480);
    QTest::newRow("cmdShowAll") << u"cmdShowAll"_s << u"&Show All"_s << QRect(2610, 765, 1395, 480);
    QTest::newRow("DBGrid1") << u"DBGrid1"_s << QString() << QRect(225, 1635, 4455, 3810);
    QTest::newRow("cmdImport") << u"cmdImport"_s << u"Import a Street List from an Excel File"_s
                               << QRect(825, 5685, 3255, 525);
    QTest::newRow("cmdAdd") << u"cmdAdd"_s << u"&Add"_s << QRect(375, 6540, 1230, 630);
    QTest::newRow("Command1") << u"Command1"_s << u"&Delete"_s << QRect(1935, 6540, 1230, 630);
    QTest::newRow("cmdExit") << u"cmdExit"_s << u"E&xit"_s << QRect(3450, 6540, 1230, 630);
}

void TestStreetList::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twipsRect);
    test::Fixture fixture;
    auto *list = openStreetList();
    QCOMPARE(list->windowTitle(), u"Street Listing"_s);
    QCOMPARE(list->size(), QSize(ui::twips(4890), ui::twips(7440)));
    const QString mismatch = test::controlLayoutMismatch(list, name, caption, twipsRect);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The match box accepts at most 50 characters.
    QCOMPARE(matchEdit(list)->maxLength(), 50);
    // Column 1 carries the Street Name heading; column 0 is not the name column.
    QCOMPARE(streetGrid(list)->model()->headerData(1, Qt::Horizontal).toString(), u"Street Name"_s);
    // The grid cannot be edited in place; names change only through Add and Delete.
    QCOMPARE(streetGrid(list)->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestStreetList::openedFromMainMenuAndBack()
{
    test::Fixture fixture;
    fixture.data().addStreets({u"OAK AVE"_s, u"MAIN ST"_s});
    auto *menu = windows::show<MainMenu>();
    // The street list button sits on this tab of the menu.
    test::control<QTabWidget>(menu, u"SSTab1"_s)->setCurrentIndex(2); // "File Maint/Config"
    QVERIFY(test::control<QPushButton>(menu, u"cmdStreetList"_s)->isEnabled());
    QVERIFY(test::click(menu, u"cmdStreetList"_s));
    auto *list = windows::loaded<StreetList>();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QVERIFY(!menu->isVisible());
    QTRY_VERIFY(ui::Form::lastActivated() == list);
    // Listed in name order, though OAK AVE was added first.
    QCOMPARE(listedStreets(streetGrid(list)), (QStringList{u"MAIN ST"_s, u"OAK AVE"_s}));

    QPointer<StreetList> gone(list);
    QVERIFY(test::click(list, u"cmdExit"_s));
    // Exit destroys the list, and the menu hidden while it was open is shown again.
    QTRY_VERIFY(!gone);
    QVERIFY(menu->isVisible());
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
    // Going there and back shows no box at all.
    QVERIFY(ui::script::shown().isEmpty());
}

void TestStreetList::loadFailureReturnsToMenu()
{
    test::Fixture fixture;
    // check is verified at the end by KORVA_VERIFY_DIALOGS.
    test::ScriptedDialogs check;
    // Without Streets.MDB the list cannot load its streets.
    QVERIFY(QFile::remove(fixture.data().streets()));
    auto *menu = windows::show<MainMenu>();
    test::control<QTabWidget>(menu, u"SSTab1"_s)->setCurrentIndex(2);
    // The Ok for the error box, the only box this path shows.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(menu, u"cmdStreetList"_s));
    QCOMPARE(ui::script::shown().size(), 1);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Street Listing"_s);
    QCOMPARE(box.icon, ui::Icon::Critical);
    QVERIFY2(box.text.contains(u"Streets.MDB was not found"_s), qPrintable(box.text));
    // The failed list does not stay loaded, and the menu stays visible.
    QTRY_VERIFY(!windows::loaded<StreetList>());
    QVERIFY(menu->isVisible());
    KORVA_VERIFY_DIALOGS(check);
}

void TestStreetList::typingUpperCasesAndEnterFinds()
{
    test::Fixture fixture;
    fixture.data().addStreets({u"MAPLE AVE"_s, u"MAIN STREET"_s, u"MAIN ST"_s, u"ELM ST"_s});
    auto *list = openStreetList();
    QCOMPARE(streetGrid(list)->recordCount(), 4);
    // Lower-case typing comes out upper case in the match box.
    QTest::keyClicks(matchEdit(list), u"main"_s);
    QCOMPARE(matchEdit(list)->text(), u"MAIN"_s);
    QCOMPARE(streetGrid(list)->recordCount(), 4); // typing alone does not search
    // Return starts the search that typing alone did not.
    QTest::keyClick(matchEdit(list), Qt::Key_Return);
    QCOMPARE(matchEdit(list)->text(), u"MAIN"_s);
    QCOMPARE(listedStreets(streetGrid(list)), (QStringList{u"MAIN ST"_s, u"MAIN STREET"_s}));

    // Setting the text skips typing; M matches names that begin with it, so ELM ST, which has an M
    // only later, is left out.
    matchEdit(list)->setText(u"M"_s);
    QVERIFY(test::click(list, u"cmdFind"_s));
    QCOMPARE(listedStreets(streetGrid(list)),
             (QStringList{u"MAIN ST"_s, u"MAIN STREET"_s, u"MAPLE AVE"_s}));
    // After a search the first row is the current one.
    QCOMPARE(streetGrid(list)->currentRow(), 0);
}

void TestStreetList::matching_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    // Matching ignores case and goes from the start of the name, so 100% OAK is not found although
    // it contains OAK.
    QTest::newRow("any case") << u"oak"_s << QStringList{u"oak ave"_s, u"OAK LANE"_s};
    // % and _ are taken literally: 100% does not find 100 OAK, and a_ does not find AXB ST.
    QTest::newRow("percent matches itself") << u"100%"_s << QStringList{u"100% OAK"_s};
    QTest::newRow("underscore matches itself") << u"a_"_s << QStringList{u"A_B ST"_s};
    // Quotes in the typed text must not break the search; each row expects its one name.
    QTest::newRow("apostrophe") << u"o'n"_s << QStringList{u"O'NEIL WAY"_s};
    QTest::newRow("double quote") << u"\"t"_s << QStringList{u"\"THE\" CIRCLE"_s};
    QTest::newRow("no match") << u"zz"_s << QStringList{};
}

void TestStreetList::matching()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    test::Fixture fixture;
    // Stored with near misses, 100 OAK and AXB ST, which only a wildcard reading would match.
    fixture.data().addStreets({u"OAK LANE"_s, u"oak ave"_s, u"100% OAK"_s, u"100 OAK"_s,
                               u"A_B ST"_s, u"AXB ST"_s, u"O'NEIL WAY"_s, u"\"THE\" CIRCLE"_s});
    auto *list = openStreetList();
    QTest::keyClicks(matchEdit(list), typed);
    // The keypad's Enter key searches as Return does.
    QTest::keyClick(matchEdit(list), Qt::Key_Enter);
    QCOMPARE(listedStreets(streetGrid(list)), shown);
    QCOMPARE(streetGrid(list)->recordCount(), shown.size());
    // No row shows any box, such as a query error.
    QVERIFY(ui::script::shown().isEmpty());
}

void TestStreetList::showAllKeepsMatchText()
{
    test::Fixture fixture;
    fixture.data().addStreets({u"OAK AVE"_s, u"MAIN ST"_s});
    auto *list = openStreetList();
    QTest::keyClicks(matchEdit(list), u"OAK"_s);
    QVERIFY(test::click(list, u"cmdFind"_s));
    QCOMPARE(listedStreets(streetGrid(list)), QStringList{u"OAK AVE"_s});
    // Show All lists every street again but leaves the typed match in place.
    QVERIFY(test::click(list, u"cmdShowAll"_s));
    QCOMPARE(listedStreets(streetGrid(list)), (QStringList{u"MAIN ST"_s, u"OAK AVE"_s}));
    QCOMPARE(matchEdit(list)->text(), u"OAK"_s);
}

void TestStreetList::activationClearsMatchAndListsAll()
{
    test::Fixture fixture;
    fixture.data().addStreets({u"OAK AVE"_s, u"MAIN ST"_s});
    auto *list = openStreetList();
    QTest::keyClicks(matchEdit(list), u"OAK"_s);
    QVERIFY(test::click(list, u"cmdFind"_s));
    // Another program window comes up and goes again; a street was added meanwhile.
    auto *menu = windows::show<MainMenu>();
    QTRY_VERIFY(ui::Form::lastActivated() == menu);
    // ELM ST is added while the list is not the active window.
    fixture.data().addStreets({u"ELM ST"_s});
    // On activation the list clears the match and reads all streets again, so ELM ST shows up.
    list->showForm();
    QTRY_VERIFY(ui::Form::lastActivated() == list);
    QCOMPARE(matchEdit(list)->text(), QString());
    QCOMPARE(listedStreets(streetGrid(list)),
             (QStringList{u"ELM ST"_s, u"MAIN ST"_s, u"OAK AVE"_s}));
}

void TestStreetList::add_data()
{
    // An empty optional stands for the input box cancelled; an empty string for OK with nothing
    // typed.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    // Stored in this order before each row; stored is the expected content after the Add, and
    // shown the grid after a successful one, which lists the names beginning with the added one.
    const QStringList before{u"ELM STREET EXT"_s, u"main st"_s};
    // ELM STREET EXT also begins with ELM ST, so the grid shows both, without main st.
    QTest::newRow("new name in capitals")
        << std::optional<QString>(u"elm st"_s) << before + QStringList{u"ELM ST"_s}
        << u"New Street"_s << u"ELM ST ADDED"_s << QStringList{u"ELM ST"_s, u"ELM STREET EXT"_s};
    // Main St finds the stored main st despite the different case; the box's title is the typed
    // name in capitals, and nothing is added.
    QTest::newRow("duplicate in any case")
        << std::optional<QString>(u"Main St"_s) << before << u"MAIN ST"_s
        << u"That street name is already in the list"_s
        << QStringList{u"ELM STREET EXT"_s, u"main st"_s};
    // Typed in lower case and stored upper case, cut to 50 characters, ending in the blank after
    // EXTENSION; the message is that name plus " ADDED", so it shows two blanks.
    QTest::newRow("60 characters stored as 50")
        << std::optional<QString>(kSixty.toLower()) << before + QStringList{kSixty.left(50)}
        << u"New Street"_s << kSixty.left(50) + u" ADDED"_s << QStringList{kSixty.left(50)};
    QTest::newRow("apostrophe") << std::optional<QString>(u"O'Neil Way"_s)
                                << before + QStringList{u"O'NEIL WAY"_s} << u"New Street"_s
                                << u"O'NEIL WAY ADDED"_s << QStringList{u"O'NEIL WAY"_s};
    QTest::newRow("double quotes")
        << std::optional<QString>(u"\"The\" Circle"_s) << before + QStringList{u"\"THE\" CIRCLE"_s}
        << u"New Street"_s << u"\"THE\" CIRCLE ADDED"_s << QStringList{u"\"THE\" CIRCLE"_s};
    // Blanks around the name are not trimmed: " ELM " is stored, and the message joins it with "
    // ADDED" into two blanks in a row.
    QTest::newRow("blanks kept") << std::optional<QString>(u" elm "_s)
                                 << before + QStringList{u" ELM "_s} << u"New Street"_s
                                 << u" ELM  ADDED"_s << QStringList{u" ELM "_s};
    // An override in the name turns only the name, not the words after it.
    QTest::newRow("right-to-left override")
        << std::optional<QString>(u"elm\u202E st"_s) << before + QStringList{u"ELM\u202E ST"_s}
        << u"New Street"_s << u"\u2068ELM\u202E ST\u2069 ADDED"_s << QStringList{u"ELM\u202E ST"_s};
    // No message in these two, and the list stays as it was.
    QTest::newRow("cancelled") << std::optional<QString>() << before << QString() << QString()
                               << QStringList{u"ELM STREET EXT"_s, u"main st"_s};
    // Nothing typed is handled like a cancel: no message and no new street.
    QTest::newRow("empty") << std::optional<QString>(QString()) << before << QString() << QString()
                           << QStringList{u"ELM STREET EXT"_s, u"main st"_s};
}

void TestStreetList::add()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, stored);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    test::Fixture fixture;
    test::ScriptedDialogs check;
    fixture.data().addStreets({u"ELM STREET EXT"_s, u"main st"_s});
    auto *list = openStreetList();
    // A match text that no outcome of Add may change.
    matchEdit(list)->setText(u"X"_s);
    // An Ok is queued only for rows that expect a message box after the input box.
    ui::script::queueInput(answer);
    if (!text.isEmpty())
        ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"cmdAdd"_s));

    const auto boxes = ui::script::shown();
    // The input box alone, or the input box and then the message.
    QCOMPARE(boxes.size(), text.isEmpty() ? 1 : 2);
    QCOMPARE(boxes[0].kind, ui::script::Kind::Input);
    QCOMPARE(boxes[0].title, u"Add Street Name"_s);
    QCOMPARE(boxes[0].text, u"Enter the Street Name to Add"_s);
    if (!text.isEmpty()) {
        QCOMPARE(boxes[1].title, title);
        QCOMPARE(boxes[1].text, text);
        QCOMPARE(boxes[1].buttons, ui::Buttons::Ok);
        // A new street is reported with the information icon, a duplicate with the exclamation
        // icon.
        QCOMPARE(boxes[1].icon,
                 title == u"New Street"_s ? ui::Icon::Information : ui::Icon::Exclamation);
    }
    QCOMPARE(storedStreets(fixture.data()), stored);
    // The grid is checked only after a street was added; the other rows leave it as it was.
    if (title == u"New Street"_s)
        QCOMPARE(listedStreets(streetGrid(list)), shown);
    // Adding never touches the match box.
    QCOMPARE(matchEdit(list)->text(), u"X"_s);
    KORVA_VERIFY_DIALOGS(check);
}

// With more streets than the grid reads at once, the window still sees what
// other programs saved and can write.
void TestStreetList::longListStaysCurrentAndWritable()
{
    test::Fixture fixture;
    test::addNumberedStreets(fixture.data(), 600);
    auto *list = openStreetList();
    // recordCount gives all 600 streets even while the grid has loaded fewer rows.
    QCOMPARE(streetGrid(list)->recordCount(), 600);
    QVERIFY(streetGrid(list)->loadedRowCount() < 600); // the grid is still reading
    // Another program adds a street meanwhile.
    fixture.data().addStreets({u"BIRCH ST"_s});

    // ASH ST is added while the grid is still reading and BIRCH ST has just come from elsewhere.
    ui::script::queueInput(u"ASH ST"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"cmdAdd"_s));
    // Another program sees the new street while the window stays open.
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT COUNT(*) FROM StreetList WHERE StreetName='ASH ST'"_s, {},
                         u"Streets.MDB"_s)
                 .toInt(),
             1);

    QVERIFY(test::click(list, u"cmdShowAll"_s));
    // 600 numbered streets plus BIRCH ST and ASH ST.
    QCOMPARE(streetGrid(list)->recordCount(), 602);
    // In name order ASH ST is row 0 and BIRCH ST row 1, so row 2 is the first numbered street.
    QCOMPARE(streetGrid(list)->value(1, streets::column::streetName).toString(), u"BIRCH ST"_s);
    // Added after the grid was read, so clicking row 2 below still chooses STREET 0000 and not
    // CEDAR ST.
    fixture.data().addStreets({u"CEDAR ST"_s});
    clickRow(streetGrid(list), 2);
    QCOMPARE(streetGrid(list)->currentValue(streets::column::streetName).toString(),
             u"STREET 0000"_s);
    // The Ok for the delete question.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"Command1"_s));
    // 602 plus CEDAR ST less the deleted STREET 0000.
    QCOMPARE(
        fixture.data().scalar(u"SELECT COUNT(*) FROM StreetList"_s, {}, u"Streets.MDB"_s).toInt(),
        602);
    QCOMPARE(streetGrid(list)->recordCount(), 602); // CEDAR ST in, STREET 0000 out
    QVERIFY(!storedStreets(fixture.data()).contains(u"STREET 0000"_s));
}

void TestStreetList::deleteRefusedForTheOnlyStreetOnFile_data()
{
    // An empty match shows OAK AVE; ZZ shows nothing. Either way the one street on file is
    // refused.
    QTest::addColumn<QString>("match");
    QTest::newRow("shown") << QString();
    QTest::newRow("not shown") << u"ZZ"_s;
}

void TestStreetList::deleteRefusedForTheOnlyStreetOnFile()
{
    QFETCH(QString, match);
    test::Fixture fixture;
    test::ScriptedDialogs check;
    fixture.data().addStreets({u"OAK AVE"_s});
    auto *list = openStreetList();
    QTest::keyClicks(matchEdit(list), match);
    QTest::keyClick(matchEdit(list), Qt::Key_Return);

    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"Command1"_s));
    // The refusal comes without any confirm question.
    QCOMPARE(ui::script::shown().size(), 1);
    KORVA_COMPARE_BOX(ui::script::last(), u"Cannot Delete"_s,
                      u"There must be at least ONE street on file.  If you cannot EDIT this "
                      "street name and still want to delete this one, first add another."_s,
                      ui::Icon::Information, ui::Buttons::Ok);
    QCOMPARE(storedStreets(fixture.data()), QStringList{u"OAK AVE"_s});
    KORVA_VERIFY_DIALOGS(check);
}

// The one-street rule counts the streets on file, not the rows the match box
// leaves in the list.
void TestStreetList::deleteOneRowShownOfSeveralOnFile()
{
    test::Fixture fixture;
    test::ScriptedDialogs check;
    fixture.data().addStreets({u"MAIN ST"_s, u"OAK AVE"_s, u"ELM ST"_s});
    auto *list = openStreetList();
    QTest::keyClicks(matchEdit(list), u"OAK"_s);
    QTest::keyClick(matchEdit(list), Qt::Key_Return);
    // One row is shown, but three streets are on file, so deleting is allowed.
    QCOMPARE(streetGrid(list)->recordCount(), 1);

    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"Command1"_s));
    QCOMPARE(ui::script::shown().size(), 1);
    // The plain question, without an icon, as for any unused street.
    KORVA_COMPARE_BOX(ui::script::last(), u"Confirm Delete"_s,
                      u"Please confirm deletion of OAK AVE"_s, {}, ui::Buttons::OkCancel);
    QCOMPARE(storedStreets(fixture.data()), (QStringList{u"MAIN ST"_s, u"ELM ST"_s}));
    // The list shows what is left of the matches.
    QCOMPARE(matchEdit(list)->text(), u"OAK"_s);
    // The grid keeps the match, and with OAK AVE gone nothing matches any more.
    QCOMPARE(streetGrid(list)->recordCount(), 0);
    KORVA_VERIFY_DIALOGS(check);
}

void TestStreetList::deleteStreetInUseSaysHowMany_data()
{
    // Complaints carry Street and Status, work orders Street and Completed; each map becomes one
    // record.
    QTest::addColumn<QList<QVariantMap>>("complaints");
    QTest::addColumn<QList<QVariantMap>>("workOrders");
    QTest::addColumn<ui::Answer>("answer");
    QTest::addColumn<QString>("use"); // what the question adds; empty: nothing uses it
    const QString street = u"Street"_s;
    const QString status = u"Status"_s;
    const QString completed = u"Completed"_s;
    // Records of other streets never count, nor one of a longer name.
    const QList<QVariantMap> elsewhere = {{{street, u"OAK AVE"_s}, {status, u"0"_s}},
                                          {{street, u"MAIN STREET"_s}, {status, u"0"_s}}};
    // A work order of another street, never counted.
    const QList<QVariantMap> otherOrders = {{{street, u"OAK AVE"_s}, {completed, 0}}};
    // Three complaints name MAIN ST in either case; of the statuses 0, 3 and 5 only 0 counts as
    // open, giving 3 complaints (1 open).
    const QList<QVariantMap> complaints =
        elsewhere + QList<QVariantMap>{{{street, u"MAIN ST"_s}, {status, u"0"_s}},
                                       {{street, u"Main St"_s}, {status, u"3"_s}},
                                       {{street, u"MAIN ST"_s}, {status, u"5"_s}}};
    // Two work orders of MAIN ST; only the one with Completed 0 is open, giving 2 (1 open).
    const QList<QVariantMap> workOrders =
        otherOrders + QList<QVariantMap>{{{street, u"MAIN ST"_s}, {completed, 0}},
                                         {{street, u"MAIN ST"_s}, {completed, 1}}};
    const QString both = u"This street is used by 3 complaints (1 open) and 2 work orders (1 "
                         "open). They keep the street name, but it will no longer be in the "
                         "street list."_s;
    // The same text in both rows; only the answer differs, and with it whether MAIN ST stays.
    QTest::newRow("both, Cancel keeps it")
        << complaints << workOrders << ui::Answer::Cancel << both;
    QTest::newRow("both, OK deletes it") << complaints << workOrders << ui::Answer::Ok << both;
    // A count of one takes the singular, "1 work order", while zero keeps the plural, "0
    // complaints".
    QTest::newRow("one work order")
        << elsewhere << (otherOrders + QList<QVariantMap>{{{street, u"MAIN ST"_s}, {completed, 0}}})
        << ui::Answer::Cancel
        << u"This street is used by 0 complaints (0 open) and 1 work order (1 open). They keep "
           "the street name, but it will no longer be in the street list."_s;
    // A lone complaint with status 5 is counted but not open.
    QTest::newRow("one closed complaint")
        << (elsewhere + QList<QVariantMap>{{{street, u"MAIN ST"_s}, {status, u"5"_s}}})
        << otherOrders << ui::Answer::Cancel
        << u"This street is used by 1 complaint (0 open) and 0 work orders (0 open). They keep "
           "the street name, but it will no longer be in the street list."_s;
    // Records of other streets only, so the question adds nothing and stays plain.
    QTest::newRow("used elsewhere only: the question as ever")
        << elsewhere << otherOrders << ui::Answer::Ok << QString();
}

// Complaints and work orders that name the street are counted before the
// clerk answers; deleting stays possible.
void TestStreetList::deleteStreetInUseSaysHowMany()
{
    QFETCH(QList<QVariantMap>, complaints);
    QFETCH(QList<QVariantMap>, workOrders);
    QFETCH(ui::Answer, answer);
    QFETCH(QString, use);
    test::Fixture fixture;
    test::ScriptedDialogs check;
    fixture.data().addStreets({u"MAIN ST"_s, u"OAK AVE"_s});
    for (const QVariantMap &columns : complaints)
        test::addComplaint(fixture.data(), columns);
    for (const QVariantMap &columns : workOrders)
        test::addWorkOrder(fixture.data(), columns);
    // Counts the records naming MAIN ST exactly, before and after the delete, to show the delete
    // leaves them alone.
    auto named = [&fixture] {
        return fixture.data()
                   .scalar(u"SELECT COUNT(*) FROM Complaints WHERE Street='MAIN ST'"_s)
                   .toInt() +
               fixture.data()
                   .scalar(u"SELECT COUNT(*) FROM WorkOrders WHERE Street='MAIN ST'"_s)
                   .toInt();
    };
    const int namedBefore = named();

    auto *list = openStreetList();
    // Row 0 is MAIN ST, which sorts before OAK AVE.
    clickRow(streetGrid(list), 0);
    QCOMPARE(streetGrid(list)->currentValue(streets::column::streetName).toString(), u"MAIN ST"_s);
    ui::script::queueAnswer(answer);
    QVERIFY(test::click(list, u"Command1"_s));
    QCOMPARE(ui::script::shown().size(), 1);
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Confirm Delete"_s);
    QCOMPARE(box.buttons, ui::Buttons::OkCancel);
    // A street nothing uses gets the plain question with Ok as default; a used one gets the
    // exclamation icon and Cancel as default.
    if (use.isEmpty()) {
        QCOMPARE(box.text, u"Please confirm deletion of MAIN ST"_s);
        QCOMPARE(box.icon, ui::Icon::None);
        QCOMPARE(box.defaultButton, ui::Answer::Ok);
    } else {
        QCOMPARE(box.text, u"Please confirm deletion of MAIN ST\n\n"_s + use);
        QCOMPARE(box.icon, ui::Icon::Exclamation);
        QCOMPARE(box.defaultButton, ui::Answer::Cancel);
    }
    // Ok removes MAIN ST from the list, Cancel keeps both streets.
    QCOMPARE(storedStreets(fixture.data()), answer == ui::Answer::Ok
                                                ? QStringList{u"OAK AVE"_s}
                                                : (QStringList{u"MAIN ST"_s, u"OAK AVE"_s}));
    // The records keep their street.
    QCOMPARE(named(), namedBefore);
    KORVA_VERIFY_DIALOGS(check);
}

// When KORVA.MDB cannot be read the question says so, and Cancel is the default.
void TestStreetList::deleteWhenUseCannotBeChecked()
{
    test::Fixture fixture;
    test::ScriptedDialogs check;
    fixture.data().addStreets({u"MAIN ST"_s, u"OAK AVE"_s});
    // Without KORVA.MDB the complaints and work orders cannot be counted.
    QVERIFY(QFile::remove(fixture.data().korva()));
    auto *list = openStreetList();
    clickRow(streetGrid(list), 0);
    ui::script::queueAnswer(ui::Answer::Cancel);
    QVERIFY(test::click(list, u"Command1"_s));
    const auto box = ui::script::last();
    // The question still names the street, then says the use could not be checked, then gives the
    // reason.
    QVERIFY2(box.text.startsWith(u"Please confirm deletion of MAIN ST\n\nWhether complaints or "
                                 "work orders use this street could not be checked.\n\n"_s),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(u"KORVA.MDB"_s), qPrintable(box.text));
    QCOMPARE(box.defaultButton, ui::Answer::Cancel);
    // Cancel leaves both streets on file.
    QCOMPARE(storedStreets(fixture.data()), (QStringList{u"MAIN ST"_s, u"OAK AVE"_s}));
    KORVA_VERIFY_DIALOGS(check);
}

void TestStreetList::deleteAsksAndDeletesTheCurrentRow_data()
{
    QTest::addColumn<QStringList>("streets");
    QTest::addColumn<int>("row");
    QTest::addColumn<ui::Answer>("answer");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QStringList>("left");
    // Sorted, the grid shows ELM ST, MAIN ST, OAK AVE, so row 1 is MAIN ST.
    QTest::newRow("OK") << QStringList{u"MAIN ST"_s, u"OAK AVE"_s, u"ELM ST"_s} << 1
                        << ui::Answer::Ok << u"MAIN ST"_s << QStringList{u"OAK AVE"_s, u"ELM ST"_s};
    QTest::newRow("Cancel") << QStringList{u"MAIN ST"_s, u"OAK AVE"_s, u"ELM ST"_s} << 1
                            << ui::Answer::Cancel << u"MAIN ST"_s
                            << QStringList{u"MAIN ST"_s, u"OAK AVE"_s, u"ELM ST"_s};
    // A name in double quotes sorts ahead of OAK AVE, so it is row 0.
    QTest::newRow("double quotes")
        << QStringList{u"\"THE\" CIRCLE"_s, u"OAK AVE"_s} << 0 << ui::Answer::Ok
        << u"\"THE\" CIRCLE"_s << QStringList{u"OAK AVE"_s};
    // Two rows of one name (an old list): only the chosen row goes.
    QTest::newRow("one of two equal rows")
        << QStringList{u"ELM ST"_s, u"ELM ST"_s, u"OAK AVE"_s} << 1 << ui::Answer::Ok << u"ELM ST"_s
        << QStringList{u"ELM ST"_s, u"OAK AVE"_s};
}

void TestStreetList::deleteAsksAndDeletesTheCurrentRow()
{
    QFETCH(QStringList, streets);
    QFETCH(int, row);
    QFETCH(ui::Answer, answer);
    QFETCH(QString, named);
    QFETCH(QStringList, left);
    test::Fixture fixture;
    test::ScriptedDialogs check;
    fixture.data().addStreets(streets);
    auto *list = openStreetList();
    clickRow(streetGrid(list), row);
    ui::script::queueAnswer(answer);
    QVERIFY(test::click(list, u"Command1"_s));
    QCOMPARE(ui::script::shown().size(), 1);
    KORVA_COMPARE_BOX(ui::script::last(), u"Confirm Delete"_s,
                      u"Please confirm deletion of "_s + named, ui::Icon::None,
                      ui::Buttons::OkCancel);
    QCOMPARE(storedStreets(fixture.data()), left);
    // The grid is read again and shows as many rows as are left on file.
    QCOMPARE(streetGrid(list)->recordCount(), left.size());
    KORVA_VERIFY_DIALOGS(check);
}

void TestStreetList::deleteWithEmptyList()
{
    test::Fixture fixture;
    test::ScriptedDialogs check;
    fixture.data().addStreets({u"MAIN ST"_s, u"OAK AVE"_s});
    auto *list = openStreetList();
    // ZZ empties the list while two streets remain on file, so this refusal is about the empty
    // list and not the one-street rule.
    QTest::keyClicks(matchEdit(list), u"ZZ"_s);
    QTest::keyClick(matchEdit(list), Qt::Key_Return);
    QCOMPARE(streetGrid(list)->recordCount(), 0);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"Command1"_s));
    QCOMPARE(ui::script::shown().size(), 1);
    KORVA_COMPARE_BOX(ui::script::last(), u"Cannot Delete"_s,
                      u"There is no street in the list to delete."_s, ui::Icon::Information);
    QCOMPARE(storedStreets(fixture.data()), (QStringList{u"MAIN ST"_s, u"OAK AVE"_s}));
    KORVA_VERIFY_DIALOGS(check);
}

QTEST_MAIN(TestStreetList)
#include "tst_streetlist.moc"

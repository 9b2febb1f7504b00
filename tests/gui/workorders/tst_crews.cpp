// The crew list, driven as a clerk uses it.
#include "app/mainmenu.h"
#include "ui/datagrid.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/crewlist.h"
#include "workorders/crewstore.h"
#include "workordersupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Shows the main menu, selects page index 2 of its SSTab1 tab widget and clicks cmdCrewList, then
// fetches the loaded CrewList. A failed click returns nullptr, and each caller stops on it through
// QVERIFY. A window that never becomes active is still returned with only a warning, so the test's
// own checks decide the outcome.
CrewList *openCrews()
{
    auto *menu = windows::show<MainMenu>();
    test::control<QTabWidget>(menu, u"SSTab1"_s)->setCurrentIndex(2);
    if (!test::click(menu, u"cmdCrewList"_s))
        return nullptr;
    auto *crews = windows::loaded<CrewList>();
    if (crews && !QTest::qWaitForWindowActive(crews))
        qWarning("the crew list did not become active");
    return crews;
}

// Reads the Code column of DBGrid1 as numbers in grid order. A comparison such as {7, 12}
// therefore checks both which crews are listed and the order they appear in.
QList<qint64> codes(CrewList *crews)
{
    return test::gridNumbers(test::control<ui::DataGrid>(crews, u"DBGrid1"_s), u"Code"_s);
}

// Reads the stored description for one code straight from the Crews table, so a check sees what
// was written rather than what the window shows.
QVariant stored(test::DataFolder &data, qint64 code)
{
    return data.scalar(u"SELECT Description FROM Crews WHERE Code=?"_s, {code});
}

// Counts Crews rows directly, so a test can compare the count with the number of crews seeded and
// prove whether a Save or a Delete reached the table.
int crewCount(test::DataFolder &data)
{
    return data.scalar(u"SELECT COUNT(*) FROM Crews"_s).toInt();
}

// The code box is only retyped while it is enabled, so one helper serves both adding, where code
// and name are typed, and editing, where the code box is disabled and only the description
// changes. In the editing case of cancel the "44" is never typed.
void fillIn(CrewList *crews, const QString &code, const QString &description)
{
    if (test::control<QLineEdit>(crews, u"txtCode"_s)->isEnabled())
        test::retype(test::control<QLineEdit>(crews, u"txtCode"_s), code);
    test::retype(test::control<QLineEdit>(crews, u"txtDescription"_s), description);
}

} // namespace

// Each slot seeds the table through fixture.data() before opening the window. test::addCrews
// leaves crew 7 "Tree Crew A" and crew 12 "Green Contractors", the values the assertions below
// rely on.
class TestCrews : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void opensFromMainMenu();
    void captionsAndPlace();
    void emptyTableDisablesEditAndDelete();
    void find_data();
    void find();
    void keys();
    void addCrew();
    void addRefused_data();
    void addRefused();
    void duplicateThenChangedCode();
    void editKeepsCode();
    void cancel_data();
    void cancel();
    void deleteCrew_data();
    void deleteCrew();
    void deleteCrewInUseSaysHowMany();
    void dataErrorAsksToTryAgain_data();
    void dataErrorAsksToTryAgain();
    void exitShowsMainMenu();
    void workOrdersOfACrew_data();
    void workOrdersOfACrew();
};

// Opening the list hides the main menu and shows the list panel rather than the edit panel. Edit
// and Delete are enabled because the table has rows.
void TestCrews::opensFromMainMenu()
{
    test::addCrews(fixture.data());
    auto *crews = openCrews();
    QVERIFY(crews);
    QVERIFY(!windows::loaded<MainMenu>()->isVisible());
    QCOMPARE(crews->windowTitle(), u"Crew Codes"_s);
    QVERIFY(test::control<QGroupBox>(crews, u"frameMain"_s)->isVisible());
    QVERIFY(!test::control<QGroupBox>(crews, u"frameEdit"_s)->isVisible());
    QCOMPARE(codes(crews), (QList<qint64>{7, 12}));
    QVERIFY(test::control<QPushButton>(crews, u"cmdEdit"_s)->isEnabled());
    QVERIFY(test::control<QPushButton>(crews, u"cmdDelete"_s)->isEnabled());
}

// Checks the fixed captions, the & accelerators and the length limits: 5 characters for the code
// and find boxes, 25 for the name.
void TestCrews::captionsAndPlace()
{
    test::addCrews(fixture.data());
    auto *crews = openCrews();
    QVERIFY(crews);
    QCOMPARE(test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->columns().at(0).caption,
             u"Crew #"_s);
    QCOMPARE(test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->columns().at(1).caption,
             u"Description"_s);
    QCOMPARE(test::control<QPushButton>(crews, u"cmdAdd"_s)->text(), u"&Add"_s);
    QCOMPARE(test::control<QPushButton>(crews, u"cmdEdit"_s)->text(), u"&Edit"_s);
    QCOMPARE(test::control<QPushButton>(crews, u"cmdDelete"_s)->text(), u"&Delete"_s);
    QCOMPARE(test::control<QPushButton>(crews, u"cmdExit"_s)->text(), u"E&xit"_s);
    QCOMPARE(test::control<QGroupBox>(crews, u"frameFind"_s)->title(), u"Find "_s);
    QCOMPARE(test::control<QPushButton>(crews, u"cmdFind"_s)->text(), u"&Find"_s);
    QCOMPARE(test::control<QLabel>(crews, u"lblCode"_s)->text(), u"Crew #"_s);
    QCOMPARE(test::control<QLabel>(crews, u"lblDescription"_s)->text(), u"Name"_s);
    QCOMPARE(test::control<QPushButton>(crews, u"cmdSave"_s)->text(), u"&Save"_s);
    QCOMPARE(test::control<QPushButton>(crews, u"cmdCancel"_s)->text(), u"&Cancel"_s);
    QCOMPARE(test::control<QLineEdit>(crews, u"txtCode"_s)->maxLength(), 5);
    QCOMPARE(test::control<QLineEdit>(crews, u"txtFind"_s)->maxLength(), 5);
    QCOMPARE(test::control<QLineEdit>(crews, u"txtDescription"_s)->maxLength(), 25);
    // Centred, then 500 twips right and down.
    const QRect screen = crews->screen()->availableGeometry();
    // Integer division rounds the centring down. On an available area 1920 wide at left 0 with an
    // 801-wide window, (1920 - 801) / 2 = 559, so the expected x is 559 + ui::twips(500).
    QCOMPARE(crews->x(), screen.left() + (screen.width() - crews->width()) / 2 + ui::twips(500));
    QCOMPARE(crews->y(), screen.top() + (screen.height() - crews->height()) / 2 + ui::twips(500));
}

// No crews are seeded, so the grid opens empty and Edit and Delete start disabled. Saving the
// first crew must enable both and write code 3.
void TestCrews::emptyTableDisablesEditAndDelete()
{
    auto *crews = openCrews();
    QVERIFY(crews);
    QVERIFY(!test::control<QPushButton>(crews, u"cmdEdit"_s)->isEnabled());
    QVERIFY(!test::control<QPushButton>(crews, u"cmdDelete"_s)->isEnabled());
    QVERIFY(test::click(crews, u"cmdAdd"_s));
    fillIn(crews, u"3"_s, u"First Crew"_s);
    QVERIFY(test::click(crews, u"cmdSave"_s));
    QVERIFY(test::control<QPushButton>(crews, u"cmdEdit"_s)->isEnabled());
    QVERIFY(test::control<QPushButton>(crews, u"cmdDelete"_s)->isEnabled());
    QCOMPARE(stored(fixture.data(), 3).toString(), u"First Crew"_s);
}

// A zero in current means no row is found and a message box is expected instead. "012" finding 12
// shows the typed code is matched as a number, and "-" or "99" are echoed back in the message
// exactly as typed.
void TestCrews::find_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("current"); // 0: a message instead
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("found") << u"7"_s << qint64(7) << QString() << QString();
    QTest::newRow("leading zeros") << u"012"_s << qint64(12) << QString() << QString();
    QTest::newRow("not on file") << u"99"_s << qint64(0) << u"Code Not Found"_s
                                 << u"Crew Code: 99 was NOT found."_s;
    QTest::newRow("no number") << u"-"_s << qint64(0) << u"Code Not Found"_s
                               << u"Crew Code: - was NOT found."_s;
    QTest::newRow("empty") << QString() << qint64(0) << u"Search Error"_s
                           << u"Nothing to find. Please enter a search code"_s;
}

void TestCrews::find()
{
    QFETCH(QString, typed);
    QFETCH(qint64, current);
    QFETCH(QString, title);
    QFETCH(QString, text);
    test::addCrews(fixture.data());
    // Crew 30 makes three rows in code order: 7, 12 and 30. Row 2 (crew 30) is made current, so a
    // failed search can be seen leaving it current.
    fixture.data().exec(u"INSERT INTO Crews (Code,Description) VALUES (30,'Night Crew')"_s);
    auto *crews = openCrews();
    QVERIFY(crews);
    test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->setCurrentRow(2);
    test::retype(test::control<QLineEdit>(crews, u"txtFind"_s), typed);
    // An answer is queued only for the rows that expect a box. A found code must show none, as the
    // shown() check below asserts.
    if (!title.isEmpty())
        ui::script::queueAnswer(ui::Answer::Ok);
    // Return in the find box starts the search, with no click on cmdFind.
    QTest::keyClick(test::control<QLineEdit>(crews, u"txtFind"_s), Qt::Key_Return);
    if (current) {
        QCOMPARE(
            test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->currentValue(u"Code"_s).toLongLong(),
            current);
        QCOMPARE(test::control<QLineEdit>(crews, u"txtFind"_s)->text(), QString());
        QVERIFY(ui::script::shown().isEmpty());
    } else {
        // On a miss the box is informational and crew 30 is still the current row.
        KORVA_COMPARE_BOX(ui::script::last(), title, text, ui::Icon::Information);
        QCOMPARE(
            test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->currentValue(u"Code"_s).toLongLong(),
            30);
    }
}

// Add moves focus to the code box, which keeps only digits: typing "1a2 b" leaves "12". Return
// steps focus from code to description to Save without saving, so the table is still empty at the
// end.
void TestCrews::keys()
{
    auto *crews = openCrews();
    QVERIFY(crews);
    QVERIFY(test::click(crews, u"cmdAdd"_s));
    QVERIFY(test::control<QLineEdit>(crews, u"txtCode"_s)->hasFocus());
    test::typeText(test::control<QLineEdit>(crews, u"txtCode"_s), u"1a2 b"_s);
    QCOMPARE(test::control<QLineEdit>(crews, u"txtCode"_s)->text(), u"12"_s);
    QTest::keyClick(test::control<QLineEdit>(crews, u"txtCode"_s), Qt::Key_Return);
    QVERIFY(test::control<QLineEdit>(crews, u"txtDescription"_s)->hasFocus());
    test::typeText(test::control<QLineEdit>(crews, u"txtDescription"_s), u"Tree Crew 12"_s);
    QTest::keyClick(test::control<QLineEdit>(crews, u"txtDescription"_s), Qt::Key_Return);
    QVERIFY(test::control<QPushButton>(crews, u"cmdSave"_s)->hasFocus());
    QCOMPARE(crewCount(fixture.data()), 0);
}

// Adding swaps the list panel for the edit panel titled "Adding a Crew", with an enabled, empty
// code box. The name holds both kinds of quote to show it is stored verbatim.
void TestCrews::addCrew()
{
    test::addCrews(fixture.data());
    auto *crews = openCrews();
    QVERIFY(crews);
    QVERIFY(test::click(crews, u"cmdAdd"_s));
    QVERIFY(!test::control<QGroupBox>(crews, u"frameMain"_s)->isVisible());
    QVERIFY(test::control<QGroupBox>(crews, u"frameEdit"_s)->isVisible());
    QCOMPARE(test::control<QGroupBox>(crews, u"frameEdit"_s)->title(), u"Adding a Crew"_s);
    QVERIFY(test::control<QLineEdit>(crews, u"txtCode"_s)->isEnabled());
    QCOMPARE(test::control<QLineEdit>(crews, u"txtCode"_s)->text(), QString());
    QCOMPARE(test::control<QLineEdit>(crews, u"txtDescription"_s)->text(), QString());
    fillIn(crews, u"9"_s, u"O'Brien \"Tree\" Service"_s);
    QVERIFY(test::click(crews, u"cmdSave"_s));
    QVERIFY(test::control<QGroupBox>(crews, u"frameMain"_s)->isVisible());
    QVERIFY(!test::control<QGroupBox>(crews, u"frameEdit"_s)->isVisible());
    QCOMPARE(stored(fixture.data(), 9).toString(), u"O'Brien \"Tree\" Service"_s);
    // SQLite's typeof shows code 9 stored as an integer, not as the typed text "9".
    QCOMPARE(fixture.data().scalar(u"SELECT typeof(Code) FROM Crews WHERE Code=9"_s).toString(),
             u"integer"_s);
    // The list is in code order with the new crew current.
    QCOMPARE(codes(crews), (QList<qint64>{7, 9, 12}));
    QCOMPARE(test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->currentValue(u"Code"_s).toLongLong(),
             9);
}

// Each row names the box title, its text and the widget that must hold focus afterwards. A
// description of only spaces counts as blank, and an empty, non-numeric, fractional or duplicate
// code sends focus back to the code box.
void TestCrews::addRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("blank description") << u"9"_s << u"   "_s << u"Crew Description Error"_s
                                       << u"Description Cannot be Blank."_s << u"txtDescription"_s;
    QTest::newRow("empty code") << QString() << u"Night Crew"_s << u"Missing Information"_s
                                << u"Please enter the crew number."_s << u"txtCode"_s;
    QTest::newRow("a lone minus") << u"-"_s << u"Night Crew"_s << u"Missing Information"_s
                                  << u"The crew number must be a whole number, such as 7."_s
                                  << u"txtCode"_s;
    QTest::newRow("a fraction") << u"1.5"_s << u"Night Crew"_s << u"Missing Information"_s
                                << u"The crew number must be a whole number, such as 7."_s
                                << u"txtCode"_s;
    QTest::newRow("already on file") << u"12"_s << u"Night Crew"_s << u"Duplicate Code"_s
                                     << u"Crew # 12 is already on file!"_s << u"txtCode"_s;
}

void TestCrews::addRefused()
{
    QFETCH(QString, code);
    QFETCH(QString, description);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    test::addCrews(fixture.data());
    auto *crews = openCrews();
    QVERIFY(crews);
    QVERIFY(test::click(crews, u"cmdAdd"_s));
    fillIn(crews, code, description);
    // One Ok is queued for the single refusal box. shown().size() == 1 then proves Save asked
    // nothing else.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(crews, u"cmdSave"_s));
    QCOMPARE(ui::script::shown().size(), 1);
    KORVA_COMPARE_BOX(ui::script::last(), title, text, ui::Icon::Exclamation);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The edit panel stays with what was typed; nothing is written.
    QVERIFY(test::control<QGroupBox>(crews, u"frameEdit"_s)->isVisible());
    QCOMPARE(test::control<QLineEdit>(crews, u"txtCode"_s)->text(), code);
    QCOMPARE(test::control<QLineEdit>(crews, u"txtDescription"_s)->text(), description);
    // Two rows remain and crew 12 keeps its name, so the refused duplicate did not overwrite the
    // stored crew.
    QCOMPARE(crewCount(fixture.data()), 2);
    QCOMPARE(stored(fixture.data(), 12).toString(), u"Green Contractors"_s);
}

// After a duplicate refusal the edit panel keeps what was typed, so changing only the code to 8
// and saving again adds the crew. No answer is queued for the second Save because no box is
// expected, and crew 7 keeps its old name.
void TestCrews::duplicateThenChangedCode()
{
    test::addCrews(fixture.data());
    auto *crews = openCrews();
    QVERIFY(crews);
    QVERIFY(test::click(crews, u"cmdAdd"_s));
    fillIn(crews, u"7"_s, u"Second Seven"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(crews, u"cmdSave"_s));
    QCOMPARE(ui::script::last().title, u"Duplicate Code"_s);
    test::retype(test::control<QLineEdit>(crews, u"txtCode"_s), u"8"_s);
    QVERIFY(test::click(crews, u"cmdSave"_s));
    QCOMPARE(codes(crews), (QList<qint64>{7, 8, 12}));
    QCOMPARE(stored(fixture.data(), 8).toString(), u"Second Seven"_s);
    QCOMPARE(stored(fixture.data(), 7).toString(), u"Tree Crew A"_s);
}

// Row 1 is crew 12. Editing shows its values with the code box disabled and focus on the
// description. Save updates that row in place, so the count stays 2 and crew 12 stays current.
void TestCrews::editKeepsCode()
{
    test::addCrews(fixture.data());
    auto *crews = openCrews();
    QVERIFY(crews);
    test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->setCurrentRow(1);
    QVERIFY(test::click(crews, u"cmdEdit"_s));
    QCOMPARE(test::control<QGroupBox>(crews, u"frameEdit"_s)->title(), u"Editing a Crew"_s);
    QVERIFY(!test::control<QLineEdit>(crews, u"txtCode"_s)->isEnabled());
    QCOMPARE(test::control<QLineEdit>(crews, u"txtCode"_s)->text(), u"12"_s);
    QCOMPARE(test::control<QLineEdit>(crews, u"txtDescription"_s)->text(), u"Green Contractors"_s);
    QVERIFY(test::control<QLineEdit>(crews, u"txtDescription"_s)->hasFocus());
    test::retype(test::control<QLineEdit>(crews, u"txtDescription"_s), u"Green Contractors Ltd"_s);
    QVERIFY(test::click(crews, u"cmdSave"_s));
    QVERIFY(test::control<QGroupBox>(crews, u"frameMain"_s)->isVisible());
    QCOMPARE(stored(fixture.data(), 12).toString(), u"Green Contractors Ltd"_s);
    QCOMPARE(crewCount(fixture.data()), 2);
    QCOMPARE(test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->currentValue(u"Code"_s).toLongLong(),
             12);
}

void TestCrews::cancel_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("adding") << true;
    QTest::newRow("editing") << false;
}

// In both modes Cancel returns to the list panel with nothing written: two crews remain, crew 7
// keeps its old name, and the grid still lists 7 and 12.
void TestCrews::cancel()
{
    QFETCH(bool, adding);
    test::addCrews(fixture.data());
    auto *crews = openCrews();
    QVERIFY(crews);
    QVERIFY(test::click(crews, adding ? u"cmdAdd"_s : u"cmdEdit"_s));
    fillIn(crews, u"44"_s, u"Not kept"_s);
    QVERIFY(test::click(crews, u"cmdCancel"_s));
    QVERIFY(test::control<QGroupBox>(crews, u"frameMain"_s)->isVisible());
    QVERIFY(!test::control<QGroupBox>(crews, u"frameEdit"_s)->isVisible());
    QCOMPARE(crewCount(fixture.data()), 2);
    QCOMPARE(stored(fixture.data(), 7).toString(), u"Tree Crew A"_s);
    QCOMPARE(codes(crews), (QList<qint64>{7, 12}));
}

// answer is None where deleting is refused before any question is asked. With two crews the
// current row is crew 12, so Yes leaves {7} and No leaves {7, 12}.
void TestCrews::deleteCrew_data()
{
    QTest::addColumn<int>("crews");
    QTest::addColumn<int>("answer"); // None: refused without a question
    QTest::addColumn<QList<qint64>>("left");
    QTest::newRow("the last crew is refused") << 1 << int(ui::Answer::None) << QList<qint64>{7};
    QTest::newRow("Yes deletes") << 2 << int(ui::Answer::Yes) << QList<qint64>{7};
    QTest::newRow("No keeps it") << 2 << int(ui::Answer::No) << QList<qint64>{7, 12};
}

void TestCrews::deleteCrew()
{
    QFETCH(int, crews);
    QFETCH(int, answer);
    QFETCH(QList<qint64>, left);
    test::addCrews(fixture.data());
    // Removing crew 12 before the window opens leaves crew 7 alone on file.
    if (crews == 1)
        fixture.data().exec(u"DELETE FROM Crews WHERE Code=12"_s);
    auto *window = openCrews();
    QVERIFY(window);
    // Row crews - 1 is row 0 (crew 7) when one crew is on file, and row 1 (crew 12) when two are,
    // which is the crew named in the question.
    test::control<ui::DataGrid>(window, u"DBGrid1"_s)->setCurrentRow(crews - 1);
    // The refusal is an information box answered with Ok, so None is mapped to Ok, while Yes and
    // No are queued as they stand.
    ui::script::queueAnswer(answer == int(ui::Answer::None) ? ui::Answer::Ok : ui::Answer(answer));
    QVERIFY(test::click(window, u"cmdDelete"_s));
    // With one crew left, Delete is refused with a message. Otherwise the question names the crew,
    // and its last argument, Yes here, is the default answer, where deleteCrewInUseSaysHowMany
    // expects No.
    if (crews == 1)
        KORVA_COMPARE_BOX(ui::script::last(), u"Cannot Delete"_s,
                          u"There must be at least ONE crew on file.  If you cannot EDIT this "
                          "crew listing and still want to delete this one, first add another."_s,
                          ui::Icon::Information);
    else
        KORVA_COMPARE_BOX(
            ui::script::last(), u"Confirm Delete"_s,
            u"Delete Crew # 12 - Green Contractors?\r\n               ARE YOU SURE? "_s,
            ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes);
    QCOMPARE(codes(window), left);
    QCOMPARE(crewCount(fixture.data()), left.size());
    // Edit and Delete stay enabled in every row, because at least one crew always remains.
    QVERIFY(test::control<QPushButton>(window, u"cmdEdit"_s)->isEnabled());
    QVERIFY(test::control<QPushButton>(window, u"cmdDelete"_s)->isEnabled());
}

void TestCrews::deleteCrewInUseSaysHowMany()
{
    // Work orders keep a deleted crew's code: the question says how many,
    // and No is the default.
    test::addCrews(fixture.data());
    // Crew 12 gets two work orders, one open (Completed 0) and one completed. The order on crew 7
    // must not be counted, which gives "2 work order(s) ... (1 open)".
    test::workOrder(fixture.data(), {{u"CrewCode"_s, 12}, {u"Completed"_s, 0}});
    test::workOrder(fixture.data(), {{u"CrewCode"_s, 12}, {u"Completed"_s, 1}});
    test::workOrder(fixture.data(), {{u"CrewCode"_s, 7}, {u"Completed"_s, 0}});
    auto *window = openCrews();
    QVERIFY(window);
    test::control<ui::DataGrid>(window, u"DBGrid1"_s)->setCurrentRow(1);
    // No is queued, so both crews remain after the question.
    ui::script::queueAnswer(ui::Answer::No);
    QVERIFY(test::click(window, u"cmdDelete"_s));
    KORVA_COMPARE_BOX(ui::script::last(), u"Confirm Delete"_s,
                      u"Delete Crew # 12 - Green Contractors?\r\n               ARE YOU SURE? "
                      "\r\n\r\n2 work order(s) are assigned to this crew (1 open); they will "
                      "keep the crew number, which will no longer be on the crew list."_s,
                      std::nullopt, std::nullopt, ui::Answer::No);
    QCOMPARE(codes(window), (QList<qint64>{7, 12}));
}

// Each list holds the answers given, in order, to the error boxes. Each Yes retries the save and
// meets the lock again; the final No stops.
void TestCrews::dataErrorAsksToTryAgain_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::newRow("No leaves the typed crew on screen") << QList<int>{int(ui::Answer::No)};
    QTest::newRow("Yes tries again, then No")
        << QList<int>{int(ui::Answer::Yes), int(ui::Answer::No)};
}

void TestCrews::dataErrorAsksToTryAgain()
{
    QFETCH(QList<int>, answers);
    test::addCrews(fixture.data());
    auto *crews = openCrews();
    QVERIFY(crews);
    QVERIFY(test::click(crews, u"cmdAdd"_s));
    fillIn(crews, u"21"_s, u"Storm Crew"_s);
    // The write lock is taken only after the typing, so the Save is what meets it, and isHeld
    // confirms the lock before the click.
    test::WriteLock lock(fixture.data().korva());
    QVERIFY(lock.isHeld());
    for (int answer : answers)
        ui::script::queueAnswer(ui::Answer(answer));
    QVERIFY(test::click(crews, u"cmdSave"_s));
    // One question per failed attempt.
    QCOMPARE(ui::script::shown().size(), answers.size());
    // With {Yes, No} the first Save fails and Yes retries, then the retry fails and No stops, so
    // two boxes were shown. The last one is checked below.
    const auto box = ui::script::last();
    QCOMPARE(box.title, u"Error"_s);
    QVERIFY2(box.text.startsWith(u"A Data Error Has Occurred! "_s), qPrintable(box.text));
    QVERIFY2(box.text.endsWith(u"\r\nDo you want to try again?"_s), qPrintable(box.text));
    QCOMPARE(box.buttons, ui::Buttons::YesNo);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    // After the final No the edit panel stays open with "21" and "Storm Crew" as typed.
    QVERIFY(test::control<QGroupBox>(crews, u"frameEdit"_s)->isVisible());
    QCOMPARE(test::control<QLineEdit>(crews, u"txtCode"_s)->text(), u"21"_s);
    QCOMPARE(test::control<QLineEdit>(crews, u"txtDescription"_s)->text(), u"Storm Crew"_s);
    // The lock is released before the direct count, which still finds two crews, and before the
    // retry, which must now succeed.
    lock.release();
    QCOMPARE(crewCount(fixture.data()), 2);
    // The same Save works once the file is free.
    QVERIFY(test::click(crews, u"cmdSave"_s));
    QVERIFY(test::control<QGroupBox>(crews, u"frameMain"_s)->isVisible());
    QCOMPARE(stored(fixture.data(), 21).toString(), u"Storm Crew"_s);
}

// QPointer clears itself when the window object is destroyed, so QTRY_VERIFY waits until Exit has
// deleted the window rather than only hidden it. The main menu must then be shown again.
void TestCrews::exitShowsMainMenu()
{
    test::addCrews(fixture.data());
    auto *crews = openCrews();
    QVERIFY(crews);
    QPointer<CrewList> guard(crews);
    QVERIFY(test::click(crews, u"cmdExit"_s));
    QTRY_VERIFY(!guard);
    QVERIFY(windows::loaded<MainMenu>()->isVisible());
}

// Five work orders are seeded below: three on crew 7 (two open), one completed on code 31, which
// is not a crew, and one with no crew. So crew 12 counts none, and code 31 counts one with none
// open.
void TestCrews::workOrdersOfACrew_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<qint64>("all");
    QTest::addColumn<qint64>("open");
    QTest::newRow("open and completed") << qint64(7) << qint64(3) << qint64(2);
    QTest::newRow("none") << qint64(12) << qint64(0) << qint64(0);
    QTest::newRow("a code not on file") << qint64(31) << qint64(1) << qint64(0);
}

// The store's count of the work orders assigned to a crew, which the crew
// list's delete question reports.
void TestCrews::workOrdersOfACrew()
{
    QFETCH(qint64, code);
    QFETCH(qint64, all);
    QFETCH(qint64, open);
    test::addCrews(fixture.data());
    const QString crew = u"CrewCode"_s;
    const QString completed = u"Completed"_s;
    test::workOrder(fixture.data(), {{crew, 7}, {completed, 0}});
    test::workOrder(fixture.data(), {{crew, 7}, {completed, 0}});
    test::workOrder(fixture.data(), {{crew, 7}, {completed, 1}});
    test::workOrder(fixture.data(), {{crew, 31}, {completed, 1}});
    test::workOrder(fixture.data(), {{crew, QVariant()}, {completed, 0}});

    // Opens a database handle and calls CrewStore directly, with no window. workOrders fills count
    // and returns a Result that tests true on success.
    data::Database korva = fixture.data().open();
    workorders::CrewStore store(korva);
    workorders::CrewWorkOrders count;
    QVERIFY(store.workOrders(code, &count));
    QCOMPARE(count.all, all);
    QCOMPARE(count.open, open);

    // A table that cannot be read is a failure, not a count of none.
    QVERIFY(korva.run(u"DROP TABLE WorkOrders"_s));
    const data::Result failed = store.workOrders(code, &count);
    QVERIFY(!failed);
    QVERIFY(!failed.error.isEmpty());
    QCOMPARE(count.all, 0);
}

QTEST_MAIN(TestCrews)
#include "tst_crews.moc"

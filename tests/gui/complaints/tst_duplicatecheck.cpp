// While a new complaint is typed, the editor lists the open complaints at or
// near its address; the clerk may open one instead or go on.
#include "complaints/complainteditor.h"
#include "complaints/complaintlist.h"
#include "complaints/complaintstore.h"
#include "complaints/memoedit.h"
#include "complaintsupport.h"
#include "data/database.h"
#include "data/recordsource.h"
#include "data/serveraddress.h"
#include "data/serverschema.h"
#include "serversupport.h"
#include "ui/codecombo.h"
#include "ui/windowregistry.h"
#include "workordersupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// The town the cases search: each complaint is known by its description.
struct Row {
    // Stored as the complaint's Description, so tests name complaints by it and get their numbers
    // with numberOf.
    const char *key;
    const char *street;
    // Kept as typed, with blanks and letters such as " 14B", so the lookup has to take the leading
    // number from it.
    const char *number;
    const char *date;   // nullptr: no date
    // Codes 1, 2 and 5 make a complaint not open: "closed 1" is at 12 yet is never listed for 12,
    // while a null status still counts as open.
    const char *status; // nullptr: no status
};

// Worked case: a reach of four makes 12 take 8 to 16, giving "letter near" (14), "letter" (12A),
// "minus four, no status" (8), "plus four" (16), "same" (12) and "undated" (10), newest first and
// undated last; "plus five", "minus five", ELM ST, codes 1, 2 and 5 and "REAR" fall out.
const Row kTown[] = {
    {"same", "MAIN ST", "12", "2026-01-10 09:00:00", "0"},
    {"plus four", "MAIN ST", "16", "2026-02-01 09:00:00", "3"},
    {"minus four, no status", "MAIN ST", "8", "2026-02-15 09:00:00", nullptr},
    {"plus five", "MAIN ST", "17", "2026-02-20 09:00:00", "0"},
    {"minus five", "MAIN ST", "7", "2026-02-21 09:00:00", "0"},
    {"other street", "ELM ST", "12", "2026-02-22 09:00:00", "0"},
    {"closed 1", "MAIN ST", "12", "2026-02-23 09:00:00", "1"},
    {"closed 2", "MAIN ST", "13", "2026-02-24 09:00:00", "2"},
    {"closed 5", "MAIN ST", "11", "2026-02-25 09:00:00", "5"},
    {"letter", "MAIN ST", "12A", "2026-03-01 09:00:00", "4"},
    {"letter near", "MAIN ST", " 14B", "2026-03-05 09:00:00", "0"},
    {"no number", "MAIN ST", "REAR", "2026-03-06 09:00:00", "0"},
    {"undated", "MAIN ST", "10", nullptr, "0"},
};

QVariant textOrNull(const char *text)
{
    // nullptr gives a null string-typed QVariant, so the column is stored as NULL rather than as
    // empty text.
    return text ? QVariant(QString::fromUtf8(text)) : QVariant(QMetaType::fromType<QString>());
}

// Stores the town; the numbers come from the engine.
void addTown(data::Database &db)
{
    // Each value goes in through bind, between the fixed SQL pieces added with add.
    for (const Row &row : kTown) {
        data::SqlStatement insert(u"INSERT INTO Complaints (Street,Address_Num,Complaint_Date,"
                                  "Status,Description) VALUES ("_s);
        insert.bind(QString::fromUtf8(row.street)).add(u","_s).bind(QString::fromUtf8(row.number));
        insert.add(u","_s).bind(textOrNull(row.date)).add(u","_s).bind(textOrNull(row.status));
        insert.add(u","_s).bind(QString::fromUtf8(row.key)).add(u")"_s);
        QVERIFY2(db.run(insert), qPrintable(db.errorText()));
    }
}

void addStreets(data::Database &streets)
{
    // Both streets the town's complaints use.
    for (const QString &name : {u"MAIN ST"_s, u"ELM ST"_s}) {
        data::SqlStatement insert(u"INSERT INTO StreetList (StreetName) VALUES ("_s);
        insert.bind(name).add(u")"_s);
        QVERIFY2(streets.run(insert), qPrintable(streets.errorText()));
    }
}

qint64 numberOf(data::Database &db, const QString &key)
{
    data::SqlStatement select(u"SELECT Complaint_ID FROM Complaints WHERE Description="_s);
    select.bind(key);
    QSqlQuery row = db.exec(select);
    // -1 when no complaint has that description.
    return row.next() ? row.value(0).toLongLong() : -1;
}

// The listed complaints, by their descriptions.
QStringList listed(ComplaintEditor *editor)
{
    QStringList keys;
    // Column 3 holds the description; items are read in list order, which is newest first.
    for (int i = 0; i < test::control<QTreeWidget>(editor, u"lstDuplicates"_s)->topLevelItemCount();
         ++i)
        keys << test::control<QTreeWidget>(editor, u"lstDuplicates"_s)->topLevelItem(i)->text(3);
    return keys;
}

// Types a house number into the empty box and leaves it with Tab.
void typeNumberAndLeave(ComplaintEditor *editor, const QString &number)
{
    // Tab takes focus out of the box, which starts the lookup at once with no timer fire;
    // nearbyOpenComplaints relies on that.
    test::control<QLineEdit>(editor, u"txtStreetNumber"_s)->setFocus();
    test::typeText(test::control<QLineEdit>(editor, u"txtStreetNumber"_s), number);
    QTest::keyClick(test::control<QLineEdit>(editor, u"txtStreetNumber"_s), Qt::Key_Tab);
}

void replaceNumber(ComplaintEditor *editor, const QString &number)
{
    // Selects all and deletes before typing, and stays in the box, so the lookup waits for
    // tmrDuplicates; callers run test::fire after it.
    test::control<QLineEdit>(editor, u"txtStreetNumber"_s)->setFocus();
    QTest::keyClick(test::control<QLineEdit>(editor, u"txtStreetNumber"_s), Qt::Key_A,
                    Qt::ControlModifier);
    QTest::keyClick(test::control<QLineEdit>(editor, u"txtStreetNumber"_s), Qt::Key_Delete);
    test::typeText(test::control<QLineEdit>(editor, u"txtStreetNumber"_s), number);
}

int complaintCount(data::Database &db)
{
    QSqlQuery count = db.exec(u"SELECT COUNT(*) FROM Complaints"_s);
    // -1 if the count query returns no row.
    return count.next() ? count.value(0).toInt() : -1;
}

} // namespace

class TestDuplicateCheck : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void nearbyOpenComplaints_data();
    void nearbyOpenComplaints();
    void storeOnBothEngines_data();
    void storeOnBothEngines();
    void listedColumns();
    void typingLooksUpAfterAPause();
    void openOneInstead_data();
    void openOneInstead();
    void goingOnSavesTheNewComplaint();
    void notWhileViewing();
    void onTheServer();

private:
    // The fixture's default database.
    data::Database korva();
    // KORVA.MDB holding the complaints of the town, and its streets listed.
    data::Database town();
};

data::Database TestDuplicateCheck::korva()
{
    return fixture.data().open();
}

data::Database TestDuplicateCheck::town()
{
    // Complaints go into the default database and streets into Streets.MDB; only the complaints
    // database is returned.
    data::Database db = korva();
    addTown(db);
    data::Database streets = fixture.data().open(u"Streets.MDB"_s);
    addStreets(streets);
    return db;
}

void TestDuplicateCheck::nearbyOpenComplaints_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("expected");
    const QStringList near12 = {u"letter near"_s, u"letter"_s, u"minus four, no status"_s,
                                u"plus four"_s,   u"same"_s,   u"undated"_s};
    // near12 serves "12A" and " 12 " as well: the letter and blanks are dropped before the leading
    // number is compared.
    QTest::newRow("same address, within four, undated last") << u"12"_s << near12;
    QTest::newRow("a letter after the number") << u"12A"_s << near12;
    QTest::newRow("blanks around the number") << u" 12 "_s << near12;
    // 16 reaches 12 to 20, adding "plus five" (17) and dropping "minus four" (8) and "undated"
    // (10).
    QTest::newRow("four up from twelve to twenty")
        << u"16"_s
        << QStringList{u"letter near"_s, u"letter"_s, u"plus five"_s, u"plus four"_s, u"same"_s};
    // Without a leading number the whole text is matched, ignoring case, so "REAR" and "rear" find
    // "no number" and "LOT B" finds nothing.
    QTest::newRow("no leading number: exactly") << u"REAR"_s << QStringList{u"no number"_s};
    QTest::newRow("no leading number, other case") << u"rear"_s << QStringList{u"no number"_s};
    QTest::newRow("no leading number, nothing alike") << u"LOT B"_s << QStringList{};
    QTest::newRow("none near") << u"300"_s << QStringList{};
}

void TestDuplicateCheck::nearbyOpenComplaints()
{
    QFETCH(QString, number);
    QFETCH(QStringList, expected);
    data::Database db = town();
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    // The panel starts hidden and shows only when the lookup found something.
    QVERIFY(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isHidden());
    typeNumberAndLeave(editor, number);
    QCOMPARE(listed(editor), expected);
    QCOMPARE(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isVisible(),
             !expected.isEmpty());
    if (!expected.isEmpty()) {
        // The newest is current, ready for "&Open this one".
        QCOMPARE(test::control<QTreeWidget>(editor, u"lstDuplicates"_s)->currentItem()->text(3),
                 expected.first());
        QVERIFY(test::control<QPushButton>(editor, u"cmdOpenDuplicate"_s)->isEnabled());
    }
    // Nothing is in the clerk's way: no box, the new complaint still open.
    QVERIFY(ui::script::shown().isEmpty());
    QCOMPARE(editor->windowTitle(), u"Adding a Complaint"_s);
    QVERIFY(editor->record()->isNew());
}

void TestDuplicateCheck::storeOnBothEngines_data()
{
    QTest::addColumn<data::Engine>("engine");
    // One row for each engine test::engines names.
    for (const auto &[name, engine] : test::engines())
        QTest::newRow(qPrintable(name)) << engine;
}

void TestDuplicateCheck::storeOnBothEngines()
{
    QFETCH(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    addTown(records.db());
    complaints::ComplaintStore store(records.db());
    const auto keys = [&](const QString &street, const QString &number,
                          std::optional<qint64> except, int limit) {
        QList<complaints::NearbyComplaint> found;
        // 4 is the reach around the number and limit caps the count; on failure the error is only
        // logged and whatever found holds is described.
        const data::Result read = store.openNear(street, number, except, &found, 4, limit);
        if (!read)
            qWarning("%s", qPrintable(read.error));
        QStringList described;
        for (const auto &each : found)
            described << each.description;
        return described;
    };
    // The same five, in the same order, as the editor lists for 16.
    QCOMPARE(
        keys(u"MAIN ST"_s, u"16"_s, std::nullopt, 20),
        (QStringList{u"letter near"_s, u"letter"_s, u"plus five"_s, u"plus four"_s, u"same"_s}));
    // The complaint being edited is left out; at most `limit`; the street
    // compares without regard to case, as the lists' do.
    QCOMPARE(keys(u"main st"_s, u"16"_s, numberOf(records.db(), u"letter"_s), 3),
             (QStringList{u"letter near"_s, u"plus five"_s, u"plus four"_s}));
    // "undated" has no date and sorts after every dated complaint.
    QCOMPARE(keys(u"MAIN ST"_s, u"12"_s, std::nullopt, 20).constLast(), u"undated"_s);
    // A street with no complaints gives an empty list.
    QCOMPARE(keys(u"OAK AVE"_s, u"12"_s, std::nullopt, 20), QStringList{});
}

void TestDuplicateCheck::listedColumns()
{
    data::Database db = town();
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    typeNumberAndLeave(editor, u"15"_s);
    // The "&" in the button caption makes O its keyboard shortcut.
    QCOMPARE(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->title(),
             u"Open complaints at or near this address"_s);
    QCOMPARE(test::control<QPushButton>(editor, u"cmdOpenDuplicate"_s)->text(),
             u"&Open this one"_s);
    QTreeWidget *list = test::control<QTreeWidget>(editor, u"lstDuplicates"_s);
    const QStringList headers = {u"Date"_s, u"Status"_s, u"Address"_s, u"Description"_s};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(list->headerItem()->text(column), headers[column]);
    // 15 reaches 11 to 19, so the newest is "letter near": its date shows month/day/year, its
    // status the code then the words, and its address drops the leading blank of " 14B".
    QTreeWidgetItem *newest = list->topLevelItem(0);
    QCOMPARE(newest->text(0), u"03/05/2026"_s);
    QCOMPARE(newest->text(1), u"0 - Not Inspected"_s);
    QCOMPARE(newest->text(2), u"14B MAIN ST"_s);
    QCOMPARE(newest->text(3), u"letter near"_s);
    QCOMPARE(list->topLevelItem(1)->text(1), u"4 - Inspected, Status Undetermined"_s);
    QCOMPARE(list->topLevelItem(1)->text(2), u"12A MAIN ST"_s);
    // The oldest listed is last, here "same".
    const int last = list->topLevelItemCount() - 1;
    QCOMPARE(list->topLevelItem(last)->text(3), u"same"_s);
}

void TestDuplicateCheck::typingLooksUpAfterAPause()
{
    data::Database db = town();
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    // Kept to check that showing and hiding the panel moves no control.
    const QRect before = test::control<QTabWidget>(editor, u"SSTab1"_s)->geometry();
    const int width = editor->width();

    // Keys alone read nothing; the pause does.
    test::typeText(test::control<QLineEdit>(editor, u"txtStreetNumber"_s), u"1"_s);
    // One key only starts tmrDuplicates; nothing is read until it fires.
    QVERIFY(test::control<QTimer>(editor, u"tmrDuplicates"_s)->isActive());
    test::typeText(test::control<QLineEdit>(editor, u"txtStreetNumber"_s), u"6"_s);
    QVERIFY(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isHidden());
    // test::fire runs the timer's lookup at once for "16".
    test::fire(test::control<QTimer>(editor, u"tmrDuplicates"_s));
    // 16 gives five, as in nearbyOpenComplaints.
    QCOMPARE(listed(editor).size(), 5);
    QVERIFY(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isVisible());
    // The window grows by the panel; the controls keep their place and size.
    QTRY_VERIFY(editor->width() > width);
    QCOMPARE(test::control<QTabWidget>(editor, u"SSTab1"_s)->geometry(), before);

    replaceNumber(editor, u"8"_s);
    test::fire(test::control<QTimer>(editor, u"tmrDuplicates"_s));
    // 8 reaches 4 to 12: "minus five" (7) comes in, while "letter near" (14), "plus four" (16) and
    // "plus five" (17) drop out.
    QCOMPARE(listed(editor), (QStringList{u"letter"_s, u"minus five"_s, u"minus four, no status"_s,
                                          u"same"_s, u"undated"_s}));

    replaceNumber(editor, u"300"_s);
    test::fire(test::control<QTimer>(editor, u"tmrDuplicates"_s));
    QVERIFY(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isHidden());
    // With nothing found the panel hides and the window goes back to its first width; QTRY_ polls
    // for the resize.
    QTRY_COMPARE(editor->width(), width);
    QCOMPARE(test::control<QTabWidget>(editor, u"SSTab1"_s)->geometry(), before);

    // Another street with the same number.
    replaceNumber(editor, u"12"_s);
    // A street change is picked up by the same timer: 12 on ELM ST finds only "other street".
    test::control<QComboBox>(editor, u"Combo2"_s)->setEditText(u"ELM ST"_s);
    test::fire(test::control<QTimer>(editor, u"tmrDuplicates"_s));
    QCOMPARE(listed(editor), QStringList{u"other street"_s});

    // An emptied number hides the panel.
    replaceNumber(editor, QString());
    test::fire(test::control<QTimer>(editor, u"tmrDuplicates"_s));
    QVERIFY(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isHidden());
    QVERIFY(ui::script::shown().isEmpty());
}

void TestDuplicateCheck::openOneInstead_data()
{
    QTest::addColumn<bool>("typedMore");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<bool>("doubleClick");
    // drop is the answer queued for the Confirm Cancel box; with only the address typed no box is
    // shown, and drop only says the editor ends on the chosen complaint.
    QTest::newRow("only the address typed: no question, by the button") << false << true << false;
    QTest::newRow("only the address typed: no question, by double click") << false << true << true;
    QTest::newRow("a description typed, dropped") << true << true << false;
    QTest::newRow("a description typed, kept") << true << false << true;
}

void TestDuplicateCheck::openOneInstead()
{
    QFETCH(bool, typedMore);
    QFETCH(bool, drop);
    QFETCH(bool, doubleClick);
    data::Database db = town();
    // Kept to show that opening the listed complaint and saving it adds no row.
    const int count = complaintCount(db);
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    typeNumberAndLeave(editor, u"17"_s);
    if (typedMore) {
        test::control<MemoEdit>(editor, u"txtDescription"_s)->setFocus();
        test::typeText(test::control<MemoEdit>(editor, u"txtDescription"_s),
                       u"Another limb down"_s);
        // Queued before the click: Yes drops the typed complaint and opens the chosen one, No
        // keeps the editor as it is.
        ui::script::queueAnswer(drop ? ui::Answer::Yes : ui::Answer::No);
    }
    // Newest first: 14B, then "plus five" at 17.
    QTreeWidgetItem *chosen =
        test::control<QTreeWidget>(editor, u"lstDuplicates"_s)->topLevelItem(1);
    // 17 reaches 13 to 21, so the list is "letter near", "plus five", "plus four", with "closed 2"
    // at 13 left out; index 1 is "plus five".
    QCOMPARE(chosen->text(3), u"plus five"_s);
    test::control<QTreeWidget>(editor, u"lstDuplicates"_s)->setCurrentItem(chosen);
    if (doubleClick) {
        const QPoint at =
            test::control<QTreeWidget>(editor, u"lstDuplicates"_s)->visualItemRect(chosen).center();
        // A clerk's double click: a click, then the second press.
        QTest::mouseClick(test::control<QTreeWidget>(editor, u"lstDuplicates"_s)->viewport(),
                          Qt::LeftButton, {}, at);
        QTest::mouseDClick(test::control<QTreeWidget>(editor, u"lstDuplicates"_s)->viewport(),
                           Qt::LeftButton, {}, at);
    } else {
        QVERIFY(test::click(editor, u"cmdOpenDuplicate"_s));
    }

    if (typedMore) {
        // The box is shown only when something beyond the address was typed, and it offers Yes and
        // No.
        KORVA_COMPARE_BOX(ui::script::last(), u"Confirm Cancel"_s,
                          u"Exit without saving changes?"_s, std::nullopt, ui::Buttons::YesNo,
                          ui::Answer::No);
    } else {
        QVERIFY(ui::script::shown().isEmpty());
    }
    if (!drop) {
        // The new complaint stays as typed.
        QCOMPARE(editor->windowTitle(), u"Adding a Complaint"_s);
        QVERIFY(editor->record()->isNew());
        QCOMPARE(test::control<MemoEdit>(editor, u"txtDescription"_s)->toPlainText(),
                 u"Another limb down"_s);
        QVERIFY(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isVisible());
        return;
    }
    // The chosen complaint, as the list's "View Selected Item" shows it.
    const qint64 id = numberOf(db, u"plus five"_s);
    // The editor switches in place to the existing complaint: title, number label, tab 1 and the
    // fields come from that row, and the panel is hidden.
    QCOMPARE(editor->windowTitle(), u"View/Edit a Complaint"_s);
    QCOMPARE(test::control<QLabel>(editor, u"lblComplaintNum"_s)->text(), QString::number(id));
    QVERIFY(test::control<QLabel>(editor, u"lblComplaintNum"_s)->isVisible());
    QVERIFY(test::control<QLabel>(editor, u"Label1(3)"_s)->isVisible());
    QVERIFY(test::control<QTabWidget>(editor, u"SSTab1"_s)->isTabEnabled(1));
    QCOMPARE(test::control<QLineEdit>(editor, u"txtStreetNumber"_s)->text(), u"17"_s);
    QCOMPARE(test::control<MemoEdit>(editor, u"txtDescription"_s)->toPlainText(), u"plus five"_s);
    // The stored status code of "plus five".
    QCOMPARE(test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s)->code().toString(), u"0"_s);
    QVERIFY(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isHidden());

    // Editing it and saving writes that complaint; the new one never existed.
    test::control<QLineEdit>(editor, u"txtNMI"_s)->setFocus();
    // Typed into NMI only to check that Save writes the opened complaint, not a new one.
    test::typeText(test::control<QLineEdit>(editor, u"txtNMI"_s), u"OAK AVE"_s);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QCOMPARE(complaintCount(db), count);
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT NMI FROM Complaints WHERE Complaint_ID=?"_s, {id})
                 .toString(),
             u"OAK AVE"_s);
    // After that save closes the editor, the complaint list is visible again.
    QVERIFY(windows::loaded<ComplaintList>()->isVisible());
}

void TestDuplicateCheck::goingOnSavesTheNewComplaint()
{
    data::Database db = town();
    const int count = complaintCount(db);
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    // 12 fills the panel, yet the panel does not hold up the save.
    typeNumberAndLeave(editor, u"12"_s);
    QVERIFY(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isVisible());
    test::chooseCode(test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s), 0);
    test::control<MemoEdit>(editor, u"txtDescription"_s)->setFocus();
    test::typeText(test::control<MemoEdit>(editor, u"txtDescription"_s),
                   u"Roots lifting the walk"_s);
    // Answers the "New Complaint" box, the only box the save shows.
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QCOMPARE(ui::script::shown().size(), 1);
    QCOMPARE(ui::script::last().title, u"New Complaint"_s);
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QCOMPARE(complaintCount(db), count + 1);
    const qint64 id = numberOf(db, u"Roots lifting the walk"_s);
    // The box names the number the engine gave, found here by its description.
    QCOMPARE(ui::script::last().text, u"Complaint # %1 created"_s.arg(id));
    // The number is stored as typed, "12".
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT Address_Num FROM Complaints WHERE Complaint_ID=?"_s, {id})
                 .toString(),
             u"12"_s);
}

void TestDuplicateCheck::notWhileViewing()
{
    data::Database db = town();
    auto *list = test::openComplaintList();
    list->hide();
    auto *editor = windows::get<ComplaintEditor>();
    // An existing complaint opened with the list as parent, so the editor is viewing, not adding.
    editor->openExisting(numberOf(db, u"same"_s), list);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    replaceNumber(editor, u"13"_s);
    QTest::keyClick(test::control<QLineEdit>(editor, u"txtStreetNumber"_s), Qt::Key_Tab);
    // Even a changed number, Tab and a fired timer show no panel while viewing.
    test::fire(test::control<QTimer>(editor, u"tmrDuplicates"_s));
    QVERIFY(test::control<QGroupBox>(editor, u"frameDuplicates"_s)->isHidden());
}

void TestDuplicateCheck::onTheServer()
{
    test::ServerDatabase server;
    KORVA_REQUIRE_SERVER(server);
    data::Database desk = server.open();
    QString error;
    // The server needs its schema before rows can be added.
    QVERIFY2(data::createServerSchema(desk, &error), qPrintable(error));
    const auto address = data::ServerAddress::parse(server.url(), &error);
    QVERIFY2(address, qPrintable(error));
    // From here the editor reads and writes the server; the guard closes all windows and clears
    // the server when the test returns, including on a failed check.
    data::setOfficeServer(address);
    const auto leave = qScopeGuard([] {
        windows::closeAll();
        data::setOfficeServer(std::nullopt);
    });
    addTown(desk);
    addStreets(desk);
    const int count = complaintCount(desk);

    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    // "12A" on the server gives the same six as KORVA.MDB gives for 12, in the same order and date
    // format.
    typeNumberAndLeave(editor, u"12A"_s);
    QCOMPARE(listed(editor), (QStringList{u"letter near"_s, u"letter"_s, u"minus four, no status"_s,
                                          u"plus four"_s, u"same"_s, u"undated"_s}));
    QCOMPARE(test::control<QTreeWidget>(editor, u"lstDuplicates"_s)->topLevelItem(0)->text(0),
             u"03/05/2026"_s);

    // Going on stores the new complaint on the server.
    test::chooseCode(test::control<ui::CodeComboBox>(editor, u"dbCmbStatus"_s), 0);
    test::control<MemoEdit>(editor, u"txtDescription"_s)->setFocus();
    test::typeText(test::control<MemoEdit>(editor, u"txtDescription"_s), u"Storm damage"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(editor, u"cmdSave"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintEditor>());
    QCOMPARE(complaintCount(desk), count + 1);

    // The next new complaint at that address lists it, and opens it instead.
    auto *next = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(next);
    // The just-saved complaint is listed first, and "&Open this one" opens it for viewing.
    typeNumberAndLeave(next, u"12"_s);
    QCOMPARE(listed(next).first(), u"Storm damage"_s);
    QVERIFY(test::click(next, u"cmdOpenDuplicate"_s));
    QCOMPARE(next->windowTitle(), u"View/Edit a Complaint"_s);
    QCOMPARE(test::control<QLabel>(next, u"lblComplaintNum"_s)->text(),
             QString::number(numberOf(desk, u"Storm damage"_s)));
}

QTEST_MAIN(TestDuplicateCheck)
#include "tst_duplicatecheck.moc"

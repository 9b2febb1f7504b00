// The "History" tab of both editors: what was changed, by whom and when,
// newest first, as the clerk reads it.
#include "complaints/complainteditor.h"
#include "complaints/memoedit.h"
#include "data/audit.h"
#include "ui/historyview.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderstore.h"
#include "workordersupport.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Shows the editor's History tab; its list of changes.
QTreeWidget *showHistory(QTabWidget *tabs)
{
    // Looks the page up by object name anywhere under the tab widget. If no HistoryView is named
    // "pageHistory" this returns null, and each caller's QVERIFY(history) then fails at once
    // instead of crashing later.
    auto *page = tabs->findChild<ui::HistoryView *>(u"pageHistory"_s);
    if (!page)
        return nullptr;
    // The tab has to be the current one before the tree is read, because
    // complaintChangesNewestFirst checks the current tab's text straight after this call.
    tabs->setCurrentWidget(page);
    // The tree is searched under the page, not under the whole editor, so only the History page's
    // own "tvwHistory" can be returned.
    return page->findChild<QTreeWidget *>(u"tvwHistory"_s);
}

QString historyNote(QTabWidget *tabs)
{
    // Reads the note label found by name under the tab widget. The tests compare its exact
    // wording, such as "2 changes, newest first.".
    return tabs->findChild<QLabel *>(u"lblHistory"_s)->text();
}

// Replaces a box's whole text the way a clerk would: it selects everything, deletes it, then types
// the new text.
void replaceText(QWidget *box, const QString &text)
{
    // Focus comes first so that the key clicks and the typed text go to this box.
    box->setFocus();
    // Without Ctrl+A and Delete the typed text would be added to what the box already holds
    // instead of replacing it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    test::typeText(box, text);
}

// A change's fields as "What: Before | After".
QStringList fieldsOf(const QTreeWidgetItem *change)
{
    // Each child row of a change is one field, with the field's name, its old value and its new
    // value in columns 2, 3 and 4. For example, a description edit reads "Description: Old text |
    // Split trunk", and an added row with an empty old value reads "Street:  | MAIN ST", with two
    // spaces.
    QStringList fields;
    for (int i = 0; i < change->childCount(); ++i)
        fields << change->child(i)->text(2) + u": "_s + change->child(i)->text(3) + u" | "_s +
                      change->child(i)->text(4);
    return fields;
}

} // namespace

// Each private slot is one test, and QTEST_MAIN runs them in turn. KORVA_TEST_FIXTURE supplies the
// `fixture` whose data() each test seeds.
class TestHistory : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void complaintChangesNewestFirst();
    void scanShowsInTheWorkOrder();
    void newComplaintHasNone();
};

void TestHistory::complaintChangesNewestFirst()
{
    // Seeds the MAIN ST complaint and returns its id, which is used to open it twice.
    const qint64 id = test::mainStreetComplaint(fixture.data());
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    replaceText(test::control<MemoEdit>(editor, u"txtDescription"_s), u"Split trunk"_s);
    // Saving records the second change, the edit. Seeding the complaint recorded the first one,
    // the add.
    QVERIFY(test::click(editor, u"cmdSave"_s));

    // Save closes the editor: the clerk opens the complaint again.
    editor = test::openComplaint(id);
    QVERIFY(editor);
    // The editor's tabs are found by their object name "SSTab1".
    auto *tabs = test::control<QTabWidget>(editor, u"SSTab1"_s);
    QTreeWidget *history = showHistory(tabs);
    QVERIFY(history);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), u"&History"_s);
    // Two changes are expected: the seeded add and the description edit.
    QCOMPARE(historyNote(tabs), u"2 changes, newest first."_s);
    QCOMPARE(history->topLevelItemCount(), 2);
    // Row 0 is the newest change, so it must be the edit just saved, not the add.
    const QTreeWidgetItem *changed = history->topLevelItem(0);
    // Column 1 holds who made the change, which here is the login name of the account running the
    // test.
    QCOMPARE(changed->text(1), data::audit::loginName());
    QCOMPARE(changed->text(2), u"Changed"_s);
    // Pulls the old description out of "Description: <before> | Split trunk" by taking the text
    // after ": " and then the text before " | ". The test only requires it to be non-empty, so the
    // seeded wording is not fixed here.
    const QString before = fieldsOf(changed).value(0).section(u": "_s, 1).section(u" | "_s, 0, 0);
    QVERIFY(!before.isEmpty());
    QCOMPARE(fieldsOf(changed), QStringList{u"Description: "_s + before + u" | Split trunk"_s});
    // Row 1 is the older change, the one that added the complaint.
    const QTreeWidgetItem *added = history->topLevelItem(1);
    QCOMPARE(added->text(2), u"Added"_s);
    // An added complaint had no street before, so the before part is empty and leaves two spaces
    // after the colon. The joined field list is printed if the check fails.
    QVERIFY2(fieldsOf(added).contains(u"Street:  | MAIN ST"_s),
             qPrintable(fieldsOf(added).join(u"; "_s)));
    // Codes read with their names, as in the lists.
    QVERIFY2(fieldsOf(added).filter(u"Status: "_s).value(0).contains(u" - "_s),
             qPrintable(fieldsOf(added).join(u"; "_s)));
}

// A work order closed by a scan, outside any editor, must appear in its history marked as a scan.
void TestHistory::scanShowsInTheWorkOrder()
{
    test::addCrews(fixture.data());
    // Seeds one work order and returns its number, which the scan then receives as text.
    const qint64 number = test::workOrder(fixture.data());
    {
        // The braces limit this database handle to the scan, so it is closed again before the
        // editor is opened.
        data::Database db = fixture.data().open();
        // The scan must report Closed; any other outcome would leave no scan entry for the history
        // to show.
        QCOMPARE(workorders::WorkOrderStore(db)
                     .closeScanned(QString::number(number), Clock::now())
                     .outcome,
                 workorders::ScanOutcome::Closed);
    }

    auto *editor = test::viewFromList(number);
    QVERIFY(editor);
    QTreeWidget *history = showHistory(test::control<QTabWidget>(editor, u"SSTab1"_s));
    QVERIFY(history);
    // The scan is the newest change, so it is row 0.
    const QTreeWidgetItem *scanned = history->topLevelItem(0);
    QCOMPARE(scanned->text(2), u"Changed (scan)"_s);
    // The closing time is formatted as M/d/yyyy h:mm AP. Comparing it with Clock::now() relies on
    // the tests' clock giving the same time to the scan and to this check.
    QCOMPARE(fieldsOf(scanned), (QStringList{u"Completed: No | Yes"_s,
                                             u"Date Closed: (none) | "_s +
                                                 Clock::now().toString(u"M/d/yyyy h:mm AP"_s)}));
}

void TestHistory::newComplaintHasNone()
{
    // The street has to be known before a complaint can be opened for adding on it.
    fixture.data().addStreets({u"MAIN ST"_s});
    auto *editor = test::openComplaintForAdding(u"MAIN ST"_s);
    QVERIFY(editor);
    auto *tabs = test::control<QTabWidget>(editor, u"SSTab1"_s);
    QTreeWidget *history = showHistory(tabs);
    QVERIFY(history);
    // A complaint that has never been saved has no audit rows, so the tree is empty and the note
    // explains why.
    QCOMPARE(history->topLevelItemCount(), 0);
    QCOMPARE(historyNote(tabs), u"Nothing is recorded until it is saved."_s);
}

// Generates main(), which creates the application and runs every private slot of TestHistory.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"

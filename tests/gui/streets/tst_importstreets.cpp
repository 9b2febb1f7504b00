// The street import window, driven with real CSV files, and its way to and
// from the street list.
#include "streets/streetimport.h"
#include "streets/streetlist.h"
#include "streetsupport.h"
#include "ui/datagrid.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using test::storedStreets;
using test::streetFixture;

// The street list as the clerk has it, then its import button.
StreetImport *openImportFromList()
{
    auto *list = test::openStreetList();
    // When the import button cannot be clicked the helper returns nullptr, so each caller's
    // QVERIFY(window) fails there rather than on a later null dereference.
    if (!test::click(list, u"cmdImport"_s))
        return nullptr;
    // The import window is not created here; the list's import button is expected to have loaded
    // it, and the registry hands back that instance.
    auto *window = windows::loaded<StreetImport>();
    // A window that never becomes the activated form only draws a warning; it is still returned,
    // so the calling test's own checks decide the outcome.
    if (!QTest::qWaitFor([window] { return ui::Form::lastActivated() == window; }))
        qWarning("the import window was not activated");
    return window;
}

// Imports the file as the clerk does, from the import window opened from the
// street list; the box that reports the import.
ui::script::Shown importThroughWindow(const QString &path)
{
    auto *window = openImportFromList();
    // Without a window the result is a default Shown, whose empty title and text then fail the
    // caller's comparisons.
    if (!window)
        return {};
    // Both answers are queued before the click: the file dialog takes the path, and the box that
    // reports the import takes Ok.
    ui::script::queueFile(path);
    ui::script::queueAnswer(ui::Answer::Ok);
    if (!test::click(window, u"cmdDoIt"_s))
        qWarning("the import button could not be clicked");
    // The most recent box shown, which after a finished import is the report rather than the file
    // dialog.
    return ui::script::last();
}

// Writes a CSV file into the data folder; its path.
QString csvFile(const test::DataFolder &data, const QByteArray &bytes)
{
    // The name is fixed, so a second call in one test overwrites the first file at the same path.
    const QString path = data.path() + u"/streets.csv"_s;
    QFile file(path);
    // A failed open or a short write only warns; the path is still returned, and the import then
    // works on whatever the file holds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// Every test uses the member fixture that the KORVA_TEST_FIXTURE macro brings in, in place of
// declaring its own as the street list tests do.
class TestImportStreets : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void layout_data();
    void layout();
    void closingShowsTheListAgain_data();
    void closingShowsTheListAgain();
    void cancelledFileDialog();
    void importsFiles_data();
    void importsFiles();
    void largeFile();
    void longListShowsImportedStreets();
    void spreadsheetFile();
    void failures_data();
    void failures();
};

void TestImportStreets::layout_data()
{
    // Sets up the name, caption and twipsRect columns read by layout(); each row names a control,
    // its expected caption and its rectangle in twips.
    test::controlLayoutColumns();
    QTest::newRow("Label1(0)")
        << u"Label1(0)"_s
        << u"This will allow you to import a list of streets from an Excel CSV (Comma Separated "
           "Values) file.   See the KORVA manual for instructions on how to created this file.   "
           "The StreetNames MUST be in the FIRST column of the file - any other columns are "
           "ignored."_s
        << QRect(405, 315, 7950, 705);
    QTest::newRow("Label1(1)")
        << u"Label1(1)"_s
        << u"Street names imported here are ADDED to any existing Street names already in your "
           "KORVA street list.  An attempt is made to check for and exclude EXACT duplicates. You "
           "will need to scan your street list to make sure that any unintended duplicates caused "
           "by small misspellings or non-stardardization are deleted."_s
        << QRect(390, 1155, 7950, 930);
    QTest::newRow("Label2") << u"Label2"_s
                            << u"Please review your Excel file to make sure that there are NO "
                               "COMMAS within a Street Name as this may confuse the import "
                               "routine!"_s
                            << QRect(375, 2250, 7905, 600);
    QTest::newRow("cmdDoIt") << u"cmdDoIt"_s << u"Find CSV file and Import the Data"_s
                             << QRect(1800, 3150, 3465, 630);
    QTest::newRow("cmdExit") << u"cmdExit"_s << u"E&xit"_s << QRect(6225, 3150, 1230, 630);
}

void TestImportStreets::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twipsRect);
    // Shown directly, not through the street list, since only the window's own look is checked.
    auto *window = windows::show<StreetImport>();
    QCOMPARE(window->windowTitle(), u"Import Streets from an Excel CSV File"_s);
    // The window size is given in twips and turned into pixels by ui::twips, like the control
    // rectangles.
    QCOMPARE(window->size(), QSize(ui::twips(8760), ui::twips(4200)));
    // An empty string means the named control has the expected caption and rectangle; otherwise it
    // describes the difference.
    const QString mismatch = test::controlLayoutMismatch(window, name, caption, twipsRect);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Only the label rows reach this block; the button rows find no QLabel of that name.
    if (auto *label = window->findChild<QLabel *>(name)) {
        QVERIFY(label->font().bold());
        // The whole text fits its place.
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                               Qt::TextWordWrap, label->text());
        // The bounding rectangle is worked out at the label's own width with a height of 10000 to
        // spare, so its height is what the wrapped text needs; more than the label's height would
        // cut the text off.
        QVERIFY2(needed.height() <= label->height(),
                 qPrintable(u"%1 > %2"_s.arg(needed.height()).arg(label->height())));
    }
}

void TestImportStreets::closingShowsTheListAgain_data()
{
    // false leaves by the Exit button, true by closing the window as the title bar's close box
    // does.
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("E&xit") << false;
    QTest::newRow("close box") << true;
}

void TestImportStreets::closingShowsTheListAgain()
{
    QFETCH(bool, closeBox);
    fixture.data().addStreets({u"OAK AVE"_s, u"MAIN ST"_s});
    auto *list = windows::show<StreetList>();
    QTRY_VERIFY(ui::Form::lastActivated() == list);
    // A match typed and searched before leaving, so the return can be seen to clear it.
    QTest::keyClicks(test::matchEdit(list), u"OAK"_s);
    QVERIFY(test::click(list, u"cmdFind"_s));

    // Opening the import window hides the list; the registry still returns the same list object.
    QVERIFY(test::click(list, u"cmdImport"_s));
    auto *window = windows::loaded<StreetImport>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!list->isVisible());
    QVERIFY(windows::loaded<StreetList>() == list); // hidden, not closed
    QTRY_VERIFY(ui::Form::lastActivated() == window);

    // QPointer turns null once the window is deleted, so the wait below proves that closing
    // destroys the import window rather than hiding it.
    QPointer<StreetImport> gone(window);
    if (closeBox)
        QVERIFY(window->close());
    else
        QVERIFY(test::click(window, u"cmdExit"_s));
    QTRY_VERIFY(!gone);
    QVERIFY(list->isVisible());
    QTRY_VERIFY(ui::Form::lastActivated() == list);
    // Coming back clears the match box and lists every street again, in name order, although OAK
    // AVE was added first.
    QCOMPARE(test::matchEdit(list)->text(), QString());
    QCOMPARE(test::listedStreets(test::streetGrid(list)),
             (QStringList{u"MAIN ST"_s, u"OAK AVE"_s}));
    // Neither way of leaving shows any box.
    QVERIFY(ui::script::shown().isEmpty());
}

void TestImportStreets::cancelledFileDialog()
{
    auto *window = openImportFromList();
    QVERIFY(window);
    // An empty file name is the scripted answer of a file dialog the clerk cancels; the queued Ok
    // goes to the box that follows.
    ui::script::queueFile(QString());
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(window, u"cmdDoIt"_s));
    const auto boxes = ui::script::shown();
    // Exactly two: the file dialog, then the box saying nothing was imported.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].kind, ui::script::Kind::OpenFile);
    QVERIFY2(boxes[0].file.filter.startsWith(u"Excel CSV Files (*.CSV"_s),
             qPrintable(boxes[0].file.filter));
    QCOMPARE(boxes[1].title, u"Cancelled"_s);
    QCOMPARE(boxes[1].text, u"Operation Cancelled.  No streets were imported"_s);
    QCOMPARE(boxes[1].icon, ui::Icon::Information);
    QVERIFY(storedStreets(fixture.data()).isEmpty());
    // After a cancel the import window stays open for another try.
    QVERIFY(window->isVisible());
}

void TestImportStreets::importsFiles_data()
{
    // Supplies the onFile, file, imported and stored columns fetched below.
    test::streetFileRows();
}

void TestImportStreets::importsFiles()
{
    QFETCH(QStringList, onFile);
    QFETCH(QString, file);
    QFETCH(int, imported);
    QFETCH(QStringList, stored);
    // The onFile streets are on file before the import; stored is the whole expected content
    // afterwards, old and new together.
    fixture.data().addStreets(onFile);
    auto *window = openImportFromList();
    QVERIFY(window);
    ui::script::queueFile(streetFixture(file));
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(window, u"cmdDoIt"_s));
    // The file dialog and the Done box, with no other box between them.
    QCOMPARE(ui::script::shown().size(), 2);
    KORVA_COMPARE_BOX(ui::script::last(), u"Done"_s,
                      QString::number(imported) + u" street names imported"_s,
                      ui::Icon::Information);
    QCOMPARE(storedStreets(fixture.data()), stored);
    // The import leaves the mouse pointer at the default again.
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);

    // Back in the list, every street is shown, the imported ones among them.
    QVERIFY(test::click(window, u"cmdExit"_s));
    auto *list = windows::loaded<StreetList>();
    QTRY_VERIFY(ui::Form::lastActivated() == list);
    // Both lists are sorted without regard to case, so the check covers which names the list shows
    // and not their order.
    QStringList sorted = stored;
    sorted.sort(Qt::CaseInsensitive);
    QStringList shown = test::listedStreets(test::streetGrid(list));
    shown.sort(Qt::CaseInsensitive);
    QCOMPARE(shown, sorted);
}

void TestImportStreets::largeFile()
{
    const QString path = fixture.data().path() + u"/large.csv"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(test::largeStreetFile()); // 10,000 streets and a repeat
    file.close();

    auto *window = openImportFromList();
    QVERIFY(window);
    ui::script::queueFile(path);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(window, u"cmdDoIt"_s));
    // The repeated name is not counted, so the report says 10000 rather than 10001.
    QCOMPARE(ui::script::last().text, u"10000 street names imported"_s);
    // No progress dialog is left behind as a child of the window once the import has finished.
    QVERIFY(!window->findChild<QProgressDialog *>()); // gone with the import
    // Counted in Streets.MDB itself, not through the grid, so the figure shows what was actually
    // stored.
    QCOMPARE(
        fixture.data().scalar(u"SELECT COUNT(*) FROM StreetList"_s, {}, u"Streets.MDB"_s).toInt(),
        10000);
}

// With more streets than its grid reads at once, the list shown again after
// the import holds the imported names.
void TestImportStreets::longListShowsImportedStreets()
{
    test::addNumberedStreets(fixture.data(), 600);
    auto *window = openImportFromList();
    QVERIFY(window);
    auto *list = windows::loaded<StreetList>();
    QVERIFY(test::streetGrid(list)->loadedRowCount() < 600); // the hidden list is still reading
    // A fixture file from which the report below says five streets are imported.
    ui::script::queueFile(streetFixture(u"quotes_extra_columns.csv"_s));
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(window, u"cmdDoIt"_s));
    QCOMPARE(ui::script::last().text, u"5 street names imported"_s);
    QVERIFY(test::click(window, u"cmdExit"_s));
    QTRY_VERIFY(ui::Form::lastActivated() == list);
    // 600 numbered streets plus the 5 imported: the list returned to is read again instead of
    // keeping its partly loaded rows.
    QCOMPARE(test::streetGrid(list)->recordCount(), 605);
    QVERIFY(test::listedStreets(test::streetGrid(list)).contains(u"ONEIL WAY"_s));
}

// A spreadsheet's CSV: the heading line, quoted names with commas, blanks
// around names and lines that show nothing are not streets of their own; the
// count says how many streets went in.
void TestImportStreets::spreadsheetFile()
{
    // Six lines: a heading, a quoted name holding a comma and an apostrophe with a second column,
    // a name with leading blanks, two lines that show nothing, and a quoted name with a comma.
    // Only the three names go in: upper-cased, the apostrophe dropped, the blanks trimmed, the
    // commas inside the quotes kept and the second column ignored.
    const auto box = importThroughWindow(
        csvFile(fixture.data(), "Street Name,Ward\r\n\"Saint Mary's, Place\",2\r\n  Spruce "
                                "Ct\r\n\xEF\xBB\xBF\r\n\x08\r\n\"Smith, John Rd\"\r\n"));
    QCOMPARE(box.title, u"Done"_s);
    QCOMPARE(box.text, u"3 street names imported"_s);
    QCOMPARE(storedStreets(fixture.data()),
             (QStringList{u"SAINT MARYS, PLACE"_s, u"SPRUCE CT"_s, u"SMITH, JOHN RD"_s}));
}

void TestImportStreets::failures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("stored");
    // Empty bytes mean that no file is written, so the import is pointed at a path that cannot be
    // read.
    QTest::newRow("unreadable file")
        << QByteArray() << u"Operation Cancelled.  No streets were imported"_s
        << u"could not be read"_s << QStringList{};
    // The database refuses the third line, so the two names before it stay stored and ELM ST after
    // it is never reached.
    QTest::newRow("database refuses a name part way")
        << QByteArray("Main St\r\nOak Ave\r\nBad St\r\nElm St\r\n")
        << u"Operation Cancelled.  2 street names were imported before the import stopped."_s
        << u"Line 3 (BAD ST)"_s << QStringList{u"MAIN ST"_s, u"OAK AVE"_s};
}

void TestImportStreets::failures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QFETCH(QStringList, stored);
    // Set for both rows; in the unreadable row the import stops before any name gets as far as the
    // database.
    test::refuseStreet(fixture.data(), u"BAD ST"_s);
    const QString path = bytes.isEmpty() ? fixture.data().path() + u"/streets.csv"_s
                                         : csvFile(fixture.data(), bytes);
    const auto box = importThroughWindow(path);
    QCOMPARE(box.title, u"Cancelled"_s);
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    // The report puts the summary first, then a blank line, then the reason.
    QVERIFY2(box.text.startsWith(text + u"\n\n"_s), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(storedStreets(fixture.data()), stored);
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
}

QTEST_MAIN(TestImportStreets)
#include "tst_importstreets.moc"

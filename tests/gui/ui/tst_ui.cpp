// The ui/ layer every window stands on.
#include "data/recordsource.h"
#include "data/values.h"
#include "testsupport.h"
#include "ui/boundcontrols.h"
#include "ui/celldelegate.h"
#include "ui/codecombo.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/keypress.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Exercises the shared widget layer through Qt Test: scripted message, input and file boxes, key
// filters, focus moves, date pickers, the busy pointer, the data grid, controls bound to a record,
// and the window lifecycle. Each slot of TestUi runs on its own. The grid and binding tests build
// a fresh data folder through test::Fixture, which addWorkOrders fills where rows are needed.
// CountingForm counts its load, activate and unload callbacks and can refuse to close, so the
// lifecycle tests can check which steps ran and how often. OtherForm gives the registry a second
// type to show.
class CountingForm : public ui::Form
{
public:
    int loads = 0;
    int activations = 0;
    int unloads = 0;
    // When true, onQueryUnload answers false, so close() is refused and onUnload is never reached.
    bool refuseClose = false;

protected:
    void onLoad() override { ++loads; }
    void onActivate() override { ++activations; }
    bool onQueryUnload() override { return !refuseClose; }
    void onUnload() override { ++unloads; }
};

// A separate type with no members of its own, so formLifecycle can show a second form beside the
// CountingForm.
class OtherForm : public CountingForm
{
};

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows its namesake runs
// with, read back through QFETCH.
class TestUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scriptedBoxesAreRecorded();
    void boxWithoutAnswerIsReported();
    void keyPressFilterChangesAndDrops();
    void sendKeysDeliversCharactersLiterally();
    void focusNextSkipsHiddenAndDisabled();
    void datePickerIsOneTabStop_data();
    void datePickerIsOneTabStop();
    void mousePointerIsOneSetting();

    void gridFormatsAndOrdersColumns();
    void gridRemembersSelectionOrder();
    void gridCellsPaintAsTheStyleDoes_data();
    void gridCellsPaintAsTheStyleDoes();
    void gridCountsAllRows();
    void gridReadDoesNotBlockWrites();

    void boundControlsRoundTrip();
    void boundControlsWriteOnlyWhatChanged();

    void formLifecycle();
    void programEndSkipsClosingSteps();
};

void TestUi::scriptedBoxesAreRecorded()
{
    // While `scripted` lives, boxes take their answers from the script queue instead of waiting
    // for a user. Each box shown is recorded, so last() can be checked for title, text, icon,
    // buttons and answer.
    test::ScriptedDialogs scripted;
    ui::script::queueAnswer(ui::Answer::No);
    const ui::Answer answer = ui::msgBox(u"Delete?"_s, u"Complaint # 5"_s, ui::Buttons::YesNo,
                                         ui::Icon::Question, ui::Answer::No);
    QCOMPARE(answer, ui::Answer::No);
    KORVA_COMPARE_BOX(ui::script::last(), u"Complaint # 5"_s, u"Delete?"_s, ui::Icon::Question,
                      ui::Buttons::YesNo, ui::Answer::No);

    ui::script::queueInput(u"elm st"_s);
    QCOMPARE(ui::inputBox(u"Enter the Street Name to Add"_s, u"Add Street Name"_s), u"elm st"_s);
    // A queued std::nullopt answers as a cancelled input box, which inputBox returns as an empty
    // optional rather than an empty string.
    ui::script::queueInput(std::nullopt);
    QVERIFY(!ui::inputBox(u"p"_s, u"t"_s).has_value());

    // File dialogs are queued the same way; the recorded entry keeps the dialog kind and the
    // filter that was passed in.
    ui::script::queueFile(u"/tmp/x.csv"_s);
    ui::FileDialogOptions options;
    options.title = u"Open"_s;
    options.filter = u"Excel CSV Files (*.CSV *.csv)"_s;
    QCOMPARE(ui::openFileDialog(options), u"/tmp/x.csv"_s);
    QCOMPARE(ui::script::last().kind, ui::script::Kind::OpenFile);
    QCOMPARE(ui::script::last().file.filter, options.filter);
    // The test expects this to fail if a box went unanswered, an answer was left over or an answer
    // did not fit the box's buttons.
    KORVA_VERIFY_DIALOGS(scripted);
}

void TestUi::boxWithoutAnswerIsReported()
{
    test::ScriptedDialogs scripted;
    // No answer queued: the default button is taken and the box is reported.
    const ui::Answer answer = ui::msgBox(u"Sure?"_s, u"Confirm"_s, ui::Buttons::YesNo,
                                         ui::Icon::Question, ui::Answer::No);
    QCOMPARE(answer, ui::Answer::No);
    // verify() turns false, and problems() names the box by its title, Confirm.
    QVERIFY(!scripted.verify());
    QVERIFY(scripted.problems().contains(u"Confirm"_s));
    // clear() empties both queue and record between cases, so the fault above does not carry into
    // the next check.
    ui::script::clear();
    // An answer the box does not offer counts as a fault too.
    ui::script::queueAnswer(ui::Answer::Yes);
    // This box uses the default buttons, and the queued Yes is not among them, so verify() must
    // fail.
    ui::msgBox(u"Done"_s, u"Info"_s);
    QVERIFY(!scripted.verify());
    ui::script::clear();
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(!scripted.verify()); // left over
    ui::script::clear();
}

void TestUi::keyPressFilterChangesAndDrops()
{
    QLineEdit edit;
    // The filter receives each key code by reference: upperCaseKey raises it, and setting it to 0
    // drops the key. Typing 'main x st' thus gives 'MAIN X ST' less the X, leaving the two spaces
    // of 'MAIN  ST'.
    ui::KeyPressFilter::install(&edit, [](int &key) {
        ui::upperCaseKey(key);
        if (key == 'X')
            key = 0;
    });
    edit.show();
    QTest::keyClicks(&edit, u"main x st"_s);
    QCOMPARE(edit.text(), u"MAIN  ST"_s);

    QLineEdit number;
    // numericKeyOnly keeps digits, '.' and '-' and drops letters, so '1a2.5-b' leaves '12.5-'.
    ui::KeyPressFilter::install(&number, ui::numericKeyOnly);
    number.show();
    QTest::keyClicks(&number, u"1a2.5-b"_s);
    QCOMPARE(number.text(), u"12.5-"_s);
    // Backspace gets through the numeric filter, so editing keys still work: '12.5-' loses its
    // last character.
    QTest::keyClick(&number, Qt::Key_Backspace);
    QCOMPARE(number.text(), u"12.5"_s);
}

void TestUi::sendKeysDeliversCharactersLiterally()
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *next = new QLineEdit(&window);
    QWidget::setTabOrder(edit, next);
    window.show();
    // Focus changes only take effect in an active window, so the test waits for activation before
    // calling setFocus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Braces, + ^ % ~, quotes and an accented letter: the test expects every one to arrive as the
    // character itself.
    const QString name = u"ST. {JOHN}'S +^%~ WAY \"É\""_s;
    ui::sendKeys(edit, name, true);
    // With true as the last argument, the focus is expected to move on to `next`; QTRY_VERIFY
    // polls because the move may come through the event loop.
    QTRY_VERIFY(next->hasFocus());
    QCOMPARE(edit->text(), name);
}

void TestUi::focusNextSkipsHiddenAndDisabled()
{
    QWidget window;
    auto *a = new QLineEdit(&window);
    auto *hidden = new QLineEdit(&window);
    auto *disabled = new QLineEdit(&window);
    auto *b = new QLineEdit(&window);
    QWidget::setTabOrder(a, hidden);
    QWidget::setTabOrder(hidden, disabled);
    QWidget::setTabOrder(disabled, b);
    window.show();
    // Hidden and disabled after show(), so both stay in the tab chain and focusNextControl has to
    // step over them.
    hidden->hide();
    disabled->setEnabled(false);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    a->setFocus();
    ui::focusNextControl(a);
    QVERIFY(b->hasFocus());
}

void TestUi::datePickerIsOneTabStop_data()
{
    QTest::addColumn<int>("kind"); // 0 plain, 1 with a ticked box, 2 with an unticked box
    QTest::addColumn<QString>("format");
    QTest::newRow("plain") << 0 << u"MMM dd, yyyy"_s;
    QTest::newRow("with time") << 0 << u"MM/dd/yyyy hh:mm"_s;
    // A ticked box starts with a date set; the unticked case sets none.
    QTest::newRow("box ticked") << 1 << u"MM/dd/yyyy"_s;
    QTest::newRow("box unticked") << 2 << u"MM/dd/yyyy"_s;
}

void TestUi::datePickerIsOneTabStop()
{
    QFETCH(int, kind);
    QFETCH(QString, format);
    QWidget window;
    auto *before = new QLineEdit(&window);
    QWidget *date = nullptr;
    ui::CheckableDatePicker *checkable = nullptr;
    if (kind == 0) {
        date = new ui::DatePicker(&window, format);
    } else {
        checkable = new ui::CheckableDatePicker(&window, format);
        if (kind == 1)
            checkable->setDateTime(QDateTime(QDate(2026, 3, 11), QTime(0, 0)));
        date = checkable;
    }
    auto *after = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    // The casts give the initializer list the single element type QWidget*, since `date` is
    // already a QWidget*.
    for (QWidget *each : {static_cast<QWidget *>(before), date, static_cast<QWidget *>(after)})
        layout->addWidget(each);
    QWidget::setTabOrder(before, date);
    QWidget::setTabOrder(date, after);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    // Tab may land on a child editor inside the picker, not on the picker itself. The next Tab
    // must then leave it entirely: one stop forward and one back.
    QTest::keyClick(before, Qt::Key_Tab);
    QWidget *inside = QApplication::focusWidget();
    QVERIFY(inside && (inside == date || date->isAncestorOf(inside)));
    QTest::keyClick(inside, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), inside);
    QTest::keyClick(inside, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), before);
    if (checkable) {
        // Space ticks or unticks from the keyboard; the focus stays in the
        // editor, still one stop.
        QTest::keyClick(before, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Space flips the box, so kind 1 (ticked) ends unticked and kind 2 (unticked) ends ticked.
        QCOMPARE(checkable->isChecked(), kind == 2);
        QWidget *now = QApplication::focusWidget();
        QVERIFY(checkable->isAncestorOf(now));
        QTest::keyClick(now, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
    }
}

void TestUi::mousePointerIsOneSetting()
{
    // Setting Hourglass twice and Default once clears the override cursor. The setting is one
    // state, not a stack that needs a restore per push, as QGuiApplication's override cursors
    // otherwise do.
    ui::setMousePointer(ui::MousePointer::Hourglass);
    ui::setMousePointer(ui::MousePointer::Hourglass);
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Hourglass);
    QVERIFY(QGuiApplication::overrideCursor());
    ui::setMousePointer(ui::MousePointer::Default);
    QVERIFY(!QGuiApplication::overrideCursor());
}

namespace {
// A KORVA.MDB with n work orders numbered 1..n, StartDate on consecutive days.
void addWorkOrders(test::DataFolder &data, int n)
{
    data::Database db = data.open();
    // One transaction around all inserts, so even the 700-row fixtures commit in a single step.
    QVERIFY(db.beginTransaction());
    for (int i = 1; i <= n; ++i) {
        data::SqlStatement insert(
            u"INSERT INTO WorkOrders (Street, StartDate, Completed) VALUES ("_s);
        insert.bind(u"STREET %1"_s.arg(i)).add(u","_s);
        // Row i starts on 2004-01-01 plus i-1 days, so work order 1 starts on Thursday 2004-01-01
        // and row 3 on 2004-01-03.
        insert.bind(data::dateText(QDate(2004, 1, 1).addDays(i - 1))).add(u","_s);
        // Completed is i % 2: odd rows are 1, even rows 0.
        insert.bind(i % 2).add(u")"_s);
        QVERIFY(db.run(insert));
    }
    QVERIFY(db.commit());
}
} // namespace

void TestUi::gridFormatsAndOrdersColumns()
{
    test::Fixture fixture;
    addWorkOrders(fixture.data(), 3);
    data::Database db = fixture.data().open();
    ui::DataGrid grid;
    // Each entry pairs a header caption, a result field and a display format; an empty format
    // shows the value unformatted.
    grid.setColumns({{u"WO #"_s, u"WO_Number"_s, {}},
                     {u"Start Date"_s, u"sDate"_s, u"ddd mm/dd/yyyy"_s},
                     {u"Completed"_s, u"IsComplete"_s, u"YES/NO"_s}});
    // The SELECT orders its fields differently and includes Street, so the grid must place columns
    // by field name and hide the field it was not given.
    QVERIFY(grid.setQuery(
        db, data::SqlStatement(u"SELECT Completed AS IsComplete, Street, StartDate AS sDate, "
                               "WO_Number FROM WorkOrders ORDER BY WO_Number"_s)));
    grid.show();
    QHeaderView *header = grid.horizontalHeader();
    // logicalIndex maps a visual position to a model column, so these checks show the header
    // follows the setColumns order, not the query's.
    QCOMPARE(grid.model()->headerData(header->logicalIndex(0), Qt::Horizontal).toString(),
             u"WO #"_s);
    QCOMPARE(grid.model()->headerData(header->logicalIndex(1), Qt::Horizontal).toString(),
             u"Start Date"_s);
    // Model column 1 is Street, the second field in the SELECT.
    QVERIFY(grid.isColumnHidden(1)); // Street is not listed
    const QModelIndex date = grid.model()->index(0, header->logicalIndex(1));
    QCOMPARE(grid.itemDelegateForColumn(date.column())->property("dummy"), QVariant());
    // The first row's start date, 2004-01-01, is a Thursday; lower-case mm in this format prints
    // the month, as the expected text shows.
    QCOMPARE(ui::formatValue(date.data(), u"ddd mm/dd/yyyy"_s), u"Thu 01/01/2004"_s);
    QCOMPARE(ui::formatValue(1, u"YES/NO"_s), u"Yes"_s);
    QCOMPARE(ui::formatValue(0, u"YES/NO"_s), u"No"_s);
    // 16:45 with an AM/PM part prints as 04:45 PM.
    QCOMPARE(ui::formatValue(u"2004-03-31 16:45:00"_s, u"MM/DD/YYYY hh:mm AM/PM"_s),
             u"03/31/2004 04:45 PM"_s);
    QCOMPARE(ui::formatValue(QVariant(), u"MM/DD/YYYY"_s), QString());
    QCOMPARE(ui::formatValue(u"2004-03-31"_s, u"MM/DD/YYYY"_s), u"03/31/2004"_s);
    QCOMPARE(ui::formatValue(u"2004-03-31 23:59:59"_s, u"ddd mm/dd/yyyy"_s), u"Wed 03/31/2004"_s);
    // Text that is not a real date, such as 30 February or the malformed year below, comes back
    // unchanged.
    QCOMPARE(ui::formatValue(u"2004-02-30"_s, u"MM/DD/YYYY"_s), u"2004-02-30"_s); // no such day
    QCOMPARE(ui::formatValue(u"-004-03-31"_s, u"MM/DD/YYYY"_s), u"-004-03-31"_s);
    // After the query, the first row is current; under ORDER BY WO_Number it holds work order 1.
    QCOMPARE(grid.currentRow(), 0);
    QCOMPARE(grid.currentValue(u"WO_Number"_s).toInt(), 1);
}

void TestUi::gridCellsPaintAsTheStyleDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("wordWrap");
    // Alignments travel through the data table as int and are cast back to Qt::Alignment when the
    // items are built.
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const QString longText = u"O'NEIL WAY between the school and the old mill pond"_s;
    QTest::newRow("short") << u"OAK AVE"_s << left << false << true;
    QTest::newRow("selected") << u"OAK AVE"_s << left << true << true;
    QTest::newRow("right aligned") << u"1234"_s << right << false << true;
    QTest::newRow("centred") << u"No"_s << int(Qt::AlignCenter) << false << true;
    QTest::newRow("empty") << QString() << left << true << true;
    // The long text in the 90-pixel column is cut when wrapping is off and wrapped over lines when
    // it is on.
    QTest::newRow("too wide, cut") << longText << left << false << false;
    QTest::newRow("too wide, cut, right aligned") << longText << right << true << false;
    QTest::newRow("too wide, wrapped") << longText << left << false << true;
    QTest::newRow("two lines") << u"first line\nsecond line"_s << left << false << true;
}

// The grid's cells draw their texts from glyphs shaped once: the pixels stay
// the style's own, cut, selected, aligned or wrapped.
void TestUi::gridCellsPaintAsTheStyleDoes()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(bool, selected);
    QFETCH(bool, wordWrap);
    QStandardItemModel model(3, 2);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto *item = new QStandardItem(text);
            item->setTextAlignment(Qt::Alignment(alignment));
            model.setItem(row, column, item);
        }
    }
    // Each render builds a fresh view with the same size, widths, wrap setting and selection, so
    // the two images can differ only through the delegate.
    const auto render = [&](QAbstractItemDelegate *delegate) {
        QTableView view;
        view.setItemDelegate(delegate);
        view.setModel(&model);
        view.setWordWrap(wordWrap);
        view.setColumnWidth(0, 90);
        view.setColumnWidth(1, 400);
        view.resize(560, 140);
        if (selected)
            view.selectRow(1);
        view.show();
        return view.grab().toImage();
    };
    ui::CellDelegate fast;
    QStyledItemDelegate standard;
    const QImage shown = render(&fast);
    // The whole grab is compared pixel for pixel: any change in cutting, colour or position fails
    // the row.
    QCOMPARE(shown, render(&standard));
    // Empty and multi-line texts need not pass through the cache; every other row must have cached
    // at least one shaped text.
    if (!text.isEmpty() && !text.contains(u'\n'))
        QVERIFY(fast.cachedTexts() > 0); // drawn by the delegate, not handed back
}

void TestUi::gridRemembersSelectionOrder()
{
    test::Fixture fixture;
    addWorkOrders(fixture.data(), 12);
    data::Database db = fixture.data().open();
    ui::DataGrid grid;
    grid.setColumns({{u"WO #"_s, u"WO_Number"_s, {}}});
    QVERIFY(grid.setQuery(
        db, data::SqlStatement(u"SELECT WO_Number FROM WorkOrders ORDER BY WO_Number"_s)));
    grid.resize(300, 500);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    // Clicks in the row-selector column: one row, then CTRL adds rows.
    auto clickSelector = [&](int row, Qt::KeyboardModifiers modifiers) {
        QHeaderView *rows = grid.verticalHeader();
        // Aims at the middle of the row's section in the vertical header, in viewport coordinates.
        const QPoint at(rows->width() / 2,
                        rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, modifiers, at);
    };
    clickSelector(4, Qt::NoModifier);
    clickSelector(1, Qt::ControlModifier);
    clickSelector(8, Qt::ControlModifier);
    // The list follows the order of clicking, not row order: 4, then 1, then 8.
    QCOMPARE(grid.selectedRowsInOrder(), (QList<int>{4, 1, 8}));
    QStringList numbers;
    // Row r holds work order r+1, so rows 4, 1 and 8 read as 5, 2 and 9.
    for (int row : grid.selectedRowsInOrder())
        numbers << grid.value(row, u"WO_Number"_s).toString();
    QCOMPARE(numbers, (QStringList{u"5"_s, u"2"_s, u"9"_s}));

    // Taking a row out keeps the others in their order.
    clickSelector(1, Qt::ControlModifier);
    QCOMPARE(grid.selectedRowsInOrder(), (QList<int>{4, 8}));
    // Select all adds the rest, first to last, without clearing.
    grid.selectAllRows();
    // Rows already chosen keep their places, and selectAllRows appends the rest from row 0 upward:
    // 4, 8, 0, 1, 2, ... for 12 in all.
    QCOMPARE(grid.selectedRowsInOrder().mid(0, 3), (QList<int>{4, 8, 0}));
    QCOMPARE(grid.selectedRowsInOrder().size(), 12);
    // A new query starts a new selection.
    QVERIFY(grid.refresh());
    QVERIFY(grid.selectedRowsInOrder().isEmpty());
}

void TestUi::gridCountsAllRows()
{
    test::Fixture fixture;
    // 700 rows are more than the grid's first fetch loads, so loaded and counted rows differ.
    addWorkOrders(fixture.data(), 700);
    data::Database db = fixture.data().open();
    ui::DataGrid grid;
    grid.setColumns({{u"WO #"_s, u"WO_Number"_s, {}}});
    QVERIFY(grid.setQuery(
        db, data::SqlStatement(u"SELECT WO_Number FROM WorkOrders ORDER BY WO_Number DESC"_s)));
    // Rows come in as needed; the count is that of the whole result.
    QVERIFY(grid.loadedRowCount() < 700);
    QCOMPARE(grid.recordCount(), 700);
    grid.fetchAll();
    QCOMPARE(grid.loadedRowCount(), 700);

    // An unknown column makes setQuery fail and leaves a message in errorText.
    data::SqlStatement broken(u"SELECT NoSuchColumn FROM WorkOrders"_s);
    QVERIFY(!grid.setQuery(db, broken));
    QVERIFY(!grid.errorText().isEmpty());
}

void TestUi::gridReadDoesNotBlockWrites()
{
    test::Fixture fixture;
    addWorkOrders(fixture.data(), 700);
    data::Database window = fixture.data().open();
    ui::DataGrid grid;
    grid.setColumns({{u"WO #"_s, u"WO_Number"_s, {}}});
    QVERIFY(grid.setQuery(window, data::SqlStatement(u"SELECT WO_Number FROM WorkOrders"_s)));
    // The grid's read is still open here, and the window writes through its own connection while
    // it is.
    QVERIFY(grid.loadedRowCount() < 700); // the read is still open
    // Another program saves a row; then the window writes through its own
    // connection and looks again.
    fixture.data().exec(u"INSERT INTO WorkOrders (Street) VALUES ('ELSEWHERE')"_s);
    QVERIFY2(window.run(u"UPDATE WorkOrders SET Completed=1 WHERE WO_Number=1"_s),
             qPrintable(window.errorText()));
    // 700 seeded rows plus the one inserted from outside make 701.
    QCOMPARE(window.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM WorkOrders"_s)).toInt(), 701);
    QVERIFY(grid.refresh());
    // refresh re-runs the query, so the count now includes the outside insert.
    QCOMPARE(grid.recordCount(), 701);

    // A grid without a query fetches nothing and returns.
    ui::DataGrid empty;
    empty.fetchAll();
    // Once clearQuery has run, fetchAll has nothing to load and the grid reports no rows.
    grid.clearQuery();
    grid.fetchAll();
    QCOMPARE(grid.loadedRowCount(), 0);
}

void TestUi::boundControlsRoundTrip()
{
    test::Fixture fixture;
    data::Database db = fixture.data().open();
    data::RecordSource source(&db, u"Complaints"_s, u"Complaint_ID"_s);
    QVERIFY(source.openKey(0));
    // addNew starts a new record in the source; bound.save() later writes it.
    source.addNew();

    QLineEdit street;
    QCheckBox check;
    ui::CheckableDatePicker inspection;
    ui::DatePicker received(nullptr, u"MM/dd/yyyy hh:mm"_s);
    ui::CodeComboBox status;
    // The combo is filled from two fields: Code, which status.code() returns, and ItemData, the
    // text shown, as '3 - ...' below.
    QVERIFY(status.fill(db, data::SqlStatement(u"SELECT Code, Code || ' - ' || Description AS "
                                               "ItemData FROM Complaint_Status"_s)));
    ui::BoundControls bound(&source);
    bound.bind(&street, u"Street"_s);
    bound.bind(&inspection, u"Inspection_Date"_s);
    bound.bind(&received, u"Complaint_Date"_s);
    bound.bind(&status, u"Status"_s);
    // reload copies the source's values into the controls; for the new record the date box comes
    // up unticked and the combo unselected.
    bound.reload();
    QVERIFY(!inspection.isChecked());
    QCOMPARE(status.currentIndex(), -1);

    street.setText(u"O'NEIL WAY"_s);
    received.setDateTime(QDateTime(QDate(2004, 3, 31), QTime(16, 45)));
    inspection.setDateTime(QDateTime(QDate(2004, 4, 2), QTime(9, 0)));
    status.setCurrentIndex(3);
    QCOMPARE(status.currentText(), u"3 - Inspected, Needs WO(s)"_s);
    QVERIFY2(bound.save(), qPrintable(source.errorText()));

    // One concatenated string checks all four stored fields at once. Dates are stored as
    // 'yyyy-MM-dd hh:mm:ss' text and Status as the code alone.
    QCOMPARE(fixture.data()
                 .scalar(u"SELECT Street || '|' || Complaint_Date || '|' || "
                         "Inspection_Date || '|' || Status FROM Complaints"_s)
                 .toString(),
             u"O'NEIL WAY|2004-03-31 16:45:00|2004-04-02 09:00:00|3"_s);

    // Unticking the inspection box stores no date.
    inspection.setChecked(false);
    QVERIFY(bound.save());
    QVERIFY(fixture.data().scalar(u"SELECT Inspection_Date FROM Complaints"_s).isNull());
    // Reload shows the row again, dropping edits.
    street.setText(u"CHANGED"_s);
    // source.reload rereads the row and bound.reload pushes it into the controls, discarding the
    // edited street.
    QVERIFY(source.reload());
    bound.reload();
    QCOMPARE(street.text(), u"O'NEIL WAY"_s);
    QCOMPARE(status.code().toString(), u"3"_s);
}

void TestUi::boundControlsWriteOnlyWhatChanged()
{
    test::Fixture fixture;
    // Contact starts as Null, which a QLineEdit can only show as an empty box.
    fixture.data().exec(u"INSERT INTO Complaints (Street, Contact) VALUES ('MAIN ST', NULL)"_s);
    data::Database db = fixture.data().open();
    data::RecordSource source(&db, u"Complaints"_s, u"Complaint_ID"_s);
    QVERIFY(source.openKey(1));
    QLineEdit street, contact;
    ui::BoundControls bound(&source);
    bound.bind(&street, u"Street"_s);
    bound.bind(&contact, u"Contact"_s);
    bound.reload();
    // write copies control values into the source without saving. The empty box matches the Null,
    // so nothing is marked dirty.
    bound.write();
    // An untouched empty box leaves a Null alone.
    QVERIFY(!source.isDirty());
    contact.setText(u"555-0100"_s);
    bound.write();
    QVERIFY(source.isDirty());
    // update saves the one changed field.
    QVERIFY(source.update());
    QCOMPARE(fixture.data().scalar(u"SELECT Contact FROM Complaints"_s).toString(), u"555-0100"_s);
}

void TestUi::formLifecycle()
{
    test::Fixture fixture;
    auto *first = windows::get<CountingForm>();
    // showForm runs onLoad at once, while onActivate arrives through window activation, hence
    // QTRY_COMPARE.
    first->showForm();
    QCOMPARE(first->loads, 1);
    QTRY_COMPARE(first->activations, 1);
    auto *second = windows::get<OtherForm>();
    second->showForm();
    QTRY_COMPARE(second->activations, 1);
    // Showing the first form again after the other was active reactivates it without a second
    // load.
    first->showForm();
    QTRY_COMPARE(first->activations, 2);
    QCOMPARE(first->loads, 1); // loaded once

    first->refuseClose = true;
    // With refuseClose set, onQueryUnload answers false: close() returns false and onUnload is not
    // called.
    QVERIFY(!first->close());
    QCOMPARE(first->unloads, 0);
    first->refuseClose = false;
    // The form is deleted some time after close() returns, so the QPointer is polled until it
    // turns null.
    QPointer<CountingForm> gone(first);
    QVERIFY(first->close());
    QTRY_VERIFY(!gone);
    QVERIFY(!windows::loaded<CountingForm>());
    // A new showing loads a new window.
    auto *again = windows::get<CountingForm>();
    QVERIFY(again != nullptr);
    again->showForm();
    // The new window counts its own load from zero.
    QCOMPARE(again->loads, 1);
}

void TestUi::programEndSkipsClosingSteps()
{
    test::Fixture fixture;
    auto *form = windows::get<CountingForm>();
    form->showForm();
    QPointer<CountingForm> guard(form);
    // endProgram is expected to delete the shown form. closeAll after that still returns, and
    // programEnding() must read false once both have run.
    windows::endProgram();
    QTRY_VERIFY(!guard);
    windows::closeAll();
    QVERIFY(!windows::programEnding());
}

QTEST_MAIN(TestUi)
#include "tst_ui.moc"

// The lists come back as the clerk left them: filters, order, column
// widths, size and place, kept per user in the settings.
#include "complaints/complaintlist.h"
#include "complaintsupport.h"
#include "data/clock.h"
#include "dates/dateperiods.h"
#include "streets/streetlist.h"
#include "streetsupport.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/pagedquerymodel.h"
#include "ui/windowregistry.h"
#include "workorders/crewlist.h"
#include "workorders/workorderlist.h"
#include "workordersupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSettings>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

enum class Kind { Complaints, WorkOrders };

ui::SearchList *openList(Kind kind)
{
    if (kind == Kind::Complaints)
        return test::openComplaintList();
    return test::openWorkOrderList();
}

QString numberField(Kind kind)
{
    return kind == Kind::Complaints ? u"Complaint_ID"_s : u"WO_Number"_s;
}

int checkedIndex(const QList<QRadioButton *> &options)
{
    for (int i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked())
            return i;
    }
    return -1;
}

int column(ui::DataGrid *grid, const QString &field)
{
    return grid->queryModel()->record().indexOf(field);
}

// Drags the right border of a grid's column by dx, as a clerk does.
void dragColumnBorder(ui::DataGrid *grid, const QString &field, int dx)
{
    QHeaderView *header = grid->horizontalHeader();
    const int logical = column(grid, field);
    QVERIFY(logical >= 0);
    const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1;
    const int y = header->height() / 2;
    QWidget *viewport = header->viewport();
    const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, {x, y}, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, {x + dx * step / 4, y}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {x + dx, y}, Qt::NoButton);
}

// Writes a value of a list's memory as it is kept between openings.
void rememberValue(const QString &window, const QString &key, const QString &value)
{
    QSettings settings(u"KORVA"_s, u"KORVA"_s);
    settings.setValue(u"Lists/"_s + window + u'/' + key, value);
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestListMemory : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE_WITH(setUp, korva::test::noFixtureHook)

    void setUp()
    {
        // Never the settings of whoever runs the tests.
        QStandardPaths::setTestModeEnabled(true);
        QSettings(u"KORVA"_s, u"KORVA"_s).clear();
    }

private Q_SLOTS:
    void searchListComesBackAsLeft_data();
    void searchListComesBackAsLeft();
    void unusableMemoryFallsBackToDefaults_data();
    void unusableMemoryFallsBackToDefaults();
    void streetListComesBackAsLeft();
    void crewListKeepsWidths();
};

void TestListMemory::searchListComesBackAsLeft_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("preset"); // empty: custom dates
    QTest::newRow("complaints, relative preset") << Kind::Complaints << u"Last Year"_s;
    QTest::newRow("complaints, custom dates") << Kind::Complaints << QString();
    QTest::newRow("work orders, relative preset") << Kind::WorkOrders << u"Year to Date"_s;
    QTest::newRow("work orders, custom dates") << Kind::WorkOrders << QString();
}

void TestListMemory::searchListComesBackAsLeft()
{
    QFETCH(Kind, kind);
    QFETCH(QString, preset);
    test::DataFolder &data = fixture.data();
    data.addStreets({u"MAIN ST"_s, u"ELM ST"_s});
    for (const QString &date : {u"2025-04-02"_s, u"2025-09-12"_s, u"2026-02-20"_s}) {
        for (const QString &number : {u"12"_s, u"18"_s, u"40"_s}) {
            test::addComplaint(data, {{u"Street"_s, u"MAIN ST"_s},
                                      {u"Address_Num"_s, number},
                                      {u"Complaint_Date"_s, date},
                                      {u"Status"_s, u"0"_s}});
            test::workOrder(data, {{u"Address_Num"_s, number},
                                   {u"StartDate"_s, date},
                                   {u"Completed"_s, number == u"18"_s}});
        }
    }
    const QDate customBegin(2025, 8, 1), customEnd(2026, 2, 28);

    ui::SearchList *list = openList(kind);
    QVERIFY(list);
    if (preset.isEmpty()) {
        list->dtPickerBegin->setDate(customBegin);
        list->dtPickerEnd->setDate(customEnd);
    } else {
        const int index = list->combo1->findText(preset);
        QVERIFY(index > 0);
        list->combo1->setCurrentIndex(index);
        Q_EMIT list->combo1->activated(index);
    }
    test::typeStreetAndLeave(list->Combo2, u"MAIN ST"_s);
    test::clickOption(list->optAddress[2]);
    list->txtAddRange[0]->setText(u"10"_s);
    list->txtAddRange[1]->setText(u"20"_s);
    test::clickOption(list->optSort[2]);
    if (kind == Kind::Complaints)
        test::clickOption(static_cast<ComplaintList *>(list)->optStatus[1]);
    else
        test::clickOption(test::control<QCheckBox>(list, u"chkCompleted"_s));
    QVERIFY(test::click(list, u"cmdSearch"_s));
    dragColumnBorder(list->DBGrid1, u"Street"_s, 45);
    const int streetWidth =
        list->DBGrid1->horizontalHeader()->sectionSize(column(list->DBGrid1, u"Street"_s));
    list->resize(1080, 700);
    list->move(12, 8);
    const QList<qint64> rows = test::gridNumbers(list->DBGrid1, numberField(kind));
    QVERIFY(!rows.isEmpty());
    const QDate begin = list->dtPickerBegin->date();
    const QDate end = list->dtPickerEnd->date();
    QVERIFY(test::click(list, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintList>() && !windows::loaded<WorkOrderList>());

    list = openList(kind);
    QVERIFY(list);
    QCOMPARE(list->combo1->currentText(), preset.isEmpty() ? u"Custom Date"_s : preset);
    QCOMPARE(list->dtPickerBegin->date(), begin);
    QCOMPARE(list->dtPickerEnd->date(), end);
    QCOMPARE(checkedIndex(list->optSort), 2);
    QCOMPARE(checkedIndex(list->optAddress), 2);
    QCOMPARE(list->Combo2->currentText(), u"MAIN ST"_s);
    QCOMPARE(list->txtAddRange[0]->text(), u"10"_s);
    QCOMPARE(list->txtAddRange[1]->text(), u"20"_s);
    QVERIFY(list->txtAddRange[0]->isVisible());
    if (kind == Kind::Complaints)
        QCOMPARE(checkedIndex(static_cast<ComplaintList *>(list)->optStatus), 1);
    else
        QVERIFY(test::control<QCheckBox>(list, u"chkCompleted"_s)->isChecked());
    QCOMPARE(test::gridNumbers(list->DBGrid1, numberField(kind)), rows);
    QCOMPARE(list->size(), QSize(1080, 700));
    QCOMPARE(list->pos(), QPoint(12, 8));
    QHeaderView *header = list->DBGrid1->horizontalHeader();
    QCOMPARE(header->sectionSize(column(list->DBGrid1, u"Street"_s)), streetWidth);
    // A later search sets the window's widths again; the clerk's still win.
    QVERIFY(test::click(list, u"cmdSearch"_s));
    QCOMPARE(header->sectionSize(column(list->DBGrid1, u"Street"_s)), streetWidth);
}

void TestListMemory::unusableMemoryFallsBackToDefaults_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    for (const Kind kind : {Kind::Complaints, Kind::WorkOrders}) {
        const char *name = kind == Kind::Complaints ? "complaints" : "work orders";
        QTest::addRow("%s, street deleted since", name) << kind << QString() << QString();
        QTest::addRow("%s, preset no longer listed", name)
            << kind << u"datePreset"_s << u"Next Decade"_s;
        QTest::addRow("%s, invalid date", name) << kind << u"begin"_s << u"2025-13-45"_s;
        QTest::addRow("%s, order out of range", name) << kind << u"order"_s << u"9"_s;
    }
}

void TestListMemory::unusableMemoryFallsBackToDefaults()
{
    QFETCH(Kind, kind);
    QFETCH(QString, key);
    QFETCH(QString, value);
    test::DataFolder &data = fixture.data();
    data.addStreets({u"MAIN ST"_s, u"OAK AVE"_s});

    ui::SearchList *list = openList(kind);
    QVERIFY(list);
    test::typeStreetAndLeave(list->Combo2, u"OAK AVE"_s);
    list->dtPickerBegin->setDate(QDate(2025, 5, 1)); // custom dates
    QVERIFY(test::click(list, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<ComplaintList>() && !windows::loaded<WorkOrderList>());
    const QString window = kind == Kind::Complaints ? u"frmFindComplaint"_s : u"frmFindWO"_s;
    if (key.isEmpty())
        data.exec(u"DELETE FROM StreetList WHERE StreetName = 'OAK AVE'"_s, {}, u"Streets.MDB"_s);
    else
        rememberValue(window, key, value);

    // No message: the defaults stand for what cannot be put back.
    list = openList(kind);
    QVERIFY(list);
    const QDate today = Clock::today();
    if (key == u"datePreset"_s || key == u"begin"_s) {
        QCOMPARE(list->combo1->currentIndex(), 0);
        QCOMPARE(list->dtPickerBegin->date(), QDate(today.year(), 1, 1));
        QCOMPARE(list->dtPickerEnd->date(), today);
    }
    if (key == u"order"_s)
        QCOMPARE(checkedIndex(list->optSort), 0);
    if (key.isEmpty()) {
        QCOMPARE(checkedIndex(list->optAddress), 1);
        QCOMPARE(list->Combo2->currentText(), QString());
        // What is still valid comes back.
        QCOMPARE(list->dtPickerBegin->date(), QDate(2025, 5, 1));
    } else {
        QCOMPARE(list->Combo2->currentText(), u"OAK AVE"_s);
    }
}

void TestListMemory::streetListComesBackAsLeft()
{
    test::DataFolder &data = fixture.data();
    data.addStreets({u"ELM ST"_s, u"ELMWOOD DR"_s, u"MAIN ST"_s});
    StreetList *list = test::openStreetList();
    QCOMPARE(test::listedStreets(list->DBGrid1).size(), 3);
    list->txtMatch->setText(u"ELM"_s);
    QVERIFY(test::click(list, u"cmdFind"_s));
    list->move(30, 20);
    QVERIFY(test::click(list, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<StreetList>());

    list = test::openStreetList();
    QCOMPARE(list->txtMatch->text(), u"ELM"_s);
    QCOMPARE(test::listedStreets(list->DBGrid1), QStringList({u"ELM ST"_s, u"ELMWOOD DR"_s}));
    QCOMPARE(list->pos(), QPoint(30, 20));
}

void TestListMemory::crewListKeepsWidths()
{
    test::addCrews(fixture.data());
    const auto open = [] {
        auto *crews = windows::show<CrewList>();
        QVERIFY(QTest::qWaitForWindowActive(crews));
    };
    open();
    auto *crews = windows::loaded<CrewList>();
    QVERIFY(crews);
    QHeaderView *header = test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->horizontalHeader();
    QCOMPARE(header->sectionSize(0), 80);
    dragColumnBorder(test::control<ui::DataGrid>(crews, u"DBGrid1"_s), u"Code"_s, 30);
    QCOMPARE(header->sectionSize(0), 110);
    crews->move(40, 30);
    QVERIFY(test::click(crews, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<CrewList>());

    open();
    crews = windows::loaded<CrewList>();
    QVERIFY(crews);
    header = test::control<ui::DataGrid>(crews, u"DBGrid1"_s)->horizontalHeader();
    QCOMPARE(header->sectionSize(0), 110);
    QCOMPARE(crews->pos(), QPoint(40, 30));
}

QTEST_MAIN(TestListMemory)
#include "tst_listmemory.moc"

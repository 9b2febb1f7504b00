// The lists on an office's server, as clerks at two desks meet them: a list
// shows the server's rows, and another desk's save shows in an open list
// without a new search.
#include "complaints/complaintlist.h"
#include "complaintsupport.h"
#include "data/database.h"
#include "data/serveraddress.h"
#include "data/serverschema.h"
#include "serversupport.h"
#include "testsupport.h"
#include "ui/datagrid.h"
#include "ui/pagedquerymodel.h"
#include "ui/windowregistry.h"
#include "workorders/scanclosewindow.h"
#include "workorders/workorderlist.h"
#include "workordersupport.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// Inserts an open or completed work order on the server through the other desk's connection. Its
// address number, start date and priority are fixed. The number and street are bound values, not
// pasted into the text.
void addWorkOrder(data::Database &db, qint64 number, const QString &street, bool completed)
{
    data::SqlStatement insert(u"INSERT INTO WorkOrders (WO_Number, Street, Address_Num, "
                              "StartDate, Completed, Priority) VALUES ("_s);
    insert.bind(number).add(u","_s).bind(street).add(u",'12','2026-03-02 00:00:00',"_s);
    // A completed work order is stored as 1 and an open one as 0.
    insert.bind(completed ? 1 : 0).add(u",'2')"_s);
    // If the insert fails, QVERIFY2 prints the database error and records the failure, but it
    // returns only from this helper, so the calling test goes on.
    QVERIFY2(db.run(insert), qPrintable(db.errorText()));
}

// Inserts a complaint with status '0' and a fixed date and address, bound the same way as the work
// orders.
void addComplaint(data::Database &db, qint64 number, const QString &street)
{
    // Within the list's first dates (the tests' today is 2026-03-11).
    data::SqlStatement insert(u"INSERT INTO Complaints (Complaint_ID, Street, Address_Num, "
                              "Complaint_Date, Status) VALUES ("_s);
    insert.bind(number).add(u","_s).bind(street).add(u",'12','2026-03-02 08:00:00','0')"_s);
    QVERIFY2(db.run(insert), qPrintable(db.errorText()));
}

// A work order that started on a day and takes some work days (Null: none given).
void addPlannedWorkOrder(data::Database &db, qint64 number, const QString &street,
                         const QString &start, const QVariant &days)
{
    data::SqlStatement insert(u"INSERT INTO WorkOrders (WO_Number, Street, Address_Num, "
                              "StartDate, Duration, Completed, Priority, CrewCode) VALUES ("_s);
    // The start date is bound as text exactly as the caller gives it, for example "2026-03-01
    // 08:00:00".
    insert.bind(number).add(u","_s).bind(street).add(u",'12',"_s).bind(start).add(u","_s);
    // A null QVariant for the days binds SQL NULL, which gives a work order with no duration.
    // Every planned row is open, with priority '1' and crew 7.
    insert.bind(days).add(u",false,'1',7)"_s);
    QVERIFY2(db.run(insert), qPrintable(db.errorText()));
}

// Clicks a column's header, as the clerk does.
void clickHeader(ui::DataGrid *grid, const QString &field)
{
    // Column names in the model's record are lower case, so "Street" is looked up as "street". The
    // result is the column's logical index, and a missing field fails the test with its name.
    const int logical = grid->queryModel()->record().indexOf(field.toLower());
    QVERIFY2(logical >= 0, qPrintable(field));
    QHeaderView *header = grid->horizontalHeader();
    // Clicks the middle of the section. For a section that starts at x=120 and is 80 pixels wide,
    // the click lands at x=160, halfway down the header.
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
               header->height() / 2));
}

} // namespace

// Runs against a real server database. Each test gets a new local fixture and server in init() and
// loses both in cleanup().
class TestServerLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void workOrderListShowsTheServersRows();
    void anotherDesksSaveShowsInAnOpenList();
    void complaintListFollowsTheServer();
    void scanClosesOnTheServerOnce();
    void headerOrderAndOverdueOnTheServer();

private:
    // Each test has its own local data, rebuilt in init() and dropped in cleanup().
    std::unique_ptr<test::Fixture> m_fixture;
    // The server the lists read from. When available() is false, init() stops early and the tests'
    // KORVA_REQUIRE_SERVER check comes first.
    std::unique_ptr<test::ServerDatabase> m_server;
    // A separate connection to the server that plays the second desk. Its inserts and updates are
    // what the open lists must pick up.
    data::Database m_otherDesk;
};

void TestServerLists::init()
{
    // The fixture is made before the server, and cleanup() drops them in reverse order.
    m_fixture = std::make_unique<test::Fixture>();
    m_server = std::make_unique<test::ServerDatabase>();
    // Without a server, nothing else is set up: m_otherDesk stays unopened and no office server is
    // set.
    if (!m_server->available())
        return;
    m_otherDesk = m_server->open();
    QString error;
    // Creates the office tables on the server through the other desk's connection, so both desks
    // see the same schema.
    QVERIFY2(data::createServerSchema(m_otherDesk, &error), qPrintable(error));
    // The office server's address is parsed from the test server's URL. If parsing fails, the
    // error text is printed.
    const auto address = data::ServerAddress::parse(m_server->url(), &error);
    QVERIFY2(address, qPrintable(error));
    // From here on, lists opened by the tests read from the server rather than from the local
    // data.
    data::setOfficeServer(address);
}

void TestServerLists::cleanup()
{
    // Windows are closed first, while the server they read from still exists. Then the office
    // server is unset, the other desk disconnects, and the server and fixture are dropped.
    windows::closeAll();
    data::setOfficeServer(std::nullopt);
    m_otherDesk.close();
    m_server.reset();
    m_fixture.reset();
}

void TestServerLists::workOrderListShowsTheServersRows()
{
    KORVA_REQUIRE_SERVER(*m_server);
    // Work order 5 is completed, so it is left out of the open list that the two checks below
    // expect.
    addWorkOrder(m_otherDesk, 7, u"OAK AVE"_s, false);
    addWorkOrder(m_otherDesk, 3, u"ELM ST"_s, false);
    addWorkOrder(m_otherDesk, 5, u"OAK AVE"_s, true);
    // Crew 12 is given only to work order 7, which is the row the crew search has to return.
    QVERIFY(m_otherDesk.run(u"INSERT INTO Crews (Code, Description) VALUES (12, 'North')"_s));
    QVERIFY(m_otherDesk.run(u"UPDATE WorkOrders SET CrewCode = 12 WHERE WO_Number = 7"_s));
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    // The open work orders come out in number order: 3 and then 7.
    QCOMPARE(test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s)),
             (QList<qint64>{3, 7}));
    // Sorting by location still gives 3 (ELM ST) before 7 (OAK AVE).
    test::clickOption(test::control<QRadioButton>(list, u"optSort(2)"_s)); // by location
    QCOMPARE(test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s)),
             (QList<qint64>{3, 7}));
    // One crew's work orders (the code is bound as text, the column an integer).
    list->chooseCrew(12);
    // The crew choice takes effect only once Search is clicked.
    QVERIFY(test::click(list, u"cmdSearch"_s));
    QCOMPARE(test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s)),
             (QList<qint64>{7}));
}

void TestServerLists::anotherDesksSaveShowsInAnOpenList()
{
    KORVA_REQUIRE_SERVER(*m_server);
    addWorkOrder(m_otherDesk, 3, u"ELM ST"_s, false);
    addWorkOrder(m_otherDesk, 7, u"OAK AVE"_s, false);
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    QCOMPARE(test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s)),
             (QList<qint64>{3, 7}));
    // Selects row 1, which is work order 7. Its being current after the refresh is checked next.
    test::clickRow(test::control<ui::DataGrid>(list, u"DBGrid1"_s), 1);

    // Another desk issues a work order and closes one.
    addWorkOrder(m_otherDesk, 9, u"ASH CT"_s, false);
    // Completing 3 at the other desk has to drop it from the open list.
    QVERIFY(m_otherDesk.run(u"UPDATE WorkOrders SET Completed = true WHERE WO_Number = 3"_s));
    // QTRY_COMPARE polls until the list shows 9 and no longer shows 3, without any new search
    // being clicked here.
    QTRY_COMPARE(test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s)),
                 (QList<qint64>{7, 9}));
    // The clerk's row stays the current one.
    QCOMPARE(list->currentNumber().value_or(0), 7);
}

void TestServerLists::complaintListFollowsTheServer()
{
    KORVA_REQUIRE_SERVER(*m_server);
    addComplaint(m_otherDesk, 4, u"OAK AVE"_s);
    addComplaint(m_otherDesk, 2, u"ELM ST"_s);
    auto *list = test::openComplaintList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    // The complaints are listed by number, 2 and then 4, whatever order they were inserted in.
    QCOMPARE(test::gridNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s), u"Complaint_ID"_s),
             (QList<qint64>{2, 4}));

    addComplaint(m_otherDesk, 8, u"ASH CT"_s);
    // The other desk both adds and deletes, so the refreshed list must gain 8 and lose 2.
    QVERIFY(m_otherDesk.run(u"DELETE FROM Complaints WHERE Complaint_ID = 2"_s));
    QTRY_COMPARE(
        test::gridNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s), u"Complaint_ID"_s),
        (QList<qint64>{4, 8}));
}

// Two desks scanning the same form: the server closes it once.
void TestServerLists::scanClosesOnTheServerOnce()
{
    KORVA_REQUIRE_SERVER(*m_server);
    addWorkOrder(m_otherDesk, 7, u"OAK AVE"_s, false);
    auto *window = windows::show<ScanCloseWindow>();
    // The scanned text is padded with zeros, and the message echoes it exactly as typed.
    QTest::keyClicks(test::scanBox(window), u"0000000007"_s);
    QTest::keyClick(test::scanBox(window), Qt::Key_Return);
    QCOMPARE(test::control<QLabel>(window, u"lblEvent"_s)->text(),
             u"Work Order # 0000000007 marked as COMPLETED"_s);
    // Only one work order exists, so this unfiltered SELECT reads 7's Completed flag, which must
    // now be true on the server.
    QCOMPARE(m_otherDesk.scalar(data::SqlStatement(u"SELECT Completed FROM WorkOrders"_s)).toBool(),
             true);
    // Scanning the same work order again as plain "7" does not close it a second time; the message
    // reports it as already completed.
    QTest::keyClicks(test::scanBox(window), u"7"_s);
    QTest::keyClick(test::scanBox(window), Qt::Key_Return);
    QCOMPARE(test::control<QLabel>(window, u"lblEvent"_s)->text(),
             u"Work Order # 7 was previously marked as COMPLETED"_s);
}

void TestServerLists::headerOrderAndOverdueOnTheServer()
{
    KORVA_REQUIRE_SERVER(*m_server);
    QVERIFY(m_otherDesk.run(
        data::SqlStatement(u"INSERT INTO Crews (Code, Description) VALUES (7,'Tree Crew A')"_s)));
    // Today is 2026-03-11: 1 ends 03-06 and 3 had no work days (overdue);
    // 2 ends 03-11 (not yet).
    addPlannedWorkOrder(m_otherDesk, 1, u"MAIN ST"_s, u"2026-03-01 08:00:00"_s, 5);
    // Work order 2 starts 03-09 with 2 days.
    addPlannedWorkOrder(m_otherDesk, 2, u"38TH AVE"_s, u"2026-03-09 00:00:00"_s, 2);
    // Work order 3 starts 01-15 with no duration.
    addPlannedWorkOrder(m_otherDesk, 3, u"3RD ST"_s, u"2026-01-15 00:00:00"_s, QVariant());
    auto *list = test::openWorkOrderList();
    test::clickOption(test::control<QRadioButton>(list, u"optAddress(0)"_s));
    // Plain text order would put "38TH AVE" before "3RD ST", because '8' sorts before 'R'. The
    // expected 3, 2, 1 instead ranks the leading 3 below 38, and then MAIN ST.
    clickHeader(test::control<ui::DataGrid>(list, u"DBGrid1"_s), u"Street"_s);
    QCOMPARE(test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s)),
             (QList<qint64>{3, 2, 1}));
    // Work orders 2, 1 and 3 started on 03-09, 03-01 and 01-15, so this column lists them from the
    // latest start to the earliest.
    clickHeader(test::control<ui::DataGrid>(list, u"DBGrid1"_s), u"OpenSince"_s);
    QCOMPARE(test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s)),
             (QList<qint64>{2, 1, 3}));
    // The overdue filter drops 2 and keeps 1 and 3 in the order already chosen.
    test::control<QCheckBox>(list, u"chkOverdue"_s)->click();
    QCOMPARE(test::listedNumbers(test::control<ui::DataGrid>(list, u"DBGrid1"_s)),
             (QList<qint64>{1, 3}));
    // The delegate is looked up by column position, so the crew column's index is read from the
    // model's lower-case field names.
    const int crew = test::control<ui::DataGrid>(list, u"DBGrid1"_s)
                         ->queryModel()
                         ->record()
                         .indexOf(u"crewcode"_s);
    auto *delegate = qobject_cast<QStyledItemDelegate *>(
        test::control<ui::DataGrid>(list, u"DBGrid1"_s)->itemDelegateForColumn(crew));
    QVERIFY(delegate);
    // Row 0, work order 1, stores crew code 7, and the list shows it as code and name. There is no
    // leading blank here, unlike the editor's crew box.
    QCOMPARE(
        delegate->displayText(
            test::control<ui::DataGrid>(list, u"DBGrid1"_s)->value(0, u"CrewCode"_s), QLocale()),
        u"7 - Tree Crew A"_s);
}

// Generates main(), which runs every private slot of TestServerLists, each one between init() and
// cleanup().
QTEST_MAIN(TestServerLists)
#include "tst_serverlists.moc"

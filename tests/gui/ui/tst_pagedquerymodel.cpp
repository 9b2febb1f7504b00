// The grid's model holds a bounded number of pages and reads dropped ones
// again: whatever the order of reading, it must give the rows the query gives,
// in the query's order, and grow as QSqlQueryModel did.
#include "data/database.h"
#include "serversupport.h"
#include "testsupport.h"
#include "ui/pagedquerymodel.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>
#include <random>

using namespace Qt::StringLiterals;
using namespace korva;

Q_DECLARE_METATYPE(korva::data::Engine)

namespace {

using Rows = QList<QVariantList>;

// n work orders whose streets do not follow their numbers; every seventh has
// no start date.
void addWorkOrders(data::Database &db, int n)
{
    QVERIFY(db.beginTransaction());
    for (int i = 1; i <= n; ++i) {
        data::SqlStatement insert(
            u"INSERT INTO WorkOrders (Street, StartDate, Completed) VALUES ("_s);
        insert.bind(u"STREET %1"_s.arg((i * 37) % 101, 3, 10, QChar(u'0'))).add(u","_s);
        insert
            .bind(i % 7 == 0 ? QVariant()
                             : QVariant(u"2004-01-%1"_s.arg(1 + i % 28, 2, 10, QChar(u'0'))))
            .add(u","_s);
        insert.bind(i % 2).add(u")"_s);
        QVERIFY(db.run(insert));
    }
    QVERIFY(db.commit());
}

void addWorkOrders(test::DataFolder &data, int n)
{
    data::Database db = data.open();
    addWorkOrders(db, n);
}

// Ties (a street's work orders) are left in the order the plan gives them, as
// a list ordered by street and number leaves a house's complaints: pages read
// again must give them in that same order.
const data::SqlStatement kList(u"SELECT WO_Number, Street, StartDate AS sDate, Completed "
                               "FROM WorkOrders WHERE WO_Number > ? ORDER BY Street DESC"_s);

data::SqlStatement listStatement()
{
    data::SqlStatement list = kList;
    list.values = {0};
    return list;
}

// The rows as a plain query reads them.
Rows readAll(data::Database &db, const data::SqlStatement &statement)
{
    Rows rows;
    QSqlQuery query = db.exec(statement);
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < query.record().count(); ++column)
            row << query.value(column);
        rows << row;
    }
    return rows;
}

bool sameValue(const QVariant &shown, const QVariant &expected)
{
    return shown.metaType() == expected.metaType() && shown.isNull() == expected.isNull() &&
           shown == expected;
}

// Compares one row of the model with the expected one; empty when equal.
QString rowDiffers(const ui::PagedQueryModel &model, int row, const Rows &expected)
{
    for (int column = 0; column < model.columnCount(); ++column) {
        const QVariant shown = model.data(model.index(row, column));
        if (!sameValue(shown, expected[row][column]))
            return u"row %1 column %2: %3 instead of %4"_s.arg(row).arg(column).arg(
                shown.toString(), expected[row][column].toString());
    }
    return {};
}

void fetchAll(QAbstractItemModel &model)
{
    while (model.canFetchMore(QModelIndex())) {
        const int before = model.rowCount();
        model.fetchMore(QModelIndex());
        if (model.rowCount() == before)
            break;
    }
}

} // namespace

class TestPagedQueryModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void growsAsTheViewAsks_data();
    void growsAsTheViewAsks();
    void everyWayOfReadingGivesTheRows_data();
    void everyWayOfReadingGivesTheRows();
    void readsAgainFromItsSnapshot();
    void rowsGoneLaterShowBlank();
    void failedQueryLeavesItEmpty();
    void firstScreenTakesTheWholeResultsOrder_data();
    void firstScreenTakesTheWholeResultsOrder();
    void readsAgainOnEitherEngine_data();
    void readsAgainOnEitherEngine();
};

void TestPagedQueryModel::growsAsTheViewAsks_data()
{
    QTest::addColumn<int>("rows");
    for (int rows : {0, 1, 63, 64, 65, 255, 256, 257, 511, 512, 700})
        QTest::newRow(qPrintable(QString::number(rows))) << rows;
}

// Fields, captions and cells as the grid's old model had them; rows come a
// first screen at once, then in the old model's steps.
void TestPagedQueryModel::growsAsTheViewAsks()
{
    QFETCH(int, rows);
    test::Fixture fixture;
    addWorkOrders(fixture.data(), rows);
    data::Database db = fixture.data().open();
    QSqlQueryModel old;
    {
        QSqlQuery query(db.sql());
        QVERIFY(query.prepare(kList.text));
        query.addBindValue(0);
        QVERIFY(query.exec());
        old.setQuery(std::move(query));
    }
    ui::PagedQueryModel paged;
    QVERIFY(paged.setQuery(db.sql(), listStatement()));

    QCOMPARE(paged.columnCount(), old.columnCount());
    for (int column = 0; column < old.columnCount(); ++column) {
        QCOMPARE(paged.record().fieldName(column), old.record().fieldName(column));
        QCOMPARE(paged.headerData(column, Qt::Horizontal), old.headerData(column, Qt::Horizontal));
    }
    QCOMPARE(paged.headerData(3, Qt::Vertical), old.headerData(3, Qt::Vertical));
    QVERIFY(paged.setHeaderData(1, Qt::Horizontal, u"Street Name"_s));
    QVERIFY(old.setHeaderData(1, Qt::Horizontal, u"Street Name"_s));
    QCOMPARE(paged.headerData(1, Qt::Horizontal), old.headerData(1, Qt::Horizontal));
    QCOMPARE(paged.rowCount(), qMin(rows, ui::PagedQueryModel::kFirstRows));
    if (rows != ui::PagedQueryModel::kFirstRows) // at exactly a screen the end is not seen yet
        QCOMPARE(paged.canFetchMore(), rows > ui::PagedQueryModel::kFirstRows);
    while (paged.canFetchMore()) {
        const int before = paged.rowCount();
        paged.fetchMore();
        QCOMPARE(paged.rowCount(), qMin(rows, before + 255));
    }
    while (old.canFetchMore())
        old.fetchMore();
    QCOMPARE(paged.rowCount(), old.rowCount());
    for (int row = 0; row < old.rowCount(); ++row) {
        for (int column = 0; column < old.columnCount(); ++column) {
            for (int role : {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole}) {
                const QVariant shown = paged.index(row, column).data(role);
                const QVariant before = old.index(row, column).data(role);
                QVERIFY2(sameValue(shown, before),
                         qPrintable(u"row %1 column %2"_s.arg(row).arg(column)));
            }
        }
        QCOMPARE(paged.flags(paged.index(row, 0)), old.flags(old.index(row, 0)));
    }
    QVERIFY(paged.cachedPageCount() <= paged.cachedPageLimit());
    paged.clear();
    QCOMPARE(paged.rowCount(), 0);
    QCOMPARE(paged.columnCount(), 0);
    QVERIFY(!paged.canFetchMore());
}

void TestPagedQueryModel::everyWayOfReadingGivesTheRows_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("toTheEnd"); // the first cursor read to the end before
    for (bool end : {false, true}) {
        const QString when = end ? u" after the end"_s : u" while reading"_s;
        for (const QString &way : {u"down"_s, u"up"_s, u"jumps"_s, u"down from a jump"_s})
            QTest::newRow(qPrintable(way + when)) << way << end;
    }
}

void TestPagedQueryModel::everyWayOfReadingGivesTheRows()
{
    QFETCH(QString, way);
    QFETCH(bool, toTheEnd);
    test::Fixture fixture;
    const int count = 3000;
    addWorkOrders(fixture.data(), count);
    data::Database db = fixture.data().open();
    const Rows expected = readAll(db, listStatement());
    QCOMPARE(expected.size(), count);

    ui::PagedQueryModel model;
    model.setCachedPageLimit(6);
    QVERIFY(model.setQuery(db.sql(), listStatement()));
    // Most of the rows, or all of them.
    while (model.canFetchMore() && (toTheEnd || model.rowCount() < count - 600))
        model.fetchMore();
    QCOMPARE(model.canFetchMore(), !toTheEnd);
    const int rows = model.rowCount();
    QVERIFY(rows > 2000);

    QList<int> order;
    if (way == u"down"_s) {
        for (int row = 0; row < rows; ++row)
            order << row;
    } else if (way == u"up"_s) {
        for (int row = rows - 1; row >= 0; --row)
            order << row;
    } else if (way == u"jumps"_s) {
        std::mt19937 random(7);
        for (int i = 0; i < 300; ++i)
            order << int(random() % rows);
    } else {
        for (int row = rows / 2; row < rows; ++row)
            order << row;
        for (int row = rows / 3; row >= 0; --row)
            order << row;
    }
    for (int row : std::as_const(order)) {
        const QString differs = rowDiffers(model, row, expected);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QVERIFY(model.cachedPageCount() <= 6);
    }
    QCOMPARE(model.value(rows - 1, u"wo_number"_s), expected[rows - 1][0]);
    QCOMPARE(model.value(rows - 1, u"NoSuchField"_s), QVariant());
    // Reading on after the pages read again still brings the rows in order.
    fetchAll(model);
    QCOMPARE(model.rowCount(), count);
    for (int row = count - 700; row < count; ++row) {
        const QString differs = rowDiffers(model, row, expected);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
}

// While its first read is open, the rows read again are those of the moment
// of the query, whatever other programs saved since.
void TestPagedQueryModel::readsAgainFromItsSnapshot()
{
    test::Fixture fixture;
    addWorkOrders(fixture.data(), 3000);
    data::Database db = fixture.data().open();
    const Rows expected = readAll(db, listStatement());
    ui::PagedQueryModel model;
    model.setCachedPageLimit(2);
    QVERIFY(model.setQuery(db.sql(), listStatement()));
    for (int i = 0; i < 6; ++i)
        model.fetchMore();
    QVERIFY(model.canFetchMore());

    fixture.data().exec(u"DELETE FROM WorkOrders WHERE Street > 'STREET 050'"_s);
    fixture.data().exec(u"INSERT INTO WorkOrders (Street) VALUES ('STREET 999')"_s);
    for (int row = 0; row < model.rowCount(); row += 97) {
        const QString differs = rowDiffers(model, row, expected);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
    // The first read goes on in its snapshot to the end and then lets go:
    // a page read again from now on shows the table as it is.
    fetchAll(model);
    QCOMPARE(model.rowCount(), expected.size());
    data::Database other = fixture.data().open();
    const Rows now = readAll(other, listStatement());
    QVERIFY(now.size() < expected.size());
    const QString differs = rowDiffers(model, 5, now);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// Read to its end the list lets go of its snapshot; a page read again after
// rows were deleted shows what is there, and blanks where rows are missing.
void TestPagedQueryModel::rowsGoneLaterShowBlank()
{
    test::Fixture fixture;
    addWorkOrders(fixture.data(), 3000);
    data::Database db = fixture.data().open();
    ui::PagedQueryModel model;
    model.setCachedPageLimit(2);
    QVERIFY(model.setQuery(db.sql(), listStatement()));
    fetchAll(model);
    QCOMPARE(model.rowCount(), 3000);

    fixture.data().exec(u"DELETE FROM WorkOrders WHERE WO_Number > 100"_s);
    const Rows left = readAll(db, listStatement());
    QCOMPARE(left.size(), 100);
    for (int row = 0; row < 100; ++row) {
        const QString differs = rowDiffers(model, row, left);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
    for (int row : {100, 1500, 2999}) {
        for (int column = 0; column < model.columnCount(); ++column)
            QCOMPARE(model.data(model.index(row, column)), QVariant());
    }
}

void TestPagedQueryModel::failedQueryLeavesItEmpty()
{
    test::Fixture fixture;
    addWorkOrders(fixture.data(), 300);
    data::Database db = fixture.data().open();
    ui::PagedQueryModel model;
    QVERIFY(model.setQuery(db.sql(), listStatement()));
    QVERIFY(model.rowCount() > 0);
    QVERIFY(
        !model.setQuery(db.sql(), data::SqlStatement(u"SELECT NoSuchColumn FROM WorkOrders"_s)));
    QVERIFY(!model.errorText().isEmpty());
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.canFetchMore());
}

void TestPagedQueryModel::firstScreenTakesTheWholeResultsOrder_data()
{
    QTest::addColumn<data::Engine>("engine");
    for (const auto &[name, engine] : test::engines())
        QTest::newRow(qPrintable(name)) << engine;
}

// The first screen is read on its own; rows that sort alike may come from the
// whole result in another order. Shuffled rows show that none is then shown
// twice or missed, and that the view hears of the rows that moved.
void TestPagedQueryModel::firstScreenTakesTheWholeResultsOrder()
{
    QFETCH(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    addWorkOrders(records.db(), 1000);
    ui::PagedQueryModel model;
    const data::SqlStatement shuffled(
        u"SELECT WO_Number, Street FROM WorkOrders ORDER BY random()"_s);
    QVERIFY(model.setQuery(records.db().sql(), shuffled));
    QCOMPARE(model.rowCount(), ui::PagedQueryModel::kFirstRows);
    QList<int> firstScreen;
    for (int row = 0; row < model.rowCount(); ++row)
        firstScreen << model.value(row, 0).toInt();
    QSignalSpy moved(&model, &QAbstractItemModel::dataChanged);
    fetchAll(model);
    QCOMPARE(model.rowCount(), 1000);
    QSet<int> seen;
    for (int row = 0; row < model.rowCount(); ++row)
        seen.insert(model.value(row, 0).toInt());
    QCOMPARE(seen.size(), 1000);
    QCOMPARE(*std::min_element(seen.begin(), seen.end()), 1);
    QCOMPARE(*std::max_element(seen.begin(), seen.end()), 1000);
    bool changed = false;
    for (int row = 0; row < ui::PagedQueryModel::kFirstRows; ++row)
        changed = changed || model.value(row, 0).toInt() != firstScreen[row];
    QCOMPARE(moved.isEmpty(), !changed);
    QVERIFY(changed); // 64 shuffled rows twice alike: 1 in 10^89
}

void TestPagedQueryModel::readsAgainOnEitherEngine_data()
{
    firstScreenTakesTheWholeResultsOrder_data();
}

// Pages dropped and read again, and a statement with a LIMIT of its own, on
// both engines (their ways of skipping rows differ).
void TestPagedQueryModel::readsAgainOnEitherEngine()
{
    QFETCH(data::Engine, engine);
    test::EngineDatabase records(engine);
    KORVA_REQUIRE_ENGINE(records);
    addWorkOrders(records.db(), 2000);
    const data::SqlStatement list(u"SELECT WO_Number, Street, StartDate AS sDate, Completed "
                                  "FROM WorkOrders ORDER BY Street DESC, WO_Number"_s);
    const Rows expected = readAll(records.db(), list);
    QCOMPARE(expected.size(), 2000);
    ui::PagedQueryModel model;
    model.setCachedPageLimit(2);
    QVERIFY(model.setQuery(records.db().sql(), list));
    fetchAll(model);
    QCOMPARE(model.rowCount(), 2000);
    for (int row : {0, 300, 1999, 700, 5, 1200}) {
        const QString differs = rowDiffers(model, row, expected);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
    QVERIFY2(model.errorText().isEmpty(), qPrintable(model.errorText()));

    data::SqlStatement limited = list;
    limited.add(u" LIMIT 100"_s);
    QVERIFY(model.setQuery(records.db().sql(), limited));
    fetchAll(model);
    QCOMPARE(model.rowCount(), 100);
    QCOMPARE(model.value(99, 0), expected[99][0]);
}

QTEST_MAIN(TestPagedQueryModel)
#include "tst_pagedquerymodel.moc"

// The dashboard drawn with the document surface: each chart's bars follow
// the figures, its labels and legend are there, the page holds the four
// charts inside its margins and the tables after them hold every figure.
#include "document/document.h"
#include "reports/dashboardbars.h"
#include "reports/dashboardpdf.h"

#include <QtTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace korva::reports;

Q_DECLARE_METATYPE(korva::reports::DashboardChart)

namespace {

const QDate kToday(2026, 3, 11);

CrewLoad crewLoad(const QString &name, qint64 open, qint64 overdue)
{
    CrewLoad crew;
    crew.name = name;
    crew.open = open;
    crew.overdue = overdue;
    return crew;
}

MedianDays medianDays(const QString &crew, const QString &quarter, double days, qint64 count)
{
    MedianDays median;
    median.crew = crew;
    median.quarter = quarter;
    median.days = days;
    median.workOrders = count;
    return median;
}

// A small town's figures, made by hand.
DashboardFigures townFigures()
{
    DashboardFigures figures;
    figures.today = kToday;
    figures.ages = DashboardStore::ageBands();
    const qint64 ages[] = {2, 0, 13, 70};
    for (int i = 0; i < 4; ++i)
        figures.ages[i].count = ages[i];
    figures.crews = {crewLoad(u"1 - North"_s, 3, 2), crewLoad(u"2 - South"_s, 1, 0),
                     crewLoad(u"9"_s, 12, 1)};
    for (QDate month = DashboardStore::firstMonth(kToday); month <= kToday;
         month = month.addMonths(1))
        figures.months << MonthCount{month, month.month() % 5, month.month() % 3};
    figures.medians = {medianDays(u"1 - North"_s, u"2026-Q1"_s, 16, 4),
                       medianDays(u"2 - South"_s, u"2025-Q4"_s, 153, 3),
                       medianDays(u"1 - North"_s, u"2025-Q2"_s, 7.5, 2)};
    return figures;
}

// A legend's swatch: a square of the set's colour just left of the set's name.
bool isSwatch(const Page &page, const QRectF &fill, const QString &setName)
{
    if (qAbs(fill.width() - fill.height()) > 1e-9)
        return false;
    for (const PageItem &text : page.texts())
        if (text.text == setName && fill.right() <= text.rect.left() &&
            text.rect.left() - fill.right() < 0.08 && text.rect.top() < fill.center().y() &&
            fill.center().y() < text.rect.bottom())
            return true;
    return false;
}

// The fills of one set's bars, in the order of their categories (from the
// left, or from the bottom when the bars lie along the categories).
QList<QRectF> barsOf(const Page &page, const DashboardBarChart &chart, int set)
{
    QList<QRectF> bars;
    for (const PageItem &item : page.items)
        if (item.kind == PageItem::Kind::Fill && item.colour == barColour(set) &&
            !isSwatch(page, item.rect, chart.sets.at(set).label))
            bars << item.rect;
    const bool horizontal = chart.horizontal;
    std::sort(bars.begin(), bars.end(), [&](const QRectF &a, const QRectF &b) {
        return horizontal ? a.bottom() > b.bottom() : a.left() < b.left();
    });
    return bars;
}

QStringList textsOf(const Page &page)
{
    QStringList texts;
    for (const PageItem &item : page.texts())
        texts << item.text;
    return texts;
}

Page drawnAlone(const DashboardBarChart &chart, const QRectF &area)
{
    Document doc;
    doc.setOrientation(Orientation::Landscape);
    doc.startDoc();
    drawBarChart(doc, chart, area);
    doc.endDoc();
    return doc.pages().constFirst();
}

} // namespace

class TestDashboardPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barsFollowTheFigures_data();
    void barsFollowTheFigures();
    void setsKeepApartInGrey();
    void pageHoldsChartsAndTables_data();
    void pageHoldsChartsAndTables();
};

void TestDashboardPdf::barsFollowTheFigures_data()
{
    QTest::addColumn<DashboardChart>("which");
    // Labels the drawn chart shows: categories (or their short ticks and
    // years), value axis steps, legend entries and figures on the bars.
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("ages")
        << DashboardChart::Ages
        << QStringList{
               u"0-7"_s, u"8-30"_s, u"31-90"_s, u"91+"_s, u"days since the complaint came in"_s,
               u"0"_s,   u"80"_s,   u"70"_s,    u"13"_s};
    QTest::newRow("crews") << DashboardChart::Crews
                           << QStringList{u"1 - North"_s, u"2 - South"_s, u"9"_s, u"Open"_s,
                                          u"Overdue"_s,   u"12"_s,        u"15"_s};
    QTest::newRow("months") << DashboardChart::Months
                            << QStringList{u"04"_s,
                                           u"03"_s,
                                           u"2024"_s,
                                           u"2025"_s,
                                           u"2026"_s,
                                           u"Complaints received"_s,
                                           u"Work orders completed"_s};
    QTest::newRow("medians") << DashboardChart::Medians
                             << QStringList{u"Q2"_s,        u"Q1"_s,        u"2024"_s, u"2026"_s,
                                            u"1 - North"_s, u"2 - South"_s, u"200"_s};
}

void TestDashboardPdf::barsFollowTheFigures()
{
    QFETCH(DashboardChart, which);
    QFETCH(QStringList, labels);
    const DashboardBarChart chart = dashboardBarChart(which, townFigures());
    QCOMPARE(chart.title, dashboardChartTitle(which));
    const QRectF area(0.5, 0.5, 5, 3.5);
    const Page page = drawnAlone(chart, area);

    const QStringList texts = textsOf(page);
    QVERIFY2(texts.contains(chart.title), qPrintable(texts.join(u" | "_s)));
    for (const QString &label : labels)
        QVERIFY2(texts.contains(label), qPrintable(label + u" not in "_s + texts.join(u" | "_s)));

    // Every bar of every set, its length a figure times one scale, at the
    // place of its category; a 0 draws no bar.
    double scale = 0;
    for (int s = 0; s < chart.sets.size(); ++s) {
        const QList<double> &values = chart.sets.at(s).values;
        QCOMPARE(values.size(), chart.categories.size());
        const QList<QRectF> bars = barsOf(page, chart, s);
        QList<double> shown;
        for (const double value : values)
            if (value > 0)
                shown << value;
        QCOMPARE(bars.size(), shown.size());
        for (int i = 0; i < bars.size(); ++i) {
            const double length = chart.horizontal ? bars.at(i).width() : bars.at(i).height();
            if (scale == 0)
                scale = length / shown.at(i);
            QVERIFY2(qAbs(length - shown.at(i) * scale) < 1e-9,
                     qPrintable(u"set %1, bar %2"_s.arg(s).arg(i)));
            QVERIFY(area.contains(bars.at(i)));
        }
    }
    QVERIFY(scale > 0);
    // A legend, a swatch a set, where there are several sets.
    qsizetype swatches = 0;
    for (const PageItem &item : page.items)
        for (int s = 0; s < chart.sets.size(); ++s)
            if (item.kind == PageItem::Kind::Fill && item.colour == barColour(s) &&
                isSwatch(page, item.rect, chart.sets.at(s).label))
                ++swatches;
    QCOMPARE(swatches, chart.sets.size() > 1 ? chart.sets.size() : 0);
    // Every text stays inside the chart's area.
    for (const PageItem &item : page.texts())
        QVERIFY2(area.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(item.rect),
                 qPrintable(item.text));
}

void TestDashboardPdf::setsKeepApartInGrey()
{
    // Printed in black and white, the sets of a chart (up to six crews) keep
    // greys a good step apart.
    QList<int> greys;
    for (int set = 0; set < 6; ++set)
        greys << qGray(barColour(set).rgb());
    std::sort(greys.begin(), greys.end());
    for (int i = 1; i < greys.size(); ++i)
        QVERIFY2(greys.at(i) - greys.at(i - 1) >= 25, qPrintable(QString::number(greys.at(i))));
    QCOMPARE(barColour(6), barColour(0));
}

void TestDashboardPdf::pageHoldsChartsAndTables_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("A4") << QPageSize::A4 << QSizeF(297 / 25.4, 210 / 25.4);
    QTest::newRow("Letter") << QPageSize::Letter << QSizeF(11, 8.5);
}

void TestDashboardPdf::pageHoldsChartsAndTables()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QSizeF, size);
    const DashboardFigures figures = townFigures();
    Document doc;
    layOutDashboard(doc, figures, paper);
    QVERIFY(doc.pageCount() >= 2);
    QCOMPARE(doc.title(), u"KORVA dashboard"_s);

    const Page &charts = doc.pages().constFirst();
    QVERIFY(qAbs(charts.size.width() - size.width()) < 1e-3);
    QVERIFY(qAbs(charts.size.height() - size.height()) < 1e-3);
    const QStringList texts = textsOf(charts);
    QVERIFY(texts.contains(u"KORVA dashboard, 2026-03-11"_s));
    for (const DashboardChart which : kDashboardCharts)
        QVERIFY(texts.contains(dashboardChartTitle(which)));
    // Inside the 12 mm margins.
    const double margin = 12 / 25.4;
    const QRectF inside =
        QRectF(QPointF(0, 0), charts.size).adjusted(margin, margin, -margin, -margin);
    for (const PageItem &item : charts.items)
        QVERIFY2(inside.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(item.rect),
                 qPrintable(item.text));

    // The tables hold every figure as text.
    QString tables;
    for (const Page &page : doc.pages().mid(1))
        tables += page.allText() + u'\n';
    for (const FigureTable &table : dashboardTables(figures)) {
        QVERIFY(tables.contains(table.title));
        for (const QStringList &row : table.rows)
            for (const QString &cell : row)
                QVERIFY2(tables.contains(cell), qPrintable(cell));
    }
    QVERIFY(tables.contains(u"7.5"_s));
    QVERIFY(tables.contains(u"2024-04"_s));
}

QTEST_MAIN(TestDashboardPdf)
#include "tst_dashboardpdf.moc"

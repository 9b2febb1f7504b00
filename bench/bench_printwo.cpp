// Printing work orders on a town's history: 100 work orders, from opening the
// databases to the finished PDF file, as "&Print Selected WO's" and
// "korva-admin print-wo" do; then the layout and the PDF writing alone.
//
// The town is twice a big town (4,000 streets, 400,000 complaints, 600,000
// work orders and 200,000 inventory trees over 20 years; the streets are
// capped at what the demo generator can name), the same as bench_reports
// makes, so one KORVA_BENCH_TOWN folder serves both. It is made once per run
// in a temporary folder, by a child process so that its memory does not
// count; KORVA_BENCH_TOWN=<folder> keeps it in that folder and reuses it on
// the next run.
#include "data/clock.h"
#include "data/database.h"
#include "data/schema.h"
#include "demo/demodata.h"
#include "document/document.h"
#include "document/pagepainter.h"
#include "printwo/workorderprint.h"

#include "benchsupport.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// The town's size.
constexpr int kStreets = 4000;
constexpr int kComplaints = 400000;
constexpr int kWorkOrders = 600000;
constexpr int kYears = 20;
constexpr int kTrees = 200000;
// The work orders printed.
constexpr int kPrinted = 100;

QString g_folder;
QList<int> g_numbers; // the newest work orders, as a clerk prints them
QDate g_today;

data::DemoSize townSize()
{
    data::DemoSize size;
    size.streets = qMin(kStreets, data::maxDemoStreets());
    size.complaints = kComplaints;
    size.workOrders = kWorkOrders;
    size.trees = kTrees;
    size.years = kYears;
    return size;
}

// The newest work orders, and how many of them name inventory trees.
bool describeTown(int *withTrees)
{
    data::Database korva;
    if (!korva.open(data::korvaPath(g_folder)))
        return false;
    data::SqlStatement newest(u"SELECT WO_Number, PELO_IDs FROM WorkOrders "
                              "ORDER BY WO_Number DESC LIMIT "_s);
    newest.bind(kPrinted);
    QSqlQuery rows = korva.exec(newest);
    *withTrees = 0;
    while (rows.next()) {
        g_numbers << rows.value(0).toInt();
        if (!rows.value(1).toString().trimmed().isEmpty())
            ++*withTrees;
    }
    g_today = Clock::today();
    return g_numbers.size() == kPrinted;
}

QString outputPath(const char *name)
{
    return QDir(g_folder).absoluteFilePath(QString::fromLatin1(name));
}

// Everything a print run does: open KORVA.MDB and the inventory of Config,
// lay out the work orders, write the PDF file.
void BM_PrintToPdf(benchmark::State &state)
{
    const QString path = outputPath("bench-workorders.pdf");
    int pages = 0;
    for (auto _ : state) {
        data::Database korva;
        korva.open(data::korvaPath(g_folder));
        data::Database inventory;
        const bool peloAvailable = printwo::openConfiguredInventory(korva, inventory);
        reports::Document document;
        const printwo::PrintOutcome outcome = printwo::printWorkOrders(
            document, korva, peloAvailable ? &inventory : nullptr, g_numbers, g_today);
        if (!peloAvailable || outcome != printwo::PrintOutcome::Printed)
            state.SkipWithError("the work orders could not be printed");
        if (!reports::writePdf(document, path, static_cast<QString *>(nullptr)))
            state.SkipWithError("the PDF could not be written");
        pages = document.pageCount();
    }
    state.counters["workOrders"] = double(g_numbers.size());
    state.counters["pages"] = pages;
    state.counters["pdfKB"] = double(QFile(path).size()) / 1024.0;
    state.counters["peakRSS_MB"] = bench::peakMegabytes();
}

// The two halves: laying out (reading the rows and the trees included), and
// writing the laid-out pages to the file.
void BM_PrintParts(benchmark::State &state)
{
    const bool layout = state.range(0) == 0;
    const QString path = outputPath("bench-workorders-part.pdf");
    data::Database korva;
    korva.open(data::korvaPath(g_folder));
    data::Database inventory;
    printwo::openConfiguredInventory(korva, inventory);
    reports::Document document;
    printwo::printWorkOrders(document, korva, &inventory, g_numbers, g_today);
    for (auto _ : state) {
        if (layout) {
            reports::Document fresh;
            printwo::printWorkOrders(fresh, korva, &inventory, g_numbers, g_today);
            benchmark::DoNotOptimize(fresh.pageCount());
        } else {
            reports::writePdf(document, path, static_cast<QString *>(nullptr));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const bench::TownFolder townFolder;
    g_folder = townFolder.path();
    // Before any Qt application exists: the child makes the town.
    const qint64 townMs = bench::makeTownApart(g_folder, townSize());
    if (townMs < 0)
        return 1;

    bench::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int withTrees = 0;
    if (!describeTown(&withTrees)) {
        std::fprintf(stderr, "cannot read the town in %s\n", qPrintable(g_folder));
        return 1;
    }
    std::fprintf(stderr,
                 "town ready in %lld ms: printing work orders %d to %d, %d of them with "
                 "inventory trees\n",
                 townMs, g_numbers.last(), g_numbers.first(), withTrees);

    benchmark::RegisterBenchmark("PrintWorkOrders/100/toPdf", BM_PrintToPdf)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PrintWorkOrders/100/layout", BM_PrintParts)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PrintWorkOrders/100/writePdf", BM_PrintParts)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

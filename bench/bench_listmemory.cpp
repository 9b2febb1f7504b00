// The complaint list scrolled to its end: the whole history of a town of
// 400,000 complaints searched, then the scroll bar pulled to the bottom again
// and again until every row has come, as a clerk reading to the last
// complaint would. Reports the peak resident memory of the whole program
// (the town is made by a child process, so its generator does not count), the
// time to scroll through, then the time a screen back up takes (on average and
// at most, over 20,000 rows back up), and the time of a jump to the middle of
// the list with the scroll bar.
//
// KORVA_BENCH_TOWN=<folder> keeps the town in that folder and reuses it on the
// next run.
#include "complaints/complaintlist.h"
#include "data/database.h"
#include "demo/demodata.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/windowregistry.h"

#include "benchsupport.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QScrollBar>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

constexpr int kStreets = 4000;
constexpr int kComplaints = 400000;
constexpr int kYears = 20;
constexpr int kRowsBackUp = 20000; // paged back up after the end

QString g_folder;

data::DemoSize townSize()
{
    data::DemoSize size;
    size.streets = qMin(kStreets, data::maxDemoStreets());
    size.complaints = kComplaints;
    size.workOrders = 20000;
    size.trees = 5000;
    size.years = kYears;
    return size;
}

// Lets the grid lay out and paint what the last step brought.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void BM_ScrollToEnd(benchmark::State &state)
{
    const int order = int(state.range(0));
    auto *list = windows::loaded<ComplaintList>();
    ui::DataGrid *grid = list->DBGrid1;
    QScrollBar *bar = grid->verticalScrollBar();
    list->optAddress[0]->setChecked(true);
    list->optSort[order]->setChecked(true);
    list->dtPickerBegin->setDate(QDate::currentDate().addYears(-kYears - 1));

    qint64 rows = 0;
    double searchMs = 0;
    double jumpMs = 0;
    int pageUps = 0;
    double pageUpMs = 0;
    double slowestPageUpMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        list->searchComplaints();
        settle();
        searchMs = double(timer.nsecsElapsed()) / 1e6;

        timer.restart();
        int still = 0;
        while (grid->loadedRowCount() < list->found() && still < 50) {
            const int before = grid->loadedRowCount();
            bar->setValue(bar->maximum());
            settle();
            still = grid->loadedRowCount() == before ? still + 1 : 0;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        rows = grid->loadedRowCount();

        // Back up the list a screen at a time, well past the rows read last.
        pageUps = 0;
        slowestPageUpMs = 0;
        timer.restart();
        while (bar->value() > bar->maximum() - kRowsBackUp && bar->value() > 0) {
            QElapsedTimer step;
            step.start();
            bar->setValue(bar->value() - bar->pageStep());
            settle();
            slowestPageUpMs = qMax(slowestPageUpMs, double(step.nsecsElapsed()) / 1e6);
            ++pageUps;
        }
        pageUpMs = pageUps ? double(timer.nsecsElapsed()) / 1e6 / pageUps : 0;

        timer.restart();
        bar->setValue(bar->maximum() / 2);
        settle();
        jumpMs = double(timer.nsecsElapsed()) / 1e6;
    }
    if (rows != list->found())
        state.SkipWithError("the list did not reach its last row");
    state.counters["rows"] = double(rows);
    state.counters["searchMs"] = searchMs;
    state.counters["jumpMs"] = jumpMs;
    state.counters["pageUpMs"] = pageUpMs;
    state.counters["slowestPageUpMs"] = slowestPageUpMs;
    state.counters["peakRSS_MB"] = bench::peakMegabytes();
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
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    data::Database korva;
    if (!korva.open(data::korvaPath(g_folder))) {
        std::fprintf(stderr, "cannot read the town in %s\n", qPrintable(g_folder));
        return 1;
    }
    std::fprintf(
        stderr, "town: %lld complaints (ready in %lld ms); peak before the list %.1f MB\n",
        korva.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM Complaints"_s)).toLongLong(), townMs,
        bench::peakMegabytes());
    korva.close();

    // The list as the clerk has it: loaded, with its street list filled.
    bench::openAsProgramFolder(g_folder);
    windows::show<ComplaintList>();

    // The peak is the program's: run one order at a time (--benchmark_filter)
    // for a figure of its own; orders run together share the highest.
    benchmark::RegisterBenchmark("ListMemory/WholeHistory/ByNumber", BM_ScrollToEnd)
        ->Arg(0)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListMemory/WholeHistory/NewestFirst", BM_ScrollToEnd)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListMemory/WholeHistory/ByStreet", BM_ScrollToEnd)
        ->Arg(2)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::finishWindowBenchmark();
}

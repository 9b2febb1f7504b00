// The inventory search on a companion inventory of 100,000 trees (the SQLite
// stand-in): the search as the window runs it (the two tidying statements,
// the query, the list lines) for a street and for a range of house numbers
// on it, the query and the tidying alone, and the whole window step with its
// list filled, the every-tree listing of an empty street included.
//
// The town is generated once per run in a temporary folder; KORVA_BENCH_TOWN=
// <folder> keeps it in that folder and reuses it on the next run.
#include "data/database.h"
#include "data/demodata.h"
#include "data/programfolder.h"
#include "data/schema.h"
#include "inventory/inventorysearch.h"
#include "inventory/inventorystore.h"
#include "inventory/treesearch.h"
#include "ui/dialogs.h"
#include "ui/windowregistry.h"

#include "benchsupport.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

constexpr int kTrees = 100000;
constexpr int kStreets = 2200;

struct Town {
    QString folder;
    QString busiestStreet; // the inventory street with the most trees
    qint64 trees = 0;
};

Town g_town;

data::DemoSize townSize()
{
    data::DemoSize size;
    size.streets = qMin(kStreets, data::maxDemoStreets());
    size.complaints = 200;
    size.workOrders = 150;
    size.trees = kTrees;
    return size;
}

bool describeTown(Town &town)
{
    data::Database pelo;
    if (!pelo.open(data::peloPath(town.folder)))
        return false;
    town.trees = pelo.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM Inventory"_s)).toLongLong();
    town.busiestStreet = pelo.scalar(data::SqlStatement(u"SELECT Address FROM Inventory GROUP BY "
                                                        "Address ORDER BY COUNT(*) DESC LIMIT 1"_s))
                             .toString();
    return true;
}

inventory::TreeSearch searchFor(int extent)
{
    // 1: the whole street; 2: house numbers 100 to 300 on it; 0: an empty street.
    return {extent == 0 ? QString() : g_town.busiestStreet, extent == 2, u"100"_s, u"300"_s};
}

void BM_TreeSearch(benchmark::State &state)
{
    data::Database pelo;
    if (!pelo.open(data::peloPath(g_town.folder)) || !inventory::InventoryStore(pelo).prepare()) {
        state.SkipWithError("cannot open PELO.MDB");
        return;
    }
    const inventory::TreeSearch search = searchFor(int(state.range(0)));
    const bool tidy = state.range(1) != 0;
    inventory::InventoryStore store(pelo);
    qsizetype found = 0;
    for (auto _ : state) {
        if (tidy)
            store.tidy();
        QList<inventory::FoundTree> trees;
        found = store.findTrees(search, &trees) ? trees.size() : -1;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}

void BM_Tidy(benchmark::State &state)
{
    data::Database pelo;
    if (!pelo.open(data::peloPath(g_town.folder)) || !inventory::InventoryStore(pelo).prepare()) {
        state.SkipWithError("cannot open PELO.MDB");
        return;
    }
    inventory::InventoryStore store(pelo);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.tidy().ok);
}

// "Search/Refresh" in the window: the search and the list filled.
void BM_WindowSearch(benchmark::State &state)
{
    auto *window = windows::loaded<InventorySearch>();
    const inventory::TreeSearch search = searchFor(int(state.range(0)));
    window->optAddress[search.range ? 2 : 1]->setChecked(true);
    window->Combo2->setEditText(search.street);
    window->txtAddRange[0]->setText(search.low);
    window->txtAddRange[1]->setText(search.high);
    for (auto _ : state) {
        window->cmdSearch->click();
        benchmark::DoNotOptimize(window->List1->count());
    }
    state.counters["found"] = double(window->List1->count());
}

const char *kExtents[] = {"EmptyStreet", "SelectedStreet", "AddressRange"};

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const bench::TownFolder townFolder;
    g_town.folder = townFolder.path();
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!bench::makeTown(g_town.folder, townSize(), &error) || !describeTown(g_town)) {
        std::fprintf(stderr, "cannot make the town in %s: %s\n", qPrintable(g_town.folder),
                     qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "inventory: %lld trees (ready in %lld ms); busiest street %s\n",
                 g_town.trees, timer.elapsed(), qPrintable(g_town.busiestStreet));

    // The window as the clerk has it, on the town's inventory.
    bench::openAsProgramFolder(g_town.folder);
    InventorySearch::Request request;
    request.folder = g_town.folder;
    windows::get<InventorySearch>()->openFor(request, nullptr);

    for (int extent = 0; extent <= 2; ++extent) {
        benchmark::RegisterBenchmark((std::string("TreeSearch/") + kExtents[extent]).c_str(),
                                     BM_TreeSearch)
            ->Args({extent, 1})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("TreeSearch/QueryOnly/") + kExtents[extent]).c_str(), BM_TreeSearch)
            ->Args({extent, 0})
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("TreeSearch/Tidy", BM_Tidy)->Unit(benchmark::kMillisecond);
    for (int extent = 0; extent <= 2; ++extent) {
        benchmark::RegisterBenchmark((std::string("WindowSearch/") + kExtents[extent]).c_str(),
                                     BM_WindowSearch)
            ->Arg(extent)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::finishWindowBenchmark();
}

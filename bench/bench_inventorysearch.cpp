// The inventory search on a companion inventory of 200,000 trees on 4,000
// streets (the SQLite stand-in): the search of the store (the two tidying
// statements, the query, the list lines of every tree found) for a street and
// for a range of house numbers on it, the query and the tidying alone, and
// the window: "Search/Refresh" until the first screen of its list is painted,
// and until the whole list has been scrolled through. The streets searched
// are the one with the most trees, the last one in the list's order (the
// farthest for a walk in street order), and an empty street (every tree).
//
// The town is generated once per run in a temporary folder; KORVA_BENCH_TOWN=
// <folder> keeps it in that folder and reuses it on the next run.
#include "data/database.h"
#include "data/programfolder.h"
#include "data/schema.h"
#include "demo/demodata.h"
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

constexpr int kTrees = 200000;
constexpr int kStreets = 4000;

struct Town {
    QString folder;
    QString busiestStreet; // the inventory street with the most trees
    QString lastStreet;    // the last inventory street in the search's order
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
    town.lastStreet =
        pelo.scalar(data::SqlStatement(u"SELECT MAX(Address) FROM Inventory"_s)).toString();
    return true;
}

enum Extent { EmptyStreet, SelectedStreet, AddressRange, LastStreet };
const char *kExtents[] = {"EmptyStreet", "SelectedStreet", "AddressRange", "LastStreet"};

inventory::TreeSearch searchFor(int extent)
{
    switch (extent) {
    case SelectedStreet: return {g_town.busiestStreet, false, {}, {}};
    case AddressRange: return {g_town.busiestStreet, true, u"100"_s, u"300"_s};
    case LastStreet: return {g_town.lastStreet, false, {}, {}};
    default: return {};
    }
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

InventorySearch *windowFor(int extent)
{
    auto *window = windows::loaded<InventorySearch>();
    const inventory::TreeSearch search = searchFor(extent);
    window->optAddress[search.range ? 2 : 1]->setChecked(true);
    window->Combo2->setEditText(search.street);
    window->txtAddRange[0]->setText(search.low);
    window->txtAddRange[1]->setText(search.high);
    return window;
}

// The lines the list shows, painted: what the clerk sees first.
qint64 paintFirstScreen(QListWidget *list)
{
    list->viewport()->repaint();
    qint64 characters = 0;
    const int shown = list->viewport()->height() / qMax(1, list->sizeHintForRow(0)) + 1;
    for (int row = 0; row < qMin(shown, list->count()); ++row)
        characters += list->item(row)->text().size();
    return characters;
}

// "Search/Refresh" in the window until the first screen of the list is painted.
void BM_WindowSearch(benchmark::State &state)
{
    InventorySearch *window = windowFor(int(state.range(0)));
    for (auto _ : state) {
        window->cmdSearch->click();
        benchmark::DoNotOptimize(paintFirstScreen(window->List1));
    }
    state.counters["listed"] = double(window->List1->count());
}

// The same, then the list scrolled through to its last line.
void BM_WindowSearchToEnd(benchmark::State &state)
{
    InventorySearch *window = windowFor(int(state.range(0)));
    for (auto _ : state) {
        window->cmdSearch->click();
        int listed = -1;
        while (listed != window->List1->count()) {
            listed = window->List1->count();
            window->List1->scrollToBottom();
        }
        benchmark::DoNotOptimize(paintFirstScreen(window->List1));
    }
    state.counters["listed"] = double(window->List1->count());
}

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
    std::fprintf(stderr,
                 "inventory: %lld trees (ready in %lld ms); busiest street %s, last street %s\n",
                 g_town.trees, timer.elapsed(), qPrintable(g_town.busiestStreet),
                 qPrintable(g_town.lastStreet));

    // The window as the clerk has it, on the town's inventory.
    bench::openAsProgramFolder(g_town.folder);
    InventorySearch::Request request;
    request.folder = g_town.folder;
    windows::get<InventorySearch>()->openFor(request, nullptr);

    for (int extent = EmptyStreet; extent <= LastStreet; ++extent) {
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
    for (int extent = EmptyStreet; extent <= LastStreet; ++extent) {
        benchmark::RegisterBenchmark((std::string("WindowSearch/") + kExtents[extent]).c_str(),
                                     BM_WindowSearch)
            ->Arg(extent)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("WindowSearch/ToEnd/") + kExtents[extent]).c_str(), BM_WindowSearchToEnd)
            ->Arg(extent)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::finishWindowBenchmark();
}

// The work-order search list on a town's whole history: for each street
// option and order, the search as the clerk starts it (statement, query,
// count, the outcome on screen) and the first screen of the grid formatted
// for display. Two ranges: the list's own start (this year, open work orders)
// and the widest a clerk asks for (the whole history, completed included).
//
// The town is generated once per run in a temporary folder (2,000+ streets,
// 300,000 work orders); KORVA_BENCH_TOWN=<folder> keeps it in that folder and
// reuses it on the next run.
#include "data/database.h"
#include "data/demodata.h"
#include "data/programfolder.h"
#include "data/schema.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/streetfilter.h"
#include "ui/windowregistry.h"
#include "workorders/workorderlist.h"

#include "benchsupport.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

constexpr int kStreets = 2200;
constexpr int kComplaints = 200000;
constexpr int kWorkOrders = 300000;
constexpr int kScreenRows = 40; // rows the grid shows at a time on a large screen

struct Town {
    QString folder;
    QString busiestStreet;
    qint64 workOrders = 0;
    int streets = 0;
};

Town g_town;

data::DemoSize townSize()
{
    data::DemoSize size;
    size.streets = qMin(kStreets, data::maxDemoStreets());
    size.complaints = kComplaints;
    size.workOrders = kWorkOrders;
    size.trees = 5000;
    return size;
}

bool describeTown(Town &town)
{
    data::Database korva;
    data::Database streets;
    if (!korva.open(data::korvaPath(town.folder)) || !streets.open(data::streetsPath(town.folder)))
        return false;
    town.workOrders =
        korva.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM WorkOrders"_s)).toLongLong();
    town.streets = streets.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM StreetList"_s)).toInt();
    town.busiestStreet =
        korva
            .scalar(data::SqlStatement(u"SELECT Street FROM WorkOrders GROUP BY Street "
                                       "ORDER BY COUNT(*) DESC LIMIT 1"_s))
            .toString();
    return true;
}

void BM_WorkOrderSearch(benchmark::State &state)
{
    const int extent = int(state.range(0));
    const int order = int(state.range(1));
    const bool wholeHistory = state.range(2) != 0;
    auto *list = windows::loaded<WorkOrderList>();
    list->optAddress[extent]->setChecked(true);
    list->frameStreet->setVisible(extent != 0);
    list->Combo2->setEditText(extent == 0 ? QString() : g_town.busiestStreet);
    list->txtAddRange[0]->setText(u"1"_s);
    list->txtAddRange[1]->setText(u"400"_s);
    list->optSort[order]->setChecked(true);
    const QDate today = QDate::currentDate();
    list->dtPickerBegin->setDate(wholeHistory ? today.addYears(-3) : QDate(today.year(), 1, 1));
    list->dtPickerEnd->setDate(today);
    list->chkCompleted->setChecked(wholeHistory);

    qint64 shown = 0;
    for (auto _ : state) {
        list->SearchWorkOrders();
        shown = bench::readFirstScreen(list->DBGrid1, kScreenRows);
        benchmark::DoNotOptimize(shown);
    }
    // The list shows no count; the whole count is read once, outside the timing.
    state.counters["found"] = double(list->DBGrid1->recordCount());
    state.counters["shownChars"] = double(shown);
}

const char *kExtents[] = {"AllStreets", "SelectedStreet", "AddressRange"};
const char *kOrders[] = {"ByNumber", "NewestFirst", "ByLocation", "ByCrew"};
const char *kRanges[] = {"ThisYearOpen", "WholeHistory"};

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
    std::fprintf(
        stderr, "town: %d streets, %lld work orders (ready in %lld ms); busiest street %s\n",
        g_town.streets, g_town.workOrders, timer.elapsed(), qPrintable(g_town.busiestStreet));

    // The list as the clerk has it: loaded, with its street list filled.
    bench::openAsProgramFolder(g_town.folder);
    windows::show<WorkOrderList>();

    for (int range = 0; range < 2; ++range) {
        for (int extent = 0; extent < 3; ++extent) {
            for (int order = 0; order < 4; ++order) {
                const std::string name = std::string("WorkOrderSearch/") + kRanges[range] + "/" +
                                         kExtents[extent] + "/" + kOrders[order];
                benchmark::RegisterBenchmark(name.c_str(), BM_WorkOrderSearch)
                    ->Args({extent, order, range})
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::finishWindowBenchmark();
}

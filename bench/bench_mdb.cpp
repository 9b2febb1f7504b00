// Access files: reading the real Jet 4 fixture through libmdb and copying it
// into SQLite (rows per second), the mapping step of import-legacy on a
// town's whole history (the step that meets the converted files in SQLite),
// and the whole of korva-admin import-legacy on such a town.
//
// The import-legacy case makes its old installation of 100,000 complaints and
// work orders in a temporary folder each run.
#include "benchsupport.h"
#include "data/database.h"
#include "data/schema.h"
#include "demo/demodata.h"
#include "mdb/accesscopy.h"
#include "mdb/legacyimport.h"
#include "mdb/mdbreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

const QString kFixture = QStringLiteral(KORVA_FIXTURES_DIR "/DateTestDatabase.mdb");

bool fixtureThere(benchmark::State &state)
{
    if (QFileInfo::exists(kFixture))
        return true;
    state.SkipWithError("the Access fixture (shared/fixtures/DateTestDatabase.mdb) is missing");
    return false;
}

// Opening the file: header checks, libmdb's open and the table catalog.
void BM_OpenFixture(benchmark::State &state)
{
    if (!fixtureThere(state))
        return;
    for (auto _ : state) {
        data::MdbReader reader;
        if (!reader.open(kFixture))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(reader.tableNames());
    }
}

// Reading every row of the open file, values decoded.
void BM_ReadFixtureRows(benchmark::State &state)
{
    if (!fixtureThere(state))
        return;
    data::MdbReader reader;
    reader.open(kFixture);
    qint64 rows = 0;
    for (auto _ : state) {
        reader.readRows(u"DateTest"_s, [&rows](const QVariantList &row) {
            benchmark::DoNotOptimize(row);
            ++rows;
            return true;
        });
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// The whole conversion as the inventory window does it: open, read and copy
// into a new in-memory SQLite database.
void BM_ConvertFixtureIntoMemory(benchmark::State &state)
{
    if (!fixtureThere(state))
        return;
    qint64 rows = 0;
    for (auto _ : state) {
        data::Database db;
        db.open(QString(), data::Database::OpenMode::Memory);
        data::AccessCopyReport report;
        QString error;
        if (!data::loadAccessIntoSqlite(kFixture, db, &report, &error))
            state.SkipWithError("conversion failed");
        for (const auto &table : report.tables)
            rows += table.rows;
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// The mapping of import-legacy: a converted KORVA.MDB of arg(0) complaints
// (and as many work orders) into a new, current file.
void BM_LegacyMapping(benchmark::State &state)
{
    QTemporaryDir old;
    QString error;
    data::DemoSize size;
    size.complaints = int(state.range(0));
    size.workOrders = int(state.range(0));
    size.trees = 10;
    if (!data::createEmptyDatabases(old.path(), &error) ||
        !data::generateDemoData(old.path(), size, &error)) {
        state.SkipWithError("demo data failed");
        return;
    }
    data::Database source;
    source.open(data::korvaPath(old.path()));
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<QTemporaryDir>();
        data::Database db;
        db.open(data::korvaPath(target->path()), data::Database::OpenMode::Create);
        data::createKorvaSchema(db);
        state.ResumeTiming();
        data::LegacyImportReport report;
        if (!data::mapLegacyKorva(source, db, &report, &error))
            state.SkipWithError("mapping failed");
        for (const auto &table : report.tables)
            rows += table.rows;
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

// korva-admin import-legacy as a whole: an older installation of arg(0)
// complaints and as many work orders (SQLite files, which the command takes
// as it takes Access ones) into a new folder: the copy of the old files, the
// new schema, the mapping and the files moved into place.
void BM_ImportLegacy(benchmark::State &state)
{
    // Made once: the benchmark runs more than once while it settles its count.
    // Always its own, of the size in the name: a town given to the other
    // benchmarks (KORVA_BENCH_TOWN) may be of any size.
    static const QTemporaryDir old;
    data::DemoSize size;
    size.streets = 2000;
    size.complaints = int(state.range(0));
    size.workOrders = int(state.range(0));
    size.trees = 10;
    QString error;
    if (!bench::makeTown(old.path(), size, &error)) {
        state.SkipWithError("the old installation could not be made");
        return;
    }
    QTemporaryDir targets;
    qint64 rows = 0;
    int run = 0;
    for (auto _ : state) {
        const QString target = QDir(targets.path()).filePath(QString::number(++run));
        data::LegacyImportReport report;
        if (!data::importLegacy(old.path(), target, &report, &error))
            state.SkipWithError("import-legacy failed");
        state.PauseTiming();
        for (const auto &table : report.tables)
            rows += table.rows;
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_OpenFixture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadFixtureRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertFixtureIntoMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LegacyMapping)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLegacy)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

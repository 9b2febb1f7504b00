// What the audit trail costs a save: a clerk's save of a complaint (two
// fields changed, one transaction, written to disk) and a work order's close
// by scan, each with the trail recorded and with it turned off on the same
// connection; and how much the trail grows per change.
//
// The town (100,000 complaints, 150,000 work orders) is generated once per run
// in a temporary folder; KORVA_BENCH_TOWN=<folder> keeps it there for the next
// run. The saves change descriptions of the town, which is what a kept town
// is for.
#include "data/database.h"
#include "data/recordsource.h"
#include "data/schema.h"
#include "demo/demodata.h"
#include "workorders/workorderstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

QString g_folder;
QList<qint64> g_complaints; // spread over the whole history
QList<qint64> g_open;       // open work orders, for the scans

bool prepareTown(QString *error)
{
    if (!QFileInfo::exists(data::korvaPath(g_folder))) {
        if (!data::createEmptyDatabases(g_folder, error))
            return false;
        data::DemoSize size;
        size.complaints = 100000;
        size.workOrders = 150000;
        size.trees = 0;
        if (!data::generateDemoData(g_folder, size, error))
            return false;
    }
    data::Database korva;
    if (!korva.open(data::korvaPath(g_folder))) {
        *error = korva.errorText();
        return false;
    }
    QSqlQuery rows = korva.exec(data::SqlStatement(
        u"SELECT Complaint_ID FROM Complaints WHERE Complaint_ID % 97 = 0 ORDER BY 1"_s));
    while (rows.next())
        g_complaints << rows.value(0).toLongLong();
    rows = korva.exec(data::SqlStatement(
        u"SELECT WO_Number FROM WorkOrders WHERE NOT Completed ORDER BY 1 LIMIT 2000"_s));
    while (rows.next())
        g_open << rows.value(0).toLongLong();
    if (g_complaints.isEmpty() || g_open.isEmpty()) {
        *error = u"the town has no complaints or no open work orders"_s;
        return false;
    }
    return true;
}

qint64 trailRows(data::Database &db)
{
    return db.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM AuditTrail"_s)).toLongLong();
}

qint64 fileBytes(data::Database &db)
{
    db.run(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    return QFileInfo(db.path()).size();
}

// The town's KORVA.MDB, recording its changes or not as the benchmark's argument says.
bool openTown(benchmark::State &state, data::Database &korva, bool audited)
{
    if (!korva.open(data::korvaPath(g_folder))) {
        state.SkipWithError(qPrintable(korva.errorText()));
        return false;
    }
    korva.setAuditing(audited);
    return true;
}

void SaveComplaint(benchmark::State &state)
{
    const bool audited = state.range(0) != 0;
    data::Database korva;
    if (!openTown(state, korva, audited))
        return;
    const qint64 rowsBefore = trailRows(korva);
    const qint64 bytesBefore = fileBytes(korva);
    qsizetype next = 0;
    qint64 saves = 0;
    for (auto _ : state) {
        data::RecordSource row(&korva, u"Complaints"_s, u"Complaint_ID"_s);
        if (!row.openKey(g_complaints.at(next++ % g_complaints.size()))) {
            state.SkipWithError(qPrintable(row.errorText()));
            return;
        }
        // A clerk's edit: the description and the stamp of the save.
        const QString description = row.value(u"Description"_s).toString();
        row.setValue(u"Description"_s,
                     description.endsWith(u'.') ? description.chopped(1) : description + u'.');
        row.setValue(u"LastUpdated"_s, u"2026-12-14 10:00:00"_s);
        row.setValue(u"Contact"_s, u"bench %1"_s.arg(saves));
        if (!row.update()) {
            state.SkipWithError(qPrintable(row.errorText()));
            return;
        }
        ++saves;
    }
    const qint64 rows = trailRows(korva) - rowsBefore;
    state.counters["trail_rows_per_save"] = saves ? double(rows) / double(saves) : 0;
    if (audited && rows > 0)
        state.counters["file_bytes_per_trail_row"] =
            double(fileBytes(korva) - bytesBefore) / double(rows);
}
BENCHMARK(SaveComplaint)->ArgName("audited")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void CloseByScan(benchmark::State &state)
{
    const bool audited = state.range(0) != 0;
    data::Database korva;
    if (!openTown(state, korva, audited))
        return;
    workorders::WorkOrderStore store(korva);
    const QDateTime now(QDate(2026, 12, 14), QTime(10, 0));
    qsizetype next = 0;
    for (auto _ : state) {
        const qint64 number = g_open.at(next++ % g_open.size());
        const workorders::ScanResult result =
            store.closeScanned(u"%1"_s.arg(number, 10, 10, QChar(u'0')), now);
        if (result.outcome != workorders::ScanOutcome::Closed) {
            state.SkipWithError("a scan did not close its work order");
            return;
        }
        // Opened again at once (not timed), so every scan closes one.
        state.PauseTiming();
        store.reopenClosed(number, result.closedAt);
        state.ResumeTiming();
    }
}
BENCHMARK(CloseByScan)->ArgName("audited")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::unique_ptr<QTemporaryDir> scratch;
    g_folder = qEnvironmentVariable("KORVA_BENCH_TOWN");
    if (g_folder.isEmpty()) {
        scratch = std::make_unique<QTemporaryDir>();
        g_folder = scratch->path();
    }
    QDir().mkpath(g_folder);
    QString error;
    if (!prepareTown(&error)) {
        std::fprintf(stderr, "bench_audit: %s\n", qPrintable(error));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The reports on a town's whole history, each from its query to the finished
// PDF file: the complaint report of about 10,000 rows and the street summary
// over every street and every year (twice a big town: 4,000 streets, 400,000
// complaints, 600,000 work orders and 200,000 inventory trees over 20 years;
// the streets are capped at what the demo generator can name). peakRSS_MB is
// the process's peak resident memory so far.
//
// The town is generated once per run in a temporary folder, by a child
// process so that its memory does not count; KORVA_BENCH_TOWN=<folder> keeps
// it in that folder and reuses it on the next run. bench_printwo makes the
// same town, so one folder serves both.
#include "complaints/complaintquery.h"
#include "data/database.h"
#include "data/schema.h"
#include "demo/demodata.h"
#include "document/document.h"
#include "document/pagepainter.h"
#include "reports/complaintreport.h"
#include "reports/streetsummary.h"

#include "benchsupport.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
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
// The complaint report's rows.
constexpr int kReportRows = 10000;

QString g_folder;
QDate g_first;       // the oldest record's day
QDate g_last;        // the newest record's day
QDate g_tenThousand; // the first day of the newest ~10,000 complaints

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

bool describeTown()
{
    data::Database korva;
    if (!korva.open(data::korvaPath(g_folder)))
        return false;
    auto day = [&](const QString &sql) {
        return QDate::fromString(korva.scalar(data::SqlStatement(sql)).toString().left(10),
                                 Qt::ISODate);
    };
    g_first = day(u"SELECT MIN(Complaint_Date) FROM Complaints"_s);
    g_last = day(u"SELECT MAX(Complaint_Date) FROM Complaints"_s);
    g_tenThousand = day(u"SELECT Complaint_Date FROM Complaints ORDER BY Complaint_Date DESC "
                        "LIMIT 1 OFFSET %1"_s.arg(kReportRows - 1));
    return g_first.isValid() && g_last.isValid() && g_tenThousand.isValid();
}

QString outputPath(const char *name)
{
    return QDir(g_folder).absoluteFilePath(QString::fromLatin1(name));
}

void BM_ComplaintReport(benchmark::State &state)
{
    complaints::ComplaintCriteria criteria;
    criteria.location.extent = AddressExtent::AllStreets;
    criteria.begin = g_tenThousand;
    criteria.end = g_last;
    const QString path = outputPath("bench-complaints.pdf");
    qsizetype rows = 0;
    int pages = 0;
    for (auto _ : state) {
        data::Database korva;
        korva.open(data::korvaPath(g_folder));
        const auto query = reports::complaintReportQuery(criteria);
        QList<QStringList> records;
        reports::readReportRows(korva, *query, reports::complaintReportFields(), &records);
        reports::Document document;
        reports::layoutComplaintReport(document, records, criteria, g_last);
        if (!reports::writePdf(document, path, static_cast<QString *>(nullptr)))
            state.SkipWithError("the PDF could not be written");
        rows = records.size();
        pages = document.pageCount();
    }
    state.counters["rows"] = double(rows);
    state.counters["pages"] = pages;
    state.counters["pdfKB"] = double(QFile(path).size()) / 1024.0;
    state.counters["peakRSS_MB"] = bench::peakMegabytes();
}

// The parts of the complaint report: reading the rows, laying them out,
// writing the PDF file.
void BM_ComplaintReportParts(benchmark::State &state)
{
    const int part = int(state.range(0));
    complaints::ComplaintCriteria criteria;
    criteria.location.extent = AddressExtent::AllStreets;
    criteria.begin = g_tenThousand;
    criteria.end = g_last;
    const QString path = outputPath("bench-complaints-part.pdf");
    data::Database korva;
    korva.open(data::korvaPath(g_folder));
    const auto query = reports::complaintReportQuery(criteria);
    QList<QStringList> records;
    reports::readReportRows(korva, *query, reports::complaintReportFields(), &records);
    reports::Document document;
    reports::layoutComplaintReport(document, records, criteria, g_last);
    for (auto _ : state) {
        if (part == 0) {
            reports::readReportRows(korva, *query, reports::complaintReportFields(), &records);
        } else if (part == 1) {
            reports::Document fresh;
            reports::layoutComplaintReport(fresh, records, criteria, g_last);
        } else {
            reports::writePdf(document, path, static_cast<QString *>(nullptr));
        }
    }
}

void BM_StreetSummary(benchmark::State &state)
{
    const QString path = outputPath("bench-summary.pdf");
    qsizetype streets = 0;
    int pages = 0;
    for (auto _ : state) {
        data::Database korva;
        korva.open(data::korvaPath(g_folder));
        QList<reports::StreetCounts> counts;
        reports::readStreetSummary(korva, g_first, g_last.addDays(1), &counts);
        reports::Document document;
        reports::layoutStreetSummary(document, counts, g_first, g_last.addDays(1), g_last);
        if (!reports::writePdf(document, path, static_cast<QString *>(nullptr)))
            state.SkipWithError("the PDF could not be written");
        streets = counts.size();
        pages = document.pageCount();
    }
    state.counters["streets"] = double(streets);
    state.counters["pages"] = pages;
    state.counters["peakRSS_MB"] = bench::peakMegabytes();
}

// The street summary's counting alone, for comparison.
void BM_StreetSummaryQuery(benchmark::State &state)
{
    for (auto _ : state) {
        data::Database korva;
        korva.open(data::korvaPath(g_folder));
        QList<reports::StreetCounts> counts;
        reports::readStreetSummary(korva, g_first, g_last.addDays(1), &counts);
        benchmark::DoNotOptimize(counts.size());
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
    if (!describeTown()) {
        std::fprintf(stderr, "cannot read the town in %s\n", qPrintable(g_folder));
        return 1;
    }
    std::fprintf(stderr, "town ready in %lld ms: complaints %s to %s; the newest 10,000 from %s\n",
                 townMs, qPrintable(g_first.toString(Qt::ISODate)),
                 qPrintable(g_last.toString(Qt::ISODate)),
                 qPrintable(g_tenThousand.toString(Qt::ISODate)));

    benchmark::RegisterBenchmark("ComplaintReport/10000rows/toPdf", BM_ComplaintReport)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ComplaintReport/10000rows/readRows", BM_ComplaintReportParts)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ComplaintReport/10000rows/layout", BM_ComplaintReportParts)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ComplaintReport/10000rows/writePdf", BM_ComplaintReportParts)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StreetSummary/allStreets/toPdf", BM_StreetSummary)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StreetSummary/allStreets/countsOnly", BM_StreetSummaryQuery)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

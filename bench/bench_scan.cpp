// Closing work orders by scan on a town's whole history (300,000 work
// orders): the time from the scanner's Enter to the answer in the window
// (the row written to disk, the event line shown, the sound started), for
// each outcome a scan can have.
//
// The town is generated once per run in a temporary folder; KORVA_BENCH_TOWN=<folder>
// keeps it in that folder and reuses it on the next run. Work orders the
// benchmark closes are opened again at the end, so a kept town stays the same.
#include "data/database.h"
#include "data/programfolder.h"
#include "data/schema.h"
#include "data/values.h"
#include "demo/demodata.h"
#include "ui/dialogs.h"
#include "ui/windowregistry.h"
#include "workorders/scanclosewindow.h"

#include "benchsupport.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

constexpr int kWorkOrders = 300000;
constexpr int kCloses = 2000; // scans of open work orders per run

QString g_folder;
QList<qint64> g_open;   // open work orders, closed one per scan
qint64 g_completed = 0; // one closed before the run
qint64 g_unknown = 0;   // a number no work order has

data::DemoSize townSize()
{
    data::DemoSize size;
    size.complaints = 150000;
    size.workOrders = kWorkOrders;
    size.trees = 2000;
    return size;
}

bool describeTown(QString *error)
{
    data::Database korva;
    if (!korva.open(data::korvaPath(g_folder))) {
        *error = korva.errorText();
        return false;
    }
    const qint64 count =
        korva.scalar(data::SqlStatement(u"SELECT COUNT(*) FROM WorkOrders"_s)).toLongLong();
    if (count < kWorkOrders) {
        *error = u"the town has %1 work orders, fewer than %2"_s.arg(count).arg(kWorkOrders);
        return false;
    }
    // Open ones spread over the whole history.
    QSqlQuery open = korva.exec(data::SqlStatement(
        u"SELECT WO_Number FROM WorkOrders WHERE Completed=0 ORDER BY WO_Number"_s));
    QList<qint64> all;
    while (open.next())
        all << open.value(0).toLongLong();
    open = QSqlQuery();
    if (all.size() < kCloses) {
        *error = u"the town has only %1 open work orders"_s.arg(all.size());
        return false;
    }
    const qsizetype step = all.size() / kCloses;
    for (int i = 0; i < kCloses; ++i)
        g_open << all.at(i * step);
    g_completed = korva
                      .scalar(data::SqlStatement(
                          u"SELECT MAX(WO_Number) FROM WorkOrders WHERE Completed=1"_s))
                      .toLongLong();
    g_unknown =
        korva.scalar(data::SqlStatement(u"SELECT MAX(WO_Number) FROM WorkOrders"_s)).toLongLong() +
        1000;
    return g_completed > 0;
}

void reopen(const QList<qint64> &numbers)
{
    data::Database korva;
    if (!korva.open(data::korvaPath(g_folder)) || !korva.beginTransaction())
        return;
    for (const qint64 number : numbers) {
        data::SqlStatement statement(
            u"UPDATE WorkOrders SET Completed=0,Date_Closed=NULL WHERE WO_Number="_s);
        statement.bind(number);
        korva.run(statement);
    }
    korva.commit();
}

// The scanner's Enter on a box holding the number, handled to the end.
void enter(ScanCloseWindow *window, const QString &scanned)
{
    window->findChild<QLineEdit *>(u"txtScan"_s)->setText(scanned);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QCoreApplication::sendEvent(window->findChild<QLineEdit *>(u"txtScan"_s), &key);
}

void BM_ScanCloses(benchmark::State &state)
{
    auto *window = windows::loaded<ScanCloseWindow>();
    qsizetype next = 0;
    for (auto _ : state) {
        enter(window, korva::data::padZeros(QString::number(g_open.at(next++)), 10));
        benchmark::DoNotOptimize(window->findChild<QLabel *>(u"lblEvent"_s)->text());
    }
    if (!window->findChild<QLabel *>(u"lblEvent"_s)->text().endsWith(u" marked as COMPLETED"_s))
        state.SkipWithError("the last scan did not close its work order");
    reopen(g_open.mid(0, next));
}

void BM_ScanAlreadyCompleted(benchmark::State &state)
{
    auto *window = windows::loaded<ScanCloseWindow>();
    const QString scanned = korva::data::padZeros(QString::number(g_completed), 10);
    for (auto _ : state)
        enter(window, scanned);
    if (!window->findChild<QLabel *>(u"lblEvent"_s)
             ->text()
             .endsWith(u"was previously marked as COMPLETED"_s))
        state.SkipWithError("the scan was not answered as completed before");
}

void BM_ScanNotFound(benchmark::State &state)
{
    auto *window = windows::loaded<ScanCloseWindow>();
    const QString scanned = korva::data::padZeros(QString::number(g_unknown), 10);
    for (auto _ : state)
        enter(window, scanned);
    if (!window->findChild<QLabel *>(u"lblEvent"_s)->text().endsWith(u"could not be found"_s))
        state.SkipWithError("the scan was not answered as not found");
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
    g_folder = townFolder.path();
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!bench::makeTown(g_folder, townSize(), &error) || !describeTown(&error)) {
        std::fprintf(stderr, "cannot make the town in %s: %s\n", qPrintable(g_folder),
                     qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "town: %d+ work orders (ready in %lld ms)\n", kWorkOrders,
                 timer.elapsed());
    // The sounds beside the program, as installed.
    const QString programDir = QCoreApplication::applicationDirPath() + u"/../bin/"_s;
    for (const QString &wav : {u"beep.wav"_s, u"error.wav"_s})
        QFile::copy(programDir + wav, g_folder + u'/' + wav);

    bench::openAsProgramFolder(g_folder);
    auto *window = windows::show<ScanCloseWindow>();
    QApplication::processEvents();
    window->findChild<QLineEdit *>(u"txtScan"_s)->setFocus();

    benchmark::RegisterBenchmark("Scan/Closes", BM_ScanCloses)
        ->Iterations(kCloses)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Scan/AlreadyCompleted", BM_ScanAlreadyCompleted)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Scan/NotFound", BM_ScanNotFound)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::finishWindowBenchmark();
}

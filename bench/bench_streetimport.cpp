// The street import on a town's whole street list: a CSV file of new names
// into an empty StreetList, the same file again when every name is on file,
// and reading the file alone (decoding and splitting).
#include "data/database.h"
#include "data/schema.h"
#include "streets/csvimport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// A file as a spreadsheet program saves it: CR LF, extra columns, some
// accented names and some repeats.
QByteArray streetName(int i)
{
    // Every 7th name, starting with 0, contains an accented letter written as UTF-8 bytes.
    return (i % 7 == 0 ? "Rue \xC3\x89glise " : "Street ") + QByteArray::number(i) + " Ave";
}

QByteArray streetFile(int names)
{
    // The file starts with a UTF-8 byte order mark.
    QByteArray bytes("\xEF\xBB\xBF");
    for (int i = 0; i < names; ++i) {
        bytes += streetName(i) + ",Ward " + QByteArray::number(i % 12) + ",x\r\n";
        // After each 50th name comes a lower-cased copy of the name before it. For example, i = 49
        // repeats name 48, so 10000 names give 200 repeat lines.
        if (i % 50 == 49)
            bytes += streetName(i - 1).toLower() + ",repeat\r\n";
    }
    return bytes;
}

// A temporary folder with the CSV written into it. The folder is removed when the object is
// destroyed.
struct Folder {
    QTemporaryDir dir;
    QString csv;

    explicit Folder(int names)
    {
        csv = dir.path() + u"/streets.csv"_s;
        QFile file(csv);
        if (!file.open(QIODevice::WriteOnly) || file.write(streetFile(names)) < 0)
            qFatal("cannot write the street file");
    }
    // A new, empty Streets.MDB.
    void emptyStreets() const
    {
        const QString path = data::streetsPath(dir.path());
        // The WAL and SHM leftovers are removed along with the file, so the new database starts
        // with nothing of the old one.
        for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s})
            QFile::remove(path + suffix);
        data::Database db;
        if (!db.open(path, data::Database::OpenMode::Create) || !data::createStreetsSchema(db))
            qFatal("cannot create Streets.MDB");
    }
};

void BM_ImportNewNames(benchmark::State &state)
{
    const Folder folder(int(state.range(0)));
    int imported = 0;
    for (auto _ : state) {
        // Recreating the empty database is left out of the timed part.
        state.PauseTiming();
        folder.emptyStreets();
        state.ResumeTiming();
        const streets::ImportResult result = streets::importStreets(folder.dir.path(), folder.csv);
        if (!result.ok)
            state.SkipWithError(qPrintable(result.error));
        // Only the last iteration's count is reported.
        imported = result.imported;
    }
    state.counters[u"imported"_s.toStdString()] = imported;
}

void BM_ImportNamesOnFile(benchmark::State &state)
{
    const Folder folder(int(state.range(0)));
    // A first import fills the list, so each timed import finds every name already on file and is
    // expected to import none.
    folder.emptyStreets();
    streets::importStreets(folder.dir.path(), folder.csv);
    for (auto _ : state) {
        const streets::ImportResult result = streets::importStreets(folder.dir.path(), folder.csv);
        if (!result.ok || result.imported != 0)
            state.SkipWithError("names on file were imported again");
    }
}

void BM_ReadFile(benchmark::State &state)
{
    const QByteArray bytes = streetFile(int(state.range(0)));
    for (auto _ : state) {
        // Decoding, splitting and taking the name of each line, with no database involved.
        const QStringList lines = streets::csvLines(streets::decodeCsv(bytes));
        for (const QString &line : lines)
            benchmark::DoNotOptimize(streets::streetNameFromLine(line));
    }
}

} // namespace

// New-name imports run at 1000 and 10000 names, and the other two benchmarks at 10000.
BENCHMARK(BM_ImportNewNames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportNamesOnFile)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

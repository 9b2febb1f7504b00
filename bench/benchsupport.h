#pragma once

#include "demo/demodata.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace korva::ui {
class DataGrid;
}

// Pieces every benchmark program shares.
namespace korva::bench {

// Qt draws offscreen unless a platform was chosen.
void useOffscreenPlatform();

// Where the generated town lives: $KORVA_BENCH_TOWN (made when missing and
// kept, so later runs reuse the town) or a temporary folder removed at exit.
class TownFolder
{
public:
    TownFolder();
    QString path() const { return m_path; }

private:
    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_path;
};

// Generates a town of the given size in the folder, or keeps the one a
// previous run left there.
bool makeTown(const QString &folder, const data::DemoSize &size, QString *error);

// The same in a child process, so that the peak memory of this one counts
// only what the benchmarks use. Call it before any Qt application exists.
// The milliseconds it took; -1, said on standard error, when it failed.
qint64 makeTownApart(const QString &folder, const data::DemoSize &size);

// The peak resident memory of this process so far, in megabytes.
double peakMegabytes();

// Reads the first screen of a grid (rows rows) as it is painted: every shown
// cell through its display format. Gives the number of characters shown.
qint64 readFirstScreen(ui::DataGrid *grid, int rows);

// Makes the town's folder the program folder, as a clerk's installation, with
// message boxes scripted so that none can block a run.
void openAsProgramFolder(const QString &folder);

// Closes every window; the exit status of a window benchmark: 1 when a
// message box appeared during the run (its figures then measure the box).
int finishWindowBenchmark();

} // namespace korva::bench

#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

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

// Makes the town's folder the program folder, as a clerk's installation, with
// message boxes scripted so that none can block a run.
void openAsProgramFolder(const QString &folder);

// Closes every window; the exit status of a window benchmark: 1 when a
// message box appeared during the run (its figures then measure the box).
int finishWindowBenchmark();

} // namespace korva::bench

#pragma once

#include <QString>
#include <QtGlobal>

namespace korva::data {

// How much history the demo data set holds. The defaults make a small town
// that is pleasant to click through; benchmarks ask for a town's whole history.
struct DemoSize {
    int streets = 300;
    int crews = 5;
    int complaints = 400;
    int workOrders = 350;
    int trees = 3000;
    int years = 2; // the history reaches back this many years from today
    quint32 seed = 20240601;
};

// The largest number of distinct street names the generator can make.
int maxDemoStreets();

// Fills the empty KORVA.MDB and Streets.MDB of a folder (made by
// createEmptyDatabases) with a plausible history of the last size.years years up to
// Clock::today(), and creates the SQLite stand-in PELO.MDB beside them with
// the inventory trees of the same streets. Config.PELO_Location is set to the
// folder, so the program finds that inventory.
//
// The same seed and the same moment give the same rows. Refuses when PELO.MDB
// is already there. Each file is written in one transaction: when a write
// fails, KORVA.MDB and Streets.MDB keep what they had, PELO.MDB is removed
// again, and error says why.
//
// Files made in one folder and then moved to another give that other folder
// as inventoryFolder, the folder Config.PELO_Location names.
bool generateDemoData(const QString &folder, const DemoSize &size, QString *error,
                      const QString &inventoryFolder = {});

} // namespace korva::data

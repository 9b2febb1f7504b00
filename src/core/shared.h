#pragma once

#include <QList>
#include <QString>

namespace korva {

// The program-wide values through which the windows hand work to one another.
// They live for the whole run.
struct SharedValues {
    QString ProgramFolder;          // the folder of the executable and of the databases
    bool WOListFromMainMenu = false; // the work-order list returns to the main menu (else the complaint editor)
    bool AddingComplaint = false;    // the complaint editor adds (else views the list's current row)
    bool AddingWO = false;           // the work-order editor adds (else edits)
    bool WOFromComplaint = false;    // the work-order editor was opened by the complaint editor
    bool ComboNoMatch = false;       // the street typed matches no street of the list
    QString PELOFolder;             // the folder of the inventory's PELO.MDB
    QList<int> WOPrintList;          // work orders to print, in print order
    bool PrintFromWOEditor = false;  // the printed work order returns to the editor (else the list)
    bool FromReportOptions = false;  // a report window was opened from its options window
};

// The one set of shared values.
SharedValues &shared();
// Back to the values of a fresh start (tests).
void resetShared();

} // namespace korva

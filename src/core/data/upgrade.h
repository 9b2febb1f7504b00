#pragma once

#include <QString>
#include <QStringList>

namespace korva::data {

struct UpgradeResult {
    bool ok = false;
    QString error;       // why it failed, naming the file; empty on success
    QStringList applied; // the statements that ran, in order (empty on a current file)
};

// Brings the KORVA.MDB of a folder up to the current generation. Three
// independent checks look for the columns Inspection_Date, Local_ID and
// LastUpDated of Complaints, by their exact names (letter case included); each
// missing one is added with what belongs to it. Then the search indexes a
// file lacks are created (and those they replace dropped), and the planner's
// statistics gathered when they are missing or far out of date. Everything
// runs in one transaction: a failure half way leaves the file as it was; a
// current file is only read.
UpgradeResult UpgradeDatabase(const QString &folder);

// A start-up message for a failed open or upgrade of KORVA.MDB: what happened
// and what to do about it.
QString startupFailureMessage(const QString &folder, const QString &reason);

} // namespace korva::data

#include "data/schema.h"

#include "data/audit.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// Text columns compare and sort without regard to case, as the users expect
// street names and descriptions to; dates are ISO text; Yes/No are 0/1.
const QString kText = u" TEXT COLLATE NOCASE"_s;
const QString kDate = u" TEXT"_s;
const QString kYesNo = u" INTEGER NOT NULL DEFAULT 0"_s;

const char *const kWorkOrderFlags[] = {
    "Prune",        "Remove",         "StumpGrind", "Plant",       "Mulch",
    "Fertilize",    "CableBrace",     "OtherTask1", "OtherTask2",  "Chipper",
    "Crew",         "StumpGrinder",   "DumpTruck",  "AerialLift",  "PoliceDetail",
    "OverheadWire", "Overhead_Other", "Contract",   "Other_Equip",
};

bool runAll(Database &db, const QStringList &statements)
{
    for (const QString &statement : statements) {
        if (!db.run(statement))
            return false;
    }
    return true;
}

} // namespace

QStringList workOrderFlagColumns()
{
    QStringList columns;
    for (const char *flag : kWorkOrderFlags)
        columns << QString::fromLatin1(flag);
    return columns;
}

bool fillCodeTables(Database &db, int lastStatus)
{
    for (int code = 1; code <= 3; ++code) {
        SqlStatement insert(u"INSERT INTO Priority (Code,Description) VALUES ("_s);
        insert.bind(code).add(u","_s).bind(priorityDescription(code)).add(u")"_s);
        if (!db.run(insert))
            return false;
    }
    for (int code = 0; code <= lastStatus; ++code) {
        SqlStatement insert(u"INSERT INTO Complaint_Status (Code,Description) VALUES ("_s);
        insert.bind(code).add(u","_s).bind(statusDescription(code)).add(u")"_s);
        if (!db.run(insert))
            return false;
    }
    return true;
}

QString statusDescription(int code)
{
    switch (code) {
    case 0: return u"Not Inspected"_s;
    case 1: return u"Inspected, Not a public tree"_s;
    case 2: return u"Inspected, No Action Necessary"_s;
    case 3: return u"Inspected, Needs WO(s)"_s;
    case 4: return u"Inspected, Status Undetermined"_s;
    case 5: return u"Closed"_s;
    }
    return {};
}

QString priorityDescription(int code)
{
    switch (code) {
    case 1: return u"High"_s;
    case 2: return u"Medium"_s;
    case 3: return u"Low"_s;
    }
    return {};
}

bool createKorvaSchema(Database &db, KorvaGeneration generation)
{
    const bool hasInspection = generation >= KorvaGeneration::NoLocalId;
    const bool hasLocalId = generation >= KorvaGeneration::NoLastUpdated;
    const bool current = generation == KorvaGeneration::Current;

    // Auto-numbers are never given out twice (AUTOINCREMENT): an old paper
    // work order carries its number as a barcode.
    QString complaints = u"CREATE TABLE Complaints (\n"
                         "  Complaint_ID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                         "  Complaint_Date"_s +
                         kDate +
                         u",\n"
                         "  Street"_s +
                         kText +
                         u",\n"
                         "  Address_Num"_s +
                         kText +
                         u",\n"
                         "  NMI"_s +
                         kText +
                         u",\n"
                         "  Description"_s +
                         kText +
                         u",\n"
                         "  Contact"_s +
                         kText +
                         u",\n"
                         "  Status"_s +
                         kText + u",\n"_s;
    if (hasInspection)
        complaints += u"  Inspection_Date"_s + kDate + u",\n"_s;
    complaints += u"  Complaint_Note TEXT"_s;
    if (hasLocalId)
        complaints += u",\n  Local_ID"_s + kText;
    if (current)
        complaints += u",\n  LastUpDated"_s + kDate; // the stored name has a capital D
    complaints += u"\n)"_s;

    QString workOrders = u"CREATE TABLE WorkOrders (\n"
                         "  WO_Number INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                         "  ComplaintNumber"_s +
                         kText +
                         u",\n"
                         "  Street"_s +
                         kText +
                         u",\n"
                         "  Address_Num"_s +
                         kText +
                         u",\n"
                         "  NMI"_s +
                         kText +
                         u",\n"
                         "  Priority"_s +
                         kText +
                         u",\n"
                         "  CrewCode INTEGER,\n"
                         "  StartDate"_s +
                         kDate +
                         u",\n"
                         "  Duration NUMERIC,\n"
                         "  NumberStaff NUMERIC,\n"
                         "  Completed"_s +
                         kYesNo +
                         u",\n"
                         "  Date_Closed"_s +
                         kDate +
                         u",\n"
                         "  ReinspectDate"_s +
                         kDate +
                         u",\n"
                         "  IsStormDamage"_s +
                         kYesNo +
                         u",\n"
                         "  PELO_IDs"_s +
                         kText +
                         u",\n"
                         "  WO_Note TEXT"_s;
    if (hasLocalId)
        workOrders += u",\n  Local_ID"_s + kText;
    for (const char *flag : kWorkOrderFlags)
        workOrders += u",\n  "_s + QLatin1StringView(flag) + kYesNo;
    workOrders += u"\n)"_s;

    QStringList statements = {
        complaints,
        workOrders,
        u"CREATE TABLE Crews (\n  Code INTEGER NOT NULL UNIQUE,\n  Description"_s + kText +
            u" NOT NULL\n)"_s,
        u"CREATE TABLE Priority (\n  Code INTEGER NOT NULL,\n  Description"_s + kText + u"\n)"_s,
        u"CREATE TABLE Complaint_Status (\n  Code INTEGER NOT NULL,\n  Description"_s + kText +
            u"\n)"_s,
        u"CREATE TABLE Config (\n  ID INTEGER PRIMARY KEY,\n  PELO_Location TEXT\n)"_s,
    };
    // The audit trail arrived with the current generation.
    if (current)
        statements << audit::auditTableStatements(Engine::SQLite);
    if (!db.beginTransaction())
        return false;
    // Status 5 ("Closed") arrived with the generation that added LastUpDated.
    bool ok = runAll(db, statements) && fillCodeTables(db, current ? 5 : 4);
    if (ok)
        ok = createKorvaIndexes(db);
    // Statistics of the empty tables: the start-up gathers them again once
    // the tables have grown.
    if (ok)
        ok = db.run(u"ANALYZE"_s);
    if (ok)
        ok = db.commit();
    if (!ok)
        db.rollback();
    // The connection that made the file records what it writes next, as
    // every later one does.
    return ok && audit::installFileTriggers(db);
}

QList<IndexStatement> korvaIndexes()
{
    // Each search of the lists walks one of these in its order (records at
    // the same address by their number, as the orders say). The dates (and
    // the status or the priority the lists filter on) ride along in the order
    // indexes, so that a walk skips the rows it does not want without reading
    // them; the partial ones hold only the complaints of a status the list
    // can filter on, or the work orders not completed.
    const auto index = [](const char *name, const QString &on, const QString &needs = {}) {
        return IndexStatement{
            QString::fromLatin1(name), on.section(u' ', 0, 0),
            u"CREATE INDEX IF NOT EXISTS "_s + QLatin1StringView(name) + u" ON "_s + on, needs};
    };
    return {
        index("ixComplaintsPlace",
              u"Complaints (Street, Address_Num, Complaint_ID, Complaint_Date, Status)"_s),
        index("ixComplaintsDate", u"Complaints (Complaint_Date)"_s),
        index("ixComplaintsStatus", u"Complaints (Status, Complaint_Date)"_s),
        index("ixComplaintsUpdated", u"Complaints (LastUpDated)"_s, u"LastUpDated"_s),
        index("ixComplaintsOpenNumber",
              u"Complaints (Complaint_ID, Complaint_Date) WHERE Status = '0'"_s),
        index(
            "ixComplaintsOpenPlace",
            u"Complaints (Street, Address_Num, Complaint_ID, Complaint_Date) WHERE Status = '0'"_s),
        index("ixComplaintsNeedsWONumber",
              u"Complaints (Complaint_ID, Complaint_Date) WHERE Status = '3'"_s),
        index(
            "ixComplaintsNeedsWOPlace",
            u"Complaints (Street, Address_Num, Complaint_ID, Complaint_Date) WHERE Status = '3'"_s),
        index("ixWorkOrdersPlace",
              u"WorkOrders (Street, Address_Num, WO_Number, StartDate, Priority)"_s),
        // The completed flag rides along: "all" still leaves out a work order
        // stored without one, and the index answers that without the row.
        index("ixWorkOrdersStartState", u"WorkOrders (StartDate, Completed, Priority)"_s),
        index("ixWorkOrdersComplaint", u"WorkOrders (ComplaintNumber)"_s),
        // The dashboard's months and medians: the work orders closed within
        // some dates, with their crew and complaint. The completed flag rides
        // along too, so that SQLite reads none of the rows.
        index("ixWorkOrdersClosed",
              u"WorkOrders (Date_Closed, CrewCode, ComplaintNumber, Completed) WHERE Completed"_s),
        // The street summary counts each street's work orders within its dates.
        index("ixWorkOrdersStreetStart", u"WorkOrders (Street, StartDate, Completed)"_s),
        index("ixWorkOrdersCrewPlace",
              u"WorkOrders (CrewCode, Street, Address_Num, WO_Number, StartDate, Priority)"_s),
        index("ixWorkOrdersOpenNumber",
              u"WorkOrders (WO_Number, StartDate, Priority) WHERE NOT Completed"_s),
        index("ixWorkOrdersOpenStart", u"WorkOrders (StartDate, Priority) WHERE NOT Completed"_s),
        index(
            "ixWorkOrdersOpenPlace",
            u"WorkOrders (Street, Address_Num, WO_Number, StartDate, Priority) WHERE NOT Completed"_s),
        index("ixWorkOrdersOpenCrew",
              u"WorkOrders (CrewCode, Street, Address_Num, WO_Number, StartDate, Priority) "
              "WHERE NOT Completed"_s),
    };
}

QStringList supersededKorvaIndexes()
{
    // Replaced by the place and crew indexes that carry the dates, and by the
    // start-date index that carries the completed flag.
    return {u"ixComplaintsStreet"_s, u"ixWorkOrdersStreet"_s, u"ixWorkOrdersCrewOrder"_s,
            u"ixWorkOrdersStart"_s};
}

bool createKorvaIndexes(Database &db)
{
    // An older generation gets the indexes of the columns it has.
    QStringList statements;
    for (const IndexStatement &index : korvaIndexes()) {
        if (index.needs.isEmpty() ||
            db.columnNames(index.table).contains(index.needs, Qt::CaseInsensitive))
            statements << index.statement;
    }
    return runAll(db, statements);
}

bool createStreetsSchema(Database &db)
{
    return runAll(
               db,
               QStringList{
                   u"CREATE TABLE StreetList (\n  ID INTEGER PRIMARY KEY AUTOINCREMENT,\n  StreetName"_s +
                       kText + u"\n)"_s,
                   u"CREATE INDEX ixStreetName ON StreetList (StreetName)"_s,
               } + audit::auditTableStatements(Engine::SQLite)) &&
           audit::installFileTriggers(db);
}

bool createPeloSchema(Database &db)
{
    return runAll(db,
                  {
                      u"CREATE TABLE Inventory (\n"
                      "  Tree_ID TEXT COLLATE NOCASE PRIMARY KEY,\n"
                      "  Address"_s +
                          kText +
                          u",\n"
                          "  Address_Number"_s +
                          kText +
                          u",\n"
                          "  Side"_s +
                          kText +
                          u",\n"
                          "  Species"_s +
                          kText +
                          u",\n"
                          "  DBH NUMERIC,\n"
                          "  Condition"_s +
                          kText +
                          u",\n"
                          "  Date_Inventoried"_s +
                          kDate + u"\n)"_s,
                      u"CREATE TABLE TreeCodes_ALL (\n"
                      "  Code TEXT COLLATE NOCASE PRIMARY KEY,\n"
                      "  Common_Name"_s +
                          kText +
                          u",\n"
                          "  Botanical_Name"_s +
                          kText + u"\n)"_s,
                      u"CREATE INDEX ixInventoryAddress ON Inventory (Address, Address_Number)"_s,
                  });
}

bool refuseExistingDatabases(const QString &folder, QString *error)
{
    for (const QString &path : {korvaPath(folder), streetsPath(folder)}) {
        if (QFileInfo::exists(path)) {
            if (error)
                *error = u"%1 already exists; nothing was changed. Remove or move the file "
                         "first if you really want a new, empty one."_s.arg(
                             QDir::toNativeSeparators(path));
            return false;
        }
    }
    return true;
}

bool createEmptyDatabases(const QString &folder, QString *error)
{
    const QString korva = korvaPath(folder);
    const QString streets = streetsPath(folder);
    if (!refuseExistingDatabases(folder, error))
        return false;
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = u"The folder %1 could not be created."_s.arg(QDir::toNativeSeparators(folder));
        return false;
    }
    Database db;
    if (!db.open(korva, Database::OpenMode::Create) || !createKorvaSchema(db)) {
        if (error)
            *error = u"KORVA.MDB could not be created: "_s + db.errorText();
        db.close();
        QFile::remove(korva);
        return false;
    }
    db.close();
    Database streetsDb;
    if (!streetsDb.open(streets, Database::OpenMode::Create) || !createStreetsSchema(streetsDb)) {
        if (error)
            *error = u"Streets.MDB could not be created: "_s + streetsDb.errorText();
        streetsDb.close();
        QFile::remove(streets);
        QFile::remove(korva);
        return false;
    }
    return true;
}

} // namespace korva::data

// Several desks of one office working on one server at once: each worker
// process, on its own connection, saves new complaints, issues work orders
// for them and closes work orders by scan, picked at random, for a while.
// Then the figures (operations per second, the median time of each kind) and
// the checks: every acknowledged record is on the server as it was written,
// no work order was closed by two scans, every closed one is completed, and
// no number was given out twice.
//
//   bench_officeload --server URL [--processes 8] [--seconds 60] [--json FILE]
//
// The database must hold no KORVA tables yet: they are made here. It exits
// with 1 when a check fails (the list says which), 2 on wrong arguments.
#include "data/database.h"
#include "data/recordsource.h"
#include "data/serverschema.h"
#include "data/values.h"
#include "workorders/workorderstore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

const QStringList kStreets{u"OAK AVE"_s,     u"ELM ST"_s,     u"MAPLE RD"_s, u"BIRCH LN"_s,
                           u"CEDAR CT"_s,    u"WILLOW WAY"_s, u"ASH PL"_s,   u"LINDEN ST"_s,
                           u"CHESTNUT DR"_s, u"SPRUCE TER"_s};
const int kCrews = 5;
// The scans pick among this many of the newest work orders of every desk.
const int kRecentWorkOrders = 20;
const int kRecentComplaints = 20;

const QString kComplaint = u"complaint"_s;
const QString kWorkOrder = u"workorder"_s;
const QString kScan = u"scan"_s;
const QString kFailed = u"failed"_s;

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Tabs and line ends would break a log line.
QString oneLine(QString text)
{
    return text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

bool connectTo(data::Database &db, const QString &url)
{
    QString error;
    const std::optional<data::ServerAddress> address = data::ServerAddress::parse(url, &error);
    if (!address) {
        say(u"bench_officeload: "_s + error);
        return false;
    }
    if (!db.openServer(*address)) {
        say(u"bench_officeload: "_s + db.errorText());
        return false;
    }
    return true;
}

// ---- one desk ----

class Desk
{
public:
    Desk(data::Database &db, int index, QTextStream &log)
        : m_db(db), m_index(index), m_log(log), m_store(db),
          m_random(QRandomGenerator::securelySeeded())
    {
    }

    void runUntil(qint64 deadlineMs)
    {
        while (QDateTime::currentMSecsSinceEpoch() < deadlineMs) {
            const int pick = m_random.bounded(3);
            if (pick == 0)
                newComplaint();
            else if (pick == 1)
                newWorkOrder();
            else
                closeByScan();
        }
    }

private:
    // As the complaint editor saves a new complaint: the number comes from
    // the server.
    void newComplaint()
    {
        const QString street = kStreets[m_random.bounded(kStreets.size())];
        const QString address = QString::number(1 + m_random.bounded(400));
        const QString description =
            u"Desk %1, complaint %2: limb over the sidewalk"_s.arg(m_index).arg(++m_serial);
        const QString status = QString::number(m_random.bounded(6));
        QElapsedTimer timer;
        timer.start();
        data::RecordSource source(&m_db, u"Complaints"_s, u"Complaint_ID"_s);
        if (!source.open(noComplaint())) {
            failed(kComplaint, source.errorText(), timer);
            return;
        }
        source.addNew();
        source.setValue(u"Street"_s, street);
        source.setValue(u"Address_Num"_s, address);
        source.setValue(u"Description"_s, description);
        source.setValue(u"Complaint_Date"_s, data::dateTimeText(now()));
        source.setValue(u"Status"_s, status);
        source.setValue(u"LastUpdated"_s, data::dateTimeText(now()));
        if (!source.update()) {
            failed(kComplaint, source.errorText(), timer);
            return;
        }
        write({kComplaint, source.key().toString(), street, address, description}, timer);
    }

    // As the work-order editor issues one for a complaint of any desk.
    void newWorkOrder()
    {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery recent =
            m_db.exec(data::SqlStatement(u"SELECT Complaint_ID,Street,Address_Num FROM Complaints "
                                         "ORDER BY Complaint_ID DESC LIMIT "_s)
                          .bind(kRecentComplaints));
        if (!recent.isActive()) {
            failed(kWorkOrder, m_db.errorText(), timer);
            return;
        }
        std::vector<QStringList> complaints;
        while (recent.next())
            complaints.push_back({recent.value(0).toString(), recent.value(1).toString(),
                                  recent.value(2).toString()});
        recent.finish();
        if (complaints.empty()) {
            newComplaint();
            return;
        }
        const QStringList &complaint = complaints[m_random.bounded(int(complaints.size()))];
        std::unique_ptr<data::RecordSource> source = m_store.editorSource();
        if (!workorders::WorkOrderStore::openForAdding(*source)) {
            failed(kWorkOrder, source->errorText(), timer);
            return;
        }
        source->addNew();
        source->setValue(u"Priority"_s, QString::number(1 + m_random.bounded(3)));
        source->setValue(u"CrewCode"_s, 1 + m_random.bounded(kCrews));
        source->setValue(u"Duration"_s, 1);
        source->setValue(u"NumberStaff"_s, 2 + m_random.bounded(3));
        source->setValue(u"Prune"_s, 1);
        source->setValue(u"StartDate"_s, data::dateTimeText(now()));
        source->setValue(u"ComplaintNumber"_s, complaint[0]);
        source->setValue(u"Street"_s, complaint[1]);
        source->setValue(u"Address_Num"_s, complaint[2]);
        if (!source->update()) {
            failed(kWorkOrder, source->errorText(), timer);
            return;
        }
        write({kWorkOrder, source->key().toString(), complaint[1], complaint[2], complaint[0]},
              timer);
    }

    // As the scan window: the number as the barcode reader types it, among
    // the newest work orders of every desk, so that desks race to close them.
    void closeByScan()
    {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery recent = m_db.exec(
            data::SqlStatement(u"SELECT WO_Number FROM WorkOrders ORDER BY WO_Number DESC LIMIT "_s)
                .bind(kRecentWorkOrders));
        if (!recent.isActive()) {
            failed(kScan, m_db.errorText(), timer);
            return;
        }
        std::vector<qint64> numbers;
        while (recent.next())
            numbers.push_back(recent.value(0).toLongLong());
        recent.finish();
        if (numbers.empty()) {
            newWorkOrder();
            return;
        }
        // Now and then a form of another office, a number not on file.
        const qint64 number = m_random.bounded(50) == 0
                                  ? numbers.front() + 1000000
                                  : numbers[m_random.bounded(int(numbers.size()))];
        const QString scanned = QString::number(number).rightJustified(7, u'0');
        const workorders::ScanResult result = m_store.closeScanned(scanned, now());
        QString outcome;
        switch (result.outcome) {
        case workorders::ScanOutcome::Closed: outcome = u"Closed"_s; break;
        case workorders::ScanOutcome::AlreadyCompleted: outcome = u"AlreadyCompleted"_s; break;
        case workorders::ScanOutcome::NotFound: outcome = u"NotFound"_s; break;
        case workorders::ScanOutcome::NoNumber: outcome = u"NoNumber"_s; break;
        case workorders::ScanOutcome::Failed: failed(kScan, result.error, timer); return;
        }
        write({kScan, QString::number(number), outcome}, timer);
    }

    static data::SqlStatement noComplaint()
    {
        // Complaint_ID 0 is never given out: a source ready for a new row.
        data::SqlStatement none(u"SELECT * FROM Complaints WHERE Complaint_ID="_s);
        none.bind(0);
        return none;
    }

    static QDateTime now()
    {
        // The server keeps dates to the second.
        QDateTime moment = QDateTime::currentDateTime();
        moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
        return moment;
    }

    // One line per acknowledged operation: kind, microseconds, the rest.
    void write(QStringList fields, const QElapsedTimer &timer)
    {
        fields.insert(1, QString::number(timer.nsecsElapsed() / 1000));
        for (QString &field : fields)
            field = oneLine(field);
        m_log << fields.join(u'\t') << '\n';
        m_log.flush();
    }

    void failed(const QString &kind, const QString &error, const QElapsedTimer &timer)
    {
        write({kFailed, kind, error}, timer);
    }

    data::Database &m_db;
    int m_index;
    QTextStream &m_log;
    workorders::WorkOrderStore m_store;
    QRandomGenerator m_random;
    int m_serial = 0;
};

int runWorker(const QString &url, int index, qint64 deadlineMs, const QString &logPath)
{
    QFile file(logPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        say(u"bench_officeload: cannot write "_s + logPath);
        return 1;
    }
    QTextStream log(&file);
    data::Database db;
    if (!connectTo(db, url))
        return 1;
    Desk desk(db, index, log);
    desk.runUntil(deadlineMs);
    log.flush();
    return file.error() == QFileDevice::NoError ? 0 : 1;
}

// ---- the office ----

bool prepare(data::Database &db)
{
    if (data::hasKorvaTables(db)) {
        say(u"bench_officeload: %1 already holds KORVA's tables; give an empty database"_s.arg(
            db.path()));
        return false;
    }
    QString error;
    if (!data::createServerSchema(db, &error)) {
        say(u"bench_officeload: cannot make the tables: "_s + error);
        return false;
    }
    bool ok = db.beginTransaction();
    for (int code = 1; ok && code <= kCrews; ++code) {
        data::SqlStatement insert(u"INSERT INTO Crews (Code,Description) VALUES ("_s);
        insert.bind(code).add(u","_s).bind(u"Crew %1"_s.arg(code)).add(u")"_s);
        ok = db.run(insert);
    }
    for (qsizetype i = 0; ok && i < kStreets.size(); ++i) {
        data::SqlStatement insert(u"INSERT INTO StreetList (StreetName) VALUES ("_s);
        insert.bind(kStreets[i]).add(u")"_s);
        ok = db.run(insert);
    }
    if (!ok || !db.commit()) {
        say(u"bench_officeload: cannot add crews and streets: "_s + db.errorText());
        db.rollback();
        return false;
    }
    return true;
}

struct Kind {
    QString label;
    std::vector<double> ms;
    int failed = 0;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Logged {
    QString street;
    QString address;
    QString extra; // a complaint's description, a work order's complaint
    int worker;
};

class Checker
{
public:
    void complaint(const QStringList &f, int worker)
    {
        if (!m_complaints.contains(f[2]))
            m_complaints.insert(f[2], {f[3], f[4], f[5], worker});
        else
            problem(u"complaint %1 was acknowledged twice"_s.arg(f[2]));
    }
    void workOrder(const QStringList &f, int worker)
    {
        if (!m_workOrders.contains(f[2]))
            m_workOrders.insert(f[2], {f[3], f[4], f[5], worker});
        else
            problem(u"work order %1 was acknowledged twice"_s.arg(f[2]));
    }
    void scan(const QStringList &f, int worker)
    {
        if (f[3] != u"Closed"_s)
            return;
        if (m_closedBy.contains(f[2]))
            problem(u"work order %1 was closed by worker %2 and again by worker %3"_s.arg(
                f[2], QString::number(m_closedBy.value(f[2])), QString::number(worker)));
        else
            m_closedBy.insert(f[2], worker);
    }
    void problem(const QString &text) { m_problems << text; }

    // Compares what was acknowledged with what the server holds.
    void against(data::Database &db)
    {
        QHash<QString, QStringList> complaints;
        QSqlQuery rows = db.exec(u"SELECT Complaint_ID,Street,Address_Num,Description "
                                 "FROM Complaints"_s);
        if (!rows.isActive())
            problem(u"cannot read the complaints: "_s + db.errorText());
        while (rows.next())
            complaints.insert(
                rows.value(0).toString(),
                {rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toString()});
        rows.finish();
        for (auto it = m_complaints.cbegin(); it != m_complaints.cend(); ++it) {
            const auto found = complaints.constFind(it.key());
            if (found == complaints.cend())
                problem(u"complaint %1 (worker %2) is not on the server"_s.arg(
                    it.key(), QString::number(it->worker)));
            else if (*found != QStringList{it->street, it->address, it->extra})
                problem(u"complaint %1 (worker %2) reads \"%3\" on the server, \"%4\" was "
                        "written"_s.arg(
                            it.key(), QString::number(it->worker), found->join(u" | "_s),
                            QStringList{it->street, it->address, it->extra}.join(u" | "_s)));
        }

        QHash<QString, QStringList> workOrders;
        QSqlQuery orders = db.exec(u"SELECT WO_Number,Street,Address_Num,ComplaintNumber,"
                                   "Completed FROM WorkOrders"_s);
        if (!orders.isActive())
            problem(u"cannot read the work orders: "_s + db.errorText());
        while (orders.next())
            workOrders.insert(orders.value(0).toString(),
                              {orders.value(1).toString(), orders.value(2).toString(),
                               orders.value(3).toString(),
                               orders.value(4).toBool() ? u"1"_s : u"0"_s});
        orders.finish();
        for (auto it = m_workOrders.cbegin(); it != m_workOrders.cend(); ++it) {
            const auto found = workOrders.constFind(it.key());
            const QStringList written{it->street, it->address, it->extra};
            if (found == workOrders.cend())
                problem(u"work order %1 (worker %2) is not on the server"_s.arg(
                    it.key(), QString::number(it->worker)));
            else if (found->mid(0, 3) != written)
                problem(u"work order %1 (worker %2) reads \"%3\" on the server, \"%4\" was "
                        "written"_s.arg(it.key(), QString::number(it->worker),
                                        found->mid(0, 3).join(u" | "_s), written.join(u" | "_s)));
        }
        for (auto it = m_closedBy.cbegin(); it != m_closedBy.cend(); ++it) {
            const auto found = workOrders.constFind(it.key());
            if (found == workOrders.cend())
                problem(u"work order %1, closed by worker %2, is not on the server"_s.arg(
                    it.key(), QString::number(it.value())));
            else if (found->value(3) != u"1"_s)
                problem(u"work order %1, closed by worker %2, is not completed on the server"_s.arg(
                    it.key(), QString::number(it.value())));
        }
    }

    QStringList problems() const { return m_problems; }
    qsizetype closed() const { return m_closedBy.size(); }

private:
    QHash<QString, Logged> m_complaints;
    QHash<QString, Logged> m_workOrders;
    QHash<QString, int> m_closedBy;
    QStringList m_problems;
};

bool writeJson(const QString &path, const QJsonArray &rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(rows).toJson()) < 0) {
        say(u"bench_officeload: cannot write "_s + path);
        return false;
    }
    return true;
}

int runOffice(const QString &url, int processes, int seconds, const QString &json)
{
    data::Database db;
    if (!connectTo(db, url) || !prepare(db))
        return 1;
    QTemporaryDir logs;
    if (!logs.isValid()) {
        say(u"bench_officeload: no temporary folder for the logs"_s);
        return 1;
    }

    // Every desk stops at the same moment; starting them takes a while.
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch() + 1000;
    const qint64 deadlineMs = startMs + qint64(seconds) * 1000;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int k = 0; k < processes; ++k) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::ForwardedChannels);
        worker->start(QCoreApplication::applicationFilePath(),
                      {u"--server"_s, url, u"--worker"_s, QString::number(k), u"--until"_s,
                       QString::number(deadlineMs), u"--log"_s,
                       logs.filePath(u"worker-%1.log"_s.arg(k))});
        workers.push_back(std::move(worker));
    }
    std::printf("%d desks for %d s on %s\n", processes, seconds, qPrintable(url));
    std::fflush(stdout);

    Checker checker;
    for (int k = 0; k < processes; ++k) {
        QProcess &worker = *workers[k];
        // A worker ends at the deadline; a stuck one is a finding.
        const qint64 left = deadlineMs - QDateTime::currentMSecsSinceEpoch();
        if (!worker.waitForStarted() ||
            !worker.waitForFinished(int(std::max<qint64>(left, 0) + 120000))) {
            worker.kill();
            worker.waitForFinished();
            checker.problem(u"worker %1 did not run or did not end: %2"_s.arg(
                QString::number(k), worker.errorString()));
        } else if (worker.exitStatus() != QProcess::NormalExit || worker.exitCode() != 0) {
            checker.problem(u"worker %1 ended with status %2"_s.arg(k).arg(worker.exitCode()));
        }
    }
    const double ranSeconds = double(deadlineMs - startMs) / 1000;

    std::map<QString, Kind> kinds{{kComplaint, {u"new complaint"_s, {}, 0}},
                                  {kWorkOrder, {u"new work order"_s, {}, 0}},
                                  {kScan, {u"close by scan"_s, {}, 0}}};
    QStringList failures;
    QHash<QString, int> outcomes;
    for (int k = 0; k < processes; ++k) {
        QFile file(logs.filePath(u"worker-%1.log"_s.arg(k)));
        if (!file.open(QIODevice::ReadOnly)) {
            checker.problem(u"worker %1 left no log"_s.arg(k));
            continue;
        }
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList f = in.readLine().split(u'\t');
            const bool complete = (f[0] == kComplaint && f.size() == 6) ||
                                  (f[0] == kWorkOrder && f.size() == 6) ||
                                  (f[0] == kScan && f.size() == 4) ||
                                  (f[0] == kFailed && f.size() == 4 && kinds.count(f[2]));
            if (!complete) {
                checker.problem(u"worker %1 wrote a broken log line: "_s.arg(k) + f.join(u' '));
                continue;
            }
            if (f[0] == kFailed) {
                ++kinds[f[2]].failed;
                failures << u"worker %1, %2: %3"_s.arg(QString::number(k), f[2], f[3]);
                continue;
            }
            kinds[f[0]].ms.push_back(f[1].toDouble() / 1000);
            if (f[0] == kComplaint)
                checker.complaint(f, k);
            else if (f[0] == kWorkOrder)
                checker.workOrder(f, k);
            else {
                checker.scan(f, k);
                ++outcomes[f[3]];
            }
        }
    }
    checker.against(db);

    QJsonArray rows;
    std::vector<double> all;
    int failedAll = 0;
    std::printf("%-16s %10s %10s %10s %8s\n", "operation", "done", "per s", "median ms", "failed");
    for (const QString &key : {kComplaint, kWorkOrder, kScan}) {
        const Kind &kind = kinds[key];
        all.insert(all.end(), kind.ms.begin(), kind.ms.end());
        failedAll += kind.failed;
        const double perSecond = double(kind.ms.size()) / ranSeconds;
        std::printf("%-16s %10zu %10.1f %10.2f %8d\n", qPrintable(kind.label), kind.ms.size(),
                    perSecond, median(kind.ms), kind.failed);
        rows.append(QJsonObject{
            {u"case"_s, u"bench_officeload: %1, %2 desks"_s.arg(kind.label).arg(processes)},
            {u"program_ms"_s, median(kind.ms)},
            {u"bare_ms"_s, QJsonValue()},
            {u"per_second"_s, perSecond},
            {u"done"_s, qint64(kind.ms.size())},
            {u"failed"_s, kind.failed}});
    }
    const double perSecond = double(all.size()) / ranSeconds;
    std::printf("%-16s %10zu %10.1f %10.2f %8d\n", "all", all.size(), perSecond, median(all),
                failedAll);
    rows.append(QJsonObject{{u"case"_s, u"bench_officeload: all, %1 desks"_s.arg(processes)},
                            {u"program_ms"_s, median(all)},
                            {u"bare_ms"_s, QJsonValue()},
                            {u"per_second"_s, perSecond},
                            {u"done"_s, qint64(all.size())},
                            {u"failed"_s, failedAll}});
    std::printf("scans: %d closed, %d already completed, %d not found\n",
                outcomes.value(u"Closed"_s), outcomes.value(u"AlreadyCompleted"_s),
                outcomes.value(u"NotFound"_s));
    for (qsizetype i = 0; i < failures.size() && i < 20; ++i)
        std::printf("failed: %s\n", qPrintable(failures[i]));
    if (failures.size() > 20)
        std::printf("failed: ... and %lld more\n", qlonglong(failures.size() - 20));
    std::fflush(stdout);

    if (!json.isEmpty() && !writeJson(json, rows))
        return 1;
    const QStringList problems = checker.problems();
    if (!problems.isEmpty()) {
        say(u"bench_officeload: %1 check(s) failed:"_s.arg(problems.size()));
        for (const QString &problem : problems)
            say(u"  "_s + problem);
        return 1;
    }
    std::printf("checks: every acknowledged record is on the server as written, "
                "no work order closed twice, every closed one completed, no number repeated\n");
    return 0;
}

int usage()
{
    say(u"usage: bench_officeload --server URL [--processes N] [--seconds N] [--json FILE]"_s);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QString url;
    QString json;
    QString log;
    int processes = 8;
    int seconds = 60;
    int worker = -1;
    qint64 until = 0;
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return usage();
        const QString &name = arguments[i];
        const QString &value = arguments[i + 1];
        bool ok = true;
        if (name == u"--server"_s)
            url = value;
        else if (name == u"--json"_s)
            json = value;
        else if (name == u"--processes"_s)
            processes = value.toInt(&ok);
        else if (name == u"--seconds"_s)
            seconds = value.toInt(&ok);
        else if (name == u"--worker"_s)
            worker = value.toInt(&ok);
        else if (name == u"--until"_s)
            until = value.toLongLong(&ok);
        else if (name == u"--log"_s)
            log = value;
        else
            return usage();
        if (!ok)
            return usage();
    }
    if (url.isEmpty() || processes < 1 || seconds < 1)
        return usage();
    if (worker >= 0)
        return log.isEmpty() ? usage() : runWorker(url, worker, until, log);
    return runOffice(url, processes, seconds, json);
}

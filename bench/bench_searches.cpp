// Every search of the complaint list and the work-order list, as the clerk
// starts it in the window (count, query, the first screen formatted for
// display), side by side with the best plain SQLite query for the same rows:
// the first 50 rows in the same order, plus the count where the list shows
// one. The two run alternately in the same process on the same file; each
// figure is the median of the runs.
//
// It reads any town made by `korva-admin init` and filled by any generator:
// the busiest street and the oldest day come from the data. The town is the
// folder given with --town (or $KORVA_BENCH_TOWN); it is only read.
//
//   bench_searches --town DIR [--runs N] [--filter TEXT] [--plans] [--cpu] [--json FILE]
//
// --plans prints (and puts in the JSON) the program's statement and its query
// plan for each case; --cpu times by processor time instead of wall time.
#include "complaints/complaintlist.h"
#include "data/programfolder.h"
#include "data/upgrade.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/streetfilter.h"
#include "ui/windowregistry.h"
#include "workorders/workorderlist.h"

#include "benchsupport.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQueryModel>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <time.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

constexpr int kScreenRows = 40; // rows the grid shows at a time on a large screen
// Rows the plain query reads and the most grid rows compared with them. When the grid has loaded
// fewer rows than the plain query returned, measure counts that as differing rows.
constexpr int kBareRows = 50;

// The plain query: its text and its values, bound in order.
struct BareQuery {
    // The SQL text, with one ? placeholder for each entry of values, in the same order.
    QString sql;
    // Bound by prepare by position: a QString as text, a null as NULL, and anything else as a
    // 64-bit integer.
    QVariantList values;
};

// A raw read-only SQLite connection to the town's main file. It times the plain queries and reads
// the query plans of the program's own statements. It is not copyable because the destructor
// closes the handle.
class BareDatabase
{
public:
    // Opens the file read-only and registers a one-argument val() so that statements calling it
    // can be prepared here.
    explicit BareDatabase(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        // The program's statements call val(); the plain queries do not, but
        // the plans of the program's statements are read here too.
        sqlite3_create_function(
            m_db, "val", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            [](sqlite3_context *context, int, sqlite3_value **values) {
                // val() reads its argument's text with atof, so "12B" gives 12, and text with no
                // leading number gives 0. A NULL argument has no text and also gives 0.0.
                const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
                sqlite3_result_double(context, text ? std::atof(text) : 0.0);
            },
            nullptr, nullptr);
    }
    ~BareDatabase() { sqlite3_close(m_db); }
    BareDatabase(const BareDatabase &) = delete;
    BareDatabase &operator=(const BareDatabase &) = delete;

    // The query plan of a statement, one line per step.
    QStringList plan(const data::SqlStatement &statement)
    {
        // The program's own values are bound as well, so every placeholder of the prefixed
        // statement is filled.
        BareQuery query{u"EXPLAIN QUERY PLAN "_s + statement.text, statement.values};
        QStringList steps;
        sqlite3_stmt *prepared = prepare(query);
        // Column 3 of an EXPLAIN QUERY PLAN row is the detail text of that step.
        while (sqlite3_step(prepared) == SQLITE_ROW)
            steps << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(prepared, 3)));
        sqlite3_finalize(prepared);
        return steps;
    }

    // Runs the query and reads up to `rows` rows, every column as text.
    // Gives the first column of each row read.
    QList<qint64> run(const BareQuery &query, int rows)
    {
        // Stops after `rows` rows even if the statement has more. The plain queries also carry a
        // LIMIT of kBareRows.
        QList<qint64> keys;
        sqlite3_stmt *statement = prepare(query);
        while (keys.size() < rows && sqlite3_step(statement) == SQLITE_ROW) {
            // Asking for each column as text makes SQLite convert every value, so the timing
            // covers more than stepping through rows. The results are discarded.
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                sqlite3_column_text(statement, column);
            // The key is the first column, read as an integer.
            keys << sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
        return keys;
    }

private:
    // Any prepare failure prints the message and the SQL, then ends the process.
    sqlite3_stmt *prepare(const BareQuery &query)
    {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql = query.sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "bare query failed: %s\n%s\n", sqlite3_errmsg(m_db),
                         sql.constData());
            std::exit(1);
        }
        // SQLite numbers placeholders from 1, so value i goes to parameter i + 1.
        for (int i = 0; i < query.values.size(); ++i) {
            const QVariant &value = query.values.at(i);
            if (value.typeId() == QMetaType::QString) {
                const QByteArray text = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, because `text` is destroyed at the
                // end of this block.
                sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            } else if (value.isNull()) {
                sqlite3_bind_null(statement, i + 1);
            } else {
                sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            }
        }
        return statement;
    }

    sqlite3 *m_db = nullptr;
};

// Facts about the town read from its data by describeTown. The busiest streets are used by the
// one-street and address-range cases, and the first days start the whole-history span.
struct Town {
    QString folder;
    QString busiestComplaintStreet;
    QString busiestWorkOrderStreet;
    QDate firstComplaintDay;
    QDate firstWorkOrderDay;
};

// A named range of days with both ends included. addPlace widens it from 00:00:00 on begin to
// 23:59:59 on end.
struct Span {
    const char *name;
    QDate begin;
    QDate end;
};

// The order matters. The case loops use an int as the index into optAddress and kExtentNames, then
// cast that same int to Extent.
enum class Extent { AllStreets, OneStreet, AddressRange };
const char *const kExtentNames[] = {"all streets", "one street", "address range"};

struct Result {
    QString name;
    double programMs = 0;
    // The smaller of the medians of the plain forms. It stays empty only if no forms were given.
    std::optional<double> bareMs;
    // -1 when the list shows no count. writeJson then leaves the field out.
    qint64 found = -1;
    // Cleared when any plain form's first rows differ from the grid's, or when the grid has fewer
    // loaded rows than a form returned.
    bool sameRows = true;
    QString plan; // the program's query plan, when asked for
};

// Takes the vector by value, so sorting leaves the caller's copy alone. For example, {3,1,2,5}
// sorts to 1,2,3,5 and gives (2+3)/2 = 2.5. runs is at least 1, so the vector here is never empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Wall-clock time by default; with --cpu the thread's processor time, which a
// busy machine disturbs less (for comparing changes, not for quoting).
bool g_cpuTime = false;

// Reads g_cpuTime in both start and ms, so the flag must not change between the two calls.
class Stopwatch
{
public:
    void start()
    {
        if (g_cpuTime)
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &m_cpu);
        else
            m_wall.start();
    }
    double ms() const
    {
        if (!g_cpuTime)
            return double(m_wall.nsecsElapsed()) / 1e6;
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        // Seconds and nanoseconds are subtracted separately, and a negative nanosecond part still
        // sums correctly. From 1.9 s to 2.1 s: 1×1000 + (−800,000,000)/1e6 = 200 ms.
        return double(now.tv_sec - m_cpu.tv_sec) * 1e3 + double(now.tv_nsec - m_cpu.tv_nsec) / 1e6;
    }

private:
    QElapsedTimer m_wall;
    timespec m_cpu{};
};

QString dayStart(QDate day)
{
    return day.toString(Qt::ISODate) + u" 00:00:00"_s;
}

QString dayEnd(QDate day)
{
    return day.toString(Qt::ISODate) + u" 23:59:59"_s;
}

// The location and date conditions every plain query shares.
void addPlace(BareQuery &query, Extent extent, const QString &street, const QString &dateColumn,
              const Span &span)
{
    // The two date bounds come first in values, matching the order of the placeholders. BETWEEN
    // includes both ends.
    query.sql += u" WHERE "_s + dateColumn + u" BETWEEN ? AND ?"_s;
    query.values << dayStart(span.begin) << dayEnd(span.end);
    // The street condition applies to both the one-street and the address-range extents.
    if (extent != Extent::AllStreets) {
        query.sql += u" AND Street = ?"_s;
        query.values << street;
    }
    if (extent == Extent::AddressRange) {
        // A literal rather than bound values. It matches the 1 and 400 the cases type into
        // txtAddRange. CAST takes a text number's leading digits, so "12B" counts as 12.
        query.sql += u" AND CAST(Address_Num AS INTEGER) BETWEEN 1 AND 400"_s;
    }
}

// The keys of the first rows the grid shows.
QList<qint64> gridKeys(ui::DataGrid *grid, const QString &key, int rows)
{
    // Only loaded rows are read, so the list is shorter than `rows` when the grid has loaded
    // fewer.
    QList<qint64> keys;
    for (int row = 0; row < qMin(rows, grid->loadedRowCount()); ++row)
        keys << grid->value(row, key).toLongLong();
    return keys;
}

// Sets up each search case in a window, times it against its plain forms, and keeps the results in
// the order the cases ran.
class Runner
{
public:
    // The plain connection opens the same file the windows read.
    Runner(const Town &town, int runs, QString filter, bool plans)
        : m_town(town), m_bare(data::korvaPath(town.folder)), m_runs(runs),
          m_filter(std::move(filter)), m_plans(plans)
    {
    }

    // Both case sets show their window through the registry, so main opens the program folder
    // before calling them.
    void complaintCases();
    void workOrderCases();
    const std::vector<Result> &results() const { return m_results; }

private:
    // Times the program's search and the plain query alternately.
    using BareRun = std::function<QList<qint64>()>;
    // The plain forms of a search: as written, and with the date kept out of
    // the index choice (SQLite then walks the order's index); the faster counts.
    std::vector<BareRun> bareForms(const BareQuery &rows, const std::optional<BareQuery> &count);
    void measure(Result result, const std::function<void()> &program,
                 const std::vector<BareRun> &bares, const std::function<QList<qint64>()> &shownKeys,
                 const std::function<qint64()> &found, ui::DataGrid *grid);
    QList<Span> spans(QDate first) const;

    Town m_town;
    BareDatabase m_bare;
    int m_runs;
    QString m_filter;
    bool m_plans;
    std::vector<Result> m_results;
};

// Builds the spans each time it is called, from today's date.
QList<Span> Runner::spans(QDate first) const
{
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    // Before "last month", monthStart is the 1st of the current month. In March, for example, the
    // span runs from Feb 1 to the day before Mar 1. In January it reaches back to Dec 1 and Dec 31
    // of the year before.
    return {
        {"this year", QDate(today.year(), 1, 1), today}, // where the lists start
        {"last month", monthStart.addMonths(-1), monthStart.addDays(-1)},
        {"whole history", first, today},
    };
}

void Runner::measure(Result result, const std::function<void()> &program,
                     const std::vector<BareRun> &bares,
                     const std::function<QList<qint64>()> &shownKeys,
                     const std::function<qint64()> &found, ui::DataGrid *grid)
{
    // Once each before the timing: the pages the search needs are read.
    program();
    // Each plain form is checked against the grid once, after the warm-up search. The grid is not
    // searched in between, so shownKeys gives the same rows each time.
    for (const BareRun &bare : bares) {
        const QList<qint64> bareKeys = bare();
        const QList<qint64> shown = shownKeys();
        const qsizetype compared = qMin(shown.size(), bareKeys.size());
        // Only the shorter length is compared, so extra grid rows pass. A grid with fewer loaded
        // rows than the plain query returned fails.
        result.sameRows = result.sameRows && shown.size() >= bareKeys.size() &&
                          std::equal(shown.begin(), shown.begin() + compared, bareKeys.begin());
    }
    std::vector<double> programTimes;
    std::vector<std::vector<double>> bareTimes(bares.size());
    // Within each run the program and every plain form run back to back, so a slow moment on the
    // machine falls on all of them alike.
    for (int run = 0; run < m_runs; ++run) {
        Stopwatch timer;
        timer.start();
        program();
        programTimes.push_back(timer.ms());
        for (size_t i = 0; i < bares.size(); ++i) {
            timer.start();
            bares[i]();
            bareTimes[i].push_back(timer.ms());
        }
    }
    result.programMs = median(programTimes);
    for (const std::vector<double> &times : bareTimes) {
        const double bare = median(times);
        // The result keeps the fastest plain form's median.
        if (!result.bareMs || bare < *result.bareMs)
            result.bareMs = bare;
    }
    // The count is read after the timing, from the last search the program ran.
    result.found = found();
    std::fprintf(stderr, "%-80s %8.2f ms  bare %8s  %s\n", qPrintable(result.name),
                 result.programMs,
                 result.bareMs ? qPrintable(QString::number(*result.bareMs, 'f', 2)) : "-",
                 result.sameRows ? "" : "ROWS DIFFER");
    // The plan is of the grid's current statement, which is the last search. It is computed once
    // for printing and again for the JSON.
    if (m_plans) {
        const data::SqlStatement statement = grid->statement();
        std::fprintf(stderr, "    %s\n", qPrintable(statement.text));
        for (const QString &step : m_bare.plan(statement))
            std::fprintf(stderr, "      %s\n", qPrintable(step));
        result.plan = m_bare.plan(statement).join(u"; "_s);
    }
    m_results.push_back(result);
}

// Returns two forms of the same query. The second puts a unary + before the date column so that
// SQLite cannot pick an index on that column.
std::vector<Runner::BareRun> Runner::bareForms(const BareQuery &rows,
                                               const std::optional<BareQuery> &count)
{
    std::vector<BareRun> forms;
    for (const bool walk : {false, true}) {
        BareQuery form = rows;
        // Only one " WHERE " is present, so the + lands on the first term, the date column that
        // addPlace writes.
        if (walk)
            form.sql.replace(u" WHERE "_s, u" WHERE +"_s);
        // The query and the optional count are captured by value. When a count is given it runs
        // first, so a form's time covers both the count and the first rows.
        forms.push_back([this, form, count] {
            if (count)
                m_bare.run(*count, 1);
            return m_bare.run(form, kBareRows);
        });
    }
    return forms;
}

void Runner::complaintCases()
{
    auto *list = windows::show<ComplaintList>();
    // These arrays use the same indices as the optStatus(n) and optSort[n] buttons, and the Status
    // codes are compared as text.
    const char *statusNames[] = {"all", "open", "needs WO"};
    const char *statusSql[] = {"", " AND Status = '0'", " AND Status = '3'"};
    const char *orderNames[] = {"by number", "newest first", "by street"};
    const char *orderSql[] = {"Complaint_ID", "Complaint_Date DESC",
                              "Street, Address_Num, Complaint_ID"};
    for (const Span &span : spans(m_town.firstComplaintDay)) {
        for (int status = 0; status < 3; ++status) {
            for (int extent = 0; extent < 3; ++extent) {
                // "last month" is measured only over all streets.
                if (extent != 0 && span.name == std::string_view("last month"))
                    continue;
                for (int order = 0; order < 3; ++order) {
                    Result result;
                    result.name = u"complaint search: %1, %2, %3, %4"_s.arg(
                        QLatin1StringView(statusNames[status]), QLatin1StringView(span.name),
                        QLatin1StringView(kExtentNames[extent]),
                        QLatin1StringView(orderNames[order]));
                    // The filter is a case-insensitive substring of the case name. Skipped cases
                    // are neither run nor recorded.
                    if (!m_filter.isEmpty() && !result.name.contains(m_filter, Qt::CaseInsensitive))
                        continue;
                    // The window as the clerk leaves it before pressing Search.
                    list->findChild<QRadioButton *>(u"optStatus(%1)"_s.arg(status))
                        ->setChecked(true);
                    list->optAddress[extent]->setChecked(true);
                    // The street frame is shown only for extents that name a street.
                    list->streetFilter->frameStreet->setVisible(extent != 0);
                    list->Combo2->setEditText(extent == 0 ? QString()
                                                          : m_town.busiestComplaintStreet);
                    // The 1-400 range is typed for every case, matching the literal in addPlace.
                    list->txtAddRange[0]->setText(u"1"_s);
                    list->txtAddRange[1]->setText(u"400"_s);
                    list->optSort[order]->setChecked(true);
                    list->dtPickerBegin->setDate(span.begin);
                    list->dtPickerEnd->setDate(span.end);

                    BareQuery rows{u"SELECT Complaint_ID,Street,Address_Num,Complaint_Date,Status,"
                                   "Description,Contact,Inspection_Date FROM Complaints"_s,
                                   {}};
                    addPlace(rows, Extent(extent), m_town.busiestComplaintStreet,
                             u"Complaint_Date"_s, span);
                    rows.sql += QLatin1StringView(statusSql[status]);
                    // The count starts as a copy of the query, with the same WHERE, status and
                    // values, before ORDER BY and LIMIT are added.
                    BareQuery count = rows;
                    // Everything before " FROM " is replaced by SELECT COUNT(*), so the query
                    // counts every matching row.
                    count.sql.replace(0, count.sql.indexOf(u" FROM "_s), u"SELECT COUNT(*)"_s);
                    rows.sql += u" ORDER BY "_s + QLatin1StringView(orderSql[order]) +
                                u" LIMIT "_s + QString::number(kBareRows);
                    measure(
                        result,
                        [list] {
                            list->searchComplaints();
                            // The program's time includes formatting the first screen of rows, not
                            // only the query.
                            bench::readFirstScreen(list->DBGrid1, kScreenRows);
                        },
                        bareForms(rows, count),
                        [list] { return gridKeys(list->DBGrid1, u"Complaint_ID"_s, kBareRows); },
                        [list] { return list->found(); }, list->DBGrid1);
                }
            }
        }
    }
}

void Runner::workOrderCases()
{
    auto *list = windows::show<WorkOrderList>();
    const char *orderNames[] = {"by number", "newest first", "by location", "by crew"};
    const char *orderSql[] = {"WO_Number", "StartDate DESC", "Street, Address_Num, WO_Number",
                              "CrewCode, Street, Address_Num, WO_Number"};
    // One row of the check box and priority box settings.
    struct Filter {
        const char *name;
        bool completed;
        int priority; // position in the priority box; 0 for all
    };
    // completed = true means the completed box is checked and completed orders are included. false
    // adds NOT Completed to the plain query.
    const Filter filters[] = {
        {"open", false, 0}, {"open, high priority", false, 1}, {"all", true, 0}};
    for (const Span &span : spans(m_town.firstWorkOrderDay)) {
        for (const Filter &filter : filters) {
            for (int extent = 0; extent < 3; ++extent) {
                // The priority narrows only a search of every street.
                if (extent != 0 &&
                    (filter.priority != 0 || span.name == std::string_view("last month")))
                    continue;
                for (int order = 0; order < 4; ++order) {
                    Result result;
                    result.name = u"work-order search: %1, %2, %3, %4"_s.arg(
                        QLatin1StringView(filter.name), QLatin1StringView(span.name),
                        QLatin1StringView(kExtentNames[extent]),
                        QLatin1StringView(orderNames[order]));
                    if (!m_filter.isEmpty() && !result.name.contains(m_filter, Qt::CaseInsensitive))
                        continue;
                    list->optAddress[extent]->setChecked(true);
                    list->frameStreet->setVisible(extent != 0);
                    list->Combo2->setEditText(extent == 0 ? QString()
                                                          : m_town.busiestWorkOrderStreet);
                    list->txtAddRange[0]->setText(u"1"_s);
                    list->txtAddRange[1]->setText(u"400"_s);
                    list->optSort[order]->setChecked(true);
                    list->dtPickerBegin->setDate(span.begin);
                    list->dtPickerEnd->setDate(span.end);
                    // Checked matches the "all" filter, which includes completed work orders.
                    list->findChild<QCheckBox *>(u"chkCompleted"_s)->setChecked(filter.completed);
                    list->findChild<QComboBox *>(u"cmbPriority"_s)
                        ->setCurrentIndex(filter.priority);

                    BareQuery rows{u"SELECT WO_Number,Street,Address_Num,Priority,ComplaintNumber,"
                                   "CrewCode,StartDate,Completed FROM WorkOrders"_s,
                                   {}};
                    addPlace(rows, Extent(extent), m_town.busiestWorkOrderStreet, u"StartDate"_s,
                             span);
                    if (!filter.completed)
                        rows.sql += u" AND NOT Completed"_s;
                    if (filter.priority != 0) {
                        rows.sql += u" AND Priority = ?"_s;
                        // The priority is bound as text of the box position. For example, position
                        // 1 binds '1'.
                        rows.values << QString::number(filter.priority);
                    }
                    rows.sql += u" ORDER BY "_s + QLatin1StringView(orderSql[order]) +
                                u" LIMIT "_s + QString::number(kBareRows);
                    // The list shows no count: the plain query reads only the rows.
                    measure(
                        result,
                        [list] {
                            list->searchWorkOrders();
                            bench::readFirstScreen(list->DBGrid1, kScreenRows);
                        },
                        bareForms(rows, std::nullopt),
                        [list] { return gridKeys(list->DBGrid1, u"WO_Number"_s, kBareRows); },
                        [] { return qint64(-1); }, list->DBGrid1);
                }
            }
        }
    }
}

// Reads only. It returns false if the file cannot be opened or either table has no dated row.
bool describeTown(Town &town)
{
    data::Database db;
    if (!db.open(data::korvaPath(town.folder), data::Database::OpenMode::ExistingReadOnly))
        return false;
    const auto text = [&db](const QString &sql) {
        return db.scalar(data::SqlStatement(sql)).toString();
    };
    // When streets tie on count, any one of them may come back.
    town.busiestComplaintStreet = text(u"SELECT Street FROM Complaints GROUP BY Street "
                                       "ORDER BY COUNT(*) DESC LIMIT 1"_s);
    town.busiestWorkOrderStreet = text(u"SELECT Street FROM WorkOrders GROUP BY Street "
                                       "ORDER BY COUNT(*) DESC LIMIT 1"_s);
    // The first 10 characters give the ISO day. An empty table gives a NULL minimum, then an empty
    // text, then an invalid date.
    town.firstComplaintDay = QDate::fromString(
        text(u"SELECT MIN(Complaint_Date) FROM Complaints"_s).left(10), Qt::ISODate);
    town.firstWorkOrderDay =
        QDate::fromString(text(u"SELECT MIN(StartDate) FROM WorkOrders"_s).left(10), Qt::ISODate);
    return town.firstComplaintDay.isValid() && town.firstWorkOrderDay.isValid();
}

void writeJson(const QString &path, const std::vector<Result> &results)
{
    QJsonArray rows;
    for (const Result &result : results) {
        QJsonObject row{{u"case"_s, result.name}, {u"program_ms"_s, result.programMs}};
        // bare_ms is written as null when there was no plain form.
        row.insert(u"bare_ms"_s, result.bareMs ? QJsonValue(*result.bareMs) : QJsonValue());
        if (result.found >= 0)
            row.insert(u"found"_s, result.found);
        if (!result.sameRows)
            row.insert(u"rows_differ"_s, true);
        if (!result.plan.isEmpty())
            row.insert(u"plan"_s, result.plan);
        rows.append(row);
    }
    QFile file(path);
    // A failed open or write prints the path and ends the process.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(rows).toJson()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    // The environment variable gives the default folder, and --town overrides it.
    QString folder = qEnvironmentVariable("KORVA_BENCH_TOWN");
    QString json;
    QString filter;
    int runs = 15;
    bool plans = false;
    QStringList arguments = app.arguments();
    // The single flags are removed before the pair loop reads arguments two at a time from index
    // 1. A flag left in would shift every pair after it. at > 0 skips the program name.
    if (const qsizetype at = arguments.indexOf(u"--plans"_s); at > 0) {
        plans = true;
        arguments.removeAt(at);
    }
    if (const qsizetype at = arguments.indexOf(u"--cpu"_s); at > 0) {
        g_cpuTime = true;
        arguments.removeAt(at);
    }
    // An unknown name is skipped together with the word after it. A final name with no value is
    // ignored.
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == u"--town"_s)
            folder = arguments[i + 1];
        else if (arguments[i] == u"--json"_s)
            json = arguments[i + 1];
        else if (arguments[i] == u"--filter"_s)
            filter = arguments[i + 1];
        else if (arguments[i] == u"--runs"_s)
            runs = qMax(1, arguments[i + 1].toInt());
    }
    Town town;
    town.folder = folder;
    // Without a folder, or without its main file, the program prints usage and ends with code 2.
    if (folder.isEmpty() || !QFile::exists(data::korvaPath(folder))) {
        std::fprintf(stderr,
                     "usage: bench_searches --town DIR [--runs N] [--filter TEXT] "
                     "[--plans] [--cpu] [--json FILE]\n(DIR holds a KORVA.MDB and Streets.MDB)\n");
        return 2;
    }
    // As the program starts: the file brought up to date first.
    const data::UpgradeResult upgraded = data::UpgradeDatabase(folder);
    if (!upgraded.ok) {
        std::fprintf(stderr, "cannot open the town: %s\n", qPrintable(upgraded.error));
        return 1;
    }
    if (!describeTown(town)) {
        std::fprintf(stderr, "the town in %s has no dated complaints or work orders\n",
                     qPrintable(folder));
        return 1;
    }
    // Opened before the runner shows any window.
    bench::openAsProgramFolder(folder);
    Runner runner(town, runs, filter, plans);
    runner.complaintCases();
    runner.workOrderCases();
    if (!json.isEmpty())
        writeJson(json, runner.results());
    return bench::finishWindowBenchmark();
}

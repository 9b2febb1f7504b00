/*
 * Sets up and tears down what the GUI and data tests share. DataFolder owns a temporary program
 * folder with fresh databases. ScriptedDialogs switches message boxes to queued answers. Fixture
 * builds both in start(), along with an empty settings store, a fixed clock and the request
 * routing, and removes them in stop(). The free functions insert rows, read query results as text,
 * find and click controls by name, compare boxes and run korva-admin.
 */
#include "testsupport.h"

#include "app/mainmenu.h"
#include "app/requestrouter.h"
#include "app/splashwindow.h"
#include "ui/datagrid.h"
#include "ui/sounds.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korva::test {

DataFolder::DataFolder(bool createDatabases)
{
    data::Database::setBusyTimeoutMs(200);
    if (!m_dir.isValid())
        return;
    QString error;
    // Without createDatabases the folder stays empty and m_ok is true; with it, m_ok follows
    // createEmptyDatabases.
    m_ok = !createDatabases || data::createEmptyDatabases(m_dir.path(), &error);
    if (!m_ok)
        qWarning("could not create the test databases: %s", qPrintable(error));
    // The program folder points here even when making the databases failed; the destructor clears
    // the override.
    setProgramFolderOverride(m_dir.path());
}

DataFolder::~DataFolder()
{
    setProgramFolderOverride(std::nullopt);
}

QString DataFolder::korva() const
{
    return data::korvaPath(path());
}

QString DataFolder::streets() const
{
    return data::streetsPath(path());
}

data::Database DataFolder::open(const QString &fileName) const
{
    data::Database db;
    if (!db.open(path() + u"/"_s + fileName))
        qWarning("cannot open %s: %s", qPrintable(fileName), qPrintable(db.errorText()));
    return db;
}

void DataFolder::exec(const QString &sql, const QVariantList &values, const QString &fileName) const
{
    data::Database db = open(fileName);
    data::SqlStatement statement(sql);
    statement.values = values;
    // A failed statement ends the run with the SQL and the error; scalar below does no such check
    // and returns what db.scalar gives.
    if (!db.run(statement))
        qFatal("test statement failed: %s: %s", qPrintable(sql), qPrintable(db.errorText()));
}

QVariant DataFolder::scalar(const QString &sql, const QVariantList &values,
                            const QString &fileName) const
{
    data::Database db = open(fileName);
    data::SqlStatement statement(sql);
    statement.values = values;
    return db.scalar(statement);
}

void DataFolder::addStreets(const QStringList &names) const
{
    // One statement and connection per name, each through exec, so a failing name stops the run.
    for (const QString &name : names)
        exec(u"INSERT INTO StreetList (StreetName) VALUES (?)"_s, {name}, u"Streets.MDB"_s);
}

ScriptedDialogs::ScriptedDialogs()
{
    ui::script::enable();
    ui::script::clear();
}

ScriptedDialogs::~ScriptedDialogs()
{
    ui::script::disable();
}

QString ScriptedDialogs::problems() const
{
    return boxProblems();
}

bool ScriptedDialogs::verify() const
{
    return problems().isEmpty();
}

QString boxProblems()
{
    QStringList lines;
    const QStringList unexpected = ui::script::unexpected();
    for (const QString &box : unexpected)
        lines << u"box without a queued answer: "_s + box;
    // Answers queued but never taken count as a problem just as boxes that found none, e.g. "2
    // queued answer(s) never used".
    if (ui::script::pendingAnswers() > 0)
        lines << u"%1 queued answer(s) never used"_s.arg(ui::script::pendingAnswers());
    return lines.join(u'\n');
}

Fixture::Fixture(const QDateTime &now)
{
    start(now);
}

Fixture::~Fixture()
{
    stop();
}

void Fixture::start(const QDateTime &now)
{
    // Stopping first lets start() be called again to reset the fixture with another time.
    stop();
    // Windows ask for other features' windows as in the program.
    installRequests();
    // The lists keep the clerk's last search in the user's settings: a test
    // gets settings of its own, empty, never those of whoever runs it (nor
    // those of a test running beside it).
    static QTemporaryDir settingsHome;
    // The settings folder and the redirection are static, so they happen once per process; the
    // KORVA settings are then cleared on every start.
    static const bool redirected = [] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
        return true;
    }();
    Q_UNUSED(redirected)
    QSettings(u"KORVA"_s, u"KORVA"_s).clear();
    MainMenu::registerFactory();
    Clock::set(now);
    playedSounds().clear();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_data = std::make_unique<DataFolder>();
    m_started = true;
}

void Fixture::stop()
{
    if (!m_started)
        return;
    // m_started is cleared first, so the destructor after an explicit stop() does nothing.
    m_started = false;
    // Windows are closed first, while the data folder and the scripted dialogs they may use are
    // still in place.
    windows::closeAll();
    ui::setMousePointer(ui::MousePointer::Default);
    m_data.reset();
    m_dialogs.reset();
    Clock::reset();
    setLogicalDpiOverride(std::nullopt);
}

namespace {

qint64 insertRow(const DataFolder &data, const QString &table, const QVariantMap &columns)
{
    data::Database db = data.open();
    data::SqlStatement insert(u"INSERT INTO "_s + table);
    // An empty map gives "INSERT INTO <table> DEFAULT VALUES", a row of defaults.
    if (columns.isEmpty()) {
        insert.add(u" DEFAULT VALUES"_s);
    } else {
        // keys() and iteration over the map both follow key order, so columns and bound values
        // line up; e.g. {Status: "Open", Street: 3} gives "(Status,Street) VALUES (" with "Open",
        // then 3 bound.
        insert.add(u" ("_s + columns.keys().join(u',') + u") VALUES ("_s);
        bool first = true;
        for (const QVariant &value : columns) {
            if (!first)
                insert.add(u","_s);
            first = false;
            insert.bind(value);
        }
        insert.add(u")"_s);
    }
    if (!db.run(insert))
        qFatal("insert failed: %s", qPrintable(db.errorText()));
    // last_insert_rowid() is read on the same connection, so it gives this insert's rowid.
    return db.scalar(data::SqlStatement(u"SELECT last_insert_rowid()"_s)).toLongLong();
}

} // namespace

qint64 addComplaint(const DataFolder &data, const QVariantMap &columns)
{
    return insertRow(data, u"Complaints"_s, columns);
}

qint64 addWorkOrder(const DataFolder &data, const QVariantMap &columns)
{
    return insertRow(data, u"WorkOrders"_s, columns);
}

QStringList rowsOf(data::Database &db, const QString &sql)
{
    QStringList rows;
    QSqlQuery query = db.exec(sql);
    while (query.next()) {
        QStringList values;
        // A NULL shows as the word NULL, so a row reads e.g. "12|NULL|Open".
        for (int i = 0; i < query.record().count(); ++i)
            values << (query.isNull(i) ? u"NULL"_s : query.value(i).toString());
        rows << values.join(u'|');
    }
    return rows;
}

ui::DataGrid *grid(QObject *window)
{
    return control<ui::DataGrid>(window, u"DBGrid1"_s);
}

int checkedOption(QObject *window, const QString &group)
{
    // Tries group(0), group(1), ... until a name is missing; with optAddress(1) checked it returns
    // 1, and -1 when none before the gap is checked.
    for (int i = 0;; ++i) {
        const auto *option = window->findChild<QAbstractButton *>(u"%1(%2)"_s.arg(group).arg(i));
        if (!option)
            return -1;
        if (option->isChecked())
            return i;
    }
}

bool click(QObject *window, const QString &buttonName)
{
    auto *button = window->findChild<QAbstractButton *>(buttonName);
    if (!button) {
        qWarning("button %s not found", qPrintable(buttonName));
        return false;
    }
    // A disabled or hidden button would not take a real click, so it is refused with a warning
    // instead.
    if (!button->isEnabled() || !button->isVisible()) {
        qWarning("button %s cannot be clicked (disabled or hidden)", qPrintable(buttonName));
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void fire(QTimer *timer)
{
    // Emits timeout at once on this thread, so connected slots run before fire returns, whatever
    // the interval and whether the timer is running.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

QString boxMismatch(const ui::script::Shown &shown, const ExpectedBox &expected)
{
    QStringList differences;
    const auto differ = [&differences](const char *what, const QString &actual,
                                       const QString &wanted) {
        if (actual != wanted)
            differences << u"%1: \"%2\", expected \"%3\""_s.arg(QLatin1StringView(what), actual,
                                                                wanted);
    };
    differ("title", shown.title, expected.title);
    differ("text", shown.text, expected.text);
    // Optional fields are compared only when the expected box sets them; values show as ints, e.g.
    // icon: "2", expected "3".
    if (expected.icon && shown.icon != *expected.icon)
        differ("icon", QString::number(int(shown.icon)), QString::number(int(*expected.icon)));
    if (expected.buttons && shown.buttons != *expected.buttons)
        differ("buttons", QString::number(int(shown.buttons)),
               QString::number(int(*expected.buttons)));
    if (expected.defaultButton && shown.defaultButton != *expected.defaultButton)
        differ("default button", QString::number(int(shown.defaultButton)),
               QString::number(int(*expected.defaultButton)));
    return differences.join(u'\n');
}

AdminRun runAdmin(const QStringList &arguments, const QString &workingDirectory)
{
    QProcess process;
    process.setProgram(qEnvironmentVariable("KORVA_PROGRAM_DIR") + u"/korva-admin"_s);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start();
    AdminRun run;
    // On a timeout or a crash the process is killed and waited for, and the run comes back
    // default-constructed, without output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        qWarning("korva-admin %s did not finish normally", qPrintable(arguments.join(u' ')));
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace korva::test

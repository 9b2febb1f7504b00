#pragma once

#include "data/clock.h"
#include "data/database.h"
#include "data/schema.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace korva::ui {
class DataGrid;
}

// Shared pieces of the test suite: a fresh data folder for each test, the
// scripted message boxes, a settable clock and small helpers to drive windows.
namespace korva::test {

// A temporary program folder holding new, empty KORVA.MDB and Streets.MDB
// (made with the same schema code as korva-admin). It becomes the program
// folder for the duration of the test; the folder goes away afterwards.
class DataFolder
{
public:
    explicit DataFolder(bool createDatabases = true);
    ~DataFolder();

    QString path() const { return m_dir.path(); }
    QString korva() const;
    QString streets() const;
    bool isValid() const { return m_ok; }

    // Opens a connection to one of the files (the caller owns it).
    data::Database open(const QString &fileName = QStringLiteral("KORVA.MDB")) const;
    // Runs a statement on a file; fails the test on error.
    void exec(const QString &sql, const QVariantList &values = {},
              const QString &fileName = QStringLiteral("KORVA.MDB")) const;
    QVariant scalar(const QString &sql, const QVariantList &values = {},
                    const QString &fileName = QStringLiteral("KORVA.MDB")) const;
    void addStreets(const QStringList &names) const;

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// Puts the ui layer in scripted mode for the life of the object and checks at
// the end that no box appeared without an answer and no answer was left over.
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    // Call at the end of a test: fails it on unexpected or unused answers.
    bool verify() const;
    QString problems() const;
};

// Everything one window test needs: data folder, scripted dialogs, a fixed
// clock (default: Wednesday 2026-03-11 10:30:00) and a clean set of shared
// values and windows afterwards.
class Fixture
{
public:
    static QDateTime defaultNow() { return QDateTime(QDate(2026, 3, 11), QTime(10, 30)); }

    // Starts at once and stops with the object.
    explicit Fixture(const QDateTime &now = defaultNow());
    // Starts only with start(): the fixture KORVA_TEST_FIXTURE gives a class,
    // started and stopped around each test function.
    enum Deferred { Later };
    explicit Fixture(Deferred) {}
    ~Fixture();
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;

    void start(const QDateTime &now = defaultNow());
    void stop();
    DataFolder &data() { return *m_data; }

private:
    bool m_started = false;
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// Every box shown had an answer queued, and every queued answer was used;
// otherwise what went wrong, one line each.
QString boxProblems();

// What a test expects of a message box it saw; what is left out (an empty
// optional) is not compared.
struct ExpectedBox {
    QString title;
    QString text;
    std::optional<ui::Icon> icon = {};
    std::optional<ui::Buttons> buttons = {};
    std::optional<ui::Answer> defaultButton = {};
};
// How the box differs from what was expected, a line each; empty when not.
QString boxMismatch(const ui::script::Shown &shown, const ExpectedBox &expected);

// Inserts a row with the given columns (the rest Null or default); returns its number.
qint64 addComplaint(const DataFolder &data, const QVariantMap &columns);
qint64 addWorkOrder(const DataFolder &data, const QVariantMap &columns);

// Finds a named child control; fails (returns nullptr) when it is missing.
template <class T> T *control(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("control %s not found", qPrintable(name));
    return found;
}

// A window's grid, "DBGrid1".
ui::DataGrid *grid(QObject *window);

// Which option of an indexed group is chosen ("optSort" for optSort(0),
// optSort(1), ...); -1 when none is.
int checkedOption(QObject *window, const QString &group);

// Every row a query returns, its values joined by '|' (NULL for a Null).
QStringList rowsOf(data::Database &db, const QString &sql);

// Clicks a named button of a window.
bool click(QObject *window, const QString &buttonName);

// Makes a timer fire now, as if its interval had passed.
void fire(QTimer *timer);

// A run of the built korva-admin: its exit code (-1 when it did not finish
// normally within two minutes) and what it printed.
struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;
};
AdminRun runAdmin(const QStringList &arguments, const QString &workingDirectory = {});

// Receives the files the program asks the system to open, in place of the
// desktop: QDesktopServices::setUrlHandler(u"file"_s, &opened, "open").
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

// What a test class without extra set-up runs around its fixture.
inline void noFixtureHook() {}

} // namespace korva::test

// Fails the test when the scripted dialogs saw a box without an answer or
// kept answers nobody asked for.
#define KORVA_VERIFY_DIALOGS(scripted)                                                             \
    QVERIFY2((scripted).verify(), qPrintable((scripted).problems()))

// Fails the test when a box shown differs from what is expected:
//     KORVA_COMPARE_BOX(ui::script::last(), u"Title"_s, u"Text"_s, ui::Icon::Question,
//                       ui::Buttons::YesNo, ui::Answer::No);
#define KORVA_COMPARE_BOX(shown, ...)                                                              \
    do {                                                                                           \
        const QString korvaBoxMismatch =                                                           \
            korva::test::boxMismatch((shown), korva::test::ExpectedBox{__VA_ARGS__});              \
        QVERIFY2(korvaBoxMismatch.isEmpty(), qPrintable(korvaBoxMismatch));                        \
    } while (false)

// Fails the test on a box without an answer or an answer nobody asked for.
#define KORVA_VERIFY_BOXES()                                                                       \
    QVERIFY2(korva::test::boxProblems().isEmpty(), qPrintable(korva::test::boxProblems()))

// Gives a window test class a fresh korva::test::Fixture for every test
// function, reached as `fixture`: init() starts it, cleanup() checks the
// message boxes (as KORVA_VERIFY_BOXES does) and stops it. Write it first in
// the class, after Q_OBJECT:
//
//     class TestCrews : public QObject
//     {
//         Q_OBJECT
//         KORVA_TEST_FIXTURE
//
//     private Q_SLOTS:
//         void addCrew();
//     };
#define KORVA_TEST_FIXTURE                                                                         \
    KORVA_TEST_FIXTURE_WITH(korva::test::noFixtureHook, korva::test::noFixtureHook)

// The same for a class that needs more around each test: setUp() runs after
// the fixture has started, tearDown() after it has stopped (both are plain
// private member functions of the class, not slots).
#define KORVA_TEST_FIXTURE_WITH(setUp, tearDown)                                                   \
private:                                                                                           \
    korva::test::Fixture fixture{korva::test::Fixture::Later};                                     \
private Q_SLOTS:                                                                                   \
    void init()                                                                                    \
    {                                                                                              \
        fixture.start();                                                                           \
        setUp();                                                                                   \
    }                                                                                              \
    void cleanup()                                                                                 \
    {                                                                                              \
        const QString boxProblems = korva::test::boxProblems();                                    \
        fixture.stop();                                                                            \
        tearDown();                                                                                \
        QVERIFY2(boxProblems.isEmpty(), qPrintable(boxProblems));                                  \
    }                                                                                              \
                                                                                                   \
private:

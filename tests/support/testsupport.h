#pragma once

#include "core/clock.h"
#include "data/database.h"
#include "data/schema.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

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
    explicit Fixture(const QDateTime &now = QDateTime(QDate(2026, 3, 11), QTime(10, 30)));
    ~Fixture();
    DataFolder &data() { return *m_data; }

private:
    std::unique_ptr<DataFolder> m_data;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// Finds a named child control; fails (returns nullptr) when it is missing.
template <class T> T *control(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("control %s not found", qPrintable(name));
    return found;
}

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

} // namespace korva::test

// Fails the test when the scripted dialogs saw a box without an answer or
// kept answers nobody asked for.
#define KORVA_VERIFY_DIALOGS(scripted)                                                             \
    QVERIFY2((scripted).verify(), qPrintable((scripted).problems()))

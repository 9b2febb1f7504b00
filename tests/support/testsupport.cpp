#include "testsupport.h"

#include "core/forms.h"
#include "core/frmsplash.h"
#include "core/shared.h"
#include "core/sounds.h"
#include "ui/window.h"

#include <QProcess>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::test {

DataFolder::DataFolder(bool createDatabases)
{
    data::Database::setBusyTimeoutMs(200);
    if (!m_dir.isValid())
        return;
    QString error;
    m_ok = !createDatabases || data::createEmptyDatabases(m_dir.path(), &error);
    if (!m_ok)
        qWarning("could not create the test databases: %s", qPrintable(error));
    setProgramFolderOverride(m_dir.path());
    shared().ProgramFolder = m_dir.path();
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
    QStringList lines;
    const QStringList unexpected = ui::script::unexpected();
    for (const QString &box : unexpected)
        lines << u"box without a queued answer: "_s + box;
    if (ui::script::pendingAnswers() > 0)
        lines << u"%1 queued answer(s) never used"_s.arg(ui::script::pendingAnswers());
    return lines.join(u'\n');
}

bool ScriptedDialogs::verify() const
{
    return problems().isEmpty();
}

Fixture::Fixture(const QDateTime &now)
{
    resetShared();
    Clock::set(now);
    playedSounds().clear();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_data = std::make_unique<DataFolder>();
}

Fixture::~Fixture()
{
    forms::closeAll();
    ui::setMousePointer(ui::MousePointer::Default);
    m_data.reset();
    m_dialogs.reset();
    Clock::reset();
    setLogicalDpiOverride(std::nullopt);
    resetShared();
}

bool click(QObject *window, const QString &buttonName)
{
    auto *button = window->findChild<QAbstractButton *>(buttonName);
    if (!button) {
        qWarning("button %s not found", qPrintable(buttonName));
        return false;
    }
    if (!button->isEnabled() || !button->isVisible()) {
        qWarning("button %s cannot be clicked (disabled or hidden)", qPrintable(buttonName));
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void fire(QTimer *timer)
{
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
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

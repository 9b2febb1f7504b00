#include "app/backupschedule.h"

#include "data/database.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace korva {

BackupSchedule::BackupSchedule(QObject *parent) : QObject(parent) {}

BackupSchedule::~BackupSchedule()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

QString BackupSchedule::failureText(const QString &reason)
{
    return u"The backup of the KORVA database files could not be made.\r\n\r\n"_s + reason +
           u"\r\n\r\nThe files in the data folder are as they were. Check the backup folder "
           "(is its disk plugged in, is there room on it?) or tell whoever looks after KORVA."_s;
}

bool BackupSchedule::makesBackups() const
{
    return !m_serverInUse && m_setting.when != data::BackupSetting::When::Never;
}

bool BackupSchedule::isRunning() const
{
    return m_thread != nullptr;
}

void BackupSchedule::start(const QString &dataFolder, const QDateTime &now)
{
    m_folder = dataFolder;
    m_serverInUse = data::officeServer().has_value();
    if (m_serverInUse)
        return;
    m_setting = data::backupSetting(dataFolder);
    if (!m_setting.problem.isEmpty()) {
        Q_EMIT failed(failureText(m_setting.problem));
        return;
    }
    if (m_setting.when != data::BackupSetting::When::Daily || m_thread)
        return;
    // The files are copied by connections of the thread's own; the clerk's
    // windows go on reading and saving meanwhile.
    auto result = std::make_shared<data::BackupResult>();
    const data::BackupSetting setting = m_setting;
    m_running = result;
    m_thread = QThread::create([result, setting, dataFolder, now] {
        if (data::hasBackupOn(setting.folder, now.date())) {
            result->ok = true;
            return;
        }
        *result = data::backupFiles(dataFolder, setting.folder, setting.keep, now,
                                    u"KORVA (the daily backup)"_s);
    });
    connect(m_thread, &QThread::finished, this, &BackupSchedule::finishBackground);
    m_thread->start(QThread::LowPriority);
}

void BackupSchedule::finishBackground()
{
    if (!m_thread)
        return; // already taken at exit
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    const std::shared_ptr<data::BackupResult> result = std::exchange(m_running, nullptr);
    if (result && !result->ok)
        Q_EMIT failed(failureText(result->error));
}

QString BackupSchedule::atExit(const QDateTime &now)
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        m_running.reset();
    }
    if (!makesBackups())
        return {};
    if (m_setting.when == data::BackupSetting::When::Daily &&
        data::hasBackupOn(m_setting.folder, now.date()))
        return {};
    const data::BackupResult result = data::backupFiles(
        m_folder, m_setting.folder, m_setting.keep, now,
        m_setting.when == data::BackupSetting::When::Daily ? u"KORVA (the daily backup, on exit)"_s
                                                           : u"KORVA (the backup on exit)"_s);
    return result.ok ? QString() : failureText(result.error);
}

} // namespace korva

#pragma once

#include "data/backup.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace korva {

// The backups KORVA makes of its own files, as the office's setting asks
// (korva.ini [Backup] in the data folder, see data::backupSetting): daily, at
// most once a day (at start, in the background, so the clerk works on; or on
// exit when none was made that day), or on every exit. With an office's
// server there are none: the server's database is backed up on the server.
class BackupSchedule : public QObject
{
    Q_OBJECT
public:
    explicit BackupSchedule(QObject *parent = nullptr);
    // Waits for a backup still running.
    ~BackupSchedule() override;

    // Reads the setting of the data folder and, for a daily backup not yet
    // made today, starts it in the background. A wrong setting is reported
    // through failed().
    void start(const QString &dataFolder, const QDateTime &now);
    // On exit: waits for a backup still running, then makes the one the
    // setting asks for now. The failure to tell, or empty.
    QString atExit(const QDateTime &now);

    // Whether backups are made (the Friday reminder is then not needed).
    bool makesBackups() const;
    bool isRunning() const;

    // The clerk's message for a backup that could not be made.
    static QString failureText(const QString &reason);

Q_SIGNALS:
    // A backup in the background failed (or the setting is wrong): what to tell.
    void failed(const QString &message);

private:
    void finishBackground();

    QString m_folder;
    data::BackupSetting m_setting;
    bool m_serverInUse = false;
    QThread *m_thread = nullptr;
    std::shared_ptr<data::BackupResult> m_running;
};

} // namespace korva

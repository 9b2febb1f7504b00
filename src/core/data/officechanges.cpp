#include "data/officechanges.h"

#include "data/serverschema.h"

#include <QCoreApplication>
#include <QSqlDriver>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// How soon a dropped listening connection is noticed and opened again.
constexpr int kCheckMs = 3000;

} // namespace

OfficeChanges *OfficeChanges::instance()
{
    static OfficeChanges *changes = nullptr;
    if (!changes) {
        changes = new OfficeChanges;
        // Gone with the application, before the connections close.
        changes->setParent(QCoreApplication::instance());
    }
    // Listening follows the office's server: a new choice (tests make one per
    // case) is listened to from then on.
    const std::optional<ServerAddress> &server = officeServer();
    const QString url = server ? server->url() : QString();
    if (url != changes->m_url || !changes->isListening())
        changes->listen();
    return changes;
}

OfficeChanges::OfficeChanges()
{
    m_check.setInterval(kCheckMs);
    connect(&m_check, &QTimer::timeout, this, &OfficeChanges::checkConnection);
}

void OfficeChanges::checkConnection()
{
    if (m_url.isEmpty() || (m_db.isOpen() && !m_db.connectionLost()))
        return;
    listen();
    if (!isListening())
        return;
    for (const QString &table : serverTables())
        Q_EMIT tableChanged(table.toLower());
}

void OfficeChanges::listen()
{
    if (m_db.isOpen()) {
        m_db.sql().driver()->disconnect(this);
        m_db.close();
    }
    m_error.clear();
    const std::optional<ServerAddress> &server = officeServer();
    m_url = server ? server->url() : QString();
    if (!server) {
        m_check.stop();
        return;
    }
    m_check.start();
    if (!m_db.openServer(*server)) {
        m_error = m_db.errorText();
        return;
    }
    QSqlDriver *driver = m_db.sql().driver();
    if (!driver->subscribeToNotification(QString::fromLatin1(kChannel))) {
        m_error = u"The server's announcements of other desks' saves cannot be received."_s;
        m_db.close();
        return;
    }
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString &, QSqlDriver::NotificationSource, const QVariant &payload) {
                Q_EMIT tableChanged(payload.toString().toLower());
            });
}

} // namespace korva::data

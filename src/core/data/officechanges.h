#pragma once

#include "data/database.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace korva::data {

// Saves made at any desk of an office on a server, as they are committed: the
// server's tables announce every change of their rows (a trigger sends
// NOTIFY korva_changes with the table's name), and one connection of the
// program listens. Open lists search again when their table changed. Without
// a server nothing is announced: a list sees other programs' saves when it
// searches again. A listening connection the server dropped (a restart) is
// opened again within seconds, and every table counts as changed then, since
// what was announced meanwhile was missed.
class OfficeChanges : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kChannel = "korva_changes";

    // The program's listener; it starts listening the first time it is asked
    // for while an office server is chosen.
    static OfficeChanges *instance();

    bool isListening() const { return m_db.isOpen(); }
    QString errorText() const { return m_error; }

Q_SIGNALS:
    // A committed change of a table's rows (its name in lower case).
    void tableChanged(const QString &table);

private:
    OfficeChanges();
    void listen();
    void checkConnection();

    Database m_db;
    QTimer m_check;
    QString m_url; // the server listened to
    QString m_error;
};

} // namespace korva::data

#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace korva::data {

// Where an office's shared database lives: a PostgreSQL server named by a
// libpq connection URL, e.g. "postgresql://clerk@db.town.local:5432/korva" or
// "postgresql:///korva?host=/run/postgresql".
//
// An address never holds a password: one in the URL is refused, so that it
// is not left in a settings file or in the list of running programs. libpq
// finds it in its password file (~/.pgpass, or PGPASSFILE) or in PGPASSWORD.
class ServerAddress
{
public:
    // The address of a URL; nullopt with *error saying what is wrong.
    static std::optional<ServerAddress> parse(const QString &url, QString *error);

    QString host() const { return m_host; }         // a name, an address or a socket folder
    int port() const { return m_port; }             // -1: libpq's default
    QString database() const { return m_database; } // empty: libpq's default (the user's name)
    QString user() const { return m_user; }         // empty: libpq's default (the login name)
    // The further connection parameters (sslmode=require, ...), in order.
    QList<QPair<QString, QString>> options() const { return m_options; }

    // The user and the server libpq will try, for messages: the address's own,
    // else what the environment (PGUSER, PGHOST, PGPORT) or libpq's defaults give.
    QString effectiveUser() const;
    QString effectiveServer() const;
    // The URL as given, for messages and the version line.
    QString url() const { return m_url; }

private:
    QString m_url;
    QString m_host;
    int m_port = -1;
    QString m_database;
    QString m_user;
    QList<QPair<QString, QString>> m_options;
};

// The server an office's programs use: `--server URL` when given (an empty
// string when not), else the URL under [Server] in the folder's korva.ini,
// else none (the files in the folder). nullopt with *error when the URL there
// is wrong; an engaged but empty optional means "no server".
struct ServerChoice {
    std::optional<ServerAddress> server; // none: the SQLite files
    QString source;                      // "--server" or the settings file's path
};
std::optional<ServerChoice> chooseServer(const QString &commandLineUrl, const QString &folder,
                                         QString *error);

// The settings file beside the program that may name the server.
QString settingsPath(const QString &folder);

} // namespace korva::data

#include "data/serveraddress.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace korva::data {

namespace {

// The parameters an office may need; anything else is refused rather than
// passed on unread.
const QStringList kKnownOptions = {
    u"sslmode"_s,          u"sslrootcert"_s,     u"sslcert"_s,
    u"sslkey"_s,           u"sslcrl"_s,          u"connect_timeout"_s,
    u"application_name"_s, u"passfile"_s,        u"target_session_attrs"_s,
    u"keepalives"_s,       u"keepalives_idle"_s, u"options"_s,
};

// Connection parameters reach libpq as "key=value" words: a value may not
// carry what would end or quote the word.
bool plainValue(const QString &value)
{
    for (const QChar c : value) {
        if (c.isSpace() || c == u';' || c == u'\'' || c == u'\\' || c == u'"')
            return false;
    }
    return true;
}

// Whether the server options set one of KORVA's own settings ("-ckorva.audit=off",
// "--korva.via=scan"): what the audit trail records is not a desk's choice.
bool setsKorvaSetting(const QString &options)
{
    QString setting = options;
    if (setting.startsWith(u"-c"_s) || setting.startsWith(u"--"_s))
        setting = setting.mid(2);
    return setting.section(u'=', 0, 0).trimmed().startsWith(u"korva."_s, Qt::CaseInsensitive);
}

// The operating system's name of the user running the program, which libpq
// takes when neither the address nor PGUSER names one.
QString loginName()
{
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

std::optional<ServerAddress> ServerAddress::parse(const QString &text, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"postgresql"_s && url.scheme() != u"postgres"_s))
        // The text itself is not repeated: it may hold a password.
        return fail(u"What was given is not a server address: it must look like "
                    "postgresql://user@host:5432/database."_s);
    const QString noPassword =
        u"The server address must not hold a password. Put the password in the PostgreSQL "
        "password file (~/.pgpass) or in PGPASSWORD instead."_s;
    if (url.userInfo().contains(u':'))
        return fail(noPassword);

    ServerAddress address;
    address.m_url = trimmed;
    address.m_host = url.host();
    address.m_port = url.port(-1);
    address.m_user = url.userName();
    address.m_database = url.path().mid(1);
    if (address.m_database.contains(u'/'))
        return fail(u"\"%1\" names more than one database."_s.arg(address.m_database));
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!plainValue(value))
            return fail(u"The server address's %1 may not contain blanks, quotes, "
                        "backslashes or semicolons."_s.arg(key));
        if (key == u"password"_s)
            return fail(noPassword);
        if (key == u"host"_s) {
            address.m_host = value;
        } else if (key == u"port"_s) {
            bool ok = false;
            address.m_port = value.toInt(&ok);
            if (!ok || address.m_port < 1 || address.m_port > 65535)
                return fail(u"The server address's port \"%1\" is not a port number."_s.arg(value));
        } else if (key == u"user"_s) {
            address.m_user = value;
        } else if (key == u"dbname"_s) {
            address.m_database = value;
        } else if (key == u"options"_s && setsKorvaSetting(value)) {
            return fail(u"The server address's options may not set KORVA's own settings (%1): "
                        "what the audit trail records is decided on the server."_s.arg(
                            value.section(u'=', 0, 0)));
        } else if (kKnownOptions.contains(key)) {
            address.m_options.append({key, value});
        } else {
            return fail(u"The server address has a parameter KORVA does not know: %1."_s.arg(key));
        }
    }
    for (const QString &part : {address.m_host, address.m_user, address.m_database}) {
        if (!plainValue(part))
            return fail(u"The server address's host, user and database may not contain "
                        "blanks, quotes, backslashes or semicolons."_s);
    }
    return address;
}

QString ServerAddress::effectiveUser() const
{
    if (!m_user.isEmpty())
        return m_user;
    if (const QString fromEnvironment = qEnvironmentVariable("PGUSER"); !fromEnvironment.isEmpty())
        return fromEnvironment;
    return loginName();
}

QString ServerAddress::effectiveServer() const
{
    QString host = m_host;
    if (host.isEmpty())
        host = qEnvironmentVariable("PGHOST");
    if (host.isEmpty())
        host = u"/var/run/postgresql"_s; // libpq's default socket folder on Debian
    int port = m_port;
    if (port < 0)
        port = qEnvironmentVariableIntValue("PGPORT");
    if (port <= 0)
        port = 5432;
    const QString database = m_database.isEmpty() ? effectiveUser() : m_database;
    if (host.startsWith(u'/'))
        return u"the socket in %1 (port %2), database %3"_s.arg(host).arg(port).arg(database);
    return u"%1:%2, database %3"_s.arg(host).arg(port).arg(database);
}

QString settingsPath(const QString &folder)
{
    return folder + u"/korva.ini"_s;
}

std::optional<ServerChoice> chooseServer(const QString &commandLineUrl, const QString &folder,
                                         QString *error)
{
    ServerChoice choice;
    QString url = commandLineUrl.trimmed();
    choice.source = u"--server"_s;
    if (url.isEmpty()) {
        const QString path = settingsPath(folder);
        if (!QFileInfo::exists(path))
            return choice;
        const QSettings settings(path, QSettings::IniFormat);
        url = settings.value(u"Server/URL"_s).toString().trimmed();
        choice.source = path;
        if (url.isEmpty())
            return choice;
    }
    QString why;
    choice.server = ServerAddress::parse(url, &why);
    if (!choice.server) {
        if (error)
            *error = choice.source == u"--server"_s ? why : u"%1 (in %2)"_s.arg(why, choice.source);
        return std::nullopt;
    }
    return choice;
}

} // namespace korva::data

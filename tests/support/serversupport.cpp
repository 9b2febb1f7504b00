#include "serversupport.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

QAtomicInt g_made;

QString baseUrl()
{
    return qEnvironmentVariable("KORVA_TEST_SERVER");
}

// The base URL with another database in it.
QString withDatabase(const QString &base, const QString &database)
{
    QUrl url(base);
    url.setPath(u"/"_s + database);
    QUrlQuery query(url);
    query.removeAllQueryItems(u"dbname"_s);
    url.setQuery(query);
    return url.toString();
}

bool connectTo(const QString &url, data::Database &db, QString *error)
{
    QString why;
    const auto address = data::ServerAddress::parse(url, &why);
    if (!address) {
        *error = why;
        return false;
    }
    if (!db.openServer(*address)) {
        *error = db.errorText();
        return false;
    }
    return true;
}

} // namespace

bool ServerDatabase::serverGiven()
{
    return !baseUrl().isEmpty();
}

QString ServerDatabase::skipReason()
{
    return u"No PostgreSQL server for this run: KORVA_TEST_SERVER is not set "
           "(scripts/test.sh starts one)."_s;
}

ServerDatabase::ServerDatabase()
{
    if (!serverGiven())
        return;
    // Names are made here, never taken from outside: safe to write into the
    // statements that cannot bind them.
    m_name = u"korva_t_%1_%2"_s.arg(QCoreApplication::applicationPid())
                 .arg(g_made.fetchAndAddRelaxed(1));
    data::Database admin;
    if (!connectTo(baseUrl(), admin, &m_error))
        return;
    admin.run(u"DROP DATABASE IF EXISTS "_s + m_name);
    if (!admin.run(u"CREATE DATABASE "_s + m_name)) {
        m_error = admin.errorText();
        return;
    }
    m_url = withDatabase(baseUrl(), m_name);
}

ServerDatabase::~ServerDatabase()
{
    if (m_url.isEmpty())
        return;
    data::Database admin;
    QString error;
    if (connectTo(baseUrl(), admin, &error))
        admin.run(u"DROP DATABASE IF EXISTS "_s + m_name + u" WITH (FORCE)"_s);
}

data::Database ServerDatabase::open() const
{
    data::Database db;
    QString error;
    if (!connectTo(m_url, db, &error))
        qWarning("%s", qPrintable(error));
    return db;
}

} // namespace korva::test

#include "inventory/configstore.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::inventory {

namespace {

data::SqlStatement insertRow(const QString &folder)
{
    data::SqlStatement insert(u"INSERT INTO Config (PELO_Location) VALUES ("_s);
    insert.bind(folder).add(u")"_s);
    return insert;
}

} // namespace

data::Result ConfigStore::readFolder(std::optional<QString> *folder)
{
    *folder = std::nullopt;
    QSqlQuery config = m_korva.exec(data::SqlStatement(u"SELECT PELO_Location FROM Config"_s));
    if (!config.isActive())
        return data::Result::failure(m_korva.errorText());
    if (config.next())
        *folder = config.value(0).toString();
    return data::Result::success();
}

data::Result ConfigStore::readOrCreate(const QString &defaultFolder, QVariant *rowId,
                                       QString *folder)
{
    const data::SqlStatement select(u"SELECT ID,PELO_Location FROM Config"_s);
    QSqlQuery config = m_korva.exec(select);
    if (!config.isActive())
        return data::Result::failure(m_korva.errorText());
    if (!config.next()) {
        config.finish();
        if (!m_korva.run(insertRow(defaultFolder)))
            return data::Result::failure(m_korva.errorText());
        config = m_korva.exec(select);
        if (!config.isActive() || !config.next())
            return data::Result::failure(m_korva.errorText());
    }
    *rowId = config.value(0);
    *folder = config.value(1).toString();
    return data::Result::success();
}

data::Result ConfigStore::writeFolder(const QVariant &rowId, const QString &folder)
{
    data::SqlStatement update(u"UPDATE Config SET PELO_Location="_s);
    update.bind(folder).add(u" WHERE ID="_s).bind(rowId);
    QSqlQuery updated = m_korva.exec(update);
    bool saved = updated.isActive();
    if (saved && updated.numRowsAffected() == 0)
        saved = m_korva.run(insertRow(folder));
    updated.finish();
    return saved ? data::Result::success() : data::Result::failure(m_korva.errorText());
}

} // namespace korva::inventory

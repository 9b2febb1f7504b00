#include "inventory/configstore.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace korva::inventory {

namespace {

data::SqlStatement insertRow(const QString &folder)
{
    data::SqlStatement insert(u"INSERT INTO Config ("_s + configColumn::peloLocation +
                              u") VALUES ("_s);
    insert.bind(folder).add(u")"_s);
    return insert;
}

} // namespace

data::Result ConfigStore::readFolder(std::optional<QString> *folder)
{
    *folder = std::nullopt;
    QSqlQuery config = m_korva.exec(
        data::SqlStatement(u"SELECT "_s + configColumn::peloLocation + u" FROM Config"_s));
    if (!config.isActive())
        return data::Result::failure(m_korva.errorText());
    if (config.next())
        *folder = config.value(0).toString();
    return data::Result::success();
}

data::Result ConfigStore::readOrCreate(const QString &defaultFolder, FolderSetting *setting)
{
    const data::SqlStatement select(u"SELECT "_s + configColumn::id + u","_s +
                                    configColumn::peloLocation + u" FROM Config"_s);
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
    setting->id = config.value(0).toLongLong();
    setting->folder = config.value(1).toString();
    return data::Result::success();
}

data::Result ConfigStore::writeFolder(qint64 rowId, const QString &folder)
{
    data::SqlStatement update(u"UPDATE Config SET "_s + configColumn::peloLocation + u"="_s);
    update.bind(folder).add(u" WHERE "_s + configColumn::id + u"="_s).bind(rowId);
    QSqlQuery updated = m_korva.exec(update);
    bool saved = updated.isActive();
    if (saved && updated.numRowsAffected() == 0)
        saved = m_korva.run(insertRow(folder));
    updated.finish();
    return saved ? data::Result::success() : data::Result::failure(m_korva.errorText());
}

} // namespace korva::inventory

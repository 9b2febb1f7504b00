#include "workorders/crewstore.h"

#include "data/recordsource.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace korva::workorders {

data::SqlStatement CrewStore::list()
{
    return data::SqlStatement(u"SELECT * from Crews ORDER BY Code ASC"_s);
}

data::Result CrewStore::isOnFile(qint64 code, bool *onFile)
{
    *onFile = false;
    data::SqlStatement count(u"SELECT COUNT(*) from Crews WHERE Code = "_s);
    count.bind(code);
    const QVariant found = m_korva.scalar(count);
    if (!found.isValid())
        return data::Result::failure(m_korva.errorText());
    *onFile = found.toLongLong() != 0;
    return data::Result::success();
}

data::Result CrewStore::remove(qint64 code)
{
    data::SqlStatement remove(u"DELETE FROM Crews WHERE Code="_s);
    remove.bind(code);
    if (!m_korva.run(remove))
        return data::Result::failure(m_korva.errorText());
    return data::Result::success();
}

data::Result CrewStore::workOrders(qint64 code, CrewWorkOrders *count)
{
    *count = {};
    data::SqlStatement counts(u"SELECT COUNT(*),COALESCE(SUM(CASE WHEN NOT Completed THEN 1 "
                              "ELSE 0 END),0) FROM WorkOrders WHERE CrewCode="_s);
    counts.bind(code);
    QSqlQuery row = m_korva.exec(counts);
    if (!row.isActive() || !row.next())
        return data::Result::failure(m_korva.errorText());
    count->all = row.value(0).toLongLong();
    count->open = row.value(1).toLongLong();
    return data::Result::success();
}

std::unique_ptr<data::RecordSource> CrewStore::editorSource()
{
    return std::make_unique<data::RecordSource>(&m_korva, u"Crews"_s, crewColumn::code);
}

bool CrewStore::openCrew(data::RecordSource &source, qint64 code)
{
    return source.openKey(code);
}

data::Result CrewStore::save(data::RecordSource &source)
{
    if (!source.update())
        return data::Result::failure(source.errorText());
    return data::Result::success();
}

} // namespace korva::workorders

#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>
#include <memory>

namespace korva::data {
class RecordSource;
}

// The columns of the Crews table, named once.
namespace korva::workorders::crewColumn {
inline const QString code = QStringLiteral("Code");
inline const QString description = QStringLiteral("Description");
} // namespace korva::workorders::crewColumn

namespace korva::workorders {

// The work orders assigned to a crew: in all, and not completed.
struct CrewWorkOrders {
    qint64 all = 0;
    qint64 open = 0;
};

// Every statement about the crews of KORVA.MDB (the crew list), over a
// connection the caller owns. Failures come back as data::Result with the
// engine's reason.
class CrewStore
{
public:
    explicit CrewStore(data::Database &korva) : m_korva(korva) {}

    // Every crew, in code order (the list's grid runs it).
    static data::SqlStatement list();
    // Whether a crew has the code.
    data::Result isOnFile(qint64 code, bool *onFile);
    data::Result remove(qint64 code);
    // How many work orders have the crew's code as their CrewCode.
    data::Result workOrders(qint64 code, CrewWorkOrders *count);

    // The edit panel's record source on the Crews table, not opened yet;
    // its key is the crew's code.
    std::unique_ptr<data::RecordSource> editorSource();
    // Opens it on one crew (no row when none has the code). False on a read
    // error, which the source's errorText() names.
    static bool openCrew(data::RecordSource &source, qint64 code);
    // Stores the new crew or the changed columns of the crew.
    static data::Result save(data::RecordSource &source);

private:
    data::Database &m_korva;
};

} // namespace korva::workorders

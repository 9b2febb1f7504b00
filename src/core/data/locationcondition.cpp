#include "data/locationcondition.h"

#include "data/values.h"

using namespace Qt::StringLiterals;

namespace korva {

bool locationNeedsStreet(const LocationChoice &choice)
{
    return choice.extent == AddressExtent::AddressRange && choice.street.trimmed().isEmpty();
}

std::optional<data::SqlStatement> buildLocationStatement(const QString &head,
                                                         const LocationChoice &choice,
                                                         const data::SqlStatement &rest,
                                                         const LocationColumns &columns)
{
    if (locationNeedsStreet(choice))
        return std::nullopt;
    // A null text would bind as Null, which equals nothing: an empty street
    // must match the rows whose street is empty.
    const QString street = choice.street.isNull() ? QString(0, QChar()) : choice.street;
    data::SqlStatement statement(head);
    switch (choice.extent) {
    case AddressExtent::AllStreets: break;
    case AddressExtent::SelectedStreet:
        statement.add(u" "_s + columns.street + u" ="_s).bind(street).add(u" AND "_s);
        break;
    case AddressExtent::AddressRange:
        statement.add(u" "_s + columns.street + u" ="_s).bind(street);
        statement.add(u" AND val("_s + columns.number + u")>="_s).bind(data::val(choice.rangeLow));
        statement.add(u" AND val("_s + columns.number + u") <="_s)
            .bind(data::val(choice.rangeHigh));
        statement.add(u" AND "_s);
        break;
    }
    statement.append(rest);
    return statement;
}

} // namespace korva

#pragma once

#include "data/sqlstatement.h"

#include <QString>
#include <optional>

namespace korva {

// The three extents of the street and address filter, by option index.
enum class AddressExtent {
    AllStreets = 0,     // "All "
    SelectedStreet = 1, // "All for Selected Street"
    AddressRange = 2,   // "Address Range for Street"
};

// What the filter's controls hold, as typed: the street untrimmed, the range
// boxes as text (read with val() when the condition is built).
struct LocationChoice {
    AddressExtent extent = AddressExtent::SelectedStreet;
    QString street;
    QString rangeLow;
    QString rangeHigh;
};

// The columns the location part compares: the street name and the house
// number (the inventory names them differently).
struct LocationColumns {
    QString street = QStringLiteral("Street");
    QString number = QStringLiteral("Address_Num");
};

// Head + location part + rest, with every value bound:
//   all streets       head rest
//   selected street   head " Street =" ? " AND " rest
//   address range     head " Street =" ? " AND val(Address_Num)>=" ? " AND val(Address_Num) <=" ? "
//   AND " rest
// head ends in "WHERE"; rest begins with a blank. The street is bound exactly
// as typed (not trimmed), so an empty street matches only rows whose street is
// empty; the range bounds are the val() of the boxes. Gives nothing for an
// address range whose street is blank after trimming: the caller says
// "Please Select a Street" and runs no query.
std::optional<data::SqlStatement> buildLocationStatement(const QString &head,
                                                         const LocationChoice &choice,
                                                         const data::SqlStatement &rest,
                                                         const LocationColumns &columns = {});

// True when the choice cannot be built (an address range without a street).
bool locationNeedsStreet(const LocationChoice &choice);

} // namespace korva

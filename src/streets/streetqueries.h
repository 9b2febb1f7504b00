#pragma once

#include "data/sqlstatement.h"

// The statements of the street list on StreetList of Streets.MDB.
namespace korva::streets {

// Every street whose name begins with the text (any case), alphabetically, with
// its ID. The text is a plain prefix: "%" and "_" in it match only themselves.
// An empty text gives every street.
data::SqlStatement matchingStreets(const QString &prefix);
// The rows holding exactly this name (any case).
data::SqlStatement findStreet(const QString &name);
data::SqlStatement insertStreet(const QString &name);
data::SqlStatement deleteStreet(qint64 id);

// The LIKE pattern of a prefix, escaped with "\".
QString likePrefixPattern(const QString &prefix);

} // namespace korva::streets

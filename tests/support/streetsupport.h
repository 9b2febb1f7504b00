#pragma once

#include "testsupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korva {
class StreetList;
namespace ui {
class DataGrid;
}
} // namespace korva

// Helpers shared by the street tests: the CSV files of tests/fixtures/streets
// and what importing them comes to, and reading the street list back.
namespace korva::test {

// A file of tests/fixtures/streets.
QString streetFixture(const QString &name);

// Each fixture file imported into a street list that already holds some
// names, one data row each: the columns onFile (QStringList), file (QString),
// imported (int) and stored (QStringList, StreetList in the order the rows
// were added). For the _data function of a test that imports them.
void streetFileRows();

// A name of 50 characters, the most StreetList keeps.
QString longStreetName();

// A file of 10,000 numbered streets (with a second column), the first one
// repeated on a last line.
QByteArray largeStreetFile();

// StreetList in the order the rows were added.
QStringList storedStreets(const DataFolder &data);

// Adds "STREET 0000" and on, in one transaction.
void addNumberedStreets(const DataFolder &data, int count);

// Makes Streets.MDB refuse one name, as a full disk or a damaged page would.
void refuseStreet(const DataFolder &data, const QString &name);

// Shows the street list and waits for its activation to list the streets.
StreetList *openStreetList();

// The names a street grid shows, every row fetched (none before its first query).
QStringList listedStreets(ui::DataGrid *grid);

} // namespace korva::test

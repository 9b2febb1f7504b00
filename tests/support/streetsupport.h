#pragma once

#include "testsupport.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QRadioButton;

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

// The controls of a street filter, found by name in the window (or filter)
// that holds them: the search lists', the report options', the inventory
// search's. The drop-down "Combo2", the extent "optAddress(0..2)" (all
// streets, the selected street, a range of house numbers) and the range's
// boxes "txtAddRange(0..1)".
QComboBox *streetCombo(QObject *window);
QRadioButton *extentOption(QObject *window, int index);
QLineEdit *rangeEdit(QObject *window, int index);

// The columns of a table of a street window's controls: name (QString),
// caption (QString, of a button or label) and twipsRect (QRect, the place
// as designed, in twips).
void controlLayoutColumns();
// How the named control differs from its row of such a table (a missing
// control, its place, a button's or label's caption); empty when it does not.
QString controlLayoutMismatch(QObject *window, const QString &name, const QString &caption,
                              const QRect &twipsRect);

// The street list's "Matching===>" box and its grid.
QLineEdit *matchEdit(StreetList *list);
ui::DataGrid *streetGrid(StreetList *list);

// The names a street grid shows, every row fetched (none before its first query).
QStringList listedStreets(ui::DataGrid *grid);

} // namespace korva::test

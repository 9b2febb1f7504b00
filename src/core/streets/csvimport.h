#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Reading street names from CSV files and adding them to StreetList of
// Streets.MDB. Used by the import window and by korva-admin; no widgets here.
namespace korva::streets {

// The longest street name the list stores.
inline constexpr int kStreetNameLength = 50;

// A name cut to the length the list stores. A character written as two UTF-16
// units is never split in half.
QString storedStreetName(const QString &name);

// The text of a CSV file as spreadsheet programs save it. A byte-order mark
// (UTF-8 or UTF-16) is dropped and chooses the encoding; without one, bytes
// that are valid UTF-8 are read as UTF-8 and anything else as Windows-1252.
QString decodeCsv(const QByteArray &bytes);

// The lines of a text. CR LF, LF and a lone CR each end a line; a line end at
// the very end does not start another line.
QStringList csvLines(const QString &text);

// The first field of a line of a CSV file. A field that begins with a double
// quote is read as a spreadsheet writes it: up to the closing quote, "" being
// one quote and commas inside kept (what follows the closing quote, up to the
// next comma, is kept too). Otherwise, and when the closing quote is missing,
// it is the text before the first comma, quote characters and all.
QString firstCsvField(const QString &line);

// The street name that one line of a CSV file gives: its first field in
// capitals, without apostrophes, without blanks, control characters or
// characters that show nothing (a byte-order mark, zero-width spaces, direction
// marks) at either end, cut to the stored length. Empty when nothing visible
// is left: such a line is skipped like an empty one.
QString streetNameFromLine(const QString &line);

// Whether the line is a column heading (StreetName, Street Name, Street or
// Name, in any case, blanks around allowed, quoted or not). Such a first line
// is no street.
bool isColumnHeading(const QString &line);

struct ImportResult {
    bool ok = true;
    int imported = 0; // names added to StreetList and committed
    int lines = 0;    // lines read from the file
    QString error;    // why the import stopped, when !ok
};

// Told how many of the file's lines are done, now and then and at the end.
using ImportProgress = std::function<void(int done, int total)>;

// Adds every name of the CSV file that StreetList does not hold yet (compared
// without regard to case) to Streets.MDB in the folder, in one transaction.
// Empty names and a first line that is a column heading are skipped; a name
// repeated in the file is added once. When a
// failure stops the import part way, `imported` counts what was kept: the
// names before a line the street list refused, or none when the transaction
// could not be kept (the commit failed, or the engine undid it whole, as
// SQLite may on a full disk).
ImportResult importStreets(const QString &folder, const QString &csvPath,
                           const ImportProgress &progress = {});

// The messages that report an import, shared by the window and korva-admin.
QString importDoneText(int imported); // "12 street names imported"
QString importCancelledText();        // the file dialog was cancelled
QString importFailedText(const ImportResult &result);
inline const QString kImportDoneTitle = QStringLiteral("Done");
inline const QString kImportCancelledTitle = QStringLiteral("Cancelled");

} // namespace korva::streets

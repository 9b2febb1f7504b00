#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QString>
#include <optional>

class QIODevice;

// Complaints and work orders written out for other programs: CSV for
// spreadsheets, JSON, and the service-request shape of Open311 GeoReport v2.
// The rows are those of a list's or a report's statement, read forward once
// and written as they come, so a town's whole history never sits in memory.
namespace korva::reports {

enum class ExportFormat {
    Csv,     // RFC 4180, UTF-8 with a byte-order mark, CRLF, a header row
    Json,    // an array of objects keyed by column name, values typed
    Open311, // an array of GeoReport v2 service requests
};

enum class ExportKind { Complaints, WorkOrders };

// "csv", "json" or "open311"; nothing for another word.
std::optional<ExportFormat> exportFormatNamed(const QString &word);

// Runs `statement` (as the list or report built it, every value bound) on
// `korva` and writes every row to `out` in `format`. Dates come out in ISO
// 8601: "yyyy-MM-dd" at midnight, else "yyyy-MM-ddTHH:mm:ss"; Open311 adds
// the local zone's offset ("2026-03-11T09:30:00-05:00"). Yes/No columns are
// "Yes"/"No" in CSV and booleans in JSON. *rows gets the number written.
// On failure (the rows cannot be read, `out` takes a short write) the result
// says why; what was written already stays in `out`.
data::Result exportRecords(data::Database &korva, const data::SqlStatement &statement,
                           ExportKind kind, ExportFormat format, QIODevice &out,
                           qint64 *rows = nullptr);

// The same into a file, written beside it under a temporary name and renamed
// over it only when complete: a failure leaves no half-written file and the
// file that was there as it was.
data::Result exportRecordsToFile(data::Database &korva, const data::SqlStatement &statement,
                                 ExportKind kind, ExportFormat format, const QString &path,
                                 qint64 *rows = nullptr);

} // namespace korva::reports

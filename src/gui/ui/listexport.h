#pragma once

#include "data/database.h"
#include "reports/recordexport.h"

#include <QString>

namespace korva::ui {

// "Export...": asks where to write and in which format (the file type chosen
// in the dialog), then writes the rows of `statement`, the list as it shows
// them. `what` begins the offered name ("Complaints 2026-03-11.csv"); `title`
// is the list's caption, the title of its messages. A failure says so and
// leaves no half-written file.
void exportRows(data::Database &korva, const data::SqlStatement &statement,
                reports::ExportKind kind, const QString &what, const QString &title);

} // namespace korva::ui

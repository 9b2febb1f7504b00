#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace korva::data {
class Database;
struct SqlStatement;
} // namespace korva::data

namespace korva::ui {
class DatePicker;
}

// Pieces the report options windows share.
namespace korva::reports {

// The date range controls: the preset list ("combo1") above the two pickers
// ("dtPickerBegin", "dtPickerEnd") with "TO" ("Label3") between them, laid
// out in a frame (options above them, if any, are the caller's).
struct DateRange {
    QComboBox *presetCombo;
    ui::DatePicker *beginPicker;
    ui::DatePicker *endPicker;
};
DateRange addDateRange(QGroupBox *frame);
// The range the options windows start with: 1 January of this year to today.
void setYearToDate(ui::DatePicker *begin, ui::DatePicker *end);

// A button of the options windows.
QPushButton *optionsButton(const QString &name, const QString &caption, QWidget *parent);

// Whether a report's query finds a row. A query that cannot run is said in a
// box titled caption ("what" and the reason) and gives nothing.
std::optional<bool> queryFindsRow(data::Database &db, const data::SqlStatement &query,
                                  const QString &what, const QString &caption);

} // namespace korva::reports

#pragma once

#include "ui/form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace korva::ui {
class DatePicker;
}

namespace korva {

// The street summary's options: the date range only. "&Print Report" hides
// this window and opens the report window, which reads the dates from here;
// the window stays loaded and hidden with its dates while the report menu is
// back, and the menu shows it again as it was left.
class StreetSummaryOptions : public ui::Form
{
    Q_OBJECT
public:
    StreetSummaryOptions();

    QGroupBox *Frame1; // "Street Summary Report (Specify Date Range)"
    QComboBox *combo1;
    ui::DatePicker *dtPickerBegin;
    ui::DatePicker *dtPickerEnd;
    QLabel *Label3;
    QPushButton *cmdReport;
    QPushButton *cmdCancel;

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void onReportClicked();
};

} // namespace korva

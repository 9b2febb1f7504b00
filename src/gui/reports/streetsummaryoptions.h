#pragma once

#include "ui/form.h"

class QComboBox;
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

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void onReportClicked();

    QComboBox *m_presetCombo;      // "combo1", the date presets
    ui::DatePicker *m_beginPicker; // "dtPickerBegin"
    ui::DatePicker *m_endPicker;   // "dtPickerEnd"
    QPushButton *m_printButton;    // "cmdReport", "&Print Report"
    QPushButton *m_cancelButton;   // "cmdCancel"
};

} // namespace korva

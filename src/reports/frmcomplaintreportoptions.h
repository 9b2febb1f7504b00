#pragma once

#include "complaints/complaintquery.h"
#include "data/database.h"
#include "ui/form.h"

#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korva::ui {
class DatePicker;
}

namespace korva {

class StreetFilter;

// The complaint report's options: status, a date range on the creation or the
// last-update date, street or address range, and the order. "&Print Report"
// builds the query (Data1's record source) and opens the report window, which
// reads the query and the title settings from here while FromReportOptions
// is set. The window stays loaded, hidden, while the report is shown.
class frmComplaintReportOptions : public ui::Form
{
    Q_OBJECT
public:
    frmComplaintReportOptions();
    ~frmComplaintReportOptions() override;

    QGroupBox *Frame2;             // "Include Dates  "
    QList<QRadioButton *> optDate; // "Use Complaint CREATION Date", "Use Complaint LASTUPDATE date"
    QComboBox *combo1;             // the date presets
    ui::DatePicker *dtPickerBegin;
    ui::DatePicker *dtPickerEnd;
    QLabel *Label3; // "TO" between the dates

    StreetFilter *streetFilter;
    // The filter's controls, under the names the window gives them.
    QGroupBox *frameStreet;
    QComboBox *Combo2;
    QGroupBox *frameAddress;
    QList<QRadioButton *> optAddress;
    QList<QLineEdit *> txtAddRange;
    QLabel *Label1; // "TO" between the range boxes

    QGroupBox *Frame4; // "Sort By "
    QList<QRadioButton *>
        optSort;       // "Complaint #", "Date (most recent first)", "Street && Street Number"
    QGroupBox *Frame1; // "Include Status Codes "
    QList<QRadioButton *> optStatus; // "ALL", "ONLY OPEN (Code 0)", "ONLY "Needs WO" (Code 3)"
    QPushButton *cmdPrintReport;
    QPushButton *cmdExit;

    // Builds the report query from the options into Data1's record source.
    // An address range without a street says "Please Select a Street",
    // leaves the record source as it was and returns false.
    bool BuildComplaintQuery();
    // The criteria the controls hold now (also the report's title settings).
    complaints::ComplaintCriteria criteria() const;
    // Data1's record source: the query last built.
    data::SqlStatement recordSource() const { return m_recordSource; }

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void cmdPrintReport_Click();

    data::Database m_korva; // Data1's database
    data::SqlStatement m_recordSource;
};

} // namespace korva

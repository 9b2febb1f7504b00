#pragma once

#include "data/database.h"
#include "ui/form.h"
#include "workorders/workorderquery.h"

#include <QList>

class QCheckBox;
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

// The work-order report's options: street or address range, start-date
// range, completion, priority (it narrows the report only under "All ") and
// the order. The query (Data1's record source) is rebuilt at load, on every
// extent or order choice and on "&Print Report", which opens the report
// window; the report reads the query and the title settings from here while
// FromReportOptions is set.
class frmWOReportsOptions : public ui::Form
{
    Q_OBJECT
public:
    frmWOReportsOptions();
    ~frmWOReportsOptions() override;

    StreetFilter *streetFilter;
    // The filter's controls, under the names the window gives them.
    QGroupBox *frameAddress;
    QList<QRadioButton *> optAddress;
    QList<QLineEdit *> txtAddRange;
    QLabel *Label1; // "TO" between the range boxes
    QGroupBox *frameStreet;
    QComboBox *Combo2;

    QGroupBox *Frame2; // "Include Work Order Dates  (Start Date if multiple days)"
    QComboBox *combo1;
    ui::DatePicker *dtPickerBegin;
    ui::DatePicker *dtPickerEnd;
    QLabel *Label3;
    QCheckBox *chkCompleted;
    QLabel *Label2;         // "Priority"
    QComboBox *cmbPriority; // "** ALL **", then one entry per priority
    QGroupBox *Frame4;      // "Sort By "
    QList<QRadioButton *>
        optSort; // "Work Order #", "Start Date (most recent first)", "&Location", "Crew"
    QPushButton *cmdPrintReport;
    QPushButton *cmdExit;

    // Builds the report query into Data1's record source. An address range
    // without a street says "Please Select a Street", leaves the record
    // source as it was and returns false.
    bool BuildWorkOrderQuery();
    // The criteria the controls hold now (also the report's title settings).
    workorders::WorkOrderCriteria criteria() const;
    // Data1's record source: the query last built.
    data::SqlStatement recordSource() const { return m_recordSource; }

protected:
    void onLoad() override;
    void onUnload() override;

private:
    bool fillPriorities();
    void cmdPrintReport_Click();

    data::Database m_korva; // Data1's database
    data::SqlStatement m_recordSource;
};

} // namespace korva

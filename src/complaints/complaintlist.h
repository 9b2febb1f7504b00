#pragma once

#include "complaints/complaintquery.h"
#include "complaints/complaintstore.h"
#include "data/database.h"
#include "ui/form.h"

#include <QList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;

namespace korva::ui {
class DataGrid;
class DatePicker;
} // namespace korva::ui

namespace korva {

class ComplaintEditor;
class StreetFilter;

// The complaint search list: complaints by status, complaint date, street or
// address range, in one of three orders. Adding, viewing, deleting and
// re-classifying complaints start here; the editor and the status dialog work
// on the list's current row.
class ComplaintList : public ui::Form
{
    Q_OBJECT
public:
    ComplaintList();
    ~ComplaintList() override;

    QGroupBox *Frame1;
    QList<QRadioButton *> optStatus; // "ALL", "ONLY OPEN (Code 0)", "ONLY "Needs WO" (Code 3)"
    QGroupBox *Frame4;
    QList<QRadioButton *>
        optSort; // "Complaint #", "Date (most recent first)", "Street && Street Number"
    QGroupBox *Frame2;
    QComboBox *combo1;
    ui::DatePicker *dtPickerBegin;
    ui::DatePicker *dtPickerEnd;
    QLabel *Label3;

    StreetFilter *streetFilter;
    // The filter's controls, under the names the window gives them.
    QGroupBox *frameAddress;
    QList<QRadioButton *> optAddress;
    QList<QLineEdit *> txtAddRange;
    QLabel *Label1;
    QGroupBox *frameStreet;
    QComboBox *Combo2;
    QLabel *Label2;

    QPushButton *cmdSearch;
    ui::DataGrid *DBGrid1; // the list: Data1's rows
    QLabel *lblNoMatch;
    QLabel *Label5;
    QLabel *lblNumberFound;
    QLabel *lblClick;
    QFrame *frameButtons;
    QPushButton *cmdView;
    QPushButton *cmdAdd;
    QPushButton *cmdDelete;
    QPushButton *cmdPrint;
    QPushButton *cmdExit;

    // Builds the statement from the filters and runs it. An address range
    // without a street says so and leaves the list as it was.
    void SearchComplaints();
    // The criteria the controls hold now.
    complaints::ComplaintCriteria criteria() const;

    // Data1's Refresh: the last statement again, the first row current.
    void refreshData1();
    // Data1's "reload bound controls": the rows read again with the same row
    // current (the next one when it has gone).
    void reloadData1();

    // The number of complaints the last search found ("# Found").
    qint64 found() const { return m_found; }

    // The current row's Complaint_ID, or Null when the list is empty.
    QVariant currentComplaintId() const;
    // The window's connection to KORVA.MDB (the editor and the status dialog
    // share it).
    data::Database &korva() { return m_korva; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void showOutcome();
    ComplaintEditor *openEditor();
    void onAddClicked();
    void onViewClicked();
    void onDeleteClicked();
    void onGridRightClicked();
    void dateChanged();

    bool runData1();
    // Runs the count of the last search: "# Found" and the lowest number.
    data::Result countData1(QVariant *firstNumber);

    QStackedLayout *m_gridStack = nullptr;
    complaints::ComplaintCriteria m_counted; // what the last search counted
    qint64 m_found = 0;
    data::Database m_korva;
    complaints::ComplaintStore m_store{m_korva};
    bool m_loading = false;
    bool m_presetRunning = false;
};

} // namespace korva

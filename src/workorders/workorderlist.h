#pragma once

#include "data/database.h"
#include "ui/form.h"
#include "workorders/workorderquery.h"
#include "workorders/workorderstore.h"

#include <QList>

class QCheckBox;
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

class StreetFilter;

// The work-order search list: work orders by street or address range, start
// date, priority and completion, in one of four orders. From here the clerk
// views, deletes and flips work orders, selects rows to print as work orders,
// and prints the list as shown (the work-order report reads the query and the
// title settings from this window's controls).
class WorkOrderList : public ui::Form
{
    Q_OBJECT
public:
    WorkOrderList();
    ~WorkOrderList() override;

    StreetFilter *streetFilter;
    // The filter's controls, under the names the window gives them.
    QGroupBox *frameAddress;
    QList<QRadioButton *>
        optAddress; // "All ", "All for Selected Street", "Address Range for Street"
    QList<QLineEdit *> txtAddRange;
    QLabel *Label1; // "TO" between the range boxes
    QGroupBox *frameStreet;
    QComboBox *Combo2;

    QGroupBox *Frame2; // "Include Work Order Dates  (Start Date if multiple days)"
    QComboBox *combo1;
    ui::DatePicker *dtPickerBegin;
    ui::DatePicker *dtPickerEnd;
    QLabel *Label3;         // "TO" between the dates
    QLabel *Label2;         // "Priority"
    QComboBox *cmbPriority; // "** ALL **", then the priorities
    QCheckBox *chkCompleted;
    QGroupBox *Frame4; // "Sort By "
    QList<QRadioButton *>
        optSort; // "Work Order #", "Start Date (most recent first)", "&Location", "Crew"

    QPushButton *cmdSearch;
    ui::DataGrid *DBGrid1; // the list: Data1's rows
    QLabel *lblNoMatch;
    QLabel *lblClick;
    QFrame *frameButtons;
    QPushButton *cmdView;
    QPushButton *cmdDelete;
    QPushButton *cmdPrint;     // "Print List As Shown"
    QPushButton *cmdPrintOpen; // "&Print Selected WO's"
    QPushButton *cmdSelectAll;
    QPushButton *cmdExit;

    // Builds the statement from the filters and runs it. An address range
    // without a street says so and leaves the list as it was.
    void SearchWorkOrders();
    // The criteria the controls hold now.
    workorders::WorkOrderCriteria criteria() const;
    // The statement of the list as shown (empty before the first search).
    data::SqlStatement currentQuery() const;

    // Data1's "reload bound controls": the list read again with the same
    // filters, keeping the current row and the selected rows where they are
    // still listed.
    void reloadData1();

    // Of the current row: WO_Number (Null when the list is empty), Street,
    // Address_Num and ComplaintNumber. The work-order editor starts from them.
    QVariant currentWONumber() const;
    QVariant currentValue(const QString &field) const;

    // "&Print Selected WO's": hands the selected rows' numbers, in the order
    // they were selected, to the printed work order.
    void onPrintSelectedClicked();

    // The window's connection to KORVA.MDB.
    data::Database &korva() { return m_korva; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    // What the clerk had chosen in the list: the current row and the
    // selected rows in their order, by work-order number.
    struct GridState {
        QVariant current;
        int position = -1;
        QList<qint64> chosen;
        int lastChosenRow = -1;
    };
    GridState captureGrid() const;
    void releaseGrid();
    // Runs the list's query again and chooses the rows of the state again
    // where they are still listed.
    void restoreGrid(const GridState &state);
    void showOutcome();
    void onViewClicked();
    void onDeleteClicked();
    void onSelectAllClicked();
    void onPrintClicked();
    void onGridRightClicked();
    void fillPriorities();

    QStackedLayout *m_gridStack = nullptr;
    data::Database m_korva;
    workorders::WorkOrderStore m_store{m_korva};
    bool m_loading = false;
    bool m_firstActivation = false;
};

} // namespace korva

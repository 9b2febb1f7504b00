#pragma once

#include "ui/searchlist.h"
#include "workorders/workorderquery.h"
#include "workorders/workorderstore.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korva {

class WorkOrderFinder;

// The work-order search list: work orders by street or address range, start
// date, priority and completion, in one of four orders. From here the clerk
// views, deletes and flips work orders, selects rows to print as work orders,
// and prints the list as shown (the work-order report reads the query and the
// title settings from this window's controls).
class WorkOrderList : public ui::SearchList
{
    Q_OBJECT
public:
    WorkOrderList();
    ~WorkOrderList() override;

    // Frame2: "Include Work Order Dates  (Start Date if multiple days)"
    QLabel *Label2;         // "Priority"
    QComboBox *cmbPriority; // "** ALL **", then the priorities
    QLabel *lblCrew;        // "Crew"
    QComboBox *cmbCrew;     // "** ALL **", then the crews as "code - name"
    QCheckBox *chkCompleted;
    QCheckBox *chkOverdue; // only work orders past their estimated end
    // Frame4's optSort: "Work Order #", "Start Date (most recent first)", "&Location", "Crew"

    QPushButton *cmdPrintOpen; // "&Print Selected WO's"
    QPushButton *cmdSelectAll;
    // "Work Order #:": Enter opens that work order in the editor.
    WorkOrderFinder *findWO;
    QLineEdit *txtFindWO;

    // Builds the statement from the filters and runs it. An address range
    // without a street says so and leaves the list as it was.
    void SearchWorkOrders();
    // Chooses one crew's work orders (its code), or every crew's (none).
    void chooseCrew(const QVariant &code);
    // The criteria the controls hold now.
    workorders::WorkOrderCriteria criteria() const;
    // The statement of the list as shown (empty before the first search).
    data::SqlStatement currentQuery() const;

    // Data1's "reload bound controls": the list read again with the same
    // filters, keeping the current row and the selected rows where they are
    // still listed.
    void reloadData1();
    QString listedTable() const override { return QStringLiteral("workorders"); }
    reports::ExportKind exportKind() const override { return reports::ExportKind::WorkOrders; }
    QString exportName() const override { return QStringLiteral("Work Orders"); }
    void searchAgainKeepingPlace() override { reloadData1(); }

    // Of the current row: WO_Number (Null when the list is empty), Street,
    // Address_Num and ComplaintNumber. The work-order editor starts from them.
    QVariant currentWONumber() const;
    QVariant currentValue(const QString &field) const;

    // "&Print Selected WO's": hands the selected rows' numbers, in the order
    // they were selected, to the printed work order.
    void onPrintSelectedClicked();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // What the clerk had chosen in the list: the current row and the
    // selected rows in their order, by work-order number.
    struct GridState {
        QVariant current;
        int position = -1;
        QList<qint64> chosen;
        int lastChosenRow = -1;
    };
    void buildChoices();
    QGridLayout *filtersLayout();
    void connectControls();

    void search() override { SearchWorkOrders(); }
    void saveOwnFilters(ui::ListMemory &memory) const override;
    void restoreOwnFilters(const ui::ListMemory &memory) override;
    bool listsRows() const override;
    GridState captureGrid() const;
    void releaseGrid();
    // Runs the list's query again and chooses the rows of the state again
    // where they are still listed.
    void restoreGrid(const GridState &state);
    void showOutcome();
    void onViewClicked() override;
    void onDeleteClicked() override;
    void onSelectAllClicked();
    void printList() override;
    void onGridRightClicked() override;
    void fillPriorities();
    void readCodeNames();
    // The crew list of the filter, from the crews on file.
    void fillCrews(const QHash<QString, QString> &names);

    workorders::WorkOrderStore m_store{m_korva};
    bool m_firstActivation = false;
};

} // namespace korva

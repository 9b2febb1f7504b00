#pragma once

#include "ui/searchlist.h"
#include "workorders/workorderquery.h"
#include "workorders/workorderstore.h"

#include <QList>
#include <optional>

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

    // Builds the statement from the filters and runs it. An address range
    // without a street says so and leaves the list as it was.
    void searchWorkOrders();
    // Chooses one crew's work orders (its code), or every crew's (none).
    void chooseCrew(std::optional<qint64> code);
    // The dashboard's bar: every street in crew order, one crew's work orders
    // (none: every crew's) starting within the dates, the overdue only when
    // asked (else without the completed ones), any priority.
    void listCrewWorkOrders(std::optional<qint64> crew, bool overdueOnly, const QDate &from,
                            const QDate &to);
    // The criteria the controls hold now.
    workorders::WorkOrderCriteria criteria() const;
    // The statement of the list as shown (empty before the first search).
    data::SqlStatement currentQuery() const;

    // Data1's "reload bound controls": the list read again with the same
    // filters, keeping the current row and the selected rows where they are
    // still listed.
    void reloadKeepingPlace();
    QString listedTable() const override { return QStringLiteral("workorders"); }
    reports::ExportKind exportKind() const override { return reports::ExportKind::WorkOrders; }
    QString exportName() const override { return QStringLiteral("Work Orders"); }
    void searchAgainKeepingPlace() override { reloadKeepingPlace(); }

    // Of the current row: its work order's number (none when the list is
    // empty), and a column's value (workorders::column).
    std::optional<qint64> currentNumber() const;
    QVariant currentValue(const QString &column) const;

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
        std::optional<qint64> current;
        int position = -1;
        QList<qint64> chosen;
        int lastChosenRow = -1;
    };
    void buildChoices();
    QGridLayout *filtersLayout();
    void connectControls();

    void search() override { searchWorkOrders(); }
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

    // m_dateFrame: "Include Work Order Dates  (Start Date if multiple days)"
    QLabel *m_priorityCaption;  // "Priority"
    QComboBox *m_priorityCombo; // "** ALL **", then the priorities
    QLabel *m_crewCaption;      // "Crew"
    QComboBox *m_crewCombo;     // "** ALL **", then the crews as "code - name"
    QCheckBox *m_completedCheck;
    QCheckBox *m_overdueCheck; // only work orders past their estimated end
    // m_sortFrame's m_sortOptions: "Work Order #", "Start Date (most recent first)", "&Location",
    // "Crew"

    QPushButton *m_printSelectedButton; // "&Print Selected WO's"
    QPushButton *m_selectAllButton;
    // "Work Order #:": Enter opens that work order in the editor.
    WorkOrderFinder *m_finder;
    QLineEdit *m_findBox; // txtFindWO

    workorders::WorkOrderStore m_store{m_korva};
    bool m_firstActivation = false;
};

} // namespace korva

#pragma once

#include "complaints/complaintquery.h"
#include "complaints/complaintstore.h"
#include "ui/searchlist.h"

#include <QList>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korva {

class ComplaintEditor;

// The complaint search list: complaints by status, complaint date, street or
// address range, in one of three orders. Adding, viewing, deleting and
// re-classifying complaints start here; the editor and the status dialog work
// on the list's current row.
class ComplaintList : public ui::SearchList
{
    Q_OBJECT
public:
    ComplaintList();
    ~ComplaintList() override;

    QGroupBox *Frame1;
    QList<QRadioButton *> optStatus; // "ALL", "ONLY OPEN (Code 0)", "ONLY "Needs WO" (Code 3)"
    // Frame4's optSort: "Complaint #", "Date (most recent first)", "Street && Street Number"
    QLabel *Label2; // the filter's "Searching ALL Streets"
    QLabel *Label5;
    QLabel *lblNumberFound;
    QPushButton *cmdAdd;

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
    QString listedTable() const override { return QStringLiteral("complaints"); }
    reports::ExportKind exportKind() const override { return reports::ExportKind::Complaints; }
    QString exportName() const override { return QStringLiteral("Complaints"); }
    void searchAgainKeepingPlace() override { reloadData1(); }

    // The number of complaints the last search found ("# Found").
    qint64 found() const { return m_found; }

    // The current row's Complaint_ID, or Null when the list is empty.
    QVariant currentComplaintId() const;

protected:
    void onLoad() override;

private:
    void buildOptionFrames();
    void buildSearchColumn();
    QGridLayout *filtersLayout();
    void connectControls();

    void search() override { SearchComplaints(); }
    void saveOwnFilters(ui::ListMemory &memory) const override;
    void restoreOwnFilters(const ui::ListMemory &memory) override;
    void printList() override;
    bool listsRows() const override { return m_found > 0; }
    void showOutcome();
    ComplaintEditor *openEditor();
    void onAddClicked();
    void onViewClicked() override;
    void onDeleteClicked() override;
    void onGridRightClicked() override;
    void dateChanged();

    bool runData1();
    // Runs the count of the last search: "# Found" and the lowest number.
    data::Result countData1(QVariant *firstNumber);

    complaints::ComplaintCriteria m_counted; // what the last search counted
    qint64 m_found = 0;
    complaints::ComplaintStore m_store{m_korva};
    bool m_presetRunning = false;
};

} // namespace korva

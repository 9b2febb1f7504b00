#pragma once

#include "complaints/complaintquery.h"
#include "complaints/complaintstore.h"
#include "ui/searchlist.h"

#include <QDate>
#include <QList>
#include <optional>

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

    // Builds the statement from the filters and runs it. An address range
    // without a street says so and leaves the list as it was.
    void searchComplaints();
    // Lists the open complaints of every street from one day to another (the
    // dashboard's figures), in the order the list has.
    void showOpenComplaints(const QDate &from, const QDate &to);

    // The number of complaints the last search found ("# Found").
    qint64 found() const { return m_found; }

protected:
    void onLoad() override;

private:
    void buildOptionFrames();
    void buildSearchColumn();
    QGridLayout *filtersLayout();
    void connectControls();

    // The criteria the controls hold now.
    complaints::ComplaintCriteria criteria() const;
    // The current row's complaint; none when the list is empty.
    std::optional<qint64> currentComplaintId() const;

    void search() override { searchComplaints(); }
    QString listedTable() const override { return QStringLiteral("complaints"); }
    reports::ExportKind exportKind() const override { return reports::ExportKind::Complaints; }
    QString exportName() const override { return QStringLiteral("Complaints"); }
    void searchAgainKeepingPlace() override { reloadKeepingRow(); }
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

    // The last statement again, the first row current.
    void refreshList();
    // The rows read again with the same row current (the next one when it
    // has gone).
    void reloadKeepingRow();
    bool runSearchAgain();
    // Runs the count of the last search: "# Found" and the lowest number.
    data::Result countSearch(std::optional<qint64> *firstNumber);

    QGroupBox *statusFrame;
    // "ALL", "ONLY OPEN (Code 0)", "ONLY "Needs WO" (Code 3)", in the order
    // of complaints::StatusFilter.
    QList<QRadioButton *> statusOptions;
    QLabel *foundCaption;
    QLabel *foundLabel;
    QPushButton *addButton;

    complaints::ComplaintCriteria m_counted; // what the last search counted
    qint64 m_found = 0;
    complaints::ComplaintStore m_store{m_korva};
    bool m_presetRunning = false;
};

} // namespace korva

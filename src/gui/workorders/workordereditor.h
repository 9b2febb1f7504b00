#pragma once

#include "workorders/workorderopening.h"

#include "ui/recordeditor.h"
#include "workorders/workorderstore.h"

#include <QList>
#include <QSqlRecord>

// QLabel, QPushButton, QTabWidget, ui::CodeComboBox and ui::RichTextBox come
// with ui/recordeditor.h.
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;

namespace korva::ui {
class CheckableDatePicker;
class DatePicker;
} // namespace korva::ui

namespace korva {

// The work-order editor. Add mode starts a new work order for a complaint;
// view/edit mode shows a work order chosen in the complaint editor's list or
// in the work-order search list, and stores the changes. Closing shows the
// window that opened it.
class WorkOrderEditor : public ui::RecordEditor
{
    Q_OBJECT
public:
    WorkOrderEditor();
    ~WorkOrderEditor() override;

    // What the opener hands over: the work order to show (view/edit), and
    // the street, house number, complaint number and intersection of the
    // complaint (a new one takes them; the list hands over its row's). A
    // problem names why the opener had nothing to hand over; the editor
    // then says so and closes.
    using Opening = workorders::WorkOrderOpening;
    // A new work order for a complaint; opener comes back on close.
    void openNew(const Opening &opening, ui::Form *opener);
    // An existing work order; opener comes back on close.
    void openExisting(const Opening &opening, ui::Form *opener);

    // True from the start of loading until the window is first activated:
    // the completed box then changes nothing.
    bool isLoading() const { return m_loadingWorkOrder; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void writeControls() override;
    void showStoredRow() override;
    bool closeNewRow() override;

private:
    void buildNumbers();
    void buildLocationFrame();
    void buildEstimateFrame();
    void buildAssignment();
    void buildReinspection();
    void buildFlags();
    void buildTabs();
    void buildDetailsPage();
    void buildButtons();
    void layOutWindow();
    void installKeyFilters();
    void setTabOrderChain();
    void connectControls();

    void open(const Opening &opening, bool adding, ui::Form *opener);
    bool checkOpening(QString &problem) const;
    bool loadDataSources(const Opening &opener, QString &problem);
    void showNumbers();
    bool hasChangesSinceLoad();
    bool checkMissing();
    bool saveNew();
    void onCompletedClicked();
    void onInventoryClicked();
    void onPrintClicked();
    void onSaveClicked();

    // The staff hours label: staff times work days, each read as its leading
    // number.
    void updateStaffHours();

    QLabel *m_numberCaption; // "Work Order Number"
    QLineEdit *m_numberBox;
    QLabel *m_complaintCaption; // "Compliant Number"
    QLabel *m_complaintLabel;
    QGroupBox *m_locationFrame; // "Location of Damaged Tree (Street #/Name)"
    QLabel *m_houseNumberLabel;
    QLabel *m_streetLabel;
    QLabel *m_nmiCaption; // "NMI"
    QLineEdit *m_nmiBox;
    QGroupBox *m_estimateFrame; // "Estimated Start Date / Duration"
    ui::DatePicker *m_startPicker;
    QLabel *m_workDaysCaption; // "# Work Days"
    QLineEdit *m_workDaysBox;
    QLabel *m_priorityCaption; // "Priority"
    ui::CodeComboBox *m_priorityCombo;
    QLabel *m_crewCaption; // "Assign to: (crew/contract)"
    ui::CodeComboBox *m_crewCombo;
    QLabel *m_reinspectionCaption; // "Reinspection Date"
    ui::CheckableDatePicker *m_reinspectionPicker;
    QLabel *m_reinspectionNote; // "(Make sure the box is UNCHECKED to set NO Reinspection Date)"
    QLabel *m_localIdCaption;   // "Local ID #"
    QLineEdit *m_localIdBox;
    QCheckBox *m_stormDamageCheck;
    QCheckBox *m_completedCheck;
    QLabel *m_closedCaption;
    QLabel *m_dateClosedLabel;
    QPushButton *m_saveButton;
    QPushButton *m_cancelButton;
    QPushButton *m_printButton;
    QFrame *m_printOutline; // Shape1(0): the outline around "&Print this WO"
    QTabWidget *m_tabs;
    QGroupBox *m_workTypeFrame;
    QList<QCheckBox *> m_workTypeChecks; // 0 to 8
    QGroupBox *m_equipmentFrame;
    QList<QCheckBox *> m_equipmentChecks; // 0 to 9
    QLabel *m_staffCaption;               // "# Staff Needed"
    QLineEdit *m_staffBox;
    QLabel *m_staffHoursCaption; // "Calculated Staff Hrs. (work days x # staff)"
    QLabel *m_staffHoursLabel;
    QLabel *m_treeIdsCaption;
    QLineEdit *m_treeIdsBox;
    QPushButton *m_treeSearchButton;
    ui::RichTextBox *m_notesBox;

    // True from the start of loading until the window is first activated.
    bool m_loadingWorkOrder = false;

    workorders::WorkOrderStore m_store{m_korva};
    Opening m_opening;
    // The number boxes as last shown from the row (their columns are written
    // only when the text changed).
    QString m_shownStaff;
    QString m_shownDays;
    QString m_shownNMI;
    QSqlRecord m_startRecord; // the new row as it stood when the window opened
    QString m_startNMI;
};

} // namespace korva

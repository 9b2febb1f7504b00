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

    QLabel *lblWONumberCaption; // "Work Order Number"
    QLineEdit *txtWONumber;
    QLabel *lblComplaintNumCaption; // "Compliant Number"
    QLabel *lblComplaintNum;
    QGroupBox *frameLocation; // "Location of Damaged Tree (Street #/Name)"
    QLabel *lblAddress_Num;
    QLabel *lblStreet;
    QLabel *lblNMICaption; // "NMI"
    QLineEdit *txtNMI;
    QGroupBox *frameEstimate; // "Estimated Start Date / Duration"
    ui::DatePicker *dtPickerJobStart;
    QLabel *lblWorkDaysCaption; // "# Work Days"
    QLineEdit *txtWorkDays;
    QLabel *lblPriorityCaption; // "Priority"
    ui::CodeComboBox *dbcmbPriority;
    QLabel *lblCrewCaption; // "Assign to: (crew/contract)"
    ui::CodeComboBox *dbCmbCrew;
    QLabel *lblReinspectionCaption; // "Reinspection Date"
    ui::CheckableDatePicker *dtPickerReinspectionDate;
    QLabel *lblReinspectionNote; // "(Make sure the box is UNCHECKED to set NO Reinspection Date)"
    QLabel *lblLocalIDCaption;   // "Local ID #"
    QLineEdit *txtLocalID;
    QCheckBox *chkStormDamage;
    QCheckBox *chkCompleted;
    QLabel *lblClosed;
    QLabel *lblDateClosed;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
    QPushButton *cmdPrint;
    QList<QFrame *> Shape1; // (0): the outline around "&Print this WO"
    QTabWidget *SSTab1;
    QGroupBox *frameWorkType;
    QList<QCheckBox *> chkWorkType; // 0 to 8
    QGroupBox *frameEquipment;
    QList<QCheckBox *> chkEquipment; // 0 to 9
    QLabel *lblNumStaffCaption;      // "# Staff Needed"
    QLineEdit *txtNumStaff;
    QLabel *lblStaffHoursCaption; // "Calculated Staff Hrs. (work days x # staff)"
    QLabel *lblStaffHours;
    QLabel *lblPELOCaption;
    QLineEdit *txtPELO;
    QPushButton *cmdPELO;
    ui::RichTextBox *RichTextBox1;

    // True from the start of loading until the window is first activated.
    bool LoadingWO = false;

    // The staff hours label: staff times work days, each read as its leading
    // number.
    void UpdateStaffHours();

    // The columns of the work-type and equipment boxes, by index.
    static const QStringList &workTypeColumns();
    static const QStringList &equipmentColumns();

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
    bool LoadDataSources(const Opening &opener, QString &problem);
    void showNumbers();
    bool hasChangesSinceLoad();
    bool checkMissing();
    bool saveNew();
    void onCompletedClicked();
    void onInventoryClicked();
    void onPrintClicked();
    void onSaveClicked();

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

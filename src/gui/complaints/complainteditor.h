#pragma once

#include "complaints/complaintstore.h"
#include "ui/recordeditor.h"
#include "workorders/workorderopening.h"

#include <QHash>
#include <QList>

// QLabel, QPushButton, QTabWidget, ui::CodeComboBox and ui::RichTextBox come
// with ui/recordeditor.h.
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTimer;
class QTreeWidget;

namespace korva::ui {
class CheckableDatePicker;
class DataGrid;
class DatePicker;
} // namespace korva::ui

namespace korva {

class MemoEdit;
class StreetCombo;

// The complaint editor: adds a complaint for the street chosen in the search
// list, or shows and edits the list's current complaint.
// Its fields are bound to one Complaints row; a tab lists the complaint's work
// orders and another holds the notes.
class ComplaintEditor : public ui::RecordEditor
{
    Q_OBJECT
public:
    ComplaintEditor();
    ~ComplaintEditor() override;

    // Adds a complaint; the street is typed into the street box once the
    // window is up. The opener comes back on close.
    void openNew(const QString &street, ui::Form *opener);
    // Shows and edits a complaint; the opener comes back on close.
    void openExisting(const QVariant &complaintId, ui::Form *opener);

    QGroupBox *Frame3;
    QComboBox *Combo2;
    QLineEdit *txtStreetNumber;
    QList<QLabel *> Label1; // 0 description, 1 complaint date, 2 NMI, 3 number, 4 contact
    ui::DatePicker *DTPicker1;
    QLabel *lblComplaintNum;
    QLabel *Label2;
    ui::CodeComboBox *dbCmbStatus;
    QLabel *Label3;
    ui::CheckableDatePicker *dtPickerInspectionDate;
    QLabel *Label6;
    QLabel *Label4;
    QLineEdit *txtLocalID;
    QLabel *Label5;
    QLabel *lblLastUpdate;
    QTabWidget *SSTab1;
    MemoEdit *txtDescription;
    QLineEdit *txtNMI;
    MemoEdit *txtContact;
    ui::DataGrid *DBGrid1; // dataWO: the complaint's work orders
    QLabel *lblNoWO;
    QPushButton *cmdAddWO;
    QPushButton *cmdEditWO;
    ui::RichTextBox *rtfNote;
    QPushButton *cmdSave;
    QPushButton *cmdCancel;
    QPushButton *cmdExit;
    // While a new complaint is typed: the open complaints at or near its
    // address, one of which the clerk may open instead.
    QGroupBox *frameDuplicates;
    QTreeWidget *lstDuplicates; // the complaint's number is each row's UserRole
    QPushButton *cmdOpenDuplicate;
    QTimer *tmrDuplicates; // a pause in typing the address looks them up

    bool LoadingComplaint = false;

    StreetCombo *street() const { return m_street; }

    // Lists the complaint's work orders (nothing while the window loads).
    void LoadWorkOrders();
    // Shows the open complaints near the address typed for a new complaint,
    // or hides the panel when there are none (or no new complaint).
    void checkDuplicates();

Q_SIGNALS:
    // A new complaint was stored and its number announced.
    void complaintAdded();
    // The window is closing, its last write done; the opener comes back next.
    void closing();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void buildLocationFrame();
    void buildFields();
    void buildTabs();
    void buildInfoPage();
    void buildWorkOrderPage();
    void buildButtons();
    void layOutWindow();
    void setTabOrderChain();
    void connectControls();
    void buildDuplicatePanel();
    void connectDuplicatePanel();
    void showDuplicatePanel(bool shown);
    // Drops the new complaint (asking first when more than its address was
    // typed) and shows the chosen one as when opened from the list.
    void openDuplicate();
    bool newComplaintTyped() const;
    void showViewing();

    bool SetComplaintSources();
    // What the work-order editor is handed for this complaint.
    workorders::WorkOrderOpening workOrderOpening() const;
    void showUnknownStatus();
    void onSaveClicked();
    bool checkMissing();
    // Leaving a new complaint by Exit or the close box runs Save's checks: a
    // complaint without a status would never show in the open lists.
    bool closeNewRow() override;
    // Whatever writes a changed complaint stamps LastUpdated.
    void writeControls() override;
    void showStoredRow() override;

    complaints::ComplaintStore m_store{m_korva};
    StreetCombo *m_street;
    QVariant m_complaintId;
    QString m_streetToFeed;
    bool m_feedPending = false;
    QHash<QString, QString> m_statusNames;
    bool m_statusNamesRead = false;
    int m_grownBy = 0; // how much wider the panel made the window
};

} // namespace korva

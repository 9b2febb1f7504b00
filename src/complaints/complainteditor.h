#pragma once

#include "complaints/complaintstore.h"
#include "data/database.h"
#include "ui/form.h"
#include "workorders/workordereditor.h"

#include <QList>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace korva::data {
class RecordSource;
}
namespace korva::ui {
class BoundControls;
class CheckableDatePicker;
class CodeComboBox;
class DataGrid;
class DatePicker;
class RichTextBox;
} // namespace korva::ui

namespace korva {

class MemoEdit;
class StreetCombo;

// The complaint editor: adds a complaint for the street chosen in the search
// list, or shows and edits the list's current complaint.
// Its fields are bound to one Complaints row; a tab lists the complaint's work
// orders and another holds the notes.
class ComplaintEditor : public ui::Form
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

    bool LoadingComplaint = false;
    bool isAdding() const { return m_adding; }

    // The complaint row the controls are bound to.
    data::RecordSource *Data1() const { return m_data1.get(); }
    ui::BoundControls *bound() const { return m_bound.get(); }
    data::Database &korva() { return m_korva; }
    StreetCombo *street() const { return m_street; }

    // Lists the complaint's work orders (nothing while the window loads).
    void LoadWorkOrders();

Q_SIGNALS:
    // A new complaint was stored and its number announced.
    void complaintAdded();
    // The window is closing, its last write done; the opener comes back next.
    void closing();

protected:
    void onLoad() override;
    void onActivate() override;
    bool onQueryUnload() override;
    void onUnload() override;

private:
    bool SetComplaintSources();
    // What the work-order editor is handed for this complaint.
    WorkOrderEditor::Opening workOrderOpening() const;
    void showUnknownStatus();
    void onSaveClicked();
    void onCancelClicked();
    bool saveRow();

    data::Database m_korva;
    complaints::ComplaintStore m_store{m_korva};
    std::unique_ptr<data::RecordSource> m_data1;
    std::unique_ptr<ui::BoundControls> m_bound;
    StreetCombo *m_street;
    bool m_adding = false;
    QVariant m_complaintId;
    bool m_writeOnClose = true;
    bool m_openFailed = false;
    QString m_streetToFeed;
    bool m_feedPending = false;
};

} // namespace korva

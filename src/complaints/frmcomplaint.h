#pragma once

#include "data/database.h"
#include "ui/form.h"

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

// The complaint editor: adds a complaint (AddingComplaint True) for the street
// chosen in the search list, or shows and edits the list's current complaint.
// Its fields are bound to one Complaints row; a tab lists the complaint's work
// orders and another holds the notes.
class frmComplaint : public ui::Form
{
    Q_OBJECT
public:
    frmComplaint();
    ~frmComplaint() override;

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

    // The complaint row the controls are bound to.
    data::RecordSource *Data1() const { return m_data1.get(); }
    ui::BoundControls *bound() const { return m_bound.get(); }
    data::Database &korva() { return m_korva; }
    StreetCombo *street() const { return m_street; }

    // Lists the complaint's work orders (nothing while the window loads).
    void LoadWorkOrders();

protected:
    void onLoad() override;
    void onActivate() override;
    bool onQueryUnload() override;
    void onUnload() override;

private:
    bool SetComplaintSources();
    void showUnknownStatus();
    void cmdSave_Click();
    void cmdCancel_Click();
    bool saveRow();

    data::Database m_korva;
    std::unique_ptr<data::RecordSource> m_data1;
    std::unique_ptr<ui::BoundControls> m_bound;
    StreetCombo *m_street;
    bool m_adding = false;
    bool m_writeOnClose = true;
    bool m_openFailed = false;
    QString m_streetToFeed;
    bool m_feedPending = false;
};

} // namespace korva

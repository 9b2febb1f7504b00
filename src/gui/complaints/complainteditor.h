#pragma once

#include "complaints/complaintstore.h"
#include "ui/recordeditor.h"
#include "workorders/workorderopening.h"

#include <QHash>
#include <optional>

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
    void openExisting(qint64 complaintId, ui::Form *opener);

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
    void buildDuplicatePanel();
    void layOutWindow();
    void setTabOrderChain();
    void connectControls();
    void connectDuplicatePanel();

    // Opens KORVA.MDB and the complaint's row and binds the controls to it.
    bool openComplaintSource();
    // Lists the complaint's work orders (nothing while the window loads).
    void loadWorkOrders();
    // Shows the open complaints near the address typed for a new complaint,
    // or hides the panel when there are none (or no new complaint).
    void checkDuplicates();
    void showDuplicatePanel(bool shown);
    // Drops the new complaint (asking first when more than its address was
    // typed) and shows the chosen one as when opened from the list.
    void openDuplicate();
    bool newComplaintTyped() const;
    void showViewing();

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

    QGroupBox *locationFrame;
    QComboBox *streetCombo;
    QLineEdit *houseNumberEdit;
    ui::DatePicker *complaintDatePicker;
    QLabel *complaintDateCaption;
    QLabel *numberCaption;
    QLabel *numberLabel;
    QLabel *statusCaption;
    ui::CodeComboBox *statusCombo;
    QLabel *inspectionCaption;
    ui::CheckableDatePicker *inspectionPicker;
    QLabel *inspectionHint;
    QLabel *localIdCaption;
    QLineEdit *localIdEdit;
    QLabel *lastUpdatedCaption;
    QLabel *lastUpdatedLabel;
    QTabWidget *tabs;
    QLabel *descriptionCaption;
    MemoEdit *descriptionEdit;
    QLabel *nmiCaption;
    QLineEdit *nmiEdit;
    QLabel *contactCaption;
    MemoEdit *contactEdit;
    ui::DataGrid *workOrderGrid; // the complaint's work orders
    QLabel *noWorkOrdersLabel;
    QPushButton *addWorkOrderButton;
    QPushButton *editWorkOrderButton;
    ui::RichTextBox *noteBox;
    QPushButton *saveButton;
    QPushButton *cancelButton;
    QPushButton *exitButton;
    // While a new complaint is typed: the open complaints at or near its
    // address, one of which the clerk may open instead.
    QGroupBox *duplicatesFrame;
    QTreeWidget *duplicateList; // the complaint's number is each row's UserRole
    QPushButton *openDuplicateButton;
    QTimer *duplicateTimer; // a pause in typing the address looks them up

    complaints::ComplaintStore m_store{m_korva};
    StreetCombo *m_streetCheck; // fills the street box and checks what is typed
    std::optional<qint64> m_complaintId;
    QString m_streetToFeed;
    bool m_feedPending = false;
    bool m_loadingComplaint = false;
    QHash<QString, QString> m_statusNames;
    bool m_statusNamesRead = false;
    int m_grownBy = 0; // how much wider the panel made the window
};

} // namespace korva

#pragma once

#include "complaints/complaintstore.h"
#include "ui/form.h"

#include <QList>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korva::ui {
class DatePicker;
}

namespace korva {

// Re-classifies one complaint (the search list's current one): its status
// code and inspection date, stamping LastUpdated. Modal; "&Done" stores,
// "Cancel", Escape and the close box store nothing.
class ComplaintStatusDialog : public ui::Form
{
    Q_OBJECT
public:
    ComplaintStatusDialog();
    ~ComplaintStatusDialog() override;

    // The chosen status code, or -1 when no option is selected (a stored
    // status outside 0 to 5 selects none).
    int chosenStatus() const;

    // Shows the dialog for a complaint, read and written through the given
    // store, and returns when it has closed. A complaint that cannot be
    // read shows no dialog.
    void reclassify(complaints::ComplaintStore &store, qint64 complaintId);

Q_SIGNALS:
    // The new status is stored (the dialog is about to close).
    void statusSaved();

protected:
    void onLoad() override;

private:
    void onDoneClicked();

    QLabel *numberLabel;
    QLabel *addressLabel;
    QList<QRadioButton *> statusOptions; // the option index is the status code stored
    QCheckBox *inspectedCheck;
    ui::DatePicker *inspectionPicker;
    QPushButton *doneButton;
    QPushButton *cancelButton;

    complaints::ComplaintStore *m_store = nullptr;
    qint64 m_complaintId = 0;
    std::optional<complaints::ComplaintStatus> m_row; // as read when the dialog opened
};

} // namespace korva

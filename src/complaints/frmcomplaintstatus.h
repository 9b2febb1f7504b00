#pragma once

#include "ui/form.h"

#include <QList>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korva::data {
class RecordSource;
}
namespace korva::ui {
class DatePicker;
}

namespace korva {

// Re-classifies the complaint search list's current complaint: its status
// code and inspection date, stamping LastUpdated. Modal; "&Done" stores,
// the close box stores nothing.
class frmComplaintStatus : public ui::Form
{
    Q_OBJECT
public:
    frmComplaintStatus();
    ~frmComplaintStatus() override;

    QLabel *Label1;
    QLabel *Label2;
    QList<QRadioButton *> optStatus; // the option index is the status code stored
    QCheckBox *Check1;
    ui::DatePicker *DTPicker1;
    QPushButton *cmdDone;

    // The chosen status code, or -1 when no option is selected (a stored
    // status outside 0 to 5 selects none).
    int chosenStatus() const;

protected:
    void onLoad() override;

private:
    void cmdDone_Click();

    std::unique_ptr<data::RecordSource> m_row;
};

} // namespace korva

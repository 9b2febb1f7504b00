#pragma once

#include "ui/form.h"

#include <QList>

class QPushButton;

namespace korva {

// The report menu: leads to the options windows of the three reports. It
// hides while one of them (or a report window) is open and comes back when
// that window closes; closing it brings back the main menu.
class ReportMenu : public ui::Form
{
    Q_OBJECT
public:
    ReportMenu();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void onReportClicked(int index);

    // "cmdReport(i)": (0) "&Complaint Reports", (1) "&Work Order Reports",
    // (2) "&Street Summary Report"
    QList<QPushButton *> m_reportButtons;
    QPushButton *m_exitButton; // "cmdExit", "E&xit/Done"
};

} // namespace korva

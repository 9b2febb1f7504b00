#pragma once

#include "data/sqlstatement.h"
#include "reports/frmreportviewer.h"
#include "workorders/workorderquery.h"

#include <QPointer>

namespace korva {

// The work-order report window. With FromReportOptions set it prints the
// query and the title settings of the work-order report options and goes
// back to them when it closes. Otherwise it prints what the window that
// opened it handed over with setListSource() and goes back to that window.
//
// The work-order search list's "Print List As Shown" does:
//
//     hide();
//     shared().FromReportOptions = false;
//     auto *report = forms::get<frmWOReports>();
//     report->setListSource({currentQuery(), criteria(), this});
//     report->showForm();
//
// The report reads the source when its timer builds the document, one second
// after it opens. Either way FromReportOptions is cleared when it closes.
class frmWOReports : public frmReportViewer
{
    Q_OBJECT
public:
    // What a list hands over: its query as shown (nine fields, the first
    // eight printed), the title settings (extent, priority position, dates,
    // order) and the window to show again afterwards.
    struct ListSource {
        data::SqlStatement query;
        workorders::WorkOrderCriteria title;
        QPointer<ui::Form> opener;
    };

    frmWOReports();

    void setListSource(const ListSource &source) { m_listSource = source; }

protected:
    bool buildDocument(reports::Document &document) override;
    void showReturningWindow() override;

private:
    ListSource m_listSource;
};

} // namespace korva

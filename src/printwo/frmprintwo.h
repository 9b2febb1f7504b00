#pragma once

#include "data/database.h"
#include "reports/frmreportviewer.h"

namespace korva {

// The printed work order window ("Print Work Orders"): the viewer with the
// work orders of WOPrintList, one page each, in list order. The opener sets
// WOPrintList and PrintFromWOEditor, hides itself and shows this window; on
// close the work-order editor comes back when PrintFromWOEditor is set, else
// the work-order search list. The flag is left as it is.
class frmPrintWO : public frmReportViewer
{
    Q_OBJECT
public:
    frmPrintWO();

    // True when the inventory PELO.MDB opened at load (the pages then list
    // their probable matches).
    bool PELOAvailable() const { return m_peloAvailable; }

protected:
    // The viewer's load, then Config's inventory folder into PELOFolder and
    // the inventory opened (no message when it cannot be).
    void onLoad() override;
    void onUnload() override;
    bool buildDocument(reports::Document &document) override;
    void showReturningWindow() override;

private:
    data::Database m_inventory;
    bool m_peloAvailable = false;
};

} // namespace korva

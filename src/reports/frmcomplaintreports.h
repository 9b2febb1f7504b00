#pragma once

#include "reports/frmreportviewer.h"

namespace korva {

// The complaint report window. It prints the query and the title settings of
// the complaint report options when FromReportOptions is set, otherwise those
// of the complaint search list ("Print List As Shown"), and brings that
// window back when it closes (clearing FromReportOptions).
class frmComplaintReports : public frmReportViewer
{
    Q_OBJECT
public:
    frmComplaintReports();

protected:
    bool buildDocument(reports::Document &document) override;
    void showReturningWindow() override;
};

} // namespace korva

#pragma once

#include "reports/frmreportviewer.h"

namespace korva {

// The street summary report window: the five counts of every street with a
// complaint or a work order in the range of the (hidden) street summary
// options, then the totals. Closing it brings back the report menu; the
// options window stays hidden with its dates.
class frmStreetSummaryReport : public frmReportViewer
{
    Q_OBJECT
public:
    frmStreetSummaryReport();

protected:
    bool buildDocument(reports::Document &document) override;
    void showReturningWindow() override;
};

} // namespace korva

#pragma once

#include "complaints/complaintquery.h"
#include "reports/reportoptionswindow.h"

namespace korva {

// The complaint report's options: status, a date range on the creation or the
// last-update date (Frame2, "Include Dates  "), street or address range, and
// the order ("Complaint #", "Date (most recent first)", "Street && Street
// Number"). The query is built on "&Print Report".
class ComplaintReportOptions : public ReportOptionsWindow
{
    Q_OBJECT
public:
    ComplaintReportOptions();

    // The criteria the controls hold now (also the report's title settings).
    complaints::ComplaintCriteria criteria() const;

protected:
    void onLoad() override;
    std::optional<data::SqlStatement> reportQuery() override;
    void printReport() override;

private:
    // "optDate(i)": "Use Complaint CREATION Date", "Use Complaint LASTUPDATE date"
    QList<QRadioButton *> m_dateFieldOptions;
    QGroupBox *m_statusFrame; // "Frame1", "Include Status Codes "
    // "optStatus(i)": "ALL", "ONLY OPEN (Code 0)", "ONLY "Needs WO" (Code 3)"
    QList<QRadioButton *> m_statusOptions;
};

} // namespace korva

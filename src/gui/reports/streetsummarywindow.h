#pragma once

#include "ui/reportviewer.h"

#include <QDate>
#include <optional>
#include <utility>

namespace korva {

// The street summary report window: the five counts of every street with a
// complaint or a work order in the range the (hidden) street summary options
// hand over, then the totals. Closing it brings back the report menu; the
// options window stays hidden with its dates.
class StreetSummaryWindow : public ReportViewer
{
    Q_OBJECT
public:
    StreetSummaryWindow();

    // Shows the window, which reports on the days from begin to end.
    void print(const QDate &begin, const QDate &end);
    QString pdfName() const override { return datedName(QStringLiteral("Street Summary")); }

protected:
    bool buildDocument(reports::Document &document) override;
    void showReturningWindow() override;

private:
    std::optional<std::pair<QDate, QDate>> m_range;
};

} // namespace korva

#include "reports/complaintreportoptions.h"

#include "reports/complaintreportwindow.h"
#include "ui/datepicker.h"
#include "ui/optionframe.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

ComplaintReportOptions::ComplaintReportOptions()
    : ReportOptionsWindow(u"frmComplaintReportOptions"_s,
                          {u"Complaint Report Options"_s, u"The complaint report cannot be made."_s,
                           u"The complaints could not be read."_s,
                           reports::messages::noComplaintsCancelled()})
{
    addDateRange(
        ui::optionFrame(u"Frame2"_s, u"Include Dates  "_s,
                        {u"Use Complaint CREATION Date"_s, u"Use Complaint LASTUPDATE date"_s},
                        u"optDate"_s, m_dateFieldOptions, this));
    addStreetFilter(StreetFilter::Use::ComplaintReport);
    addSortFrame({u"Complaint #"_s, u"Date (most recent first)"_s, u"Street && Street Number"_s});
    m_statusFrame =
        ui::optionFrame(u"Frame1"_s, u"Include Status Codes "_s,
                        {u"ALL"_s, u"ONLY OPEN (Code 0)"_s, u"ONLY \"Needs WO\" (Code 3)"_s},
                        u"optStatus"_s, m_statusOptions, this);
    QVBoxLayout *buttons = addButtons();

    QGridLayout *layout = addGrid();
    layout->addWidget(dateFrame(), 0, 0);
    layout->addWidget(m_statusFrame, 0, 1);
    layout->addWidget(streetFilter(), 1, 0, 1, 2);
    layout->addWidget(sortFrame(), 2, 0);
    layout->addLayout(buttons, 2, 1);

    // The tab order follows the frames as the clerk reads them.
    setTabOrder(streetCombo(), streetFilter()->extentOptions().at(1));
}

void ComplaintReportOptions::onLoad()
{
    if (!openDatabases(OpenOrder::StreetsFirst))
        return;
    fillDatePresets();
    setDefaultDates();
    fillStreets();
    streetCombo()->setFocus();
}

complaints::ComplaintCriteria ComplaintReportOptions::criteria() const
{
    complaints::ComplaintCriteria chosen;
    // The options are in the order of the enumerations.
    if (const int status = ui::checkedIndex(m_statusOptions); status > 0)
        chosen.status = complaints::StatusFilter(status);
    if (const int order = sortPosition(); order > 0)
        chosen.order = complaints::ComplaintOrder(order);
    chosen.dateField = m_dateFieldOptions[1]->isChecked()
                           ? complaints::ComplaintDateField::LastUpdated
                           : complaints::ComplaintDateField::Created;
    chosen.begin = beginDate();
    chosen.end = endDate();
    chosen.location = streetFilter()->choice();
    chosen.columns = complaints::ComplaintColumns::Report;
    return chosen;
}

std::optional<data::SqlStatement> ComplaintReportOptions::reportQuery()
{
    const complaints::ComplaintCriteria chosen = criteria();
    return streetFilter()->buildLocationCondition(complaints::complaintQueryHead(chosen.columns),
                                                  complaints::complaintQueryRest(chosen));
}

void ComplaintReportOptions::printReport()
{
    windows::get<ComplaintReportWindow>()->print(recordSource(), criteria(), this);
}

} // namespace korva

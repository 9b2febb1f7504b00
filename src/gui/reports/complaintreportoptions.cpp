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
                        u"optDate"_s, optDate, this));
    addStreetFilter(StreetFilter::Use::ComplaintReport);
    addSortFrame({u"Complaint #"_s, u"Date (most recent first)"_s, u"Street && Street Number"_s});
    Frame1 = ui::optionFrame(u"Frame1"_s, u"Include Status Codes "_s,
                             {u"ALL"_s, u"ONLY OPEN (Code 0)"_s, u"ONLY \"Needs WO\" (Code 3)"_s},
                             u"optStatus"_s, optStatus, this);
    QVBoxLayout *buttons = addButtons();

    QGridLayout *layout = addGrid();
    layout->addWidget(Frame2, 0, 0);
    layout->addWidget(Frame1, 0, 1);
    layout->addWidget(streetFilter, 1, 0, 1, 2);
    layout->addWidget(Frame4, 2, 0);
    layout->addLayout(buttons, 2, 1);

    // The tab order follows the frames as the clerk reads them.
    setTabOrder(Combo2, optAddress[1]);
}

void ComplaintReportOptions::onLoad()
{
    if (!openDatabases(OpenOrder::StreetsFirst))
        return;
    fillDatePresets();
    setDefaultDates();
    fillStreets();
    Combo2->setFocus();
}

complaints::ComplaintCriteria ComplaintReportOptions::criteria() const
{
    complaints::ComplaintCriteria chosen;
    // The options are in the order of the enumerations.
    if (const int status = ui::checkedIndex(optStatus); status > 0)
        chosen.status = complaints::StatusFilter(status);
    if (const int order = ui::checkedIndex(optSort); order > 0)
        chosen.order = complaints::ComplaintOrder(order);
    chosen.dateField = optDate[1]->isChecked() ? complaints::ComplaintDateField::LastUpdated
                                               : complaints::ComplaintDateField::Created;
    chosen.begin = dtPickerBegin->date();
    chosen.end = dtPickerEnd->date();
    chosen.location = streetFilter->choice();
    chosen.columns = complaints::ComplaintColumns::Report;
    return chosen;
}

std::optional<data::SqlStatement> ComplaintReportOptions::reportQuery()
{
    const complaints::ComplaintCriteria chosen = criteria();
    return streetFilter->BuildLocationCondition(complaints::complaintQueryHead(chosen.columns),
                                                complaints::complaintQueryRest(chosen));
}

void ComplaintReportOptions::printReport()
{
    windows::get<ComplaintReportWindow>()->print(recordSource(), criteria(), this);
}

} // namespace korva

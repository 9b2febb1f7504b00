/*
 * Options window for the complaint report: date field and range, status, sort order, and a street
 * or address range. On load it opens the street list and the program's database, and closes itself
 * with a message if either fails. Print Report turns the controls into criteria and builds the
 * statement through the street filter. If the statement finds at least one complaint, it sets
 * FromReportOptions, hides this window and shows the report window. Closing this window shows the
 * reports menu again.
 */
#include "reports/frmcomplaintreportoptions.h"

#include "core/clock.h"
#include "core/datepresets.h"
#include "core/forms.h"
#include "core/frmsplash.h"
#include "core/shared.h"
#include "core/streetfilter.h"
#include "reports/complaintreport.h"
#include "reports/frmcomplaintreports.h"
#include "reports/frmreports.h"
#include "reports/reportwidgets.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/optionframe.h"
#include "ui/window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {
const QString kCaption = u"Complaint Report Options"_s;
}

frmComplaintReportOptions::frmComplaintReportOptions()
{
    setObjectName(u"frmComplaintReportOptions"_s);
    setWindowTitle(kCaption);

    Frame2 = ui::optionFrame(u"Frame2"_s, u"Include Dates  "_s,
                             {u"Use Complaint CREATION Date"_s, u"Use Complaint LASTUPDATE date"_s},
                             u"optDate"_s, optDate, this);
    // The date frame's widgets are kept as members so that criteria() and the presets can reach
    // them.
    const reports::DateRange dates = reports::addDateRange(Frame2);
    combo1 = dates.combo1;
    dtPickerBegin = dates.dtPickerBegin;
    dtPickerEnd = dates.dtPickerEnd;
    Label3 = dates.Label3;

    streetFilter = new StreetFilter(StreetFilter::Use::ComplaintReport, this);
    frameStreet = streetFilter->frameStreet;
    Combo2 = streetFilter->Combo2;
    frameAddress = streetFilter->frameAddress;
    optAddress = streetFilter->optAddress;
    txtAddRange = streetFilter->txtAddRange;
    Label1 = streetFilter->Label1;

    Frame4 = ui::optionFrame(
        u"Frame4"_s, u"Sort By "_s,
        {u"Complaint #"_s, u"Date (most recent first)"_s, u"Street && Street Number"_s},
        u"optSort"_s, optSort, this);
    Frame1 = ui::optionFrame(u"Frame1"_s, u"Include Status Codes "_s,
                             {u"ALL"_s, u"ONLY OPEN (Code 0)"_s, u"ONLY \"Needs WO\" (Code 3)"_s},
                             u"optStatus"_s, optStatus, this);
    cmdPrintReport = reports::optionsButton(u"cmdPrintReport"_s, u"&Print Report"_s, this);
    cmdExit = reports::optionsButton(u"cmdExit"_s, u"E&xit"_s, this);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrintReport);
    buttons->addSpacing(10);
    buttons->addWidget(cmdExit);

    auto *layout = new QGridLayout(this);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(10);
    layout->addWidget(Frame2, 0, 0);
    layout->addWidget(Frame1, 0, 1);
    layout->addWidget(streetFilter, 1, 0, 1, 2);
    layout->addWidget(Frame4, 2, 0);
    layout->addLayout(buttons, 2, 1);
    layout->setColumnStretch(0, 1);

    // The tab order follows the frames as the clerk reads them.
    setTabOrder(Combo2, optAddress[1]);

    connect(cmdPrintReport, &QPushButton::clicked, this,
            &frmComplaintReportOptions::cmdPrintReport_Click);
    // Exit unloads the form, and onUnload then brings the reports menu back.
    connect(cmdExit, &QPushButton::clicked, this, &frmComplaintReportOptions::unloadForm);
}

frmComplaintReportOptions::~frmComplaintReportOptions() = default;

void frmComplaintReportOptions::onLoad()
{
    // The address range boxes start empty on every load.
    for (QLineEdit *box : std::as_const(txtAddRange))
        box->clear();

    QString problem;
    // The street list is tried first, and the database opens only when that succeeded, so problem
    // holds the first failure.
    if (!streetFilter->openStreets(programFolder()))
        problem = streetFilter->errorText();
    else if (!m_korva.open(data::korvaPath(programFolder())))
        problem = m_korva.errorText();
    ui::centerOnScreen(this);
    if (!problem.isEmpty()) {
        ui::msgBox(u"The complaint report cannot be made.\r\n\r\n"_s + problem, kCaption,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        // Closed once the report menu has finished opening this window.
        QTimer::singleShot(0, this, &frmComplaintReportOptions::unloadForm);
        return;
    }

    // The presets are wired before the dates are set, and the range then runs from January 1 of
    // the current year to today.
    setupDatePresets(combo1, dtPickerBegin, dtPickerEnd);
    const QDate today = Clock::today();
    dtPickerBegin->setDate(QDate(today.year(), 1, 1));
    dtPickerEnd->setDate(today);
    // A street list that cannot be filled is only reported; the window stays open.
    if (!streetFilter->FillStreetCombo())
        ui::msgBox(u"The street list could not be read.\r\n\r\n"_s + streetFilter->errorText(),
                   kCaption, ui::Buttons::Ok, ui::Icon::Exclamation);
    Combo2->setFocus();
}

void frmComplaintReportOptions::onUnload()
{
    forms::show<frmReports>();
}

complaints::ComplaintCriteria frmComplaintReportOptions::criteria() const
{
    // Choosing the first status or sort option sets nothing here, so status and order keep
    // ComplaintCriteria's defaults.
    complaints::ComplaintCriteria chosen;
    if (optStatus[1]->isChecked())
        chosen.status = complaints::StatusFilter::Open;
    else if (optStatus[2]->isChecked())
        chosen.status = complaints::StatusFilter::NeedsWO;
    if (optSort[1]->isChecked())
        chosen.order = complaints::ComplaintOrder::DateDesc;
    else if (optSort[2]->isChecked())
        chosen.order = complaints::ComplaintOrder::Location;
    // Only the second date option selects LastUpdated; any other state counts as Created.
    chosen.dateField = optDate[1]->isChecked() ? complaints::ComplaintDateField::LastUpdated
                                               : complaints::ComplaintDateField::Created;
    chosen.begin = dtPickerBegin->date();
    chosen.end = dtPickerEnd->date();
    chosen.location = streetFilter->choice();
    chosen.columns = complaints::ComplaintColumns::Report;
    return chosen;
}

bool frmComplaintReportOptions::BuildComplaintQuery()
{
    const complaints::ComplaintCriteria chosen = criteria();
    // The street filter joins the head and the rest with its location condition. It returns no
    // statement when the location cannot be turned into one, and then no report is made.
    const auto statement = streetFilter->BuildLocationCondition(
        complaints::complaintQueryHead(chosen.columns), complaints::complaintQueryRest(chosen));
    if (!statement)
        return false;
    m_recordSource = *statement;
    return true;
}

void frmComplaintReportOptions::cmdPrintReport_Click()
{
    // Nothing happens when the database did not open or no statement could be built.
    if (!m_korva.isOpen() || !BuildComplaintQuery())
        return;
    ui::doEvents();
    // found is empty when the query could not run (the message and caption for that case are
    // passed in), and false when the query finds no row.
    const auto found = reports::queryFindsRow(m_korva, m_recordSource,
                                              u"The complaints could not be read."_s, kCaption);
    if (!found)
        return;
    if (!*found) {
        const reports::ReportMessage message = reports::messages::noComplaintsCancelled();
        ui::msgBox(message.text, message.title, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    // Only a query that finds a complaint gets here: the flag is set, this window hides, and the
    // report window opens.
    shared().FromReportOptions = true;
    hide();
    forms::show<frmComplaintReports>();
}

} // namespace korva

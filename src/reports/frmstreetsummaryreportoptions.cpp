/*
 * Asks for the street summary's date range and opens the report window. The constructor builds the
 * date group from the shared date-range widgets and wires the two buttons, and onLoad fills the
 * presets and sets the default range. The print button hides this window instead of unloading it,
 * because the report window reads the pickers from it while it builds.
 */
#include "reports/frmstreetsummaryreportoptions.h"

#include "core/clock.h"
#include "core/datepresets.h"
#include "core/forms.h"
#include "reports/frmreports.h"
#include "reports/frmstreetsummaryreport.h"
#include "reports/reportwidgets.h"
#include "ui/datepicker.h"
#include "ui/window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

frmStreetSummaryReportOptions::frmStreetSummaryReportOptions()
{
    setObjectName(u"frmStreetSummaryReportOptions"_s);
    setWindowTitle(u"Street Summary Report Options"_s);

    Frame1 = new QGroupBox(u"Street Summary Report (Specify Date Range)"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    new QVBoxLayout(Frame1);
    const reports::DateRange dates = reports::addDateRange(Frame1);
    combo1 = dates.combo1;
    dtPickerBegin = dates.dtPickerBegin;
    dtPickerEnd = dates.dtPickerEnd;
    Label3 = dates.Label3;

    cmdReport = reports::optionsButton(u"cmdReport"_s, u"&Print Report"_s, this);
    cmdCancel = reports::optionsButton(u"cmdCancel"_s, u"&Cancel"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdReport);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    connect(cmdReport, &QPushButton::clicked, this,
            &frmStreetSummaryReportOptions::cmdReport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmStreetSummaryReportOptions::unloadForm);
}

void frmStreetSummaryReportOptions::onLoad()
{
    ui::centerOnScreen(this);
    // Presets are set up before the defaults below, so a fresh load always ends with 1 January of
    // the current year through today; in mid-March that is about two and a half months.
    setupDatePresets(combo1, dtPickerBegin, dtPickerEnd);
    const QDate today = Clock::today();
    dtPickerBegin->setDate(QDate(today.year(), 1, 1));
    dtPickerEnd->setDate(today);
}

void frmStreetSummaryReportOptions::onUnload()
{
    // Cancel unloads this window, and the unload brings back the report menu; printing only hides
    // it, so the menu stays hidden until the report closes.
    forms::show<frmReports>();
}

void frmStreetSummaryReportOptions::cmdReport_Click()
{
    hide();
    forms::show<frmStreetSummaryReport>();
}

} // namespace korva

#include "reports/streetsummaryoptions.h"

#include "reports/reportmenu.h"
#include "reports/reportwidgets.h"
#include "reports/streetsummarywindow.h"
#include "ui/datepicker.h"
#include "ui/datepresets.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

StreetSummaryOptions::StreetSummaryOptions()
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

    connect(cmdReport, &QPushButton::clicked, this, &StreetSummaryOptions::onReportClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &StreetSummaryOptions::unloadForm);
}

void StreetSummaryOptions::onLoad()
{
    ui::centerOnScreen(this);
    setupDatePresets(combo1, dtPickerBegin, dtPickerEnd);
    reports::setYearToDate(dtPickerBegin, dtPickerEnd);
}

void StreetSummaryOptions::onUnload()
{
    windows::show<ReportMenu>();
}

void StreetSummaryOptions::onReportClicked()
{
    hide();
    windows::get<StreetSummaryWindow>()->print(dtPickerBegin->date(), dtPickerEnd->date());
}

} // namespace korva

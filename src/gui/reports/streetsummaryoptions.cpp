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

    auto *rangeFrame = new QGroupBox(u"Street Summary Report (Specify Date Range)"_s, this);
    rangeFrame->setObjectName(u"Frame1"_s);
    new QVBoxLayout(rangeFrame);
    const reports::DateRange dates = reports::addDateRange(rangeFrame);
    m_presetCombo = dates.presetCombo;
    m_beginPicker = dates.beginPicker;
    m_endPicker = dates.endPicker;

    m_printButton = reports::optionsButton(u"cmdReport"_s, u"&Print Report"_s, this);
    m_cancelButton = reports::optionsButton(u"cmdCancel"_s, u"&Cancel"_s, this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(rangeFrame);
    layout->addLayout(buttons);

    connect(m_printButton, &QPushButton::clicked, this, &StreetSummaryOptions::onReportClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &StreetSummaryOptions::unloadForm);
}

void StreetSummaryOptions::onLoad()
{
    ui::centerOnScreen(this);
    setupDatePresets(m_presetCombo, m_beginPicker, m_endPicker);
    reports::setYearToDate(m_beginPicker, m_endPicker);
}

void StreetSummaryOptions::onUnload()
{
    windows::show<ReportMenu>();
}

void StreetSummaryOptions::onReportClicked()
{
    hide();
    windows::get<StreetSummaryWindow>()->print(m_beginPicker->date(), m_endPicker->date());
}

} // namespace korva

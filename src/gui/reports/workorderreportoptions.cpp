#include "reports/workorderreportoptions.h"

#include "data/codetables.h"
#include "reports/workorderreportwindow.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

WorkOrderReportOptions::WorkOrderReportOptions()
    : ReportOptionsWindow(u"frmWOReportsOptions"_s, {u"Work Order Reports Options"_s,
                                                     u"The work order report cannot be made."_s,
                                                     u"The work orders could not be read."_s,
                                                     reports::messages::noWorkOrdersCancelled()})
{
    addStreetFilter(StreetFilter::Use::WorkOrderReport);

    auto *dates = new QGroupBox(u"Include Work Order Dates  (Start Date if multiple days)"_s, this);
    dates->setObjectName(u"Frame2"_s);
    new QVBoxLayout(dates);
    addDateRange(dates);

    m_completedCheck = new QCheckBox(u"Include COMPLETED Work Orders"_s, this);
    m_completedCheck->setObjectName(u"chkCompleted"_s);
    auto *priorityLabel = new QLabel(u"Priority"_s, this);
    priorityLabel->setObjectName(u"Label2"_s);
    m_priorityCombo = new QComboBox(this);
    m_priorityCombo->setObjectName(u"cmbPriority"_s);
    m_priorityCombo->setMinimumWidth(180);
    priorityLabel->setBuddy(m_priorityCombo);

    addSortFrame(
        {u"Work Order #"_s, u"Start Date (most recent first)"_s, u"&Location"_s, u"Crew"_s});
    QVBoxLayout *buttons = addButtons();

    auto *priority = new QHBoxLayout;
    priority->addWidget(priorityLabel);
    priority->addWidget(m_priorityCombo);
    priority->addStretch(1);
    auto *middle = new QVBoxLayout;
    middle->addWidget(dateFrame());
    middle->addWidget(m_completedCheck);
    middle->addLayout(priority);
    middle->addStretch(1);

    QGridLayout *layout = addGrid();
    layout->addWidget(streetFilter(), 0, 0, 1, 2);
    layout->addLayout(middle, 1, 0);
    layout->addWidget(sortFrame(), 1, 1);
    layout->addLayout(buttons, 2, 1);

    connect(streetFilter(), &StreetFilter::extentChanged, this, [this](int index) {
        if (index == 1)
            streetCombo()->setFocus();
        buildQuery();
    });
    for (QRadioButton *option : sortOptions())
        connect(option, &QRadioButton::clicked, this, &WorkOrderReportOptions::buildQuery);
}

void WorkOrderReportOptions::onLoad()
{
    if (!openDatabases(OpenOrder::KorvaFirst))
        return;
    fillStreets();
    fillDatePresets();
    if (const data::Result read = fillPriorities(); !read)
        ui::msgBox(u"The priorities could not be read.\r\n\r\n"_s + read.error, texts().caption,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
    setDefaultDates();
    buildQuery();
}

data::Result WorkOrderReportOptions::fillPriorities()
{
    m_priorityCombo->clear();
    m_priorityCombo->addItem(u"** ALL **"_s);
    // In the order the rows come: the position chosen is the priority code.
    QStringList captions;
    const data::Result read =
        data::codetables::priorityCaptions(korva(), &captions, /*inStoredOrder=*/true);
    m_priorityCombo->addItems(captions);
    m_priorityCombo->setCurrentIndex(0);
    return read;
}

workorders::WorkOrderCriteria WorkOrderReportOptions::criteria() const
{
    workorders::WorkOrderCriteria chosen;
    chosen.location = streetFilter()->choice();
    chosen.begin = beginDate();
    chosen.end = endDate();
    chosen.includeCompleted = m_completedCheck->isChecked();
    chosen.priorityPosition = std::max(0, m_priorityCombo->currentIndex());
    if (const int order = sortPosition(); order >= 0)
        chosen.order = workorders::WorkOrderOrder(order);
    return chosen;
}

std::optional<data::SqlStatement> WorkOrderReportOptions::reportQuery()
{
    return streetFilter()->buildLocationCondition(workorders::workOrderQueryHead(),
                                                  workorders::workOrderQueryRest(criteria()));
}

void WorkOrderReportOptions::printReport()
{
    windows::get<WorkOrderReportWindow>()->print(recordSource(), criteria(), this);
}

} // namespace korva

/*
 * Holds the work-order report options and keeps Data1's record source built from them. The
 * constructor takes the street and address controls from a StreetFilter and the date controls from
 * the shared date-range widgets, then wires extent and sort changes to BuildWorkOrderQuery. onLoad
 * opens the window's own database and the filter's street data before it fills the street,
 * priority and date controls and builds the first query. The print button rebuilds the query,
 * checks that it finds a row, sets FromReportOptions and hides this window, so the report window
 * can read recordSource() and criteria() from it.
 */
#include "reports/frmworeportsoptions.h"

#include "core/clock.h"
#include "core/datepresets.h"
#include "core/forms.h"
#include "core/frmsplash.h"
#include "core/shared.h"
#include "core/streetfilter.h"
#include "reports/frmreports.h"
#include "reports/frmworeports.h"
#include "reports/reportcommon.h"
#include "reports/reportwidgets.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/optionframe.h"
#include "ui/window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {
// Used as the window title and as the title of each of this window's error boxes.
const QString kCaption = u"Work Order Reports Options"_s;
}

frmWOReportsOptions::frmWOReportsOptions()
{
    setObjectName(u"frmWOReportsOptions"_s);
    setWindowTitle(kCaption);

    streetFilter = new StreetFilter(StreetFilter::Use::WorkOrderReport, this);
    frameAddress = streetFilter->frameAddress;
    optAddress = streetFilter->optAddress;
    txtAddRange = streetFilter->txtAddRange;
    Label1 = streetFilter->Label1;
    frameStreet = streetFilter->frameStreet;
    Combo2 = streetFilter->Combo2;

    Frame2 = new QGroupBox(u"Include Work Order Dates  (Start Date if multiple days)"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    new QVBoxLayout(Frame2);
    const reports::DateRange dates = reports::addDateRange(Frame2);
    combo1 = dates.combo1;
    dtPickerBegin = dates.dtPickerBegin;
    dtPickerEnd = dates.dtPickerEnd;
    Label3 = dates.Label3;

    chkCompleted = new QCheckBox(u"Include COMPLETED Work Orders"_s, this);
    chkCompleted->setObjectName(u"chkCompleted"_s);
    Label2 = new QLabel(u"Priority"_s, this);
    Label2->setObjectName(u"Label2"_s);
    cmbPriority = new QComboBox(this);
    cmbPriority->setObjectName(u"cmbPriority"_s);
    cmbPriority->setMinimumWidth(180);
    Label2->setBuddy(cmbPriority);

    Frame4 = ui::optionFrame(
        u"Frame4"_s, u"Sort By "_s,
        {u"Work Order #"_s, u"Start Date (most recent first)"_s, u"&Location"_s, u"Crew"_s},
        u"optSort"_s, optSort, this);
    cmdPrintReport = reports::optionsButton(u"cmdPrintReport"_s, u"&Print Report"_s, this);
    cmdExit = reports::optionsButton(u"cmdExit"_s, u"E&xit"_s, this);

    auto *priority = new QHBoxLayout;
    priority->addWidget(Label2);
    priority->addWidget(cmbPriority);
    priority->addStretch(1);
    auto *middle = new QVBoxLayout;
    middle->addWidget(Frame2);
    middle->addWidget(chkCompleted);
    middle->addLayout(priority);
    middle->addStretch(1);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrintReport);
    buttons->addSpacing(10);
    buttons->addWidget(cmdExit);

    auto *layout = new QGridLayout(this);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(10);
    layout->addWidget(streetFilter, 0, 0, 1, 2);
    layout->addLayout(middle, 1, 0);
    layout->addWidget(Frame4, 1, 1);
    layout->addLayout(buttons, 2, 1);
    layout->setColumnStretch(0, 1);

    // Choosing the extent at index 1 moves focus to the street list; every extent change rebuilds
    // the query, and a failed build leaves the previous record source in place.
    connect(streetFilter, &StreetFilter::extentChanged, this, [this](int index) {
        if (index == 1)
            Combo2->setFocus();
        BuildWorkOrderQuery();
    });
    // Sort choices rebuild the query at once; date, completion and priority changes are not wired
    // here and are picked up by the rebuild in cmdPrintReport_Click.
    for (QRadioButton *option : std::as_const(optSort))
        connect(option, &QRadioButton::clicked, this, &frmWOReportsOptions::BuildWorkOrderQuery);
    connect(cmdPrintReport, &QPushButton::clicked, this,
            &frmWOReportsOptions::cmdPrintReport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmWOReportsOptions::unloadForm);
}

frmWOReportsOptions::~frmWOReportsOptions() = default;

void frmWOReportsOptions::onLoad()
{
    // The address range boxes are emptied on every load, so a reopened window starts without a
    // range.
    for (QLineEdit *box : std::as_const(txtAddRange))
        box->clear();
    ui::centerOnScreen(this);

    // The database is opened first and the street data only if that succeeds, so problem holds the
    // text of the first failure.
    QString problem;
    if (!m_korva.open(data::korvaPath(programFolder())))
        problem = m_korva.errorText();
    else if (!streetFilter->openStreets(programFolder()))
        problem = streetFilter->errorText();
    if (!problem.isEmpty()) {
        ui::msgBox(u"The work order report cannot be made.\r\n\r\n"_s + problem, kCaption,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        // Closed once the report menu has finished opening this window.
        QTimer::singleShot(0, this, &frmWOReportsOptions::unloadForm);
        // Returning here leaves the controls unfilled and no record source built.
        return;
    }
    // A failed street-list or priority read is reported but does not close the window; it stays
    // open with whatever could be filled.
    if (!streetFilter->FillStreetCombo())
        ui::msgBox(u"The street list could not be read.\r\n\r\n"_s + streetFilter->errorText(),
                   kCaption, ui::Buttons::Ok, ui::Icon::Exclamation);
    setupDatePresets(combo1, dtPickerBegin, dtPickerEnd);
    if (!fillPriorities())
        ui::msgBox(u"The priorities could not be read.\r\n\r\n"_s + m_korva.errorText(), kCaption,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
    const QDate today = Clock::today();
    dtPickerBegin->setDate(QDate(today.year(), 1, 1));
    dtPickerEnd->setDate(today);
    // The first query is built only after every control holds its value, because criteria() reads
    // all of them.
    BuildWorkOrderQuery();
}

void frmWOReportsOptions::onUnload()
{
    forms::show<frmReports>();
}

bool frmWOReportsOptions::fillPriorities()
{
    cmbPriority->clear();
    // Added before the rows, so the first row from the table lands at position 1 and an empty or
    // failed read leaves just this entry at 0.
    cmbPriority->addItem(u"** ALL **"_s);
    // In the order the rows come: the position chosen is the priority code.
    QSqlQuery rows = m_korva.exec(
        u"SELECT Code,Description,(Code || ' - ' || Description) AS ItemData FROM Priority"_s);
    // Captured before the rows are stepped through: an inactive query means the SELECT itself
    // failed.
    const bool read = rows.isActive();
    while (rows.next())
        cmbPriority->addItem(rows.value(2).toString());
    cmbPriority->setCurrentIndex(0);
    return read;
}

workorders::WorkOrderCriteria frmWOReportsOptions::criteria() const
{
    workorders::WorkOrderCriteria chosen;
    chosen.location = streetFilter->choice();
    chosen.begin = dtPickerBegin->date();
    chosen.end = dtPickerEnd->date();
    chosen.includeCompleted = chkCompleted->isChecked();
    // currentIndex is -1 when the box has no current item; the max turns that into 0, the "** ALL
    // **" position.
    chosen.priorityPosition = std::max(0, cmbPriority->currentIndex());
    // Each checked button overwrites order, so with none checked order keeps the default from
    // WorkOrderCriteria.
    for (int i = 0; i < optSort.size(); ++i) {
        if (optSort[i]->isChecked())
            chosen.order = workorders::WorkOrderOrder(i);
    }
    return chosen;
}

bool frmWOReportsOptions::BuildWorkOrderQuery()
{
    const workorders::WorkOrderCriteria chosen = criteria();
    // The filter joins the fixed query head and the criteria-dependent rest with its location
    // condition; an empty result means the location could not be expressed, and the old record
    // source is kept.
    const auto statement = streetFilter->BuildLocationCondition(
        workorders::workOrderQueryHead(), workorders::workOrderQueryRest(chosen));
    if (!statement)
        return false;
    m_recordSource = *statement;
    return true;
}

void frmWOReportsOptions::cmdPrintReport_Click()
{
    // Nothing happens if the database did not open at load or if the query cannot be built.
    if (!m_korva.isOpen() || !BuildWorkOrderQuery())
        return;
    ui::doEvents();
    const auto found = reports::queryFindsRow(m_korva, m_recordSource,
                                              u"The work orders could not be read."_s, kCaption);
    // An empty result means the query could not run, and this window adds no box of its own; a
    // false result means it ran and matched no row.
    if (!found)
        return;
    if (!*found) {
        const reports::ReportMessage message = reports::messages::noWorkOrdersCancelled();
        ui::msgBox(message.text, message.title, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    // The flag is set before the report window is shown so that its build reads this window's
    // query; hiding rather than unloading keeps recordSource() and criteria() available to it.
    shared().FromReportOptions = true;
    hide();
    forms::show<frmWOReports>();
}

} // namespace korva

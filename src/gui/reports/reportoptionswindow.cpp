#include "reports/reportoptionswindow.h"

#include "data/programfolder.h"
#include "reports/reportmenu.h"
#include "reports/reportwidgets.h"
#include "ui/datepicker.h"
#include "ui/datepresets.h"
#include "ui/dialogs.h"
#include "ui/optionframe.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

ReportOptionsWindow::ReportOptionsWindow(const QString &name, const Texts &texts) : m_texts(texts)
{
    setObjectName(name);
    setWindowTitle(texts.caption);
}

void ReportOptionsWindow::addStreetFilter(StreetFilter::Use use)
{
    streetFilter = new StreetFilter(use, this);
    frameStreet = streetFilter->frameStreet;
    Combo2 = streetFilter->Combo2;
    frameAddress = streetFilter->frameAddress;
    optAddress = streetFilter->optAddress;
    txtAddRange = streetFilter->txtAddRange;
    Label1 = streetFilter->Label1;
}

void ReportOptionsWindow::addDateRange(QGroupBox *frame)
{
    Frame2 = frame;
    const reports::DateRange dates = reports::addDateRange(frame);
    combo1 = dates.combo1;
    dtPickerBegin = dates.dtPickerBegin;
    dtPickerEnd = dates.dtPickerEnd;
    Label3 = dates.Label3;
}

void ReportOptionsWindow::addSortFrame(const QStringList &options)
{
    Frame4 = ui::optionFrame(u"Frame4"_s, u"Sort By "_s, options, u"optSort"_s, optSort, this);
}

QVBoxLayout *ReportOptionsWindow::addButtons()
{
    cmdPrintReport = reports::optionsButton(u"cmdPrintReport"_s, u"&Print Report"_s, this);
    cmdExit = reports::optionsButton(u"cmdExit"_s, u"E&xit"_s, this);
    connect(cmdPrintReport, &QPushButton::clicked, this,
            &ReportOptionsWindow::onPrintReportClicked);
    connect(cmdExit, &QPushButton::clicked, this, &ReportOptionsWindow::unloadForm);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrintReport);
    buttons->addSpacing(10);
    buttons->addWidget(cmdExit);
    return buttons;
}

QGridLayout *ReportOptionsWindow::addGrid()
{
    auto *layout = new QGridLayout(this);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(10);
    layout->setColumnStretch(0, 1);
    return layout;
}

bool ReportOptionsWindow::openDatabases(OpenOrder order)
{
    for (QLineEdit *box : std::as_const(txtAddRange))
        box->clear();
    ui::centerOnScreen(this);

    const auto openStreets = [this](QString *problem) {
        if (streetFilter->openStreets(programFolder()))
            return true;
        *problem = streetFilter->errorText();
        return false;
    };
    const auto openKorva = [this](QString *problem) {
        if (data::openKorva(m_korva, programFolder()))
            return true;
        *problem = m_korva.errorText();
        return false;
    };
    QString problem;
    if (order == OpenOrder::StreetsFirst) {
        if (openStreets(&problem))
            openKorva(&problem);
    } else if (openKorva(&problem)) {
        openStreets(&problem);
    }
    if (problem.isEmpty())
        return true;
    ui::msgBox(m_texts.cannotMake + u"\r\n\r\n"_s + problem, m_texts.caption, ui::Buttons::Ok,
               ui::Icon::Exclamation);
    // Closed once the report menu has finished opening this window.
    QTimer::singleShot(0, this, &ReportOptionsWindow::unloadForm);
    return false;
}

void ReportOptionsWindow::fillStreets()
{
    if (!streetFilter->FillStreetCombo())
        ui::msgBox(u"The street list could not be read.\r\n\r\n"_s + streetFilter->errorText(),
                   m_texts.caption, ui::Buttons::Ok, ui::Icon::Exclamation);
}

void ReportOptionsWindow::fillDatePresets()
{
    setupDatePresets(combo1, dtPickerBegin, dtPickerEnd);
}

void ReportOptionsWindow::setDefaultDates()
{
    reports::setYearToDate(dtPickerBegin, dtPickerEnd);
}

void ReportOptionsWindow::onUnload()
{
    windows::show<ReportMenu>();
}

bool ReportOptionsWindow::buildQuery()
{
    const std::optional<data::SqlStatement> statement = reportQuery();
    if (!statement)
        return false;
    m_recordSource = *statement;
    return true;
}

void ReportOptionsWindow::onPrintReportClicked()
{
    if (!m_korva.isOpen() || !buildQuery())
        return;
    ui::doEvents();
    const auto found =
        reports::queryFindsRow(m_korva, m_recordSource, m_texts.readFailure, m_texts.caption);
    if (!found)
        return;
    if (!*found) {
        ui::msgBox(m_texts.noRows.text, m_texts.noRows.title, ui::Buttons::Ok,
                   ui::Icon::Information);
        return;
    }
    hide();
    printReport();
}

} // namespace korva

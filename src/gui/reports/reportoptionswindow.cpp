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
    m_streetFilter = new StreetFilter(use, this);
}

void ReportOptionsWindow::addDateRange(QGroupBox *frame)
{
    m_dateFrame = frame;
    const reports::DateRange dates = reports::addDateRange(frame);
    m_presetCombo = dates.presetCombo;
    m_beginPicker = dates.beginPicker;
    m_endPicker = dates.endPicker;
}

void ReportOptionsWindow::addSortFrame(const QStringList &options)
{
    m_sortFrame =
        ui::optionFrame(u"Frame4"_s, u"Sort By "_s, options, u"optSort"_s, m_sortOptions, this);
}

QVBoxLayout *ReportOptionsWindow::addButtons()
{
    m_printButton = reports::optionsButton(u"cmdPrintReport"_s, u"&Print Report"_s, this);
    m_exitButton = reports::optionsButton(u"cmdExit"_s, u"E&xit"_s, this);
    connect(m_printButton, &QPushButton::clicked, this, &ReportOptionsWindow::onPrintReportClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &ReportOptionsWindow::unloadForm);

    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_printButton);
    buttons->addSpacing(10);
    buttons->addWidget(m_exitButton);
    return buttons;
}

QComboBox *ReportOptionsWindow::streetCombo() const
{
    return m_streetFilter->street()->combo();
}

int ReportOptionsWindow::sortPosition() const
{
    return ui::checkedIndex(m_sortOptions);
}

QDate ReportOptionsWindow::beginDate() const
{
    return m_beginPicker->date();
}

QDate ReportOptionsWindow::endDate() const
{
    return m_endPicker->date();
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
    for (QLineEdit *box : std::as_const(m_streetFilter->rangeEdits()))
        box->clear();
    ui::centerOnScreen(this);

    const auto openStreets = [this](QString *problem) {
        if (m_streetFilter->openStreets(programFolder()))
            return true;
        *problem = m_streetFilter->errorText();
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
    if (!m_streetFilter->fillStreetCombo())
        ui::msgBox(u"The street list could not be read.\r\n\r\n"_s + m_streetFilter->errorText(),
                   m_texts.caption, ui::Buttons::Ok, ui::Icon::Exclamation);
}

void ReportOptionsWindow::fillDatePresets()
{
    setupDatePresets(m_presetCombo, m_beginPicker, m_endPicker);
}

void ReportOptionsWindow::setDefaultDates()
{
    reports::setYearToDate(m_beginPicker, m_endPicker);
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

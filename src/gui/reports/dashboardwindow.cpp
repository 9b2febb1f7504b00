#include "reports/dashboardwindow.h"

#include "data/clock.h"
#include "data/programfolder.h"
#include "reports/dashboardcharts.h"
#include "reports/dashboardpdf.h"
#include "ui/dialogs.h"
#include "ui/reportviewer.h"
#include "ui/window.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString kTitle = u"Dashboard"_s;

} // namespace

DashboardWindow::DashboardWindow()
{
    setObjectName(u"frmDashboard"_s);
    setWindowTitle(kTitle);

    const QStringList names = {u"chartAges"_s, u"chartCrews"_s, u"chartMonths"_s,
                               u"chartMedians"_s};
    auto *grid = new QGridLayout;
    for (int i = 0; i < int(names.size()); ++i) {
        auto *view = new QChartView(this);
        view->setObjectName(names.at(i));
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(300, 280);
        m_charts << view;
    }
    // The three small m_charts side by side; the two dozen months below them
    // across the window, where their labels have room.
    grid->addWidget(m_charts.at(0), 0, 0);
    grid->addWidget(m_charts.at(1), 0, 1);
    grid->addWidget(m_charts.at(3), 0, 2);
    grid->addWidget(m_charts.at(2), 1, 0, 1, 3);
    // The medians have a bar per crew and quarter and a legend of crews:
    // they get the most room.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 5);
    grid->setColumnStretch(2, 6);

    m_refreshButton = new QPushButton(u"&Refresh"_s, this);
    m_refreshButton->setObjectName(u"cmdRefresh"_s);
    m_savePdfButton = new QPushButton(u"Save as &PDF..."_s, this);
    m_savePdfButton->setObjectName(u"cmdSavePdf"_s);
    m_closeButton = new QPushButton(u"&Close"_s, this);
    m_closeButton->setObjectName(u"cmdClose"_s);
    for (QPushButton *button : {m_refreshButton, m_savePdfButton, m_closeButton})
        button->setMinimumSize(110, 30);
    setCancelButton(m_closeButton);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_refreshButton);
    buttons->addWidget(m_savePdfButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid, 1);
    outer->addLayout(buttons);
    resize(1280, 860);

    connect(m_refreshButton, &QPushButton::clicked, this, &DashboardWindow::refresh);
    connect(m_savePdfButton, &QPushButton::clicked, this, &DashboardWindow::onSavePdfClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &DashboardWindow::unloadForm);
}

DashboardWindow::~DashboardWindow() = default;

void DashboardWindow::onLoad()
{
    ui::centerOnScreen(this);
    if (!data::openKorva(m_korva, programFolder())) {
        ui::msgBox(u"The dashboard cannot be shown.\r\n\r\n"_s + m_korva.errorText(), kTitle,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        QTimer::singleShot(0, this, &DashboardWindow::unloadForm);
        return;
    }
    refresh();
}

void DashboardWindow::onUnload()
{
    showReturnWindow();
}

void DashboardWindow::refresh()
{
    if (!m_korva.isOpen())
        return;
    ui::setMousePointer(ui::MousePointer::Hourglass);
    reports::DashboardStore store(m_korva);
    const data::Result read = store.read(Clock::today(), &m_figures);
    ui::setMousePointer(ui::MousePointer::Default);
    if (!read) {
        ui::msgBox(u"The figures could not be read.\r\n\r\n"_s + read.error, kTitle,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    showCharts();
}

void DashboardWindow::showCharts()
{
    int i = 0;
    for (reports::DashboardChart which : reports::kDashboardCharts) {
        QChart *old = m_charts.at(i)->chart();
        m_charts.at(i)->setChart(reports::makeDashboardChart(which, m_figures));
        delete old;
        ++i;
    }
    connectBars();
}

void DashboardWindow::connectBars()
{
    const auto barsOf = [this](int chart) {
        const auto series = m_charts.at(chart)->chart()->series();
        auto *bars =
            series.isEmpty() ? nullptr : qobject_cast<QAbstractBarSeries *>(series.first());
        return bars ? bars->barSets() : QList<QBarSet *>();
    };
    for (QBarSet *set : barsOf(0)) {
        connect(set, &QBarSet::clicked, this, [this](int index) {
            if (index < 0 || index >= m_figures.ages.size())
                return;
            const reports::AgeBand &band = m_figures.ages.at(index);
            const QDate today = m_figures.today;
            const QDate to = today.addDays(-band.fromDays);
            QDate from = band.toDays < 0 ? band.oldest : today.addDays(-band.toDays);
            if (!from.isValid() || from > to)
                from = to;
            Q_EMIT complaintsRequested(from, to);
        });
    }
    const QList<QBarSet *> crewSets = barsOf(1);
    for (int s = 0; s < int(crewSets.size()); ++s) {
        const bool overdue = s == 1;
        connect(crewSets.at(s), &QBarSet::clicked, this, [this, overdue](int index) {
            if (index < 0 || index >= m_figures.crews.size())
                return;
            const reports::CrewLoad &crew = m_figures.crews.at(index);
            const QDate from = crew.firstStart.isValid() ? crew.firstStart : m_figures.today;
            const QDate to = crew.lastStart.isValid() ? std::max(crew.lastStart, m_figures.today)
                                                      : m_figures.today;
            Q_EMIT workOrdersRequested(crew.code, overdue, from, to);
        });
    }
}

void DashboardWindow::onSavePdfClicked()
{
    const QString folder = ReportViewer::pdfFolder();
    ui::FileDialogOptions options;
    options.title = u"Where do you want to place the PDF file?"_s;
    options.directory = folder;
    options.fileName = ReportViewer::datedName(kTitle) + u".pdf"_s;
    options.filter = u"PDF Files(*.pdf)"_s;
    options.defaultSuffix = u"pdf"_s;
    const QString name = ui::saveFileDialog(options);
    if (name.trimmed().isEmpty())
        return;
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(folder).absoluteFilePath(name);
    const QString shown = QFileInfo(path).fileName();
    if (QFileInfo::exists(path) &&
        ui::msgBox(shown + u" already exists! Overwrite it?"_s, u"Overwrite File?"_s,
                   ui::Buttons::YesNo, ui::Icon::Exclamation, ui::Answer::No) != ui::Answer::Yes)
        return;
    // Letter paper where the office measures in inches, else A4.
    const QPageSize::PageSizeId size = QLocale().measurementSystem() == QLocale::ImperialUSSystem
                                           ? QPageSize::Letter
                                           : QPageSize::A4;
    QString error;
    ui::setMousePointer(ui::MousePointer::Hourglass);
    const bool written = reports::writeDashboardPdf(m_figures, path, size, &error);
    ui::setMousePointer(ui::MousePointer::Default);
    if (!written) {
        ui::msgBox(error, kTitle, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    ui::msgBox(shown + u" created!"_s, kTitle, ui::Buttons::Ok, ui::Icon::Information);
}

} // namespace korva

#include "app/mainmenu.h"

#include "app/backupschedule.h"
#include "app/splashwindow.h"
#include "complaints/complaintlist.h"
#include "data/clock.h"
#include "data/programfolder.h"
#include "inventory/inventoryfolderwindow.h"
#include "reports/dashboardwindow.h"
#include "reports/reportmenu.h"
#include "streets/streetlist.h"
#include "ui/artwork.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/manualwindow.h"
#include "ui/opendocument.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/crewlist.h"
#include "workorders/scanclosewindow.h"
#include "workorders/workorderfinder.h"
#include "workorders/workorderlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

QPushButton *menuButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumSize(220, 44);
    QFont font = button->font();
    font.setPointSize(11);
    font.setBold(true);
    button->setFont(font);
    return button;
}

QWidget *tabPage(const QList<QPushButton *> &buttons)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->setSpacing(14);
    layout->addStretch(1);
    for (QPushButton *button : buttons) {
        button->setParent(page);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    return page;
}

} // namespace

MainMenu::MainMenu()
{
    setObjectName(u"frmMain"_s);
    setWindowTitle(u"K.O.R.V.A"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    callButton = menuButton(u"cmdCall"_s, u"&Complaints"_s, this);
    reportButtons << menuButton(u"cmdReports(0)"_s, u"&Reports"_s, this)
                  << menuButton(u"cmdReports(1)"_s, u"&Reports"_s, this);
    foresterButton = menuButton(u"cmdForester"_s, u"&View/Edit/Print"_s, this);
    barcodeButton = menuButton(u"cmdBarcode"_s, u"&Close Work Orders"_s, this);
    streetListButton = menuButton(u"cmdStreetList"_s, u"&Street List"_s, this);
    crewListButton = menuButton(u"cmdCrewList"_s, u"&Crew List"_s, this);
    inventoryFolderButton = menuButton(u"cmdPELO_Location"_s, u"&PELO Folder"_s, this);

    tabs = new QTabWidget(this);
    tabs->setObjectName(u"SSTab1"_s);
    tabs->addTab(tabPage({callButton, reportButtons[0]}), u"   Comp&laints"_s);
    tabs->addTab(tabPage({foresterButton, barcodeButton, reportButtons[1]}), u" &Work Orders"_s);
    tabs->addTab(tabPage({streetListButton, crewListButton, inventoryFolderButton}),
                 u"    &File Maint/Config"_s);

    blankFormsFrame = new QGroupBox(u"View/Print a BLANK Form "_s, this);
    blankFormsFrame->setObjectName(u"Frame1"_s);
    blankComplaintButton = new QPushButton(u"Co&mplaint Form"_s, blankFormsFrame);
    blankComplaintButton->setObjectName(u"cmdPrintBlankComplaint"_s);
    blankWorkOrderButton = new QPushButton(u"W&ork Order Form"_s, blankFormsFrame);
    blankWorkOrderButton->setObjectName(u"cmdPrintBlankWO"_s);
    auto *formsLayout = new QHBoxLayout(blankFormsFrame);
    formsLayout->addWidget(blankComplaintButton);
    formsLayout->addWidget(blankWorkOrderButton);

    dashboardButton = new QPushButton(u"Dash&board"_s, this);
    dashboardButton->setObjectName(u"cmdDashboard"_s);
    dashboardButton->setMinimumSize(110, 36);
    manualButton = new QPushButton(u"Man&ual"_s, this);
    manualButton->setObjectName(u"cmdManual"_s);
    manualButton->setMinimumSize(110, 36);
    exitButton = new QPushButton(u"E&xit"_s, this);
    exitButton->setObjectName(u"cmdExit"_s);
    exitButton->setMinimumSize(110, 36);

    auto *title = new QLabel(u"K.O.R.V.A"_s, this);
    title->setObjectName(u"Label1(1)"_s);
    QFont titleFont = title->font();
    titleFont.setPointSize(22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(u"color: #2e6b1f;"_s);
    auto *subtitle = new QLabel(u"KORVA"_s, this);
    subtitle->setObjectName(u"Label1(0)"_s);
    betaLabel = new QLabel(u"BETA VERSION"_s, this);
    betaLabel->setObjectName(u"Label3"_s);
    betaLabel->setStyleSheet(u"color: #a03020; font-weight: bold;"_s);
    versionLabel = new QLabel(this);
    versionLabel->setObjectName(u"lblVersion"_s);
    auto *image1 = new QLabel(this);
    image1->setObjectName(u"Image1"_s);
    image1->setPixmap(ui::treeArtwork(QSize(72, 82)));
    workOrderFinder = new WorkOrderFinder(this);

    auto *heading = new QGridLayout;
    heading->addWidget(image1, 0, 0, 3, 1);
    heading->addWidget(title, 0, 1);
    heading->addWidget(subtitle, 1, 1);
    heading->addWidget(betaLabel, 2, 1);
    heading->addLayout(workOrderFinder->row(), 0, 2, 3, 1, Qt::AlignRight | Qt::AlignBottom);
    heading->setColumnStretch(1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(blankFormsFrame, 1);
    bottom->addSpacing(12);
    auto *sideButtons = new QGridLayout;
    sideButtons->addWidget(dashboardButton, 0, 0);
    sideButtons->addWidget(manualButton, 0, 1);
    sideButtons->addWidget(exitButton, 1, 1);
    bottom->addLayout(sideButtons);

    // Shape1 and Shape2: a plain frame around the whole menu.
    auto *shape = new QFrame(this);
    shape->setObjectName(u"Shape1"_s);
    shape->setFrameShape(QFrame::StyledPanel);
    auto *inner = new QVBoxLayout(shape);
    inner->addLayout(heading);
    inner->addWidget(tabs, 1);
    inner->addLayout(bottom);
    inner->addWidget(versionLabel);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->addWidget(shape);
    resize(520, 500);

    connect(blankComplaintButton, &QPushButton::clicked, this,
            [] { openDocument(programFile(u"Blank_Complaint_Form.pdf"_s)); });
    connect(blankWorkOrderButton, &QPushButton::clicked, this,
            [] { openDocument(programFile(u"Blank_WorkOrder_Form.pdf"_s)); });
    connect(exitButton, &QPushButton::clicked, this, &MainMenu::unloadForm);
    connect(callButton, &QPushButton::clicked, this, [this] { openChild<ComplaintList>(true); });
    connect(streetListButton, &QPushButton::clicked, this,
            [this] { openChild<StreetList>(false); });
    connect(foresterButton, &QPushButton::clicked, this,
            [this] { openChild<WorkOrderList>(true); });
    connect(crewListButton, &QPushButton::clicked, this, [this] { openChild<CrewList>(false); });
    for (QPushButton *button : std::as_const(reportButtons))
        connect(button, &QPushButton::clicked, this, [this] { openChild<ReportMenu>(false); });
    connect(barcodeButton, &QPushButton::clicked, this,
            [this] { openChild<ScanCloseWindow>(false); });
    connect(inventoryFolderButton, &QPushButton::clicked, this,
            [this] { openChild<InventoryFolderWindow>(false); });
    connect(dashboardButton, &QPushButton::clicked, this, &MainMenu::openDashboard);
    connect(manualButton, &QPushButton::clicked, this,
            [this] { ui::ManualWindow::openFor(objectName()); });

    m_backups = new BackupSchedule(this);
    connect(m_backups, &BackupSchedule::failed, this, [this](const QString &message) {
        m_backupFailure = message;
        if (isVisible())
            QTimer::singleShot(0, this, &MainMenu::tellBackupFailure);
    });
}

void MainMenu::registerFactory()
{
    windows::setMainMenuFactory([](bool create) -> ui::Form * {
        return create ? windows::get<MainMenu>() : windows::loaded<MainMenu>();
    });
}

template <class F> void MainMenu::openChild(bool hourglassFirst)
{
    F *child = windows::get<F>();
    child->setReturnWindow(this);
    if (hourglassFirst) {
        ui::setMousePointer(ui::MousePointer::Hourglass);
        child->showForm();
        hide();
    } else {
        hide();
        child->showForm();
    }
}

namespace {

// Shows a list over the dashboard, which comes back when the list closes.
template <class L> L *listOver(DashboardWindow *dashboard)
{
    L *list = windows::get<L>();
    list->setReturnWindow(dashboard);
    ui::setMousePointer(ui::MousePointer::Hourglass);
    list->showForm();
    dashboard->hide();
    return list;
}

void showComplaints(DashboardWindow *dashboard, const QDate &from, const QDate &to)
{
    listOver<ComplaintList>(dashboard)->showOpenComplaints(from, to);
}

void showWorkOrders(DashboardWindow *dashboard, std::optional<qint64> crew, bool overdueOnly,
                    const QDate &from, const QDate &to)
{
    // The bar's crew; a work order without a crew has no crew to choose.
    listOver<WorkOrderList>(dashboard)->listCrewWorkOrders(crew, overdueOnly, from, to);
}

} // namespace

void MainMenu::openDashboard()
{
    const bool opened = windows::loaded<DashboardWindow>() != nullptr;
    auto *dashboard = windows::get<DashboardWindow>();
    if (!opened) {
        connect(dashboard, &DashboardWindow::complaintsRequested, dashboard,
                [dashboard](const QDate &from, const QDate &to) {
                    showComplaints(dashboard, from, to);
                });
        connect(dashboard, &DashboardWindow::workOrdersRequested, dashboard,
                [dashboard](std::optional<qint64> crew, bool overdueOnly, const QDate &from,
                            const QDate &to) {
                    showWorkOrders(dashboard, crew, overdueOnly, from, to);
                });
    }
    openChild<DashboardWindow>(true);
}

void MainMenu::onLoad()
{
    ui::centerOnScreen(this);
    tabs->setCurrentIndex(0);
    // A daily backup not yet made today starts now, in the background.
    m_backups->start(programFolder(), Clock::now());
}

void MainMenu::onActivate()
{
    versionLabel->setText(versionLabelText() + u'\n' + dataFolderText());
    if (!m_backupFailure.isEmpty())
        QTimer::singleShot(0, this, &MainMenu::tellBackupFailure);
}

void MainMenu::tellBackupFailure()
{
    // Not over a window the clerk is typing in: the menu must be in front.
    if (m_backupFailure.isEmpty() || !isVisible() || windows::programEnding())
        return;
    const QString message = std::exchange(m_backupFailure, {});
    ui::msgBox(message, u"KORVA Backup"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
}

void MainMenu::onUnload()
{
    // Qt counts Monday as 1, so Friday is 5. Backups made by KORVA itself
    // make the reminder needless.
    if (Clock::today().dayOfWeek() == 5 && !m_backups->makesBackups()) {
        ui::msgBox(u"Today is Friday.  This would be an EXCELLENT time to backup your KORVA "
                   "database files!"_s,
                   u"Please BACK UP!"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    // The clerk is done: the menu goes at once, the backup follows. A failure
    // is told, and the program ends all the same.
    m_backupFailure.clear();
    if (m_backups->makesBackups() || m_backups->isRunning()) {
        hide();
        ui::setMousePointer(ui::MousePointer::Hourglass);
        const QString failure = m_backups->atExit(Clock::now());
        ui::setMousePointer(ui::MousePointer::Default);
        if (!failure.isEmpty())
            ui::msgBox(failure, u"KORVA Backup"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    windows::endProgram();
}

} // namespace korva

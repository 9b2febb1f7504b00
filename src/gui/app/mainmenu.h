#pragma once

#include "ui/form.h"

#include <QList>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace korva {

class BackupSchedule;
class WorkOrderFinder;

// The main menu: the hub from which every other window is reached. It hides
// while a window it opened is up; that window shows it again when it closes.
// Closing it ends the program (after the backup the office's setting asks
// for; without one, on Fridays after a backup reminder).
class MainMenu : public ui::Form
{
    Q_OBJECT
public:
    // Makes this the window every other one returns to in the end.
    static void registerFactory();

    MainMenu();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    // Opens a window of the menu: with the hourglass first and the menu hidden
    // after (hourglassFirst), or the menu hidden first.
    template <class F> void openChild(bool hourglassFirst);
    // Opens the dashboard, whose bars open the lists behind them.
    void openDashboard();
    // Tells the clerk of a backup that failed, once the menu is in front.
    void tellBackupFailure();

    QTabWidget *tabs;
    QPushButton *callButton;
    QList<QPushButton *> reportButtons; // (0) on the complaints tab, (1) on the work orders tab
    QPushButton *foresterButton;
    QPushButton *barcodeButton;
    QPushButton *streetListButton;
    QPushButton *crewListButton;
    QPushButton *inventoryFolderButton;
    QGroupBox *blankFormsFrame;
    QPushButton *blankComplaintButton;
    QPushButton *blankWorkOrderButton;
    QPushButton *dashboardButton;
    QPushButton *manualButton;
    QPushButton *exitButton;
    QLabel *versionLabel;
    QLabel *betaLabel;
    // "Work Order #:": Enter opens that work order in the editor.
    WorkOrderFinder *workOrderFinder;

    BackupSchedule *m_backups;
    QString m_backupFailure;
};

} // namespace korva

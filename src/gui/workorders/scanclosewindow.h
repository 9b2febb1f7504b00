#pragma once

#include "data/database.h"
#include "ui/form.h"
#include "workorders/scansession.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace korva {

// "Scan to Close Work Orders": a barcode scanner types a printed work
// order's number and Enter into the scan box (txtScan), and the work order is marked
// completed; each scan is answered in lblEvent and with a sound. The green
// light shows while scans reach the box, the stop light while the focus is
// elsewhere; "Scan" resumes. Below, every scan of the session is listed,
// newest on top, with the counts of each outcome; "Undo last close" takes
// back this window's latest close. Opened from the main menu, which it shows
// again when it closes. Holds its connection to KORVA.MDB while it is open.
class ScanCloseWindow : public ui::Form
{
    Q_OBJECT
public:
    ScanCloseWindow();

    // The session's scans and undos, oldest first.
    const workorders::ScanSession &session() const { return m_session; }

Q_SIGNALS:
    // Each scan's answer, as lblEvent shows it, once the work order has been
    // written (or refused).
    void scanAnswered(const QString &event);

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onScanKeyPress(int &keyAscii);
    void onScanFocusIn();
    void onScanFocusOut();
    void onScanClicked();
    // Enter in the scan box: closes the work order scanned.
    void closeScanned();
    void onUndoClicked();
    void showLight(bool ready);
    // Puts the session's newest entry on top of the list.
    void listNewest();
    void showUndo();

    QGroupBox *m_scanFrame; // "Scan a Work Order to CLOSE IT"
    QLabel *m_scanCaption;  // "Work Order #"
    QLineEdit *m_scanBox;
    QLabel *m_goLight;
    QLabel *m_stopLight;
    QLabel *m_readyCaption; // "Ready to scan when light is green"
    QPushButton *m_scanButton;
    QGroupBox *m_eventFrame; // "Last Event"
    QLabel *m_eventLabel;
    QGroupBox *m_sessionFrame; // "Scans This Session"
    QLabel *m_countsLabel;
    QTreeWidget *m_scanList; // newest on top
    QPushButton *m_undoButton;
    QPushButton *m_exitButton;

    data::Database m_db;
    workorders::ScanSession m_session;
};

} // namespace korva

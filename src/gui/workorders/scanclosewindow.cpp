#include "workorders/scanclosewindow.h"

#include "data/clock.h"
#include "data/programfolder.h"
#include "ui/dialogs.h"
#include "ui/keypress.h"
#include "ui/sounds.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/scanlights.h"
#include "workorders/workorderstore.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString kTitle = u"Scan to Close Work Orders"_s;
// A work-order number has at most ten digits (the printed barcode's width).
constexpr int kScanLength = 10;
const QString kUndoTitle = u"Undo last close"_s;
// The session list's columns.
enum Column { TimeColumn, ScannedColumn, OutcomeColumn, AddressColumn, CrewColumn };
// Big enough to tell the outcomes apart from across a desk.
constexpr int kMarkSize = 26;

template <class W> W *named(W *control, const QString &name)
{
    control->setObjectName(name);
    return control;
}

} // namespace

ScanCloseWindow::ScanCloseWindow()
{
    setObjectName(u"frmCloseWO"_s);
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    Frame1 = named(new QGroupBox(u"Scan a Work Order to CLOSE IT"_s, this), u"Frame1"_s);
    Label1 = named(new QLabel(u"Work Order #"_s, Frame1), u"Label1"_s);
    txtScan = named(new QLineEdit(Frame1), u"txtScan"_s);
    txtScan->setMaxLength(kScanLength);
    // Pasting goes around the key filter; the validator keeps letters out too.
    txtScan->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), txtScan));
    QFont scanFont = txtScan->font();
    scanFont.setPointSize(16);
    scanFont.setBold(true);
    txtScan->setFont(scanFont);
    txtScan->setMinimumWidth(190);
    Label1->setBuddy(txtScan);

    const QSize lightSize(34, 80);
    ImageGo = named(new QLabel(Frame1), u"ImageGo"_s);
    ImageGo->setPixmap(workorders::trafficLight(workorders::Light::Go, lightSize));
    ImageGo->setToolTip(u"Ready: scans reach the box"_s);
    ImageStop = named(new QLabel(Frame1), u"ImageStop"_s);
    ImageStop->setPixmap(workorders::trafficLight(workorders::Light::Stop, lightSize));
    ImageStop->setToolTip(u"Paused: press Scan to resume"_s);
    ImageStop->hide();

    Label2 = named(new QLabel(u"Ready to scan when light is green"_s, Frame1), u"Label2"_s);
    cmdScan = named(new QPushButton(workorders::scanIcon(), u"Scan"_s, Frame1), u"cmdScan"_s);
    cmdScan->setIconSize(QSize(32, 32));
    cmdScan->setMinimumSize(96, 44);

    auto *scanRow = new QHBoxLayout;
    scanRow->addWidget(Label1);
    scanRow->addWidget(txtScan, 1);
    auto *scanLayout = new QGridLayout(Frame1);
    scanLayout->setContentsMargins(14, 14, 14, 14);
    scanLayout->setHorizontalSpacing(16);
    scanLayout->addLayout(scanRow, 0, 0);
    scanLayout->addWidget(Label2, 1, 0);
    // The two lights share one place: one of them shows at a time.
    scanLayout->addWidget(ImageGo, 0, 1, 2, 1, Qt::AlignCenter);
    scanLayout->addWidget(ImageStop, 0, 1, 2, 1, Qt::AlignCenter);
    scanLayout->addWidget(cmdScan, 0, 2, 2, 1, Qt::AlignCenter);
    scanLayout->setColumnStretch(0, 1);

    Frame2 = named(new QGroupBox(u"Last Event"_s, this), u"Frame2"_s);
    lblEvent = named(new QLabel(Frame2), u"lblEvent"_s);
    lblEvent->setWordWrap(true);
    lblEvent->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont eventFont = lblEvent->font();
    eventFont.setPointSize(11);
    eventFont.setBold(true);
    lblEvent->setFont(eventFont);
    // Room for a failed close: the number, the reason and the engine's words.
    lblEvent->setMinimumHeight(QFontMetrics(eventFont).lineSpacing() * 3 + 4);
    auto *eventLayout = new QVBoxLayout(Frame2);
    eventLayout->setContentsMargins(14, 10, 14, 10);
    eventLayout->addWidget(lblEvent);

    Frame3 = named(new QGroupBox(u"Scans This Session"_s, this), u"Frame3"_s);
    lblCounts = named(new QLabel(Frame3), u"lblCounts"_s);
    QFont countsFont = lblCounts->font();
    countsFont.setPointSize(11);
    countsFont.setBold(true);
    lblCounts->setFont(countsFont);
    lstScans = named(new QTreeWidget(Frame3), u"lstScans"_s);
    lstScans->setHeaderLabels({u"Time"_s, u"Scanned"_s, u"Outcome"_s, u"Address"_s, u"Crew"_s});
    lstScans->setRootIsDecorated(false);
    lstScans->setUniformRowHeights(true);
    lstScans->setSelectionMode(QAbstractItemView::NoSelection);
    // Scans go to txtScan only: the list never takes the focus from it.
    lstScans->setFocusPolicy(Qt::NoFocus);
    lstScans->setIconSize(QSize(kMarkSize, kMarkSize));
    QFont listFont = lstScans->font();
    listFont.setPointSize(11);
    lstScans->setFont(listFont);
    lstScans->header()->setStretchLastSection(true);
    lstScans->header()->setSectionsMovable(false);
    lstScans->setColumnWidth(TimeColumn, 90);
    lstScans->setColumnWidth(ScannedColumn, 190); // ten digits and the number
    lstScans->setColumnWidth(OutcomeColumn, 200);
    lstScans->setColumnWidth(AddressColumn, 190);
    auto *sessionLayout = new QVBoxLayout(Frame3);
    sessionLayout->setContentsMargins(14, 10, 14, 14);
    sessionLayout->setSpacing(8);
    sessionLayout->addWidget(lblCounts);
    sessionLayout->addWidget(lstScans, 1);

    cmdUndo = named(new QPushButton(u"&Undo last close"_s, this), u"cmdUndo"_s);
    cmdUndo->setMinimumSize(140, 34);
    cmdUndo->setEnabled(false);
    cmdExit = named(new QPushButton(u"E&xit"_s, this), u"cmdExit"_s);
    cmdExit->setMinimumSize(96, 34);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdUndo);
    bottom->addStretch(1);
    bottom->addWidget(cmdExit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addWidget(Frame3, 1);
    layout->addLayout(bottom);
    setMinimumSize(820, 620);
    resize(820, 660);
    lblCounts->setText(m_session.countsText());

    setTabOrder(txtScan, cmdScan);
    setTabOrder(cmdScan, cmdUndo);
    setTabOrder(cmdUndo, cmdExit);

    ui::KeyPressFilter::install(txtScan, [this](int &keyAscii) { onScanKeyPress(keyAscii); });
    txtScan->installEventFilter(this);
    connect(cmdScan, &QPushButton::clicked, this, &ScanCloseWindow::onScanClicked);
    connect(cmdUndo, &QPushButton::clicked, this, &ScanCloseWindow::onUndoClicked);
    connect(cmdExit, &QPushButton::clicked, this, &ScanCloseWindow::unloadForm);
}

void ScanCloseWindow::onLoad()
{
    ui::centerOnScreen(this);
    if (!data::openKorva(m_db, programFolder())) {
        ui::msgBox(m_db.errorText(), kTitle, ui::Buttons::Ok, ui::Icon::Critical);
        close(); // back to the main menu
        return;
    }
    lblEvent->setText(u"Session begun.  Waiting for scan  ......"_s);
}

void ScanCloseWindow::onActivate()
{
    showLight(true);
    const QString folder = programFolder();
    // An installed program plays the sounds of its shared files.
    if (!soundFilesFound()) {
        ui::msgBox(u"Cannot find either BEEP.WAV or ERROR.WAV in "_s + folder,
                   u"Missing Sound File(s)"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    txtScan->setFocus();
}

void ScanCloseWindow::onUnload()
{
    m_db.close();
    showReturnWindow(true);
}

bool ScanCloseWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtScan) {
        if (event->type() == QEvent::FocusIn)
            onScanFocusIn();
        else if (event->type() == QEvent::FocusOut)
            onScanFocusOut();
    }
    return ui::Form::eventFilter(watched, event);
}

void ScanCloseWindow::showLight(bool ready)
{
    ImageStop->setVisible(!ready);
    ImageGo->setVisible(ready);
}

void ScanCloseWindow::onScanFocusIn()
{
    txtScan->clear();
    showLight(true);
}

void ScanCloseWindow::onScanFocusOut()
{
    showLight(false);
}

void ScanCloseWindow::onScanClicked()
{
    txtScan->clear();
    txtScan->setFocus();
    showLight(true);
}

void ScanCloseWindow::onScanKeyPress(int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        closeScanned();
        return;
    }
    if (keyAscii == 8)
        return;
    if (keyAscii < '0' || keyAscii > '9')
        keyAscii = 0;
}

void ScanCloseWindow::closeScanned()
{
    // The whole answer is given before the next key is read: a scanner types
    // the next number at once, and none of its keys may land in this scan.
    const QString scanned = txtScan->text();
    const QDateTime now = Clock::now();
    const workorders::ScanResult result =
        workorders::WorkOrderStore(m_db).closeScanned(scanned, now);
    QString event = result.event;
    if (result.outcome == workorders::ScanOutcome::Failed && !result.error.isEmpty())
        event += u"\n"_s + result.error;
    lblEvent->setText(event);
    if (m_session.record(scanned, result, now)) {
        listNewest();
        showUndo();
    }
    if (result.succeeded())
        playBeepSound();
    else
        playErrorSound();
    txtScan->clear();
    txtScan->setFocus();
    Q_EMIT scanAnswered(event);
}

void ScanCloseWindow::onUndoClicked()
{
    const std::optional<workorders::SessionClose> last = m_session.lastClose();
    if (!last)
        return;
    const QString number = QString::number(last->workOrder.number);
    // No is the default: a scanner's Enter must not reopen anything.
    if (ui::msgBox(u"Reopen Work Order # "_s + number +
                       u"? It will be marked as NOT COMPLETED again."_s,
                   kUndoTitle, ui::Buttons::YesNo, ui::Icon::Question,
                   ui::Answer::No) == ui::Answer::Yes) {
        const workorders::ReopenResult result =
            workorders::WorkOrderStore(m_db).reopenClosed(last->workOrder.number, last->closedAt);
        if (result.outcome == workorders::ReopenOutcome::Changed) {
            ui::msgBox(u"Work Order # "_s + number +
                           u" was changed since it was closed here; it was not reopened."_s,
                       kUndoTitle, ui::Buttons::Ok, ui::Icon::Exclamation);
        } else if (result.outcome == workorders::ReopenOutcome::Failed) {
            ui::msgBox(u"Work Order # "_s + number +
                           u" was not reopened: the database could not be updated.\r\n\r\n"_s +
                           result.error,
                       kUndoTitle, ui::Buttons::Ok, ui::Icon::Critical);
        }
        const qsizetype listed = m_session.entries().size();
        m_session.undone(result.outcome, Clock::now());
        if (m_session.entries().size() > listed)
            listNewest();
        showUndo();
    }
    txtScan->setFocus();
    showLight(true);
}

void ScanCloseWindow::listNewest()
{
    const workorders::SessionEntry &entry = m_session.entries().constLast();
    auto *row = new QTreeWidgetItem(QStringList{
        entry.at.toString(u"HH:mm:ss"_s), workorders::scannedText(entry),
        workorders::outcomeText(entry.outcome), workorders::addressText(entry.workOrder),
        workorders::crewText(entry.workOrder)});
    row->setIcon(OutcomeColumn, QIcon(workorders::outcomeMark(entry.outcome, kMarkSize)));
    const QBrush tint(workorders::outcomeTint(entry.outcome));
    QFont bold = lstScans->font();
    bold.setBold(true);
    for (int column = 0; column < lstScans->columnCount(); ++column)
        row->setBackground(column, tint);
    row->setForeground(OutcomeColumn, workorders::outcomeColour(entry.outcome));
    row->setFont(OutcomeColumn, bold);
    row->setFont(ScannedColumn, bold);
    row->setSizeHint(OutcomeColumn, QSize(0, kMarkSize + 8));
    lstScans->insertTopLevelItem(0, row);
    lstScans->scrollToTop();
    lblCounts->setText(m_session.countsText());
}

void ScanCloseWindow::showUndo()
{
    const std::optional<workorders::SessionClose> last = m_session.lastClose();
    cmdUndo->setEnabled(last.has_value());
    cmdUndo->setToolTip(last ? u"Reopens Work Order # "_s + QString::number(last->workOrder.number)
                             : QString());
}

} // namespace korva

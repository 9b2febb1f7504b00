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

    m_scanFrame = named(new QGroupBox(u"Scan a Work Order to CLOSE IT"_s, this), u"Frame1"_s);
    m_scanCaption = named(new QLabel(u"Work Order #"_s, m_scanFrame), u"Label1"_s);
    m_scanBox = named(new QLineEdit(m_scanFrame), u"txtScan"_s);
    m_scanBox->setMaxLength(kScanLength);
    // Pasting goes around the key filter; the validator keeps letters out too.
    m_scanBox->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_scanBox));
    QFont scanFont = m_scanBox->font();
    scanFont.setPointSize(16);
    scanFont.setBold(true);
    m_scanBox->setFont(scanFont);
    m_scanBox->setMinimumWidth(190);
    m_scanCaption->setBuddy(m_scanBox);

    const QSize lightSize(34, 80);
    m_goLight = named(new QLabel(m_scanFrame), u"ImageGo"_s);
    m_goLight->setPixmap(workorders::trafficLight(workorders::Light::Go, lightSize));
    m_goLight->setToolTip(u"Ready: scans reach the box"_s);
    m_stopLight = named(new QLabel(m_scanFrame), u"ImageStop"_s);
    m_stopLight->setPixmap(workorders::trafficLight(workorders::Light::Stop, lightSize));
    m_stopLight->setToolTip(u"Paused: press Scan to resume"_s);
    m_stopLight->hide();

    m_readyCaption =
        named(new QLabel(u"Ready to scan when light is green"_s, m_scanFrame), u"Label2"_s);
    m_scanButton =
        named(new QPushButton(workorders::scanIcon(), u"Scan"_s, m_scanFrame), u"cmdScan"_s);
    m_scanButton->setIconSize(QSize(32, 32));
    m_scanButton->setMinimumSize(96, 44);

    auto *scanRow = new QHBoxLayout;
    scanRow->addWidget(m_scanCaption);
    scanRow->addWidget(m_scanBox, 1);
    auto *scanLayout = new QGridLayout(m_scanFrame);
    scanLayout->setContentsMargins(14, 14, 14, 14);
    scanLayout->setHorizontalSpacing(16);
    scanLayout->addLayout(scanRow, 0, 0);
    scanLayout->addWidget(m_readyCaption, 1, 0);
    // The two lights share one place: one of them shows at a time.
    scanLayout->addWidget(m_goLight, 0, 1, 2, 1, Qt::AlignCenter);
    scanLayout->addWidget(m_stopLight, 0, 1, 2, 1, Qt::AlignCenter);
    scanLayout->addWidget(m_scanButton, 0, 2, 2, 1, Qt::AlignCenter);
    scanLayout->setColumnStretch(0, 1);

    m_eventFrame = named(new QGroupBox(u"Last Event"_s, this), u"Frame2"_s);
    m_eventLabel = named(new QLabel(m_eventFrame), u"lblEvent"_s);
    m_eventLabel->setWordWrap(true);
    m_eventLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont eventFont = m_eventLabel->font();
    eventFont.setPointSize(11);
    eventFont.setBold(true);
    m_eventLabel->setFont(eventFont);
    // Room for a failed close: the number, the reason and the engine's words.
    m_eventLabel->setMinimumHeight(QFontMetrics(eventFont).lineSpacing() * 3 + 4);
    auto *eventLayout = new QVBoxLayout(m_eventFrame);
    eventLayout->setContentsMargins(14, 10, 14, 10);
    eventLayout->addWidget(m_eventLabel);

    m_sessionFrame = named(new QGroupBox(u"Scans This Session"_s, this), u"Frame3"_s);
    m_countsLabel = named(new QLabel(m_sessionFrame), u"lblCounts"_s);
    QFont countsFont = m_countsLabel->font();
    countsFont.setPointSize(11);
    countsFont.setBold(true);
    m_countsLabel->setFont(countsFont);
    m_scanList = named(new QTreeWidget(m_sessionFrame), u"lstScans"_s);
    m_scanList->setHeaderLabels({u"Time"_s, u"Scanned"_s, u"Outcome"_s, u"Address"_s, u"Crew"_s});
    m_scanList->setRootIsDecorated(false);
    m_scanList->setUniformRowHeights(true);
    m_scanList->setSelectionMode(QAbstractItemView::NoSelection);
    // Scans go to m_scanBox only: the list never takes the focus from it.
    m_scanList->setFocusPolicy(Qt::NoFocus);
    m_scanList->setIconSize(QSize(kMarkSize, kMarkSize));
    QFont listFont = m_scanList->font();
    listFont.setPointSize(11);
    m_scanList->setFont(listFont);
    m_scanList->header()->setStretchLastSection(true);
    m_scanList->header()->setSectionsMovable(false);
    m_scanList->setColumnWidth(TimeColumn, 90);
    m_scanList->setColumnWidth(ScannedColumn, 190); // ten digits and the number
    m_scanList->setColumnWidth(OutcomeColumn, 200);
    m_scanList->setColumnWidth(AddressColumn, 190);
    auto *sessionLayout = new QVBoxLayout(m_sessionFrame);
    sessionLayout->setContentsMargins(14, 10, 14, 14);
    sessionLayout->setSpacing(8);
    sessionLayout->addWidget(m_countsLabel);
    sessionLayout->addWidget(m_scanList, 1);

    m_undoButton = named(new QPushButton(u"&Undo last close"_s, this), u"cmdUndo"_s);
    m_undoButton->setMinimumSize(140, 34);
    m_undoButton->setEnabled(false);
    m_exitButton = named(new QPushButton(u"E&xit"_s, this), u"cmdExit"_s);
    m_exitButton->setMinimumSize(96, 34);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_undoButton);
    bottom->addStretch(1);
    bottom->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(m_scanFrame);
    layout->addWidget(m_eventFrame);
    layout->addWidget(m_sessionFrame, 1);
    layout->addLayout(bottom);
    setMinimumSize(820, 620);
    resize(820, 660);
    m_countsLabel->setText(m_session.countsText());

    setTabOrder(m_scanBox, m_scanButton);
    setTabOrder(m_scanButton, m_undoButton);
    setTabOrder(m_undoButton, m_exitButton);

    ui::KeyPressFilter::install(m_scanBox, [this](int &keyAscii) { onScanKeyPress(keyAscii); });
    m_scanBox->installEventFilter(this);
    connect(m_scanButton, &QPushButton::clicked, this, &ScanCloseWindow::onScanClicked);
    connect(m_undoButton, &QPushButton::clicked, this, &ScanCloseWindow::onUndoClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &ScanCloseWindow::unloadForm);
}

void ScanCloseWindow::onLoad()
{
    ui::centerOnScreen(this);
    if (!data::openKorva(m_db, programFolder())) {
        ui::msgBox(m_db.errorText(), kTitle, ui::Buttons::Ok, ui::Icon::Critical);
        close(); // back to the main menu
        return;
    }
    m_eventLabel->setText(u"Session begun.  Waiting for scan  ......"_s);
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
    m_scanBox->setFocus();
}

void ScanCloseWindow::onUnload()
{
    m_db.close();
    showReturnWindow(true);
}

bool ScanCloseWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scanBox) {
        if (event->type() == QEvent::FocusIn)
            onScanFocusIn();
        else if (event->type() == QEvent::FocusOut)
            onScanFocusOut();
    }
    return ui::Form::eventFilter(watched, event);
}

void ScanCloseWindow::showLight(bool ready)
{
    m_stopLight->setVisible(!ready);
    m_goLight->setVisible(ready);
}

void ScanCloseWindow::onScanFocusIn()
{
    m_scanBox->clear();
    showLight(true);
}

void ScanCloseWindow::onScanFocusOut()
{
    showLight(false);
}

void ScanCloseWindow::onScanClicked()
{
    m_scanBox->clear();
    m_scanBox->setFocus();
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
    const QString scanned = m_scanBox->text();
    const QDateTime now = Clock::now();
    const workorders::ScanResult result =
        workorders::WorkOrderStore(m_db).closeScanned(scanned, now);
    QString event = result.event;
    if (result.outcome == workorders::ScanOutcome::Failed && !result.error.isEmpty())
        event += u"\n"_s + result.error;
    m_eventLabel->setText(event);
    if (m_session.record(scanned, result, now)) {
        listNewest();
        showUndo();
    }
    if (result.succeeded())
        playBeepSound();
    else
        playErrorSound();
    m_scanBox->clear();
    m_scanBox->setFocus();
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
    m_scanBox->setFocus();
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
    QFont bold = m_scanList->font();
    bold.setBold(true);
    for (int column = 0; column < m_scanList->columnCount(); ++column)
        row->setBackground(column, tint);
    row->setForeground(OutcomeColumn, workorders::outcomeColour(entry.outcome));
    row->setFont(OutcomeColumn, bold);
    row->setFont(ScannedColumn, bold);
    row->setSizeHint(OutcomeColumn, QSize(0, kMarkSize + 8));
    m_scanList->insertTopLevelItem(0, row);
    m_scanList->scrollToTop();
    m_countsLabel->setText(m_session.countsText());
}

void ScanCloseWindow::showUndo()
{
    const std::optional<workorders::SessionClose> last = m_session.lastClose();
    m_undoButton->setEnabled(last.has_value());
    m_undoButton->setToolTip(
        last ? u"Reopens Work Order # "_s + QString::number(last->workOrder.number) : QString());
}

} // namespace korva

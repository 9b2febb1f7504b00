#include "workorders/workordereditor.h"

#include "data/clock.h"
#include "data/codetables.h"
#include "data/programfolder.h"
#include "data/recordsource.h"
#include "data/values.h"
#include "inventory/configstore.h"
#include "ui/boundcontrols.h"
#include "ui/codecombo.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/keypress.h"
#include "ui/requests.h"
#include "ui/richtextbox.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString kPeloTitle = u"Cannot Find PELO.MDB"_s;
const QString kPeloSetLocation =
    u"Please go to the File Maint/Config tab on the main screen to set the location for "
    "PELO.MDB!"_s;

QFont boldFont(const QWidget *window)
{
    QFont bold = window->font();
    bold.setBold(true);
    return bold;
}

// The numbers at the top: bold, two points larger.
QFont numberFont(const QWidget *window)
{
    QFont number = boldFont(window);
    number.setPointSize(number.pointSize() + 2);
    return number;
}

// A frame of check boxes named "<boxName>(i)", five to a column, appended to
// boxes in order.
QGroupBox *checkBoxFrame(const QString &name, const QString &caption, const QStringList &captions,
                         const QString &boxName, QList<QCheckBox *> &boxes, QWidget *parent)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    auto *frameLayout = new QGridLayout(frame);
    for (int i = 0; i < captions.size(); ++i) {
        auto *box = new QCheckBox(captions[i], frame);
        box->setObjectName(u"%1(%2)"_s.arg(boxName).arg(i));
        boxes << box;
        frameLayout->addWidget(box, i % 5, i / 5);
    }
    return frame;
}

QLineEdit *lineEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *created = new QLineEdit(parent);
    created->setObjectName(name);
    if (maxLength > 0)
        created->setMaxLength(maxLength);
    return created;
}

// A label's text as a column value: nothing shown is stored as Null.
QVariant stored(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QString numberText(const QVariant &value)
{
    if (value.isNull())
        return {};
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    return isNumber ? data::plainNumber(number) : value.toString();
}

} // namespace

const QStringList &WorkOrderEditor::workTypeColumns()
{
    static const QStringList columns = {u"Prune"_s,      u"Remove"_s,     u"Plant"_s,
                                        u"StumpGrind"_s, u"Fertilize"_s,  u"Mulch"_s,
                                        u"CableBrace"_s, u"OtherTask1"_s, u"OtherTask2"_s};
    return columns;
}

const QStringList &WorkOrderEditor::equipmentColumns()
{
    static const QStringList columns = {u"Chipper"_s,      u"Crew"_s,           u"StumpGrinder"_s,
                                        u"DumpTruck"_s,    u"AerialLift"_s,     u"PoliceDetail"_s,
                                        u"OverheadWire"_s, u"Overhead_Other"_s, u"Contract"_s,
                                        u"Other_Equip"_s};
    return columns;
}

WorkOrderEditor::WorkOrderEditor()
    : ui::RecordEditor(u"frmWorkOrder"_s, u"Work Order"_s, u"work order"_s)
{
    // Created in tab order.
    buildNumbers();
    buildLocationFrame();
    buildEstimateFrame();
    buildAssignment();
    buildReinspection();
    buildFlags();
    buildTabs();
    buildButtons();
    layOutWindow();
    installKeyFilters();
    setTabOrderChain();
    connectControls();
}

void WorkOrderEditor::buildNumbers()
{
    lblWONumberCaption = label(u"lblWONumberCaption"_s, u"Work Order Number"_s, this);
    // Shows the number; Print reads it, so it cannot be typed over.
    txtWONumber = lineEdit(u"txtWONumber"_s, 0, this);
    txtWONumber->setReadOnly(true);
    txtWONumber->setFocusPolicy(Qt::ClickFocus);
    txtWONumber->setFixedWidth(110);
    txtWONumber->setFont(numberFont(this));
    lblComplaintNumCaption = label(u"lblComplaintNumCaption"_s, u"Compliant Number"_s, this);
    lblComplaintNum = label(u"lblComplaintNum"_s, {}, this);
    lblComplaintNum->setFont(numberFont(this));
    lblComplaintNum->setStyleSheet(u"color: #8a1a1a;"_s);
    lblComplaintNum->setMinimumWidth(90);
}

void WorkOrderEditor::buildLocationFrame()
{
    frameLocation = new QGroupBox(u"Location of Damaged Tree (Street #/Name)"_s, this);
    frameLocation->setObjectName(u"frameLocation"_s);
    lblAddress_Num = label(u"lblAddress_Num"_s, {}, frameLocation);
    lblStreet = label(u"lblStreet"_s, {}, frameLocation);
    for (QLabel *each : {lblAddress_Num, lblStreet}) {
        each->setFont(boldFont(this));
        each->setFrameShape(QFrame::Panel);
        each->setFrameShadow(QFrame::Sunken);
        each->setFixedHeight(26);
    }
    lblAddress_Num->setFixedWidth(80);
    lblNMICaption = label(u"lblNMICaption"_s, u"NMI"_s, frameLocation);
    txtNMI = lineEdit(u"txtNMI"_s, 100, frameLocation);
    txtNMI->setToolTip(u"Nearest Major Intersection"_s);
    auto *locationLayout = new QGridLayout(frameLocation);
    locationLayout->addWidget(lblAddress_Num, 0, 0);
    locationLayout->addWidget(lblStreet, 0, 1);
    locationLayout->addWidget(lblNMICaption, 1, 0, Qt::AlignRight);
    locationLayout->addWidget(txtNMI, 1, 1);
    locationLayout->setColumnStretch(1, 1);
    locationLayout->setRowStretch(2, 1);
}

void WorkOrderEditor::buildEstimateFrame()
{
    frameEstimate = new QGroupBox(u"Estimated Start Date / Duration"_s, this);
    frameEstimate->setObjectName(u"frameEstimate"_s);
    dtPickerJobStart = new ui::DatePicker(frameEstimate, u"MMM dd, yyyy"_s);
    dtPickerJobStart->setObjectName(u"dtPickerJobStart"_s);
    dtPickerJobStart->setFixedWidth(130);
    lblWorkDaysCaption = label(u"lblWorkDaysCaption"_s, u"# Work Days"_s, frameEstimate);
    txtWorkDays = lineEdit(u"txtWorkDays"_s, 8, frameEstimate);
    txtWorkDays->setText(u"0.5"_s);
    txtWorkDays->setFixedWidth(60);
    auto *estimateLayout = new QHBoxLayout(frameEstimate);
    estimateLayout->addWidget(dtPickerJobStart);
    estimateLayout->addSpacing(12);
    estimateLayout->addWidget(lblWorkDaysCaption);
    estimateLayout->addWidget(txtWorkDays);
    estimateLayout->addStretch(1);
}

void WorkOrderEditor::buildAssignment()
{
    lblPriorityCaption = label(u"lblPriorityCaption"_s, u"Priority"_s, this);
    dbcmbPriority = new ui::CodeComboBox(this);
    dbcmbPriority->setObjectName(u"dbcmbPriority"_s);
    dbcmbPriority->setMinimumWidth(170);
    lblCrewCaption = label(u"lblCrewCaption"_s, u"Assign to: (crew/contract)"_s, this);
    dbCmbCrew = new ui::CodeComboBox(this);
    dbCmbCrew->setObjectName(u"dbCmbCrew"_s);
    dbCmbCrew->setMinimumWidth(220);
}

void WorkOrderEditor::buildReinspection()
{
    lblReinspectionCaption = label(u"lblReinspectionCaption"_s, u"Reinspection Date"_s, this);
    dtPickerReinspectionDate = new ui::CheckableDatePicker(this);
    dtPickerReinspectionDate->setObjectName(u"dtPickerReinspectionDate"_s);
    dtPickerReinspectionDate->setFixedWidth(160);
    lblReinspectionNote =
        label(u"lblReinspectionNote"_s,
              u"(Make sure the box is UNCHECKED to set NO Reinspection Date)"_s, this);
    lblReinspectionNote->setStyleSheet(u"color: #555555;"_s);
}

void WorkOrderEditor::buildFlags()
{
    lblLocalIDCaption = label(u"lblLocalIDCaption"_s, u"Local ID #"_s, this);
    txtLocalID = lineEdit(u"txtLocalID"_s, 20, this);
    txtLocalID->setFixedWidth(170);
    chkStormDamage = new QCheckBox(u"Storm Damage"_s, this);
    chkStormDamage->setObjectName(u"chkStormDamage"_s);
    chkCompleted = new QCheckBox(u"WO Completed (Closed)"_s, this);
    chkCompleted->setObjectName(u"chkCompleted"_s);
    lblClosed = label(u"lblClosed"_s, u"Date Closed: "_s, this);
    lblDateClosed = label(u"lblDateClosed"_s, {}, this);
    lblDateClosed->setMinimumWidth(90);
    lblDateClosed->setFont(boldFont(this));
}

void WorkOrderEditor::buildTabs()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    buildDetailsPage();
    RichTextBox1 = addNotesPage(SSTab1, u"RichTextBox1"_s, u"Description of Job/Notes"_s);
    addHistoryPage(SSTab1, u"WorkOrders"_s);
}

void WorkOrderEditor::buildDetailsPage()
{
    auto *details = new QWidget;
    frameWorkType = checkBoxFrame(u"frameWorkType"_s, u"Work Type"_s,
                                  {u"Prune/Trim"_s, u"Remove"_s, u"Plant"_s, u"Stump Grind"_s,
                                   u"Fertilize"_s, u"Mulch"_s, u"Cable/Brace"_s,
                                   u"Other1 (see Note)"_s, u"Other2 (see Note)"_s},
                                  u"chkWorkType"_s, chkWorkType, details);
    frameEquipment =
        checkBoxFrame(u"frameEquipment"_s, u"Equipment/Personnel  Needed "_s,
                      {u"Chipper"_s, u"Crew"_s, u"Stump Grinder"_s, u"Dump/Pickup Truck"_s,
                       u"Aerial Lift/Skyworker"_s, u"Police Detail"_s, u"Overhead Electric Wire"_s,
                       u"Overhead - other"_s, u"Contract (see note)"_s, u"Other (see Note)"_s},
                      u"chkEquipment"_s, chkEquipment, details);
    lblNumStaffCaption = label(u"lblNumStaffCaption"_s, u"# Staff Needed"_s, details);
    txtNumStaff = lineEdit(u"txtNumStaff"_s, 3, details);
    txtNumStaff->setText(u"0"_s);
    txtNumStaff->setFixedWidth(50);
    lblStaffHoursCaption =
        label(u"lblStaffHoursCaption"_s, u"Calculated Staff Hrs. (work days x # staff)"_s, details);
    lblStaffHours = label(u"lblStaffHours"_s, u"1.5"_s, details);
    lblStaffHours->setFont(boldFont(this));
    lblStaffHours->setFrameShape(QFrame::Panel);
    lblStaffHours->setFrameShadow(QFrame::Sunken);
    lblStaffHours->setMinimumWidth(60);
    lblStaffHours->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPELOCaption = label(
        u"lblPELOCaption"_s,
        u"PELO ID's for Affected Trees (if known) - separate with commas (max of 15)"_s, details);
    txtPELO = lineEdit(u"txtPELO"_s, 150, details);
    cmdPELO = button(u"cmdPELO"_s, u"Look for potential tree matches in PELO"_s, details);

    auto *staffRow = new QHBoxLayout;
    staffRow->addWidget(lblNumStaffCaption);
    staffRow->addWidget(txtNumStaff);
    staffRow->addSpacing(24);
    staffRow->addWidget(lblStaffHoursCaption);
    staffRow->addWidget(lblStaffHours);
    staffRow->addStretch(1);
    auto *peloRow = new QHBoxLayout;
    peloRow->addWidget(txtPELO, 1);
    peloRow->addWidget(cmdPELO);
    auto *frames = new QHBoxLayout;
    frames->addWidget(frameWorkType);
    frames->addWidget(frameEquipment, 1);
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->addLayout(frames);
    detailsLayout->addLayout(staffRow);
    detailsLayout->addSpacing(6);
    detailsLayout->addWidget(lblPELOCaption);
    detailsLayout->addLayout(peloRow);
    detailsLayout->addStretch(1);
    SSTab1->addTab(details, u"Details"_s);
}

void WorkOrderEditor::buildButtons()
{
    cmdSave = button(u"cmdSave"_s, u"&Save and Exit"_s, this);
    cmdCancel = button(u"cmdCancel"_s, u"&Cancel"_s, this);
    auto *outline = new QFrame(this);
    outline->setObjectName(u"Shape1(0)"_s);
    outline->setFrameShape(QFrame::Box);
    outline->setStyleSheet(u"QFrame#Shape1\\(0\\) { border: 2px solid #1a4f8a; }"_s);
    cmdPrint = button(u"cmdPrint"_s, u"&Print this WO"_s, outline);
    auto *outlineLayout = new QHBoxLayout(outline);
    outlineLayout->setContentsMargins(3, 3, 3, 3);
    outlineLayout->addWidget(cmdPrint);
    Shape1 << outline;
    for (QPushButton *each : {cmdSave, cmdCancel, cmdPrint})
        each->setMinimumSize(130, 34);
}

void WorkOrderEditor::layOutWindow()
{
    // The heading: numbers, location, estimates and assignment.
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(lblWONumberCaption);
    numbers->addWidget(txtWONumber);
    numbers->addSpacing(24);
    numbers->addWidget(lblComplaintNumCaption);
    numbers->addWidget(lblComplaintNum);
    numbers->addStretch(1);

    auto *assignment = new QGridLayout;
    assignment->addWidget(lblPriorityCaption, 0, 0);
    assignment->addWidget(dbcmbPriority, 0, 1);
    assignment->addWidget(lblCrewCaption, 1, 0);
    assignment->addWidget(dbCmbCrew, 1, 1);
    assignment->setColumnStretch(1, 1);
    auto *estimateColumn = new QVBoxLayout;
    estimateColumn->addWidget(frameEstimate);
    estimateColumn->addLayout(assignment);
    estimateColumn->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(frameLocation, 1);
    middle->addLayout(estimateColumn);

    auto *reinspection = new QHBoxLayout;
    reinspection->addWidget(lblReinspectionCaption);
    reinspection->addWidget(dtPickerReinspectionDate);
    reinspection->addWidget(lblReinspectionNote, 1);

    auto *flags = new QHBoxLayout;
    flags->addWidget(lblLocalIDCaption);
    flags->addWidget(txtLocalID);
    flags->addSpacing(16);
    flags->addWidget(chkStormDamage);
    flags->addSpacing(16);
    flags->addWidget(chkCompleted);
    flags->addSpacing(8);
    flags->addWidget(lblClosed);
    flags->addWidget(lblDateClosed);
    flags->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Shape1[0]);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(numbers);
    layout->addLayout(middle);
    layout->addLayout(reinspection);
    layout->addLayout(flags);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    resize(820, 620);
}

void WorkOrderEditor::installKeyFilters()
{
    // The two number boxes take the keys of a number; Enter moves on in
    // every box of one line, as Tab does.
    for (QLineEdit *box : {txtNumStaff, txtWorkDays}) {
        ui::KeyPressFilter::install(box, [box](int &keyAscii) {
            if (keyAscii == 13) {
                keyAscii = 0;
                ui::focusNextControl(box);
                return;
            }
            if (keyAscii == 27)
                return; // Escape is the window's Cancel
            ui::numericKeyOnly(keyAscii);
        });
        box->installEventFilter(this);
    }
    for (QLineEdit *box : {txtNMI, txtLocalID, txtPELO}) {
        ui::KeyPressFilter::install(box, [box](int &keyAscii) {
            if (keyAscii == 13) {
                keyAscii = 0;
                ui::focusNextControl(box);
            }
        });
    }
}

void WorkOrderEditor::setTabOrderChain()
{
    QList<QWidget *> chain = {txtNMI,        dtPickerJobStart, txtWorkDays,
                              dbcmbPriority, dbCmbCrew,        dtPickerReinspectionDate,
                              txtLocalID,    chkStormDamage,   chkCompleted,
                              SSTab1};
    for (QCheckBox *box : std::as_const(chkWorkType))
        chain << box;
    for (QCheckBox *box : std::as_const(chkEquipment))
        chain << box;
    chain << txtNumStaff << txtPELO << cmdPELO << RichTextBox1 << cmdPrint << cmdSave << cmdCancel;
    setTabChain(chain);
}

void WorkOrderEditor::connectControls()
{
    connect(chkCompleted, &QCheckBox::clicked, this, &WorkOrderEditor::onCompletedClicked);
    connect(cmdPELO, &QPushButton::clicked, this, &WorkOrderEditor::onInventoryClicked);
    connect(cmdPrint, &QPushButton::clicked, this, &WorkOrderEditor::onPrintClicked);
    connect(cmdSave, &QPushButton::clicked, this, &WorkOrderEditor::onSaveClicked);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelEdits(m_adding); });
    setKeyButtons(cmdSave, cmdCancel);
}

WorkOrderEditor::~WorkOrderEditor() = default;

bool WorkOrderEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == txtNumStaff || watched == txtWorkDays))
        UpdateStaffHours();
    return ui::Form::eventFilter(watched, event);
}

void WorkOrderEditor::UpdateStaffHours()
{
    const double staff = data::val(data::nullToZero(txtNumStaff->text()).toString());
    const double days = data::val(data::nullToZero(txtWorkDays->text()).toString());
    lblStaffHours->setText(data::plainNumber(staff * days));
}

void WorkOrderEditor::openNew(const Opening &opening, ui::Form *opener)
{
    open(opening, true, opener);
}

void WorkOrderEditor::openExisting(const Opening &opening, ui::Form *opener)
{
    open(opening, false, opener);
}

void WorkOrderEditor::open(const Opening &opening, bool adding, ui::Form *opener)
{
    m_opening = opening;
    m_adding = adding;
    setReturnWindow(opener);
    showForm();
}

bool WorkOrderEditor::checkOpening(QString &problem) const
{
    if (!m_opening.problem.isEmpty()) {
        problem = m_opening.problem;
        return false;
    }
    if (!m_adding && !m_opening.number) {
        problem = u"No work order was chosen in the list."_s;
        return false;
    }
    return true;
}

bool WorkOrderEditor::LoadDataSources(const Opening &opener, QString &problem)
{
    if (!data::openKorva(m_korva, programFolder())) {
        problem = m_korva.errorText();
        return false;
    }
    m_data1 = m_store.editorSource();
    if (m_adding) {
        if (!workorders::WorkOrderStore::openForAdding(*m_data1)) {
            problem = m_data1->errorText();
            return false;
        }
    } else if (!workorders::WorkOrderStore::openWorkOrder(*m_data1, *opener.number) ||
               !m_data1->hasRow()) {
        problem = m_data1->errorText().isEmpty()
                      ? u"Work order # %1 is no longer on file."_s.arg(*opener.number)
                      : m_data1->errorText();
        return false;
    }
    const bool listsRead = dbcmbPriority->fill(m_korva, data::codetables::priorityItems()) &&
                           dbCmbCrew->fill(m_korva, workorders::WorkOrderStore::crewItems());
    if (!listsRead) {
        problem = m_korva.errorText();
        return false;
    }

    m_bound = std::make_unique<ui::BoundControls>(m_data1.get());
    m_bound->bind(dtPickerJobStart, u"StartDate"_s);
    m_bound->bind(dbcmbPriority, u"Priority"_s);
    m_bound->bind(dbCmbCrew, u"CrewCode"_s);
    m_bound->bind(dtPickerReinspectionDate, u"ReinspectDate"_s);
    m_bound->bind(txtLocalID, u"Local_ID"_s);
    m_bound->bind(chkStormDamage, u"IsStormDamage"_s);
    m_bound->bindDisplay(lblDateClosed, u"Date_Closed"_s, [](const QVariant &value) {
        return ui::formatValue(value, u"MM/DD/YYYY"_s);
    });
    for (int i = 0; i < chkWorkType.size(); ++i)
        m_bound->bind(chkWorkType[i], workTypeColumns()[i]);
    for (int i = 0; i < chkEquipment.size(); ++i)
        m_bound->bind(chkEquipment[i], equipmentColumns()[i]);
    m_bound->bind(txtPELO, u"PELO_IDs"_s);
    m_bound->bind(RichTextBox1, u"WO_Note"_s);
    m_bound->reload();
    return true;
}

void WorkOrderEditor::showNumbers()
{
    m_shownStaff = numberText(m_data1->value(u"NumberStaff"_s));
    m_shownDays = numberText(m_data1->value(u"Duration"_s));
    txtNumStaff->setText(m_shownStaff);
    txtWorkDays->setText(m_shownDays);
}

void WorkOrderEditor::onLoad()
{
    LoadingWO = true;
    ui::centerOnScreen(this);
    SSTab1->setCurrentIndex(0);

    QString problem;
    if (!checkOpening(problem) || !LoadDataSources(m_opening, problem)) {
        ui::setMousePointer(ui::MousePointer::Default);
        refuseOpen(problem);
        QTimer::singleShot(0, this, &WorkOrderEditor::unloadForm);
        return;
    }

    if (m_adding) {
        cmdPrint->hide();
        Shape1[0]->hide();
        setWindowTitle(u"Adding a WorkOrder"_s);
        m_data1->addNew();
        m_bound->reload();
        showNumbers();
        // A new work order starts from the form's own figures.
        txtNumStaff->setText(u"0"_s);
        txtWorkDays->setText(u"0.5"_s);
        const QDate today = Clock::today();
        dtPickerJobStart->setDateTime(QDateTime(today, QTime(0, 0)));
        dtPickerReinspectionDate->setDateTime(QDateTime(today.addDays(30), QTime(0, 0)));
        lblStreet->setText(m_opening.street);
        lblAddress_Num->setText(m_opening.houseNumber);
        lblComplaintNum->setText(m_opening.complaintNumber);
        txtNMI->setText(data::nullToSpace(m_opening.nmi).toString());
        lblWONumberCaption->hide();
        txtWONumber->hide();
        chkCompleted->hide();
        lblClosed->hide();
    } else {
        cmdPrint->show();
        Shape1[0]->show();
        chkCompleted->show();
        lblClosed->show();
        lblWONumberCaption->show();
        txtWONumber->show();
        showNumbers();
        keepUnknownCode(dbcmbPriority, u"Priority"_s, u"%1"_s);
        keepUnknownCode(dbCmbCrew, u"CrewCode"_s, u" %1 - (not on the crew list)"_s);
        lblStreet->setText(data::nullToSpace(m_opening.street).toString());
        lblAddress_Num->setText(data::nullToSpace(m_opening.houseNumber).toString());
        lblComplaintNum->setText(data::nullToSpace(m_opening.complaintNumber).toString());
        txtWONumber->setText(m_data1->key().toString());
        txtNMI->setText(data::nullToSpace(m_data1->value(u"NMI"_s)).toString());
        chkCompleted->setChecked(m_data1->value(u"Completed"_s).toInt() != 0);
        setWindowTitle(u"View/Edit a Work Order"_s);
    }
    m_shownNMI = txtNMI->text();
    UpdateStaffHours();
    if (m_adding) {
        writeControls();
        m_startRecord = m_data1->record();
        m_startNMI = txtNMI->text();
    }
    dtPickerJobStart->setFocus();
}

void WorkOrderEditor::showStoredRow()
{
    ui::RecordEditor::showStoredRow();
    showNumbers();
    keepUnknownCode(dbcmbPriority, u"Priority"_s, u"%1"_s);
    keepUnknownCode(dbCmbCrew, u"CrewCode"_s, u" %1 - (not on the crew list)"_s);
    txtNMI->setText(data::nullToSpace(m_data1->value(u"NMI"_s)).toString());
    chkCompleted->setChecked(m_data1->value(u"Completed"_s).toInt() != 0);
    m_shownNMI = txtNMI->text();
    UpdateStaffHours();
}

void WorkOrderEditor::onActivate()
{
    LoadingWO = false;
    ui::setMousePointer(ui::MousePointer::Default);
}

void WorkOrderEditor::writeControls()
{
    if (!m_data1 || !m_bound || !m_data1->hasRow())
        return;
    m_bound->write();
    // The number boxes are stored as numbers, read as their leading number
    // ("2x" is 2); an emptied box stores nothing.
    const auto writeNumber = [this](QLineEdit *box, const QString &shownText,
                                    const QString &column) {
        if (box->text() == shownText)
            return;
        const QString typed = box->text().trimmed();
        m_data1->setValue(column, typed.isEmpty() ? QVariant(QMetaType::fromType<double>())
                                                  : QVariant(data::val(typed)));
    };
    writeNumber(txtNumStaff, m_shownStaff, u"NumberStaff"_s);
    writeNumber(txtWorkDays, m_shownDays, u"Duration"_s);
    // An intersection typed over in view/edit mode is kept like the other fields.
    if (!m_adding && txtNMI->text() != m_shownNMI)
        m_data1->setValue(u"NMI"_s, stored(txtNMI->text()));
}

bool WorkOrderEditor::hasChangesSinceLoad()
{
    writeControls();
    if (txtNMI->text() != m_startNMI)
        return true;
    const QSqlRecord now = m_data1->record();
    for (int i = 0; i < now.count(); ++i) {
        const QVariant before = m_startRecord.value(i);
        const QVariant after = now.value(i);
        if (before.isNull() != after.isNull() || before.toString() != after.toString())
            return true;
    }
    return false;
}

bool WorkOrderEditor::checkMissing()
{
    return checkRequired({
        {txtNumStaff->text().trimmed().isEmpty(), u"Please enter the number of staff required"_s,
         txtNumStaff},
        {txtWorkDays->text().trimmed().isEmpty(),
         u"Please enter the number of work days required"_s, txtWorkDays},
        {dbcmbPriority->code().isNull(), u"No Priority was specified"_s, dbcmbPriority},
        {dbCmbCrew->code().isNull(), u"No Crew was assigned"_s, dbCmbCrew},
    });
}

bool WorkOrderEditor::saveNew()
{
    writeControls();
    m_data1->setValue(u"StartDate"_s, data::dateTimeText(dtPickerJobStart->dateTime()));
    m_data1->setValue(u"ComplaintNumber"_s, stored(lblComplaintNum->text()));
    m_data1->setValue(u"Street"_s, stored(lblStreet->text()));
    m_data1->setValue(u"Address_Num"_s, stored(lblAddress_Num->text()));
    m_data1->setValue(u"NMI"_s, stored(txtNMI->text()));
    ui::doEvents();
    if (!saveRow())
        return false;
    announceNew();
    return true;
}

void WorkOrderEditor::onSaveClicked()
{
    if (!checkMissing())
        return;
    if (m_adding) {
        if (!saveNew())
            return;
        m_writeOnClose = false;
    }
    // In view/edit mode the edits are stored as the window closes.
    unloadForm();
}

void WorkOrderEditor::onCompletedClicked()
{
    if (LoadingWO || !m_data1 || !m_data1->hasRow() || m_data1->isNew())
        return;
    // The box says what the clerk wants; the state before is what the window
    // showed, and the work order is changed only while it is still so.
    const bool completed = chkCompleted->isChecked();
    const qint64 number = m_data1->key().toLongLong();
    using Marked = workorders::WorkOrderStore::Marked;
    const workorders::WorkOrderStore::MarkResult marked =
        m_store.markCompleted(number, !completed, completed, Clock::now());
    if (marked.outcome == Marked::Failed) {
        const QSignalBlocker blocker(chkCompleted);
        chkCompleted->setChecked(!completed);
        ui::msgBox(u"The work order's status could not be changed; it is as it was.\r\n\r\n"_s +
                       marked.error,
                   u"Work Order"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // The window's row takes what is stored now, so that its own save does
    // not take this change for another desk's; what was typed stays.
    const bool read = m_data1->readStored({u"Completed"_s, u"Date_Closed"_s});
    {
        const QSignalBlocker blocker(chkCompleted);
        chkCompleted->setChecked(read ? m_data1->value(u"Completed"_s).toBool() : !completed);
    }
    m_bound->reload(u"Date_Closed"_s);
    ui::doEvents();
    if (marked.outcome == Marked::Changed) {
        const QString now = !read                       ? u"It was deleted there."_s
                            : chkCompleted->isChecked() ? u"It is now marked as COMPLETED."_s
                                                        : u"It is now marked as NOT COMPLETED."_s;
        ui::msgBox(u"Work Order # %1 was changed at another desk after you opened it; its status "
                   "was not changed here. %2"_s.arg(number)
                       .arg(now),
                   u"Work Order"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
}

void WorkOrderEditor::onInventoryClicked()
{
    std::optional<QString> stored;
    const data::Result read = inventory::ConfigStore(m_korva).readFolder(&stored);
    if (!read) {
        ui::msgBox(u"The inventory location could not be read.\r\n\r\n"_s + read.error, kPeloTitle,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (!stored) {
        ui::msgBox(kPeloSetLocation, kPeloTitle, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    const QString folder = *stored;
    // An empty location names no folder to look in.
    if (folder.trimmed().isEmpty()) {
        ui::msgBox(kPeloSetLocation, kPeloTitle, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (!QFileInfo(data::peloPath(folder)).isFile()) {
        ui::msgBox(u"Cannot find PELO.MDB in "_s + folder + u"\r\n"_s + kPeloSetLocation,
                   kPeloTitle, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    inventory::TreeRequest request;
    request.folder = folder;
    request.street = lblStreet->text();
    request.houseNumber = lblAddress_Num->text();
    request.maxSelectionLength = txtPELO->maxLength();
    request.include = [editor = QPointer<WorkOrderEditor>(this)](const QString &treeIds) {
        if (editor)
            editor->txtPELO->setText(treeIds);
    };
    ui::requests().searchTrees(request, this);
}

void WorkOrderEditor::onPrintClicked()
{
    if (m_adding)
        return;
    writeControls();
    if (!saveRow())
        return;
    const int number = data::nullToZero(txtWONumber->text()).toInt();
    hide();
    ui::doEvents();
    // The printed work order shows this window again when it closes.
    ui::requests().printWorkOrders({number}, this);
}

bool WorkOrderEditor::closeNewRow()
{
    // A half-filled new work order is neither stored unchecked nor dropped
    // without asking.
    if (!hasChangesSinceLoad()) {
        m_data1->cancelUpdate();
        return true;
    }
    const ui::Answer answer = ui::msgBox(
        u"This new work order has not been saved.\r\n\r\nDo you want to save it now?"_s,
        u"Adding a WorkOrder"_s, ui::Buttons::YesNoCancel, ui::Icon::Question, ui::Answer::Yes);
    if (answer == ui::Answer::No) {
        m_data1->cancelUpdate();
        return true;
    }
    if (answer != ui::Answer::Yes || !checkMissing() || !saveNew())
        return false;
    m_writeOnClose = false;
    return true;
}

void WorkOrderEditor::onUnload()
{
    // The opener comes back as it was left (the complaint editor with
    // whatever was typed in it before the work order was opened).
    showReturnWindow();
}

} // namespace korva

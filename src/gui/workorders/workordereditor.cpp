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

namespace column = workorders::column;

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
    m_numberCaption = label(u"lblWONumberCaption"_s, u"Work Order Number"_s, this);
    // Shows the number; Print reads it, so it cannot be typed over.
    m_numberBox = lineEdit(u"txtWONumber"_s, 0, this);
    m_numberBox->setReadOnly(true);
    m_numberBox->setFocusPolicy(Qt::ClickFocus);
    m_numberBox->setFixedWidth(110);
    m_numberBox->setFont(numberFont(this));
    m_complaintCaption = label(u"lblComplaintNumCaption"_s, u"Compliant Number"_s, this);
    m_complaintLabel = label(u"lblComplaintNum"_s, {}, this);
    m_complaintLabel->setFont(numberFont(this));
    m_complaintLabel->setStyleSheet(u"color: #8a1a1a;"_s);
    m_complaintLabel->setMinimumWidth(90);
}

void WorkOrderEditor::buildLocationFrame()
{
    m_locationFrame = new QGroupBox(u"Location of Damaged Tree (Street #/Name)"_s, this);
    m_locationFrame->setObjectName(u"frameLocation"_s);
    m_houseNumberLabel = label(u"lblAddress_Num"_s, {}, m_locationFrame);
    m_streetLabel = label(u"lblStreet"_s, {}, m_locationFrame);
    for (QLabel *each : {m_houseNumberLabel, m_streetLabel}) {
        each->setFont(boldFont(this));
        each->setFrameShape(QFrame::Panel);
        each->setFrameShadow(QFrame::Sunken);
        each->setFixedHeight(26);
    }
    m_houseNumberLabel->setFixedWidth(80);
    m_nmiCaption = label(u"lblNMICaption"_s, column::nmi, m_locationFrame);
    m_nmiBox = lineEdit(u"txtNMI"_s, 100, m_locationFrame);
    m_nmiBox->setToolTip(u"Nearest Major Intersection"_s);
    auto *locationLayout = new QGridLayout(m_locationFrame);
    locationLayout->addWidget(m_houseNumberLabel, 0, 0);
    locationLayout->addWidget(m_streetLabel, 0, 1);
    locationLayout->addWidget(m_nmiCaption, 1, 0, Qt::AlignRight);
    locationLayout->addWidget(m_nmiBox, 1, 1);
    locationLayout->setColumnStretch(1, 1);
    locationLayout->setRowStretch(2, 1);
}

void WorkOrderEditor::buildEstimateFrame()
{
    m_estimateFrame = new QGroupBox(u"Estimated Start Date / Duration"_s, this);
    m_estimateFrame->setObjectName(u"frameEstimate"_s);
    m_startPicker = new ui::DatePicker(m_estimateFrame, u"MMM dd, yyyy"_s);
    m_startPicker->setObjectName(u"dtPickerJobStart"_s);
    m_startPicker->setFixedWidth(130);
    m_workDaysCaption = label(u"lblWorkDaysCaption"_s, u"# Work Days"_s, m_estimateFrame);
    m_workDaysBox = lineEdit(u"txtWorkDays"_s, 8, m_estimateFrame);
    m_workDaysBox->setText(u"0.5"_s);
    m_workDaysBox->setFixedWidth(60);
    auto *estimateLayout = new QHBoxLayout(m_estimateFrame);
    estimateLayout->addWidget(m_startPicker);
    estimateLayout->addSpacing(12);
    estimateLayout->addWidget(m_workDaysCaption);
    estimateLayout->addWidget(m_workDaysBox);
    estimateLayout->addStretch(1);
}

void WorkOrderEditor::buildAssignment()
{
    m_priorityCaption = label(u"lblPriorityCaption"_s, column::priority, this);
    m_priorityCombo = new ui::CodeComboBox(this);
    m_priorityCombo->setObjectName(u"dbcmbPriority"_s);
    m_priorityCombo->setMinimumWidth(170);
    m_crewCaption = label(u"lblCrewCaption"_s, u"Assign to: (crew/contract)"_s, this);
    m_crewCombo = new ui::CodeComboBox(this);
    m_crewCombo->setObjectName(u"dbCmbCrew"_s);
    m_crewCombo->setMinimumWidth(220);
}

void WorkOrderEditor::buildReinspection()
{
    m_reinspectionCaption = label(u"lblReinspectionCaption"_s, u"Reinspection Date"_s, this);
    m_reinspectionPicker = new ui::CheckableDatePicker(this);
    m_reinspectionPicker->setObjectName(u"dtPickerReinspectionDate"_s);
    m_reinspectionPicker->setFixedWidth(160);
    m_reinspectionNote =
        label(u"lblReinspectionNote"_s,
              u"(Make sure the box is UNCHECKED to set NO Reinspection Date)"_s, this);
    m_reinspectionNote->setStyleSheet(u"color: #555555;"_s);
}

void WorkOrderEditor::buildFlags()
{
    m_localIdCaption = label(u"lblLocalIDCaption"_s, u"Local ID #"_s, this);
    m_localIdBox = lineEdit(u"txtLocalID"_s, 20, this);
    m_localIdBox->setFixedWidth(170);
    m_stormDamageCheck = new QCheckBox(u"Storm Damage"_s, this);
    m_stormDamageCheck->setObjectName(u"chkStormDamage"_s);
    m_completedCheck = new QCheckBox(u"WO Completed (Closed)"_s, this);
    m_completedCheck->setObjectName(u"chkCompleted"_s);
    m_closedCaption = label(u"lblClosed"_s, u"Date Closed: "_s, this);
    m_dateClosedLabel = label(u"lblDateClosed"_s, {}, this);
    m_dateClosedLabel->setMinimumWidth(90);
    m_dateClosedLabel->setFont(boldFont(this));
}

void WorkOrderEditor::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab1"_s);
    buildDetailsPage();
    m_notesBox = addNotesPage(m_tabs, u"RichTextBox1"_s, u"Description of Job/Notes"_s);
    addHistoryPage(m_tabs, u"WorkOrders"_s);
}

void WorkOrderEditor::buildDetailsPage()
{
    auto *details = new QWidget;
    m_workTypeFrame = checkBoxFrame(u"frameWorkType"_s, u"Work Type"_s,
                                    {u"Prune/Trim"_s, u"Remove"_s, u"Plant"_s, u"Stump Grind"_s,
                                     u"Fertilize"_s, u"Mulch"_s, u"Cable/Brace"_s,
                                     u"Other1 (see Note)"_s, u"Other2 (see Note)"_s},
                                    u"chkWorkType"_s, m_workTypeChecks, details);
    m_equipmentFrame =
        checkBoxFrame(u"frameEquipment"_s, u"Equipment/Personnel  Needed "_s,
                      {u"Chipper"_s, u"Crew"_s, u"Stump Grinder"_s, u"Dump/Pickup Truck"_s,
                       u"Aerial Lift/Skyworker"_s, u"Police Detail"_s, u"Overhead Electric Wire"_s,
                       u"Overhead - other"_s, u"Contract (see note)"_s, u"Other (see Note)"_s},
                      u"chkEquipment"_s, m_equipmentChecks, details);
    m_staffCaption = label(u"lblNumStaffCaption"_s, u"# Staff Needed"_s, details);
    m_staffBox = lineEdit(u"txtNumStaff"_s, 3, details);
    m_staffBox->setText(u"0"_s);
    m_staffBox->setFixedWidth(50);
    m_staffHoursCaption =
        label(u"lblStaffHoursCaption"_s, u"Calculated Staff Hrs. (work days x # staff)"_s, details);
    m_staffHoursLabel = label(u"lblStaffHours"_s, u"1.5"_s, details);
    m_staffHoursLabel->setFont(boldFont(this));
    m_staffHoursLabel->setFrameShape(QFrame::Panel);
    m_staffHoursLabel->setFrameShadow(QFrame::Sunken);
    m_staffHoursLabel->setMinimumWidth(60);
    m_staffHoursLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_treeIdsCaption = label(
        u"lblPELOCaption"_s,
        u"PELO ID's for Affected Trees (if known) - separate with commas (max of 15)"_s, details);
    m_treeIdsBox = lineEdit(u"txtPELO"_s, 150, details);
    m_treeSearchButton =
        button(u"cmdPELO"_s, u"Look for potential tree matches in PELO"_s, details);

    auto *staffRow = new QHBoxLayout;
    staffRow->addWidget(m_staffCaption);
    staffRow->addWidget(m_staffBox);
    staffRow->addSpacing(24);
    staffRow->addWidget(m_staffHoursCaption);
    staffRow->addWidget(m_staffHoursLabel);
    staffRow->addStretch(1);
    auto *peloRow = new QHBoxLayout;
    peloRow->addWidget(m_treeIdsBox, 1);
    peloRow->addWidget(m_treeSearchButton);
    auto *frames = new QHBoxLayout;
    frames->addWidget(m_workTypeFrame);
    frames->addWidget(m_equipmentFrame, 1);
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->addLayout(frames);
    detailsLayout->addLayout(staffRow);
    detailsLayout->addSpacing(6);
    detailsLayout->addWidget(m_treeIdsCaption);
    detailsLayout->addLayout(peloRow);
    detailsLayout->addStretch(1);
    m_tabs->addTab(details, u"Details"_s);
}

void WorkOrderEditor::buildButtons()
{
    m_saveButton = button(u"cmdSave"_s, u"&Save and Exit"_s, this);
    m_cancelButton = button(u"cmdCancel"_s, u"&Cancel"_s, this);
    auto *outline = new QFrame(this);
    outline->setObjectName(u"Shape1(0)"_s);
    outline->setFrameShape(QFrame::Box);
    outline->setStyleSheet(u"QFrame#Shape1\\(0\\) { border: 2px solid #1a4f8a; }"_s);
    m_printButton = button(u"cmdPrint"_s, u"&Print this WO"_s, outline);
    auto *outlineLayout = new QHBoxLayout(outline);
    outlineLayout->setContentsMargins(3, 3, 3, 3);
    outlineLayout->addWidget(m_printButton);
    m_printOutline = outline;
    for (QPushButton *each : {m_saveButton, m_cancelButton, m_printButton})
        each->setMinimumSize(130, 34);
}

void WorkOrderEditor::layOutWindow()
{
    // The heading: numbers, location, estimates and assignment.
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(m_numberCaption);
    numbers->addWidget(m_numberBox);
    numbers->addSpacing(24);
    numbers->addWidget(m_complaintCaption);
    numbers->addWidget(m_complaintLabel);
    numbers->addStretch(1);

    auto *assignment = new QGridLayout;
    assignment->addWidget(m_priorityCaption, 0, 0);
    assignment->addWidget(m_priorityCombo, 0, 1);
    assignment->addWidget(m_crewCaption, 1, 0);
    assignment->addWidget(m_crewCombo, 1, 1);
    assignment->setColumnStretch(1, 1);
    auto *estimateColumn = new QVBoxLayout;
    estimateColumn->addWidget(m_estimateFrame);
    estimateColumn->addLayout(assignment);
    estimateColumn->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_locationFrame, 1);
    middle->addLayout(estimateColumn);

    auto *reinspection = new QHBoxLayout;
    reinspection->addWidget(m_reinspectionCaption);
    reinspection->addWidget(m_reinspectionPicker);
    reinspection->addWidget(m_reinspectionNote, 1);

    auto *flags = new QHBoxLayout;
    flags->addWidget(m_localIdCaption);
    flags->addWidget(m_localIdBox);
    flags->addSpacing(16);
    flags->addWidget(m_stormDamageCheck);
    flags->addSpacing(16);
    flags->addWidget(m_completedCheck);
    flags->addSpacing(8);
    flags->addWidget(m_closedCaption);
    flags->addWidget(m_dateClosedLabel);
    flags->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_printOutline);
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(numbers);
    layout->addLayout(middle);
    layout->addLayout(reinspection);
    layout->addLayout(flags);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(820, 620);
}

void WorkOrderEditor::installKeyFilters()
{
    // The two number boxes take the keys of a number; Enter moves on in
    // every box of one line, as Tab does.
    for (QLineEdit *box : {m_staffBox, m_workDaysBox}) {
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
    for (QLineEdit *box : {m_nmiBox, m_localIdBox, m_treeIdsBox}) {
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
    QList<QWidget *> chain = {m_nmiBox,        m_startPicker,      m_workDaysBox,
                              m_priorityCombo, m_crewCombo,        m_reinspectionPicker,
                              m_localIdBox,    m_stormDamageCheck, m_completedCheck,
                              m_tabs};
    for (QCheckBox *box : std::as_const(m_workTypeChecks))
        chain << box;
    for (QCheckBox *box : std::as_const(m_equipmentChecks))
        chain << box;
    chain << m_staffBox << m_treeIdsBox << m_treeSearchButton << m_notesBox << m_printButton
          << m_saveButton << m_cancelButton;
    setTabChain(chain);
}

void WorkOrderEditor::connectControls()
{
    connect(m_completedCheck, &QCheckBox::clicked, this, &WorkOrderEditor::onCompletedClicked);
    connect(m_treeSearchButton, &QPushButton::clicked, this, &WorkOrderEditor::onInventoryClicked);
    connect(m_printButton, &QPushButton::clicked, this, &WorkOrderEditor::onPrintClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &WorkOrderEditor::onSaveClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelEdits(m_adding); });
    setKeyButtons(m_saveButton, m_cancelButton);
}

WorkOrderEditor::~WorkOrderEditor() = default;

bool WorkOrderEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_staffBox || watched == m_workDaysBox))
        updateStaffHours();
    return ui::Form::eventFilter(watched, event);
}

void WorkOrderEditor::updateStaffHours()
{
    const double staff = data::val(data::nullToZero(m_staffBox->text()).toString());
    const double days = data::val(data::nullToZero(m_workDaysBox->text()).toString());
    m_staffHoursLabel->setText(data::plainNumber(staff * days));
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

bool WorkOrderEditor::loadDataSources(const Opening &opener, QString &problem)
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
    const bool listsRead = m_priorityCombo->fill(m_korva, data::codetables::priorityItems()) &&
                           m_crewCombo->fill(m_korva, workorders::WorkOrderStore::crewItems());
    if (!listsRead) {
        problem = m_korva.errorText();
        return false;
    }

    m_bound = std::make_unique<ui::BoundControls>(m_data1.get());
    m_bound->bind(m_startPicker, column::startDate);
    m_bound->bind(m_priorityCombo, column::priority);
    m_bound->bind(m_crewCombo, column::crewCode);
    m_bound->bind(m_reinspectionPicker, column::reinspectDate);
    m_bound->bind(m_localIdBox, column::localId);
    m_bound->bind(m_stormDamageCheck, column::stormDamage);
    m_bound->bindDisplay(m_dateClosedLabel, column::dateClosed, [](const QVariant &value) {
        return ui::formatValue(value, u"MM/DD/YYYY"_s);
    });
    for (int i = 0; i < m_workTypeChecks.size(); ++i)
        m_bound->bind(m_workTypeChecks[i], column::workTypes[i]);
    for (int i = 0; i < m_equipmentChecks.size(); ++i)
        m_bound->bind(m_equipmentChecks[i], column::equipment[i]);
    m_bound->bind(m_treeIdsBox, column::peloIds);
    m_bound->bind(m_notesBox, column::note);
    m_bound->reload();
    return true;
}

void WorkOrderEditor::showNumbers()
{
    m_shownStaff = numberText(m_data1->value(column::numberStaff));
    m_shownDays = numberText(m_data1->value(column::duration));
    m_staffBox->setText(m_shownStaff);
    m_workDaysBox->setText(m_shownDays);
}

void WorkOrderEditor::onLoad()
{
    m_loadingWorkOrder = true;
    ui::centerOnScreen(this);
    m_tabs->setCurrentIndex(0);

    QString problem;
    if (!checkOpening(problem) || !loadDataSources(m_opening, problem)) {
        ui::setMousePointer(ui::MousePointer::Default);
        refuseOpen(problem);
        QTimer::singleShot(0, this, &WorkOrderEditor::unloadForm);
        return;
    }

    if (m_adding) {
        m_printButton->hide();
        m_printOutline->hide();
        setWindowTitle(u"Adding a WorkOrder"_s);
        m_data1->addNew();
        m_bound->reload();
        showNumbers();
        // A new work order starts from the form's own figures.
        m_staffBox->setText(u"0"_s);
        m_workDaysBox->setText(u"0.5"_s);
        const QDate today = Clock::today();
        m_startPicker->setDateTime(QDateTime(today, QTime(0, 0)));
        m_reinspectionPicker->setDateTime(QDateTime(today.addDays(30), QTime(0, 0)));
        m_streetLabel->setText(m_opening.street);
        m_houseNumberLabel->setText(m_opening.houseNumber);
        m_complaintLabel->setText(m_opening.complaintNumber);
        m_nmiBox->setText(data::nullToSpace(m_opening.nmi).toString());
        m_numberCaption->hide();
        m_numberBox->hide();
        m_completedCheck->hide();
        m_closedCaption->hide();
    } else {
        m_printButton->show();
        m_printOutline->show();
        m_completedCheck->show();
        m_closedCaption->show();
        m_numberCaption->show();
        m_numberBox->show();
        showNumbers();
        keepUnknownCode(m_priorityCombo, column::priority, u"%1"_s);
        keepUnknownCode(m_crewCombo, column::crewCode, u" %1 - (not on the crew list)"_s);
        m_streetLabel->setText(data::nullToSpace(m_opening.street).toString());
        m_houseNumberLabel->setText(data::nullToSpace(m_opening.houseNumber).toString());
        m_complaintLabel->setText(data::nullToSpace(m_opening.complaintNumber).toString());
        m_numberBox->setText(m_data1->key().toString());
        m_nmiBox->setText(data::nullToSpace(m_data1->value(column::nmi)).toString());
        m_completedCheck->setChecked(m_data1->value(column::completed).toInt() != 0);
        setWindowTitle(u"View/Edit a Work Order"_s);
    }
    m_shownNMI = m_nmiBox->text();
    updateStaffHours();
    if (m_adding) {
        writeControls();
        m_startRecord = m_data1->record();
        m_startNMI = m_nmiBox->text();
    }
    m_startPicker->setFocus();
}

void WorkOrderEditor::showStoredRow()
{
    ui::RecordEditor::showStoredRow();
    showNumbers();
    keepUnknownCode(m_priorityCombo, column::priority, u"%1"_s);
    keepUnknownCode(m_crewCombo, column::crewCode, u" %1 - (not on the crew list)"_s);
    m_nmiBox->setText(data::nullToSpace(m_data1->value(column::nmi)).toString());
    m_completedCheck->setChecked(m_data1->value(column::completed).toInt() != 0);
    m_shownNMI = m_nmiBox->text();
    updateStaffHours();
}

void WorkOrderEditor::onActivate()
{
    m_loadingWorkOrder = false;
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
    writeNumber(m_staffBox, m_shownStaff, column::numberStaff);
    writeNumber(m_workDaysBox, m_shownDays, column::duration);
    // An intersection typed over in view/edit mode is kept like the other fields.
    if (!m_adding && m_nmiBox->text() != m_shownNMI)
        m_data1->setValue(column::nmi, stored(m_nmiBox->text()));
}

bool WorkOrderEditor::hasChangesSinceLoad()
{
    writeControls();
    if (m_nmiBox->text() != m_startNMI)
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
        {m_staffBox->text().trimmed().isEmpty(), u"Please enter the number of staff required"_s,
         m_staffBox},
        {m_workDaysBox->text().trimmed().isEmpty(),
         u"Please enter the number of work days required"_s, m_workDaysBox},
        {m_priorityCombo->code().isNull(), u"No Priority was specified"_s, m_priorityCombo},
        {m_crewCombo->code().isNull(), u"No Crew was assigned"_s, m_crewCombo},
    });
}

bool WorkOrderEditor::saveNew()
{
    writeControls();
    m_data1->setValue(column::startDate, data::dateTimeText(m_startPicker->dateTime()));
    m_data1->setValue(column::complaintNumber, stored(m_complaintLabel->text()));
    m_data1->setValue(column::street, stored(m_streetLabel->text()));
    m_data1->setValue(column::houseNumber, stored(m_houseNumberLabel->text()));
    m_data1->setValue(column::nmi, stored(m_nmiBox->text()));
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
    if (m_loadingWorkOrder || !m_data1 || !m_data1->hasRow() || m_data1->isNew())
        return;
    // The box says what the clerk wants; the state before is what the window
    // showed, and the work order is changed only while it is still so.
    const bool completed = m_completedCheck->isChecked();
    const qint64 number = m_data1->key().toLongLong();
    using Marked = workorders::WorkOrderStore::Marked;
    const workorders::WorkOrderStore::MarkResult marked =
        m_store.markCompleted(number, !completed, completed, Clock::now());
    if (marked.outcome == Marked::Failed) {
        const QSignalBlocker blocker(m_completedCheck);
        m_completedCheck->setChecked(!completed);
        ui::msgBox(u"The work order's status could not be changed; it is as it was.\r\n\r\n"_s +
                       marked.error,
                   u"Work Order"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // The window's row takes what is stored now, so that its own save does
    // not take this change for another desk's; what was typed stays.
    const bool read = m_data1->readStored({column::completed, column::dateClosed});
    {
        const QSignalBlocker blocker(m_completedCheck);
        m_completedCheck->setChecked(read ? m_data1->value(column::completed).toBool()
                                          : !completed);
    }
    m_bound->reload(column::dateClosed);
    ui::doEvents();
    if (marked.outcome == Marked::Changed) {
        const QString now = !read ? u"It was deleted there."_s
                            : m_completedCheck->isChecked()
                                ? u"It is now marked as COMPLETED."_s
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
    request.street = m_streetLabel->text();
    request.houseNumber = m_houseNumberLabel->text();
    request.maxSelectionLength = m_treeIdsBox->maxLength();
    request.include = [editor = QPointer<WorkOrderEditor>(this)](const QString &treeIds) {
        if (editor)
            editor->m_treeIdsBox->setText(treeIds);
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
    const int number = data::nullToZero(m_numberBox->text()).toInt();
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

#include "complaints/complainteditor.h"

#include "complaints/memoedit.h"
#include "data/clock.h"
#include "data/codetables.h"
#include "data/programfolder.h"
#include "data/recordsource.h"
#include "data/values.h"
#include "ui/boundcontrols.h"
#include "ui/codecombo.h"
#include "ui/columnwidths.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/requests.h"
#include "ui/richtextbox.h"
#include "ui/streetfilter.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/workorderstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace column = complaints::column;

namespace {

QString lastUpdatedText(const QVariant &stored)
{
    return ui::formatValue(stored, u"MM/DD/YYYY hh:mm AM/PM"_s);
}

} // namespace

ComplaintEditor::ComplaintEditor()
    : ui::RecordEditor(u"frmComplaint"_s, u"Complaint"_s, u"complaint"_s)
{
    // Created in tab order: street, number, dates, status, local ID, the
    // tab pages, then the buttons.
    buildLocationFrame();
    buildFields();
    buildTabs();
    buildButtons();
    buildDuplicatePanel();
    layOutWindow();
    setTabOrderChain();
    editWorkOrderButton->setEnabled(false);
    connectControls();
    connectDuplicatePanel();
}

void ComplaintEditor::buildLocationFrame()
{
    locationFrame = new QGroupBox(u"Location of Damaged Tree (Street Name/#)"_s, this);
    locationFrame->setObjectName(u"Frame3"_s);
    streetCombo = new QComboBox(locationFrame);
    streetCombo->setObjectName(u"Combo2"_s);
    streetCombo->setMinimumWidth(260);
    m_streetCheck = new StreetCombo(streetCombo, StreetCombo::Check::Editor, this);
    houseNumberEdit = new QLineEdit(locationFrame);
    houseNumberEdit->setObjectName(u"txtStreetNumber"_s);
    houseNumberEdit->setMaxLength(10);
    houseNumberEdit->setFixedWidth(90);
    auto *locationLayout = new QHBoxLayout(locationFrame);
    locationLayout->addWidget(streetCombo, 1);
    locationLayout->addWidget(new QLabel(u"#"_s, locationFrame));
    locationLayout->addWidget(houseNumberEdit);
}

void ComplaintEditor::buildFields()
{
    // Created in the order of their historical index.
    descriptionCaption = label(u"Label1(0)"_s, u"Description of Damage/Problem"_s, this);
    complaintDateCaption = label(u"Label1(1)"_s, u"Complaint Date"_s, this);
    nmiCaption = label(u"Label1(2)"_s, u"Nearest Major Intersection"_s, this);
    numberCaption = label(u"Label1(3)"_s, u"Compliant Number"_s, this);
    contactCaption = label(u"Label1(4)"_s, u"Complainant(s) Contact Information"_s, this);
    complaintDateCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    complaintDatePicker = new ui::DatePicker(this, u"MM/dd/yyyy"_s);
    complaintDatePicker->setObjectName(u"DTPicker1"_s);
    complaintDatePicker->setFixedWidth(130);
    numberLabel = label(u"lblComplaintNum"_s, {}, this);
    QFont bold = numberLabel->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    numberLabel->setFont(bold);
    numberLabel->setStyleSheet(u"color: #8a1a1a;"_s);

    statusCaption = label(u"Label2"_s, u"Status"_s, this);
    statusCombo = new ui::CodeComboBox(this);
    statusCombo->setObjectName(u"dbCmbStatus"_s);
    statusCombo->setMinimumWidth(260);

    inspectionCaption = label(u"Label3"_s, u"Inspection Date"_s, this);
    inspectionPicker = new ui::CheckableDatePicker(this, u"MM/dd/yyyy"_s);
    inspectionPicker->setObjectName(u"dtPickerInspectionDate"_s);
    inspectionPicker->setFixedWidth(150);
    inspectionHint =
        label(u"Label6"_s, u"(Make sure the box is UNCHECKED to set NO Inspection Date)"_s, this);
    inspectionHint->setStyleSheet(u"color: #555555;"_s);

    localIdCaption = label(u"Label4"_s, u"Local ID # ==>"_s, this);
    localIdEdit = new QLineEdit(this);
    localIdEdit->setObjectName(u"txtLocalID"_s);
    localIdEdit->setMaxLength(20);
    localIdEdit->setFixedWidth(170);
    lastUpdatedCaption = label(u"Label5"_s, u"Last Updated"_s, this);
    lastUpdatedCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lastUpdatedLabel = label(u"lblLastUpdate"_s, {}, this);
    lastUpdatedLabel->setFrameShape(QFrame::Panel);
    lastUpdatedLabel->setFrameShadow(QFrame::Sunken);
    lastUpdatedLabel->setMinimumWidth(150);
}

void ComplaintEditor::buildTabs()
{
    tabs = new QTabWidget(this);
    tabs->setObjectName(u"SSTab1"_s);
    buildInfoPage();
    buildWorkOrderPage();
    noteBox = addNotesPage(tabs, u"rtfNote"_s, u"&Notes"_s);
    addHistoryPage(tabs, complaints::table);
}

void ComplaintEditor::buildInfoPage()
{
    auto *infoPage = new QWidget;
    descriptionEdit = new MemoEdit(250, infoPage);
    descriptionEdit->setObjectName(u"txtDescription"_s);
    nmiEdit = new QLineEdit(infoPage);
    nmiEdit->setObjectName(u"txtNMI"_s);
    nmiEdit->setMaxLength(100);
    contactEdit = new MemoEdit(250, infoPage);
    contactEdit->setObjectName(u"txtContact"_s);
    auto *infoLayout = new QVBoxLayout(infoPage);
    descriptionCaption->setParent(infoPage);
    nmiCaption->setParent(infoPage);
    contactCaption->setParent(infoPage);
    infoLayout->addWidget(descriptionCaption);
    infoLayout->addWidget(descriptionEdit, 3);
    infoLayout->addWidget(nmiCaption);
    infoLayout->addWidget(nmiEdit);
    infoLayout->addWidget(contactCaption);
    infoLayout->addWidget(contactEdit, 2);
    tabs->addTab(infoPage, u"Complaint Info"_s);
}

void ComplaintEditor::buildWorkOrderPage()
{
    auto *workPage = new QWidget;
    workOrderGrid = new ui::DataGrid(workPage);
    workOrderGrid->setObjectName(u"DBGrid1"_s);
    workOrderGrid->setColumns({
        {u"WO #"_s, workorders::column::number, {}},
        {u"Street"_s, workorders::column::street, {}},
        {u"Addr #"_s, workorders::column::houseNumber, {}},
        {u"Start Date"_s, workorders::column::startDate, u"MM/DD/YYYY"_s},
        {u"Duration"_s, workorders::column::duration, {}},
        {u"Priority"_s, workorders::column::priority, {}},
        {u"Crew"_s, workorders::column::crewCode, {}},
        {u"Complete?"_s, workorders::column::completed, u"YES/NO"_s},
    });
    workOrderGrid->horizontalHeader()->setStretchLastSection(true);
    noWorkOrdersLabel =
        label(u"lblNoWO"_s, u"There are NO Work Orders on File for this complaint"_s, workPage);
    noWorkOrdersLabel->setAlignment(Qt::AlignCenter);
    QFont notice = noWorkOrdersLabel->font();
    notice.setBold(true);
    notice.setPointSize(notice.pointSize() + 2);
    noWorkOrdersLabel->setFont(notice);
    noWorkOrdersLabel->setStyleSheet(u"color: #8a1a1a;"_s);
    addWorkOrderButton = button(u"cmdAddWO"_s, u"Add a Work Order"_s, workPage);
    editWorkOrderButton = button(u"cmdEditWO"_s, u"Edit/View Selected WO"_s, workPage);
    auto *woButtons = new QHBoxLayout;
    woButtons->addWidget(addWorkOrderButton);
    woButtons->addWidget(editWorkOrderButton);
    woButtons->addStretch(1);
    auto *workLayout = new QVBoxLayout(workPage);
    workLayout->addWidget(workOrderGrid, 1);
    workLayout->addWidget(noWorkOrdersLabel, 1);
    workLayout->addLayout(woButtons);
    tabs->addTab(workPage, u"Work Order(s)"_s);
}

void ComplaintEditor::buildButtons()
{
    saveButton = button(u"cmdSave"_s, u"&Save"_s, this);
    cancelButton = button(u"cmdCancel"_s, u"&Cancel"_s, this);
    exitButton = button(u"cmdExit"_s, u"E&xit"_s, this);
    for (QPushButton *each : {saveButton, cancelButton, exitButton})
        each->setMinimumSize(110, 32);
}

void ComplaintEditor::buildDuplicatePanel()
{
    duplicatesFrame = new QGroupBox(u"Open complaints at or near this address"_s, this);
    duplicatesFrame->setObjectName(u"frameDuplicates"_s);
    auto *hint =
        label(u"lblDuplicatesHint"_s,
              u"Open one of them instead, or go on with the new complaint."_s, duplicatesFrame);
    hint->setWordWrap(true);
    hint->setStyleSheet(u"color: #555555;"_s);
    duplicateList = new QTreeWidget(duplicatesFrame);
    duplicateList->setObjectName(u"lstDuplicates"_s);
    duplicateList->setHeaderLabels({u"Date"_s, u"Status"_s, u"Address"_s, u"Description"_s});
    duplicateList->setRootIsDecorated(false);
    duplicateList->setUniformRowHeights(true);
    duplicateList->setAlternatingRowColors(true);
    duplicateList->setAllColumnsShowFocus(true);
    duplicateList->setSelectionMode(QAbstractItemView::SingleSelection);
    duplicateList->setColumnWidth(0, 78);
    duplicateList->setColumnWidth(1, 150);
    duplicateList->setColumnWidth(2, 92);
    openDuplicateButton = button(u"cmdOpenDuplicate"_s, u"&Open this one"_s, duplicatesFrame);
    openDuplicateButton->setMinimumSize(110, 32);
    auto *openRow = new QHBoxLayout;
    openRow->addStretch(1);
    openRow->addWidget(openDuplicateButton);
    auto *panelLayout = new QVBoxLayout(duplicatesFrame);
    panelLayout->addWidget(hint);
    panelLayout->addWidget(duplicateList, 1);
    panelLayout->addLayout(openRow);
    duplicatesFrame->setFixedWidth(500);
    duplicatesFrame->hide();

    duplicateTimer = new QTimer(this);
    duplicateTimer->setObjectName(u"tmrDuplicates"_s);
    duplicateTimer->setSingleShot(true);
    duplicateTimer->setInterval(300);
}

void ComplaintEditor::layOutWindow()
{
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(locationFrame, 0, 0, 1, 4);
    fields->addWidget(numberCaption, 1, 0);
    fields->addWidget(numberLabel, 1, 1);
    fields->addWidget(complaintDateCaption, 1, 2);
    fields->addWidget(complaintDatePicker, 1, 3);
    fields->addWidget(statusCaption, 2, 0);
    fields->addWidget(statusCombo, 2, 1, 1, 2);
    fields->addWidget(inspectionCaption, 3, 0);
    auto *inspection = new QHBoxLayout;
    inspection->addWidget(inspectionPicker);
    inspection->addWidget(inspectionHint, 1);
    fields->addLayout(inspection, 3, 1, 1, 3);
    fields->addWidget(localIdCaption, 4, 0);
    fields->addWidget(localIdEdit, 4, 1);
    fields->addWidget(lastUpdatedCaption, 4, 2);
    fields->addWidget(lastUpdatedLabel, 4, 3);
    fields->setColumnStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    buttons->addSpacing(20);
    buttons->addWidget(exitButton);

    auto *layout = new QVBoxLayout;
    layout->addLayout(fields);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    // The duplicate panel sits to the right, so that nothing moves when it shows.
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(layout, 1);
    outer->addWidget(duplicatesFrame);
    resize(720, 600);
}

void ComplaintEditor::setTabOrderChain()
{
    setTabChain({streetCombo, houseNumberEdit, complaintDatePicker, statusCombo, inspectionPicker,
                 localIdEdit, tabs, descriptionEdit, nmiEdit, contactEdit, saveButton, cancelButton,
                 exitButton});
}

void ComplaintEditor::connectControls()
{
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            loadWorkOrders();
    });
    connect(m_streetCheck, &StreetCombo::addDeclined, this, [this] {
        // Only the street goes back to what the row holds: whatever else was
        // typed stays.
        const QSignalBlocker blocker(streetCombo);
        streetCombo->setEditText(
            m_data1 && m_data1->hasRow() ? m_data1->value(column::street).toString() : QString());
    });
    connect(saveButton, &QPushButton::clicked, this, &ComplaintEditor::onSaveClicked);
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelEdits(m_data1->isNew()); });
    connect(exitButton, &QPushButton::clicked, this, &ComplaintEditor::unloadForm);
    setKeyButtons(saveButton, cancelButton);
    // The work-order editor reads this complaint (and the chosen work order)
    // and shows this window again when it closes.
    connect(addWorkOrderButton, &QPushButton::clicked, this, [this] {
        hide();
        ui::requests().openNewWorkOrder(workOrderOpening(), this);
    });
    const auto editWorkOrder = [this] {
        if (!editWorkOrderButton->isEnabled() ||
            workOrderGrid->currentValue(workorders::column::number).isNull())
            return;
        hide();
        workorders::WorkOrderOpening opening = workOrderOpening();
        if (opening.problem.isEmpty())
            opening.number = workOrderGrid->currentValue(workorders::column::number).toLongLong();
        ui::requests().openWorkOrder(opening, this);
    };
    connect(editWorkOrderButton, &QPushButton::clicked, this, editWorkOrder);
    connect(workOrderGrid, &ui::DataGrid::rowDoubleClicked, this, editWorkOrder);
}

void ComplaintEditor::connectDuplicatePanel()
{
    // Looked up once the address is left or typing pauses, not per key.
    const auto typed = [this] {
        if (m_adding)
            duplicateTimer->start();
    };
    connect(streetCombo, &QComboBox::editTextChanged, this, typed);
    connect(houseNumberEdit, &QLineEdit::textChanged, this, typed);
    connect(houseNumberEdit, &QLineEdit::editingFinished, this, [this] {
        if (m_adding)
            checkDuplicates();
    });
    connect(duplicateTimer, &QTimer::timeout, this, &ComplaintEditor::checkDuplicates);
    connect(openDuplicateButton, &QPushButton::clicked, this, &ComplaintEditor::openDuplicate);
    connect(duplicateList, &QTreeWidget::itemDoubleClicked, this, &ComplaintEditor::openDuplicate);
    connect(duplicateList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { openDuplicateButton->setEnabled(current); });
    QWidget::setTabOrder(exitButton, duplicateList);
    QWidget::setTabOrder(duplicateList, openDuplicateButton);
}

void ComplaintEditor::checkDuplicates()
{
    duplicateTimer->stop();
    const QString street = streetCombo->currentText().trimmed();
    const QString number = houseNumberEdit->text().trimmed();
    QList<complaints::NearbyComplaint> found;
    if (m_adding && !m_openFailed && m_data1 && m_data1->isNew() && !street.isEmpty() &&
        !number.isEmpty()) {
        // A look-up that fails leaves the clerk to go on as without it.
        if (!m_store.openNear(street, number, std::nullopt, &found))
            found.clear();
    }
    if (!found.isEmpty() && !m_statusNamesRead) {
        m_statusNamesRead = true;
        data::codetables::codeNames(m_korva, data::codetables::CodeTable::ComplaintStatus,
                                    &m_statusNames);
    }
    const QTreeWidgetItem *was = duplicateList->currentItem();
    const QVariant current = was ? was->data(0, Qt::UserRole) : QVariant();
    duplicateList->clear();
    QTreeWidgetItem *keep = nullptr;
    for (const complaints::NearbyComplaint &each : std::as_const(found)) {
        const QString address = (each.addressNum.trimmed() + u' ' + each.street).trimmed();
        const QString date =
            each.complaintDate ? ui::formatValue(*each.complaintDate, u"MM/DD/YYYY"_s) : QString();
        const QString status =
            each.status ? data::codetables::namedCode(m_statusNames, *each.status) : QString();
        auto *item = new QTreeWidgetItem(duplicateList,
                                         {date, status, address, each.description.simplified()});
        item->setData(0, Qt::UserRole, each.complaintId);
        item->setToolTip(1, item->text(1));
        item->setToolTip(3, each.description);
        if (!keep && !current.isNull() && each.complaintId == current.toLongLong())
            keep = item;
    }
    if (!keep)
        keep = duplicateList->topLevelItem(0);
    duplicateList->setCurrentItem(keep);
    openDuplicateButton->setEnabled(keep);
    showDuplicatePanel(!found.isEmpty());
}

void ComplaintEditor::showDuplicatePanel(bool shown)
{
    if (shown == !duplicatesFrame->isHidden())
        return;
    const bool sized = !isMaximized() && !isFullScreen();
    if (!shown) {
        duplicatesFrame->hide();
        // The window's minimum size drops with the panel before it can shrink.
        layout()->activate();
        if (sized && m_grownBy > 0)
            resize(width() - m_grownBy, height());
        m_grownBy = 0;
        return;
    }
    // The window grows by the panel, so the controls keep their place and size.
    const QRect before = geometry();
    duplicatesFrame->show();
    if (!sized)
        return;
    const int wanted = before.width() + duplicatesFrame->width() + qMax(0, layout()->spacing());
    m_grownBy = wanted - before.width();
    resize(wanted, before.height());
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        const int over = frameGeometry().left() + wanted - room.right();
        if (over > 0)
            move(qMax(room.left(), x() - over), y());
    }
}

void ComplaintEditor::openDuplicate()
{
    const QTreeWidgetItem *chosen = duplicateList->currentItem();
    if (!chosen || !m_adding || !m_data1 || !m_data1->isNew())
        return;
    const qint64 id = chosen->data(0, Qt::UserRole).toLongLong();
    if (newComplaintTyped() && !confirmDropEdits())
        return;
    duplicateTimer->stop();
    showDuplicatePanel(false);
    m_data1->cancelUpdate();
    m_adding = false;
    m_complaintId = id;
    if (!complaints::ComplaintStore::openComplaint(*m_data1, id) || !m_data1->hasRow()) {
        refuseOpen(m_data1->errorText().isEmpty() ? u"The complaint is no longer on file."_s
                                                  : m_data1->errorText());
        unloadForm();
        return;
    }
    m_bound->reload();
    showUnknownStatus();
    tabs->setTabEnabled(1, true);
    showViewing();
    // Listing the work orders yields to the user interface, which may close us.
    const QPointer<ComplaintEditor> self(this);
    loadWorkOrders();
    if (!self)
        return;
    tabs->setCurrentIndex(0);
    streetCombo->setFocus();
}

bool ComplaintEditor::newComplaintTyped() const
{
    // The address led to the panel and the dates are filled in by the window;
    // anything else the clerk typed would be lost.
    return !statusCombo->code().isNull() || !descriptionEdit->toPlainText().isEmpty() ||
           !nmiEdit->text().isEmpty() || !contactEdit->toPlainText().isEmpty() ||
           !localIdEdit->text().isEmpty() || !noteBox->toPlainText().isEmpty();
}

void ComplaintEditor::showViewing()
{
    numberCaption->show();
    numberLabel->show();
    setWindowTitle(u"View/Edit a Complaint"_s);
}

ComplaintEditor::~ComplaintEditor() = default;

void ComplaintEditor::openNew(const QString &street, ui::Form *opener)
{
    m_adding = true;
    m_complaintId.reset();
    m_streetToFeed = street;
    setReturnWindow(opener);
    showForm();
}

void ComplaintEditor::openExisting(qint64 complaintId, ui::Form *opener)
{
    m_adding = false;
    m_complaintId = complaintId;
    setReturnWindow(opener);
    showForm();
}

workorders::WorkOrderOpening ComplaintEditor::workOrderOpening() const
{
    workorders::WorkOrderOpening opening;
    const data::RecordSource *row = m_data1.get();
    if (!row || !row->hasRow() || row->isNew()) {
        opening.problem = u"There is no complaint open for this work order."_s;
        return opening;
    }
    opening.street = row->value(column::street).toString();
    opening.houseNumber = row->value(column::addressNum).toString();
    opening.complaintNumber = row->key().toString();
    opening.nmi = row->value(column::nmi).toString();
    return opening;
}

bool ComplaintEditor::openComplaintSource()
{
    if (!data::openKorva(m_korva, programFolder()))
        return false;
    m_data1 = m_store.editorSource();
    bool ok = false;
    if (m_adding) {
        ok = complaints::ComplaintStore::openForAdding(*m_data1);
    } else {
        ok = m_complaintId && complaints::ComplaintStore::openComplaint(*m_data1, *m_complaintId) &&
             m_data1->hasRow();
    }
    if (!ok)
        return false;
    statusCombo->fill(m_korva, data::codetables::complaintStatusItems());

    m_bound = std::make_unique<ui::BoundControls>(m_data1.get());
    m_bound->bind(streetCombo, column::street);
    m_bound->bind(houseNumberEdit, column::addressNum);
    m_bound->bind(complaintDatePicker, column::complaintDate);
    m_bound->bind(statusCombo, column::status);
    m_bound->bind(inspectionPicker, column::inspectionDate);
    m_bound->bind(localIdEdit, column::localId);
    m_bound->bind(descriptionEdit, column::description);
    m_bound->bind(nmiEdit, column::nmi);
    m_bound->bind(contactEdit, column::contact);
    m_bound->bind(noteBox, column::note);
    m_bound->bindDisplay(numberLabel, column::id, [](const QVariant &id) {
        return id.isNull() ? QString() : id.toString();
    });
    m_bound->bindDisplay(lastUpdatedLabel, column::lastUpdated, &lastUpdatedText);
    m_bound->reload();
    showUnknownStatus();
    loadWorkOrders();
    return true;
}

void ComplaintEditor::showStoredRow()
{
    ui::RecordEditor::showStoredRow();
    showUnknownStatus();
}

void ComplaintEditor::showUnknownStatus()
{
    // A status the code table does not know is shown as it is, so that
    // closing the window does not wipe it.
    keepUnknownCode(statusCombo, column::status, u"%1"_s);
}

void ComplaintEditor::onLoad()
{
    m_loadingComplaint = true;
    ui::centerOnScreen(this);

    QString problem;
    if (!openComplaintSource())
        problem = m_korva.isOpen() ? (m_data1 && !m_data1->errorText().isEmpty()
                                          ? m_data1->errorText()
                                          : u"The complaint is no longer on file."_s)
                                   : m_korva.errorText();
    else if (!m_streetCheck->openStreets(programFolder()) || !m_streetCheck->fillStreetCombo())
        problem = m_streetCheck->errorText();
    tabs->setCurrentIndex(0);
    if (!problem.isEmpty()) {
        refuseOpen(problem);
        // Closed before it is ever shown; the list comes back.
        unloadForm();
        return;
    }
    // Filling the street list emptied the street box; show the row's again.
    m_bound->reload();
    showUnknownStatus();

    if (m_adding) {
        tabs->setTabEnabled(1, false);
        setWindowTitle(u"Adding a Complaint"_s);
        m_data1->addNew();
        m_bound->reload();
        const QDateTime now = Clock::now();
        complaintDatePicker->setDateTime(now);
        inspectionPicker->setDateTime(now);
        numberCaption->hide();
        numberLabel->hide();
        // The list's street is typed in once the window is up, so that the
        // type-ahead fills it and the Tab passes the street check.
        m_feedPending = true;
    } else {
        showViewing();
    }
    streetCombo->setFocus();
}

void ComplaintEditor::onActivate()
{
    if (m_openFailed)
        return;
    m_loadingComplaint = false;
    // Listing the work orders yields to the user interface, which may close us.
    const QPointer<ComplaintEditor> self(this);
    loadWorkOrders();
    if (!self)
        return;
    tabs->setCurrentIndex(0);
    if (m_feedPending) {
        m_feedPending = false;
        streetCombo->setFocus();
        ui::sendKeys(streetCombo, m_streetToFeed, true);
    }
}

void ComplaintEditor::loadWorkOrders()
{
    if (m_loadingComplaint || !m_data1)
        return;
    bool rows = false;
    const QVariant id = m_data1->hasRow() && !m_data1->isNew() ? m_data1->key() : QVariant();
    if (!id.isNull()) {
        if (workOrderGrid->setQuery(m_korva,
                                    workorders::WorkOrderStore::ofComplaint(id.toLongLong()))) {
            namespace wo = workorders::column;
            rows = workOrderGrid->recordCount() > 0;
            setColumnWidths(workOrderGrid, {{wo::number, 70},
                                            {wo::street, 160},
                                            {wo::houseNumber, 60},
                                            {wo::startDate, 90},
                                            {wo::duration, 70},
                                            {wo::priority, 60},
                                            {wo::crewCode, 60}});
        } else
            ui::msgBox(u"The work orders of this complaint could not be read.\r\n\r\n"_s +
                           workOrderGrid->errorText(),
                       u"Complaint"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    } else {
        workOrderGrid->clearQuery();
    }
    noWorkOrdersLabel->setVisible(!rows);
    workOrderGrid->setVisible(rows);
    editWorkOrderButton->setEnabled(rows);
    ui::doEvents();
}

bool ComplaintEditor::checkMissing()
{
    return checkRequired({
        {statusCombo->currentText().isEmpty(), u"Please enter a STATUS code"_s, statusCombo},
        {streetCombo->currentText().isEmpty(), u"No Location was specified"_s, streetCombo},
        {descriptionEdit->toPlainText().isEmpty(), u"Please describe the complaint"_s,
         descriptionEdit},
    });
}

bool ComplaintEditor::closeNewRow()
{
    if (!checkMissing())
        return false;
    return writeEdits();
}

void ComplaintEditor::writeControls()
{
    RecordEditor::writeControls();
    if (m_data1->isNew() || m_data1->isDirty())
        m_data1->setValue(column::lastUpdated, data::dateTimeText(Clock::now()));
}

void ComplaintEditor::onSaveClicked()
{
    if (!checkMissing())
        return;
    const bool adding = m_data1->isNew();
    m_bound->write();
    if (adding)
        m_data1->setValue(column::complaintDate,
                          data::dateTimeText(complaintDatePicker->dateTime()));
    m_data1->setValue(column::lastUpdated, data::dateTimeText(Clock::now()));
    ui::doEvents();
    if (!saveRow())
        return;
    if (adding) {
        announceNew();
        Q_EMIT complaintAdded();
    }
    unloadForm();
}

void ComplaintEditor::onUnload()
{
    Q_EMIT closing();
    if (ui::Form *back = returnWindow())
        back->showForm();
}

} // namespace korva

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
    cmdEditWO->setEnabled(false);
    connectControls();
    connectDuplicatePanel();
}

void ComplaintEditor::buildLocationFrame()
{
    Frame3 = new QGroupBox(u"Location of Damaged Tree (Street Name/#)"_s, this);
    Frame3->setObjectName(u"Frame3"_s);
    Combo2 = new QComboBox(Frame3);
    Combo2->setObjectName(u"Combo2"_s);
    Combo2->setMinimumWidth(260);
    m_street = new StreetCombo(Combo2, StreetCombo::Check::Editor, this);
    txtStreetNumber = new QLineEdit(Frame3);
    txtStreetNumber->setObjectName(u"txtStreetNumber"_s);
    txtStreetNumber->setMaxLength(10);
    txtStreetNumber->setFixedWidth(90);
    auto *frame3Layout = new QHBoxLayout(Frame3);
    frame3Layout->addWidget(Combo2, 1);
    frame3Layout->addWidget(new QLabel(u"#"_s, Frame3));
    frame3Layout->addWidget(txtStreetNumber);
}

void ComplaintEditor::buildFields()
{
    for (int i = 0; i < 5; ++i)
        Label1 << label(u"Label1(%1)"_s.arg(i), {}, this);
    Label1[0]->setText(u"Description of Damage/Problem"_s);
    Label1[1]->setText(u"Complaint Date"_s);
    Label1[2]->setText(u"Nearest Major Intersection"_s);
    Label1[3]->setText(u"Compliant Number"_s);
    Label1[4]->setText(u"Complainant(s) Contact Information"_s);
    Label1[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    DTPicker1 = new ui::DatePicker(this, u"MM/dd/yyyy"_s);
    DTPicker1->setObjectName(u"DTPicker1"_s);
    DTPicker1->setFixedWidth(130);
    lblComplaintNum = label(u"lblComplaintNum"_s, {}, this);
    QFont bold = lblComplaintNum->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblComplaintNum->setFont(bold);
    lblComplaintNum->setStyleSheet(u"color: #8a1a1a;"_s);

    Label2 = label(u"Label2"_s, u"Status"_s, this);
    dbCmbStatus = new ui::CodeComboBox(this);
    dbCmbStatus->setObjectName(u"dbCmbStatus"_s);
    dbCmbStatus->setMinimumWidth(260);

    Label3 = label(u"Label3"_s, u"Inspection Date"_s, this);
    dtPickerInspectionDate = new ui::CheckableDatePicker(this, u"MM/dd/yyyy"_s);
    dtPickerInspectionDate->setObjectName(u"dtPickerInspectionDate"_s);
    dtPickerInspectionDate->setFixedWidth(150);
    Label6 =
        label(u"Label6"_s, u"(Make sure the box is UNCHECKED to set NO Inspection Date)"_s, this);
    Label6->setStyleSheet(u"color: #555555;"_s);

    Label4 = label(u"Label4"_s, u"Local ID # ==>"_s, this);
    txtLocalID = new QLineEdit(this);
    txtLocalID->setObjectName(u"txtLocalID"_s);
    txtLocalID->setMaxLength(20);
    txtLocalID->setFixedWidth(170);
    Label5 = label(u"Label5"_s, u"Last Updated"_s, this);
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblLastUpdate = label(u"lblLastUpdate"_s, {}, this);
    lblLastUpdate->setFrameShape(QFrame::Panel);
    lblLastUpdate->setFrameShadow(QFrame::Sunken);
    lblLastUpdate->setMinimumWidth(150);
}

void ComplaintEditor::buildTabs()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    buildInfoPage();
    buildWorkOrderPage();
    rtfNote = addNotesPage(SSTab1, u"rtfNote"_s, u"&Notes"_s);
    addHistoryPage(SSTab1, u"Complaints"_s);
}

void ComplaintEditor::buildInfoPage()
{
    auto *infoPage = new QWidget;
    txtDescription = new MemoEdit(250, infoPage);
    txtDescription->setObjectName(u"txtDescription"_s);
    txtNMI = new QLineEdit(infoPage);
    txtNMI->setObjectName(u"txtNMI"_s);
    txtNMI->setMaxLength(100);
    txtContact = new MemoEdit(250, infoPage);
    txtContact->setObjectName(u"txtContact"_s);
    auto *infoLayout = new QVBoxLayout(infoPage);
    Label1[0]->setParent(infoPage);
    Label1[2]->setParent(infoPage);
    Label1[4]->setParent(infoPage);
    infoLayout->addWidget(Label1[0]);
    infoLayout->addWidget(txtDescription, 3);
    infoLayout->addWidget(Label1[2]);
    infoLayout->addWidget(txtNMI);
    infoLayout->addWidget(Label1[4]);
    infoLayout->addWidget(txtContact, 2);
    SSTab1->addTab(infoPage, u"Complaint Info"_s);
}

void ComplaintEditor::buildWorkOrderPage()
{
    auto *workPage = new QWidget;
    DBGrid1 = new ui::DataGrid(workPage);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns({
        {u"WO #"_s, u"WO_Number"_s, {}},
        {u"Street"_s, u"Street"_s, {}},
        {u"Addr #"_s, u"Address_Num"_s, {}},
        {u"Start Date"_s, u"StartDate"_s, u"MM/DD/YYYY"_s},
        {u"Duration"_s, u"Duration"_s, {}},
        {u"Priority"_s, u"Priority"_s, {}},
        {u"Crew"_s, u"CrewCode"_s, {}},
        {u"Complete?"_s, u"Completed"_s, u"YES/NO"_s},
    });
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lblNoWO =
        label(u"lblNoWO"_s, u"There are NO Work Orders on File for this complaint"_s, workPage);
    lblNoWO->setAlignment(Qt::AlignCenter);
    QFont notice = lblNoWO->font();
    notice.setBold(true);
    notice.setPointSize(notice.pointSize() + 2);
    lblNoWO->setFont(notice);
    lblNoWO->setStyleSheet(u"color: #8a1a1a;"_s);
    cmdAddWO = button(u"cmdAddWO"_s, u"Add a Work Order"_s, workPage);
    cmdEditWO = button(u"cmdEditWO"_s, u"Edit/View Selected WO"_s, workPage);
    auto *woButtons = new QHBoxLayout;
    woButtons->addWidget(cmdAddWO);
    woButtons->addWidget(cmdEditWO);
    woButtons->addStretch(1);
    auto *workLayout = new QVBoxLayout(workPage);
    workLayout->addWidget(DBGrid1, 1);
    workLayout->addWidget(lblNoWO, 1);
    workLayout->addLayout(woButtons);
    SSTab1->addTab(workPage, u"Work Order(s)"_s);
}

void ComplaintEditor::buildButtons()
{
    cmdSave = button(u"cmdSave"_s, u"&Save"_s, this);
    cmdCancel = button(u"cmdCancel"_s, u"&Cancel"_s, this);
    cmdExit = button(u"cmdExit"_s, u"E&xit"_s, this);
    for (QPushButton *each : {cmdSave, cmdCancel, cmdExit})
        each->setMinimumSize(110, 32);
}

void ComplaintEditor::buildDuplicatePanel()
{
    frameDuplicates = new QGroupBox(u"Open complaints at or near this address"_s, this);
    frameDuplicates->setObjectName(u"frameDuplicates"_s);
    auto *hint =
        label(u"lblDuplicatesHint"_s,
              u"Open one of them instead, or go on with the new complaint."_s, frameDuplicates);
    hint->setWordWrap(true);
    hint->setStyleSheet(u"color: #555555;"_s);
    lstDuplicates = new QTreeWidget(frameDuplicates);
    lstDuplicates->setObjectName(u"lstDuplicates"_s);
    lstDuplicates->setHeaderLabels({u"Date"_s, u"Status"_s, u"Address"_s, u"Description"_s});
    lstDuplicates->setRootIsDecorated(false);
    lstDuplicates->setUniformRowHeights(true);
    lstDuplicates->setAlternatingRowColors(true);
    lstDuplicates->setAllColumnsShowFocus(true);
    lstDuplicates->setSelectionMode(QAbstractItemView::SingleSelection);
    lstDuplicates->setColumnWidth(0, 78);
    lstDuplicates->setColumnWidth(1, 150);
    lstDuplicates->setColumnWidth(2, 92);
    cmdOpenDuplicate = button(u"cmdOpenDuplicate"_s, u"&Open this one"_s, frameDuplicates);
    cmdOpenDuplicate->setMinimumSize(110, 32);
    auto *openRow = new QHBoxLayout;
    openRow->addStretch(1);
    openRow->addWidget(cmdOpenDuplicate);
    auto *panelLayout = new QVBoxLayout(frameDuplicates);
    panelLayout->addWidget(hint);
    panelLayout->addWidget(lstDuplicates, 1);
    panelLayout->addLayout(openRow);
    frameDuplicates->setFixedWidth(500);
    frameDuplicates->hide();

    tmrDuplicates = new QTimer(this);
    tmrDuplicates->setObjectName(u"tmrDuplicates"_s);
    tmrDuplicates->setSingleShot(true);
    tmrDuplicates->setInterval(300);
}

void ComplaintEditor::layOutWindow()
{
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(Frame3, 0, 0, 1, 4);
    fields->addWidget(Label1[3], 1, 0);
    fields->addWidget(lblComplaintNum, 1, 1);
    fields->addWidget(Label1[1], 1, 2);
    fields->addWidget(DTPicker1, 1, 3);
    fields->addWidget(Label2, 2, 0);
    fields->addWidget(dbCmbStatus, 2, 1, 1, 2);
    fields->addWidget(Label3, 3, 0);
    auto *inspection = new QHBoxLayout;
    inspection->addWidget(dtPickerInspectionDate);
    inspection->addWidget(Label6, 1);
    fields->addLayout(inspection, 3, 1, 1, 3);
    fields->addWidget(Label4, 4, 0);
    fields->addWidget(txtLocalID, 4, 1);
    fields->addWidget(Label5, 4, 2);
    fields->addWidget(lblLastUpdate, 4, 3);
    fields->setColumnStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    buttons->addSpacing(20);
    buttons->addWidget(cmdExit);

    auto *layout = new QVBoxLayout;
    layout->addLayout(fields);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(buttons);
    // The duplicate panel sits to the right, so that nothing moves when it shows.
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(layout, 1);
    outer->addWidget(frameDuplicates);
    resize(720, 600);
}

void ComplaintEditor::setTabOrderChain()
{
    setTabChain({Combo2, txtStreetNumber, DTPicker1, dbCmbStatus, dtPickerInspectionDate,
                 txtLocalID, SSTab1, txtDescription, txtNMI, txtContact, cmdSave, cmdCancel,
                 cmdExit});
}

void ComplaintEditor::connectControls()
{
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            LoadWorkOrders();
    });
    connect(m_street, &StreetCombo::addDeclined, this, [this] {
        // Only the street goes back to what the row holds: whatever else was
        // typed stays.
        const QSignalBlocker blocker(Combo2);
        Combo2->setEditText(m_data1 && m_data1->hasRow() ? m_data1->value(u"Street"_s).toString()
                                                         : QString());
    });
    connect(cmdSave, &QPushButton::clicked, this, &ComplaintEditor::onSaveClicked);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelEdits(m_data1->isNew()); });
    connect(cmdExit, &QPushButton::clicked, this, &ComplaintEditor::unloadForm);
    setKeyButtons(cmdSave, cmdCancel);
    // The work-order editor reads this complaint (and the chosen work order)
    // and shows this window again when it closes.
    connect(cmdAddWO, &QPushButton::clicked, this, [this] {
        hide();
        ui::requests().openNewWorkOrder(workOrderOpening(), this);
    });
    const auto editWorkOrder = [this] {
        if (!cmdEditWO->isEnabled() || DBGrid1->currentValue(u"WO_Number"_s).isNull())
            return;
        hide();
        workorders::WorkOrderOpening opening = workOrderOpening();
        if (opening.problem.isEmpty())
            opening.number = DBGrid1->currentValue(u"WO_Number"_s).toLongLong();
        ui::requests().openWorkOrder(opening, this);
    };
    connect(cmdEditWO, &QPushButton::clicked, this, editWorkOrder);
    connect(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, editWorkOrder);
}

void ComplaintEditor::connectDuplicatePanel()
{
    // Looked up once the address is left or typing pauses, not per key.
    const auto typed = [this] {
        if (m_adding)
            tmrDuplicates->start();
    };
    connect(Combo2, &QComboBox::editTextChanged, this, typed);
    connect(txtStreetNumber, &QLineEdit::textChanged, this, typed);
    connect(txtStreetNumber, &QLineEdit::editingFinished, this, [this] {
        if (m_adding)
            checkDuplicates();
    });
    connect(tmrDuplicates, &QTimer::timeout, this, &ComplaintEditor::checkDuplicates);
    connect(cmdOpenDuplicate, &QPushButton::clicked, this, &ComplaintEditor::openDuplicate);
    connect(lstDuplicates, &QTreeWidget::itemDoubleClicked, this, &ComplaintEditor::openDuplicate);
    connect(lstDuplicates, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { cmdOpenDuplicate->setEnabled(current); });
    QWidget::setTabOrder(cmdExit, lstDuplicates);
    QWidget::setTabOrder(lstDuplicates, cmdOpenDuplicate);
}

void ComplaintEditor::checkDuplicates()
{
    tmrDuplicates->stop();
    const QString street = Combo2->currentText().trimmed();
    const QString number = txtStreetNumber->text().trimmed();
    QList<complaints::NearbyComplaint> found;
    if (m_adding && !m_openFailed && m_data1 && m_data1->isNew() && !street.isEmpty() &&
        !number.isEmpty()) {
        // A look-up that fails leaves the clerk to go on as without it.
        if (!m_store.openNear(street, number, {}, &found))
            found.clear();
    }
    if (!found.isEmpty() && !m_statusNamesRead) {
        m_statusNamesRead = true;
        data::codetables::codeNames(m_korva, data::codetables::CodeTable::ComplaintStatus,
                                    &m_statusNames);
    }
    const QTreeWidgetItem *was = lstDuplicates->currentItem();
    const QVariant current = was ? was->data(0, Qt::UserRole) : QVariant();
    lstDuplicates->clear();
    QTreeWidgetItem *keep = nullptr;
    for (const complaints::NearbyComplaint &each : std::as_const(found)) {
        const QString address =
            (each.addressNum.toString().trimmed() + u' ' + each.street.toString()).trimmed();
        auto *item = new QTreeWidgetItem(lstDuplicates,
                                         {ui::formatValue(each.complaintDate, u"MM/DD/YYYY"_s),
                                          data::codetables::namedCode(m_statusNames, each.status),
                                          address, each.description.toString().simplified()});
        item->setData(0, Qt::UserRole, each.complaintId);
        item->setToolTip(1, item->text(1));
        item->setToolTip(3, each.description.toString());
        if (!keep && !current.isNull() && each.complaintId.toString() == current.toString())
            keep = item;
    }
    if (!keep)
        keep = lstDuplicates->topLevelItem(0);
    lstDuplicates->setCurrentItem(keep);
    cmdOpenDuplicate->setEnabled(keep);
    showDuplicatePanel(!found.isEmpty());
}

void ComplaintEditor::showDuplicatePanel(bool shown)
{
    if (shown == !frameDuplicates->isHidden())
        return;
    const bool sized = !isMaximized() && !isFullScreen();
    if (!shown) {
        frameDuplicates->hide();
        // The window's minimum size drops with the panel before it can shrink.
        layout()->activate();
        if (sized && m_grownBy > 0)
            resize(width() - m_grownBy, height());
        m_grownBy = 0;
        return;
    }
    // The window grows by the panel, so the controls keep their place and size.
    const QRect before = geometry();
    frameDuplicates->show();
    if (!sized)
        return;
    const int wanted = before.width() + frameDuplicates->width() + qMax(0, layout()->spacing());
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
    const QTreeWidgetItem *chosen = lstDuplicates->currentItem();
    if (!chosen || !m_adding || !m_data1 || !m_data1->isNew())
        return;
    const QVariant id = chosen->data(0, Qt::UserRole);
    if (newComplaintTyped() && !confirmDropEdits())
        return;
    tmrDuplicates->stop();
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
    SSTab1->setTabEnabled(1, true);
    showViewing();
    // Listing the work orders yields to the user interface, which may close us.
    const QPointer<ComplaintEditor> self(this);
    LoadWorkOrders();
    if (!self)
        return;
    SSTab1->setCurrentIndex(0);
    Combo2->setFocus();
}

bool ComplaintEditor::newComplaintTyped() const
{
    // The address led to the panel and the dates are filled in by the window;
    // anything else the clerk typed would be lost.
    return !dbCmbStatus->code().isNull() || !txtDescription->toPlainText().isEmpty() ||
           !txtNMI->text().isEmpty() || !txtContact->toPlainText().isEmpty() ||
           !txtLocalID->text().isEmpty() || !rtfNote->toPlainText().isEmpty();
}

void ComplaintEditor::showViewing()
{
    Label1[3]->show();
    lblComplaintNum->show();
    setWindowTitle(u"View/Edit a Complaint"_s);
}

ComplaintEditor::~ComplaintEditor() = default;

void ComplaintEditor::openNew(const QString &street, ui::Form *opener)
{
    m_adding = true;
    m_complaintId = QVariant();
    m_streetToFeed = street;
    setReturnWindow(opener);
    showForm();
}

void ComplaintEditor::openExisting(const QVariant &complaintId, ui::Form *opener)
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
    opening.street = row->value(u"Street"_s).toString();
    opening.houseNumber = row->value(u"Address_Num"_s).toString();
    opening.complaintNumber = row->key().toString();
    opening.nmi = row->value(u"NMI"_s).toString();
    return opening;
}

bool ComplaintEditor::SetComplaintSources()
{
    if (!data::openKorva(m_korva, programFolder()))
        return false;
    m_data1 = m_store.editorSource();
    bool ok = false;
    if (m_adding) {
        ok = complaints::ComplaintStore::openForAdding(*m_data1);
    } else {
        const QVariant id = m_complaintId;
        ok = !id.isNull() && complaints::ComplaintStore::openComplaint(*m_data1, id) &&
             m_data1->hasRow();
    }
    if (!ok)
        return false;
    dbCmbStatus->fill(m_korva, data::codetables::complaintStatusItems());

    m_bound = std::make_unique<ui::BoundControls>(m_data1.get());
    m_bound->bind(Combo2, u"Street"_s);
    m_bound->bind(txtStreetNumber, u"Address_Num"_s);
    m_bound->bind(DTPicker1, u"Complaint_Date"_s);
    m_bound->bind(dbCmbStatus, u"Status"_s);
    m_bound->bind(dtPickerInspectionDate, u"Inspection_Date"_s);
    m_bound->bind(txtLocalID, u"Local_ID"_s);
    m_bound->bind(txtDescription, u"Description"_s);
    m_bound->bind(txtNMI, u"NMI"_s);
    m_bound->bind(txtContact, u"Contact"_s);
    m_bound->bind(rtfNote, u"Complaint_Note"_s);
    m_bound->bindDisplay(lblComplaintNum, u"Complaint_ID"_s, [](const QVariant &id) {
        return id.isNull() ? QString() : id.toString();
    });
    m_bound->bindDisplay(lblLastUpdate, u"LastUpdated"_s, &lastUpdatedText);
    m_bound->reload();
    showUnknownStatus();
    LoadWorkOrders();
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
    keepUnknownCode(dbCmbStatus, u"Status"_s, u"%1"_s);
}

void ComplaintEditor::onLoad()
{
    LoadingComplaint = true;
    ui::centerOnScreen(this);

    QString problem;
    if (!SetComplaintSources())
        problem = m_korva.isOpen() ? (m_data1 && !m_data1->errorText().isEmpty()
                                          ? m_data1->errorText()
                                          : u"The complaint is no longer on file."_s)
                                   : m_korva.errorText();
    else if (!m_street->openStreets(programFolder()) || !m_street->FillStreetCombo())
        problem = m_street->errorText();
    SSTab1->setCurrentIndex(0);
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
        SSTab1->setTabEnabled(1, false);
        setWindowTitle(u"Adding a Complaint"_s);
        m_data1->addNew();
        m_bound->reload();
        const QDateTime now = Clock::now();
        DTPicker1->setDateTime(now);
        dtPickerInspectionDate->setDateTime(now);
        Label1[3]->hide();
        lblComplaintNum->hide();
        // The list's street is typed in once the window is up, so that the
        // type-ahead fills it and the Tab passes the street check.
        m_feedPending = true;
    } else {
        showViewing();
    }
    Combo2->setFocus();
}

void ComplaintEditor::onActivate()
{
    if (m_openFailed)
        return;
    LoadingComplaint = false;
    // Listing the work orders yields to the user interface, which may close us.
    const QPointer<ComplaintEditor> self(this);
    LoadWorkOrders();
    if (!self)
        return;
    SSTab1->setCurrentIndex(0);
    if (m_feedPending) {
        m_feedPending = false;
        Combo2->setFocus();
        ui::sendKeys(Combo2, m_streetToFeed, true);
    }
}

void ComplaintEditor::LoadWorkOrders()
{
    if (LoadingComplaint || !m_data1)
        return;
    bool rows = false;
    const QVariant id = m_data1->hasRow() && !m_data1->isNew() ? m_data1->key() : QVariant();
    if (!id.isNull()) {
        if (DBGrid1->setQuery(m_korva, workorders::WorkOrderStore::ofComplaint(id.toLongLong()))) {
            rows = DBGrid1->recordCount() > 0;
            setColumnWidths(DBGrid1, {{u"WO_Number", 70},
                                      {u"Street", 160},
                                      {u"Address_Num", 60},
                                      {u"StartDate", 90},
                                      {u"Duration", 70},
                                      {u"Priority", 60},
                                      {u"CrewCode", 60}});
        } else
            ui::msgBox(u"The work orders of this complaint could not be read.\r\n\r\n"_s +
                           DBGrid1->errorText(),
                       u"Complaint"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    } else {
        DBGrid1->clearQuery();
    }
    lblNoWO->setVisible(!rows);
    DBGrid1->setVisible(rows);
    cmdEditWO->setEnabled(rows);
    ui::doEvents();
}

bool ComplaintEditor::checkMissing()
{
    return checkRequired({
        {dbCmbStatus->currentText().isEmpty(), u"Please enter a STATUS code"_s, dbCmbStatus},
        {Combo2->currentText().isEmpty(), u"No Location was specified"_s, Combo2},
        {txtDescription->toPlainText().isEmpty(), u"Please describe the complaint"_s,
         txtDescription},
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
        m_data1->setValue(u"LastUpdated"_s, data::dateTimeText(Clock::now()));
}

void ComplaintEditor::onSaveClicked()
{
    if (!checkMissing())
        return;
    const bool adding = m_data1->isNew();
    m_bound->write();
    if (adding)
        m_data1->setValue(u"Complaint_Date"_s, data::dateTimeText(DTPicker1->dateTime()));
    m_data1->setValue(u"LastUpdated"_s, data::dateTimeText(Clock::now()));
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

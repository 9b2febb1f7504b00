#include "workorders/workorderlist.h"

#include "data/clock.h"
#include "data/codetables.h"
#include "data/programfolder.h"
#include "printwo/workorderprintwindow.h"
#include "reports/workorderreportwindow.h"
#include "ui/columnwidths.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/datepresets.h"
#include "ui/dialogs.h"
#include "ui/optionframe.h"
#include "ui/streetfilter.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/workordereditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString kTitle = u"Find a Work Order"_s;

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(name);
    created->setMinimumHeight(30);
    return created;
}

void showProblem(const QString &what, const QString &detail)
{
    ui::msgBox(what + u"\r\n\r\n"_s + detail, kTitle, ui::Buttons::Ok, ui::Icon::Exclamation);
}

} // namespace

WorkOrderList::WorkOrderList()
{
    setObjectName(u"frmFindWO"_s);
    setWindowTitle(kTitle);

    streetFilter = new StreetFilter(StreetFilter::Use::WorkOrderSearch, this);
    frameAddress = streetFilter->frameAddress;
    optAddress = streetFilter->optAddress;
    txtAddRange = streetFilter->txtAddRange;
    Label1 = streetFilter->Label1;
    frameStreet = streetFilter->frameStreet;
    Combo2 = streetFilter->Combo2;

    Frame2 = new QGroupBox(u"Include Work Order Dates  (Start Date if multiple days)"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    combo1 = new QComboBox(Frame2);
    combo1->setObjectName(u"combo1"_s);
    combo1->setFixedWidth(180);
    dtPickerBegin = new ui::DatePicker(Frame2);
    dtPickerBegin->setObjectName(u"dtPickerBegin"_s);
    dtPickerEnd = new ui::DatePicker(Frame2);
    dtPickerEnd->setObjectName(u"dtPickerEnd"_s);
    dtPickerBegin->setFixedWidth(130);
    dtPickerEnd->setFixedWidth(130);
    Label3 = new QLabel(u"TO"_s, Frame2);
    Label3->setObjectName(u"Label3"_s);
    auto *datesLayout = new QGridLayout(Frame2);
    datesLayout->addWidget(combo1, 0, 0, 1, 3, Qt::AlignLeft);
    datesLayout->addWidget(dtPickerBegin, 1, 0);
    datesLayout->addWidget(Label3, 1, 1, Qt::AlignCenter);
    datesLayout->addWidget(dtPickerEnd, 1, 2);
    datesLayout->setColumnStretch(3, 1);
    datesLayout->setRowStretch(2, 1);

    Label2 = new QLabel(u"Priority"_s, this);
    Label2->setObjectName(u"Label2"_s);
    cmbPriority = new QComboBox(this);
    cmbPriority->setObjectName(u"cmbPriority"_s);
    cmbPriority->setMinimumWidth(170);
    chkCompleted = new QCheckBox(u"Include COMPLETED Work Orders in Search"_s, this);
    chkCompleted->setObjectName(u"chkCompleted"_s);

    Frame4 = ui::optionFrame(
        u"Frame4"_s, u"Sort By "_s,
        {u"Work Order #"_s, u"Start Date (most recent first)"_s, u"&Location"_s, u"Crew"_s},
        u"optSort"_s, optSort, this);

    cmdSearch = button(u"cmdSearch"_s, u"Search/Refresh"_s, this);
    cmdSearch->setMinimumSize(150, 44);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns({
        {u"WO #"_s, u"WO_Number"_s, {}},
        {u"Street"_s, u"Street"_s, {}},
        {u"Address #"_s, u"Address_Num"_s, {}},
        {u"Priority"_s, u"Priority"_s, {}},
        {u"Complaint #"_s, u"ComplaintNumber"_s, {}},
        {u"Crew Code"_s, u"CrewCode"_s, {}},
        {u"Start Date"_s, u"sDate"_s, u"ddd mm/dd/yyyy"_s},
        {u"Completed"_s, u"IsComplete"_s, u"YES/NO"_s},
    });
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lblNoMatch = ui::noMatchLabel(u"No Work Orders Match the Selected Search Criteria"_s, this);
    // The label lies under the grid: hiding the grid uncovers it.
    auto *gridArea = new QWidget(this);
    m_gridStack = new QStackedLayout(gridArea);
    m_gridStack->addWidget(DBGrid1);
    m_gridStack->addWidget(lblNoMatch);

    lblClick = new QLabel(u"RIGHT Click on a Work Order to Change It's Status"_s, this);
    lblClick->setObjectName(u"lblClick"_s);
    lblClick->setStyleSheet(u"color: #1a4f8a; font-weight: bold;"_s);

    frameButtons = new QFrame(this);
    frameButtons->setObjectName(u"frameButtons"_s);
    cmdView = button(u"cmdView"_s, u"View Selected Item"_s, frameButtons);
    cmdDelete = button(u"cmdDelete"_s, u"&Delete Selected Item"_s, frameButtons);
    cmdPrint = button(u"cmdPrint"_s, u"Print List As Shown"_s, frameButtons);
    cmdPrintOpen = button(u"cmdPrintOpen"_s, u"&Print Selected WO's"_s, frameButtons);
    cmdSelectAll = button(u"cmdSelectAll"_s, u"&Select ALL Above"_s, frameButtons);
    cmdExit = button(u"cmdExit"_s, u"E&xit"_s, frameButtons);
    auto *buttonsLayout = new QHBoxLayout(frameButtons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *each : {cmdView, cmdDelete, cmdPrint, cmdPrintOpen, cmdSelectAll})
        buttonsLayout->addWidget(each, 1);
    buttonsLayout->addSpacing(24);
    buttonsLayout->addWidget(cmdExit, 1);

    auto *priorityRow = new QHBoxLayout;
    priorityRow->addWidget(Label2);
    priorityRow->addWidget(cmbPriority, 1);
    auto *choices = new QVBoxLayout;
    choices->addStretch(1);
    choices->addLayout(priorityRow);
    choices->addSpacing(8);
    choices->addWidget(chkCompleted);
    choices->addStretch(1);
    auto *searchColumn = new QVBoxLayout;
    searchColumn->addStretch(1);
    searchColumn->addWidget(cmdSearch);
    searchColumn->addStretch(1);

    auto *filters = new QGridLayout;
    filters->setHorizontalSpacing(10);
    filters->addWidget(streetFilter, 0, 0, 1, 3);
    filters->addWidget(Frame2, 0, 3);
    filters->addWidget(Frame4, 1, 0);
    filters->addLayout(choices, 1, 1);
    filters->addLayout(searchColumn, 1, 3, Qt::AlignRight);
    filters->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(gridArea, 1);
    layout->addWidget(lblClick);
    layout->addSpacing(6);
    layout->addWidget(frameButtons);

    // The narrowest and lowest the list may be made.
    setMinimumSize(ui::twips(11265), ui::twips(6000));
    resize(1020, 680);

    QWidget::setTabOrder(Combo2, optAddress[0]);

    connect(chkCompleted, &QCheckBox::clicked, this, [this] {
        if (!m_loading)
            SearchWorkOrders();
    });
    connect(cmbPriority, &QComboBox::activated, this, &WorkOrderList::SearchWorkOrders);
    for (QRadioButton *option : std::as_const(optSort))
        connect(option, &QRadioButton::clicked, this, &WorkOrderList::SearchWorkOrders);
    connect(streetFilter, &StreetFilter::extentChanged, this, [this](int index) {
        if (index == 1)
            Combo2->setFocus(Qt::OtherFocusReason);
        SearchWorkOrders();
    });
    connect(streetFilter, &StreetFilter::streetAccepted, this, &WorkOrderList::SearchWorkOrders);
    connect(cmdSearch, &QPushButton::clicked, this, &WorkOrderList::SearchWorkOrders);
    connect(cmdView, &QPushButton::clicked, this, &WorkOrderList::onViewClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &WorkOrderList::onDeleteClicked);
    connect(cmdSelectAll, &QPushButton::clicked, this, &WorkOrderList::onSelectAllClicked);
    connect(cmdPrintOpen, &QPushButton::clicked, this, &WorkOrderList::onPrintSelectedClicked);
    connect(cmdPrint, &QPushButton::clicked, this, &WorkOrderList::onPrintClicked);
    connect(cmdExit, &QPushButton::clicked, this, &WorkOrderList::unloadForm);
    connect(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] {
        if (DBGrid1->loadedRowCount() > 0)
            onViewClicked();
    });
    connect(DBGrid1, &ui::DataGrid::rightClicked, this, &WorkOrderList::onGridRightClicked);

    for (QPushButton *each : {cmdView, cmdDelete, cmdPrint, cmdPrintOpen, cmdSelectAll})
        each->setEnabled(false);
}

WorkOrderList::~WorkOrderList() = default;

void WorkOrderList::onLoad()
{
    m_loading = true;
    for (QLineEdit *box : std::as_const(txtAddRange))
        box->clear();
    ui::centerOnScreen(this);

    QString problem;
    if (!m_korva.open(data::korvaPath(programFolder())))
        problem = m_korva.errorText();
    else if (!streetFilter->openStreets(programFolder()))
        problem = streetFilter->errorText();
    if (!problem.isEmpty()) {
        ui::setMousePointer(ui::MousePointer::Default);
        showProblem(u"The work orders cannot be listed."_s, problem);
        // Closed once the main menu has finished opening this window.
        QTimer::singleShot(0, this, &WorkOrderList::unloadForm);
        m_loading = false;
        return;
    }
    if (!streetFilter->FillStreetCombo())
        showProblem(u"The street list could not be read."_s, streetFilter->errorText());
    setupDatePresets(combo1, dtPickerBegin, dtPickerEnd);
    fillPriorities();
    const QDate today = Clock::today();
    dtPickerBegin->setDate(QDate(today.year(), 1, 1));
    dtPickerEnd->setDate(today);
    m_loading = false;
    m_firstActivation = true;
    SearchWorkOrders();
    Combo2->setFocus();
}

void WorkOrderList::fillPriorities()
{
    cmbPriority->clear();
    cmbPriority->addItem(u"** ALL **"_s);
    QStringList captions;
    const data::Result read = data::codetables::priorityCaptions(m_korva, &captions);
    if (!read)
        showProblem(u"The priorities could not be read."_s, read.error);
    cmbPriority->addItems(captions);
    cmbPriority->setCurrentIndex(0);
}

void WorkOrderList::onActivate()
{
    ui::setMousePointer(ui::MousePointer::Default);
    if (m_firstActivation) {
        // The first showing: the list was just searched.
        m_firstActivation = false;
        return;
    }
    reloadData1();
}

void WorkOrderList::onUnload()
{
    // The opener comes back; a clerk is never left without a window.
    showReturnWindow();
}

workorders::WorkOrderCriteria WorkOrderList::criteria() const
{
    workorders::WorkOrderCriteria chosen;
    chosen.includeCompleted = chkCompleted->isChecked();
    chosen.begin = dtPickerBegin->date();
    chosen.end = dtPickerEnd->date();
    chosen.priorityPosition = cmbPriority->currentIndex();
    for (int i = 0; i < optSort.size(); ++i) {
        if (optSort[i]->isChecked())
            chosen.order = static_cast<workorders::WorkOrderOrder>(i);
    }
    chosen.location = streetFilter->choice();
    return chosen;
}

data::SqlStatement WorkOrderList::currentQuery() const
{
    return DBGrid1->statement();
}

void WorkOrderList::SearchWorkOrders()
{
    if (!m_korva.isOpen())
        return;
    workorders::WorkOrderCriteria chosen = criteria();
    // Many work orders within the dates: the list walks its order's index
    // instead of sorting them all before showing the first screen.
    m_store.planScan(&chosen);
    const auto statement = streetFilter->BuildLocationCondition(
        workorders::workOrderQueryHead(), workorders::workOrderQueryRest(chosen));
    if (!statement)
        return;
    releaseGrid();
    if (!DBGrid1->setQuery(m_korva, *statement))
        showProblem(u"The work orders could not be read."_s, DBGrid1->errorText());
    showOutcome();
    ui::doEvents();
}

void WorkOrderList::showOutcome()
{
    setColumnWidths(DBGrid1, {{u"WO_Number", 70},
                              {u"Street", 200},
                              {u"Address_Num", 80},
                              {u"Priority", 60},
                              {u"ComplaintNumber", 95},
                              {u"CrewCode", 80},
                              {u"sDate", 120}});
    // Whether any row was found is known from the first rows read: counting
    // them all would read every match of a long list.
    const bool rows = DBGrid1->loadedRowCount() > 0;
    m_gridStack->setCurrentWidget(rows ? static_cast<QWidget *>(DBGrid1) : lblNoMatch);
    cmdView->setEnabled(rows);
    cmdPrint->setEnabled(rows);
    cmdSelectAll->setEnabled(rows);
    cmdDelete->setEnabled(rows);
    cmdPrintOpen->setEnabled(rows);
}

WorkOrderList::GridState WorkOrderList::captureGrid() const
{
    GridState state;
    state.current = currentWONumber();
    state.position = DBGrid1->currentRow();
    const QList<int> selectedRows = DBGrid1->selectedRowsInOrder();
    for (int row : selectedRows) {
        state.chosen << DBGrid1->value(row, u"WO_Number"_s).toLongLong();
        state.lastChosenRow = qMax(state.lastChosenRow, row);
    }
    return state;
}

void WorkOrderList::releaseGrid()
{
    // A list not read to its end keeps the connection reading an old state of
    // the table: writes and the next query need it ended first.
    DBGrid1->queryModel()->clear();
}

void WorkOrderList::restoreGrid(const GridState &state)
{
    if (!DBGrid1->refresh())
        showProblem(u"The work orders could not be read."_s, DBGrid1->errorText());
    showOutcome();
    if (state.current.isNull() || DBGrid1->loadedRowCount() == 0)
        return;
    // The rows are looked for near where they were: the grid fetches lazily,
    // and the rows shown before had been fetched before.
    const int reach = qMax(state.position, state.lastChosenRow) + 256;
    QSqlQueryModel *model = DBGrid1->queryModel();
    while (model->rowCount() <= reach && model->canFetchMore())
        model->fetchMore();
    QHash<qint64, int> rowOf;
    for (int row = 0; row < DBGrid1->loadedRowCount(); ++row)
        rowOf.insert(DBGrid1->value(row, u"WO_Number"_s).toLongLong(), row);
    for (qint64 number : std::as_const(state.chosen)) {
        if (rowOf.contains(number))
            DBGrid1->selectRow(rowOf.value(number), true);
    }
    const int currentRow = rowOf.value(state.current.toLongLong(), -1);
    DBGrid1->setCurrentRow(currentRow >= 0 ? currentRow
                                           : qMin(state.position, DBGrid1->loadedRowCount() - 1));
}

void WorkOrderList::reloadData1()
{
    if (DBGrid1->statement().text.isEmpty())
        return;
    const GridState state = captureGrid();
    releaseGrid();
    restoreGrid(state);
}

QVariant WorkOrderList::currentWONumber() const
{
    const QVariant number = DBGrid1->currentValue(u"WO_Number"_s);
    return number.isValid() ? number : QVariant();
}

QVariant WorkOrderList::currentValue(const QString &field) const
{
    return DBGrid1->currentValue(field);
}

void WorkOrderList::onViewClicked()
{
    if (currentWONumber().isNull())
        return;
    hide();
    WorkOrderEditor::Opening opening;
    opening.woNumber = currentWONumber();
    opening.street = currentValue(u"Street"_s);
    opening.addressNum = currentValue(u"Address_Num"_s);
    opening.complaintNumber = currentValue(u"ComplaintNumber"_s);
    // The editor returns here.
    windows::get<WorkOrderEditor>()->openExisting(opening, this);
}

void WorkOrderList::onDeleteClicked()
{
    const QVariant number = currentWONumber();
    if (number.isNull())
        return;
    const ui::Answer answer = ui::msgBox(u"Delete the selected work order?  Are you sure?"_s,
                                         u"Work Order # "_s + number.toString(), ui::Buttons::YesNo,
                                         ui::Icon::Question, ui::Answer::No);
    if (answer != ui::Answer::Yes)
        return;
    const GridState state = captureGrid();
    releaseGrid();
    const data::Result deleted = m_store.remove(number);
    restoreGrid(state);
    if (!deleted)
        ui::msgBox(u"The work order could not be deleted; it is still on file.\r\n\r\n"_s +
                       deleted.error,
                   u"Work Order # "_s + number.toString(), ui::Buttons::Ok, ui::Icon::Exclamation);
}

void WorkOrderList::onGridRightClicked()
{
    const QVariant number = currentWONumber();
    if (number.isNull())
        return;
    const bool completed = DBGrid1->currentValue(u"Completed"_s).toInt() != 0;
    const QString text = completed ? u"Work Order # %1 is marked as COMPLETED. \r\n"
                                     "Do you want to mark it as NOT COMPLETED?"_s
                                   : u"Work Order # %1 is marked as NOT COMPLETED. \r\n"
                                     "Do you want to mark it as COMPLETED?"_s;
    const ui::Answer answer = ui::msgBox(text.arg(number.toString()), u"Change WO Status? "_s,
                                         ui::Buttons::YesNo, ui::Icon::Question, ui::Answer::No);
    if (answer != ui::Answer::Yes)
        return;
    const GridState state = captureGrid();
    releaseGrid();
    const data::Result changed = m_store.setCompleted(number, !completed);
    if (!changed) {
        restoreGrid(state);
        ui::msgBox(u"The work order's status could not be changed; it is as it was.\r\n\r\n"_s +
                       changed.error,
                   u"Change WO Status? "_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    ui::doEvents();
    SearchWorkOrders();
}

void WorkOrderList::onSelectAllClicked()
{
    if (DBGrid1->loadedRowCount() == 0)
        return;
    ui::setMousePointer(ui::MousePointer::Hourglass);
    DBGrid1->selectAllRows();
    ui::setMousePointer(ui::MousePointer::Default);
}

void WorkOrderList::onPrintSelectedClicked()
{
    const QList<int> rows = DBGrid1->selectedRowsInOrder();
    if (rows.isEmpty()) {
        ui::msgBox(u"No WO's have been selected for printing.  A selected WO will have the entire "
                   "row highlighted. You can do this by clicking the far LEFT column of the grid "
                   "for the row(s) you want to select.\r\n\r\nTo select more than one row, hold "
                   "down the CTRL key and click each one you wish to print.  They will be "
                   "printed in the order in which you select them."_s,
                   u"Nothing selected to print"_s, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    hide();
    QList<int> numbers;
    numbers.reserve(rows.size());
    for (int row : rows)
        numbers << DBGrid1->value(row, u"WO_Number"_s).toInt();
    ui::doEvents();
    // The printed work order shows this window again when it closes.
    windows::get<WorkOrderPrintWindow>()->print(numbers, this);
}

void WorkOrderList::onPrintClicked()
{
    // The report prints the list's query under the title settings the
    // controls show.
    hide();
    windows::get<WorkOrderReportWindow>()->print(currentQuery(), criteria(), this);
}

} // namespace korva

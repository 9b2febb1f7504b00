/*
 * Builds and runs the work-order search window on top of the shared search-list base. The
 * constructor creates the street, date and sort frames, this window's priority, crew, completed
 * and overdue filters, the number finder, and the grid and buttons, in that order. onLoad opens
 * the database, fills the lists, restores the last search and runs it; criteria turns the controls
 * into work-order criteria and searchWorkOrders builds the statement and hands it to the grid.
 * Delete, the status change and each later activation rebuild the grid through captureGrid,
 * releaseGrid and restoreGrid, which keep the current row and the selection where the rows can
 * still be found.
 */
#include "workorders/workorderlist.h"

#include "data/clock.h"
#include "data/codetables.h"
#include "ui/columnwidths.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/datepresets.h"
#include "ui/dialogs.h"
#include "ui/listmemory.h"
#include "ui/pagedquerymodel.h"
#include "ui/requests.h"
#include "ui/streetfilter.h"
#include "ui/window.h"
#include "ui/windowregistry.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderfinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace column = workorders::column;
namespace listColumn = workorders::listColumn;

WorkOrderList::WorkOrderList()
    : ui::SearchList(u"frmFindWO"_s, u"Find a Work Order"_s, u"work order"_s, u"Work Order"_s)
{
    // Created in tab order.
    buildStreetFilter(StreetFilter::Use::WorkOrderSearch);
    buildDateFrame(u"Include Work Order Dates  (Start Date if multiple days)"_s);
    buildChoices();
    buildSortFrame(
        {u"Work Order #"_s, u"Start Date (most recent first)"_s, u"&Location"_s, u"Crew"_s});
    buildSearchButton();
    // The search button is made larger than the base builds it.
    m_searchButton->setMinimumSize(150, 44);
    // The finder's widgets are children of this window; its box is kept in m_findBox for the
    // window's tab order.
    m_finder = new WorkOrderFinder(this);
    m_findBox = m_finder->box();
    // Each column gives a caption, its field, a display format and an optional sort rule; the CODE
    // columns show the names readCodeNames supplies, and Days Open sorts reversed.
    buildGrid(
        {
            {u"WO #"_s, column::number, {}},
            {u"Street"_s, column::street, {}, ui::ColumnSort::Natural},
            {u"Address #"_s, column::houseNumber, {}},
            {u"Priority"_s, column::priority, u"CODE"_s},
            {u"Complaint #"_s, column::complaintNumber, {}},
            {u"Crew Code"_s, column::crewCode, u"CODE"_s},
            {u"Start Date"_s, listColumn::startDate, u"ddd mm/dd/yyyy"_s},
            {u"Completed"_s, listColumn::isComplete, u"YES/NO"_s},
            {u"Days Open"_s, listColumn::openSince, u"DAYS OPEN"_s, ui::ColumnSort::Reversed},
        },
        u"No Work Orders Match the Selected Search Criteria"_s);
    buildClickLabel(u"RIGHT Click on a Work Order to Change It's Status"_s);
    // The two extra buttons come back in the order given, so index 0 is Print Selected and index 1
    // is Select ALL.
    const QList<QPushButton *> printing =
        buildButtons({},
                     {{u"cmdPrintOpen"_s, u"&Print Selected WO's"_s},
                      {u"cmdSelectAll"_s, u"&Select ALL Above"_s}},
                     24);
    m_printSelectedButton = printing[0];
    m_selectAllButton = printing[1];
    // Both stay disabled until showOutcome finds rows.
    m_printSelectedButton->setEnabled(false);
    m_selectAllButton->setEnabled(false);
    layOutWindow(filtersLayout(), 6, QSize(1020, 680));

    // Tab goes from the street list to the first extent option.
    QWidget::setTabOrder(m_streetCombo, m_extentOptions[0]);
    connectControls();
}

WorkOrderList::~WorkOrderList() = default;

void WorkOrderList::buildChoices()
{
    m_priorityCaption = new QLabel(u"Priority"_s, this);
    m_priorityCaption->setObjectName(u"Label2"_s);
    m_priorityCombo = new QComboBox(this);
    m_priorityCombo->setObjectName(u"cmbPriority"_s);
    m_priorityCombo->setMinimumWidth(170);
    m_crewCaption = new QLabel(u"Crew"_s, this);
    m_crewCaption->setObjectName(u"lblCrew"_s);
    m_crewCombo = new QComboBox(this);
    m_crewCombo->setObjectName(u"cmbCrew"_s);
    m_crewCombo->setMinimumWidth(170);
    m_crewCombo->addItem(u"** ALL **"_s);
    m_completedCheck = new QCheckBox(u"Include COMPLETED Work Orders in Search"_s, this);
    m_completedCheck->setObjectName(u"chkCompleted"_s);
    m_overdueCheck = new QCheckBox(u"Only O&verdue (start + work days before today)"_s, this);
    m_overdueCheck->setObjectName(u"chkOverdue"_s);
}

QGridLayout *WorkOrderList::filtersLayout()
{
    auto *priorityRow = new QHBoxLayout;
    priorityRow->addWidget(m_priorityCaption);
    priorityRow->addWidget(m_priorityCombo, 1);
    auto *crewRow = new QHBoxLayout;
    crewRow->addWidget(m_crewCaption);
    crewRow->addWidget(m_crewCombo, 1);
    // The two captions take the same width, so the lists line up.
    m_crewCaption->setMinimumWidth(m_priorityCaption->sizeHint().width());
    // Each caption takes the other's natural width as its minimum, so both end at the wider of the
    // two.
    m_priorityCaption->setMinimumWidth(m_crewCaption->sizeHint().width());
    auto *choices = new QVBoxLayout;
    choices->addStretch(1);
    choices->addLayout(priorityRow);
    choices->addLayout(crewRow);
    choices->addSpacing(8);
    choices->addWidget(m_completedCheck);
    choices->addWidget(m_overdueCheck);
    choices->addStretch(1);
    auto *searchColumn = new QVBoxLayout;
    searchColumn->addStretch(1);
    searchColumn->addLayout(m_finder->row());
    searchColumn->addSpacing(10);
    searchColumn->addWidget(m_searchButton, 0, Qt::AlignRight);
    searchColumn->addStretch(1);

    auto *filters = new QGridLayout;
    filters->setHorizontalSpacing(10);
    // The street filter spans columns 0 to 2 of the top row; column 2 stretches, which pushes the
    // date frame and the search column to the right.
    filters->addWidget(m_streetFilter, 0, 0, 1, 3);
    filters->addWidget(m_dateFrame, 0, 3);
    filters->addWidget(m_sortFrame, 1, 0);
    filters->addLayout(choices, 1, 1);
    filters->addLayout(searchColumn, 1, 3, Qt::AlignRight);
    filters->setColumnStretch(2, 1);
    return filters;
}

void WorkOrderList::connectControls()
{
    // Connected to clicked rather than toggled, so setChecked calls made while restoring or
    // presetting filters start no search; m_loading also blocks searches while loading.
    connect(m_completedCheck, &QCheckBox::clicked, this, [this] {
        if (!m_loading)
            searchWorkOrders();
    });
    connect(m_overdueCheck, &QCheckBox::clicked, this, [this] {
        // The overdue are never completed.
        m_completedCheck->setEnabled(!m_overdueCheck->isChecked());
        if (!m_loading)
            searchWorkOrders();
    });
    // activated fires only on a user's choice, so the setCurrentIndex calls in fillPriorities,
    // fillCrews and chooseCrew start no search.
    connect(m_priorityCombo, &QComboBox::activated, this, &WorkOrderList::searchWorkOrders);
    connect(m_crewCombo, &QComboBox::activated, this, &WorkOrderList::searchWorkOrders);
    connectSharedControls();
    connect(m_streetFilter, &StreetFilter::extentChanged, this, [this](int index) {
        // Choosing the second extent option moves focus to the street list.
        if (index == 1)
            m_streetCombo->setFocus(Qt::OtherFocusReason);
        searchWorkOrders();
    });
    connect(m_selectAllButton, &QPushButton::clicked, this, &WorkOrderList::onSelectAllClicked);
    connect(m_printSelectedButton, &QPushButton::clicked, this,
            &WorkOrderList::onPrintSelectedClicked);
}

void WorkOrderList::onLoad()
{
    // When the database cannot be opened the rest of loading is skipped, and no search runs.
    if (!openFiles(OpenFirst::Korva, u"The work orders cannot be listed."_s))
        return;
    fillStreets();
    setupDatePresets(m_presetCombo, m_beginPicker, m_endPicker);
    // The priority and crew lists are filled before restoreLastSearch, so a restored choice can
    // find its item.
    fillPriorities();
    readCodeNames();
    setDefaultDates();
    restoreLastSearch();
    m_loading = false;
    // The activation that follows this load skips re-reading, because the names and rows were read
    // just now.
    m_firstActivation = true;
    searchWorkOrders();
    m_streetCombo->setFocus();
}

void WorkOrderList::saveOwnFilters(ui::ListMemory &memory) const
{
    memory.saveChoice(u"priority"_s, m_priorityCombo);
    memory.saveChoice(u"crew"_s, m_crewCombo);
    memory.saveCheck(u"completed"_s, m_completedCheck);
    memory.saveCheck(u"overdue"_s, m_overdueCheck);
}

void WorkOrderList::restoreOwnFilters(const ui::ListMemory &memory)
{
    memory.restoreChoice(u"priority"_s, m_priorityCombo);
    memory.restoreChoice(u"crew"_s, m_crewCombo);
    memory.restoreCheck(u"completed"_s, m_completedCheck);
    memory.restoreCheck(u"overdue"_s, m_overdueCheck);
    // setChecked emits no clicked signal, so the completed box's enabled state is set here to
    // follow the restored overdue box.
    m_completedCheck->setEnabled(!m_overdueCheck->isChecked());
}

void WorkOrderList::fillPriorities()
{
    m_priorityCombo->clear();
    m_priorityCombo->addItem(u"** ALL **"_s);
    QStringList captions;
    // A failed read is reported, and ** ALL ** still stays at index 0, where criteria treats it as
    // every priority.
    const data::Result read = data::codetables::priorityCaptions(m_korva, &captions);
    if (!read)
        showProblem(u"The priorities could not be read."_s, read.error);
    m_priorityCombo->addItems(captions);
    m_priorityCombo->setCurrentIndex(0);
}

void WorkOrderList::fillCrews(const QHash<QString, QString> &names)
{
    // In code order; the crew chosen stays chosen while it is on file.
    const QVariant data = m_crewCombo->currentData();
    const std::optional<qint64> chosen =
        data.isValid() ? std::optional<qint64>(data.toLongLong()) : std::nullopt;
    QList<qint64> codes;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        codes << it.key().toLongLong();
    // The keys are sorted as numbers, not as text: codes "10" and "2" list as 2 and then 10.
    std::sort(codes.begin(), codes.end());
    m_crewCombo->clear();
    m_crewCombo->addItem(u"** ALL **"_s);
    for (qint64 code : std::as_const(codes))
        m_crewCombo->addItem(names.value(QString::number(code)), code);
    chooseCrew(chosen);
}

void WorkOrderList::chooseCrew(std::optional<qint64> code)
{
    // A crew that is no longer on file gives -1, and std::max turns that into index 0, ** ALL **.
    const int at = code ? m_crewCombo->findData(*code) : -1;
    m_crewCombo->setCurrentIndex(std::max(0, at));
}

// Presets the filters for one crew and date range, with the first extent option and Crew order,
// and searches; it does nothing before the extent and sort options exist.
void WorkOrderList::listCrewWorkOrders(std::optional<qint64> crew, bool overdueOnly,
                                       const QDate &from, const QDate &to)
{
    if (m_extentOptions.isEmpty() || m_sortOptions.size() < 4)
        return;
    m_extentOptions[0]->setChecked(true);
    // Index 3 is Crew because the sort captions were given in that order in the constructor.
    m_sortOptions[3]->setChecked(true); // Crew
    m_priorityCombo->setCurrentIndex(0);
    chooseCrew(crew);
    m_overdueCheck->setChecked(overdueOnly);
    if (!overdueOnly)
        m_completedCheck->setChecked(false);
    // Both pickers are set to midnight of the given days.
    m_beginPicker->setDateTime(QDateTime(from, QTime(0, 0)));
    m_endPicker->setDateTime(QDateTime(to, QTime(0, 0)));
    searchWorkOrders();
}

void WorkOrderList::readCodeNames()
{
    // Shown beside the codes; a table that cannot be read leaves the codes bare.
    QHash<QString, QString> names;
    // codeNames reports success; on failure that column keeps showing bare codes, and a failed
    // crew read leaves the crew list as it was.
    if (data::codetables::codeNames(m_korva, data::codetables::CodeTable::Priority, &names))
        m_grid->setCodeNames(column::priority, names);
    if (data::codetables::codeNames(m_korva, data::codetables::CodeTable::Crews, &names)) {
        m_grid->setCodeNames(column::crewCode, names);
        fillCrews(names);
    }
}

void WorkOrderList::onActivate()
{
    ui::SearchList::onActivate();
    if (m_firstActivation) {
        // The first showing: the list was just searched, the names just read.
        m_firstActivation = false;
        return;
    }
    if (m_korva.isOpen())
        readCodeNames(); // a crew may have been named anew meanwhile
    // Rows may have changed in other windows, so the grid is read again, keeping its place.
    reloadKeepingPlace();
}

workorders::WorkOrderCriteria WorkOrderList::criteria() const
{
    workorders::WorkOrderCriteria chosen;
    chosen.overdueOnly = m_overdueCheck->isChecked();
    // The overdue box wins: with it checked, completed work orders are never included, whatever
    // the disabled completed box shows.
    chosen.includeCompleted = m_completedCheck->isChecked() && !chosen.overdueOnly;
    chosen.today = Clock::today();
    chosen.engine = m_korva.engine();
    chosen.begin = m_beginPicker->date();
    chosen.end = m_endPicker->date();
    // The position is passed as is, so 0, the ** ALL ** item, means any priority.
    chosen.priorityPosition = m_priorityCombo->currentIndex();
    // Index 0 is ** ALL **, so no crew is set then.
    if (m_crewCombo->currentIndex() > 0)
        chosen.crew = m_crewCombo->currentData().toLongLong();
    // checkedIndex gives -1 when no sort option is checked, and the criteria's default order
    // stays.
    if (const int order = ui::checkedIndex(m_sortOptions); order >= 0)
        chosen.order = workorders::WorkOrderOrder(order);
    chosen.location = m_streetFilter->choice();
    return chosen;
}

data::SqlStatement WorkOrderList::currentQuery() const
{
    return m_grid->statement();
}

void WorkOrderList::searchWorkOrders()
{
    if (!m_korva.isOpen())
        return;
    workorders::WorkOrderCriteria chosen = criteria();
    // Many work orders within the dates: the list walks its order's index
    // instead of sorting them all before showing the first screen (not when
    // a column's header orders the rows: the database sorts them all then).
    if (!m_grid->isSorted())
        m_store.planScan(&chosen);
    // When no statement comes back, the grid keeps its old query and rows.
    const auto statement = m_streetFilter->buildLocationCondition(
        workorders::workOrderQueryHead(), workorders::workOrderQueryRest(chosen));
    if (!statement)
        return;
    // The grid ends the old result's reads before it runs the new query.
    if (!m_grid->setQuery(m_korva, *statement))
        showProblem(u"The work orders could not be read."_s, m_grid->errorText());
    showOutcome();
    // Pending events are processed so the window repaints after the search.
    ui::doEvents();
}

bool WorkOrderList::listsRows() const
{
    // Only the rows fetched so far are counted, which is enough to tell an empty list from one
    // with rows.
    return m_grid->loadedRowCount() > 0;
}

void WorkOrderList::showOutcome()
{
    setColumnWidths(m_grid, {{column::number, 65},
                             {column::street, 170},
                             {column::houseNumber, 75},
                             {column::priority, 95},
                             {column::complaintNumber, 90},
                             {column::crewCode, 165},
                             {listColumn::startDate, 120},
                             {listColumn::isComplete, 75},
                             {listColumn::openSince, 75}});
    // Whether any row was found is known from the first rows read: counting
    // them all would read every match of a long list.
    const bool rows = m_grid->loadedRowCount() > 0;
    showRows(rows);
    m_viewButton->setEnabled(rows);
    m_printButton->setEnabled(rows);
    m_selectAllButton->setEnabled(rows);
    m_deleteButton->setEnabled(rows);
    m_printSelectedButton->setEnabled(rows);
}

// Records the current work order number and row, the selected numbers in selection order, and the
// highest selected row index, so restoreGrid can find them after a re-read.
WorkOrderList::GridState WorkOrderList::captureGrid() const
{
    GridState state;
    state.current = currentNumber();
    state.position = m_grid->currentRow();
    const QList<int> selectedRows = m_grid->selectedRowsInOrder();
    for (int row : selectedRows) {
        state.chosen << m_grid->value(row, column::number).toLongLong();
        state.lastChosenRow = qMax(state.lastChosenRow, row);
    }
    return state;
}

void WorkOrderList::releaseGrid()
{
    // A list not read to its end keeps the connection reading an old state of
    // the table: writes and the next query need it ended first.
    m_grid->queryModel()->clear();
}

void WorkOrderList::restoreGrid(const GridState &state)
{
    // refresh runs the grid's present statement again; a failure is reported, and the outcome is
    // shown either way.
    if (!m_grid->refresh())
        showProblem(u"The work orders could not be read."_s, m_grid->errorText());
    showOutcome();
    if (!state.current || m_grid->loadedRowCount() == 0)
        return;
    // The rows are looked for near where they were: the grid fetches lazily,
    // and the rows shown before had been fetched before.
    const int reach = qMax(state.position, state.lastChosenRow) + 256;
    ui::PagedQueryModel *model = m_grid->queryModel();
    while (model->rowCount() <= reach && model->canFetchMore())
        model->fetchMore();
    QHash<qint64, int> rowOf;
    for (int row = 0; row < m_grid->loadedRowCount(); ++row)
        rowOf.insert(m_grid->value(row, column::number).toLongLong(), row);
    for (qint64 number : std::as_const(state.chosen)) {
        if (rowOf.contains(number))
            m_grid->selectRow(rowOf.value(number), true);
    }
    // When the old current number is gone, the old position is used, capped at the last loaded
    // row: position 12 with 10 rows loaded gives row 9.
    const int currentRow = rowOf.value(*state.current, -1);
    m_grid->setCurrentRow(currentRow >= 0 ? currentRow
                                          : qMin(state.position, m_grid->loadedRowCount() - 1));
}

void WorkOrderList::reloadKeepingPlace()
{
    // An empty statement means no search has run yet, so there is nothing to reload.
    if (m_grid->statement().text.isEmpty())
        return;
    const GridState state = captureGrid();
    releaseGrid();
    restoreGrid(state);
}

std::optional<qint64> WorkOrderList::currentNumber() const
{
    const QVariant number = m_grid->currentValue(column::number);
    // The value is invalid when there is no current row and null when the cell is empty; neither
    // names a work order.
    if (!number.isValid() || number.isNull())
        return std::nullopt;
    return number.toLongLong();
}

QVariant WorkOrderList::currentValue(const QString &column) const
{
    return m_grid->currentValue(column);
}

void WorkOrderList::onViewClicked()
{
    const std::optional<qint64> number = currentNumber();
    if (!number)
        return;
    // The list hides first; the opening carries the row's street, house number and complaint
    // number along with the number.
    hide();
    WorkOrderEditor::Opening opening;
    opening.number = *number;
    opening.street = currentValue(column::street).toString();
    opening.houseNumber = currentValue(column::houseNumber).toString();
    opening.complaintNumber = currentValue(column::complaintNumber).toString();
    // The editor returns here.
    windows::get<WorkOrderEditor>()->openExisting(opening, this);
}

void WorkOrderList::onDeleteClicked()
{
    const std::optional<qint64> number = currentNumber();
    if (!number || !confirmDelete(*number))
        return;
    const GridState state = captureGrid();
    // Reads are ended before the delete, which needs them ended; the grid is rebuilt even when the
    // delete failed, and the failure is reported after that.
    releaseGrid();
    const data::Result deleted = m_store.remove(*number);
    restoreGrid(state);
    if (!deleted)
        showNotDeleted(*number, deleted.error);
}

void WorkOrderList::onGridRightClicked()
{
    const std::optional<qint64> number = currentNumber();
    if (!number)
        return;
    // Any non-zero value in the completed column counts as completed.
    const bool completed = m_grid->currentValue(column::completed).toInt() != 0;
    const QString text = completed ? u"Work Order # %1 is marked as COMPLETED. \r\n"
                                     "Do you want to mark it as NOT COMPLETED?"_s
                                   : u"Work Order # %1 is marked as NOT COMPLETED. \r\n"
                                     "Do you want to mark it as COMPLETED?"_s;
    const ui::Answer answer = ui::msgBox(text.arg(*number), u"Change WO Status? "_s,
                                         ui::Buttons::YesNo, ui::Icon::Question, ui::Answer::No);
    if (answer != ui::Answer::Yes)
        return;
    const GridState state = captureGrid();
    releaseGrid();
    using Marked = workorders::WorkOrderStore::Marked;
    const workorders::WorkOrderStore::MarkResult changed =
        m_store.markCompleted(*number, completed, !completed, Clock::now());
    if (changed.outcome == Marked::Failed) {
        // On failure the old rows and place come back before the message; every other outcome
        // searches afresh below instead, so the current row is not kept then.
        restoreGrid(state);
        ui::msgBox(u"The work order's status could not be changed; it is as it was.\r\n\r\n"_s +
                       changed.error,
                   u"Change WO Status? "_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (changed.outcome == Marked::Changed)
        ui::msgBox(u"Work Order # %1 was changed at another desk meanwhile; its status was not "
                   "changed here. The list now shows it as stored."_s.arg(*number),
                   u"Change WO Status? "_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    ui::doEvents();
    searchWorkOrders();
}

void WorkOrderList::onSelectAllClicked()
{
    if (m_grid->loadedRowCount() == 0)
        return;
    // The hourglass shows while every loaded row is selected.
    ui::setMousePointer(ui::MousePointer::Hourglass);
    m_grid->selectAllRows();
    ui::setMousePointer(ui::MousePointer::Default);
}

void WorkOrderList::onPrintSelectedClicked()
{
    // Rows come in the order they were selected, and the work orders print in that order.
    const QList<int> rows = m_grid->selectedRowsInOrder();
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
        numbers << m_grid->value(row, column::number).toInt();
    ui::doEvents();
    // The printed work order shows this window again when it closes.
    ui::requests().printWorkOrders(numbers, this);
}

void WorkOrderList::printList()
{
    // The report prints the list's query under the title settings the
    // controls show.
    hide();
    // The report takes the grid's present statement and the criteria the controls show now, and
    // this window as the one to show again.
    ui::requests().printWorkOrderList(currentQuery(), criteria(), this);
}

} // namespace korva

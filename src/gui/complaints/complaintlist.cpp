#include "complaints/complaintlist.h"

#include "complaints/complainteditor.h"
#include "complaints/complaintstatusdialog.h"
#include "data/codetables.h"
#include "ui/columnwidths.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/datepresets.h"
#include "ui/dialogs.h"
#include "ui/listmemory.h"
#include "ui/optionframe.h"
#include "ui/pagedquerymodel.h"
#include "ui/requests.h"
#include "ui/streetfilter.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace column = complaints::column;

ComplaintList::ComplaintList()
    : ui::SearchList(u"frmFindComplaint"_s, u"Find Complaints"_s, u"complaint"_s, u"Complaint"_s)
{
    // Created in tab order.
    buildOptionFrames();
    buildDateFrame(u"Include Complaint Dates  "_s);
    // A date typed in by hand searches once it is complete, not at every digit.
    m_beginPicker->setKeyboardTracking(false);
    m_endPicker->setKeyboardTracking(false);
    buildStreetFilter(StreetFilter::Use::ComplaintSearch);
    buildSearchColumn();
    buildGrid(
        {
            {u"Complaint #"_s, column::id, {}},
            {u"Street"_s, column::street, {}, ui::ColumnSort::Natural},
            {u"Address #"_s, column::addressNum, {}},
            {u"Date of Complaint"_s, column::listedDate, u"MM/DD/YYYY"_s},
            {u"Status"_s, column::status, u"CODE"_s},
            {u"Description"_s, column::description, {}},
            {u"Contact Info"_s, column::contact, {}},
            {u"Inspection Date"_s, column::inspectionDate, u"Short Date"_s},
            {u"Days Open"_s, column::openSince, u"DAYS OPEN"_s, ui::ColumnSort::Reversed},
        },
        u"No Complaints Match the Selected Search Criteria"_s);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    buildClickLabel(u"RIGHT Click on a Complaint to Change It's Status"_s);
    addButton = buildButtons({{u"cmdAdd"_s, u"&Add a New Complaint"_s}}, {}, 30).first();
    layOutWindow(filtersLayout(), 4, QSize(1000, 640));
    connectControls();
}

ComplaintList::~ComplaintList() = default;

void ComplaintList::buildOptionFrames()
{
    statusFrame =
        ui::optionFrame(u"Frame1"_s, u"Include Status Codes "_s,
                        {u"ALL"_s, u"ONLY OPEN (Code 0)"_s, u"ONLY \"Needs WO\" (Code 3)"_s},
                        u"optStatus"_s, statusOptions, this);
    buildSortFrame({u"Complaint #"_s, u"Date (most recent first)"_s, u"Street && Street Number"_s});
}

void ComplaintList::buildSearchColumn()
{
    buildSearchButton();
    m_searchButton->setMinimumWidth(130);
    foundCaption = new QLabel(u"# Found"_s, this);
    foundCaption->setObjectName(u"Label5"_s);
    foundLabel = new QLabel(u"0"_s, this);
    foundLabel->setObjectName(u"lblNumberFound"_s);
    foundLabel->setMinimumSize(90, 24);
    foundLabel->setFrameShape(QFrame::Panel);
    foundLabel->setFrameShadow(QFrame::Sunken);
    foundLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = foundLabel->font();
    bold.setBold(true);
    foundLabel->setFont(bold);
}

QGridLayout *ComplaintList::filtersLayout()
{
    auto *searchColumn = new QVBoxLayout;
    searchColumn->addWidget(m_searchButton);
    searchColumn->addStretch(1);
    auto *found = new QHBoxLayout;
    found->addWidget(foundCaption);
    found->addWidget(foundLabel, 1);
    searchColumn->addLayout(found);

    auto *filters = new QGridLayout;
    filters->setHorizontalSpacing(8);
    filters->addWidget(statusFrame, 0, 0);
    filters->addWidget(m_sortFrame, 0, 1);
    filters->addWidget(m_dateFrame, 0, 2, 1, 2);
    filters->addWidget(m_streetFilter, 1, 0, 1, 3);
    filters->addLayout(searchColumn, 1, 3);
    filters->setColumnStretch(2, 1);
    return filters;
}

void ComplaintList::connectControls()
{
    for (QRadioButton *option : std::as_const(statusOptions))
        connect(option, &QRadioButton::clicked, this, &ComplaintList::searchComplaints);
    connectSharedControls();
    connect(m_beginPicker, &QDateTimeEdit::dateChanged, this, &ComplaintList::dateChanged);
    connect(m_endPicker, &QDateTimeEdit::dateChanged, this, &ComplaintList::dateChanged);
    // A preset sets both pickers and then searches once.
    connect(m_presetCombo, &QComboBox::activated, this, [this] { m_presetRunning = true; });
    connect(m_streetFilter, &StreetFilter::extentChanged, this, &ComplaintList::searchComplaints);
    connect(addButton, &QPushButton::clicked, this, &ComplaintList::onAddClicked);
    // The row the buttons and the status dialog act on is the one shown selected.
    connect(m_grid, &ui::DataGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_grid->selectRow(row, false);
    });
}

void ComplaintList::onLoad()
{
    if (!openFiles(OpenFirst::Streets, u"The complaints cannot be listed."_s))
        return;
    setupDatePresets(m_presetCombo, m_beginPicker, m_endPicker, [this] {
        m_presetRunning = false;
        searchComplaints();
    });
    setDefaultDates();
    fillStreets();
    // Shown beside the codes; a table that cannot be read leaves them bare.
    QHash<QString, QString> names;
    if (data::codetables::codeNames(m_korva, data::codetables::CodeTable::ComplaintStatus, &names))
        m_grid->setCodeNames(column::status, names);
    restoreLastSearch();
    m_loading = false;
    searchComplaints();
    m_streetCombo->setFocus();
}

void ComplaintList::saveOwnFilters(ui::ListMemory &memory) const
{
    memory.saveOption(u"status"_s, statusOptions);
}

void ComplaintList::restoreOwnFilters(const ui::ListMemory &memory)
{
    memory.restoreOption(u"status"_s, statusOptions);
}

void ComplaintList::dateChanged()
{
    if (!m_loading && !m_presetRunning)
        searchComplaints();
}

complaints::ComplaintCriteria ComplaintList::criteria() const
{
    complaints::ComplaintCriteria chosen;
    // The options are in the order of the enumerations.
    if (const int status = ui::checkedIndex(statusOptions); status > 0)
        chosen.status = complaints::StatusFilter(status);
    if (const int order = ui::checkedIndex(m_sortOptions); order > 0)
        chosen.order = complaints::ComplaintOrder(order);
    chosen.begin = m_beginPicker->date();
    chosen.end = m_endPicker->date();
    chosen.location = m_streetFilter->choice();
    return chosen;
}

void ComplaintList::searchComplaints()
{
    if (m_loading || !m_korva.isOpen())
        return;
    if (!m_streetFilter->checkStreetChosen())
        return;
    complaints::ComplaintCriteria chosen = criteria();
    // The count comes first: it says "# Found" and whether the rows are best
    // read in their order's index.
    m_counted = chosen;
    std::optional<qint64> firstNumber;
    const data::Result counted = countSearch(&firstNumber);
    // A column header's order sorts every match: no walk in an index then.
    chosen.scanInOrder = !m_grid->isSorted() && m_store.walksInOrder(chosen, m_found);
    chosen.boundNumbers = m_store.boundsNumbers();
    chosen.firstNumber = firstNumber;
    const auto statement = complaints::ComplaintStore::searchStatement(chosen);
    if (!counted || !m_grid->setQuery(m_korva, *statement)) {
        m_found = 0;
        m_grid->clearQuery();
        showProblem(u"The complaints could not be read."_s,
                    counted ? m_grid->errorText() : counted.error);
    }
    showOutcome();
}

void ComplaintList::showOpenComplaints(const QDate &from, const QDate &to)
{
    if (m_extentOptions.isEmpty())
        return;
    m_extentOptions[0]->setChecked(true);
    statusOptions[int(complaints::StatusFilter::Open)]->setChecked(true);
    m_beginPicker->setDateTime(QDateTime(from, QTime(0, 0)));
    m_endPicker->setDateTime(QDateTime(to, QTime(0, 0)));
    searchComplaints();
}

void ComplaintList::showOutcome()
{
    setColumnWidths(m_grid, {{column::id, 85},
                             {column::street, 140},
                             {column::addressNum, 75},
                             {column::listedDate, 120},
                             {column::status, 170},
                             {column::description, 230},
                             {column::contact, 150},
                             {column::openSince, 75}});
    const qint64 count = m_found;
    const bool rows = count > 0;
    m_viewButton->setEnabled(rows);
    showRows(rows);
    m_deleteButton->setEnabled(rows);
    m_printButton->setEnabled(rows);
    m_clickLabel->setVisible(rows);
    foundLabel->setText(QLocale(QLocale::English).toString(count));
}

void ComplaintList::refreshList()
{
    if (m_grid->statement().text.isEmpty())
        return;
    if (!runSearchAgain())
        showProblem(u"The complaints could not be read."_s, m_grid->errorText());
    showOutcome();
}

bool ComplaintList::runSearchAgain()
{
    if (countSearch(nullptr) && m_grid->refresh())
        return true;
    m_found = 0;
    return false;
}

data::Result ComplaintList::countSearch(std::optional<qint64> *firstNumber)
{
    std::optional<qint64> lowest;
    const data::Result counted = m_store.countSearch(m_counted, &m_found, &lowest);
    if (firstNumber)
        *firstNumber = lowest;
    return counted;
}

void ComplaintList::reloadKeepingRow()
{
    const std::optional<qint64> current = currentComplaintId();
    const int position = m_grid->currentRow();
    refreshList();
    if (!current)
        return;
    // The row is looked for near where it was; the grid fetches lazily, so a
    // row far down the list is not worth reading the whole result for.
    int row = 0;
    while (true) {
        for (; row < m_grid->loadedRowCount(); ++row) {
            const QVariant id = m_grid->value(row, column::id);
            if (!id.isNull() && id.toLongLong() == *current) {
                m_grid->setCurrentRow(row);
                return;
            }
        }
        if (row > position + 256 || !m_grid->queryModel()->canFetchMore())
            break;
        m_grid->queryModel()->fetchMore();
    }
    m_grid->setCurrentRow(qMin(position, m_grid->loadedRowCount() - 1));
}

std::optional<qint64> ComplaintList::currentComplaintId() const
{
    const QVariant id = m_grid->currentValue(column::id);
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

void ComplaintList::printList()
{
    // The report prints this list's query under its title settings.
    hide();
    ui::requests().printComplaintList(m_grid->statement(), criteria(), this);
}

ComplaintEditor *ComplaintList::openEditor()
{
    // The editor comes back here; the list follows what it stored.
    auto *editor = windows::get<ComplaintEditor>();
    connect(editor, &ComplaintEditor::complaintAdded, this, &ComplaintList::refreshList,
            Qt::UniqueConnection);
    connect(editor, &ComplaintEditor::closing, this, &ComplaintList::reloadKeepingRow,
            Qt::UniqueConnection);
    return editor;
}

void ComplaintList::onAddClicked()
{
    if (m_streetCombo->currentText().trimmed().isEmpty()) {
        ui::msgBox(u"Please select a street name"_s, u"No Street Selected"_s, ui::Buttons::Ok,
                   ui::Icon::Information);
        return;
    }
    hide();
    openEditor()->openNew(m_streetCombo->currentText(), this);
}

void ComplaintList::onViewClicked()
{
    const std::optional<qint64> id = currentComplaintId();
    if (!id)
        return;
    hide();
    openEditor()->openExisting(*id, this);
}

void ComplaintList::onDeleteClicked()
{
    const std::optional<qint64> id = currentComplaintId();
    if (!id || !confirmDelete(*id))
        return;
    const data::Result removed = m_store.remove(*id);
    if (!removed) {
        showNotDeleted(*id, removed.error);
        return;
    }
    reloadKeepingRow();
}

void ComplaintList::onGridRightClicked()
{
    const std::optional<qint64> id = currentComplaintId();
    if (m_found <= 0 || !id)
        return;
    // The dialog does not appear when the row cannot be read; the list stays as it was.
    auto *dialog = windows::get<ComplaintStatusDialog>();
    connect(dialog, &ComplaintStatusDialog::statusSaved, this, &ComplaintList::reloadKeepingRow,
            Qt::UniqueConnection);
    dialog->reclassify(m_store, *id);
}

} // namespace korva

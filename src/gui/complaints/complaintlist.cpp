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

ComplaintList::ComplaintList()
    : ui::SearchList(u"frmFindComplaint"_s, u"Find Complaints"_s, u"complaint"_s, u"Complaint"_s)
{
    // Created in tab order.
    buildOptionFrames();
    buildDateFrame(u"Include Complaint Dates  "_s);
    // A date typed in by hand searches once it is complete, not at every digit.
    dtPickerBegin->setKeyboardTracking(false);
    dtPickerEnd->setKeyboardTracking(false);
    buildStreetFilter(StreetFilter::Use::ComplaintSearch);
    Label2 = streetFilter->Label2;
    buildSearchColumn();
    buildGrid(
        {
            {u"Complaint #"_s, u"Complaint_ID"_s, {}},
            {u"Street"_s, u"Street"_s, {}, ui::ColumnSort::Natural},
            {u"Address #"_s, u"Address_Num"_s, {}},
            {u"Date of Complaint"_s, u"CompDate"_s, u"MM/DD/YYYY"_s},
            {u"Status"_s, u"Status"_s, u"CODE"_s},
            {u"Description"_s, u"Description"_s, {}},
            {u"Contact Info"_s, u"Contact"_s, {}},
            {u"Inspection Date"_s, u"Inspection_Date"_s, u"Short Date"_s},
            {u"Days Open"_s, u"OpenSince"_s, u"DAYS OPEN"_s, ui::ColumnSort::Reversed},
        },
        u"No Complaints Match the Selected Search Criteria"_s);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    buildClickLabel(u"RIGHT Click on a Complaint to Change It's Status"_s);
    cmdAdd = buildButtons({{u"cmdAdd"_s, u"&Add a New Complaint"_s}}, {}, 30).first();
    layOutWindow(filtersLayout(), 4, QSize(1000, 640));
    connectControls();
}

ComplaintList::~ComplaintList() = default;

void ComplaintList::buildOptionFrames()
{
    Frame1 = ui::optionFrame(u"Frame1"_s, u"Include Status Codes "_s,
                             {u"ALL"_s, u"ONLY OPEN (Code 0)"_s, u"ONLY \"Needs WO\" (Code 3)"_s},
                             u"optStatus"_s, optStatus, this);
    buildSortFrame({u"Complaint #"_s, u"Date (most recent first)"_s, u"Street && Street Number"_s});
}

void ComplaintList::buildSearchColumn()
{
    buildSearchButton();
    cmdSearch->setMinimumWidth(130);
    Label5 = new QLabel(u"# Found"_s, this);
    Label5->setObjectName(u"Label5"_s);
    lblNumberFound = new QLabel(u"0"_s, this);
    lblNumberFound->setObjectName(u"lblNumberFound"_s);
    lblNumberFound->setMinimumSize(90, 24);
    lblNumberFound->setFrameShape(QFrame::Panel);
    lblNumberFound->setFrameShadow(QFrame::Sunken);
    lblNumberFound->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = lblNumberFound->font();
    bold.setBold(true);
    lblNumberFound->setFont(bold);
}

QGridLayout *ComplaintList::filtersLayout()
{
    auto *searchColumn = new QVBoxLayout;
    searchColumn->addWidget(cmdSearch);
    searchColumn->addStretch(1);
    auto *found = new QHBoxLayout;
    found->addWidget(Label5);
    found->addWidget(lblNumberFound, 1);
    searchColumn->addLayout(found);

    auto *filters = new QGridLayout;
    filters->setHorizontalSpacing(8);
    filters->addWidget(Frame1, 0, 0);
    filters->addWidget(Frame4, 0, 1);
    filters->addWidget(Frame2, 0, 2, 1, 2);
    filters->addWidget(streetFilter, 1, 0, 1, 3);
    filters->addLayout(searchColumn, 1, 3);
    filters->setColumnStretch(2, 1);
    return filters;
}

void ComplaintList::connectControls()
{
    for (QRadioButton *option : std::as_const(optStatus))
        connect(option, &QRadioButton::clicked, this, &ComplaintList::SearchComplaints);
    connectSharedControls();
    connect(dtPickerBegin, &QDateTimeEdit::dateChanged, this, &ComplaintList::dateChanged);
    connect(dtPickerEnd, &QDateTimeEdit::dateChanged, this, &ComplaintList::dateChanged);
    // A preset sets both pickers and then searches once.
    connect(combo1, &QComboBox::activated, this, [this] { m_presetRunning = true; });
    connect(streetFilter, &StreetFilter::extentChanged, this, &ComplaintList::SearchComplaints);
    connect(cmdAdd, &QPushButton::clicked, this, &ComplaintList::onAddClicked);
    // The row the buttons and the status dialog act on is the one shown selected.
    connect(DBGrid1, &ui::DataGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            DBGrid1->selectRow(row, false);
    });
}

void ComplaintList::onLoad()
{
    if (!openFiles(OpenFirst::Streets, u"The complaints cannot be listed."_s))
        return;
    setupDatePresets(combo1, dtPickerBegin, dtPickerEnd, [this] {
        m_presetRunning = false;
        SearchComplaints();
    });
    setDefaultDates();
    fillStreets();
    // Shown beside the codes; a table that cannot be read leaves them bare.
    QHash<QString, QString> names;
    if (data::codetables::codeNames(m_korva, data::codetables::CodeTable::ComplaintStatus, &names))
        DBGrid1->setCodeNames(u"Status"_s, names);
    restoreLastSearch();
    m_loading = false;
    SearchComplaints();
    Combo2->setFocus();
}

void ComplaintList::saveOwnFilters(ui::ListMemory &memory) const
{
    memory.saveOption(u"status"_s, optStatus);
}

void ComplaintList::restoreOwnFilters(const ui::ListMemory &memory)
{
    memory.restoreOption(u"status"_s, optStatus);
}

void ComplaintList::dateChanged()
{
    if (!m_loading && !m_presetRunning)
        SearchComplaints();
}

complaints::ComplaintCriteria ComplaintList::criteria() const
{
    complaints::ComplaintCriteria chosen;
    // The options are in the order of the enumerations.
    if (const int status = ui::checkedIndex(optStatus); status > 0)
        chosen.status = complaints::StatusFilter(status);
    if (const int order = ui::checkedIndex(optSort); order > 0)
        chosen.order = complaints::ComplaintOrder(order);
    chosen.begin = dtPickerBegin->date();
    chosen.end = dtPickerEnd->date();
    chosen.location = streetFilter->choice();
    return chosen;
}

void ComplaintList::SearchComplaints()
{
    if (m_loading || !m_korva.isOpen())
        return;
    if (!streetFilter->checkStreetChosen())
        return;
    complaints::ComplaintCriteria chosen = criteria();
    // The count comes first: it says "# Found" and whether the rows are best
    // read in their order's index.
    m_counted = chosen;
    QVariant firstNumber;
    const data::Result counted = countData1(&firstNumber);
    // A column header's order sorts every match: no walk in an index then.
    chosen.scanInOrder = !DBGrid1->isSorted() && m_store.walksInOrder(chosen, m_found);
    chosen.boundNumbers = m_store.boundsNumbers();
    if (!firstNumber.isNull())
        chosen.firstNumber = firstNumber.toLongLong();
    const auto statement = complaints::ComplaintStore::searchStatement(chosen);
    if (!counted || !DBGrid1->setQuery(m_korva, *statement)) {
        m_found = 0;
        DBGrid1->clearQuery();
        showProblem(u"The complaints could not be read."_s,
                    counted ? DBGrid1->errorText() : counted.error);
    }
    showOutcome();
}

void ComplaintList::showOutcome()
{
    setColumnWidths(DBGrid1, {{u"Complaint_ID", 85},
                              {u"Street", 140},
                              {u"Address_Num", 75},
                              {u"CompDate", 120},
                              {u"Status", 170},
                              {u"Description", 230},
                              {u"Contact", 150},
                              {u"OpenSince", 75}});
    const qint64 count = m_found;
    const bool rows = count > 0;
    cmdView->setEnabled(rows);
    showRows(rows);
    cmdDelete->setEnabled(rows);
    cmdPrint->setEnabled(rows);
    lblClick->setVisible(rows);
    lblNumberFound->setText(QLocale(QLocale::English).toString(count));
}

void ComplaintList::refreshData1()
{
    if (DBGrid1->statement().text.isEmpty())
        return;
    if (!runData1())
        showProblem(u"The complaints could not be read."_s, DBGrid1->errorText());
    showOutcome();
}

bool ComplaintList::runData1()
{
    if (countData1(nullptr) && DBGrid1->refresh())
        return true;
    m_found = 0;
    return false;
}

data::Result ComplaintList::countData1(QVariant *firstNumber)
{
    QVariant lowest;
    const data::Result counted = m_store.countSearch(m_counted, &m_found, &lowest);
    if (firstNumber)
        *firstNumber = lowest;
    return counted;
}

void ComplaintList::reloadData1()
{
    const QVariant current = currentComplaintId();
    const int position = DBGrid1->currentRow();
    refreshData1();
    if (current.isNull())
        return;
    // The row is looked for near where it was; the grid fetches lazily, so a
    // row far down the list is not worth reading the whole result for.
    int row = 0;
    while (true) {
        for (; row < DBGrid1->loadedRowCount(); ++row) {
            if (DBGrid1->value(row, u"Complaint_ID"_s) == current) {
                DBGrid1->setCurrentRow(row);
                return;
            }
        }
        if (row > position + 256 || !DBGrid1->queryModel()->canFetchMore())
            break;
        DBGrid1->queryModel()->fetchMore();
    }
    DBGrid1->setCurrentRow(qMin(position, DBGrid1->loadedRowCount() - 1));
}

QVariant ComplaintList::currentComplaintId() const
{
    const QVariant id = DBGrid1->currentValue(u"Complaint_ID"_s);
    return id.isValid() ? id : QVariant();
}

void ComplaintList::printList()
{
    // The report prints this list's query under its title settings.
    hide();
    ui::requests().printComplaintList(DBGrid1->statement(), criteria(), this);
}

ComplaintEditor *ComplaintList::openEditor()
{
    // The editor comes back here; the list follows what it stored.
    auto *editor = windows::get<ComplaintEditor>();
    connect(editor, &ComplaintEditor::complaintAdded, this, &ComplaintList::refreshData1,
            Qt::UniqueConnection);
    connect(editor, &ComplaintEditor::closing, this, &ComplaintList::reloadData1,
            Qt::UniqueConnection);
    return editor;
}

void ComplaintList::onAddClicked()
{
    if (Combo2->currentText().trimmed().isEmpty()) {
        ui::msgBox(u"Please select a street name"_s, u"No Street Selected"_s, ui::Buttons::Ok,
                   ui::Icon::Information);
        return;
    }
    hide();
    openEditor()->openNew(Combo2->currentText(), this);
}

void ComplaintList::onViewClicked()
{
    if (currentComplaintId().isNull())
        return;
    hide();
    openEditor()->openExisting(currentComplaintId(), this);
}

void ComplaintList::onDeleteClicked()
{
    const QVariant id = currentComplaintId();
    if (id.isNull() || !confirmDelete(id))
        return;
    const data::Result removed = m_store.remove(id);
    if (!removed) {
        showNotDeleted(id, removed.error);
        return;
    }
    reloadData1();
}

void ComplaintList::onGridRightClicked()
{
    if (m_found <= 0 || currentComplaintId().isNull())
        return;
    // The dialog does not appear when the row cannot be read; the list stays as it was.
    auto *dialog = windows::get<ComplaintStatusDialog>();
    connect(dialog, &ComplaintStatusDialog::statusSaved, this, &ComplaintList::reloadData1,
            Qt::UniqueConnection);
    dialog->reclassify(m_store, currentComplaintId());
}

} // namespace korva

/*
 * Builds and runs the complaint search window: the status, sort, date and street filters feed
 * criteria() into a ComplaintCriteria, SearchComplaints counts the matches through the store and
 * loads the matching rows into the grid, and showOutcome sets the count, the buttons and the
 * no-match label from m_found. The editor and the status dialog are reached from the current row
 * and report back through signals, so the list refreshes or reloads around the row it had. The
 * flags m_loading and m_presetRunning hold back the searches that setting the date pickers would
 * otherwise start.
 */
#include "complaints/complaintlist.h"

#include "complaints/complainteditor.h"
#include "complaints/complaintstatusdialog.h"
#include "data/clock.h"
#include "data/programfolder.h"
#include "reports/complaintreportwindow.h"
#include "ui/columnwidths.h"
#include "ui/datagrid.h"
#include "ui/datepicker.h"
#include "ui/datepresets.h"
#include "ui/dialogs.h"
#include "ui/optionframe.h"
#include "ui/streetfilter.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// Every command button gets the same minimum height so the bottom row lines up.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(name);
    created->setMinimumHeight(30);
    return created;
}

} // namespace

ComplaintList::ComplaintList()
{
    setObjectName(u"frmFindComplaint"_s);
    setWindowTitle(u"Find Complaints"_s);

    // The order of the captions is the order of optStatus, and criteria() reads the options by
    // index: 1 is open and 2 is "Needs WO", while 0 leaves the criteria's default status.
    Frame1 = ui::optionFrame(u"Frame1"_s, u"Include Status Codes "_s,
                             {u"ALL"_s, u"ONLY OPEN (Code 0)"_s, u"ONLY \"Needs WO\" (Code 3)"_s},
                             u"optStatus"_s, optStatus, this);
    // As with Frame1, criteria() reads optSort by index: 1 sorts by date, 2 by location, and 0
    // leaves the default order.
    Frame4 = ui::optionFrame(
        u"Frame4"_s, u"Sort By "_s,
        {u"Complaint #"_s, u"Date (most recent first)"_s, u"Street && Street Number"_s},
        u"optSort"_s, optSort, this);

    Frame2 = new QGroupBox(u"Include Complaint Dates  "_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    combo1 = new QComboBox(Frame2);
    combo1->setObjectName(u"combo1"_s);
    dtPickerBegin = new ui::DatePicker(Frame2);
    dtPickerBegin->setObjectName(u"dtPickerBegin"_s);
    dtPickerEnd = new ui::DatePicker(Frame2);
    dtPickerEnd->setObjectName(u"dtPickerEnd"_s);
    // A date typed in by hand searches once it is complete, not at every digit.
    dtPickerBegin->setKeyboardTracking(false);
    dtPickerEnd->setKeyboardTracking(false);
    Label3 = new QLabel(u"TO"_s, Frame2);
    Label3->setObjectName(u"Label3"_s);
    combo1->setFixedWidth(180);
    dtPickerBegin->setFixedWidth(130);
    dtPickerEnd->setFixedWidth(130);
    auto *datesLayout = new QGridLayout(Frame2);
    datesLayout->addWidget(combo1, 0, 0, 1, 3, Qt::AlignLeft);
    datesLayout->addWidget(dtPickerBegin, 1, 0);
    datesLayout->addWidget(Label3, 1, 1, Qt::AlignCenter);
    datesLayout->addWidget(dtPickerEnd, 1, 2);
    datesLayout->setColumnStretch(3, 1);
    datesLayout->setRowStretch(2, 1);

    // The aliases below point at controls that the street filter creates and owns; the window only
    // gives them its own names.
    streetFilter = new StreetFilter(StreetFilter::Use::ComplaintSearch, this);
    frameAddress = streetFilter->frameAddress;
    optAddress = streetFilter->optAddress;
    txtAddRange = streetFilter->txtAddRange;
    Label1 = streetFilter->Label1;
    frameStreet = streetFilter->frameStreet;
    Combo2 = streetFilter->Combo2;
    Label2 = streetFilter->Label2;

    cmdSearch = button(u"cmdSearch"_s, u"Search/Refresh"_s, this);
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

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns({
        {u"Complaint #"_s, u"Complaint_ID"_s, {}},
        {u"Street"_s, u"Street"_s, {}},
        {u"Address #"_s, u"Address_Num"_s, {}},
        {u"Date of Complaint"_s, u"CompDate"_s, u"MM/DD/YYYY"_s},
        {u"Status"_s, u"Status"_s, {}},
        {u"Description"_s, u"Description"_s, {}},
        {u"Contact Info"_s, u"Contact"_s, {}},
        {u"Inspection Date"_s, u"Inspection_Date"_s, u"Short Date"_s},
    });
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The stacked layout holds the grid at index 0 and this label at index 1, and showOutcome
    // switches between them from the count.
    lblNoMatch = ui::noMatchLabel(u"No Complaints Match the Selected Search Criteria"_s, this);
    // The label lies behind the grid: hiding the grid uncovers it.
    auto *gridArea = new QWidget(this);
    m_gridStack = new QStackedLayout(gridArea);
    m_gridStack->addWidget(DBGrid1);
    m_gridStack->addWidget(lblNoMatch);

    lblClick = new QLabel(u"RIGHT Click on a Complaint to Change It's Status"_s, this);
    lblClick->setObjectName(u"lblClick"_s);
    lblClick->setStyleSheet(u"color: #1a4f8a; font-weight: bold;"_s);
    // Keeping its size while hidden stops the grid and the buttons from shifting whenever a search
    // finds no rows and the hint is hidden.
    QSizePolicy keep = lblClick->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lblClick->setSizePolicy(keep);

    frameButtons = new QFrame(this);
    frameButtons->setObjectName(u"frameButtons"_s);
    cmdView = button(u"cmdView"_s, u"View Selected Item"_s, frameButtons);
    cmdAdd = button(u"cmdAdd"_s, u"&Add a New Complaint"_s, frameButtons);
    cmdDelete = button(u"cmdDelete"_s, u"&Delete Selected Item"_s, frameButtons);
    cmdPrint = button(u"cmdPrint"_s, u"Print List As Shown"_s, frameButtons);
    cmdExit = button(u"cmdExit"_s, u"E&xit"_s, frameButtons);
    auto *buttonsLayout = new QHBoxLayout(frameButtons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *each : {cmdView, cmdAdd, cmdDelete, cmdPrint})
        buttonsLayout->addWidget(each, 1);
    buttonsLayout->addSpacing(30);
    buttonsLayout->addWidget(cmdExit, 1);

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

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(gridArea, 1);
    layout->addWidget(lblClick);
    layout->addSpacing(4);
    layout->addWidget(frameButtons);

    setMinimumSize(ui::twips(11265), ui::twips(6000));
    resize(1000, 640);

    for (int i = 0; i < optStatus.size(); ++i)
        connect(optStatus[i], &QRadioButton::clicked, this, &ComplaintList::SearchComplaints);
    for (int i = 0; i < optSort.size(); ++i)
        connect(optSort[i], &QRadioButton::clicked, this, &ComplaintList::SearchComplaints);
    connect(dtPickerBegin, &QDateTimeEdit::dateChanged, this, &ComplaintList::dateChanged);
    connect(dtPickerEnd, &QDateTimeEdit::dateChanged, this, &ComplaintList::dateChanged);
    // A preset sets both pickers and then searches once.
    connect(combo1, &QComboBox::activated, this, [this] { m_presetRunning = true; });
    connect(streetFilter, &StreetFilter::extentChanged, this, &ComplaintList::SearchComplaints);
    connect(streetFilter, &StreetFilter::streetAccepted, this, &ComplaintList::SearchComplaints);
    connect(cmdSearch, &QPushButton::clicked, this, &ComplaintList::SearchComplaints);
    connect(cmdAdd, &QPushButton::clicked, this, &ComplaintList::onAddClicked);
    connect(cmdView, &QPushButton::clicked, this, &ComplaintList::onViewClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &ComplaintList::onDeleteClicked);
    connect(cmdExit, &QPushButton::clicked, this, &ComplaintList::unloadForm);
    // The report prints this list's query under its title settings.
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        hide();
        windows::get<ComplaintReportWindow>()->print(DBGrid1->statement(), criteria(), this);
    });
    // With no rows found, a double click on the empty grid does nothing.
    connect(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] {
        if (m_found > 0)
            onViewClicked();
    });
    connect(DBGrid1, &ui::DataGrid::rightClicked, this, &ComplaintList::onGridRightClicked);
    // The row the buttons and the status dialog act on is the one shown selected.
    connect(DBGrid1, &ui::DataGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            DBGrid1->selectRow(row, false);
    });

    // These stay disabled until a search finds rows; showOutcome enables them from then on.
    cmdView->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
}

ComplaintList::~ComplaintList() = default;

void ComplaintList::onLoad()
{
    // While this is set, the setDate calls below neither search through dateChanged nor through
    // SearchComplaints; the single search comes at the end of this method.
    m_loading = true;
    // The filter starts with its range boxes hidden and empty.
    for (QLineEdit *box : std::as_const(txtAddRange))
        box->clear();

    QString problem;
    // The database is opened only after the streets open; problem holds the text of whichever step
    // failed first.
    if (!streetFilter->openStreets(programFolder()))
        problem = streetFilter->errorText();
    else if (!m_korva.open(data::korvaPath(programFolder())))
        problem = m_korva.errorText();
    ui::centerOnScreen(this);
    if (!problem.isEmpty()) {
        ui::setMousePointer(ui::MousePointer::Default);
        ui::msgBox(u"The complaints cannot be listed.\r\n\r\n"_s + problem, u"Find Complaints"_s,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        // Closed once the main menu has finished opening this window.
        QTimer::singleShot(0, this, &ComplaintList::unloadForm);
        m_loading = false;
        return;
    }

    setupDatePresets(combo1, dtPickerBegin, dtPickerEnd, [this] {
        m_presetRunning = false;
        SearchComplaints();
    });
    const QDate today = Clock::today();
    dtPickerBegin->setDate(QDate(today.year(), 1, 1));
    dtPickerEnd->setDate(today);
    // A street list that cannot be read is reported, but loading goes on and the search still runs
    // with the dates set above.
    if (!streetFilter->FillStreetCombo())
        ui::msgBox(u"The street list could not be read.\r\n\r\n"_s + streetFilter->errorText(),
                   u"Find Complaints"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    m_loading = false;
    SearchComplaints();
    Combo2->setFocus();
}

void ComplaintList::onActivate()
{
    ui::setMousePointer(ui::MousePointer::Default);
}

void ComplaintList::onUnload()
{
    showReturnWindow();
}

// Connected to both pickers, so a preset that sets both would otherwise search twice.
void ComplaintList::dateChanged()
{
    if (!m_loading && !m_presetRunning)
        SearchComplaints();
}

complaints::ComplaintCriteria ComplaintList::criteria() const
{
    complaints::ComplaintCriteria chosen;
    if (optStatus[1]->isChecked())
        chosen.status = complaints::StatusFilter::Open;
    else if (optStatus[2]->isChecked())
        chosen.status = complaints::StatusFilter::NeedsWO;
    if (optSort[1]->isChecked())
        chosen.order = complaints::ComplaintOrder::DateDesc;
    else if (optSort[2]->isChecked())
        chosen.order = complaints::ComplaintOrder::Location;
    chosen.begin = dtPickerBegin->date();
    chosen.end = dtPickerEnd->date();
    chosen.location = streetFilter->choice();
    return chosen;
}

void ComplaintList::SearchComplaints()
{
    // Before onLoad has finished, or when the database did not open, there is nothing to search.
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
    // m_found is set by the count just above, so a large result switches the statement to reading
    // in its order's index, and firstNumber gives it a lower bound on Complaint_ID.
    chosen.scanInOrder = m_found >= complaints::kScanInOrderFrom;
    if (!firstNumber.isNull())
        chosen.firstNumber = firstNumber.toLongLong();
    const auto statement = complaints::ComplaintStore::searchStatement(chosen);
    // If the count fails, its own error is shown and the grid is not queried; otherwise the grid's
    // error is shown. Either way m_found is zeroed, so showOutcome shows the no-match label.
    if (!counted || !DBGrid1->setQuery(m_korva, *statement)) {
        m_found = 0;
        DBGrid1->clearQuery();
        ui::msgBox(u"The complaints could not be read.\r\n\r\n"_s +
                       (counted ? DBGrid1->errorText() : counted.error),
                   u"Find Complaints"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    showOutcome();
}

void ComplaintList::showOutcome()
{
    // Inspection_Date has no width here; it is the last column, and the header stretches it to
    // fill the rest of the grid.
    setColumnWidths(DBGrid1, {{u"Complaint_ID", 85},
                              {u"Street", 140},
                              {u"Address_Num", 75},
                              {u"CompDate", 120},
                              {u"Status", 55},
                              {u"Description", 230},
                              {u"Contact", 150}});
    const qint64 count = m_found;
    const bool rows = count > 0;
    cmdView->setEnabled(rows);
    m_gridStack->setCurrentWidget(rows ? static_cast<QWidget *>(DBGrid1) : lblNoMatch);
    cmdDelete->setEnabled(rows);
    cmdPrint->setEnabled(rows);
    lblClick->setVisible(rows);
    // The English locale groups thousands, so 12345 found shows as "12,345".
    lblNumberFound->setText(QLocale(QLocale::English).toString(count));
}

void ComplaintList::refreshData1()
{
    // An empty statement means no search has succeeded yet, so there is nothing to run again.
    if (DBGrid1->statement().text.isEmpty())
        return;
    if (!runData1())
        ui::msgBox(u"The complaints could not be read.\r\n\r\n"_s + DBGrid1->errorText(),
                   u"Find Complaints"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    showOutcome();
}

bool ComplaintList::runData1()
{
    // The count runs first so that "# Found" matches the rows the refreshed grid reads; when
    // either step fails, m_found is zeroed and the list shows as empty.
    if (countData1(nullptr) && DBGrid1->refresh())
        return true;
    m_found = 0;
    return false;
}

data::Result ComplaintList::countData1(QVariant *firstNumber)
{
    QVariant lowest;
    const data::Result counted = m_store.countSearch(m_counted, &m_found, &lowest);
    // Callers that have already built their statement pass null and ignore the lowest number.
    if (firstNumber)
        *firstNumber = lowest;
    return counted;
}

void ComplaintList::reloadData1()
{
    // The id and the row are read before the refresh, because the refresh makes the first row
    // current.
    const QVariant current = currentComplaintId();
    const int position = DBGrid1->currentRow();
    refreshData1();
    if (current.isNull())
        return;
    // The row is looked for near where it was; the grid fetches lazily, so a
    // row far down the list is not worth reading the whole result for.
    int row = 0;
    // The rows loaded so far are scanned, and more are fetched until the scan passes 256 rows
    // beyond the old position or the query has no more. For a row that was at position 10,
    // fetching stops once more than 266 rows have been scanned.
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
    // If the complaint was not found (deleted, or filtered out), the old position is kept. For a
    // row deleted at position 10 of 50, the row now at position 10, the next complaint, becomes
    // current. An empty list gives -1.
    DBGrid1->setCurrentRow(qMin(position, DBGrid1->loadedRowCount() - 1));
}

QVariant ComplaintList::currentComplaintId() const
{
    const QVariant id = DBGrid1->currentValue(u"Complaint_ID"_s);
    // An invalid value becomes a null QVariant, so callers test only isNull.
    return id.isValid() ? id : QVariant();
}

ComplaintEditor *ComplaintList::openEditor()
{
    // The editor comes back here; the list follows what it stored.
    auto *editor = windows::get<ComplaintEditor>();
    // UniqueConnection keeps each later opening of the editor from adding another connection,
    // which would otherwise repeat the refresh once for every time it had been opened.
    connect(editor, &ComplaintEditor::complaintAdded, this, &ComplaintList::refreshData1,
            Qt::UniqueConnection);
    connect(editor, &ComplaintEditor::closing, this, &ComplaintList::reloadData1,
            Qt::UniqueConnection);
    return editor;
}

void ComplaintList::onAddClicked()
{
    // A new complaint is opened for the chosen street, so a blank street is turned away before
    // this window hides.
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
    if (id.isNull())
        return;
    // The question's default answer is No, so Enter alone deletes nothing.
    const ui::Answer answer = ui::msgBox(u"Delete the selected complaint?  Are you sure?"_s,
                                         u"Complaint # "_s + id.toString(), ui::Buttons::YesNo,
                                         ui::Icon::Question, ui::Answer::No);
    if (answer != ui::Answer::Yes)
        return;
    const data::Result removed = m_store.remove(id);
    if (!removed) {
        ui::msgBox(u"The complaint could not be deleted; it is still on file.\r\n\r\n"_s +
                       removed.error,
                   u"Complaint # "_s + id.toString(), ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // The reload lands on the complaint that followed the deleted one.
    reloadData1();
}

void ComplaintList::onGridRightClicked()
{
    // With nothing found, the grid may still hold no valid row, so a right click is ignored.
    if (m_found <= 0 || currentComplaintId().isNull())
        return;
    // The dialog does not appear when the row cannot be read; the list stays as it was.
    auto *dialog = windows::get<ComplaintStatusDialog>();
    // UniqueConnection keeps one connection, however many times the dialog is opened from here.
    connect(dialog, &ComplaintStatusDialog::statusSaved, this, &ComplaintList::reloadData1,
            Qt::UniqueConnection);
    dialog->reclassify(m_store, currentComplaintId());
}

} // namespace korva

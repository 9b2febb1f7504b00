#include "ui/searchlist.h"

#include "data/clock.h"
#include "data/officechanges.h"
#include "data/programfolder.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"
#include "ui/listexport.h"
#include "ui/listmemory.h"
#include "ui/optionframe.h"
#include "ui/window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva::ui {

SearchList::SearchList(const QString &name, const QString &title, const QString &record,
                       const QString &recordTitle)
    : m_title(title), m_record(record), m_recordTitle(recordTitle)
{
    setObjectName(name);
    setWindowTitle(title);
}

SearchList::~SearchList() = default;

QPushButton *SearchList::button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(name);
    created->setMinimumHeight(30);
    return created;
}

void SearchList::buildDateFrame(const QString &caption)
{
    Frame2 = new QGroupBox(caption, this);
    Frame2->setObjectName(u"Frame2"_s);
    combo1 = new QComboBox(Frame2);
    combo1->setObjectName(u"combo1"_s);
    combo1->setFixedWidth(180);
    dtPickerBegin = new DatePicker(Frame2);
    dtPickerBegin->setObjectName(u"dtPickerBegin"_s);
    dtPickerEnd = new DatePicker(Frame2);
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
}

void SearchList::buildSortFrame(const QStringList &orders)
{
    Frame4 = optionFrame(u"Frame4"_s, u"Sort By "_s, orders, u"optSort"_s, optSort, this);
}

void SearchList::buildStreetFilter(StreetFilter::Use use)
{
    streetFilter = new StreetFilter(use, this);
    frameAddress = streetFilter->frameAddress;
    optAddress = streetFilter->optAddress;
    txtAddRange = streetFilter->txtAddRange;
    Label1 = streetFilter->Label1;
    frameStreet = streetFilter->frameStreet;
    Combo2 = streetFilter->Combo2;
}

void SearchList::buildSearchButton()
{
    cmdSearch = button(u"cmdSearch"_s, u"Search/Refresh"_s, this);
}

void SearchList::buildGrid(const QList<GridColumn> &columns, const QString &noMatchText)
{
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns(columns);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lblNoMatch = noMatchLabel(noMatchText, this);
    // The label lies behind the grid: hiding the grid uncovers it.
    m_gridArea = new QWidget(this);
    m_gridStack = new QStackedLayout(m_gridArea);
    m_gridStack->addWidget(DBGrid1);
    m_gridStack->addWidget(lblNoMatch);
}

void SearchList::buildClickLabel(const QString &text)
{
    lblClick = new QLabel(text, this);
    lblClick->setObjectName(u"lblClick"_s);
    lblClick->setStyleSheet(u"color: #1a4f8a; font-weight: bold;"_s);
    // Hidden, it keeps its place: the grid does not jump.
    QSizePolicy keep = lblClick->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    lblClick->setSizePolicy(keep);
}

QList<QPushButton *> SearchList::buildButtons(const QList<OwnButton> &beforeDelete,
                                              const QList<OwnButton> &afterPrint, int exitGap)
{
    frameButtons = new QFrame(this);
    frameButtons->setObjectName(u"frameButtons"_s);
    QList<QPushButton *> row; // the buttons left of the gap
    QList<QPushButton *> own;
    const auto addOwn = [this, &row, &own](const QList<OwnButton> &buttons) {
        for (const OwnButton &each : buttons) {
            QPushButton *made = button(each.name, each.caption, frameButtons);
            own << made;
            row << made;
        }
    };
    cmdView = button(u"cmdView"_s, u"View Selected Item"_s, frameButtons);
    row << cmdView;
    addOwn(beforeDelete);
    cmdDelete = button(u"cmdDelete"_s, u"&Delete Selected Item"_s, frameButtons);
    cmdPrint = button(u"cmdPrint"_s, u"Print List As Shown"_s, frameButtons);
    cmdExport = button(u"cmdExport"_s, u"Expo&rt..."_s, frameButtons);
    row << cmdDelete << cmdPrint << cmdExport;
    addOwn(afterPrint);
    cmdExit = button(u"cmdExit"_s, u"E&xit"_s, frameButtons);

    auto *buttonsLayout = new QHBoxLayout(frameButtons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *each : std::as_const(row))
        buttonsLayout->addWidget(each, 1);
    buttonsLayout->addSpacing(exitGap);
    buttonsLayout->addWidget(cmdExit, 1);

    for (QPushButton *each : {cmdView, cmdDelete, cmdPrint, cmdExport})
        each->setEnabled(false);
    return own;
}

void SearchList::layOutWindow(QLayout *filters, int gapAboveButtons, const QSize &size)
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_gridArea, 1);
    layout->addWidget(lblClick);
    layout->addSpacing(gapAboveButtons);
    layout->addWidget(frameButtons);

    // The narrowest and lowest the list may be made.
    setMinimumSize(twips(11265), twips(6000));
    resize(size);
}

void SearchList::connectSharedControls()
{
    // A chosen order takes over from a clicked column header.
    for (QRadioButton *option : std::as_const(optSort))
        connect(option, &QRadioButton::clicked, this, [this] {
            DBGrid1->clearSort();
            search();
        });
    connect(streetFilter, &StreetFilter::streetAccepted, this, &SearchList::search);
    connect(streetFilter, &StreetFilter::searchRequested, this, &SearchList::search);
    connect(cmdSearch, &QPushButton::clicked, this, &SearchList::search);
    connect(cmdView, &QPushButton::clicked, this, &SearchList::onViewClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &SearchList::onDeleteClicked);
    connect(cmdPrint, &QPushButton::clicked, this, &SearchList::printList);
    connect(cmdExport, &QPushButton::clicked, this, [this] {
        exportRows(m_korva, DBGrid1->statement(), exportKind(), exportName(), m_title);
    });
    connect(cmdExit, &QPushButton::clicked, this, &SearchList::unloadForm);
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, [this] {
        if (listsRows())
            onViewClicked();
    });
    connect(DBGrid1, &DataGrid::rightClicked, this, &SearchList::onGridRightClicked);
}

void SearchList::watchOtherDesks()
{
    if (m_otherDeskSaved || m_korva.engine() != data::Engine::PostgreSQL)
        return;
    m_otherDeskSaved = new QTimer(this);
    m_otherDeskSaved->setSingleShot(true);
    m_otherDeskSaved->setInterval(300);
    connect(m_otherDeskSaved, &QTimer::timeout, this, [this] {
        // Not while the clerk is away in an editor: the list searches again
        // when it comes back anyway.
        if (isVisible() && !m_loading && !DBGrid1->statement().text.isEmpty())
            searchAgainKeepingPlace();
    });
    connect(data::OfficeChanges::instance(), &data::OfficeChanges::tableChanged, this,
            &SearchList::otherDeskSaved);
}

void SearchList::otherDeskSaved(const QString &table)
{
    if (table == listedTable())
        m_otherDeskSaved->start();
}

bool SearchList::openFiles(OpenFirst first, const QString &cannotList)
{
    m_loading = true;
    // The filter starts with its range boxes hidden and empty.
    for (QLineEdit *box : std::as_const(txtAddRange))
        box->clear();
    centerOnScreen(this);

    QString problem;
    const auto openKorva = [this, &problem] {
        if (!data::openKorva(m_korva, programFolder()))
            problem = m_korva.errorText();
        return problem.isEmpty();
    };
    const auto openStreets = [this, &problem] {
        if (!streetFilter->openStreets(programFolder()))
            problem = streetFilter->errorText();
        return problem.isEmpty();
    };
    if (first == OpenFirst::Streets) {
        if (openStreets())
            openKorva();
    } else if (openKorva()) {
        openStreets();
    }
    if (problem.isEmpty()) {
        watchOtherDesks();
        return true;
    }
    setMousePointer(MousePointer::Default);
    showProblem(cannotList, problem);
    // Closed once the main menu has finished opening this window.
    QTimer::singleShot(0, this, &SearchList::unloadForm);
    m_loading = false;
    return false;
}

void SearchList::fillStreets()
{
    if (!streetFilter->FillStreetCombo())
        showProblem(u"The street list could not be read."_s, streetFilter->errorText());
}

void SearchList::setDefaultDates()
{
    const QDate today = Clock::today();
    dtPickerBegin->setDate(QDate(today.year(), 1, 1));
    dtPickerEnd->setDate(today);
}

void SearchList::showRows(bool rows)
{
    m_gridStack->setCurrentWidget(rows ? static_cast<QWidget *>(DBGrid1) : lblNoMatch);
    cmdExport->setEnabled(rows);
}

void SearchList::showProblem(const QString &what, const QString &detail) const
{
    msgBox(what + u"\r\n\r\n"_s + detail, m_title, Buttons::Ok, Icon::Exclamation);
}

QString SearchList::recordCaption(const QVariant &number) const
{
    return m_recordTitle + u" # "_s + number.toString();
}

bool SearchList::confirmDelete(const QVariant &number) const
{
    const Answer answer = msgBox(u"Delete the selected %1?  Are you sure?"_s.arg(m_record),
                                 recordCaption(number), Buttons::YesNo, Icon::Question, Answer::No);
    return answer == Answer::Yes;
}

void SearchList::showNotDeleted(const QVariant &number, const QString &error) const
{
    msgBox(u"The %1 could not be deleted; it is still on file.\r\n\r\n"_s.arg(m_record) + error,
           recordCaption(number), Buttons::Ok, Icon::Exclamation);
}

void SearchList::onActivate()
{
    setMousePointer(MousePointer::Default);
}

void SearchList::restoreLastSearch()
{
    m_remembers = true;
    const ListMemory memory(this);
    memory.restoreColumns(DBGrid1);
    if (memory.isEmpty())
        return;
    if (!memory.restoreWindow(this))
        centerOnScreen(this);
    memory.restoreDates(combo1, dtPickerBegin, dtPickerEnd);
    memory.restoreOption(u"order"_s, optSort);
    // A clicked column's order, when the column is still listed.
    if (const QString sorted = memory.text(u"headerSort"_s); !sorted.isEmpty())
        DBGrid1->setSort(sorted.section(u' ', 0, 0),
                         sorted.endsWith(u" DESC"_s) ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (const auto location = memory.location(Combo2))
        streetFilter->setChoice(*location);
    restoreOwnFilters(memory);
}

void SearchList::saveLastSearch()
{
    ListMemory memory(this);
    memory.clear();
    memory.saveWindow(this);
    memory.saveColumns(DBGrid1);
    memory.saveDates(combo1, dtPickerBegin, dtPickerEnd);
    memory.saveOption(u"order"_s, optSort);
    if (DBGrid1->isSorted())
        memory.saveText(u"headerSort"_s,
                        DBGrid1->sortField() +
                            (DBGrid1->sortOrder() == Qt::DescendingOrder ? u" DESC"_s : QString()));
    memory.saveLocation(streetFilter->choice());
    saveOwnFilters(memory);
}

void SearchList::onUnload()
{
    if (m_remembers)
        saveLastSearch();
    // The opener comes back; a clerk is never left without a window.
    showReturnWindow();
}

} // namespace korva::ui

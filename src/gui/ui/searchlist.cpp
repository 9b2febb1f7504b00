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
    m_dateFrame = new QGroupBox(caption, this);
    m_dateFrame->setObjectName(u"Frame2"_s);
    m_presetCombo = new QComboBox(m_dateFrame);
    m_presetCombo->setObjectName(u"combo1"_s);
    m_presetCombo->setFixedWidth(180);
    m_beginPicker = new DatePicker(m_dateFrame);
    m_beginPicker->setObjectName(u"dtPickerBegin"_s);
    m_endPicker = new DatePicker(m_dateFrame);
    m_endPicker->setObjectName(u"dtPickerEnd"_s);
    m_beginPicker->setFixedWidth(130);
    m_endPicker->setFixedWidth(130);
    m_datesToLabel = new QLabel(u"TO"_s, m_dateFrame);
    m_datesToLabel->setObjectName(u"Label3"_s);
    auto *datesLayout = new QGridLayout(m_dateFrame);
    datesLayout->addWidget(m_presetCombo, 0, 0, 1, 3, Qt::AlignLeft);
    datesLayout->addWidget(m_beginPicker, 1, 0);
    datesLayout->addWidget(m_datesToLabel, 1, 1, Qt::AlignCenter);
    datesLayout->addWidget(m_endPicker, 1, 2);
    datesLayout->setColumnStretch(3, 1);
    datesLayout->setRowStretch(2, 1);
}

void SearchList::buildSortFrame(const QStringList &orders)
{
    m_sortFrame =
        optionFrame(u"Frame4"_s, u"Sort By "_s, orders, u"optSort"_s, m_sortOptions, this);
}

void SearchList::buildStreetFilter(StreetFilter::Use use)
{
    m_streetFilter = new StreetFilter(use, this);
    m_addressFrame = m_streetFilter->addressFrame();
    m_extentOptions = m_streetFilter->extentOptions();
    m_rangeEdits = m_streetFilter->rangeEdits();
    m_rangeToLabel = m_streetFilter->rangeToLabel();
    m_streetFrame = m_streetFilter->streetFrame();
    m_streetCombo = m_streetFilter->streetCombo();
}

void SearchList::buildSearchButton()
{
    m_searchButton = button(u"cmdSearch"_s, u"Search/Refresh"_s, this);
}

void SearchList::buildGrid(const QList<GridColumn> &columns, const QString &noMatchText)
{
    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->setColumns(columns);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_noMatchLabel = noMatchLabel(noMatchText, this);
    // The label lies behind the grid: hiding the grid uncovers it.
    m_gridArea = new QWidget(this);
    m_gridStack = new QStackedLayout(m_gridArea);
    m_gridStack->addWidget(m_grid);
    m_gridStack->addWidget(m_noMatchLabel);
}

void SearchList::buildClickLabel(const QString &text)
{
    m_clickLabel = new QLabel(text, this);
    m_clickLabel->setObjectName(u"lblClick"_s);
    m_clickLabel->setStyleSheet(u"color: #1a4f8a; font-weight: bold;"_s);
    // Hidden, it keeps its place: the grid does not jump.
    QSizePolicy keep = m_clickLabel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_clickLabel->setSizePolicy(keep);
}

QList<QPushButton *> SearchList::buildButtons(const QList<OwnButton> &beforeDelete,
                                              const QList<OwnButton> &afterPrint, int exitGap)
{
    m_buttonFrame = new QFrame(this);
    m_buttonFrame->setObjectName(u"frameButtons"_s);
    QList<QPushButton *> row; // the buttons left of the gap
    QList<QPushButton *> own;
    const auto addOwn = [this, &row, &own](const QList<OwnButton> &buttons) {
        for (const OwnButton &each : buttons) {
            QPushButton *made = button(each.name, each.caption, m_buttonFrame);
            own << made;
            row << made;
        }
    };
    m_viewButton = button(u"cmdView"_s, u"View Selected Item"_s, m_buttonFrame);
    row << m_viewButton;
    addOwn(beforeDelete);
    m_deleteButton = button(u"cmdDelete"_s, u"&Delete Selected Item"_s, m_buttonFrame);
    m_printButton = button(u"cmdPrint"_s, u"Print List As Shown"_s, m_buttonFrame);
    m_exportButton = button(u"cmdExport"_s, u"Expo&rt..."_s, m_buttonFrame);
    row << m_deleteButton << m_printButton << m_exportButton;
    addOwn(afterPrint);
    m_exitButton = button(u"cmdExit"_s, u"E&xit"_s, m_buttonFrame);

    auto *buttonsLayout = new QHBoxLayout(m_buttonFrame);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *each : std::as_const(row))
        buttonsLayout->addWidget(each, 1);
    buttonsLayout->addSpacing(exitGap);
    buttonsLayout->addWidget(m_exitButton, 1);

    for (QPushButton *each : {m_viewButton, m_deleteButton, m_printButton, m_exportButton})
        each->setEnabled(false);
    return own;
}

void SearchList::layOutWindow(QLayout *filters, int gapAboveButtons, const QSize &size)
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_gridArea, 1);
    layout->addWidget(m_clickLabel);
    layout->addSpacing(gapAboveButtons);
    layout->addWidget(m_buttonFrame);

    // The narrowest and lowest the list may be made.
    setMinimumSize(twips(11265), twips(6000));
    resize(size);
}

void SearchList::connectSharedControls()
{
    // A chosen order takes over from a clicked column header.
    for (QRadioButton *option : std::as_const(m_sortOptions))
        connect(option, &QRadioButton::clicked, this, [this] {
            m_grid->clearSort();
            search();
        });
    connect(m_streetFilter, &StreetFilter::streetAccepted, this, &SearchList::search);
    connect(m_streetFilter, &StreetFilter::searchRequested, this, &SearchList::search);
    connect(m_searchButton, &QPushButton::clicked, this, &SearchList::search);
    connect(m_viewButton, &QPushButton::clicked, this, &SearchList::onViewClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &SearchList::onDeleteClicked);
    connect(m_printButton, &QPushButton::clicked, this, &SearchList::printList);
    connect(m_exportButton, &QPushButton::clicked, this, [this] {
        exportRows(m_korva, m_grid->statement(), exportKind(), exportName(), m_title);
    });
    connect(m_exitButton, &QPushButton::clicked, this, &SearchList::unloadForm);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] {
        if (listsRows())
            onViewClicked();
    });
    connect(m_grid, &DataGrid::rightClicked, this, &SearchList::onGridRightClicked);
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
        if (isVisible() && !m_loading && !m_grid->statement().text.isEmpty())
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
    for (QLineEdit *box : std::as_const(m_rangeEdits))
        box->clear();
    centerOnScreen(this);

    QString problem;
    const auto openKorva = [this, &problem] {
        if (!data::openKorva(m_korva, programFolder()))
            problem = m_korva.errorText();
        return problem.isEmpty();
    };
    const auto openStreets = [this, &problem] {
        if (!m_streetFilter->openStreets(programFolder()))
            problem = m_streetFilter->errorText();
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
    if (!m_streetFilter->fillStreetCombo())
        showProblem(u"The street list could not be read."_s, m_streetFilter->errorText());
}

void SearchList::setDefaultDates()
{
    const QDate today = Clock::today();
    m_beginPicker->setDate(QDate(today.year(), 1, 1));
    m_endPicker->setDate(today);
}

void SearchList::showRows(bool rows)
{
    m_gridStack->setCurrentWidget(rows ? static_cast<QWidget *>(m_grid) : m_noMatchLabel);
    m_exportButton->setEnabled(rows);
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
    memory.restoreColumns(m_grid);
    if (memory.isEmpty())
        return;
    if (!memory.restoreWindow(this))
        centerOnScreen(this);
    memory.restoreDates(m_presetCombo, m_beginPicker, m_endPicker);
    memory.restoreOption(u"order"_s, m_sortOptions);
    // A clicked column's order, when the column is still listed.
    if (const QString sorted = memory.text(u"headerSort"_s); !sorted.isEmpty())
        m_grid->setSort(sorted.section(u' ', 0, 0),
                        sorted.endsWith(u" DESC"_s) ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (const auto location = memory.location(m_streetCombo))
        m_streetFilter->setChoice(*location);
    restoreOwnFilters(memory);
}

void SearchList::saveLastSearch()
{
    ListMemory memory(this);
    memory.clear();
    memory.saveWindow(this);
    memory.saveColumns(m_grid);
    memory.saveDates(m_presetCombo, m_beginPicker, m_endPicker);
    memory.saveOption(u"order"_s, m_sortOptions);
    if (m_grid->isSorted())
        memory.saveText(u"headerSort"_s,
                        m_grid->sortField() +
                            (m_grid->sortOrder() == Qt::DescendingOrder ? u" DESC"_s : QString()));
    memory.saveLocation(m_streetFilter->choice());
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

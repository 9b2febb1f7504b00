#include "workorders/crewlist.h"

#include "data/programfolder.h"
#include "data/recordsource.h"
#include "ui/boundcontrols.h"
#include "ui/columnwidths.h"
#include "ui/datagrid.h"
#include "ui/dialogs.h"
#include "ui/keypress.h"
#include "ui/listmemory.h"
#include "ui/pagedquerymodel.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString kTitle = u"Crew Codes"_s;

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *created = new QPushButton(caption, parent);
    created->setObjectName(name);
    created->setMinimumSize(100, 32);
    return created;
}

} // namespace

CrewList::CrewList()
{
    setObjectName(u"frmCrews"_s);
    setWindowTitle(kTitle);

    // Created in tab order.
    buildListPanel();
    buildEditPanel();
    layOutPanels();
    installKeyFilters();
    connectControls();
}

void CrewList::buildListPanel()
{
    m_listFrame = new QGroupBox(this);
    m_listFrame->setObjectName(u"frameMain"_s);
    m_crewGrid = new ui::DataGrid(m_listFrame);
    m_crewGrid->setObjectName(u"DBGrid1"_s);
    m_crewGrid->setColumns({{u"Crew #"_s, workorders::crewColumn::code, {}},
                            {u"Description"_s, workorders::crewColumn::description, {}}});
    m_crewGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_crewGrid->horizontalHeader()->setStretchLastSection(true);
    m_addButton = button(u"cmdAdd"_s, u"&Add"_s, m_listFrame);
    m_editButton = button(u"cmdEdit"_s, u"&Edit"_s, m_listFrame);
    m_deleteButton = button(u"cmdDelete"_s, u"&Delete"_s, m_listFrame);
    m_exitButton = button(u"cmdExit"_s, u"E&xit"_s, m_listFrame);
    m_findFrame = new QGroupBox(u"Find "_s, m_listFrame);
    m_findFrame->setObjectName(u"frameFind"_s);
    m_findBox = new QLineEdit(m_findFrame);
    m_findBox->setObjectName(u"txtFind"_s);
    m_findBox->setMaxLength(5);
    m_findBox->setFixedWidth(55);
    m_findButton = new QPushButton(u"&Find"_s, m_findFrame);
    m_findButton->setObjectName(u"cmdFind"_s);
    m_findButton->setFixedWidth(65);
    auto *findLayout = new QHBoxLayout(m_findFrame);
    findLayout->addWidget(m_findBox);
    findLayout->addWidget(m_findButton);

    for (QPushButton *each : {m_addButton, m_editButton, m_deleteButton, m_exitButton})
        each->setFixedWidth(150);
    m_findFrame->setFixedWidth(150);
    auto *listButtons = new QVBoxLayout;
    for (QPushButton *each : {m_addButton, m_editButton, m_deleteButton})
        listButtons->addWidget(each);
    listButtons->addSpacing(10);
    listButtons->addWidget(m_findFrame);
    listButtons->addStretch(1);
    listButtons->addWidget(m_exitButton);
    auto *mainLayout = new QHBoxLayout(m_listFrame);
    mainLayout->addWidget(m_crewGrid, 1);
    mainLayout->addLayout(listButtons);
}

void CrewList::buildEditPanel()
{
    m_editFrame = new QGroupBox(this);
    m_editFrame->setObjectName(u"frameEdit"_s);
    // The panel's caption says what is being done; it stands out.
    m_editFrame->setStyleSheet(u"QGroupBox#frameEdit { font-weight: bold; }"_s);
    m_codeCaption = new QLabel(u"Crew #"_s, m_editFrame);
    m_codeCaption->setObjectName(u"lblCode"_s);
    m_codeBox = new QLineEdit(m_editFrame);
    m_codeBox->setObjectName(u"txtCode"_s);
    m_codeBox->setMaxLength(5);
    m_codeBox->setFixedWidth(80);
    m_descriptionCaption = new QLabel(u"Name"_s, m_editFrame);
    m_descriptionCaption->setObjectName(u"lblDescription"_s);
    m_descriptionBox = new QLineEdit(m_editFrame);
    m_descriptionBox->setObjectName(u"txtDescription"_s);
    m_descriptionBox->setMaxLength(25);
    m_saveButton = button(u"cmdSave"_s, u"&Save"_s, m_editFrame);
    m_cancelButton = button(u"cmdCancel"_s, u"&Cancel"_s, m_editFrame);
    auto *fields = new QGridLayout;
    fields->addWidget(m_codeCaption, 0, 0);
    fields->addWidget(m_codeBox, 0, 1, Qt::AlignLeft);
    fields->addWidget(m_descriptionCaption, 1, 0);
    fields->addWidget(m_descriptionBox, 1, 1);
    fields->setColumnStretch(1, 1);
    auto *editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(m_saveButton);
    editButtons->addWidget(m_cancelButton);
    auto *editLayout = new QVBoxLayout(m_editFrame);
    editLayout->addStretch(1);
    editLayout->addLayout(fields);
    editLayout->addSpacing(16);
    editLayout->addLayout(editButtons);
    editLayout->addStretch(2);
}

void CrewList::layOutPanels()
{
    // One panel at a time, in the same place.
    auto *panels = new QStackedLayout;
    panels->setStackingMode(QStackedLayout::StackAll);
    panels->addWidget(m_listFrame);
    panels->addWidget(m_editFrame);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    m_editFrame->hide();
    setFixedSize(540, 380);
}

void CrewList::installKeyFilters()
{
    // Number boxes take the keys of a number; Enter moves on in the edit
    // panel and finds in the find box.
    ui::KeyPressFilter::install(m_codeBox, [this](int &keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            ui::focusNextControl(m_codeBox);
            return;
        }
        ui::numericKeyOnly(keyAscii);
    });
    ui::KeyPressFilter::install(m_descriptionBox, [this](int &keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            ui::focusNextControl(m_descriptionBox);
        }
    });
    ui::KeyPressFilter::install(m_findBox, [this](int &keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            onFindClicked();
            return;
        }
        ui::numericKeyOnly(keyAscii);
    });
}

void CrewList::connectControls()
{
    connect(m_findButton, &QPushButton::clicked, this, &CrewList::onFindClicked);
    connect(m_addButton, &QPushButton::clicked, this, &CrewList::onAddClicked);
    connect(m_editButton, &QPushButton::clicked, this, &CrewList::onEditClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &CrewList::onDeleteClicked);
    connect(m_saveButton, &QPushButton::clicked, this, &CrewList::onSaveClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &CrewList::onCancelClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &CrewList::unloadForm);
    connect(m_crewGrid, &ui::DataGrid::rowDoubleClicked, this, [this] {
        if (m_editButton->isEnabled())
            onEditClicked();
    });
    // The row Edit and Delete act on is the one shown selected.
    connect(m_crewGrid, &ui::DataGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_crewGrid->selectRow(row, false);
    });
}

CrewList::~CrewList() = default;

void CrewList::onLoad()
{
    ui::centerOnScreen(this, 500, 500);
    if (!data::openKorva(m_korva, programFolder())) {
        ui::msgBox(u"The crew list cannot be shown.\r\n\r\n"_s + m_korva.errorText(), kTitle,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        QTimer::singleShot(0, this, &CrewList::unloadForm);
        return;
    }
    m_crew = m_store.editorSource();
    m_bound = std::make_unique<ui::BoundControls>(m_crew.get());
    m_bound->bind(m_codeBox, workorders::crewColumn::code);
    m_bound->bind(m_descriptionBox, workorders::crewColumn::description);
    const ui::ListMemory memory(this);
    memory.restoreWindow(this);
    memory.restoreColumns(m_crewGrid);
    m_remembers = true;
    if (refreshList())
        enableRowButtons();
}

void CrewList::onActivate()
{
    if (!m_korva.isOpen())
        return;
    showList();
    setWindowTitle(kTitle);
    refreshList();
    enableRowButtons();
    ui::setMousePointer(ui::MousePointer::Default);
}

void CrewList::onUnload()
{
    if (m_remembers) {
        ui::ListMemory memory(this);
        memory.clear();
        memory.saveWindow(this);
        memory.saveColumns(m_crewGrid);
    }
    showReturnWindow();
}

bool CrewList::refreshList()
{
    // Whatever the grid still reads is ended first, so the list shows the
    // table as it is now.
    m_crewGrid->queryModel()->clear();
    if (m_crewGrid->setQuery(m_korva, workorders::CrewStore::list())) {
        setColumnWidths(m_crewGrid, {{workorders::crewColumn::code, 80}});
        return true;
    }
    ui::msgBox(u"The crew list could not be read.\r\n\r\n"_s + m_crewGrid->errorText(), kTitle,
               ui::Buttons::Ok, ui::Icon::Exclamation);
    return false;
}

void CrewList::enableRowButtons()
{
    const bool rows = m_crewGrid->recordCount() != 0;
    m_editButton->setEnabled(rows);
    m_deleteButton->setEnabled(rows);
}

void CrewList::showList()
{
    m_editFrame->hide();
    m_listFrame->show();
}

std::optional<qint64> CrewList::currentCode() const
{
    const QVariant code = m_crewGrid->currentValue(workorders::crewColumn::code);
    if (!code.isValid() || code.isNull())
        return std::nullopt;
    return code.toLongLong();
}

bool CrewList::selectCode(qint64 code)
{
    m_crewGrid->fetchAll();
    for (int row = 0; row < m_crewGrid->loadedRowCount(); ++row) {
        if (m_crewGrid->value(row, workorders::crewColumn::code).toLongLong() == code) {
            m_crewGrid->selectRow(row, false);
            m_crewGrid->scrollTo(m_crewGrid->model()->index(row, 0));
            return true;
        }
    }
    return false;
}

void CrewList::onFindClicked()
{
    const QString typed = m_findBox->text();
    if (typed.isEmpty()) {
        ui::msgBox(u"Nothing to find. Please enter a search code"_s, u"Search Error"_s,
                   ui::Buttons::Ok, ui::Icon::Information);
        m_findBox->setFocus();
        return;
    }
    // A text that is no number (a lone "-" or ".") finds no crew.
    bool isNumber = false;
    const double wanted = typed.trimmed().toDouble(&isNumber);
    const bool whole = isNumber && wanted == double(qint64(wanted));
    if (whole && selectCode(qint64(wanted))) {
        m_findBox->clear();
        return;
    }
    ui::msgBox(u"Crew Code: "_s + typed + u" was NOT found."_s, u"Code Not Found"_s,
               ui::Buttons::Ok, ui::Icon::Information);
}

void CrewList::onAddClicked()
{
    if (!m_crew)
        return;
    m_listFrame->hide();
    m_editFrame->setTitle(u"Adding a Crew"_s);
    m_editFrame->show();
    m_crew->addNew();
    m_bound->reload();
    m_codeBox->setEnabled(true);
    m_addingCrew = true;
    m_codeBox->setFocus();
}

bool CrewList::openCurrent()
{
    const auto code = currentCode();
    if (!code)
        return false;
    if (workorders::CrewStore::openCrew(*m_crew, *code) && m_crew->hasRow())
        return true;
    const QString reason = m_crew->errorText().isEmpty()
                               ? u"Crew # %1 is no longer on file."_s.arg(*code)
                               : m_crew->errorText();
    ui::msgBox(u"The crew cannot be edited.\r\n\r\n"_s + reason, kTitle, ui::Buttons::Ok,
               ui::Icon::Exclamation);
    refreshList();
    enableRowButtons();
    return false;
}

void CrewList::onEditClicked()
{
    if (!m_crew || !openCurrent())
        return;
    m_listFrame->hide();
    m_editFrame->setTitle(u"Editing a Crew"_s);
    m_editFrame->show();
    m_bound->reload();
    m_codeBox->setEnabled(false);
    m_addingCrew = false;
    m_descriptionBox->setFocus();
}

std::optional<qint64> CrewList::typedCode()
{
    const QString typed = m_codeBox->text().trimmed();
    QString problem;
    static const QRegularExpression wholeNumber(u"^-?[0-9]+$"_s);
    if (typed.isEmpty())
        problem = u"Please enter the crew number."_s;
    else if (!wholeNumber.match(typed).hasMatch())
        problem = u"The crew number must be a whole number, such as 7."_s;
    if (problem.isEmpty())
        return typed.toLongLong();
    ui::msgBox(problem, u"Missing Information"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    m_codeBox->setFocus();
    return std::nullopt;
}

bool CrewList::tryAgain(const QString &error)
{
    return ui::msgBox(u"A Data Error Has Occurred! "_s + error + u"\r\nDo you want to try again?"_s,
                      u"Error"_s, ui::Buttons::YesNo, ui::Icon::Exclamation) == ui::Answer::Yes;
}

void CrewList::onSaveClicked()
{
    if (!m_crew || !m_crew->hasRow())
        return;
    if (m_descriptionBox->text().trimmed().isEmpty()) {
        ui::msgBox(u"Description Cannot be Blank."_s, u"Crew Description Error"_s, ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        m_descriptionBox->setFocus();
        return;
    }
    // The grid's read ends before anything is looked up or written.
    m_crewGrid->queryModel()->clear();
    std::optional<qint64> code;
    if (m_addingCrew) {
        code = typedCode();
        if (!code) {
            refreshList();
            return;
        }
        bool onFile = false;
        data::Result looked;
        while (!(looked = m_store.isOnFile(*code, &onFile))) {
            if (!tryAgain(looked.error)) {
                refreshList();
                return;
            }
        }
        if (onFile) {
            refreshList();
            ui::msgBox(u"Crew # "_s + m_codeBox->text() + u" is already on file!"_s,
                       u"Duplicate Code"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
            m_codeBox->setFocus();
            return;
        }
    } else {
        code = m_crew->key().toLongLong();
    }

    // Only a stored crew leaves the edit panel: a failed save keeps what was
    // typed on screen.
    m_bound->write();
    if (m_addingCrew)
        m_crew->setValue(workorders::crewColumn::code, *code);
    data::Result saved;
    while (!(saved = workorders::CrewStore::save(*m_crew))) {
        if (!tryAgain(saved.error)) {
            refreshList();
            return;
        }
    }
    showList();
    while (!m_crewGrid->setQuery(m_korva, workorders::CrewStore::list())) {
        if (!tryAgain(m_crewGrid->errorText()))
            return;
    }
    setColumnWidths(m_crewGrid, {{workorders::crewColumn::code, 80}});
    // The new row's key is the crew number, so the row is read again by it.
    workorders::CrewStore::openCrew(*m_crew, *code);
    selectCode(*code);
    m_editButton->setEnabled(true);
    m_deleteButton->setEnabled(true);
}

void CrewList::onCancelClicked()
{
    if (m_crew)
        m_crew->cancelUpdate();
    showList();
    refreshList();
    enableRowButtons();
}

void CrewList::onDeleteClicked()
{
    if (m_crewGrid->recordCount() == 1) {
        ui::msgBox(
            u"There must be at least ONE crew on file.  If you cannot EDIT this crew listing "
            "and still want to delete this one, first add another."_s,
            u"Cannot Delete"_s, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const auto code = currentCode();
    if (!code)
        return;
    const QString description =
        m_crewGrid->currentValue(workorders::crewColumn::description).toString();
    QString question = u"Delete Crew # "_s + QString::number(*code) + u" - "_s + description +
                       u"?\r\n               ARE YOU SURE? "_s;
    // Work orders keep the code of a deleted crew, so the clerk hears how
    // many before answering, and No becomes the safe default.
    ui::Answer safe = ui::Answer::Yes;
    workorders::CrewWorkOrders assigned;
    if (m_store.workOrders(*code, &assigned) && assigned.all > 0) {
        question +=
            u"\r\n\r\n%1 work order(s) are assigned to this crew (%2 open); they will "
            "keep the crew number, which will no longer be on the crew list."_s.arg(assigned.all)
                .arg(assigned.open);
        safe = ui::Answer::No;
    }
    const ui::Answer answer =
        ui::msgBox(question, u"Confirm Delete"_s, ui::Buttons::YesNo, ui::Icon::Question, safe);
    if (answer == ui::Answer::Yes) {
        m_crewGrid->queryModel()->clear();
        const data::Result removed = m_store.remove(*code);
        if (!removed)
            ui::msgBox(u"The crew could not be deleted; it is still on file.\r\n\r\n"_s +
                           removed.error,
                       u"Confirm Delete"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    refreshList();
    enableRowButtons();
}

} // namespace korva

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
    frameMain = new QGroupBox(this);
    frameMain->setObjectName(u"frameMain"_s);
    DBGrid1 = new ui::DataGrid(frameMain);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns({{u"Crew #"_s, u"Code"_s, {}}, {u"Description"_s, u"Description"_s, {}}});
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    cmdAdd = button(u"cmdAdd"_s, u"&Add"_s, frameMain);
    cmdEdit = button(u"cmdEdit"_s, u"&Edit"_s, frameMain);
    cmdDelete = button(u"cmdDelete"_s, u"&Delete"_s, frameMain);
    cmdExit = button(u"cmdExit"_s, u"E&xit"_s, frameMain);
    frameFind = new QGroupBox(u"Find "_s, frameMain);
    frameFind->setObjectName(u"frameFind"_s);
    txtFind = new QLineEdit(frameFind);
    txtFind->setObjectName(u"txtFind"_s);
    txtFind->setMaxLength(5);
    txtFind->setFixedWidth(55);
    cmdFind = new QPushButton(u"&Find"_s, frameFind);
    cmdFind->setObjectName(u"cmdFind"_s);
    cmdFind->setFixedWidth(65);
    auto *findLayout = new QHBoxLayout(frameFind);
    findLayout->addWidget(txtFind);
    findLayout->addWidget(cmdFind);

    for (QPushButton *each : {cmdAdd, cmdEdit, cmdDelete, cmdExit})
        each->setFixedWidth(150);
    frameFind->setFixedWidth(150);
    auto *listButtons = new QVBoxLayout;
    for (QPushButton *each : {cmdAdd, cmdEdit, cmdDelete})
        listButtons->addWidget(each);
    listButtons->addSpacing(10);
    listButtons->addWidget(frameFind);
    listButtons->addStretch(1);
    listButtons->addWidget(cmdExit);
    auto *mainLayout = new QHBoxLayout(frameMain);
    mainLayout->addWidget(DBGrid1, 1);
    mainLayout->addLayout(listButtons);
}

void CrewList::buildEditPanel()
{
    frameEdit = new QGroupBox(this);
    frameEdit->setObjectName(u"frameEdit"_s);
    // The panel's caption says what is being done; it stands out.
    frameEdit->setStyleSheet(u"QGroupBox#frameEdit { font-weight: bold; }"_s);
    lblCode = new QLabel(u"Crew #"_s, frameEdit);
    lblCode->setObjectName(u"lblCode"_s);
    txtCode = new QLineEdit(frameEdit);
    txtCode->setObjectName(u"txtCode"_s);
    txtCode->setMaxLength(5);
    txtCode->setFixedWidth(80);
    lblDescription = new QLabel(u"Name"_s, frameEdit);
    lblDescription->setObjectName(u"lblDescription"_s);
    txtDescription = new QLineEdit(frameEdit);
    txtDescription->setObjectName(u"txtDescription"_s);
    txtDescription->setMaxLength(25);
    cmdSave = button(u"cmdSave"_s, u"&Save"_s, frameEdit);
    cmdCancel = button(u"cmdCancel"_s, u"&Cancel"_s, frameEdit);
    auto *fields = new QGridLayout;
    fields->addWidget(lblCode, 0, 0);
    fields->addWidget(txtCode, 0, 1, Qt::AlignLeft);
    fields->addWidget(lblDescription, 1, 0);
    fields->addWidget(txtDescription, 1, 1);
    fields->setColumnStretch(1, 1);
    auto *editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(cmdSave);
    editButtons->addWidget(cmdCancel);
    auto *editLayout = new QVBoxLayout(frameEdit);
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
    panels->addWidget(frameMain);
    panels->addWidget(frameEdit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    frameEdit->hide();
    setFixedSize(540, 380);
}

void CrewList::installKeyFilters()
{
    // Number boxes take the keys of a number; Enter moves on in the edit
    // panel and finds in the find box.
    ui::KeyPressFilter::install(txtCode, [this](int &keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            ui::focusNextControl(txtCode);
            return;
        }
        ui::numericKeyOnly(keyAscii);
    });
    ui::KeyPressFilter::install(txtDescription, [this](int &keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            ui::focusNextControl(txtDescription);
        }
    });
    ui::KeyPressFilter::install(txtFind, [this](int &keyAscii) {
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
    connect(cmdFind, &QPushButton::clicked, this, &CrewList::onFindClicked);
    connect(cmdAdd, &QPushButton::clicked, this, &CrewList::onAddClicked);
    connect(cmdEdit, &QPushButton::clicked, this, &CrewList::onEditClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &CrewList::onDeleteClicked);
    connect(cmdSave, &QPushButton::clicked, this, &CrewList::onSaveClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &CrewList::onCancelClicked);
    connect(cmdExit, &QPushButton::clicked, this, &CrewList::unloadForm);
    connect(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] {
        if (cmdEdit->isEnabled())
            onEditClicked();
    });
    // The row Edit and Delete act on is the one shown selected.
    connect(DBGrid1, &ui::DataGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            DBGrid1->selectRow(row, false);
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
    m_bound->bind(txtCode, u"Code"_s);
    m_bound->bind(txtDescription, u"Description"_s);
    const ui::ListMemory memory(this);
    memory.restoreWindow(this);
    memory.restoreColumns(DBGrid1);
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
        memory.saveColumns(DBGrid1);
    }
    showReturnWindow();
}

bool CrewList::refreshList()
{
    // Whatever the grid still reads is ended first, so the list shows the
    // table as it is now.
    DBGrid1->queryModel()->clear();
    if (DBGrid1->setQuery(m_korva, workorders::CrewStore::list())) {
        setColumnWidths(DBGrid1, {{u"Code", 80}});
        return true;
    }
    ui::msgBox(u"The crew list could not be read.\r\n\r\n"_s + DBGrid1->errorText(), kTitle,
               ui::Buttons::Ok, ui::Icon::Exclamation);
    return false;
}

void CrewList::enableRowButtons()
{
    const bool rows = DBGrid1->recordCount() != 0;
    cmdEdit->setEnabled(rows);
    cmdDelete->setEnabled(rows);
}

void CrewList::showList()
{
    frameEdit->hide();
    frameMain->show();
}

std::optional<qint64> CrewList::currentCode() const
{
    const QVariant code = DBGrid1->currentValue(u"Code"_s);
    if (!code.isValid() || code.isNull())
        return std::nullopt;
    return code.toLongLong();
}

bool CrewList::selectCode(qint64 code)
{
    DBGrid1->fetchAll();
    for (int row = 0; row < DBGrid1->loadedRowCount(); ++row) {
        if (DBGrid1->value(row, u"Code"_s).toLongLong() == code) {
            DBGrid1->selectRow(row, false);
            DBGrid1->scrollTo(DBGrid1->model()->index(row, 0));
            return true;
        }
    }
    return false;
}

void CrewList::onFindClicked()
{
    const QString typed = txtFind->text();
    if (typed.isEmpty()) {
        ui::msgBox(u"Nothing to find. Please enter a search code"_s, u"Search Error"_s,
                   ui::Buttons::Ok, ui::Icon::Information);
        txtFind->setFocus();
        return;
    }
    // A text that is no number (a lone "-" or ".") finds no crew.
    bool isNumber = false;
    const double wanted = typed.trimmed().toDouble(&isNumber);
    const bool whole = isNumber && wanted == double(qint64(wanted));
    if (whole && selectCode(qint64(wanted))) {
        txtFind->clear();
        return;
    }
    ui::msgBox(u"Crew Code: "_s + typed + u" was NOT found."_s, u"Code Not Found"_s,
               ui::Buttons::Ok, ui::Icon::Information);
}

void CrewList::onAddClicked()
{
    if (!m_crew)
        return;
    frameMain->hide();
    frameEdit->setTitle(u"Adding a Crew"_s);
    frameEdit->show();
    m_crew->addNew();
    m_bound->reload();
    txtCode->setEnabled(true);
    AddingCrew = true;
    txtCode->setFocus();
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
    frameMain->hide();
    frameEdit->setTitle(u"Editing a Crew"_s);
    frameEdit->show();
    m_bound->reload();
    txtCode->setEnabled(false);
    AddingCrew = false;
    txtDescription->setFocus();
}

std::optional<qint64> CrewList::typedCode()
{
    const QString typed = txtCode->text().trimmed();
    QString problem;
    static const QRegularExpression wholeNumber(u"^-?[0-9]+$"_s);
    if (typed.isEmpty())
        problem = u"Please enter the crew number."_s;
    else if (!wholeNumber.match(typed).hasMatch())
        problem = u"The crew number must be a whole number, such as 7."_s;
    if (problem.isEmpty())
        return typed.toLongLong();
    ui::msgBox(problem, u"Missing Information"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
    txtCode->setFocus();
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
    if (txtDescription->text().trimmed().isEmpty()) {
        ui::msgBox(u"Description Cannot be Blank."_s, u"Crew Description Error"_s, ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        txtDescription->setFocus();
        return;
    }
    // The grid's read ends before anything is looked up or written.
    DBGrid1->queryModel()->clear();
    std::optional<qint64> code;
    if (AddingCrew) {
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
            ui::msgBox(u"Crew # "_s + txtCode->text() + u" is already on file!"_s,
                       u"Duplicate Code"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
            txtCode->setFocus();
            return;
        }
    } else {
        code = m_crew->key().toLongLong();
    }

    // Only a stored crew leaves the edit panel: a failed save keeps what was
    // typed on screen.
    m_bound->write();
    if (AddingCrew)
        m_crew->setValue(u"Code"_s, *code);
    data::Result saved;
    while (!(saved = workorders::CrewStore::save(*m_crew))) {
        if (!tryAgain(saved.error)) {
            refreshList();
            return;
        }
    }
    showList();
    while (!DBGrid1->setQuery(m_korva, workorders::CrewStore::list())) {
        if (!tryAgain(DBGrid1->errorText()))
            return;
    }
    setColumnWidths(DBGrid1, {{u"Code", 80}});
    // The new row's key is the crew number, so the row is read again by it.
    workorders::CrewStore::openCrew(*m_crew, *code);
    selectCode(*code);
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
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
    if (DBGrid1->recordCount() == 1) {
        ui::msgBox(
            u"There must be at least ONE crew on file.  If you cannot EDIT this crew listing "
            "and still want to delete this one, first add another."_s,
            u"Cannot Delete"_s, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const auto code = currentCode();
    if (!code)
        return;
    const QString description = DBGrid1->currentValue(u"Description"_s).toString();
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
        DBGrid1->queryModel()->clear();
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

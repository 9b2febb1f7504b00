#include "streets/streetlist.h"

#include "data/programfolder.h"
#include "document/isolate.h"
#include "streets/csvimport.h"
#include "streets/streetimport.h"
#include "streets/streetstore.h"
#include "ui/datagrid.h"
#include "ui/dialogs.h"
#include "ui/keypress.h"
#include "ui/listmemory.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString kTitle = u"Street Listing"_s;

// Places a control at its position in twips.
template <class W>
W *placed(W *control, const QString &name, int left, int top, int width, int height)
{
    control->setObjectName(name);
    control->setGeometry(ui::twips(left), ui::twips(top), ui::twips(width), ui::twips(height));
    return control;
}

// "4 complaints (1 open)", "1 work order (0 open)".
QString counted(qint64 all, qint64 open, const QString &one, const QString &many)
{
    return u"%1 %2 (%3 open)"_s.arg(QString::number(all), all == 1 ? one : many,
                                    QString::number(open));
}

// The delete question, with what still uses the street when anything does
// (or that this could not be read): those records keep its name, which then
// is no longer in the list.
QString deleteQuestion(const QString &name, const streets::StreetUse &use,
                       const data::Result &checked)
{
    QString text = u"Please confirm deletion of "_s + reports::isolated(name);
    if (!checked) {
        text +=
            u"\n\nWhether complaints or work orders use this street could not be checked.\n\n"_s +
            checked.error;
    } else if (use.any()) {
        text += u"\n\nThis street is used by "_s +
                counted(use.complaints, use.openComplaints, u"complaint"_s, u"complaints"_s) +
                u" and "_s +
                counted(use.workOrders, use.openWorkOrders, u"work order"_s, u"work orders"_s) +
                u". They keep the street name, but it will no longer be in the street list."_s;
    }
    return text;
}

} // namespace

StreetList::StreetList()
{
    setObjectName(u"frmStreetList"_s);
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Laid out in twips for an 8-point face; Liberation Sans has Arial's metrics.
    setFont(QFont(u"Liberation Sans"_s, 8));
    setFixedSize(ui::twips(4890), ui::twips(7440));

    matchLabel = placed(new QLabel(u"Matching===>"_s, this), u"Label1"_s, 225, 255, 1200, 255);
    matchEdit = placed(new QLineEdit(this), u"txtMatch"_s, 1515, 210, 3015, 330);
    matchEdit->setMaxLength(streets::kStreetNameLength);
    findButton = placed(new QPushButton(u"&Find"_s, this), u"cmdFind"_s, 750, 765, 1395, 480);
    showAllButton =
        placed(new QPushButton(u"&Show All"_s, this), u"cmdShowAll"_s, 2610, 765, 1395, 480);

    streetGrid = placed(new ui::DataGrid(this), u"DBGrid1"_s, 225, 1635, 4455, 3810);
    streetGrid->setColumns(
        {{u"Street Name"_s, streets::column::streetName, {}, ui::ColumnSort::Natural}});
    streetGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    streetGrid->horizontalHeader()->setStretchLastSection(true);
    streetGrid->setTabKeyNavigation(false);

    importButton = placed(new QPushButton(u"Import a Street List from an Excel File"_s, this),
                          u"cmdImport"_s, 825, 5685, 3255, 525);
    addButton = placed(new QPushButton(u"&Add"_s, this), u"cmdAdd"_s, 375, 6540, 1230, 630);
    deleteButton =
        placed(new QPushButton(u"&Delete"_s, this), u"Command1"_s, 1935, 6540, 1230, 630);
    exitButton = placed(new QPushButton(u"E&xit"_s, this), u"cmdExit"_s, 3450, 6540, 1230, 630);

    ui::KeyPressFilter::install(matchEdit, [this](int &keyAscii) { onMatchKeyPress(keyAscii); });
    connect(findButton, &QPushButton::clicked, this, &StreetList::onFindClicked);
    connect(showAllButton, &QPushButton::clicked, this, &StreetList::onShowAllClicked);
    connect(addButton, &QPushButton::clicked, this, &StreetList::onAddClicked);
    connect(deleteButton, &QPushButton::clicked, this, &StreetList::onDeleteClicked);
    connect(importButton, &QPushButton::clicked, this, &StreetList::onImportClicked);
    connect(exitButton, &QPushButton::clicked, this, &StreetList::unloadForm);
}

StreetList::~StreetList()
{
    // The grid's query must go before the connection it runs on.
    streetGrid->clearQuery();
}

void StreetList::onLoad()
{
    if (!data::openStreets(m_db, programFolder())) {
        ui::msgBox(m_db.errorText(), kTitle, ui::Buttons::Ok, ui::Icon::Critical);
        close(); // back to the main menu
        return;
    }
    ui::centerOnScreen(this);
    // The clerk's last search and place come back.
    const ui::ListMemory memory(this);
    memory.restoreWindow(this);
    m_openingMatch = memory.text(u"match"_s);
    m_remembers = true;
}

void StreetList::onActivate()
{
    matchEdit->setText(std::exchange(m_openingMatch, QString()));
    ui::doEvents();
    showMatchingStreets(matchEdit->text());
}

void StreetList::onUnload()
{
    // The connection goes with the window, after the grid has let go of its query.
    ui::setMousePointer(ui::MousePointer::Default);
    if (m_remembers) {
        ui::ListMemory memory(this);
        memory.clear();
        memory.saveWindow(this);
        memory.saveText(u"match"_s, m_lastMatch);
    }
    showReturnWindow(true);
}

void StreetList::showMatchingStreets(const QString &text)
{
    m_lastMatch = text;
    showQuery(streets::StreetStore::matching(text));
}

void StreetList::showQuery(const data::SqlStatement &statement)
{
    // While the grid is still reading its last result, this connection stays on
    // that result's snapshot: it would not see streets added since by another
    // connection (the import), and could not write.
    releaseGrid();
    if (statement.text.isEmpty())
        return;
    if (!streetGrid->setQuery(m_db, statement)) {
        ui::msgBox(u"The street list could not be read.\n\n"_s + streetGrid->errorText(), kTitle,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // Highlight the row "&Delete" acts on.
    if (streetGrid->currentRow() >= 0)
        streetGrid->selectRow(streetGrid->currentRow(), false);
}

data::SqlStatement StreetList::releaseGrid()
{
    const data::SqlStatement shown = streetGrid->statement();
    streetGrid->clearQuery();
    return shown;
}

void StreetList::onMatchKeyPress(int &keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        onFindClicked();
        return;
    }
    ui::upperCaseKey(keyAscii);
}

void StreetList::onFindClicked()
{
    showMatchingStreets(matchEdit->text());
}

void StreetList::onShowAllClicked()
{
    showMatchingStreets(QString());
}

void StreetList::onAddClicked()
{
    const std::optional<QString> answer =
        ui::inputBox(u"Enter the Street Name to Add"_s, u"Add Street Name"_s);
    if (!answer || answer->isEmpty())
        return;
    // Blanks are kept as typed: a name is stored exactly as the clerk gave it.
    const QString name = streets::storedStreetName(answer->toUpper());

    const data::SqlStatement shown = releaseGrid(); // writes need a fresh snapshot
    streets::StreetStore store(m_db);
    bool onFile = false;
    if (const data::Result lookedUp = store.contains(name, &onFile); !lookedUp) {
        showQuery(shown);
        ui::msgBox(u"The street name could not be checked against the list.\n\n"_s + lookedUp.error,
                   u"Add Street Name"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (onFile) {
        showQuery(shown);
        ui::msgBox(u"That street name is already in the list"_s, name, ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        return;
    }
    if (const data::Result added = store.add(name); !added) {
        showQuery(shown);
        ui::msgBox(u"The street name could not be added.\n\n"_s + added.error, u"Add Street Name"_s,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    showMatchingStreets(name);
    ui::msgBox(reports::isolated(name) + u" ADDED"_s, u"New Street"_s, ui::Buttons::Ok,
               ui::Icon::Information);
}

void StreetList::onDeleteClicked()
{
    // The rule is about the streets on file, whatever the match box shows.
    qint64 onFile = 0;
    if (const data::Result read = streets::StreetStore(m_db).count(&onFile); !read) {
        ui::msgBox(u"The street list could not be read.\n\n"_s + read.error, kTitle,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (onFile == 1) {
        ui::msgBox(u"There must be at least ONE street on file.  If you cannot EDIT this street "
                   "name and still want to delete this one, first add another."_s,
                   u"Cannot Delete"_s, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const int row = streetGrid->currentRow();
    if (streetGrid->recordCount() == 0 || row < 0) {
        ui::msgBox(u"There is no street in the list to delete."_s, u"Cannot Delete"_s,
                   ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    const QString name = streetGrid->value(row, streets::column::streetName).toString();
    const qint64 id = streetGrid->value(row, streets::column::id).toLongLong();
    // Complaints and work orders that name the street are told before the
    // clerk answers; then Cancel is the default.
    streets::StreetUse use;
    const data::Result checked = streets::StreetStore::use(programFolder(), name, &use);
    const bool warn = !checked || use.any();
    if (ui::msgBox(deleteQuestion(name, use, checked), u"Confirm Delete"_s, ui::Buttons::OkCancel,
                   warn ? ui::Icon::Exclamation : ui::Icon::None,
                   warn ? ui::Answer::Cancel : ui::Answer::None) != ui::Answer::Ok)
        return;

    const data::SqlStatement shown = releaseGrid(); // writes need a fresh snapshot
    const data::Result deleted = streets::StreetStore(m_db).remove(id);
    showQuery(shown);
    if (!deleted)
        ui::msgBox(u"The street could not be deleted.\n\n"_s + deleted.error, u"Cannot Delete"_s,
                   ui::Buttons::Ok, ui::Icon::Exclamation);
}

void StreetList::onImportClicked()
{
    hide();
    windows::show<StreetImport>();
}

} // namespace korva

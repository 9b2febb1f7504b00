#include "inventory/inventorysearch.h"

#include "data/programfolder.h"
#include "inventory/inventoryfile.h"
#include "inventory/inventorystore.h"
#include "ui/autocomplete.h"
#include "ui/dialogs.h"
#include "ui/listmemory.h"
#include "ui/streetfilter.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString kTitle = u"Find Potential Matching Trees in PELO for Work Order"_s;
// "Select Up to 10 Tree IDs"
constexpr int kMostTrees = 10;
// Trees listed first: several screens of the list. Each time the list is
// scrolled to its end it doubles (the list lays out every line again when
// lines are added), so that reading to the end of a long list costs about
// what listing it whole at once did.
constexpr int kFirstTrees = 100;

void searchFailed(const QString &error)
{
    ui::msgBox(u"The inventory could not be searched.\r\n\r\n"_s + error, kTitle, ui::Buttons::Ok,
               ui::Icon::Exclamation);
}

template <class W> W *named(W *control, const QString &name)
{
    control->setObjectName(name);
    return control;
}

// Places a control by its design position in twips. A control that the
// style draws taller than its design (option buttons, text boxes) grows
// downwards to its natural height.
void place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(ui::twips(left), ui::twips(top), ui::twips(width),
                         std::max(ui::twips(height), control->sizeHint().height()));
}

} // namespace

InventorySearch::InventorySearch()
{
    setObjectName(u"frmPELO"_s);
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ui::twips(8310), ui::twips(6855));

    // Explicit weights: a frame's bold caption must not pass on to its controls.
    QFont plain = font();
    plain.setBold(false);
    QFont bold = plain;
    bold.setBold(true);
    QFont large = bold;
    large.setPointSize(12);

    extentFrame = named(new QGroupBox(u"Search PELO"_s, this), u"frameAddress"_s);
    extentFrame->setFont(bold);
    place(extentFrame, 135, 135, 2550, 1500);
    const QStringList captions = {u"All "_s, u"All for Selected Street"_s,
                                  u"Address Range for Street"_s};
    for (int i = 0; i < captions.size(); ++i) {
        auto *option =
            named(new QRadioButton(captions[i], extentFrame), u"optAddress(%1)"_s.arg(i));
        option->setFont(plain);
        extentOptions << option;
        connect(option, &QRadioButton::clicked, this, [this, i] { onExtentClicked(i); });
    }
    // The inventory is always searched by street.
    extentOptions[0]->hide();
    place(extentOptions[1], 210, 450, 1950, 195);
    place(extentOptions[2], 210, 690, 2145, 195);
    // Qt's captions are wider than the design's: an option keeps its place
    // and grows to show its whole caption, and the frame with it.
    for (QRadioButton *option : {extentOptions[1], extentOptions[2]}) {
        option->resize(option->size().expandedTo(option->sizeHint()));
        const int right = option->geometry().right() + 6;
        if (right >= extentFrame->width())
            extentFrame->resize(right + 1, extentFrame->height());
    }
    extentOptions[1]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        auto *box = named(new QLineEdit(extentFrame), u"txtAddRange(%1)"_s.arg(i));
        box->setFont(plain);
        box->setMaxLength(10);
        rangeEdits << box;
    }
    place(rangeEdits[0], 300, 1005, 705, 285);
    place(rangeEdits[1], 1470, 1005, 705, 285);
    toLabel = named(new QLabel(u"TO"_s, extentFrame), u"Label1"_s);
    toLabel->setFont(plain);
    toLabel->setAlignment(Qt::AlignCenter);
    place(toLabel, 1110, 1035, 345, 240);

    streetFrame =
        named(new QGroupBox(u"Location of Damaged Tree (Street Name)"_s, this), u"frameStreet"_s);
    streetFrame->setFont(bold);
    place(streetFrame, 2895, 120, 5340, 780);
    streetCombo = named(new QComboBox(streetFrame), u"Combo2"_s);
    streetCombo->setFont(plain);
    m_street = new StreetCombo(streetCombo, StreetCombo::Check::Editor, this);
    place(streetCombo, 180, 285, 3720, 315);

    searchButton = named(new QPushButton(u"Search/Refresh"_s, this), u"cmdSearch"_s);
    searchButton->setFont(large);
    place(searchButton, 4095, 1005, 2610, 720);
    // When the extent frame had to grow into the street frame, the street
    // frame gives way on its left and keeps its right edge.
    const int streetLeft = extentFrame->geometry().right() + 9;
    if (streetFrame->x() < streetLeft) {
        QRect street = streetFrame->geometry();
        street.setLeft(streetLeft);
        streetFrame->setGeometry(street);
    }

    treeList = named(new QListWidget(this), u"List1"_s);
    treeList->setFont(plain);
    treeList->setUniformItemSizes(true);
    treeList->setTextElideMode(Qt::ElideNone); // long lines scroll rather than lose their end
    treeList->setSelectionMode(QAbstractItemView::SingleSelection);
    place(treeList, 930, 2040, 6630, 2985);

    selectLabel = named(new QLabel(u"Select Up to 10 Tree IDs"_s, this), u"Label3"_s);
    selectLabel->setFont(bold);
    selectLabel->setAlignment(Qt::AlignCenter);
    place(selectLabel, 855, 5250, 6690, 270);

    includeButton = named(new QPushButton(u"Include Checked Trees on WO"_s, this), u"Command1"_s);
    place(includeButton, 3030, 5775, 2850, 600);
    cancelButton = named(new QPushButton(u"&Cancel"_s, this), u"cmdExit"_s);
    place(cancelButton, 6330, 5730, 1185, 615);

    setTabOrder(streetCombo, extentOptions[1]);
    setTabOrder(extentOptions[1], extentOptions[2]);
    setTabOrder(extentOptions[2], rangeEdits[0]);
    setTabOrder(rangeEdits[0], rangeEdits[1]);
    setTabOrder(rangeEdits[1], searchButton);
    setTabOrder(searchButton, treeList);
    setTabOrder(treeList, includeButton);
    setTabOrder(includeButton, cancelButton);

    // The street check (its add-street question included) ends, whatever
    // its outcome, with a new search; declining to add empties the street.
    connect(m_street, &StreetCombo::addDeclined, this,
            [this] { streetCombo->setEditText(QString()); });
    connect(m_street, &StreetCombo::checked, this, &InventorySearch::streetChecked);
    connect(searchButton, &QPushButton::clicked, this, &InventorySearch::searchTrees);
    // Enter in a house-number box searches, as in the lists.
    for (QLineEdit *box : std::as_const(rangeEdits))
        connect(box, &QLineEdit::returnPressed, this, &InventorySearch::searchTrees);
    // The list at its end asks for more, as a grid fetches its rows.
    connect(treeList->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value == treeList->verticalScrollBar()->maximum() && !m_trees.atEnd())
            listMore();
    });
    connect(includeButton, &QPushButton::clicked, this, &InventorySearch::onIncludeClicked);
    connect(cancelButton, &QPushButton::clicked, this, &InventorySearch::unloadForm);
}

InventorySearch::~InventorySearch() = default;

void InventorySearch::openFor(const Request &request, ui::Form *requester)
{
    m_request = request;
    m_requester = requester;
    showForm();
}

bool InventorySearch::openDatabases(QString &problem)
{
    if (!data::openInventory(m_request.folder, m_pelo, &problem))
        return false;
    inventory::InventoryStore(m_pelo).prepare();
    if (!m_street->openStreets(programFolder()) || !m_street->fillStreetCombo()) {
        problem = u"The street list cannot be read.\r\n\r\n"_s + m_street->errorText();
        return false;
    }
    return true;
}

void InventorySearch::onLoad()
{
    QString problem;
    if (!openDatabases(problem)) {
        m_pelo.close();
        ui::msgBox(problem, u"Cannot Search PELO"_s, ui::Buttons::Ok, ui::Icon::Exclamation);
        close(); // the editor stays as it was
        return;
    }
    ui::centerOnScreen(this);
    streetCombo->setFocus(Qt::OtherFocusReason);
    const ui::ListMemory memory(this);
    memory.restoreWindow(this);
    m_remembers = true;

    const QString number = m_request.houseNumber.trimmed();
    // A search left open would otherwise fill the box of a later work order.
    if (m_requester)
        connect(m_requester, &ui::Form::unloaded, this, &QWidget::close);
    // A work order without a street yet searches where the clerk searched last.
    std::optional<LocationChoice> last;
    if (m_request.street.trimmed().isEmpty())
        last = memory.location(streetCombo);
    streetCombo->setEditText(last ? last->street : m_request.street);
    if (last && last->extent == AddressExtent::AddressRange) {
        extentOptions[2]->setChecked(true);
        rangeEdits[0]->setText(last->rangeLow);
        rangeEdits[1]->setText(last->rangeHigh);
    } else if (!last && !number.isEmpty()) {
        extentOptions[2]->setChecked(true);
        rangeEdits[0]->setText(number);
        rangeEdits[1]->setText(number);
    } else {
        extentOptions[1]->setChecked(true);
        onExtentClicked(1);
    }
}

void InventorySearch::onActivate()
{
    searchTrees();
}

void InventorySearch::onUnload()
{
    if (m_remembers) {
        ui::ListMemory memory(this);
        memory.clear();
        memory.saveWindow(this);
        const bool range = extentOptions[2]->isChecked();
        memory.saveLocation({range ? AddressExtent::AddressRange : AddressExtent::SelectedStreet,
                             streetCombo->currentText(), range ? rangeEdits[0]->text() : QString(),
                             range ? rangeEdits[1]->text() : QString()});
    }
    if (m_include && m_request.include) {
        m_request.include(m_selection);
        if (m_requester && m_requester->isVisible())
            m_requester->activateWindow();
    }
    m_trees.finish();
    m_pelo.close();
}

void InventorySearch::streetChecked()
{
    setComboNoMatch(streetCombo, false);
    searchTrees();
}

void InventorySearch::onExtentClicked(int index)
{
    // The extents show and hide nothing here; choosing the whole street
    // forgets the range.
    if (index == 1) {
        rangeEdits[0]->clear();
        rangeEdits[1]->clear();
    }
}

void InventorySearch::searchTrees()
{
    if (!m_pelo.isOpen())
        return;
    ui::setMousePointer(ui::MousePointer::Hourglass);
    // The search before lets go of the inventory first: the tidying writes.
    m_trees.finish();
    treeList->clear();
    // Rows without a house number or a street get a blank, so an empty
    // street lists them too. An inventory that cannot be written (a
    // read-only stand-in) is still searched.
    inventory::InventoryStore(m_pelo).tidy();
    const inventory::TreeSearch search{streetCombo->currentText(), extentOptions[2]->isChecked(),
                                       rangeEdits[0]->text(), rangeEdits[1]->text()};
    const data::Result started = m_trees.start(search);
    ui::setMousePointer(ui::MousePointer::Default);
    bool listed = false;
    if (started)
        listed = listMore();
    else
        searchFailed(started.error);
    if (listed && treeList->count() == 0 && offerWholeStreet())
        return; // the wider search has run
    Q_EMIT searched();
}

bool InventorySearch::offerWholeStreet()
{
    // Only a range narrower than the street, on a street the clerk named.
    if (!extentOptions[2]->isChecked() || streetCombo->currentText().trimmed().isEmpty())
        return false;
    // A search the clerk declined to widen is not offered again (it runs
    // once more as the focus leaves the street, and on each activation).
    const QStringList asked = {streetCombo->currentText().trimmed(),
                               rangeEdits[0]->text().trimmed(), rangeEdits[1]->text().trimmed()};
    if (asked == m_declinedWidening)
        return false;
    const bool oneAddress = rangeEdits[0]->text().trimmed() == rangeEdits[1]->text().trimmed();
    const QString found = oneAddress ? u"No trees were found at this address."_s
                                     : u"No trees were found in this address range."_s;
    const ui::Answer answer =
        ui::msgBox(found + u"\r\n\r\nSearch the whole street instead?"_s, u"No trees found"_s,
                   ui::Buttons::YesNo, ui::Icon::Question, ui::Answer::Yes);
    if (answer != ui::Answer::Yes) {
        m_declinedWidening = asked;
        return false;
    }
    extentOptions[1]->setChecked(true);
    onExtentClicked(1);
    searchTrees();
    return true;
}

bool InventorySearch::listMore()
{
    QList<inventory::FoundTree> trees;
    const data::Result found = m_trees.fetch(std::max(kFirstTrees, treeList->count()), &trees);
    treeList->setUpdatesEnabled(false);
    for (const inventory::FoundTree &tree : std::as_const(trees)) {
        auto *item = new QListWidgetItem(tree.line);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, tree.treeId);
        treeList->addItem(item);
    }
    treeList->setUpdatesEnabled(true);
    if (!found)
        searchFailed(found.error);
    return bool(found);
}

void InventorySearch::onIncludeClicked()
{
    m_selection.clear();
    int taken = 0;
    for (int row = 0; row < treeList->count() && taken < kMostTrees; ++row) {
        const QListWidgetItem *item = treeList->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        if (!m_selection.isEmpty())
            m_selection += u", "_s;
        m_selection += item->data(Qt::UserRole).toString();
        ++taken;
    }
    // The editor's box would cut the last identifier short.
    if (m_request.maxSelectionLength > 0 && m_selection.size() > m_request.maxSelectionLength) {
        ui::msgBox(
            u"The Tree IDs of the checked trees come to %1 characters, more than the %2 "
            "the work order can hold.\r\n\r\nPlease check fewer trees."_s.arg(m_selection.size())
                .arg(m_request.maxSelectionLength),
            kTitle, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    m_include = true;
    close();
}

} // namespace korva

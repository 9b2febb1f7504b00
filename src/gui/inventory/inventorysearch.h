#pragma once

#include "inventory/treerequest.h"

#include "data/database.h"
#include "inventory/inventorystore.h"
#include "ui/form.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korva {

class StreetCombo;

// "Find Potential Matching Trees in PELO for Work Order": the trees of the
// companion inventory on the street of the work order being edited, all of
// them or those of a range of house numbers. The clerk ticks up to ten;
// "Include Checked Trees on WO" puts their Tree_IDs into the editor's
// txtPELO and closes. "&Cancel" and the close box leave txtPELO as it was.
// Opened by the work-order editor, which stays open and usable behind it;
// the window closes with its editor. It searches again each time it becomes
// the active window, and after the street check. The list is read as it is
// shown: a search lists its first trees, and more follow as the list is
// scrolled to its end.
class InventorySearch : public ui::Form
{
    Q_OBJECT
public:
    InventorySearch();
    ~InventorySearch() override;

    // What the work-order editor hands over: the inventory folder, the work
    // order's street and house number, how many characters its tree box
    // holds, and where the chosen trees' identifiers go.
    using Request = inventory::TreeRequest;
    // Opens the search for a work order; the search closes with the window
    // that asked (requester), and hands the ticked trees back through
    // request.include when the clerk includes them.
    void openFor(const Request &request, ui::Form *requester);
    // The inventory folder of the request being served (tests check the one handed over).
    QString folder() const { return m_request.folder; }

Q_SIGNALS:
    // A search has listed its first trees (tests wait for it).
    void searched();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void searchTrees();
    // Lists the next trees of the search; a failure is told in a message box
    // and gives false.
    bool listMore();
    // After a search in a house-number range found nothing: asks whether to
    // search the whole street, and does so on Yes (true).
    bool offerWholeStreet();
    void onExtentClicked(int index);
    void onIncludeClicked();
    void streetChecked();
    bool openDatabases(QString &problem);

    QGroupBox *extentFrame;              // "Search PELO"
    QList<QRadioButton *> extentOptions; // (0) "All " never shown, (1) street, (2) range
    QList<QLineEdit *> rangeEdits;       // low and high house number
    QLabel *toLabel;                     // "TO"
    QGroupBox *streetFrame;              // "Location of Damaged Tree (Street Name)"
    QComboBox *streetCombo;
    QPushButton *searchButton;
    QListWidget *treeList; // one line per tree; each item's UserRole data is its Tree_ID
    QLabel *selectLabel;   // "Select Up to 10 Tree IDs"
    QPushButton *includeButton;
    QPushButton *cancelButton;

    data::Database m_pelo;
    inventory::TreeReader m_trees{m_pelo}; // the search being listed
    StreetCombo *m_street;
    Request m_request;
    QPointer<ui::Form> m_requester;
    QString m_selection;
    bool m_include = false;
    QStringList m_declinedWidening; // street, low and high of a declined offer
    bool m_remembers = false;
};

} // namespace korva

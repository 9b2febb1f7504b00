#pragma once

#include "data/database.h"
#include "reports/recordexport.h"
#include "ui/datagrid.h"
#include "ui/form.h"
#include "ui/streetfilter.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSize;
class QStackedLayout;

class QTimer;

namespace korva::ui {

class DatePicker;
class ListMemory;

// What the two search lists (complaints, work orders) share: the date frame,
// the sort frame, the street filter, "Search/Refresh", the grid with the
// no-match label in its place, the row of buttons under it, and opening the
// files. The window builds its controls with the builders below in the order
// that gives its tab order, and supplies the steps the shared controls call.
class SearchList : public Form
{
    Q_OBJECT
public:
    ~SearchList() override;

    // The window's connection to KORVA.MDB.
    data::Database &korva() { return m_korva; }

protected:
    // The controls, named by what they are; their objectNames stay those
    // the manual and the clerk's habits know (m_streetCombo, m_grid, m_exitButton, ...).
    QGroupBox *m_dateFrame = nullptr; // the dates: the preset list and the two pickers
    QComboBox *m_presetCombo = nullptr;
    DatePicker *m_beginPicker = nullptr;
    DatePicker *m_endPicker = nullptr;
    QLabel *m_datesToLabel = nullptr; // "TO" between the dates
    QGroupBox *m_sortFrame = nullptr; // "Sort By "
    QList<QRadioButton *> m_sortOptions;

    StreetFilter *m_streetFilter = nullptr;
    // The filter's controls, under the names the window gives them.
    QGroupBox *m_addressFrame = nullptr;
    QList<QRadioButton *>
        m_extentOptions; // "All ", "All for Selected Street", "Address Range for Street"
    QList<QLineEdit *> m_rangeEdits;
    QLabel *m_rangeToLabel = nullptr; // "TO" between the range boxes
    QGroupBox *m_streetFrame = nullptr;
    QComboBox *m_streetCombo = nullptr;

    QPushButton *m_searchButton = nullptr;
    DataGrid *m_grid = nullptr; // the list: the rows of the search
    QLabel *m_noMatchLabel = nullptr;
    QLabel *m_clickLabel = nullptr;
    QFrame *m_buttonFrame = nullptr;
    QPushButton *m_viewButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;  // "Print List As Shown"
    QPushButton *m_exportButton = nullptr; // the listed rows to a CSV or JSON file
    QPushButton *m_exitButton = nullptr;

    // name: the window's objectName; title: its caption and the title of its
    // messages; record: a listed row in the messages about one row
    // ("complaint"), recordTitle: their title before the number ("Complaint").
    SearchList(const QString &name, const QString &title, const QString &record,
               const QString &recordTitle);

    // The window's steps behind the shared controls: "Search/Refresh", a sort
    // order or an accepted street searches; the buttons and the grid's
    // double and right clicks act on the current row.
    virtual void search() = 0;
    virtual void onViewClicked() = 0;
    virtual void onDeleteClicked() = 0;
    virtual void onGridRightClicked() = 0;
    // "Print List As Shown".
    virtual void printList() = 0;
    // What "Export..." writes: the kind of record, and the first words of
    // the offered file name ("Complaints").
    virtual reports::ExportKind exportKind() const = 0;
    virtual QString exportName() const = 0;
    // Whether a double click on the grid views the current row.
    virtual bool listsRows() const = 0;
    // The table the list shows (lower case), and its search again with the
    // current row kept, when another desk saved a row of it.
    virtual QString listedTable() const = 0;
    virtual void searchAgainKeepingPlace() = 0;

    // A button of the list, at least 30 pixels high.
    static QPushButton *button(const QString &name, const QString &caption, QWidget *parent);

    // The builders, each creating its controls in their tab order.
    void buildDateFrame(const QString &caption);
    void buildSortFrame(const QStringList &orders);
    void buildStreetFilter(StreetFilter::Use use);
    void buildSearchButton();
    // The grid and the no-match label behind it.
    void buildGrid(const QList<GridColumn> &columns, const QString &noMatchText);
    void buildClickLabel(const QString &text);
    // A button of the window's own under the grid.
    struct OwnButton {
        QString name;
        QString caption;
    };
    // The buttons under the grid, left to right: View, the window's own
    // before Delete, Delete, Print, Export, the window's own after Print, then
    // Exit after a gap. View, Delete, Print and Export start disabled; Export
    // is enabled while the list shows rows. Returns the
    // window's own buttons in the order given.
    QList<QPushButton *> buildButtons(const QList<OwnButton> &beforeDelete,
                                      const QList<OwnButton> &afterPrint, int exitGap);
    // The window's layout: the filters, the grid, the click label, a gap and
    // the buttons; the smallest size the list may be made, then its size.
    void layOutWindow(QLayout *filters, int gapAboveButtons, const QSize &size);
    // Connects the shared controls to the window's steps.
    void connectSharedControls();

    // The first steps of loading: the range boxes are emptied, the window
    // centred, KORVA.MDB and the filter's Streets.MDB opened in the order
    // given. When one cannot be opened, says so under cannotList and closes
    // the window once its opener has finished opening it; false then.
    enum class OpenFirst { Streets, Korva };
    bool openFiles(OpenFirst first, const QString &cannotList);
    // Fills the street drop-down; says so when the streets cannot be read.
    void fillStreets();
    // The pickers from the first of January to today.
    void setDefaultDates();
    // The grid when rows were found, the no-match label when none were.
    void showRows(bool rows);
    // A problem under the window's title: what, a blank line, the detail.
    void showProblem(const QString &what, const QString &detail) const;
    // "Delete the selected <record>?  Are you sure?"; true when the clerk
    // answers Yes.
    bool confirmDelete(const QVariant &number) const;
    // The row could not be deleted: it is still on file.
    void showNotDeleted(const QVariant &number, const QString &error) const;

    // The clerk's last search put back before the list's first one: the
    // dates, the order, the street filter, the window's own filters
    // (restoreOwnFilters), the column widths and the window's size and place.
    // It is saved again when the list closes.
    void restoreLastSearch();
    virtual void saveOwnFilters(ListMemory &memory) const { Q_UNUSED(memory) }
    virtual void restoreOwnFilters(const ListMemory &memory) { Q_UNUSED(memory) }

    void onActivate() override;
    void onUnload() override;

    data::Database m_korva;
    bool m_loading = false;

private:
    QString recordCaption(const QVariant &number) const;
    void watchOtherDesks();
    void otherDeskSaved(const QString &table);
    void saveLastSearch();

    QString m_title;
    QString m_record;
    QString m_recordTitle;
    QWidget *m_gridArea = nullptr;
    QStackedLayout *m_gridStack = nullptr;
    QTimer *m_otherDeskSaved = nullptr; // a burst of saves searches once
    bool m_remembers = false;           // the list opened: what it shows is worth keeping
};

} // namespace korva::ui

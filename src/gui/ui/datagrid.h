#pragma once

#include "data/database.h"

#include <QHash>
#include <QList>
#include <QTableView>
#include <memory>

class QLabel;

namespace korva::ui {

class PagedQueryModel;
class CellDelegate;

// One column of a grid: its caption, the query field it shows and the display
// format of that field ("MM/DD/YYYY", "Short Date", "ddd mm/dd/yyyy",
// "MM/DD/YYYY hh:mm AM/PM" for stored dates; "YES/NO" for Yes/No values; empty
// for the value as it is).
// How a click on a column's header orders the rows by it.
enum class ColumnSort {
    Plain,    // by the value
    Natural,  // a street name as a clerk reads it: "3RD ST" before "38TH AVE"
    Reversed, // a date shown as the days since it: the oldest first is "ascending"
    None,     // not sortable
};

// "CODE" shows a code with its name (DataGrid::setCodeNames), "DAYS OPEN" a
// stored day as the whole days from it to today.
struct GridColumn {
    QString caption;
    QString field;
    QString format;
    ColumnSort sort = ColumnSort::Plain;
};

// Formats a stored value for display with one of the grid formats above.
QString formatValue(const QVariant &value, const QString &format);

// A read-only grid over one query. Rows are fetched as they scroll into view;
// only a bounded number of them stay in memory (PagedQueryModel), so a list
// scrolled to the end of a long result stays small.
// The first row becomes current after each query. Row selection (by the
// row-selector column at the left, CTRL adding rows) remembers the order in
// which the rows were selected.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const { return m_columns; }

    // Runs the query and shows its rows. False on a database error
    // (errorText()), leaving the grid empty.
    //
    // The grid reads through a connection of its own to the same file: a
    // result that is still being fetched holds a read snapshot, which must
    // neither hide other connections' saves from the window's own connection
    // nor block its writes. (A database without a file is read through the
    // given connection.)
    bool setQuery(data::Database &db, const data::SqlStatement &statement);
    // Runs the last query again (the first row becomes current).
    bool refresh();
    // Empties the grid.
    void clearQuery();

    // The statement the grid runs: the query given, in the order of the
    // column header the clerk clicked, if any.
    data::SqlStatement statement() const;
    // The query as the window gave it.
    data::SqlStatement baseStatement() const { return m_statement; }

    // A click on a column's header orders the rows by it, a second click the
    // other way round; the database sorts, so long lists stay lazy. The
    // window's own orders take over again with clearSort().
    bool isSorted() const { return !m_sortField.isEmpty(); }
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Orders by a listed field (as a header click does, without running the
    // query); false for a field not listed or not sortable.
    bool setSort(const QString &field, Qt::SortOrder order);
    void clearSort();

    // The names of the codes a "CODE" column shows, by the column's field.
    void setCodeNames(const QString &field, const QHash<QString, QString> &names);
    QString errorText() const { return m_error; }

    // The number of rows of the whole result (not only those fetched so far).
    qint64 recordCount();
    // Fetches every row of the result.
    void fetchAll();
    int loadedRowCount() const;

    int currentRow() const;
    void setCurrentRow(int row);
    QVariant value(int row, const QString &field) const;
    QVariant currentValue(const QString &field) const;

    // Rows in the order the user selected them.
    QList<int> selectedRowsInOrder() const { return m_selectionOrder; }
    // Adds every row, first to last, to the selection (without clearing it).
    void selectAllRows();
    // Selects a row as a click in the row-selector column does (adding it when
    // add is true, as with CTRL held).
    void selectRow(int row, bool add);

    PagedQueryModel *queryModel() const { return m_model; }

Q_SIGNALS:
    // The right mouse button was pressed over a row (which became current).
    void rightClicked(int row);
    void rowDoubleClicked(int row);
    void currentRowChanged(int row);
    // A header click ordered the rows anew (the query has run again).
    void sortChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyColumns();
    // The listed column showing a field (any case), if any.
    const GridColumn *listedColumn(const QString &field) const;
    CellDelegate *delegateFor(const GridColumn &column);
    void onHeaderClicked(int logical);
    void showSortIndicator();
    void trackSelection(const QItemSelection &selected, const QItemSelection &deselected);

    PagedQueryModel *m_model;
    QList<GridColumn> m_columns;
    QHash<QString, CellDelegate *> m_delegates;          // by format; children of the grid
    QHash<QString, QHash<QString, QString>> m_codeNames; // by field
    QString m_sortField;                                 // empty: the query's own order
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    data::Database *m_db = nullptr;        // the connection the grid reads through
    std::unique_ptr<data::Database> m_own; // the grid's own connection, when it has one
    data::SqlStatement m_statement;
    qint64 m_count = -1;
    QString m_error;
    QList<int> m_selectionOrder;
};

// The bold label "lblNoMatch" a search list shows in the grid's place when
// nothing matches.
QLabel *noMatchLabel(const QString &text, QWidget *parent);

} // namespace korva::ui

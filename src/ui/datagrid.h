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
struct GridColumn {
    QString caption;
    QString field;
    QString format;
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

    data::SqlStatement statement() const { return m_statement; }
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

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyColumns();
    CellDelegate *delegateFor(const QString &format);
    void trackSelection(const QItemSelection &selected, const QItemSelection &deselected);

    PagedQueryModel *m_model;
    QList<GridColumn> m_columns;
    QHash<QString, CellDelegate *> m_delegates; // by format; children of the grid
    data::Database *m_db = nullptr;             // the connection the grid reads through
    std::unique_ptr<data::Database> m_own;      // the grid's own connection, when it has one
    data::SqlStatement m_statement;
    qint64 m_count = -1;
    QString m_error;
    QList<int> m_selectionOrder;
};

// The bold label "lblNoMatch" a search list shows in the grid's place when
// nothing matches.
QLabel *noMatchLabel(const QString &text, QWidget *parent);

} // namespace korva::ui

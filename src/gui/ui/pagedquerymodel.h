#pragma once

#include "data/database.h"
#include "data/sqlstatement.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

class QSqlDatabase;

namespace korva::ui {

// A read-only table over the rows of one SELECT that holds only a bounded
// number of them, so that a list scrolled through hundreds of thousands of
// rows stays small.
//
// Rows come in as the view asks for more (canFetchMore()/fetchMore(): a first
// screen, then the steps QSqlQueryModel takes): the first screen comes from a
// read of the first rows alone, then one forward-only cursor reads the whole
// result in order, in pages of kPageRows. Past cachedPageLimit() pages the least recently used
// one is dropped; a dropped page asked for again is read anew, with a block of
// pages around it, by a second cursor that starts at its first row and goes
// on from there while the view goes on down the list.
//
// On a file, while the first cursor is open it holds the connection's read
// snapshot, and pages read again come from that snapshot too. Once it has
// ended, a page read again shows the table as it is then: a row that is gone
// shows blank. A server connection reads one statement at a time and each
// sees the rows as they are when it starts: the cursor in order ends while a
// page is read again, and goes on later from the row after the last it read.
class PagedQueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kPageRows = 256;
    // Rows the first read brings: a screen and a half of a tall window, so a
    // search shows its first rows sooner; the view asks for the rest.
    static constexpr int kFirstRows = 64;

    explicit PagedQueryModel(QObject *parent = nullptr);
    ~PagedQueryModel() override;

    // Runs the statement on the connection and reads the first rows. False on
    // a database error (errorText()), leaving the model empty. The model keeps
    // only the connection's name: clear() it before the connection closes.
    bool setQuery(const QSqlDatabase &db, const data::SqlStatement &statement);
    // Ends every read and empties the model: no rows, columns or captions.
    void clear();
    QString errorText() const { return m_error; }

    // The result's fields, without values.
    QSqlRecord record() const { return m_record; }
    QVariant value(int row, int column) const;
    // The value of the field as QSqlRecord::indexOf() finds it by name.
    QVariant value(int row, const QString &field) const;

    // The most pages held at once (at least 2).
    void setCachedPageLimit(int pages);
    int cachedPageLimit() const { return m_pageLimit; }
    int cachedPageCount() const { return int(m_pages.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    struct Page {
        QList<QVariant> cells; // row after row
        int rows = 0;
        quint64 used = 0; // when it was last asked for
    };

    void release();
    void readWholeResult();
    bool oneReadAtATime() const;
    bool resumeReading();
    int readForward(int upTo);
    const Page *page(int number) const;
    void readAgain(int number) const;
    void keep(int row, const QSqlQuery &query) const;
    Page &addPage(int number) const;
    void dropOldestPage() const;

    QString m_connection;
    data::SqlStatement m_statement;
    QSqlRecord m_record;
    mutable QSqlQuery m_cursor; // the rows in order, up to m_rows
    bool m_atEnd = true;
    // The cursor reads only the first rows; the whole result starts when the
    // view asks for more.
    bool m_firstRowsOnly = false;
    data::Engine m_engine = data::Engine::SQLite;
    int m_rows = 0;
    int m_pageLimit;
    QHash<int, QHash<int, QVariant>> m_headers; // section > role > value

    // What the view's reads change.
    mutable QHash<int, Page> m_pages;
    mutable quint64 m_clock = 0;
    mutable QSqlQuery m_reread; // reads pages again; its next row is m_rereadRow
    mutable int m_rereadRow = -1;
    mutable QString m_error;
};

} // namespace korva::ui

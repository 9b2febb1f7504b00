#pragma once

#include "data/database.h"

#include <QDateTime>
#include <QSet>
#include <QSqlRecord>

namespace korva::data {

// One row of one table that a window shows and edits: the record source that
// bound controls read and write. It opens a query on the table, makes its first
// row current, keeps edits to that row until update() writes them (only the
// columns that changed, as bound values), and can start a pending new row that
// update() inserts (the auto-number is known from then on) or cancelUpdate()
// drops.
class RecordSource
{
public:
    RecordSource(Database *db, QString table, QString keyColumn);

    // Runs a SELECT of the table's columns (it must include the key column);
    // its first row becomes current. False on a query error (errorText()).
    bool open(const SqlStatement &select);
    // Opens the row whose key equals the value.
    bool openKey(const QVariant &key);
    // Runs the last query again, dropping edits; the first row becomes current.
    bool refresh();
    // Reads the current row again from the table, dropping edits.
    bool reload();
    // Takes the stored values of some columns as read (and shown, unless
    // edited here): for columns the window writes by a statement of its own
    // (the completed box), so that the next update() does not take that
    // write for another desk's. Other columns' edits stay. False on a read
    // error, or when the row is gone.
    bool readStored(const QStringList &columns);

    bool hasRow() const { return m_hasRow; }
    bool isNew() const { return m_isNew; }
    bool isDirty() const { return !m_changed.isEmpty(); }
    QVariant key() const;

    // Starts a pending new row; every column Null except Yes/No columns (0).
    void addNew();
    // Drops a pending new row, or the edits of the current row.
    void cancelUpdate();

    QVariant value(const QString &column) const; // column names ignore letter case
    void setValue(const QString &column, const QVariant &value);
    bool hasColumn(const QString &column) const;
    QSqlRecord record() const { return m_row; }

    // Writes the pending new row or the changed columns of the current row.
    // False on a database error; the edits stay so that nothing typed is lost.
    // The row is written only if it is still as it was read: when another desk
    // (or window) changed or deleted it meanwhile, nothing is written,
    // changedElsewhere() is true and errorText() says since when.
    bool update();
    bool changedElsewhere() const { return m_changedElsewhere; }
    // Deletes the current row.
    bool remove();

    QString errorText() const { return m_error; }
    Database *database() const { return m_db; }
    QString table() const { return m_table; }

private:
    bool loadFrom(QSqlQuery &query);
    QSqlRecord emptyRecord();
    void requireUnchanged(SqlStatement &statement) const;
    QString describeOtherChange();

    Database *m_db;
    QString m_table;
    QString m_keyColumn;
    SqlStatement m_select;
    QSqlRecord m_row;
    QSqlRecord m_original;
    QSet<int> m_changed;
    bool m_hasRow = false;
    bool m_isNew = false;
    bool m_changedElsewhere = false;
    QDateTime m_readAt; // when the current row was read
    QString m_error;
};

} // namespace korva::data

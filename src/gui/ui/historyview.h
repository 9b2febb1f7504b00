#pragma once

#include <QVariant>
#include <QWidget>

class QLabel;
class QTreeWidget;

namespace korva::data {
class Database;
}

namespace korva::ui {

// A record's audit trail as a clerk reads it: each addition, change and
// deletion, newest first, with when, who and what; under each, the fields it
// touched with their values before and after.
class HistoryView : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryView(QWidget *parent = nullptr);

    // Reads and shows the history of one record; an invalid key (a record not
    // yet saved) shows that nothing is recorded yet. A failed read says why
    // in the view.
    void showHistory(data::Database &db, const QString &table, const QVariant &key);

private:
    QLabel *lblHistory;
    QTreeWidget *tvwHistory;
    QLabel *lblHistoryDetail;
};

} // namespace korva::ui

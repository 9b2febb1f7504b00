#pragma once

#include "data/database.h"
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korva {

namespace ui {
class DataGrid;
}

// "Street Listing": the valid street names, looked up by their first letters,
// with adding, deleting and the import from a CSV file. Opened from the main
// menu, which it shows again when it closes.
class StreetList : public ui::Form
{
    Q_OBJECT
public:
    StreetList();
    ~StreetList() override;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    // Lists the streets whose names begin with the text (every street for an
    // empty text).
    void showMatchingStreets(const QString &text);
    void onFindClicked();
    void onShowAllClicked();
    void onAddClicked();
    void onDeleteClicked();
    void onImportClicked();
    void onMatchKeyPress(int &keyAscii);
    // Runs a query of the grid; an empty statement leaves the grid empty.
    void showQuery(const data::SqlStatement &statement);
    // Ends the grid's query; returns it for showing again.
    data::SqlStatement releaseGrid();

    QLabel *matchLabel; // "Matching===>"
    QLineEdit *matchEdit;
    QPushButton *findButton;
    QPushButton *showAllButton;
    // Shows the rows of the last match query, run on the window's own
    // connection to Streets.MDB.
    ui::DataGrid *streetGrid;
    QPushButton *importButton;
    QPushButton *addButton;
    QPushButton *deleteButton;
    QPushButton *exitButton;

    data::Database m_db;
    QString m_lastMatch;    // the text of the last search, kept for the next opening
    QString m_openingMatch; // that text, searched at the first showing
    bool m_remembers = false;
};

} // namespace korva

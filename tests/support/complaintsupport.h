#pragma once

#include "testsupport.h"

class QAbstractButton;
class QComboBox;
class QRadioButton;

namespace korva {
class ComplaintEditor;
class ComplaintList;
namespace ui {
class DataGrid;
}
} // namespace korva

// Driving the windows as a clerk does (grids, option buttons, typing), the
// complaint list, and a lock held by another program.
namespace korva::test {

// One column of every row of a grid (all rows fetched), as text.
QStringList gridColumn(ui::DataGrid *grid, const QString &field);
// The grid's rows read as numbers of a column.
QList<qint64> gridNumbers(ui::DataGrid *grid, const QString &field);

// Opens the complaint search list as the main menu does and waits until it
// is the active window.
ComplaintList *openComplaintList();
// One column of the stored complaint with this number, as KORVA.MDB holds it.
QVariant storedComplaint(const DataFolder &data, const QString &column, qint64 id);

// The complaint number of the list's current row; 0 when the list is empty.
qint64 currentComplaint(ComplaintList *list);
// The option buttons of an indexed group ("optStatus" finds "optStatus(0)",
// "optStatus(1)", ...), in the order of their index.
QList<QRadioButton *> optionGroup(QObject *window, const QString &group);

// What a named control shows as its caption: a label's or a button's text,
// a group box's title; a tab page is named "tabs[index]" (its tab's text).
QString captionOf(QObject *window, const QString &name);
// Each named control whose caption differs from the one expected (or that
// is missing), a line each; empty when all are as expected.
QString captionMismatch(QObject *window, const QList<std::pair<QString, QString>> &expected);

// Opens the list, types the street into it and presses "&Add a New
// Complaint"; the editor, once the street has moved the focus on.
ComplaintEditor *openComplaintForAdding(const QString &street);

// The rows of a test of a Yes/No question: an int column "answer" holding
// ui::Answer::No in the first row and ui::Answer::Yes in the second.
void answerRows(const char *onNo, const char *onYes);

// Clicks an option button or check box on its caption, as a clerk does.
void clickOption(QAbstractButton *button);
// Clicks a row of a grid (its first shown cell) with a mouse button.
void clickRow(ui::DataGrid *grid, int row, Qt::MouseButton button = Qt::LeftButton);
// Types text into a control one key at a time, any character included.
void typeText(QWidget *control, const QString &text);

// Types a street into a street drop-down as a clerk does (click in, type),
// then leaves it with Tab.
void typeStreetAndLeave(QComboBox *combo, const QString &typed);

// Holds a write lock on a database file from another connection, as another
// program would, until released.
class WriteLock
{
public:
    explicit WriteLock(const QString &path);
    ~WriteLock();
    void release();
    bool isHeld() const { return m_held; }

private:
    data::Database m_db;
    bool m_held = false;
};

} // namespace korva::test

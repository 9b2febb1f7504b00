#pragma once

#include "data/database.h"
#include "ui/form.h"

#include <QList>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;

namespace korva::data {
class RecordSource;
}

namespace korva::ui {

class BoundControls;
class CodeComboBox;
class HistoryView;
class RichTextBox;

// What the two record editors (complaint, work order) share: one row of
// KORVA.MDB bound to the window's controls, and the ways of leaving it. Save
// checks and stores the row; Cancel drops a new row at once and a stored
// row's edits after "Confirm Cancel"; any other way of closing writes the
// edits, and a failed write keeps the window and the edits.
class RecordEditor : public Form
{
    Q_OBJECT
public:
    ~RecordEditor() override;

    // The row the controls are bound to.
    data::RecordSource *record() const { return m_data1.get(); }
    BoundControls *bound() const { return m_bound.get(); }
    data::Database &korva() { return m_korva; }
    bool isAdding() const { return m_adding; }

protected:
    // name: the window's objectName; title: its caption and the title of its
    // messages ("Complaint"); record: the row in their text ("complaint").
    RecordEditor(const QString &name, const QString &title, const QString &record);

    // "The <record> cannot be shown." with the reason; the window then
    // closes without writing (the caller closes it).
    void refuseOpen(const QString &problem);
    // A label and a button named name.
    static QLabel *label(const QString &name, const QString &caption, QWidget *parent);
    static QPushButton *button(const QString &name, const QString &caption, QWidget *parent);
    // A tab page holding only a notes box named boxName.
    static RichTextBox *addNotesPage(QTabWidget *tabs, const QString &boxName,
                                     const QString &caption);
    // A last tab page, "History", showing the row's audit trail (of the
    // table named), read again whenever the page is shown.
    void addHistoryPage(QTabWidget *tabs, const QString &table);
    // The tab order, first to last.
    static void setTabChain(const QList<QWidget *> &chain);
    // Ctrl+S presses save and Escape presses cancel, as clicks would.
    void setKeyButtons(QPushButton *save, QPushButton *cancel);
    // A value Save needs: whether it is missing, what to say then, and the
    // control that gets the focus.
    struct Required {
        bool missing;
        QString text;
        QWidget *focus;
    };
    // Says what the first missing value is ("Missing Information") and puts
    // the focus where it goes; false then, true when nothing is missing.
    static bool checkRequired(const QList<Required> &required);
    // Stores the row; on failure says so, and the window keeps the edits.
    bool saveRow();
    // "<Title> # <number> created", once a new row is stored.
    void announceNew();
    // Cancel: a new row is dropped at once; a stored row's edits only after
    // "Confirm Cancel", which is asked only when something was changed since
    // the row was shown. The window then closes without writing.
    void cancelEdits(bool newRow);
    // "Confirm Cancel": whether the clerk agrees to lose the edits.
    static bool confirmDropEdits();
    // A stored code the list does not hold is shown as it is (unknownText
    // with %1 for the code), so that writing the window's values keeps it.
    void keepUnknownCode(CodeComboBox *list, const QString &column, const QString &unknownText);

    // Hands what the controls hold to the row.
    virtual void writeControls();
    // Shows the row as it is stored (after it was read again); the bound
    // controls by default.
    virtual void showStoredRow();
    // Closing other than by Save or Cancel while a new row is open: by
    // default it is written as edits are. False keeps the window open.
    virtual bool closeNewRow();
    // Leaving other than by Cancel keeps the edits, as the record binding
    // did; a failed write keeps the window and the edits.
    bool onQueryUnload() override;
    // The write on close: the controls into the row, stored when it changed
    // (a new row always).
    bool writeEdits();

    data::Database m_korva;
    std::unique_ptr<data::RecordSource> m_data1;
    std::unique_ptr<BoundControls> m_bound;
    bool m_adding = false;
    bool m_openFailed = false;
    bool m_writeOnClose = true;

private:
    void refreshHistory();

    QString m_title;
    QString m_record;
    HistoryView *m_history = nullptr;
    QString m_historyTable;
};

} // namespace korva::ui

#pragma once

#include "data/database.h"
#include "data/locationcondition.h"

#include <QList>
#include <QWidget>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace korva {

// A street drop-down of a window: the list of StreetList names, type-ahead
// with capitals, and the street check that runs when the drop-down loses the
// focus, in the variant of the window that uses it. It owns the window's
// connection to Streets.MDB.
class StreetCombo : public QObject
{
    Q_OBJECT
public:
    enum class Check {
        Search, // "Invalid street": the text is emptied; a passed check searches again
        Report, // "Report Error": judged by the type-ahead alone; the text is emptied
        Editor, // offers to add the street to the master list
    };

    StreetCombo(QComboBox *combo, Check check, QObject *parent = nullptr);

    // Opens Streets.MDB of a folder. False with errorText() when it cannot.
    bool openStreets(const QString &folder);
    QString errorText() const { return m_error; }
    data::Database &streets() { return m_streets; }

    // Fills the list with every StreetName, alphabetically; the text is emptied.
    bool fillStreetCombo();

    // Runs the street check now (it also runs whenever the drop-down loses
    // the focus to another control of its window).
    void checkStreet();

    QComboBox *combo() const { return m_combo; }
    Check check() const { return m_check; }

Q_SIGNALS:
    // Search variant: the text passed (an empty one included); search again.
    void accepted();
    // Editor variant: the clerk declined to add the street; the window puts
    // its own value back (the focus returns to the drop-down afterwards).
    void addDeclined();
    // The street was added to the master list (editor variant).
    void streetAdded(const QString &name);
    // The end of every check, whatever its outcome.
    void checked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchCheck();
    void reportCheck();
    void editorCheck();
    std::optional<bool> onFile(const QString &trimmed);
    bool addStreet(const QString &name);
    void refocus();

    QComboBox *m_combo;
    Check m_check;
    data::Database m_streets;
    QString m_error;
    bool m_checking = false;
};

// The street and address filter of the search and report windows: the street
// drop-down in m_streetFrame, and in m_addressFrame the three extents ("All ",
// "All for Selected Street", "Address Range for Street") with the two range
// boxes and their "TO" label. The window says which use it serves; captions,
// key filter, street check and the extent rules follow from it.
class StreetFilter : public QWidget
{
    Q_OBJECT
public:
    enum class Use {
        ComplaintSearch,
        WorkOrderSearch,
        ComplaintReport,
        WorkOrderReport,
        Inventory
    };

    explicit StreetFilter(Use use, QWidget *parent = nullptr);

    // The controls, for the window's layout and tab order.
    QGroupBox *addressFrame() const { return m_addressFrame; }
    const QList<QRadioButton *> &extentOptions() const { return m_extentOptions; }
    const QList<QLineEdit *> &rangeEdits() const { return m_rangeEdits; }
    QLabel *rangeToLabel() const { return m_rangeToLabel; }
    QGroupBox *streetFrame() const { return m_streetFrame; }
    QComboBox *streetCombo() const { return m_streetCombo; }
    QLabel *allStreetsLabel() const { return m_allStreetsLabel; }

    Use use() const { return m_use; }
    StreetCombo *street() const { return m_street; }

    bool openStreets(const QString &folder) { return m_street->openStreets(folder); }
    QString errorText() const { return m_street->errorText(); }
    bool fillStreetCombo() { return m_street->fillStreetCombo(); }

    AddressExtent extent() const;
    LocationChoice choice() const;
    // Puts a choice into the controls as the clerk left them, without
    // searching: the range boxes and the street frame shown to match.
    void setChoice(const LocationChoice &choice);

    // False, after saying "Please Select a Street", for an address range
    // without a street: the window then runs no search.
    bool checkStreetChosen();

    // The window's statement: head, the location part, then rest (see
    // buildLocationStatement). For an address range without a street it says
    // "Please Select a Street" and gives nothing.
    std::optional<data::SqlStatement> buildLocationCondition(const QString &head,
                                                             const data::SqlStatement &rest,
                                                             const LocationColumns &columns = {});

Q_SIGNALS:
    // An extent was chosen (after the filter's own show/hide rules).
    void extentChanged(int index);
    // The search variant's check passed: the window searches again.
    void streetAccepted();
    // Enter in a range box: the window searches with the range as typed.
    void searchRequested();

private:
    void onExtentClicked(int index);
    void showExtent(int index);
    void showStreetFrame(bool visible);

    Use m_use;
    StreetCombo *m_street;
    QGroupBox *m_addressFrame;
    QList<QRadioButton *>
        m_extentOptions; // 0 "All ", 1 "All for Selected Street", 2 "Address Range for Street"
    QList<QLineEdit *> m_rangeEdits; // 0 lowest, 1 highest house number
    QLabel *m_rangeToLabel;          // "TO" between the range boxes
    QGroupBox *m_streetFrame;
    QComboBox *m_streetCombo;
    QLabel *m_allStreetsLabel = nullptr; // "Searching ALL Streets" (complaint search only)
};

} // namespace korva

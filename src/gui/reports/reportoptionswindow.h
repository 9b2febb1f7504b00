#pragma once

#include "data/database.h"
#include "reports/reportcommon.h"
#include "ui/form.h"
#include "ui/streetfilter.h"

#include <QList>
#include <optional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace korva::ui {
class DatePicker;
}

namespace korva {

// An options window of the complaint or the work-order report: the street
// filter, a date range with its presets, the order, "&Print Report" and
// "E&xit". "&Print Report" builds the query (Data1's record source), checks
// that it finds a row and hands it to the report window; the window stays
// loaded, hidden, while the report is shown. Closing it brings back the
// report menu. Subclasses lay the controls out and say what the query is.
class ReportOptionsWindow : public ui::Form
{
    Q_OBJECT
public:
    StreetFilter *streetFilter = nullptr;
    // The filter's controls, under the names the window gives them.
    QGroupBox *frameStreet = nullptr;
    QComboBox *Combo2 = nullptr;
    QGroupBox *frameAddress = nullptr;
    QList<QRadioButton *> optAddress;
    QList<QLineEdit *> txtAddRange;
    QLabel *Label1 = nullptr; // "TO" between the range boxes

    QGroupBox *Frame2 = nullptr; // the dates
    QComboBox *combo1 = nullptr; // the date presets
    ui::DatePicker *dtPickerBegin = nullptr;
    ui::DatePicker *dtPickerEnd = nullptr;
    QLabel *Label3 = nullptr; // "TO" between the dates

    QGroupBox *Frame4 = nullptr; // "Sort By "
    QList<QRadioButton *> optSort;
    QPushButton *cmdPrintReport = nullptr;
    QPushButton *cmdExit = nullptr;

    // Builds the report query from the options into Data1's record source.
    // An address range without a street says "Please Select a Street",
    // leaves the record source as it was and returns false.
    bool buildQuery();
    // Data1's record source: the query last built.
    data::SqlStatement recordSource() const { return m_recordSource; }

protected:
    // What the window says, besides the street filter's messages.
    struct Texts {
        QString caption;               // the window's title, and the title of its boxes
        QString cannotMake;            // the street list or KORVA.MDB cannot be opened
        QString readFailure;           // the query cannot run
        reports::ReportMessage noRows; // the query finds nothing
    };
    // Which database the load opens first (the first one that fails is said).
    enum class OpenOrder { StreetsFirst, KorvaFirst };

    ReportOptionsWindow(const QString &name, const Texts &texts);

    // The pieces of the window, for the subclass to create in the order its
    // controls take the focus and to lay out.
    void addStreetFilter(StreetFilter::Use use);
    // The preset list and the two pickers, laid out in the date frame.
    void addDateRange(QGroupBox *frame);
    void addSortFrame(const QStringList &options);
    // "&Print Report" over "E&xit", at the foot of their column.
    QVBoxLayout *addButtons();
    // The window's grid; the first column takes the spare width.
    QGridLayout *addGrid();

    // The first steps of the load: empties the range boxes, centres the
    // window and opens the street list and KORVA.MDB. When one cannot be
    // opened it says so and closes the window once the report menu has
    // finished opening it; false then.
    bool openDatabases(OpenOrder order);
    // Fills the street drop-down; a list that cannot be read is said.
    void fillStreets();
    void fillDatePresets();
    // 1 January of this year to today.
    void setDefaultDates();

    data::Database &korva() { return m_korva; }
    const Texts &texts() const { return m_texts; }

    // The report query of the options as they stand; nothing after "Please
    // Select a Street".
    virtual std::optional<data::SqlStatement> reportQuery() = 0;
    // Hands the record source and the title settings to the report window.
    virtual void printReport() = 0;

    void onUnload() override;

private:
    void onPrintReportClicked();

    Texts m_texts;
    data::Database m_korva; // Data1's database
    data::SqlStatement m_recordSource;
};

} // namespace korva

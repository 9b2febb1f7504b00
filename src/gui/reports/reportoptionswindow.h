#pragma once

#include "data/database.h"
#include "reports/reportcommon.h"
#include "ui/form.h"
#include "ui/streetfilter.h"

#include <QDate>
#include <QList>
#include <optional>

class QComboBox;
class QGridLayout;
class QGroupBox;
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

    // The pieces made above, for the subclass to lay out and read.
    StreetFilter *streetFilter() const { return m_streetFilter; }
    QComboBox *streetCombo() const;
    QGroupBox *dateFrame() const { return m_dateFrame; }
    QGroupBox *sortFrame() const { return m_sortFrame; }
    const QList<QRadioButton *> &sortOptions() const { return m_sortOptions; }
    // The checked order's position; -1 when none is.
    int sortPosition() const;
    QDate beginDate() const;
    QDate endDate() const;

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

    // Builds the report query from the options into Data1's record source.
    // An address range without a street says "Please Select a Street",
    // leaves the record source as it was and returns false.
    bool buildQuery();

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

    StreetFilter *m_streetFilter = nullptr;
    QGroupBox *m_dateFrame = nullptr;        // "Frame2"
    QComboBox *m_presetCombo = nullptr;      // "combo1", the date presets
    ui::DatePicker *m_beginPicker = nullptr; // "dtPickerBegin"
    ui::DatePicker *m_endPicker = nullptr;   // "dtPickerEnd"
    QGroupBox *m_sortFrame = nullptr;        // "Frame4", "Sort By "
    QList<QRadioButton *> m_sortOptions;     // "optSort(i)"
    QPushButton *m_printButton = nullptr;    // "cmdPrintReport"
    QPushButton *m_exitButton = nullptr;     // "cmdExit"

    Texts m_texts;
    data::Database m_korva; // Data1's database
    data::SqlStatement m_recordSource;
};

} // namespace korva

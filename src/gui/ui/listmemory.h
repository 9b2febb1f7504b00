#pragma once

#include "data/locationcondition.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSettings>
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace korva::ui {

class DataGrid;

// The column widths of a grid that the clerk set by dragging (or double
// clicking) a header border, by query field. setColumnWidths applies them
// after a window's own widths, so they outlast every later search.
class ClerkColumnWidths : public QObject
{
    Q_OBJECT
public:
    // The grid's widths; made on first use.
    static ClerkColumnWidths *of(DataGrid *grid);

    QHash<QString, int> widths() const { return m_widths; }
    void setWidths(const QHash<QString, int> &widths) { m_widths = widths; }
    // Resizes the listed columns to the clerk's widths.
    void apply() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ClerkColumnWidths(DataGrid *grid);
    void sectionResized(int logical, int newSize);

    DataGrid *m_grid;
    QHash<QString, int> m_widths;
    bool m_clerkResizing = false;
    bool m_applying = false;
};

// What a list keeps for the clerk between its openings: the last filters,
// the order, the column widths the clerk set, the window's size and place.
// They live in the user's settings under "Lists/<objectName>", not in the
// database: they are one clerk's habit, not the office's data. Every
// restore takes a value only when it still fits the window (an option that
// exists, a street still listed, a valid date) and leaves the control as it
// is otherwise, so the window's defaults stand.
class ListMemory
{
public:
    explicit ListMemory(const QWidget *window);

    // Nothing was ever saved for the window.
    bool isEmpty() const;
    // Forgets what was saved before saving afresh.
    void clear();

    void saveWindow(const QWidget *window);
    // Size within the window's limits, and the place when it is on a screen;
    // false when no place was restored (the window stays where it was put).
    bool restoreWindow(QWidget *window) const;

    void saveColumns(DataGrid *grid);
    void restoreColumns(DataGrid *grid) const;

    void saveOption(const QString &key, const QList<QRadioButton *> &options);
    void restoreOption(const QString &key, const QList<QRadioButton *> &options) const;
    void saveCheck(const QString &key, const QCheckBox *box);
    void restoreCheck(const QString &key, QCheckBox *box) const;
    void saveText(const QString &key, const QString &text);
    QString text(const QString &key) const;
    // A drop-down's entry by its caption.
    void saveChoice(const QString &key, const QComboBox *list);
    void restoreChoice(const QString &key, QComboBox *list) const;

    // The date preset when the dates are still the preset's for today (so
    // a relative period is worked out again on the day the list opens),
    // otherwise "Custom Date" and the two dates.
    void saveDates(const QComboBox *presets, const QDateTimeEdit *begin, const QDateTimeEdit *end);
    void restoreDates(QComboBox *presets, QDateTimeEdit *begin, QDateTimeEdit *end) const;

    // The extent, street and range of a street filter. Nothing when none
    // was saved, when the street is no longer in the window's street list
    // (streets), or when a street or range is wanted and missing.
    void saveLocation(const LocationChoice &choice);
    std::optional<LocationChoice> location(const QComboBox *streets) const;

private:
    mutable QSettings m_settings;
};

} // namespace korva::ui

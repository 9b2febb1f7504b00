#pragma once

#include "data/recordsource.h"

#include <QList>
#include <QMetaProperty>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace korva::ui {

// Binds controls to the columns of a record source's current row, as the
// original's bound controls did: reload() shows the row (dropping edits),
// write() hands what the controls hold to the row, save() writes and stores it.
// Each control is bound through its USER property (a line edit's text, a check
// box's state, a date picker's date, a code list's code), so custom controls
// bind like any other.
class BoundControls
{
public:
    explicit BoundControls(data::RecordSource *source);

    void bind(QWidget *control, const QString &column);
    // A control that only shows the column, formatted (labels).
    void bindDisplay(QWidget *control, const QString &column,
                     std::function<QString(const QVariant &)> format);

    void reload();
    // Shows one column's stored value again; the other controls keep what
    // was typed.
    void reload(const QString &column);
    void write();
    bool save();

    data::RecordSource *source() const { return m_source; }

private:
    struct Binding {
        QPointer<QWidget> control;
        QString column;
        QMetaProperty property;
        std::function<QString(const QVariant &)> format; // display-only when set
    };
    QVariant toControl(const Binding &binding, const QVariant &stored) const;
    QVariant toColumn(const Binding &binding, const QVariant &shown) const;

    data::RecordSource *m_source;
    QList<Binding> m_bindings;
};

} // namespace korva::ui

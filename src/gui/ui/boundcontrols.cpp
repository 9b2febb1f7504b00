#include "ui/boundcontrols.h"

#include "data/values.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace korva::ui {

BoundControls::BoundControls(data::RecordSource *source) : m_source(source) {}

void BoundControls::bind(QWidget *control, const QString &column)
{
    Binding binding;
    binding.control = control;
    binding.column = column;
    binding.property = control->metaObject()->userProperty();
    Q_ASSERT_X(binding.property.isValid(), "BoundControls::bind", "control without USER property");
    m_bindings.append(binding);
}

void BoundControls::bindDisplay(QWidget *control, const QString &column,
                                std::function<QString(const QVariant &)> format)
{
    Binding binding;
    binding.control = control;
    binding.column = column;
    binding.property =
        control->metaObject()->property(control->metaObject()->indexOfProperty("text"));
    binding.format = std::move(format);
    m_bindings.append(binding);
}

QVariant BoundControls::toControl(const Binding &binding, const QVariant &stored) const
{
    if (binding.format)
        return binding.format(stored);
    switch (binding.property.typeId()) {
    case QMetaType::QString: return stored.isNull() ? QString() : stored.toString();
    case QMetaType::Bool: return !stored.isNull() && stored.toInt() != 0;
    case QMetaType::QDateTime: {
        const QDateTime moment = data::toDateTime(stored);
        return moment.isValid() ? moment : QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    }
    case QMetaType::QDate: {
        const QDateTime moment = data::toDateTime(stored);
        return moment.isValid() ? moment.date() : QDate(2000, 1, 1);
    }
    default:
        // A QVariant property (a date with a check box, a code list).
        if (binding.property.typeId() == QMetaType::QVariant) {
            const QDateTime moment = data::toDateTime(stored);
            if (binding.control && binding.control->inherits("korva::ui::CheckableDatePicker"))
                return moment.isValid() ? QVariant(moment) : QVariant();
        }
        return stored;
    }
}

QVariant BoundControls::toColumn(const Binding &binding, const QVariant &shown) const
{
    if (shown.isNull() || !shown.isValid())
        return QVariant(QMetaType::fromType<QString>());
    switch (shown.typeId()) {
    case QMetaType::Bool: return shown.toBool() ? 1 : 0;
    case QMetaType::QDateTime: return data::dateTimeText(shown.toDateTime());
    case QMetaType::QDate: return data::dateText(shown.toDate());
    default: Q_UNUSED(binding); return shown;
    }
}

void BoundControls::reload()
{
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.control)
            continue;
        const QVariant stored = m_source->hasRow() ? m_source->value(binding.column) : QVariant();
        binding.property.write(binding.control, toControl(binding, stored));
    }
}

void BoundControls::reload(const QString &column)
{
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.control || binding.column.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const QVariant stored = m_source->hasRow() ? m_source->value(binding.column) : QVariant();
        binding.property.write(binding.control, toControl(binding, stored));
    }
}

void BoundControls::write()
{
    if (!m_source->hasRow())
        return;
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.control || binding.format)
            continue;
        const QVariant stored = m_source->value(binding.column);
        const QVariant shown = binding.property.read(binding.control);
        // Unchanged controls leave the row alone, so a Null stays Null.
        if (toControl(binding, stored) == shown)
            continue;
        m_source->setValue(binding.column, toColumn(binding, shown));
    }
}

bool BoundControls::save()
{
    write();
    return m_source->update();
}

} // namespace korva::ui

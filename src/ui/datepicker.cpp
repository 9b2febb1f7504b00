#include "ui/datepicker.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace korva::ui {

DatePicker::DatePicker(QWidget *parent, const QString &displayFormat) : QDateTimeEdit(parent)
{
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setCalendarPopup(true);
    setDisplayFormat(displayFormat);
    setMinimumDate(QDate(1753, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
}

CheckableDatePicker::CheckableDatePicker(QWidget *parent, const QString &displayFormat)
    : QWidget(parent), m_check(new QCheckBox(this)), m_picker(new DatePicker(this, displayFormat))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_picker, 1);
    m_check->setObjectName(QStringLiteral("check"));
    m_picker->setObjectName(QStringLiteral("picker"));
    setFocusProxy(m_picker);
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_picker->setEnabled(on);
        Q_EMIT valueChanged();
    });
    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_check->isChecked())
            Q_EMIT valueChanged();
    });
    m_check->setChecked(false);
    m_picker->setEnabled(false);
}

QVariant CheckableDatePicker::value() const
{
    if (!m_check->isChecked())
        return QVariant();
    return m_picker->dateTime();
}

void CheckableDatePicker::setValue(const QVariant &value)
{
    const QDateTime moment = value.toDateTime();
    if (value.isNull() || !moment.isValid()) {
        m_check->setChecked(false);
        return;
    }
    setDateTime(moment);
}

bool CheckableDatePicker::isChecked() const
{
    return m_check->isChecked();
}

void CheckableDatePicker::setChecked(bool checked)
{
    m_check->setChecked(checked);
}

QDateTime CheckableDatePicker::dateTime() const
{
    return m_picker->dateTime();
}

void CheckableDatePicker::setDateTime(const QDateTime &value)
{
    m_picker->setDateTime(value);
    m_check->setChecked(true);
}

} // namespace korva::ui

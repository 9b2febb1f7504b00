#include "ui/datepicker.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace korva::ui {

DatePicker::DatePicker(QWidget *parent, const QString &displayFormat) : QDateTimeEdit(parent)
{
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setCalendarPopup(true);
    setDisplayFormat(displayFormat);
    setMinimumDate(QDate(1753, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // QDateTimeEdit would step through its sections on Tab.
    return QWidget::focusNextPrevChild(next);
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
    setFocusPolicy(Qt::StrongFocus);
    m_picker->installEventFilter(this);
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        // The focus moves to the box before the date is disabled: a focused
        // control that is disabled hands the focus on to the next one.
        if (!on)
            takeFocusFromTick(on);
        m_picker->setEnabled(on);
        if (on)
            takeFocusFromTick(on);
        Q_EMIT valueChanged();
    });
    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_check->isChecked())
            Q_EMIT valueChanged();
    });
    m_check->setChecked(false);
    m_picker->setEnabled(false);
    takeFocusFromTick(false);
}

void CheckableDatePicker::takeFocusFromTick(bool checked)
{
    // Only one of the two takes the Tab; the mouse still reaches the box.
    QWidget *stop = checked ? static_cast<QWidget *>(m_picker) : m_check;
    const bool focusedInside = m_check->hasFocus() || m_picker->hasFocus();
    m_check->setFocusPolicy(checked ? Qt::ClickFocus : Qt::StrongFocus);
    setFocusProxy(stop);
    if (focusedInside)
        stop->setFocus(Qt::OtherFocusReason);
}

bool CheckableDatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picker && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        m_check->setChecked(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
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

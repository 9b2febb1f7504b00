#pragma once

#include <QDateTimeEdit>
#include <QVariant>
#include <QWidget>

class QCheckBox;

namespace korva::ui {

// A date picker with a drop-down calendar. Month and day names are English
// whatever the system's language ("MMM dd, yyyy" shows "Jan 05, 2004").
// It is one tab stop: Tab leaves it, the arrow keys move between its parts.
class DatePicker : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr,
                        const QString &displayFormat = QStringLiteral("MMM dd, yyyy"));

protected:
    bool focusNextPrevChild(bool next) override;
};

// A date picker with a check box: unticked means "no date", and its value is
// then Null. Its value (the USER property, for bound controls) is a QDateTime
// or a Null QVariant. Together they are one tab stop: the box while it is
// unticked, the date while ticked; Space ticks or unticks from either.
class CheckableDatePicker : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    explicit CheckableDatePicker(QWidget *parent = nullptr,
                                 const QString &displayFormat = QStringLiteral("MMM dd, yyyy"));

    QVariant value() const;
    void setValue(const QVariant &value);

    bool isChecked() const;
    void setChecked(bool checked);
    QDateTime dateTime() const;
    void setDateTime(const QDateTime &value); // ticks the box

    QCheckBox *checkBox() const { return m_check; }
    DatePicker *picker() const { return m_picker; }

Q_SIGNALS:
    void valueChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeFocusFromTick(bool checked);

    QCheckBox *m_check;
    DatePicker *m_picker;
};

} // namespace korva::ui

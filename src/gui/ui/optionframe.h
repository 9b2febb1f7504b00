#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace korva::ui {

// A frame of option buttons, one under the other, named "<optionName>(i)" and
// appended to buttons in order; the first one is chosen.
QGroupBox *optionFrame(const QString &name, const QString &caption, const QStringList &options,
                       const QString &optionName, QList<QRadioButton *> &buttons, QWidget *parent);

} // namespace korva::ui

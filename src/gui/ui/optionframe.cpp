#include "ui/optionframe.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva::ui {

QGroupBox *optionFrame(const QString &name, const QString &caption, const QStringList &options,
                       const QString &optionName, QList<QRadioButton *> &buttons, QWidget *parent)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    auto *layout = new QVBoxLayout(frame);
    layout->setSpacing(2);
    for (int i = 0; i < options.size(); ++i) {
        auto *option = new QRadioButton(options[i], frame);
        option->setObjectName(u"%1(%2)"_s.arg(optionName).arg(i));
        buttons << option;
        layout->addWidget(option);
    }
    layout->addStretch(1);
    buttons.first()->setChecked(true);
    return frame;
}

} // namespace korva::ui

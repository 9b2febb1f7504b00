#include "reports/reportwidgets.h"

#include "data/clock.h"
#include "data/database.h"
#include "ui/datepicker.h"
#include "ui/dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva::reports {

DateRange addDateRange(QGroupBox *frame)
{
    DateRange range;
    range.presetCombo = new QComboBox(frame);
    range.presetCombo->setObjectName(u"combo1"_s);
    range.presetCombo->setFixedWidth(180);
    range.beginPicker = new ui::DatePicker(frame);
    range.beginPicker->setObjectName(u"dtPickerBegin"_s);
    range.beginPicker->setFixedWidth(130);
    range.endPicker = new ui::DatePicker(frame);
    range.endPicker->setObjectName(u"dtPickerEnd"_s);
    range.endPicker->setFixedWidth(130);
    auto *toLabel = new QLabel(u"TO"_s, frame);
    toLabel->setObjectName(u"Label3"_s);

    auto *grid = new QGridLayout;
    grid->addWidget(range.presetCombo, 0, 0, 1, 3, Qt::AlignLeft);
    grid->addWidget(range.beginPicker, 1, 0);
    grid->addWidget(toLabel, 1, 1, Qt::AlignCenter);
    grid->addWidget(range.endPicker, 1, 2);
    grid->setColumnStretch(3, 1);
    if (auto *box = qobject_cast<QBoxLayout *>(frame->layout()))
        box->addLayout(grid);
    else
        frame->setLayout(grid);
    return range;
}

void setYearToDate(ui::DatePicker *begin, ui::DatePicker *end)
{
    const QDate today = Clock::today();
    begin->setDate(QDate(today.year(), 1, 1));
    end->setDate(today);
}

QPushButton *optionsButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumSize(130, 34);
    return button;
}

std::optional<bool> queryFindsRow(data::Database &db, const data::SqlStatement &query,
                                  const QString &what, const QString &caption)
{
    QSqlQuery rows = db.exec(query);
    if (!rows.isActive()) {
        ui::msgBox(what + u"\r\n\r\n"_s + db.errorText(), caption, ui::Buttons::Ok,
                   ui::Icon::Exclamation);
        return std::nullopt;
    }
    return rows.next();
}

} // namespace korva::reports

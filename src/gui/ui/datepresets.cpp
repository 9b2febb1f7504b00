#include "ui/datepresets.h"

#include "data/clock.h"
#include "dates/dateperiods.h"

#include <QComboBox>
#include <QDateTimeEdit>

namespace korva {

void setupDatePresets(QComboBox *combo1, QDateTimeEdit *begin, QDateTimeEdit *end,
                      std::function<void()> after)
{
    combo1->clear();
    combo1->addItems(datePresetNames());
    // A choice in the list (even of the entry already shown) applies the preset.
    QObject::connect(combo1, &QComboBox::activated, combo1, [=](int index) {
        if (const auto range = datePresetRange(index, Clock::today())) {
            begin->setDate(range->begin);
            end->setDate(range->end);
        }
        if (after)
            after();
    });
    combo1->setCurrentIndex(0);
}

} // namespace korva

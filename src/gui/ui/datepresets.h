#pragma once

#include <functional>

class QComboBox;
class QDateTimeEdit;

namespace korva {

// The date-preset list of a window: fills combo1 with the ten periods,
// chooses "Custom Date", and on each choice sets the begin and end pickers to
// the period around today (begin first, then end), then calls after (the
// complaint list searches again; the other windows pass nothing).
void setupDatePresets(QComboBox *combo1, QDateTimeEdit *begin, QDateTimeEdit *end,
                      std::function<void()> after = {});

} // namespace korva

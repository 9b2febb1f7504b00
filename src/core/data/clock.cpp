#include "data/clock.h"

namespace korva {

std::optional<QDateTime> Clock::s_fixed;

QDateTime Clock::now()
{
    if (s_fixed)
        return *s_fixed;
    QDateTime current = QDateTime::currentDateTime();
    // Stored dates carry whole seconds.
    current.setTime(QTime(current.time().hour(), current.time().minute(), current.time().second()));
    return current;
}

void Clock::set(const QDateTime &moment)
{
    s_fixed = moment;
}

void Clock::reset()
{
    s_fixed.reset();
}

} // namespace korva

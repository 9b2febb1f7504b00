#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

namespace korva {

// The one clock of the program: every "today" and "now" comes from here, so
// tests can set the date (presets, the Friday reminder, date defaults).
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Fixes the clock at a moment (tests); reset() returns to the system clock.
    static void set(const QDateTime &moment);
    static void reset();

private:
    static std::optional<QDateTime> s_fixed;
};

} // namespace korva

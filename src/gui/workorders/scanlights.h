#pragma once

#include "workorders/scansession.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

// The scan window's pictures, drawn rather than shipped: a traffic light lit
// green (ready to scan) or red (paused), the icon of the "Scan" button, and
// the marks and colours of the session list's outcomes.
namespace korva::workorders {

enum class Light { Go, Stop };

QPixmap trafficLight(Light lit, const QSize &size);
QIcon scanIcon();

// Green for closed, amber for already completed, red for not found and
// failed, slate for reopened: the text colour and the row's light tint.
QColor outcomeColour(SessionOutcome outcome);
QColor outcomeTint(SessionOutcome outcome);
// A disc in the outcome's colour with a white sign: a tick (closed), "!"
// (already completed), "?" (not found), a cross (failed), a turning-back
// arrow (reopened).
QPixmap outcomeMark(SessionOutcome outcome, int size);

} // namespace korva::workorders

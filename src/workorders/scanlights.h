#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The scan window's pictures, drawn rather than shipped: a traffic light lit
// green (ready to scan) or red (paused), and the icon of the "Scan" button.
namespace korva::workorders {

enum class Light { Go, Stop };

QPixmap trafficLight(Light lit, const QSize &size);
QIcon scanIcon();

} // namespace korva::workorders

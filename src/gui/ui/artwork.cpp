#include "ui/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace korva::ui {

QPixmap treeArtwork(const QSize &size)
{
    const qreal ratio = 2; // drawn at twice the size, so small copies stay smooth
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const auto at = [w, h](qreal x, qreal y) { return QPointF(w * x, h * y); };

    // The shadow on the grass.
    QRadialGradient shadow(at(0.5, 0.93), w * 0.42);
    shadow.setColorAt(0, QColor(60, 100, 40, 150));
    shadow.setColorAt(1, QColor(60, 100, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QRectF(w * 0.06, h * 0.87, w * 0.88, h * 0.11));

    // Trunk with a flared foot and two limbs into the crown.
    QLinearGradient bark(at(0.42, 0), at(0.58, 0));
    bark.setColorAt(0, QColor(92, 62, 38));
    bark.setColorAt(0.45, QColor(138, 98, 62));
    bark.setColorAt(1, QColor(80, 52, 32));
    p.setBrush(bark);
    QPainterPath trunk;
    trunk.moveTo(at(0.36, 0.93));
    trunk.cubicTo(at(0.43, 0.9), at(0.45, 0.82), at(0.46, 0.62));
    trunk.cubicTo(at(0.44, 0.55), at(0.36, 0.5), at(0.3, 0.44));
    trunk.lineTo(at(0.33, 0.42));
    trunk.cubicTo(at(0.4, 0.47), at(0.46, 0.5), at(0.49, 0.54));
    trunk.lineTo(at(0.5, 0.4));
    trunk.lineTo(at(0.53, 0.4));
    trunk.lineTo(at(0.53, 0.53));
    trunk.cubicTo(at(0.57, 0.49), at(0.62, 0.46), at(0.68, 0.43));
    trunk.lineTo(at(0.7, 0.45));
    trunk.cubicTo(at(0.63, 0.5), at(0.56, 0.56), at(0.55, 0.64));
    trunk.cubicTo(at(0.55, 0.82), at(0.57, 0.9), at(0.64, 0.93));
    trunk.closeSubpath();
    p.drawPath(trunk);

    // The crown: clusters of leaves, the ones behind darker.
    struct Cluster {
        qreal x, y, r; // centre and radius, in parts of the width and height
        int layer;     // 0 behind, 2 in front
    };
    const QList<Cluster> clusters = {
        {0.28, 0.36, 0.17, 0}, {0.72, 0.36, 0.17, 0}, {0.5, 0.18, 0.2, 0},   {0.2, 0.46, 0.13, 0},
        {0.8, 0.46, 0.13, 0},  {0.36, 0.22, 0.17, 1}, {0.65, 0.23, 0.17, 1}, {0.5, 0.4, 0.2, 1},
        {0.3, 0.45, 0.14, 1},  {0.7, 0.46, 0.14, 1},  {0.42, 0.3, 0.15, 2},  {0.6, 0.33, 0.14, 2},
        {0.5, 0.12, 0.12, 2},
    };
    const QColor light[] = {QColor(88, 150, 60), QColor(110, 176, 70), QColor(140, 200, 90)};
    const QColor dark[] = {QColor(30, 78, 28), QColor(42, 100, 36), QColor(58, 122, 44)};
    for (const Cluster &c : clusters) {
        const QRectF disc(w * (c.x - c.r), h * c.y - w * c.r, w * c.r * 2, w * c.r * 2);
        QRadialGradient shade(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.25),
                              disc.width() * 0.75);
        shade.setColorAt(0, light[c.layer]);
        shade.setColorAt(1, dark[c.layer]);
        p.setBrush(shade);
        p.drawEllipse(disc);
    }
    // A few sunlit leaves.
    p.setBrush(QColor(180, 225, 120, 170));
    for (const QPointF &spot : {at(0.38, 0.2), at(0.55, 0.1), at(0.45, 0.3), at(0.62, 0.28)})
        p.drawEllipse(spot, w * 0.025, w * 0.02);
    return pixmap;
}

QPixmap leafArtwork(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath leaf;
    leaf.moveTo(w * 0.1, h * 0.9);
    leaf.cubicTo(w * 0.1, h * 0.2, w * 0.6, h * 0.05, w * 0.9, h * 0.1);
    leaf.cubicTo(w * 0.85, h * 0.5, w * 0.6, h * 0.9, w * 0.1, h * 0.9);
    p.setPen(QPen(QColor(30, 90, 30), 1.5));
    p.setBrush(QColor(90, 170, 60));
    p.drawPath(leaf);
    p.drawLine(QPointF(w * 0.1, h * 0.9), QPointF(w * 0.75, h * 0.25));
    return pixmap;
}

} // namespace korva::ui

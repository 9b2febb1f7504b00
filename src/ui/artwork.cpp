#include "ui/artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace korva::ui {

QPixmap treeArtwork(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    // Ground and trunk.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 160, 90));
    p.drawEllipse(QRectF(w * 0.1, h * 0.88, w * 0.8, h * 0.1));
    p.setBrush(QColor(110, 75, 45));
    QPainterPath trunk;
    trunk.moveTo(w * 0.44, h * 0.93);
    trunk.lineTo(w * 0.47, h * 0.55);
    trunk.lineTo(w * 0.53, h * 0.55);
    trunk.lineTo(w * 0.56, h * 0.93);
    trunk.closeSubpath();
    p.drawPath(trunk);
    // Crown: overlapping discs in greens.
    const QList<QRectF> blobs = {QRectF(w * 0.15, h * 0.25, w * 0.4, h * 0.35),
                                 QRectF(w * 0.45, h * 0.25, w * 0.4, h * 0.35),
                                 QRectF(w * 0.25, h * 0.05, w * 0.5, h * 0.38),
                                 QRectF(w * 0.2, h * 0.38, w * 0.6, h * 0.25)};
    for (const QRectF &blob : blobs) {
        QRadialGradient shade(blob.center() - QPointF(blob.width() * 0.15, blob.height() * 0.2),
                              blob.width() * 0.7);
        shade.setColorAt(0, QColor(120, 190, 80));
        shade.setColorAt(1, QColor(40, 110, 35));
        p.setBrush(shade);
        p.drawEllipse(blob);
    }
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

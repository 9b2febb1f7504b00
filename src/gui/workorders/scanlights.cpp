#include "workorders/scanlights.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <iterator>

namespace korva::workorders {

namespace {

void drawLamp(QPainter &p, const QRectF &lamp, const QColor &colour, bool lit)
{
    if (lit) {
        // A soft glow around the lit lamp.
        QRadialGradient glow(lamp.center(), lamp.width() * 0.85);
        QColor halo = colour;
        halo.setAlpha(110);
        glow.setColorAt(0.55, halo);
        halo.setAlpha(0);
        glow.setColorAt(1, halo);
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        p.drawEllipse(lamp.center(), lamp.width() * 0.85, lamp.height() * 0.85);
    }
    QRadialGradient face(lamp.center() - QPointF(lamp.width() * 0.18, lamp.height() * 0.2),
                         lamp.width() * 0.65);
    if (lit) {
        face.setColorAt(0, colour.lighter(170));
        face.setColorAt(0.45, colour);
        face.setColorAt(1, colour.darker(140));
    } else {
        face.setColorAt(0, colour.darker(260));
        face.setColorAt(1, colour.darker(420));
    }
    p.setBrush(face);
    p.setPen(QPen(QColor(15, 15, 15), 1));
    p.drawEllipse(lamp);
}

} // namespace

QPixmap trafficLight(Light lit, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    // Housing with a little shading.
    const QRectF body(w * 0.08, h * 0.02, w * 0.84, h * 0.96);
    QLinearGradient housing(body.topLeft(), body.topRight());
    housing.setColorAt(0, QColor(70, 70, 70));
    housing.setColorAt(0.5, QColor(40, 40, 40));
    housing.setColorAt(1, QColor(25, 25, 25));
    p.setBrush(housing);
    p.setPen(QPen(QColor(10, 10, 10), 1.2));
    p.drawRoundedRect(body, w * 0.2, w * 0.2);

    const qreal diameter = std::min(body.width() * 0.72, body.height() / 3.6);
    const qreal gap = (body.height() - 3 * diameter) / 4;
    const qreal left = body.center().x() - diameter / 2;
    const QColor colours[] = {QColor(225, 30, 25), QColor(240, 170, 20), QColor(40, 210, 60)};
    for (int i = 0; i < 3; ++i) {
        const QRectF lamp(left, body.top() + gap + i * (diameter + gap), diameter, diameter);
        const bool on = (i == 0 && lit == Light::Stop) || (i == 2 && lit == Light::Go);
        drawLamp(p, lamp, colours[i], on);
    }
    return pixmap;
}

QIcon scanIcon()
{
    const QSize size(32, 32);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Bars of a barcode on a white label, crossed by the scanner's red line.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 5.5, 27, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Alternating bar and space widths.
    const int widths[] = {2, 1, 1, 2, 3, 1, 1, 2, 2, 1, 1, 2, 3};
    int x = 5;
    for (int i = 0; i < int(std::size(widths)); ++i) {
        if (i % 2 == 0)
            p.drawRect(x, 8, widths[i], 16);
        x += widths[i];
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 20, 20, 220), 2));
    p.drawLine(QPointF(1, 16), QPointF(31, 16));
    return QIcon(pixmap);
}

QColor outcomeColour(SessionOutcome outcome)
{
    switch (outcome) {
    case SessionOutcome::Closed: return QColor(25, 130, 45);
    case SessionOutcome::AlreadyCompleted: return QColor(200, 125, 0);
    case SessionOutcome::NotFound:
    case SessionOutcome::Failed: return QColor(200, 35, 30);
    case SessionOutcome::Reopened: break;
    }
    return QColor(80, 95, 115);
}

QColor outcomeTint(SessionOutcome outcome)
{
    switch (outcome) {
    case SessionOutcome::Closed: return QColor(226, 245, 229);
    case SessionOutcome::AlreadyCompleted: return QColor(255, 242, 210);
    case SessionOutcome::NotFound:
    case SessionOutcome::Failed: return QColor(253, 226, 224);
    case SessionOutcome::Reopened: break;
    }
    return QColor(236, 239, 243);
}

QPixmap outcomeMark(SessionOutcome outcome, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(outcomeColour(outcome));
    p.drawEllipse(QRectF(1, 1, s - 2, s - 2));

    QPen sign(Qt::white, s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(sign);
    p.setBrush(Qt::NoBrush);
    switch (outcome) {
    case SessionOutcome::Closed: {
        QPainterPath tick;
        tick.moveTo(s * 0.27, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.69);
        tick.lineTo(s * 0.74, s * 0.34);
        p.drawPath(tick);
        break;
    }
    case SessionOutcome::AlreadyCompleted:
        p.drawLine(QPointF(s * 0.5, s * 0.24), QPointF(s * 0.5, s * 0.58));
        p.drawPoint(QPointF(s * 0.5, s * 0.76));
        break;
    case SessionOutcome::NotFound: {
        QPainterPath hook;
        hook.moveTo(s * 0.34, s * 0.38);
        hook.arcTo(QRectF(s * 0.34, s * 0.2, s * 0.32, s * 0.32), 180, -250);
        hook.lineTo(s * 0.5, s * 0.6);
        p.drawPath(hook);
        p.drawPoint(QPointF(s * 0.5, s * 0.78));
        break;
    }
    case SessionOutcome::Failed:
        p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
        break;
    case SessionOutcome::Reopened: {
        // Most of a circle, its arrow head turning back anticlockwise.
        const QRectF ring(s * 0.28, s * 0.28, s * 0.44, s * 0.44);
        p.drawArc(ring, 100 * 16, 260 * 16);
        QPainterPath head;
        const QPointF tip(s * 0.46, s * 0.28);
        head.moveTo(tip + QPointF(s * 0.13, -s * 0.11));
        head.lineTo(tip);
        head.lineTo(tip + QPointF(s * 0.13, s * 0.11));
        p.drawPath(head);
        break;
    }
    }
    return pixmap;
}

} // namespace korva::workorders

#include "printwo/barcode.h"

#include "data/values.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <zint.h>

using namespace Qt::StringLiterals;

namespace korva::printwo {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

// Share of the height given to the text under the bars.
constexpr double kTextShare = 0.24;

QString inchText(double inches)
{
    return QString::number(inches, 'f', 4) + u"in"_s;
}

} // namespace

Barcode::Barcode(const QString &text) : m_text(text)
{
    if (text.isEmpty()) {
        m_error = u"There is no text to encode."_s;
        return;
    }
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        m_error = u"The barcode could not be created (out of memory)."_s;
        return;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 1;
    symbol->whitespace_width = 0; // the quiet zones are added when painting
    const QByteArray bytes = text.toLatin1();
    if (QString::fromLatin1(bytes) != text) {
        m_error = u"The text \"%1\" holds characters a barcode cannot carry."_s.arg(text);
        return;
    }
    int status =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()),
                        int(bytes.size()));
    if (status < ZINT_ERROR)
        status = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (status >= ZINT_ERROR || !symbol->vector || symbol->width <= 0) {
        m_error = u"The text \"%1\" cannot be encoded as a barcode: %2"_s.arg(
            text, QString::fromLatin1(symbol->errtxt));
        return;
    }

    // zint lays the symbol out in its own units; the bars span exactly the
    // symbol's width in modules, which gives the scale.
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next) {
        minX = std::min(minX, double(rect->x));
        maxX = std::max(maxX, double(rect->x + rect->width));
    }
    if (maxX <= minX) {
        m_error = u"The barcode of \"%1\" came out empty."_s.arg(text);
        return;
    }
    m_symbolModules = symbol->width;
    const double unitsPerModule = (maxX - minX) / m_symbolModules;
    for (const zint_vector_rect *rect = symbol->vector->rectangles; rect; rect = rect->next) {
        if (rect->colour > 0)
            continue; // a background-coloured rectangle, not a bar
        m_bars.append({(rect->x - minX) / unitsPerModule, rect->width / unitsPerModule});
    }
    std::sort(m_bars.begin(), m_bars.end(),
              [](const Bar &a, const Bar &b) { return a.left < b.left; });
    m_humanReadable = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    if (m_humanReadable.isEmpty())
        m_humanReadable = text;
}

double Barcode::moduleInchesToFit(double widthInches) const
{
    if (!isValid() || widthInches <= 0)
        return 0;
    const int preferred = qRound(kPreferredModuleInches * kPrinterDpi);
    // A hair of room so that a width given in decimal inches (2.2 for 110
    // modules of 12 dots) is not cut to a dot less by rounding.
    const int dots = int(std::floor(widthInches * kPrinterDpi / totalModules() + 1e-9));
    return std::min(preferred, dots) / double(kPrinterDpi);
}

void Barcode::paint(QPainter &painter, const QRectF &target, bool showText) const
{
    if (!isValid() || target.isEmpty())
        return;
    painter.save();
    painter.fillRect(target, Qt::white);

    const double unit = target.width() / totalModules();
    const double textBlock = showText ? target.height() * kTextShare : 0;
    const double barHeight = target.height() - textBlock;

    QList<QRectF> rects;
    rects.reserve(m_bars.size());
    for (const Bar &bar : m_bars) {
        rects.append(QRectF(target.left() + (kQuietModules + bar.left) * unit, target.top(),
                            bar.width * unit, barHeight));
    }
    // Crisp edges on a raster device; a PDF or printer keeps them as vectors anyway.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRects(rects);

    if (showText && textBlock > 0) {
        // Measured at a large size, then scaled to the room under the bars,
        // so the text fits on any device and stays real text in a PDF.
        QFont font(u"Arial"_s);
        font.setPixelSize(100);
        const QFontMetricsF metrics(font, painter.device());
        const double textWidth = metrics.horizontalAdvance(m_humanReadable);
        const double textHeight = metrics.ascent() + metrics.descent();
        if (textWidth > 0 && textHeight > 0) {
            const double scale =
                std::min(textBlock * 0.95 / textHeight, unit * m_symbolModules / textWidth);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.translate(target.center().x(), target.bottom() - textBlock * 0.05);
            painter.scale(scale, scale);
            painter.drawText(QPointF(-textWidth / 2, -metrics.descent()), m_humanReadable);
        }
    }
    painter.restore();
}

void Barcode::paintInBox(QPainter &painter, const QRectF &box, double module, double frameWidth,
                         bool showText) const
{
    if (!isValid() || box.isEmpty() || module <= 0)
        return;
    const QRectF inner = box.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    const double room = inner.width() - module * totalModules();
    if (inner.isEmpty() || room < -module * 1e-6)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, Qt::white);
    if (frameWidth > 0) {
        const QList<QRectF> outline = {
            QRectF(box.left(), box.top(), box.width(), frameWidth),
            QRectF(box.left(), box.bottom() - frameWidth, box.width(), frameWidth),
            QRectF(box.left(), inner.top(), frameWidth, inner.height()),
            QRectF(inner.right(), inner.top(), frameWidth, inner.height()),
        };
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRects(outline);
    }
    painter.restore();
    // The room left over goes to the quiet zones, in whole modules on the
    // left so that the bars stay on the printer's dots. The bars take the
    // box's whole height: every scan line more is another chance to read.
    const double extraLeft = std::floor(std::max(0.0, room) / 2 / module + 1e-6) * module;
    const QRectF barcode(inner.left() + extraLeft, inner.top(), module * totalModules(),
                         inner.height());
    paint(painter, barcode, showText);
}

reports::VectorPainter Barcode::vectorPainter(bool showText) const
{
    // A copy travels with the page, so the page outlives this object.
    return [barcode = *this, showText](QPainter &painter, const QRectF &target) {
        barcode.paint(painter, target, showText);
    };
}

QImage Barcode::toImage(double moduleInches, double heightInches, int dpi, bool showText) const
{
    if (!isValid() || moduleInches <= 0 || heightInches <= 0 || dpi <= 0)
        return {};
    const QSize size(qRound(totalModules() * moduleInches * dpi), qRound(heightInches * dpi));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), showText);
    return image;
}

QString workOrderBarcodeText(qint64 woNumber)
{
    return data::padZeros(QString::number(woNumber), 10);
}

QRectF drawBarcode(reports::Document &document, const Barcode &barcode, double left, double top,
                   double maxWidth, double height, bool showText)
{
    const double module = barcode.moduleInchesToFit(maxWidth);
    if (module <= 0 || height <= 0)
        return {};
    const double width = module * barcode.totalModules();
    document.drawVector(barcode.vectorPainter(showText), inchText(left), inchText(top),
                        inchText(width), inchText(height));
    return QRectF(left, top, width, height);
}

double moduleInchesInBox(const Barcode &barcode, double boxWidth, double frameWidth)
{
    return barcode.moduleInchesToFit(boxWidth - 2 * frameWidth);
}

QRectF drawBarcodeInBox(reports::Document &document, const Barcode &barcode, const QRectF &box,
                        double frameWidth, bool showText)
{
    const double module = moduleInchesInBox(barcode, box.width(), frameWidth);
    if (module <= 0 || box.height() <= 2 * frameWidth + module)
        return {};
    // Module and outline travel as shares of the box, which the surface maps
    // onto whatever device it paints.
    const double moduleShare = module / box.width();
    const double frameShare = frameWidth / box.width();
    reports::VectorPainter paint = [barcode, moduleShare, frameShare,
                                    showText](QPainter &painter, const QRectF &target) {
        barcode.paintInBox(painter, target, moduleShare * target.width(),
                           frameShare * target.width(), showText);
    };
    document.drawVector(std::move(paint), inchText(box.left()), inchText(box.top()),
                        inchText(box.width()), inchText(box.height()));
    return box;
}

QRectF drawWorkOrderBarcode(reports::Document &document, qint64 woNumber)
{
    return drawBarcodeInBox(document, Barcode(workOrderBarcodeText(woNumber)),
                            QRectF(kWorkOrderBarcodeLeft, kWorkOrderBarcodeTop,
                                   kWorkOrderBarcodeMaxWidth, kWorkOrderBarcodeHeight),
                            kWorkOrderBarcodeFrame);
}

} // namespace korva::printwo

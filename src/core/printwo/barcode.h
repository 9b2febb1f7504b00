#pragma once

#include "document/document.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

class QImage;
class QPainter;

namespace korva::printwo {

// A one-dimensional barcode as vector bars, encoded by zint in Code 128.
//
// Code 128 is read by every keyboard-wedge scanner with its factory settings,
// packs digits two to a symbol (ten digits take 90 modules) and carries a
// check character, so a misread never types a wrong work-order number.
//
// Geometry is kept in modules (the narrowest bar's width) and painted into
// any rectangle: bars stay vectors in a PDF and on a printer. The painted
// width always includes a quiet zone of kQuietModules on each side.
class Barcode
{
public:
    static constexpr int kQuietModules = 10;
    // A module is a whole number of dots of a 600 dpi printer, so every bar
    // comes out the same width on paper (and on 300 and 150 dpi devices).
    static constexpr int kPrinterDpi = 600;
    // 20 mil (12 dots): 2 pixels at 100 dpi, 6 at 300 dpi, easy for any scanner.
    static constexpr double kPreferredModuleInches = 0.02;

    Barcode() = default;
    // Encodes the text (ASCII). An empty or unencodable text gives an
    // invalid barcode whose errorText() says why.
    explicit Barcode(const QString &text);

    bool isValid() const { return !m_bars.isEmpty(); }
    QString errorText() const { return m_error; }
    QString text() const { return m_text; }

    // The symbol's width in modules, without / with the quiet zones.
    int symbolModules() const { return m_symbolModules; }
    int totalModules() const { return m_symbolModules + 2 * kQuietModules; }

    // The widest module of whole printer dots, no wider than the preferred
    // 20 mil, that fits the whole barcode (quiet zones included) into the
    // width; 0 when not even one dot fits.
    double moduleInchesToFit(double widthInches) const;

    // Paints the barcode filling the target rectangle (painter coordinates):
    // a white background, the bars across the full width (quiet zones
    // included) and, when showText is set and there is room, the encoded
    // text centred under the bars.
    void paint(QPainter &painter, const QRectF &target, bool showText = true) const;

    // Paints the barcode in a box (painter coordinates): a white ground, an
    // outline of frameWidth along the box's edges, and inside it the bars of
    // that module width centred, with at least kQuietModules of white on
    // either side (all the room left over goes to the quiet zones).
    void paintInBox(QPainter &painter, const QRectF &box, double module, double frameWidth,
                    bool showText = true) const;

    // The same as vector content for the document surface.
    reports::VectorPainter vectorPainter(bool showText = true) const;

    // A picture at a resolution, sized from the module width and the height
    // in inches (tests and the screen).
    QImage toImage(double moduleInches, double heightInches, int dpi, bool showText = true) const;

    // The bars' left and right edges in modules from the start of the symbol
    // (no quiet zone), in order.
    struct Bar {
        double left = 0;
        double width = 0;
    };
    const QList<Bar> &bars() const { return m_bars; }

private:
    QString m_text;
    QString m_humanReadable;
    QString m_error;
    int m_symbolModules = 0;
    QList<Bar> m_bars;
};

// Where the printed work order puts its barcode: right of 5.75 in and above
// the estimates box that starts 0.75 in down the page.
inline constexpr double kWorkOrderBarcodeLeft = 5.75;
inline constexpr double kWorkOrderBarcodeTop = 0.25;
inline constexpr double kWorkOrderBarcodeMaxWidth = 2.25; // up to the boxes' right edge at 8.0 in
inline constexpr double kWorkOrderBarcodeHeight = 0.45;   // a small gap above the box
// The work order's barcode box is outlined. A reader that meets the
// outline's strong edge just before a quiet zone keeps its edge threshold
// up across it, so the speckle of a poor copy in the blank paper around the
// box is not taken for bars that would cut the quiet zone short.
// One module wide: with the box's left edge at 5.75 in (3450 dots) every bar
// edge then falls on a pixel boundary of a 100 dpi scan, where a blurred
// copy keeps the most contrast.
inline constexpr double kWorkOrderBarcodeFrame = 0.02; // 12 printer dots

// The ten characters a work order's barcode encodes (data::padZeros(number, 10)).
QString workOrderBarcodeText(qint64 woNumber);

// Draws a barcode on the current page with its top-left corner at (left,
// top) in inches: the widest module of whole printer dots up to 20 mil that
// fits maxWidth, and the given height. Returns the rectangle drawn (empty
// when the barcode is invalid).
QRectF drawBarcode(reports::Document &document, const Barcode &barcode, double left, double top,
                   double maxWidth, double height, bool showText = true);

// Draws a barcode filling the box (inches) as Barcode::paintInBox does: the
// widest module of whole printer dots that leaves the outline and both
// quiet zones inside the box. Returns the box (empty when it does not fit or
// the barcode is invalid).
QRectF drawBarcodeInBox(reports::Document &document, const Barcode &barcode, const QRectF &box,
                        double frameWidth, bool showText = true);

// The module width (inches) drawBarcodeInBox gives a barcode in a box this wide.
double moduleInchesInBox(const Barcode &barcode, double boxWidth, double frameWidth);

// The work order's barcode in its box on the printed work order.
QRectF drawWorkOrderBarcode(reports::Document &document, qint64 woNumber);

} // namespace korva::printwo

#include "document/pagepainter.h"

#include "data/writeproblem.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

// The resolution of PDF files.
constexpr int kPdfDpi = 1200;

bool fail(PdfError *error, const QString &description)
{
    if (error)
        error->description = description;
    return false;
}

// Text that drawText and a one-line QTextLayout shape alike: no controls,
// tabs, separators, soft hyphens or right-to-left letters, nothing beyond
// Latin Extended-B.
bool shapesPlainly(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u > 0x7e && u < 0xa0) || u == 0xad || u > 0x24f)
            return false;
    }
    return true;
}

// A coordinate as QPainter::drawText places glyphs: cut to 1/64 of a device
// unit.
double onGlyphGrid(double value)
{
    return double(qint64(value * 64)) / 64;
}

// A text's glyphs, placed as drawText would place them with the left end of
// the baseline at (0, ascent).
struct ShapedText {
    QGlyphRun run;
    double ascent = 0;
    QRectF ink; // where the glyphs may paint, in the run's coordinates
};

// Texts a document repeats (dates, streets, codes, the same description),
// shaped once per font and drawn from their glyphs after that. Shaping is
// what drawText spends most on, and a run drawn from the glyphs and
// positions drawText would find comes out the same. A text is shaped on its
// second use: one that comes once costs no more than drawText.
class ShapedTexts
{
public:
    // Makes the painter's current font (the style at that point size) the
    // one texts are looked up in.
    void useFont(const TextStyle &style, double size)
    {
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            if (m_fonts.at(i).style == style && m_fonts.at(i).size == size) {
                m_current = i;
                return;
            }
        }
        m_fonts.append({style, size, {}});
        m_current = m_fonts.size() - 1;
    }

    // The glyphs of the text in the current font, once it has been shaped;
    // nullptr leaves the text to drawText. Valid until the next call.
    const ShapedText *find(QPainter &painter, const QString &text)
    {
        if (m_current < 0)
            return nullptr;
        Font &font = m_fonts[m_current];
        if (font.style.underline || font.style.strikeOut)
            return nullptr;
        // A long report names many things once: forget them now and then
        // rather than hold them all.
        if (font.texts.size() >= kMostTexts && !font.texts.contains(text))
            font.texts.clear();
        Shaped &shaped = font.texts[text];
        if (!shaped.tried) {
            if (++shaped.uses < 2)
                return nullptr;
            shaped.tried = true;
            shape(painter, text, &shaped);
        }
        return shaped.glyphs ? &*shaped.glyphs : nullptr;
    }

private:
    static constexpr qsizetype kMostTexts = 50000; // per font

    struct Shaped {
        int uses = 0;
        bool tried = false;
        std::optional<ShapedText> glyphs; // none: drawText draws it
    };
    struct Font {
        TextStyle style;
        double size = 0;
        QHash<QString, Shaped> texts;
    };

    static void shape(QPainter &painter, const QString &text, Shaped *shaped)
    {
        if (!shapesPlainly(text))
            return;
        QTextLayout layout(text, painter.font(), painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(painter.layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid() || layout.lineCount() != 1)
            return;
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1)
            return;
        ShapedText glyphs;
        glyphs.run = runs.constFirst();
        glyphs.ascent = line.y() + line.ascent();
        const QRawFont font = glyphs.run.rawFont();
        const QList<quint32> indexes = glyphs.run.glyphIndexes();
        const QList<QPointF> positions = glyphs.run.positions();
        for (qsizetype i = 0; i < std::min(indexes.size(), positions.size()); ++i)
            glyphs.ink |= font.boundingRect(indexes.at(i)).translated(positions.at(i));
        shaped->glyphs = std::move(glyphs);
    }

    QList<Font> m_fonts;
    qsizetype m_current = -1;
};

// Shaped texts of one font and colour held back to be drawn as one run: the
// PDF then gets one text object (font, colour and state) for a table row
// instead of one per cell. Holding a text back draws it after the items that
// follow it, so that is done only past boxes and fills that stay clear of
// its ink; the page looks the same whatever the order.
class HeldTexts
{
public:
    // Whether the text can be held at all: runs with lines or a direction
    // of their own are drawn as they come.
    static bool holds(const ShapedText &text)
    {
        return text.run.flags() == QGlyphRun::GlyphRunFlags() && !text.run.positions().isEmpty();
    }

    // Whether the text, its baseline starting at origin, can join the held
    // ones; when not, they are drawn first.
    bool joins(const ShapedText &text, const QPointF &origin, const QColor &colour) const
    {
        if (m_indexes.isEmpty())
            return true;
        if (text.run.rawFont() != m_font || colour != m_colour)
            return false;
        // The PDF places a run's glyphs by steps from one to the next: a step
        // written short would move every glyph after it a little.
        const QPointF first = runOrigin(text, origin) + text.run.positions().constFirst();
        const QPointF last = m_positions.constLast();
        return writtenExactly(onGlyphGrid(first.x()) - onGlyphGrid(last.x())) &&
               writtenExactly(onGlyphGrid(first.y()) - onGlyphGrid(last.y()));
    }

    // Holds the text with the left end of its baseline at origin.
    void add(const ShapedText &text, const QPointF &origin, const QColor &colour, double clearance)
    {
        const QPointF at = runOrigin(text, origin);
        if (m_indexes.isEmpty()) {
            m_font = text.run.rawFont();
            m_colour = colour;
        }
        m_indexes.append(text.run.glyphIndexes());
        // drawGlyphRun adds the run's origin to each position the same way.
        for (const QPointF &position : text.run.positions())
            m_positions.append(at + position);
        m_inks.append(
            text.ink.translated(at).adjusted(-clearance, -clearance, clearance, clearance));
    }

    // Whether painting the area could touch a held text's ink.
    bool touches(const QRectF &area) const
    {
        for (const QRectF &ink : m_inks) {
            if (ink.intersects(area))
                return true;
        }
        return false;
    }

    // Whether the outline of the rectangle, half a pen wide on each side,
    // could touch a held text's ink.
    bool touchesOutline(const QRectF &rect, double halfPen) const
    {
        const QRectF outer = rect.adjusted(-halfPen, -halfPen, halfPen, halfPen);
        const QRectF inner = rect.adjusted(halfPen, halfPen, -halfPen, -halfPen);
        for (const QRectF &ink : m_inks) {
            if (ink.intersects(outer) && !inner.contains(ink))
                return true;
        }
        return false;
    }

    bool isEmpty() const { return m_indexes.isEmpty(); }
    const QColor &colour() const { return m_colour; }

    // Draws the held texts with the painter's pen and lets them go.
    void draw(QPainter &painter)
    {
        if (m_indexes.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(m_indexes);
        run.setPositions(m_positions);
        painter.drawGlyphRun(QPointF(), run);
        m_indexes.clear();
        m_positions.clear();
        m_inks.clear();
    }

    // Where drawGlyphRun puts the run so that its glyphs land where
    // drawText would put them.
    static QPointF runOrigin(const ShapedText &text, const QPointF &origin)
    {
        return QPointF(onGlyphGrid(origin.x()), onGlyphGrid(origin.y()) - text.ascent);
    }

private:
    // Whether a step between two glyph positions (on the glyph grid) is
    // written exactly with the nine significant digits the PDF writer gives
    // a number.
    static bool writtenExactly(double step)
    {
        const double size = std::abs(step);
        if (size >= 1e9)
            return false;
        int digits = 0;
        for (double whole = std::floor(size); whole >= 1; whole = std::floor(whole / 10))
            ++digits;
        const double scaled = size * std::pow(10.0, 9 - digits);
        return scaled == std::floor(scaled);
    }

    QRawFont m_font;
    QColor m_colour;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
    QList<QRectF> m_inks;
};

void paintItems(QPainter &painter, const Page &page, const QRectF &target, ShapedTexts *shaped);

} // namespace

QPageLayout pageLayout(const Page &page)
{
    const bool landscape = page.size.width() > page.size.height();
    // The standard paper of that size (Letter, A4), so a printer or a PDF
    // reader knows it by its name.
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Inch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

void paintPage(QPainter &painter, const Page &page, const QRectF &target)
{
    paintItems(painter, page, target, nullptr);
}

namespace {

void paintItems(QPainter &painter, const Page &page, const QRectF &target, ShapedTexts *shaped)
{
    if (page.size.isEmpty() || target.isEmpty())
        return;
    const double scale = target.width() / page.size.width(); // device units per inch
    const double dpi = painter.device() && painter.device()->logicalDpiY() > 0
                           ? painter.device()->logicalDpiY()
                           : 96.0;
    auto toDevice = [&](const QRectF &rect) {
        return QRectF(target.left() + rect.left() * scale, target.top() + rect.top() * scale,
                      rect.width() * scale, rect.height() * scale);
    };

    // Glyphs are filled with the pen's colour and nothing else of it, so a
    // box's pen of that colour serves: a table's cells then draw without a
    // pen change (each one costs the PDF a graphics state). Underline and
    // strike-out lines take the pen's joins, so those runs keep a plain pen.
    bool penSet = false;
    auto useTextPen = [&](const QColor &colour, bool lines) {
        const QPen &pen = painter.pen();
        if (!penSet || pen.color() != colour || pen.style() != Qt::SolidLine ||
            pen.brush().style() != Qt::SolidPattern || (lines && pen.widthF() != 0)) {
            painter.setPen(QPen(colour, 0));
            penSet = true;
        }
    };
    // Items painted this far apart share no pixel at 150 dots per inch on
    // either side, so their order does not show.
    const double clearance = scale / 150.0;
    HeldTexts held;
    auto drawHeld = [&] {
        if (held.isEmpty())
            return;
        useTextPen(held.colour(), false);
        held.draw(painter);
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextStyle lastStyle;
    bool fontSet = false;
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Fill: {
            const QRectF rect = toDevice(item.rect);
            if (held.touches(rect.adjusted(-clearance, -clearance, clearance, clearance)))
                drawHeld();
            painter.fillRect(rect, item.colour);
            break;
        }
        case PageItem::Kind::Box: {
            const QRectF rect = toDevice(item.rect);
            QPen pen(item.colour);
            pen.setWidthF(std::max(item.penWidth / 72.0 * scale, 0.0));
            pen.setJoinStyle(Qt::MiterJoin);
            if (held.touchesOutline(rect, pen.widthF() / 2 + clearance))
                drawHeld();
            painter.setPen(pen);
            penSet = true;
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
            break;
        }
        case PageItem::Kind::Text: {
            // The point size that gives the measured size on this device.
            const double size = item.style.size * scale / dpi;
            if (size <= 0)
                break;
            // Consecutive runs mostly share a font: set it only when it changes.
            if (!fontSet || !(item.style == lastStyle)) {
                QFont font = item.style.font();
                font.setPointSizeF(size);
                painter.setFont(font);
                lastStyle = item.style;
                fontSet = true;
                if (shaped)
                    shaped->useFont(item.style, size);
            }
            const QPointF origin(target.left() + item.rect.left() * scale,
                                 target.top() + item.baseline * scale);
            const ShapedText *glyphs = shaped ? shaped->find(painter, item.text) : nullptr;
            if (glyphs && HeldTexts::holds(*glyphs)) {
                if (!held.joins(*glyphs, origin, item.colour))
                    drawHeld();
                held.add(*glyphs, origin, item.colour, clearance);
                break;
            }
            drawHeld();
            useTextPen(item.colour, item.style.underline || item.style.strikeOut);
            if (glyphs)
                painter.drawGlyphRun(HeldTexts::runOrigin(*glyphs, origin), glyphs->run);
            else
                painter.drawText(origin, item.text);
            break;
        }
        case PageItem::Kind::Picture: {
            drawHeld();
            const QRectF rect = toDevice(item.rect);
            if (!item.picture)
                break;
            const PictureContent &content = *item.picture;
            if (!content.image.isNull()) {
                painter.drawImage(rect, content.image);
            } else if (content.vector) {
                painter.save();
                content.vector(painter, rect);
                painter.restore();
                fontSet = penSet = false;
            } else if (content.picture && !content.picture->isNull()) {
                const QRect bounds = content.picture->boundingRect();
                if (bounds.isEmpty())
                    break;
                painter.save();
                painter.translate(rect.topLeft());
                painter.scale(rect.width() / bounds.width(), rect.height() / bounds.height());
                painter.translate(-bounds.topLeft());
                painter.drawPicture(0, 0, *content.picture);
                painter.restore();
                fontSet = penSet = false;
            }
            break;
        }
        }
    }
    drawHeld();
    painter.restore();
}

} // namespace

QString pdfNotWrittenText(const QString &path, const QString &reason)
{
    return u"The PDF file %1 could not be written: %2."_s.arg(QDir::toNativeSeparators(path),
                                                              reason);
}

QString pdfObstacle(const QString &path)
{
    // Whether the disk has room is known only once the PDF's size is.
    const data::WriteProblem problem = data::fileWriteProblem(path);
    if (problem == data::WriteProblem::None || problem == data::WriteProblem::DiskFull)
        return {};
    return pdfNotWrittenText(path, data::writeProblemText(problem, path, {}));
}

bool writePdfBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QString why;
    if (data::writeWholeFile(path, bytes, &why))
        return true;
    if (error)
        *error = pdfNotWrittenText(path, why);
    return false;
}

bool writePdf(const Document &document, const QString &path, PdfError *error)
{
    const QFileInfo info(path);
    if (document.pages().isEmpty())
        return fail(error, pdfNotWrittenText(path, u"there is no document to write"_s));
    if (const QString obstacle = pdfObstacle(path); !obstacle.isEmpty())
        return fail(error, obstacle);

    // The PDF is made in memory first: the file only sees complete bytes.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDpi);
        writer.setCreator(u"KORVA"_s);
        writer.setTitle(document.title().isEmpty() ? info.completeBaseName() : document.title());
        writer.setPageLayout(pageLayout(document.pages().constFirst()));
        QPainter painter;
        ShapedTexts shaped;
        if (!painter.begin(&writer))
            return fail(error, pdfNotWrittenText(path, u"the PDF document could not be started"_s));
        bool first = true;
        for (const Page &page : document.pages()) {
            if (!first) {
                writer.setPageLayout(pageLayout(page));
                writer.newPage();
            }
            first = false;
            paintItems(painter, page,
                       QRectF(0, 0, page.size.width() * kPdfDpi, page.size.height() * kPdfDpi),
                       &shaped);
        }
        painter.end();
    }

    QString why;
    if (!writePdfBytes(path, bytes, &why))
        return fail(error, why);
    return true;
}

bool writePdf(const Document &document, const QString &path, QString *error)
{
    PdfError failure;
    const bool ok = writePdf(document, path, &failure);
    if (!ok && error)
        *error = failure.description;
    return ok;
}

} // namespace korva::reports

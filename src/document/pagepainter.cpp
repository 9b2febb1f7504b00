#include "document/pagepainter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTextLayout>
#include <optional>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

// The resolution of PDF files.
constexpr int kPdfDpi = 1200;

// Error numbers of the program's "Error" box.
constexpr int kPermissionDenied = 70;
constexpr int kFileAccessError = 75;

bool fail(PdfError *error, int number, const QString &description)
{
    if (error) {
        error->number = number;
        error->description = description;
    }
    return false;
}

// Why a file could not be made in its folder, in words.
QString whyNotWritten(const QFileInfo &file, const QString &systemReason)
{
    const QFileInfo folder(file.absolutePath());
    const QString shown = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.isDir())
        return u"the folder %1 does not exist"_s.arg(shown);
    if (!folder.isWritable())
        return u"the folder %1 is read-only"_s.arg(shown);
    const QStorageInfo storage(folder.absoluteFilePath());
    if (storage.isValid() && storage.bytesAvailable() == 0)
        return u"the disk is full"_s;
    return systemReason;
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

    // Draws the text with the left end of its baseline at origin, when it
    // has been shaped; false leaves it to drawText.
    bool draw(QPainter &painter, const QString &text, const QPointF &origin)
    {
        if (m_current < 0)
            return false;
        Font &font = m_fonts[m_current];
        if (font.style.underline || font.style.strikeOut)
            return false;
        // A long report names many things once: forget them now and then
        // rather than hold them all.
        if (font.texts.size() >= kMostTexts && !font.texts.contains(text))
            font.texts.clear();
        Shaped &shaped = font.texts[text];
        if (!shaped.tried) {
            if (++shaped.uses < 2)
                return false;
            shaped.tried = true;
            shape(painter, text, &shaped);
        }
        if (!shaped.run)
            return false;
        painter.drawGlyphRun(
            QPointF(onGlyphGrid(origin.x()), onGlyphGrid(origin.y()) - shaped.ascent), *shaped.run);
        return true;
    }

private:
    static constexpr qsizetype kMostTexts = 50000; // per font

    struct Shaped {
        int uses = 0;
        bool tried = false;
        std::optional<QGlyphRun> run; // none: drawText draws it
        double ascent = 0;            // the run's baseline below its origin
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
        shaped->run = runs.constFirst();
        shaped->ascent = line.y() + line.ascent();
    }

    QList<Font> m_fonts;
    qsizetype m_current = -1;
};

void paintItems(QPainter &painter, const Page &page, const QRectF &target, ShapedTexts *shaped);

} // namespace

QString PdfError::text() const
{
    return description + u" (error %1)"_s.arg(number);
}

QPageLayout letterLayout(const Page &page)
{
    const bool landscape = page.size.width() > page.size.height();
    return QPageLayout(QPageSize(QPageSize::Letter),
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

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextStyle lastStyle;
    bool fontSet = false;
    bool penSet = false;
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Fill: painter.fillRect(toDevice(item.rect), item.colour); break;
        case PageItem::Kind::Box: {
            QPen pen(item.colour);
            pen.setWidthF(std::max(item.penWidth / 72.0 * scale, 0.0));
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            penSet = true;
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(toDevice(item.rect));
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
            // Glyphs are filled with the pen's colour and nothing else of it,
            // so a box's pen of that colour serves: a table's cells then
            // draw without a pen change (each one costs the PDF a graphics
            // state). Underline and strike-out lines take the pen's joins, so
            // those runs keep a plain pen.
            const bool lines = item.style.underline || item.style.strikeOut;
            const QPen &pen = painter.pen();
            if (!penSet || pen.color() != item.colour || pen.style() != Qt::SolidLine ||
                pen.brush().style() != Qt::SolidPattern || (lines && pen.widthF() != 0)) {
                painter.setPen(QPen(item.colour, 0));
                penSet = true;
            }
            const QPointF origin(target.left() + item.rect.left() * scale,
                                 target.top() + item.baseline * scale);
            if (!shaped || !shaped->draw(painter, item.text, origin))
                painter.drawText(origin, item.text);
            break;
        }
        case PageItem::Kind::Picture: {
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
    painter.restore();
}

} // namespace

bool writePdf(const Document &document, const QString &path, PdfError *error)
{
    const QFileInfo info(path);
    const QString notWritten =
        u"The PDF file %1 could not be written: "_s.arg(QDir::toNativeSeparators(path));
    if (document.pages().isEmpty())
        return fail(error, kFileAccessError, notWritten + u"there is no document to write."_s);
    if (info.isDir())
        return fail(error, kFileAccessError, notWritten + u"it is a folder, not a file name."_s);
    if (info.exists() && !info.isWritable())
        return fail(error, kPermissionDenied, notWritten + u"it is read-only."_s);

    // The PDF is made in memory first: the file only sees complete bytes.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDpi);
        writer.setCreator(u"KORVA"_s);
        writer.setTitle(info.completeBaseName());
        writer.setPageLayout(letterLayout(document.pages().constFirst()));
        QPainter painter;
        ShapedTexts shaped;
        if (!painter.begin(&writer))
            return fail(error, kFileAccessError,
                        notWritten + u"the PDF document could not be started."_s);
        bool first = true;
        for (const Page &page : document.pages()) {
            if (!first) {
                writer.setPageLayout(letterLayout(page));
                writer.newPage();
            }
            first = false;
            paintItems(painter, page,
                       QRectF(0, 0, page.size.width() * kPdfDpi, page.size.height() * kPdfDpi),
                       &shaped);
        }
        painter.end();
    }

    // Unbuffered, so a short write (a full disk) shows in the count instead of
    // being lost in a later flush; the temporary file goes if anything fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, kFileAccessError,
                    notWritten + whyNotWritten(info, file.errorString()) + u'.');
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return fail(error, kFileAccessError,
                    notWritten +
                        whyNotWritten(info, u"not every byte reached the disk (is it "
                                            "full?)"_s) +
                        u'.');
    }
    if (!file.commit())
        return fail(error, kFileAccessError,
                    notWritten + whyNotWritten(info, file.errorString()) + u'.');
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

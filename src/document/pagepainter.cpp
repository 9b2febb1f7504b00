#include "document/pagepainter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSaveFile>
#include <QStorageInfo>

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
            penSet = false;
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
            }
            if (!penSet || painter.pen().color() != item.colour ||
                painter.pen().style() != Qt::SolidLine || painter.pen().widthF() != 0) {
                painter.setPen(QPen(item.colour, 0));
                penSet = true;
            }
            painter.drawText(QPointF(target.left() + item.rect.left() * scale,
                                     target.top() + item.baseline * scale),
                             item.text);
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
            paintPage(painter, page,
                      QRectF(0, 0, page.size.width() * kPdfDpi, page.size.height() * kPdfDpi));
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

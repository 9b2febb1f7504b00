#include "manual/manualbook.h"

#include "document/pagepainter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace korva::manual {

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The windows a page documents, from its first line.
QStringList windowsOf(const QString &markdown)
{
    static const QRegularExpression marker(u"^\\s*<!--\\s*window:\\s*([^>]*?)\\s*-->"_s);
    const QRegularExpressionMatch match = marker.match(markdown.section(u'\n', 0, 0));
    if (!match.hasMatch())
        return {};
    return match.captured(1).split(u' ', Qt::SkipEmptyParts);
}

// Where QFile reads a page's image from.
QString pathOf(const QUrl &url)
{
    if (url.scheme() == u"qrc"_s)
        return u':' + url.path();
    return url.toLocalFile();
}

// Screenshots keep the size they have on a screen (96 dots an inch) unless
// that is wider than the text.
void fitImages(QTextDocument &doc, const QUrl &base, qreal dotsPerInch, qreal textWidth)
{
    struct Picture {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Picture> pictures;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                pictures << Picture{fragment.position(), fragment.length(),
                                    fragment.charFormat().toImageFormat()};
        }
    }
    for (Picture &picture : pictures) {
        // Given to the document itself: it is drawn from there, wherever
        // the pages were read from.
        const QImage image(pathOf(base.resolved(QUrl(picture.format.name()))));
        if (image.isNull())
            continue;
        doc.addResource(QTextDocument::ImageResource, QUrl(picture.format.name()), image);
        // The layout sizes a picture in screen pixels and scales it to the
        // device's dots itself.
        const qreal widest = textWidth * 96.0 / dotsPerInch;
        qreal width = image.width();
        qreal height = image.height();
        if (width > widest) {
            height *= widest / width;
            width = widest;
        }
        picture.format.setWidth(width);
        picture.format.setHeight(height);
        QTextCursor cursor(&doc);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
}

int pageOfPosition(QTextDocument &doc, int position, qreal pageHeight)
{
    // The whole document laid out first: it is laid out lazily otherwise.
    doc.documentLayout()->documentSize();
    const QRectF rect = doc.documentLayout()->blockBoundingRect(doc.findBlock(position));
    return int(rect.top() / pageHeight) + 1;
}

} // namespace

ManualBook ManualBook::builtIn()
{
    ManualBook book = fromFolder(u":/manual"_s);
    book.m_base = QUrl(u"qrc:/manual/"_s);
    return book;
}

ManualBook ManualBook::fromFolder(const QString &folder)
{
    ManualBook book;
    book.m_root = folder;
    book.m_base = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath() + u'/');
    static const QRegularExpression link(u"^\\s*[-*]\\s+\\[([^\\]]+)\\]\\(([^)\\s]+)\\)"_s);
    const QStringList lines = readText(folder + u"/contents.md"_s).split(u'\n');
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = link.match(line);
        if (!match.hasMatch())
            continue;
        ManualPage page{match.captured(2), match.captured(1), {}};
        page.windows = windowsOf(book.markdown(page.file));
        book.m_pages << page;
    }
    return book;
}

QString ManualBook::pageOfWindow(const QString &objectName) const
{
    for (const ManualPage &page : m_pages) {
        if (page.windows.contains(objectName))
            return page.file;
    }
    return {};
}

QString ManualBook::markdown(const QString &file) const
{
    if (file.contains(u".."_s) || file.startsWith(u'/'))
        return {};
    return readText(m_root + u'/' + file);
}

bool writeManualPdf(const ManualBook &book, const QString &path, QPageSize::PageSizeId paper,
                    QString *error)
{
    if (book.isEmpty()) {
        *error = u"The manual has no pages."_s;
        return false;
    }
    if (const QString obstacle = reports::pdfObstacle(path); !obstacle.isEmpty()) {
        *error = obstacle;
        return false;
    }
    // Made in memory and written whole: a file that cannot be written leaves
    // the old one as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(u"KORVA Manual"_s);
    pdf.setCreator(u"KORVA"_s);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(paper));
    pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
    const QRect paint = pdf.pageLayout().paintRectPixels(pdf.resolution());
    const qreal footer = pdf.resolution() * 0.4;
    const QSizeF pageSize(paint.width(), paint.height() - footer);

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setBaseUrl(book.baseUrl());
    doc.setDocumentMargin(0);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(10);
    doc.setDefaultFont(font);

    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    centred.setTopMargin(pageSize.height() * 0.3);
    QTextCharFormat title;
    title.setFontPointSize(28);
    title.setFontWeight(QFont::Bold);
    cursor.setBlockFormat(centred);
    cursor.insertText(u"KORVA Manual"_s, title);
    QTextBlockFormat subtitleBlock;
    subtitleBlock.setAlignment(Qt::AlignCenter);
    subtitleBlock.setTopMargin(24);
    QTextCharFormat subtitle;
    subtitle.setFontPointSize(14);
    cursor.insertBlock(subtitleBlock, subtitle);
    cursor.insertText(u"A clerk's guide to the street tree complaints and work orders"_s);

    // The contents, filled in with page numbers once the pages are laid out.
    QTextBlockFormat contentsBlock;
    contentsBlock.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    contentsBlock.setBottomMargin(12);
    QTextCharFormat heading;
    heading.setFontPointSize(18);
    heading.setFontWeight(QFont::Bold);
    cursor.insertBlock(contentsBlock, heading);
    cursor.insertText(u"Contents"_s);
    const QList<ManualPage> pages = book.pages();
    QTextTableFormat tableFormat;
    tableFormat.setBorder(0);
    tableFormat.setCellPadding(3);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                           QTextLength(QTextLength::PercentageLength, 10)});
    QTextTable *contents = cursor.insertTable(int(pages.size()), 2, tableFormat);
    for (int row = 0; row < pages.size(); ++row)
        contents->cellAt(row, 0).firstCursorPosition().insertText(pages.at(row).title);
    cursor.movePosition(QTextCursor::End);

    QList<int> starts;
    for (const ManualPage &page : pages) {
        QTextDocument part;
        part.setBaseUrl(book.baseUrl());
        part.setMarkdown(book.markdown(page.file));
        QTextBlockFormat newSheet;
        newSheet.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertBlock(newSheet, QTextCharFormat());
        starts << cursor.position();
        cursor.insertFragment(QTextDocumentFragment(&part));
        QTextCursor first(doc.findBlock(starts.last()));
        first.mergeBlockFormat(newSheet);
    }
    fitImages(doc, book.baseUrl(), pdf.resolution(), pageSize.width());
    doc.setPageSize(pageSize);
    // All the sheets first: writing a number moves the text after it.
    QList<int> sheetOf;
    for (int start : std::as_const(starts))
        sheetOf << pageOfPosition(doc, start, pageSize.height());
    for (int row = 0; row < pages.size(); ++row) {
        QTextCursor cell = contents->cellAt(row, 1).firstCursorPosition();
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        cell.setBlockFormat(right);
        cell.insertText(QString::number(sheetOf.at(row)));
    }

    QPainter painter;
    if (!painter.begin(&pdf)) {
        *error = reports::pdfNotWrittenText(path, u"the PDF document could not be started"_s);
        return false;
    }
    QFont footerFont = font;
    footerFont.setPointSizeF(8);
    const int sheets = doc.pageCount();
    for (int sheet = 0; sheet < sheets; ++sheet) {
        if (sheet > 0)
            pdf.newPage();
        painter.save();
        painter.translate(0, -sheet * pageSize.height());
        doc.drawContents(&painter,
                         QRectF(0, sheet * pageSize.height(), pageSize.width(), pageSize.height()));
        painter.restore();
        if (sheet > 0) {
            painter.setFont(footerFont);
            painter.drawText(QRectF(0, pageSize.height(), pageSize.width(), footer),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             u"KORVA Manual  ·  %1"_s.arg(sheet + 1));
        }
    }
    painter.end();
    return reports::writePdfBytes(path, bytes, error);
}

} // namespace korva::manual

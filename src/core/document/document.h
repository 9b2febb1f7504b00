#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFont;
class QPicture;
class QPainter;
class QTextDocument;

// The document surface: one layout model for everything the program prints.
//
// A report lays its document out with the calls of a print-preview surface
// (margins, font, current position, text, boxes, pictures, tables, page header
// and footer, new pages); the model turns them into pages of positioned items.
// It knows nothing of widgets: the same paint routine (pagepainter.h) draws a
// page into the preview, onto the printer and into a PDF file.
//
// Units: every position and length is in inches from the top-left corner of
// the page; font sizes and pen widths are in points. Lengths given as text
// carry an inch unit (".75in", "1.0in"); a plain number is read as inches too.
// Pages are US Letter, 8.5 by 11 inches, unless another paper is set,
// portrait or landscape. Text is measured at a fixed 1200 dots per inch, so a
// layout never depends on the screen.
namespace korva::reports {

// Reads a length written as text: ".75in", "1.0in", "0.25 in", "2" (inches),
// also "72pt", "2.54cm", "25.4mm" and "1440tw" (twips). Blanks around the
// number and the unit are allowed. Returns 0 and sets *ok false when the text
// is not a length.
double inches(const QString &length, bool *ok = nullptr);

enum class Orientation { Portrait, Landscape };

// Horizontal placement of a table cell's text. Count columns are right-aligned
// (CountAlignment): the street summary's blank-spaced headings end at the
// right edge of their columns.
enum class Align { Left, Center, Right };
constexpr Align CountAlignment = Align::Right;

// The font of a piece of text.
struct TextStyle {
    QString fontName = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor colour = Qt::black;

    // The font at its point size (for measuring at 1200 dpi, or for a printer).
    QFont font() const;
    bool operator==(const TextStyle &other) const = default;
};

// Vector content painted into a rectangle of the page (a barcode keeps its
// bars as vectors in a PDF this way). The rectangle is in device units of the
// painter, already placed and scaled.
using VectorPainter = std::function<void(QPainter &painter, const QRectF &target)>;

// What a picture item draws (one of the three).
struct PictureContent {
    QImage image;
    std::shared_ptr<const QPicture> picture;
    VectorPainter vector;
};

// One thing drawn on a page.
struct PageItem {
    enum class Kind { Text, Box, Fill, Picture };
    // Where on the page the item belongs: header and footer are drawn when the
    // page closes, the body by the report.
    enum class Region { Body, Header, Footer };

    Kind kind = Kind::Text;
    Region region = Region::Body;
    // Text: the run's box (left, top of the line, advance width, line height).
    // Box: the outlined rectangle. Fill: the filled rectangle. Picture: where
    // the picture goes.
    QRectF rect;
    // Text only.
    QString text;
    TextStyle style;
    double baseline = 0; // inches from the top of the page
    // Box: outline colour and pen width in points. Fill: the colour.
    QColor colour = Qt::black;
    double penWidth = 0;
    // Picture only.
    std::shared_ptr<const PictureContent> picture;
};

struct Page {
    int number = 0; // 1-based
    QSizeF size;    // inches
    QList<PageItem> items;

    // The text runs of a region, in the order they were laid out.
    QList<PageItem> texts(PageItem::Region region = PageItem::Region::Body) const;
    // The first text run containing the text (nullptr when none).
    const PageItem *findText(const QString &contains) const;
    // Every text run of every region, joined by new lines (for quick checks).
    QString allText() const;
};

// A table: column widths, alignments and wrapping, cell texts and
// backgrounds, and an optional header row that repeats at the top of each
// page the table runs on to. Rows and columns count from 0.
//
// A wrapping column (the "+" mark of a format string) breaks a long text into
// lines at word boundaries and the row grows to hold them; a column without it
// keeps its text on one line and cuts text that does not fit with an
// ellipsis, so it never runs into the next cell. Header captions always wrap.
class Table
{
public:
    static constexpr int AllRows = -1;

    Table() = default;
    Table(int rows, int columns);

    // A table from records, as a report lays out the rows of a query:
    // format "^+.75in|<+1.5in|<.75in" (one entry per column: "<" left, "^"
    // centred, ">" right, an optional "+" for a wrapping column, then the
    // width), header captions "Complaint #|Street|Addr #", and the records,
    // each a list of fields. Fields beyond the columns are not shown; missing
    // fields are empty. The header row is shaded.
    static Table fromRecords(const QString &format, const QString &header,
                             const QList<QStringList> &records,
                             const QColor &headerShade = QColor(224, 224, 224));

    void setRowCount(int rows);
    void setColumnCount(int columns);
    int rowCount() const { return int(m_cells.size()); }
    int columnCount() const { return int(m_columns.size()); }

    void setColumnWidth(int column, const QString &length);
    void setColumnWidth(int column, double widthInches);
    void setColumnAlignment(int column, Align align);
    void setColumnWrap(int column, bool wrap);
    double columnWidth(int column) const;
    Align columnAlignment(int column) const;
    bool columnWraps(int column) const;

    void setText(int row, int column, const QString &text);
    QString text(int row, int column) const;
    // Cell settings: row may be AllRows (every row that exists now or is
    // added later keeps its own setting once set).
    void setAlignment(int row, int column, Align align);
    void setBackground(int row, int column, const QColor &colour);
    Align alignment(int row, int column) const;
    QColor background(int row, int column) const; // invalid: none

    void setHeader(const QStringList &captions, const QColor &shade = QColor(224, 224, 224));
    bool hasHeader() const { return !m_header.isEmpty(); }
    QStringList header() const { return m_header; }
    QColor headerShade() const { return m_headerShade; }

private:
    struct Column {
        double width = 1.0;
        Align align = Align::Left;
        bool wrap = false;
        QColor background;             // for every row
        std::optional<Align> alignAll; // for every row
    };
    struct Cell {
        QString text;
        std::optional<Align> align;
        QColor background;
    };
    bool valid(int row, int column) const;

    QList<Column> m_columns;
    QList<QList<Cell>> m_cells;
    QStringList m_header;
    QColor m_headerShade;
};

// The surface. Calls made before startDoc() or after endDoc() lay out
// nothing; set-up calls (margins, orientation, fonts, header, footer, the
// new-page notice) may come at any time and apply to what follows.
class Document
{
public:
    Document();

    // Page set-up. The paper and the orientation apply from the next
    // startDoc(); the paper is Letter unless set.
    void setPaper(QPageSize::PageSizeId paper);
    void setOrientation(Orientation orientation);
    Orientation orientation() const { return m_orientation; }
    QSizeF pageSize() const; // inches
    // The title a PDF file of the document carries; the file's name unless set.
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }

    // Margins (defaults: 1 inch; the right margin equals the left one until it
    // is set, so a page keeps its text centred; the header starts 0.5 inch
    // below the top edge and the footer ends 0.5 inch above the bottom edge).
    // Lines and tables start at the left margin; text wraps at the right
    // margin; the body runs from the top margin down to the bottom margin.
    void setMarginLeft(const QString &length);
    void setMarginRight(const QString &length);
    void setMarginTop(const QString &length);
    void setMarginBottom(const QString &length);
    void setMarginHeader(const QString &length);
    void setMarginFooter(const QString &length);
    double marginLeft() const { return m_marginLeft; }
    double marginRight() const { return m_marginRight.value_or(m_marginLeft); }
    double marginTop() const { return m_marginTop; }
    double marginBottom() const { return m_marginBottom; }

    // The body font; it applies to what follows.
    void setFont(const QString &name, double size, bool bold = false,
                 const QColor &colour = Qt::black);
    void setFontName(const QString &name);
    void setFontSize(double size);
    void setFontBold(bool bold);
    void setFontItalic(bool italic);
    void setFontUnderline(bool underline);
    void setTextColor(const QColor &colour);
    TextStyle font() const { return m_style; }

    // Page header and footer: three parts joined by "|" (left, centre,
    // right), each may hold CR LF line breaks; "%d" becomes the page number.
    // Each page takes the header and footer in force when it closes.
    void setHeaderFont(const QString &name, double size, bool bold = false,
                       const QColor &colour = Qt::black);
    void setFooterFont(const QString &name, double size, bool bold = false,
                       const QColor &colour = Qt::black);
    void setHeader(const QString &text);
    void setFooter(const QString &text);

    // Called as each page begins, with the current position at the top
    // margin; set it before startDoc() to have it on the first page too. What
    // it writes lands at the top of the page (a report prints its column
    // headings there, and a table goes on below them); a page break inside
    // the notice does not call it again.
    void setNewPageNotice(std::function<void(Document &)> notice);

    // Starts a new document (forgetting any earlier one) on its first page;
    // endDoc() closes the last page, after which the pages can be shown,
    // printed and written to PDF.
    void startDoc();
    void endDoc();
    bool isStarted() const { return m_started; }
    bool isFinished() const { return m_finished; }
    // What follows starts on a new page.
    void newPage();

    // The current position: the next text starts there.
    void setCurrentX(const QString &length);
    void setCurrentY(const QString &length);
    void setCurrentX(double x);
    void setCurrentY(double y);
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }

    // Prints text at the current position. CR LF (or a lone LF or CR) breaks
    // the line: the position returns to the left margin one line lower. Text
    // that reaches the right margin wraps at a word boundary and goes on at
    // the left margin; a line that would pass the bottom margin goes on a new
    // page. Without a closing line break the position stays after the text.
    void text(const QString &text);
    // The height of one line of the current font, in inches.
    double lineHeight() const;
    // How far a text reaches in the current font, in inches.
    double textWidth(const QString &text) const;
    // One run of text in the current font with its top-left corner at
    // (x, top) of the current page: it neither wraps nor moves to another
    // page, and the current position stays where it was (chart labels).
    void textAt(double x, double top, const QString &text);

    // An outlined box given by its left, top, right and bottom edges.
    void drawRect(const QString &x1, const QString &y1, const QString &x2, const QString &y2);
    void drawRect(double x1, double y1, double x2, double y2);
    // The outline's pen width in twips (1/1440 inch); 25 unless set.
    void setPenWidth(int twips);
    // A rectangle filled with a colour, without an outline.
    void fillRect(double x1, double y1, double x2, double y2, const QColor &colour);

    // Pictures at their own size with their top-left corner at (x, y): an
    // image's size follows from its pixels and its dots per meter, a
    // QPicture's from its bounding rectangle at its own resolution. Vector
    // content is painted into a rectangle of the given size.
    void drawPicture(const QImage &image, const QString &x, const QString &y);
    void drawPicture(const QPicture &picture, const QString &x, const QString &y);
    void drawVector(const VectorPainter &painter, const QString &x, const QString &y,
                    const QString &width, const QString &height);

    // Lays out a table at the current position, from the left margin, in the
    // current font. A row that does not fit below goes on a new page, where
    // the header row is repeated; a row taller than a whole page is split.
    // Afterwards the position is at the left margin below the table.
    void addTable(const Table &table);
    // The same from records (Table::fromRecords).
    void table(const QString &format, const QString &header, const QList<QStringList> &records,
               const QColor &headerShade = QColor(224, 224, 224));

    // Rich text (a note) flowing from the current position between the
    // margins, in its own fonts and paragraphs; text without a font of its
    // own takes the current font. Lines that pass the bottom margin go on
    // further pages. Afterwards the position is at the left margin below it.
    void richText(const QTextDocument &document);

    const QList<Page> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }

private:
    bool drawing() const { return m_started && !m_finished; }
    Page &page() { return m_pages.last(); }
    double bodyBottom() const;
    double rightEdge() const;
    void beginPage();
    void closePage();
    void breakPage();
    // Moves to a new page when a line of the height does not fit below.
    void ensureRoom(double height);
    // width < 0: measured here.
    void addText(const QString &text, double x, double top, const TextStyle &style,
                 PageItem::Region region = PageItem::Region::Body, double width = -1);
    void addFill(const QRectF &rect, const QColor &colour);
    void addBox(const QRectF &rect, double penWidthPoints, const QColor &colour = Qt::black);
    void addPicture(PageItem item, double x, double y, double width, double height);
    void printLine(const QString &segment, bool lineBreak);
    void drawBand(const QString &text, const TextStyle &style, PageItem::Region region);

    QString m_title;
    QSizeF m_paper{8.5, 11.0}; // portrait, inches
    QSizeF m_docPaper{8.5, 11.0};
    Orientation m_orientation = Orientation::Portrait;
    Orientation m_docOrientation = Orientation::Portrait;
    double m_marginLeft = 1.0;
    std::optional<double> m_marginRight;
    double m_marginTop = 1.0;
    double m_marginBottom = 1.0;
    double m_marginHeader = 0.5;
    double m_marginFooter = 0.5;
    double m_penWidthPoints = 25.0 / 20.0;
    TextStyle m_style;
    TextStyle m_headerStyle;
    TextStyle m_footerStyle;
    QString m_header;
    QString m_footer;
    std::function<void(Document &)> m_notice;
    bool m_inNotice = false;

    bool m_started = false;
    bool m_finished = false;
    QList<Page> m_pages;
    double m_x = 0;
    double m_y = 0;
    double m_bodyStart = 0; // the position below what the new-page notice wrote
};

} // namespace korva::reports

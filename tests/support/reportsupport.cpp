/*
 * Sets up report data and reads report output back for the report tests. The add helpers merge
 * fixed columns over extras given by the caller before adding a complaint or a work order.
 * pdfPages reads a written PDF's text page by page through pdftotext. The text helpers list a
 * page's text runs by region. tableRows rebuilds table rows from an in-memory document by matching
 * each text to the outlined cell around it.
 */
#include "reportsupport.h"

#include "document/document.h"
#include "pdftools.h"

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

QStringList textsOf(const reports::Page &page, reports::PageItem::Region region)
{
    QStringList texts;
    for (const reports::PageItem &item : page.texts(region))
        texts << item.text;
    return texts;
}

} // namespace

qint64 addReportComplaint(const DataFolder &data, const QVariant &street, const QString &number,
                          const QString &date, const QString &status, const QVariantMap &others)
{
    QVariantMap columns = others;
    // QMap::insert of a map replaces shared keys, so these named arguments win over the same keys
    // in others.
    columns.insert(QVariantMap{{u"Street"_s, street},
                               {u"Address_Num"_s, number},
                               {u"Complaint_Date"_s, date},
                               {u"Status"_s, status}});
    return addComplaint(data, columns);
}

qint64 addReportWorkOrder(const DataFolder &data, const QVariant &street, const QString &number,
                          const QString &start, const QString &priority, bool completed,
                          const QVariantMap &others)
{
    QVariantMap columns = others;
    columns.insert(QVariantMap{{u"Street"_s, street},
                               {u"Address_Num"_s, number},
                               {u"StartDate"_s, start},
                               {u"Priority"_s, priority},
                               {u"Completed"_s, completed ? 1 : 0}});
    return addWorkOrder(data, columns);
}

QStringList pdfPages(const QString &path)
{
    // -layout keeps the columns in place, and "-" sends the text to standard output.
    const ToolRun pdftotext = runTool(tool(u"pdftotext"_s), {u"-layout"_s, path, u"-"_s});
    if (!pdftotext.ran || pdftotext.exitCode != 0)
        return {};
    // pdftotext ends each page with a form feed. "a\fb\f" splits into "a", "b" and "", and the
    // empty last piece is dropped.
    QStringList pages = pdftotext.out.split(u'\f');
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList bodyTexts(const reports::Page &page)
{
    return textsOf(page, reports::PageItem::Region::Body);
}

QStringList headerTexts(const reports::Page &page)
{
    return textsOf(page, reports::PageItem::Region::Header);
}

QStringList footerTexts(const reports::Page &page)
{
    return textsOf(page, reports::PageItem::Region::Footer);
}

QList<QStringList> tableRows(const reports::Document &document, const QList<double> &widths)
{
    QList<QStringList> rows;
    // The edges are the left margin and then running sums of the widths. A margin of 0.5 with
    // widths {1, 2} gives {0.5, 1.5, 3.5}.
    const double left = document.marginLeft();
    QList<double> edges{left};
    for (double width : widths)
        edges << edges.constLast() + width;
    for (const reports::Page &page : document.pages()) {
        // Each cell is outlined: a text belongs to the cell box around it.
        QList<QRectF> cells;
        for (const reports::PageItem &item : page.items) {
            // Only body boxes count as cells, so header and footer outlines are ignored.
            if (item.kind == reports::PageItem::Kind::Box &&
                item.region == reports::PageItem::Region::Body)
                cells << item.rect;
        }
        // Keyed by the cell's top, so a std::map yields the rows from top to bottom.
        std::map<qint64, QStringList> lines;
        for (const reports::PageItem &item : page.texts(reports::PageItem::Region::Body)) {
            const QPointF centre = item.rect.center();
            for (const QRectF &cell : std::as_const(cells)) {
                if (!cell.contains(centre))
                    continue;
                // The column is the index of the edge equal to the cell's left to within 1e-6. No
                // match, or a match on the last edge, gives an index of at least widths.size().
                const qsizetype column =
                    std::distance(edges.cbegin(),
                                  std::find_if(edges.cbegin(), edges.cend(), [&cell](double edge) {
                                      return std::abs(edge - cell.left()) < 1e-6;
                                  }));
                if (column >= widths.size())
                    break;
                // The top is rounded to thousandths so the cells of one row share a key. A top of
                // 2.3456 becomes 2346.
                QStringList &row = lines[qRound64(cell.top() * 1000)];
                if (row.isEmpty())
                    row = QStringList(widths.size());
                // Several text runs in one cell are joined with spaces, in drawing order.
                row[column] = row[column].isEmpty() ? item.text : row[column] + u' ' + item.text;
                // A text belongs only to the first cell that contains its centre.
                break;
            }
        }
        // Each page's rows are appended after those of the earlier pages.
        for (const auto &[top, row] : lines)
            rows << row;
    }
    return rows;
}

} // namespace korva::test

/*
 * Test helpers for the report tests: they insert rows into a data folder's Complaints and
 * WorkOrders tables, turn a PDF into per-page text with the external pdftotext tool, collect a
 * page's texts by region, rebuild table rows from outlined cells, and sum up mismatches between
 * message boxes and queued script answers. The row rebuilding depends on the layout drawing each
 * body cell as a Box item whose left edge lies on the left margin plus the running sum of the
 * column widths.
 */
#include "reportsupport.h"

#include "reports/document.h"

#include <QProcess>
#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

// Builds either "INSERT INTO table DEFAULT VALUES" or "(keys) VALUES (?,?,…)"; keys() and the
// value loop both walk the map in key order, so columns and bound values line up. Any failure
// aborts the test run, and the result is last_insert_rowid read on the same connection.
qint64 insertRow(const DataFolder &data, const QString &table, const QVariantMap &columns)
{
    data::Database db = data.open();
    data::SqlStatement insert(u"INSERT INTO "_s + table);
    if (columns.isEmpty()) {
        insert.add(u" DEFAULT VALUES"_s);
    } else {
        insert.add(u" ("_s + columns.keys().join(u',') + u") VALUES ("_s);
        bool first = true;
        for (const QVariant &value : columns) {
            if (!first)
                insert.add(u","_s);
            first = false;
            insert.bind(value);
        }
        insert.add(u")"_s);
    }
    if (!db.run(insert))
        qFatal("insert failed: %s", qPrintable(db.errorText()));
    return db.scalar(data::SqlStatement(u"SELECT last_insert_rowid()"_s)).toLongLong();
}

QStringList textsOf(const reports::Page &page, reports::PageItem::Region region)
{
    QStringList texts;
    for (const reports::PageItem &item : page.texts(region))
        texts << item.text;
    return texts;
}

} // namespace

qint64 addComplaint(const DataFolder &data, const QVariantMap &columns)
{
    return insertRow(data, u"Complaints"_s, columns);
}

qint64 addWorkOrder(const DataFolder &data, const QVariantMap &columns)
{
    return insertRow(data, u"WorkOrders"_s, columns);
}

QStringList pdfPages(const QString &path)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    // Returns an empty list when the tool fails, exits non-zero or runs past 60 seconds.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so splitting leaves a trailing blank piece that
    // is dropped.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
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
    const double left = document.marginLeft();
    // Column edges, for example: margin 20 and widths {50,30} give {20,70,100}, so a cell whose
    // left edge is 70 is column 1.
    QList<double> edges{left};
    for (double width : widths)
        edges << edges.constLast() + width;
    for (const reports::Page &page : document.pages()) {
        // Each cell is outlined: a text belongs to the cell box around it.
        QList<QRectF> cells;
        for (const reports::PageItem &item : page.items) {
            if (item.kind == reports::PageItem::Kind::Box &&
                item.region == reports::PageItem::Region::Body)
                cells << item.rect;
        }
        std::map<qint64, QStringList> lines;
        for (const reports::PageItem &item : page.texts(reports::PageItem::Region::Body)) {
            const QPointF centre = item.rect.center();
            for (const QRectF &cell : std::as_const(cells)) {
                if (!cell.contains(centre))
                    continue;
                const qsizetype column =
                    std::distance(edges.cbegin(),
                                  std::find_if(edges.cbegin(), edges.cend(), [&cell](double edge) {
                                      return std::abs(edge - cell.left()) < 1e-6;
                                  }));
                // A cell starting at the last edge or on no edge gets an index past the columns,
                // and its text is skipped.
                if (column >= widths.size())
                    break;
                // Rows are keyed by cell top times 1000, rounded, so cells whose tops round to the
                // same value share a row; std::map yields the rows top to bottom.
                QStringList &row = lines[qRound64(cell.top() * 1000)];
                if (row.isEmpty())
                    row = QStringList(widths.size());
                // Several texts in one cell are joined with spaces in page order.
                row[column] = row[column].isEmpty() ? item.text : row[column] + u' ' + item.text;
                break;
            }
        }
        for (const auto &[top, row] : lines)
            rows << row;
    }
    return rows;
}

QString boxProblems()
{
    QStringList lines;
    // An empty result means every box had an answer and every answer was used.
    const QStringList unexpected = ui::script::unexpected();
    for (const QString &box : unexpected)
        lines << u"box without a queued answer: "_s + box;
    if (ui::script::pendingAnswers() > 0)
        lines << u"%1 queued answer(s) never used"_s.arg(ui::script::pendingAnswers());
    return lines.join(u'\n');
}

} // namespace korva::test

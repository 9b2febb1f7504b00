/*
 * Prints work orders into an in-memory document the way the print window does, and picks items off
 * its pages for the tests. printWorkOrders opens the main database and, when Config names one, the
 * inventory. It keeps the document, outcome, summary and error together in a Printed. The page
 * helpers filter items by text or kind, near compares lengths within a tolerance, and rtfNote
 * builds a note in RTF.
 */
#include "printwosupport.h"

#include "data/schema.h"

using namespace Qt::StringLiterals;

namespace korva::test {

Printed printWorkOrders(const DataFolder &data, const QList<int> &numbers)
{
    Printed printed;
    // Kept behind a unique_ptr so the Printed value can be returned by move.
    printed.document = std::make_unique<reports::Document>();
    data::Database korva = data.open();
    data::Database inventory;
    // The inventory is passed on only when this reports that it opened; otherwise null is passed.
    printed.inventory = printwo::openConfiguredInventory(korva, inventory);
    printed.outcome =
        printwo::printWorkOrders(*printed.document, korva, printed.inventory ? &inventory : nullptr,
                                 numbers, QDate(2026, 3, 11), &printed.error, {}, &printed.summary);
    return printed;
}

QList<reports::PageItem> textsEqual(const reports::Page &page, const QString &text)
{
    QList<reports::PageItem> found;
    for (const reports::PageItem &item : page.texts())
        if (item.text == text)
            found << item;
    return found;
}

QList<QRectF> boxes(const reports::Page &page)
{
    QList<QRectF> found;
    for (const reports::PageItem &item : page.items)
        if (item.kind == reports::PageItem::Kind::Box)
            found << item.rect;
    return found;
}

QList<reports::PageItem> pictures(const reports::Page &page)
{
    QList<reports::PageItem> found;
    for (const reports::PageItem &item : page.items)
        if (item.kind == reports::PageItem::Kind::Picture)
            found << item;
    return found;
}

bool near(double a, double b, double tolerance)
{
    // For example, 1.0004 and 1.0 differ by 0.0004, which is within the default 0.001.
    return std::abs(a - b) <= tolerance;
}

bool near(const QRectF &a, const QRectF &b, double tolerance)
{
    // All four edges must agree, so size and position are both checked.
    return near(a.left(), b.left(), tolerance) && near(a.top(), b.top(), tolerance) &&
           near(a.right(), b.right(), tolerance) && near(a.bottom(), b.bottom(), tolerance);
}

QString rtfNote(const QStringList &paragraphs)
{
    QString body;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        QString text = paragraphs.at(i);
        // Backslashes are escaped first so the ones added for braces are not doubled again.
        text.replace(u"\\"_s, u"\\\\"_s).replace(u"{"_s, u"\\{"_s).replace(u"}"_s, u"\\}"_s);
        if (i == 0) {
            // Bolds the first word. "Trim branches" becomes "\b Trim\b0  branches", and a
            // paragraph without a space is bold throughout.
            const qsizetype blank = text.indexOf(u' ');
            const QString first = blank < 0 ? text : text.left(blank);
            text = u"\\b "_s + first + u"\\b0 "_s + (blank < 0 ? QString() : text.mid(blank));
        }
        // Each paragraph ends with \par and CR LF.
        body += text + u"\\par\r\n"_s;
    }
    return u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
           "\\viewkind4\\uc1\\pard\\f0\\fs20 "_s +
           body + u"}\r\n"_s;
}

} // namespace korva::test

#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// The fixed places of the work-order form, shared by the printed work order
// and the blank work-order form so that the two always read alike. Positions
// are in inches from the top-left corner of a portrait Letter page.
namespace korva::printwo {

// One equipment or task item: its caption at (x, y) and the Yes/No column of
// WorkOrders it shows. The printed label is caption + " : ".
struct FormItem {
    double x = 0;
    double y = 0;
    QString caption;
    QString column;
    QString label() const { return caption + QStringLiteral(" : "); }
};

// The ten equipment items and the nine task items, row by row, left to
// right within a row (the order they are printed in).
const QList<FormItem> &equipmentItems();
const QList<FormItem> &taskItems();

// A probable-match slot: its tick box and where its line starts. A line
// stays left of textRight (the right column's tick boxes, or the box's edge);
// a left-column line whose right-column neighbour is empty may run on to
// wideRight.
struct MatchSlot {
    QRectF box;
    QPointF text;
    double textRight = 0;
    double wideRight = 0;
};
// Slots 0 to 9: five down the left half of the matches box, five down the right.
const QList<MatchSlot> &matchSlots();

// Where the location line starts (the left margin, this far down).
inline constexpr double kLocationTop = 1.85;

// The page's other margin, besides the left one of 1.0 in: the right margin.
// Text wraps there, so the task grid's right column ("Other2 (See NOTE) :
// Yes" from 6.0 in) stays on one line, and long notes use the page's width.
inline const QString kSecondMargin = QStringLiteral("0.25in");

inline const QString kProbableMatchesCaption = QStringLiteral(
    "Probable Matches for damaged tree in PELO (Please check correct one if it can be "
    "determined in the field)");
inline const QString kNotesHeading =
    QStringLiteral("-----------------   NOTES/JOB DESCRIPTION -----------------");

} // namespace korva::printwo

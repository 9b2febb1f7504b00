#include "reports/blankforms.h"

#include "document/document.h"
#include "document/pagepainter.h"
#include "printwo/workorderform.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace korva::reports {

namespace {

// Pen widths in twips: boxes as on the printed work order, writing lines thinner.
constexpr int kBoxPen = 25;
constexpr int kLinePen = 10;

// Text with its top-left corner at (x, y), in the current font.
void at(Document &doc, double x, double y, const QString &text)
{
    doc.setCurrentX(x);
    doc.setCurrentY(y);
    doc.text(text);
}

// A line to write on.
void writingLine(Document &doc, double x1, double x2, double y)
{
    doc.setPenWidth(kLinePen);
    doc.drawRect(x1, y, x2, y);
    doc.setPenWidth(kBoxPen);
}

// A label with a line to write on after it, up to x2.
void field(Document &doc, double x, double y, const QString &label, double x2)
{
    at(doc, x, y, label);
    writingLine(doc, doc.currentX() + 0.06, x2, y + doc.lineHeight() * 0.9);
}

// A tick box of the given size with its top-left corner at (x, y).
void tickBox(Document &doc, double x, double y, double size = 0.13)
{
    doc.drawRect(x, y, x + size, y + size);
}

// Lines to write on inside a box, from below its caption to its bottom.
void ruledLines(Document &doc, double x1, double x2, double top, double bottom, double spacing)
{
    for (double y = top; y <= bottom + 1e-6; y += spacing)
        writingLine(doc, x1, x2, y);
}

} // namespace

void layoutBlankComplaintForm(Document &doc)
{
    constexpr double left = 0.75;
    constexpr double right = 7.75;
    doc.setMarginLeft(u".75in"_s);
    doc.setMarginTop(u".5in"_s);
    doc.setMarginBottom(u".5in"_s);
    doc.setOrientation(Orientation::Portrait);
    doc.setFont(u"Arial"_s, 10);
    doc.setPenWidth(kBoxPen);
    doc.startDoc();
    doc.setFooterFont(u"Arial"_s, 8);
    doc.setFooter(u"KORVA - street tree complaint||Please print clearly"_s);

    doc.setFont(u"Arial"_s, 16, true);
    at(doc, left, 0.5, u"TREE COMPLAINT FORM"_s);
    doc.setFont(u"Arial"_s, 10);
    field(doc, left, 1.05, u"Complaint Date : "_s, 3.9);
    field(doc, 4.3, 1.05, u"Complaint Number : "_s, right);

    // The location, as the editor's first frame holds it.
    doc.drawRect(left, 1.45, right, 2.35);
    doc.setFont(u"Arial"_s, 9, true);
    at(doc, left + 0.1, 1.52, u"Location of Damaged Tree (Street Name/#)"_s);
    doc.setFont(u"Arial"_s, 10);
    field(doc, left + 0.15, 1.9, u"Street Name : "_s, 5.5);
    field(doc, 5.7, 1.9, u"House # : "_s, right - 0.15);
    field(doc, left, 2.55, u"Nearest Major Intersection : "_s, right);

    doc.drawRect(left, 3.0, right, 4.55);
    doc.setFont(u"Arial"_s, 9, true);
    at(doc, left + 0.1, 3.07, u"Description of Damage/Problem"_s);
    ruledLines(doc, left + 0.15, right - 0.15, 3.6, 4.4, 0.27);

    doc.drawRect(left, 4.75, right, 6.05);
    doc.setFont(u"Arial"_s, 9, true);
    at(doc, left + 0.1, 4.82, u"Complainant(s) Contact Information"_s);
    doc.setFont(u"Arial"_s, 10);
    field(doc, left + 0.15, 5.15, u"Name : "_s, right - 0.15);
    field(doc, left + 0.15, 5.45, u"Telephone : "_s, right - 0.15);
    field(doc, left + 0.15, 5.75, u"Address : "_s, right - 0.15);

    // What the office fills in after the inspection.
    doc.drawRect(left, 6.25, right, 8.05);
    doc.setFont(u"Arial"_s, 9, true);
    at(doc, left + 0.1, 6.32, u"For the office (after the inspection)"_s);
    doc.setFont(u"Arial"_s, 10);
    at(doc, left + 0.15, 6.62, u"Status :"_s);
    const QStringList statuses = {
        u"0. Not Inspected"_s,
        u"1. Inspected, Not a public tree"_s,
        u"2. Inspected, No Action Necessary"_s,
        u"3. Inspected, Needs WO(s)"_s,
        u"4. Inspected, Status Undetermined"_s,
        u"5. Closed"_s,
    };
    for (int i = 0; i < int(statuses.size()); ++i) {
        const double x = i < 3 ? 1.55 : 4.6;
        const double y = 6.64 + (i % 3) * 0.25;
        tickBox(doc, x, y + 0.02);
        at(doc, x + 0.2, y, statuses.at(i));
    }
    field(doc, left + 0.15, 7.45, u"Inspection Date : "_s, 3.9);
    field(doc, 4.3, 7.45, u"Local ID # : "_s, right - 0.15);
    field(doc, left + 0.15, 7.75, u"Last Updated : "_s, 3.9);

    doc.drawRect(left, 8.25, right, 10.3);
    doc.setFont(u"Arial"_s, 9, true);
    at(doc, left + 0.1, 8.32, u"Notes"_s);
    ruledLines(doc, left + 0.15, right - 0.15, 8.8, 10.15, 0.27);
    doc.setFont(u"Arial"_s, 10);
    doc.endDoc();
}

void layoutBlankWorkOrderForm(Document &doc)
{
    // The places of the printed work order, so a filled-in blank form and a
    // printed one read alike.
    doc.setMarginLeft(u"1.0in"_s);
    doc.setMarginRight(printwo::kSecondMargin);
    doc.setMarginTop(u".5in"_s);
    doc.setMarginBottom(u".5in"_s);
    doc.setOrientation(Orientation::Portrait);
    doc.setFont(u"Arial"_s, 9);
    doc.setPenWidth(kBoxPen);
    doc.startDoc();
    doc.setFooterFont(u"Arial"_s, 8);
    doc.setFooter(u"KORVA - tree work order||Blank form"_s);

    tickBox(doc, 0.65, 0.65, 0.25);
    at(doc, 1.01, 0.75, u"Check when All Items Completed"_s);
    doc.setFont(u"Arial"_s, 14, true);
    at(doc, 3.0, 0.35, u"TREE WORK ORDER"_s);

    doc.setFont(u"Arial"_s, 10);
    field(doc, 1.0, 1.0, u"WO #: "_s, 4.2);
    field(doc, 1.0, 1.25, u"Date Issued/Printed: "_s, 4.2);
    field(doc, 1.0, 1.45, u"Priority: "_s, 4.2);
    field(doc, 1.0, 1.65, u"Re: Complaint # "_s, 4.2);

    doc.drawRect(4.5, 0.75, 8.0, 1.75);
    doc.setFont(u"Arial"_s, 10, true);
    const QStringList estimates = {u"Estimated Start Date :  "_s, u" # Work Days : "_s,
                                   u" # Staff Needed : "_s, u" Estimated Time (days) : "_s,
                                   u" Actual Time : "_s};
    for (int i = 0; i < int(estimates.size()); ++i)
        field(doc, 4.85, 0.85 + i * 0.17, estimates.at(i), 7.85);

    field(doc, 1.0, printwo::kLocationTop, u"Location of Damaged Tree : "_s, 7.85);
    field(doc, 1.0, 2.03, u"Nearest Major Intersection : "_s, 7.85);
    doc.setFont(u"Arial"_s, 10);
    field(doc, 1.0, 2.25, u"Assigned Crew : "_s, 7.85);

    // Equipment and tasks: a tick box before each.
    auto items = [&doc](double boxLeft, double boxRight, const QString &caption,
                        const QList<printwo::FormItem> &list) {
        doc.drawRect(boxLeft, 2.5, boxRight, 3.75);
        doc.setFont(u"Arial"_s, 9, true);
        at(doc, boxLeft + 0.1, 2.53, caption);
        doc.setFont(u"Arial"_s, 9);
        for (const printwo::FormItem &item : list) {
            tickBox(doc, item.x - 0.18, item.y + 0.015, 0.11);
            at(doc, item.x, item.y, item.caption);
        }
    };
    items(0.5, 4.25, u"Equipment / Personnel"_s, printwo::equipmentItems());
    items(4.5, 8.0, u"Work To Be Done"_s, printwo::taskItems());

    doc.setFont(u"Arial"_s, 10);
    at(doc, 0.5, 3.8, printwo::kProbableMatchesCaption);
    doc.drawRect(0.5, 4.0, 8.0, 5.2);
    for (const printwo::MatchSlot &slot : printwo::matchSlots()) {
        doc.drawRect(slot.box.left(), slot.box.top(), slot.box.right(), slot.box.bottom());
        writingLine(doc, slot.text.x(), slot.textRight - 0.1, slot.box.bottom());
    }

    doc.setFont(u"Arial"_s, 12);
    at(doc, 1.0, 5.25, printwo::kNotesHeading);
    ruledLines(doc, 0.5, 8.0, 5.8, 10.2, 0.3);
    doc.setFont(u"Arial"_s, 10);
    doc.endDoc();
}

bool writeBlankForms(const QString &folder, QString *error)
{
    const QList<std::pair<QString, void (*)(Document &)>> forms = {
        {kBlankComplaintFormFile, &layoutBlankComplaintForm},
        {kBlankWorkOrderFormFile, &layoutBlankWorkOrderForm},
    };
    for (const auto &[file, layout] : forms) {
        Document document;
        layout(document);
        const QString path = QDir(folder).absoluteFilePath(file);
        PdfError failure;
        if (!writePdf(document, path, &failure)) {
            if (error)
                *error = failure.description;
            return false;
        }
    }
    return true;
}

} // namespace korva::reports

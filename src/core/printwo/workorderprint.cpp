#include "printwo/workorderprint.h"

#include "inventory/configstore.h"

#include "data/values.h"
#include "document/document.h"
#include "document/isolate.h"
#include "inventory/inventoryfile.h"
#include "inventory/treelookup.h"
#include "printwo/barcode.h"
#include "printwo/workorderform.h"
#include "rtf/rtf.h"
#include "workorders/workorderstore.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace korva::printwo {

namespace {

// The Yes/No columns a page shows, equipment then tasks.
QStringList flagColumns()
{
    QStringList columns;
    for (const FormItem &item : equipmentItems())
        columns << item.column;
    for (const FormItem &item : taskItems())
        columns << item.column;
    return columns;
}

// A stored value printed among the form's own words: isolated, so that a
// right-to-left override in it cannot turn them round.
QString shown(const QString &text)
{
    return reports::isolated(text);
}

enum class Crew { None, NotOnFile, OnFile };

Crew crewOf(const workorders::PrintedWorkOrder &row)
{
    if (row.crewCode.trimmed().isEmpty())
        return Crew::None;
    return row.crewOnFile ? Crew::OnFile : Crew::NotOnFile;
}

QString yesNo(bool flag)
{
    return flag ? u"Yes"_s : u"No"_s;
}

QString usDate(const QDate &day, const QString &format)
{
    return day.isValid() ? QLocale(QLocale::English, QLocale::UnitedStates).toString(day, format)
                         : QString();
}

// Text with its top-left corner at (x, y) in the current font.
void textAt(reports::Document &doc, double x, double y, const QString &text)
{
    doc.setCurrentX(x);
    doc.setCurrentY(y);
    doc.text(text);
}

// Text at x on the current line (after a line break took the position to
// the left margin one line lower).
void textAtX(reports::Document &doc, double x, const QString &text)
{
    doc.setCurrentX(x);
    doc.text(text);
}

void setFont(reports::Document &doc, double size, bool bold)
{
    doc.setFontSize(size);
    doc.setFontBold(bold);
}

// The text cut with "..." to fit the width (inches) in the style, measured
// as the surface measures: a long address or species name stays in its
// column instead of running into the next one.
QString fitted(const QString &text, const reports::TextStyle &style, double width)
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    const QFontMetricsF metrics(style.font(), &device);
    if (metrics.horizontalAdvance(text) <= width * 1200)
        return text;
    // Eliding measures the pieces apart, which can come out a hair wider
    // than the whole: a little room to spare.
    return metrics.elidedText(text, Qt::ElideRight, (width - 0.02) * 1200);
}

const QString kNewLine = u"\r\n"_s;

// The page of a listed number that is not in KORVA.MDB: the title, the
// number and the date, and the mark in place of the rest. No barcode: there
// is nothing to close.
void layoutMissingWorkOrder(reports::Document &doc, int number, const QDate &today)
{
    setFont(doc, 14, true);
    textAt(doc, 3.0, 0.35, u"TREE WORK ORDER"_s + kNewLine);
    setFont(doc, 10, false);
    textAt(doc, 1.0, 1.0, u"WO #: "_s + QString::number(number));
    textAt(doc, 1.0, 1.25, u"Date Issued/Printed: "_s + usDate(today, u"MM/dd/yyyy"_s) + kNewLine);
    setFont(doc, 14, true);
    textAt(doc, doc.marginLeft(), kLocationTop, workOrderNotFoundMark(number) + kNewLine);
    setFont(doc, 10, false);
    doc.text(workOrderNotFoundExplanation() + kNewLine);
}

void layoutMatches(reports::Document &doc, data::Database *inventory, const QString &ids)
{
    if (!inventory) {
        textAt(doc, 1.0, 4.6, kInventoryUnavailableNotice + kNewLine);
        return;
    }
    doc.setFontSize(7);
    if (ids.trimmed().isEmpty())
        return;
    const QStringList lines = loadProbableMatches(*inventory, ids);
    const QList<MatchSlot> &places = matchSlots();
    for (int slot = 0; slot < kPrintedMatchSlots; ++slot) {
        const QString &line = lines.at(slot);
        if (line.isEmpty())
            continue;
        const MatchSlot &place = places.at(slot);
        doc.drawRect(place.box.left(), place.box.top(), place.box.right(), place.box.bottom());
        const int neighbour = slot + kPrintedMatchSlots / 2;
        const bool alone = neighbour < kPrintedMatchSlots && lines.at(neighbour).isEmpty();
        const double right = alone ? place.wideRight : place.textRight;
        const double room = std::min(right, doc.pageSize().width() - doc.marginRight());
        textAt(doc, place.text.x(), place.text.y(),
               fitted(line, doc.font(), room - place.text.x()));
    }
}

// While a long note runs on to further pages, each says whose note it is.
void continuedNotice(reports::Document &doc, int number)
{
    const reports::TextStyle before = doc.font();
    doc.setFont(before.fontName, 9, false);
    doc.text(u"WO #: "_s + QString::number(number) + u" - NOTES/JOB DESCRIPTION (continued)"_s +
             kNewLine + kNewLine);
    doc.setFont(before.fontName, before.size, before.bold, before.colour);
}

void layoutWorkOrder(reports::Document &doc, const workorders::PrintedWorkOrder &row,
                     data::Database *inventory, const QDate &today)
{
    const int number = int(row.number);

    // 1 to 8: barcode, completion box, title, number, dates, priority, complaint.
    drawWorkOrderBarcode(doc, number);
    doc.drawRect(0.65, 0.65, 0.9, 0.9);
    doc.setFontBold(false);
    textAt(doc, 1.01, 0.75, u"Check when All Items Completed"_s);
    setFont(doc, 14, true);
    textAt(doc, 3.0, 0.35, u"TREE WORK ORDER"_s + kNewLine);
    setFont(doc, 10, false);
    textAt(doc, 1.0, 1.0, u"WO #: "_s + QString::number(number));
    textAt(doc, 1.0, 1.25, u"Date Issued/Printed: "_s + usDate(today, u"MM/dd/yyyy"_s) + kNewLine);
    doc.text(u"Priority: "_s + shown(row.priorityName.value_or(row.priority)) + kNewLine);
    doc.text(u"Re: Complaint # "_s + shown(row.complaintNumber));

    // 9 to 14: the estimates box.
    doc.drawRect(4.5, 0.75, 8.0, 1.75);
    setFont(doc, 10, true);
    const QDateTime start = row.startDate;
    textAt(doc, 4.85, 0.85,
           u"Estimated Start Date :  "_s + usDate(start.date(), u"ddd, MM/dd/yyyy"_s) + kNewLine);
    textAtX(doc, 4.85, u" # Work Days : "_s + shown(row.duration.text) + kNewLine);
    textAtX(doc, 4.85, u" # Staff Needed : "_s + shown(row.numberStaff.text) + kNewLine);
    textAtX(doc, 4.85,
            u" Estimated Time (days) : "_s +
                data::plainNumber(row.numberStaff.count * row.duration.count) + kNewLine);
    textAtX(doc, 4.85, u"Actual Time : __________"_s + kNewLine);

    // 15 to 17: location and crew.
    textAt(doc, doc.marginLeft(), kLocationTop,
           u"Location of Damaged Tree : "_s + shown(row.houseNumber) + u' ' + shown(row.street) +
               kNewLine);
    doc.text(u"Nearest Major Intersection : "_s +
             reports::isolated(data::nullToSpace(row.nmi).toString()) + kNewLine);
    doc.setFontBold(false);
    const QString &crewCode = row.crewCode;
    QString crew;
    switch (crewOf(row)) {
    case Crew::None: crew = noCrewAssignedMark(); break;
    case Crew::NotOnFile: crew = crewNotOnFileMark(reports::isolated(crewCode)); break;
    case Crew::OnFile: crew = reports::isolated(crewCode) + u'-' + shown(row.crewName); break;
    }
    textAt(doc, doc.marginLeft(), 2.25, u"Assigned Crew : "_s + crew + kNewLine);

    // 18 to 21: equipment, then tasks, each box before its grid.
    doc.drawRect(0.5, 2.5, 4.25, 3.75);
    for (const FormItem &item : equipmentItems())
        textAt(doc, item.x, item.y, item.label() + yesNo(row.flags.value(item.column)));
    doc.drawRect(4.5, 2.5, 8.0, 3.75);
    for (const FormItem &item : taskItems())
        textAt(doc, item.x, item.y, item.label() + yesNo(row.flags.value(item.column)));

    // 22 to 25: the probable matches.
    textAt(doc, 0.5, 3.8, kProbableMatchesCaption + kNewLine);
    doc.drawRect(0.5, 4.0, 8.0, 5.2);
    layoutMatches(doc, inventory, row.peloIds);
    doc.text(kNewLine);

    // 26 and 27: the notes, formatted, running on to further pages.
    doc.setFontSize(12);
    textAt(doc, doc.marginLeft(), 5.25, kNotesHeading + kNewLine);
    doc.setFontSize(10);
    const QString &note = row.note;
    if (!note.trimmed().isEmpty()) {
        const std::unique_ptr<QTextDocument> formatted = rtf::toDocument(note);
        doc.setNewPageNotice([number](reports::Document &d) { continuedNotice(d, number); });
        doc.richText(*formatted);
        doc.setNewPageNotice({});
    }
    doc.text(kNewLine);
}

} // namespace

QString workOrderNotFoundMark(qint64 number)
{
    return u"WORK ORDER # %1 NOT FOUND"_s.arg(number);
}

QString workOrderNotFoundExplanation()
{
    return u"There is no work order with this number in KORVA.MDB. It may have been deleted "
           "after it was chosen for printing."_s;
}

QString crewNotOnFileMark(const QString &crewCode)
{
    return crewCode + u" - CREW CODE NOT ON FILE"_s;
}

QString noCrewAssignedMark()
{
    return u"NO CREW ASSIGNED"_s;
}

std::optional<QString> configuredInventoryFolder(data::Database &korva)
{
    std::optional<QString> folder;
    inventory::ConfigStore(korva).readFolder(&folder);
    return folder;
}

bool openConfiguredInventory(data::Database &korva, data::Database &inventory,
                             std::optional<QString> *folder, QString *why)
{
    inventory.close();
    const std::optional<QString> configured = configuredInventoryFolder(korva);
    if (folder)
        *folder = configured;
    // An empty location names no folder: PELO.MDB would be looked for
    // wherever the program happens to run.
    if (!configured) {
        if (why)
            *why = u"No inventory folder is set in KORVA.MDB."_s;
        return false;
    }
    if (configured->trimmed().isEmpty()) {
        if (why)
            *why = u"The inventory folder set in KORVA.MDB is empty."_s;
        return false;
    }
    QString error;
    const bool opened = data::openInventory(*configured, inventory, &error);
    if (!opened && why)
        *why = error;
    return opened;
}

QStringList loadProbableMatches(data::Database &inventory, const QString &peloIds)
{
    QStringList matches(kProbableMatchSlots);
    inventory::TreeLookup trees(inventory);
    const QStringList parts = peloIds.split(u',');
    for (int i = 0; i < parts.size() && i < kPrintedMatchSlots; ++i) {
        const QString id = parts.at(i).trimmed();
        if (id.isEmpty())
            continue;
        std::optional<inventory::InventoryTree> tree;
        if (!trees.find(id, &tree)) {
            matches[i] = reports::isolated(id) + kInventoryReadFailed;
        } else if (!tree) {
            matches[i] = reports::isolated(id) + kNoInfoOnFile;
        } else {
            matches[i] = reports::isolated(tree->treeId) + u" ("_s +
                         reports::isolated(tree->addressNumber) + u' ' +
                         reports::isolated(tree->address.toUpper()) + u"), "_s +
                         reports::isolated(tree->species) + u'-' +
                         reports::isolated(tree->commonName.toUpper()) + u", (DBH= "_s +
                         reports::isolated(tree->dbh) + u')';
        }
    }
    return matches;
}

PrintOutcome printWorkOrders(reports::Document &doc, data::Database &korva,
                             data::Database *inventory, const QList<int> &numbers,
                             const QDate &today, QString *error, const PrintProgress &progress,
                             PrintSummary *summary)
{
    if (summary)
        *summary = {};
    doc.setMarginLeft(u"1.0in"_s);
    doc.setMarginRight(kSecondMargin);
    doc.setFontName(u"Arial"_s);
    doc.setOrientation(reports::Orientation::Portrait);
    setFont(doc, 9, false);
    doc.setNewPageNotice({});
    doc.startDoc();

    workorders::WorkOrderStore workOrders(korva);
    const QStringList flags = flagColumns();
    const int total = int(numbers.size());
    for (int index = 0; index < total; ++index) {
        const int number = numbers.at(index);
        std::optional<workorders::PrintedWorkOrder> row;
        const data::Result read = workOrders.readPrinted(number, flags, &row);
        if (!read) {
            if (error)
                *error = read.error;
            return PrintOutcome::Failed;
        }
        if (row) {
            if (summary && crewOf(*row) == Crew::NotOnFile)
                summary->crewNotOnFile << number;
            layoutWorkOrder(doc, *row, inventory, today);
        } else {
            if (summary)
                summary->notFound << number;
            layoutMissingWorkOrder(doc, number, today);
        }
        if (progress && !progress(index + 1, total))
            return PrintOutcome::Stopped;
        if (index + 1 < total)
            doc.newPage();
    }
    doc.endDoc();
    return PrintOutcome::Printed;
}

} // namespace korva::printwo

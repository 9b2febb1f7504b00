// The clerk's manual: every window has its page and F1 opens it, the
// controls a page names are on its window, the pages link to what exists, the
// message table holds every message the program can show, and the manual
// prints as one PDF. The pictures of the windows in the manual are made here,
// from the real windows on demo data, so they show the program as it is.
#include "app/mainmenu.h"
#include "app/splashwindow.h"
#include "complaints/complainteditor.h"
#include "complaints/complaintlist.h"
#include "complaints/complaintstatusdialog.h"
#include "data/recordsource.h"
#include "demo/demodata.h"
#include "inventory/inventoryfolderwindow.h"
#include "inventory/inventorysearch.h"
#include "manual/manualbook.h"
#include "printwo/barcode.h"
#include "printwo/workorderprintwindow.h"
#include "reports/complaintreportoptions.h"
#include "reports/complaintreportwindow.h"
#include "reports/dashboardwindow.h"
#include "reports/reportmenu.h"
#include "reports/streetsummaryoptions.h"
#include "reports/streetsummarywindow.h"
#include "reports/workorderreportoptions.h"
#include "reports/workorderreportwindow.h"
#include "reportsupport.h"
#include "streets/streetimport.h"
#include "streets/streetlist.h"
#include "ui/datepicker.h"
#include "ui/manualwindow.h"
#include "ui/previewsurface.h"
#include "ui/reportviewer.h"
#include "ui/windowregistry.h"
#include "workorders/crewlist.h"
#include "workorders/scanclosewindow.h"
#include "workorders/workordereditor.h"
#include "workorders/workorderlist.h"
#include "workordersupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("KORVA_SOURCE_DIR");
}

QString manualDir()
{
    return sourceDir() + u"/docs/manual"_s;
}

manual::ManualBook sourceBook()
{
    return manual::ManualBook::fromFolder(manualDir());
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A caption as the clerk reads it: without the accelerator's "&", a
// trailing colon and the blanks around it.
QString plainCaption(QString text)
{
    // A doubled "&" stands for a literal ampersand, so it is parked as U+0001 while the single
    // accelerator marks are removed, then put back: "Save && &Close:" becomes "Save & Close" after
    // the colon is chopped.
    text.replace(u"&&"_s, u"\u0001"_s).remove(u'&').replace(u'\u0001', u'&');
    text = text.simplified();
    // Chops every trailing colon, not just one, and trims again afterwards, so "Street ::" ends as
    // "Street".
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

// Every caption a window shows: buttons, labels, frames and tabs.
QSet<QString> captionsOf(QWidget *window)
{
    QSet<QString> captions;
    // Blank texts are skipped so an empty label never adds an empty caption that a page could
    // match by accident.
    const auto add = [&captions](const QString &text) {
        if (!text.trimmed().isEmpty())
            captions.insert(plainCaption(text));
    };
    add(window->windowTitle());
    // findChildren searches the whole tree, so controls on tabs that are not current and in nested
    // frames count as shown too.
    const auto widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Each widget gives at most one caption. QAbstractButton is tried first and covers push
        // buttons, check boxes and radio buttons alike.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            add(button->text());
        else if (auto *label = qobject_cast<QLabel *>(widget))
            add(label->text());
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            add(group->title());
        else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        }
    }
    return captions;
}

// The bold captions of a page's "## Controls" list.
QStringList namedControls(const QString &markdown)
{
    QStringList names;
    bool inControls = false;
    // Matches a "-" or "*" bullet that starts with bold text; the lazy group stops at the first
    // closing "**". For example, "- **&Find:** searches" gives "&Find:", which plainCaption turns
    // into "Find".
    static const QRegularExpression bullet(u"^\\s*[-*]\\s+\\*\\*(.+?)\\*\\*"_s);
    for (const QString &line : markdown.split(u'\n')) {
        // Any heading ends the list, including a "###" subheading inside it. Only the exact "##
        // Controls" heading turns collection back on, so bullets under other headings are ignored.
        if (line.startsWith(u"#"_s)) {
            inControls = line.trimmed() == u"## Controls"_s;
            continue;
        }
        if (!inControls)
            continue;
        const QRegularExpressionMatch match = bullet.match(line);
        if (match.hasMatch())
            names << plainCaption(match.captured(1));
    }
    return names;
}

// The window names the program's sources give their windows.
QStringList windowNamesInSources()
{
    QSet<QString> names;
    // Only names written as u"frm..."_s literals are found. The set drops repeats across files,
    // and the sorted result keeps failure messages stable from run to run.
    static const QRegularExpression name(u"u\"(frm[A-Za-z0-9]+)\"_s"_s);
    QDirIterator files(sourceDir() + u"/src"_s, {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString text = readAll(files.next());
        for (const QRegularExpressionMatch &match : name.globalMatch(text))
            names.insert(match.captured(1));
    }
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

// A window shown for its page: how to open it.
using Opener = std::function<ui::Form *(test::DataFolder &)>;

// A query with no rows gives a null value, which converts to 0, so a missing record shows up later
// as a window that fails to open rather than as an error here.
qint64 firstNumber(test::DataFolder &data, const QString &sql)
{
    return data.scalar(sql).toLongLong();
}

// A list searching every street, as a clerk's first click does.
template <class List> List *everyStreet(List *list)
{
    // A null list is passed through unchanged, so the opener returns null and windowPage reports
    // that the window did not open.
    if (list)
        test::clickOption(list->optAddress[0]);
    return list;
}

// An open work order the list shows at first (started this year).
qint64 openWorkOrder(test::DataFolder &data)
{
    // Takes the highest number among the incomplete orders whose start date falls in the window
    // the query names.
    return firstNumber(data, u"SELECT MAX(WO_Number) FROM WorkOrders WHERE NOT Completed AND "
                             "StartDate >= '2026-01-01' AND StartDate < '2026-03-11'"_s);
}

QString busiestStreet(test::DataFolder &data)
{
    // Ties on the count are broken by the street name, so the same street is chosen on every run
    // of the same demo data.
    return data
        .scalar(u"SELECT Street FROM WorkOrders GROUP BY Street ORDER BY COUNT(*) DESC, Street "
                "LIMIT 1"_s)
        .toString();
}

// Gives every opener lambda the same ui::Form * return type, so the lambdas fit Opener without a
// written return type.
template <class F> ui::Form *shown()
{
    return windows::show<F>();
}

// Presses an options window's report button over every date of the demo office.
template <class Report, class Options>
ui::Form *reportFrom(Options *options, const QString &button, const QString &street = {})
{
    // The begin date is set far back so the report covers every record of the demo office.
    options->dtPickerBegin->setDateTime(QDateTime(QDate(2000, 1, 1), QTime()));
    // The busiest street of the office.
    if constexpr (requires { options->Combo2; })
        test::typeStreetAndLeave(options->Combo2, street);
    if constexpr (requires { options->chkCompleted; })
        options->chkCompleted->setChecked(true);
    // The button is found by its object name. If there is no such button, or the click fails, the
    // result is null instead of a window.
    if (!test::click(options, button))
        return nullptr;
    return windows::loaded<Report>();
}

QMap<QString, Opener> openers()
{
    // The keys are the object names that windowPage compares with the opened form. QMap keeps them
    // sorted, which fixes the order of the data rows.
    QMap<QString, Opener> all;
    all[u"frmMain"_s] = [](test::DataFolder &) { return shown<MainMenu>(); };
    all[u"frmSplash"_s] = [](test::DataFolder &) { return shown<SplashWindow>(); };
    all[u"frmFindComplaint"_s] = [](test::DataFolder &) -> ui::Form * {
        return everyStreet(test::openComplaintList());
    };
    // Opens the complaint with the highest ID among those with Status '3'.
    all[u"frmComplaint"_s] = [](test::DataFolder &data) -> ui::Form * {
        return test::openComplaint(
            firstNumber(data, u"SELECT MAX(Complaint_ID) FROM Complaints WHERE Status='3'"_s));
    };
    all[u"frmFindWO"_s] = [](test::DataFolder &) -> ui::Form * {
        return everyStreet(test::openWorkOrderList());
    };
    all[u"frmWorkOrder"_s] = [](test::DataFolder &data) -> ui::Form * {
        return test::viewFromList(openWorkOrder(data));
    };
    all[u"frmCloseWO"_s] = [](test::DataFolder &) -> ui::Form * { return test::openScanWindow(); };
    all[u"frmCrews"_s] = [](test::DataFolder &) { return shown<CrewList>(); };
    all[u"frmStreetList"_s] = [](test::DataFolder &) { return shown<StreetList>(); };
    all[u"frmImportStreets"_s] = [](test::DataFolder &) { return shown<StreetImport>(); };
    // The inventory search is reached the way a clerk reaches it, through the editor's cmdPELO
    // button. The first tab is made current before the click, and each failing step returns null.
    all[u"frmPELO"_s] = [](test::DataFolder &data) -> ui::Form * {
        auto *editor = test::viewFromList(openWorkOrder(data));
        if (!editor)
            return nullptr;
        test::control<QTabWidget>(editor, u"SSTab1"_s)->setCurrentIndex(0);
        if (!test::click(editor, u"cmdPELO"_s))
            return nullptr;
        return windows::loaded<InventorySearch>();
    };
    all[u"frmDataLocation"_s] = [](test::DataFolder &) { return shown<InventoryFolderWindow>(); };
    all[u"frmReports"_s] = [](test::DataFolder &) { return shown<ReportMenu>(); };
    all[u"frmComplaintReportOptions"_s] = [](test::DataFolder &) {
        return shown<ComplaintReportOptions>();
    };
    all[u"frmWOReportsOptions"_s] = [](test::DataFolder &) {
        return shown<WorkOrderReportOptions>();
    };
    all[u"frmStreetSummaryReportOptions"_s] = [](test::DataFolder &) {
        return shown<StreetSummaryOptions>();
    };
    all[u"frmComplaintReports"_s] = [](test::DataFolder &data) {
        return reportFrom<ComplaintReportWindow>(windows::show<ComplaintReportOptions>(),
                                                 u"cmdPrintReport"_s, busiestStreet(data));
    };
    all[u"frmWOReports"_s] = [](test::DataFolder &data) {
        return reportFrom<WorkOrderReportWindow>(windows::show<WorkOrderReportOptions>(),
                                                 u"cmdPrintReport"_s, busiestStreet(data));
    };
    all[u"frmStreetSummaryReport"_s] = [](test::DataFolder &) {
        return reportFrom<StreetSummaryWindow>(windows::show<StreetSummaryOptions>(),
                                               u"cmdReport"_s);
    };
    // The print window is fetched without showing it. It is then given a single work order number,
    // the highest incomplete one, together with the main menu window.
    all[u"frmPrintWO"_s] = [](test::DataFolder &data) -> ui::Form * {
        auto *window = windows::get<WorkOrderPrintWindow>();
        window->print({int(firstNumber(
                          data, u"SELECT MAX(WO_Number) FROM WorkOrders WHERE NOT Completed"_s))},
                      windows::show<MainMenu>());
        return window;
    };
    all[u"frmDashboard"_s] = [](test::DataFolder &) { return shown<DashboardWindow>(); };
    all[u"frmManual"_s] = [](test::DataFolder &) -> ui::Form * {
        return ui::ManualWindow::openFor(u"frmMain"_s);
    };
    return all;
}

// A small demo office with its inventory, at the fixture's fixed moment, so
// that the pictures come out the same on every run.
void fillDemoOffice(test::DataFolder &data)
{
    // The counts keep the office small enough to build once for every data row of windowPage.
    data::DemoSize size;
    size.streets = 120;
    size.complaints = 160;
    size.workOrders = 140;
    size.trees = 600;
    QString error;
    // QVERIFY2 in a helper returns only from this function. The test is marked failed, but the
    // caller goes on with whatever data there is.
    QVERIFY2(data::generateDemoData(data.path(), size, &error, data.path()), qPrintable(error));
    // The sound files are copied into the data folder. QFile::copy does not overwrite a file that
    // is already there.
    for (const QString &name : {u"beep.wav"_s, u"error.wav"_s})
        QFile::copy(sourceDir() + u"/resources/"_s + name, data.path() + u'/' + name);
}

// The pictures go to the folder KORVA_MANUAL_PICTURES names
// (scripts/manual-pictures.sh: docs/manual/images), else beside the test.
void savePicture(QWidget *window, const QString &name)
{
    // An empty variable means unset, and the folder then sits in the current working directory.
    QString folder = qEnvironmentVariable("KORVA_MANUAL_PICTURES");
    if (folder.isEmpty())
        folder = QDir::current().absoluteFilePath(u"manual-pictures"_s);
    QDir().mkpath(folder);
    // The short wait lets pending paint and layout events run before the window is grabbed.
    QTest::qWait(50);
    const QImage picture = window->grab().toImage();
    // A null image or one at most 100 pixels wide means the window never laid out, so the picture
    // is refused.
    QVERIFY2(!picture.isNull() && picture.width() > 100, qPrintable(name));
    QVERIFY2(picture.save(folder + u'/' + name + u".png"_s), qPrintable(folder));
}

// Each message box's text and title as written in the sources: the string
// literals of msgBox's first two arguments.
struct SourceMessage {
    // Only the file name is kept, not its folder, as the prefix of each line the message test
    // reports.
    QString where;
    // The fragments of the message's literal text, simplified, each at least eight characters long
    // after trimming.
    QStringList pieces;
};

QList<SourceMessage> messagesInSources()
{
    QList<SourceMessage> found;
    // Matches a u"..." literal, with or without the _s suffix. Group 1 is the raw text between the
    // quotes, escapes such as \n and \" still unexpanded.
    static const QRegularExpression literal(u"u\"((?:[^\"\\\\]|\\\\.)*)\"(?:_s)?"_s);
    QDirIterator files(sourceDir() + u"/src"_s, {u"*.cpp"_s}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(u"/ui/dialogs.cpp"_s))
            continue;
        const QString text = readAll(path);
        // The "Missing Information" texts of the editors' checks.
        for (qsizetype at = text.indexOf(u"checkRequired({"_s); at >= 0;
             at = text.indexOf(u"checkRequired({"_s, at + 1)) {
            const qsizetype end = text.indexOf(u"});"_s, at);
            SourceMessage message;
            message.where = QFileInfo(path).fileName();
            for (const QRegularExpressionMatch &match :
                 literal.globalMatch(text.mid(at, end - at))) {
                if (match.captured(1).trimmed().size() >= 8)
                    message.pieces << match.captured(1).simplified();
            }
            // A message with no pieces is kept too. It adds nothing to check because the test only
            // loops over pieces.
            found << message;
        }
        qsizetype at = 0;
        while ((at = text.indexOf(u"msgBox("_s, at)) >= 0) {
            // Skips the seven characters of "msgBox(" so the scan starts at the first argument.
            at += 7;
            // The first two arguments: up to the second comma outside brackets and quotes.
            int depth = 0;
            int commas = 0;
            bool quoted = false;
            qsizetype end = at;
            // Walks forward until the second top-level comma. Parentheses are counted for depth,
            // commas inside quotes are ignored, and a backslash skips the escaped character. For
            // msgBox(u"Done, now"_s, u"Title"_s, icon) the first comma is inside quotes, so the
            // text taken is up to the comma after "Title".
            for (; end < text.size() && commas < 2; ++end) {
                const QChar c = text.at(end);
                if (quoted) {
                    if (c == u'\\')
                        ++end;
                    else if (c == u'"')
                        quoted = false;
                } else if (c == u'"') {
                    quoted = true;
                } else if (c == u'(') {
                    ++depth;
                } else if (c == u')') {
                    // A closing parenthesis at depth 0 belongs to msgBox itself: the call had
                    // fewer than two arguments, and the scan stops there.
                    if (depth-- == 0)
                        break;
                } else if (c == u',' && depth == 0) {
                    ++commas;
                }
            }
            SourceMessage message;
            message.where = QFileInfo(path).fileName();
            const QString arguments = text.mid(at, end - at);
            QString joined;
            // Each literal ends with a U+0001 separator, so the text of separate literals never
            // runs together into one piece.
            for (const QRegularExpressionMatch &match : literal.globalMatch(arguments))
                joined += match.captured(1) + u'\u0001';
            // Cut at placeholders, line breaks and where code pastes a value in.
            joined.replace(u"\\r"_s, u"\u0001"_s).replace(u"\\n"_s, u"\u0001"_s);
            // Placeholders split the text: "Work order %1 is closed" gives "Work order " and " is
            // closed", and both are kept because each trims to at least eight characters.
            joined.replace(QRegularExpression(u"%\\d"_s), u"\u0001"_s);
            // Quotes and backslashes are unescaped only after the splitting, so the pieces read as
            // the clerk sees them in the message table.
            joined.replace(u"\\\""_s, u"\""_s).replace(u"\\\\"_s, u"\\"_s);
            for (const QString &piece : joined.split(u'\u0001', Qt::SkipEmptyParts)) {
                if (piece.trimmed().size() >= 8)
                    message.pieces << piece.simplified();
            }
            if (!message.pieces.isEmpty())
                found << message;
            // The next search starts where this call's arguments ended.
            at = end;
        }
    }
    return found;
}

} // namespace

class TestManual : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void everyWindowHasAPage();
    void pagesLinkToWhatExists();
    void builtInAsInTheSources();
    void windowPage_data();
    void windowPage();
    void statusDialogPage();
    void morePictures();
    void manualButton();
    void manualWindowFindsItsWay();
    void messageTableHoldsEveryMessage();
    void manualAsPdf();
};

// Checks both directions: each window named in the sources has a page, and each one is opened by a
// test here. Requiring frmMain keeps an empty or wrong source folder from passing with no windows
// at all.
void TestManual::everyWindowHasAPage()
{
    const manual::ManualBook book = sourceBook();
    QVERIFY2(!book.isEmpty(), qPrintable(manualDir()));
    const QStringList windows = windowNamesInSources();
    QVERIFY(windows.contains(u"frmMain"_s));
    QStringList missing;
    for (const QString &window : windows) {
        if (book.pageOfWindow(window).isEmpty())
            missing << window;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(u"no page: "_s + missing.join(u", "_s)));
    // And every window of the sources is opened by the page test below.
    QStringList opened = openers().keys();
    // The status dialog is modal, so it has no opener and is counted here by hand.
    opened << u"frmComplaintStatus"_s; // a modal dialog: statusDialogPage()
    for (const QString &window : windows)
        QVERIFY2(opened.contains(window), qPrintable(window + u" is not opened by this test"_s));
}

void TestManual::pagesLinkToWhatExists()
{
    const manual::ManualBook book = sourceBook();
    QStringList listed;
    for (const manual::ManualPage &page : book.pages())
        listed << page.file;
    // Every page is in the contents, once.
    QStringList files = QDir(manualDir()).entryList({u"*.md"_s}, QDir::Files);
    // The contents file is the list itself, so it is taken out. A page listed twice makes the
    // sorted lists differ, just like a page that is missing.
    files.removeAll(book.contentsFile());
    files.sort();
    QStringList sorted = listed;
    sorted.sort();
    QCOMPARE(sorted, files);

    // Matches "](target#anchor)" and captures the target without its anchor or whitespace.
    // "[Find](complaint-list.md#search)" checks complaint-list.md.
    static const QRegularExpression link(u"\\]\\(([^)\\s#]+)(#[^)]*)?\\)"_s);
    QStringList broken;
    for (const QString &file : std::as_const(listed)) {
        const QString text = book.markdown(file);
        for (const QRegularExpressionMatch &match : link.globalMatch(text)) {
            const QString target = match.captured(1);
            // Links with a scheme point outside the manual and are not looked for on disk.
            if (target.contains(u"://"_s))
                continue;
            const bool picture = target.startsWith(u"images/"_s);
            // Pictures of windows are made by this test: they need only a window.
            if (picture &&
                (target.startsWith(u"images/frm"_s) || target == u"images/scanner-test.png"_s))
                continue;
            if (!QFileInfo::exists(manualDir() + u'/' + target))
                broken << file + u" -> "_s + target;
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u"\n"_s)));
}

// The manual compiled into the program must match the Markdown files in the source tree, page by
// page.
void TestManual::builtInAsInTheSources()
{
    const manual::ManualBook built = manual::ManualBook::builtIn();
    const manual::ManualBook source = sourceBook();
    QCOMPARE(built.pages().size(), source.pages().size());
    for (const manual::ManualPage &page : source.pages())
        QCOMPARE(built.markdown(page.file), source.markdown(page.file));
}

void TestManual::windowPage_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &window : openers().keys())
        QTest::newRow(qPrintable(window)) << window;
}

void TestManual::windowPage()
{
    QFETCH(QString, window);
    // The demo office is filled before opening, because several openers query it for records to
    // show.
    fillDemoOffice(fixture.data());
    const manual::ManualBook book = sourceBook();
    const QString page = book.pageOfWindow(window);
    QVERIFY2(!page.isEmpty(), qPrintable(window + u" has no page"_s));

    ui::Form *form = openers().value(window)(fixture.data());
    QVERIFY2(form, qPrintable(window + u" did not open"_s));
    // The window must be the one the row names, not just any window the opener happened to show.
    QCOMPARE(form->objectName(), window);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(ui::script::shown().isEmpty());

    // A report window builds its document on its timer's tick.
    if (auto *viewer = qobject_cast<ReportViewer *>(form)) {
        test::fire(viewer->Timer1);
        QTRY_VERIFY(viewer->VSPrinter1->isVisible());
    }
    const QSet<QString> captions = captionsOf(form);
    QStringList unknown;
    const QStringList named = namedControls(book.markdown(page));
    // Every bold caption in the page's Controls list must be among the window's captions after the
    // same plainCaption cleanup.
    for (const QString &control : named) {
        if (!captions.contains(control))
            unknown << control;
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(page + u" names controls that "_s + window +
                                           u" does not show: "_s + unknown.join(u" | "_s)));
    savePicture(form, window);

    // F1 opens the manual at the window's page.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // F1 goes to the focused widget when there is one, as a clerk's key press would, and otherwise
    // to the form itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_F1);
    auto *manual = windows::loaded<ui::ManualWindow>();
    QVERIFY(manual);
    QCOMPARE(manual->currentPage(), page);
    QVERIFY(!manual->txtManual->toPlainText().isEmpty());
}

void TestManual::statusDialogPage()
{
    fillDemoOffice(fixture.data());
    const QString window = u"frmComplaintStatus"_s;
    const manual::ManualBook book = sourceBook();
    const QString page = book.pageOfWindow(window);
    QVERIFY2(!page.isEmpty(), qPrintable(window + u" has no page"_s));
    auto *list = everyStreet(test::openComplaintList());
    QVERIFY(list);
    // Waits until the grid has rows, because the dialog is opened by right-clicking the first row.
    QTRY_VERIFY(list->DBGrid1->model()->rowCount() > 0);
    // The dialog waits for an answer: everything happens while it is up.
    bool seen = false;
    QStringList unknown;
    QString opened;
    // The timer is armed before the click because the click blocks inside the dialog's own event
    // loop. The timer's callback runs while the dialog is up, and closing the dialog lets the
    // click return.
    QTimer::singleShot(0, list, [&] {
        auto *dialog = windows::loaded<ComplaintStatusDialog>();
        if (!dialog || !dialog->isVisible())
            return;
        // Results are collected into captured variables and checked after the click returns,
        // outside the dialog's loop.
        seen = true;
        const QSet<QString> captions = captionsOf(dialog);
        for (const QString &control : namedControls(book.markdown(page))) {
            if (!captions.contains(control))
                unknown << control;
        }
        savePicture(dialog, window);
        QTest::keyClick(dialog, Qt::Key_F1);
        if (auto *manual = windows::loaded<ui::ManualWindow>()) {
            opened = manual->currentPage();
            // The manual is unloaded before the dialog closes, so it does not stay open after the
            // test.
            manual->unloadForm();
        }
        dialog->close();
    });
    test::clickRow(list->DBGrid1, 0, Qt::RightButton);
    QVERIFY(seen);
    QVERIFY2(unknown.isEmpty(), qPrintable(page + u" names controls that "_s + window +
                                           u" does not show: "_s + unknown.join(u" | "_s)));
    QCOMPARE(opened, page);
}

void TestManual::morePictures()
{
    fillDemoOffice(fixture.data());
    test::DataFolder &data = fixture.data();

    // A complaint at an address that already has open ones.
    const QString street =
        data.scalar(u"SELECT Street FROM Complaints WHERE Status='0' GROUP BY Street "
                    "ORDER BY COUNT(*) DESC, Street LIMIT 1"_s)
            .toString();
    auto *adding = test::openComplaintForAdding(street);
    QVERIFY(adding);
    // The street goes in as a bound value, not pasted into the SQL text.
    data::SqlStatement open(u"SELECT Address_Num FROM Complaints WHERE Status='0' AND Street = "_s);
    open.bind(street).add(u" LIMIT 1"_s);
    const QString number = data.open().scalar(open).toString();
    adding->txtStreetNumber->setFocus();
    test::typeText(adding->txtStreetNumber, number);
    // Tab leaves the number field, and the duplicates frame appears after that. The wait retries
    // until the frame is visible.
    QTest::keyClick(adding->txtStreetNumber, Qt::Key_Tab);
    QTRY_VERIFY(adding->frameDuplicates->isVisible());
    savePicture(adding, u"frmComplaint-adding"_s);
    QVERIFY(test::click(adding, u"cmdCancel"_s));
    windows::closeAll();

    // A complaint with its work orders, and its history after two changes.
    const qint64 id =
        data.scalar(u"SELECT MAX(Complaint_ID) FROM Complaints WHERE Status='3'"_s).toLongLong();
    {
        // The database handle and the record only live inside this block, so both are gone before
        // the editor opens the complaint.
        data::Database db = data.open();
        data::RecordSource row(&db, u"Complaints"_s, u"Complaint_ID"_s);
        QVERIFY(row.openKey(id));
        row.setValue(u"Description"_s, row.value(u"Description"_s).toString() + u" (rechecked)"_s);
        QVERIFY(row.update());
        // The highest audit ID after the first update separates the first change's rows from the
        // second's in the CASE below.
        const qint64 first =
            db.scalar(data::SqlStatement(u"SELECT max(ID) FROM AuditTrail"_s)).toLongLong();
        row.setValue(u"Contact"_s, u"Owner at the door, 555-0142"_s);
        QVERIFY(row.update());
        // Moments and names of the picture's own, the same on every run.
        data::SqlStatement fixed(u"UPDATE AuditTrail SET ChangedBy = 'clerk', ChangedAt = "
                                 "CASE WHEN ID <= ? THEN '2026-03-09 14:05:12' "
                                 "ELSE '2026-03-10 09:41:37' END"_s);
        // Binds the ? in the CASE to that ID.
        fixed.values << first;
        QVERIFY(db.run(fixed));
    }
    auto *editor = test::openComplaint(id);
    QVERIFY(editor);
    // Tab 1 holds the work orders and the last tab holds the history.
    editor->SSTab1->setCurrentIndex(1);
    savePicture(editor, u"frmComplaint-workorders"_s);
    editor->SSTab1->setCurrentIndex(editor->SSTab1->count() - 1);
    savePicture(editor, u"frmComplaint-history"_s);
    windows::closeAll();

    // A few scans in the close window.
    auto *scans = test::openScanWindow();
    data::Database db = data.open();
    // The three lowest incomplete work order numbers. finish() releases the query before the scans
    // begin.
    QSqlQuery toClose = db.exec(data::SqlStatement(
        u"SELECT WO_Number FROM WorkOrders WHERE NOT Completed ORDER BY WO_Number LIMIT 3"_s));
    QList<qint64> numbers;
    while (toClose.next())
        numbers << toClose.value(0).toLongLong();
    toClose.finish();
    for (qint64 each : std::as_const(numbers))
        test::scan(scans, u"%1"_s.arg(each, 10, 10, QChar(u'0')));
    test::scan(scans, u"0000099999"_s);
    savePicture(scans, u"frmCloseWO-session"_s);
    windows::closeAll();

    // The scanner's test page: a barcode of ten digits as the form prints them.
    const printwo::Barcode barcode(u"0123456789"_s);
    QVERIFY(barcode.isValid());
    // The label is never shown. grab() renders it as it is, sized to its picture by adjustSize().
    QLabel page;
    page.setPixmap(QPixmap::fromImage(barcode.toImage(0.02, 0.6, 96)));
    page.adjustSize();
    savePicture(&page, u"scanner-test"_s);
}

void TestManual::manualButton()
{
    auto *menu = windows::show<MainMenu>();
    // The accelerator is on the "u", so Alt+U presses the button.
    QCOMPARE(menu->cmdManual->text(), u"Man&ual"_s);
    QVERIFY(test::click(menu, u"cmdManual"_s));
    auto *manual = windows::loaded<ui::ManualWindow>();
    QVERIFY(manual && manual->isVisible());
    QCOMPARE(manual->currentPage(), sourceBook().pageOfWindow(u"frmMain"_s));
    // The menu stays: the manual is read beside it.
    QVERIFY(menu->isVisible());
}

void TestManual::manualWindowFindsItsWay()
{
    // A window without a page falls back to the contents page.
    auto *manual = ui::ManualWindow::openFor(u"no such window"_s);
    QCOMPARE(manual->currentPage(), u"contents.md"_s);
    // The contents list has one entry for each page of the built-in book.
    QCOMPARE(manual->lstContents->count(), manual::ManualBook::builtIn().pages().size());
    QVERIFY(!manual->cmdBack->isEnabled());

    // A link between pages, as a click on it follows it: Markdown shown as text.
    manual->txtManual->setSource(QUrl(u"complaint-list.md"_s));
    QCOMPARE(manual->currentPage(), u"complaint-list.md"_s);
    const QString shownText = manual->txtManual->toPlainText();
    QVERIFY2(shownText.startsWith(u"Finding complaints"_s), qPrintable(shownText.left(80)));
    // Bold marks in the shown text would mean the Markdown was shown raw instead of rendered.
    QVERIFY(!shownText.contains(u"**"_s));
    QVERIFY(manual->lstContents->currentItem());
    QCOMPARE(manual->lstContents->currentItem()->text(), u"Finding complaints"_s);

    // Back and Forward, as in a browser.
    QVERIFY(manual->cmdBack->isEnabled());
    QTest::mouseClick(manual->cmdBack, Qt::LeftButton);
    QCOMPARE(manual->currentPage(), u"contents.md"_s);
    QTest::mouseClick(manual->cmdForward, Qt::LeftButton);
    QCOMPARE(manual->currentPage(), u"complaint-list.md"_s);

    // A page from the contents list, then a word found on it.
    QListWidgetItem *pelo =
        manual->lstContents->findItems(u"The tree inventory (PELO)"_s, Qt::MatchExactly).value(0);
    QVERIFY(pelo);
    // Clicks the middle of the item's rectangle on the list's viewport, as a real mouse click
    // would.
    QTest::mouseClick(manual->lstContents->viewport(), Qt::LeftButton, {},
                      manual->lstContents->visualItemRect(pelo).center());
    QCOMPARE(manual->currentPage(), u"pelo.md"_s);
    manual->txtFind->setFocus();
    test::typeText(manual->txtFind, u"inventory"_s);
    QTest::keyClick(manual->txtFind, Qt::Key_Return);
    // The match is compared in lower case, so a capitalized "Inventory" on the page also passes.
    QCOMPARE(manual->txtManual->textCursor().selectedText().toLower(), u"inventory"_s);

    // Escape closes it.
    QTest::keyClick(manual, Qt::Key_Escape);
    // The wait retries because the window may be unloaded only after the key event has been
    // handled.
    QTRY_VERIFY(!windows::loaded<ui::ManualWindow>());
}

void TestManual::messageTableHoldsEveryMessage()
{
    // Whitespace is collapsed so a message that wraps over lines of the table still matches its
    // piece, which was simplified the same way.
    const QString table = readAll(manualDir() + u"/messages.md"_s).simplified();
    QVERIFY(!table.isEmpty());
    // Markdown table cells escape "|" as "\|". The escape is undone so pieces containing a pipe
    // match.
    const QString readable = QString(table).replace(u"\\|"_s, u"|"_s);
    const QList<SourceMessage> messages = messagesInSources();
    // Fewer than 51 messages would mean the scan found next to nothing, and the check below would
    // pass with nothing checked.
    QVERIFY(messages.size() > 50);
    QStringList missing;
    for (const SourceMessage &message : messages) {
        for (const QString &piece : message.pieces) {
            if (!readable.contains(piece))
                missing << message.where + u": "_s + piece;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(u"not in messages.md:\n"_s + missing.join(u"\n"_s)));
}

void TestManual::manualAsPdf()
{
    const QString pdf = fixture.data().path() + u"/manual.pdf"_s;
    // The PDF is made by the admin tool run as a separate process. A nonzero exit fails the test
    // and shows its error output.
    const test::AdminRun run = test::runAdmin({u"manual"_s, u"--pdf"_s, pdf});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList pages = test::pdfPages(pdf);
    const manual::ManualBook book = manual::ManualBook::builtIn();
    // Besides one sheet or more per page, the PDF has at least a title sheet and a contents sheet.
    QVERIFY(pages.size() > book.pages().size() + 1);
    QVERIFY(pages.at(0).contains(u"KORVA Manual"_s));
    QVERIFY(pages.at(1).contains(u"Contents"_s));
    // Each page starts a sheet of its own, the one the contents give for it.
    static const QRegularExpression entry(u"^\\s*(.+?)\\s+(\\d+)\\s*$"_s);
    int checked = 0;
    for (const QString &line : pages.at(1).split(u'\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch() || line.contains(u"KORVA Manual"_s))
            continue;
        const int sheet = match.captured(2).toInt();
        // Sheets 1 and 2 are the title and the contents, so a page cannot start before sheet 3.
        QVERIFY2(sheet >= 3 && sheet <= pages.size(), qPrintable(line));
        QVERIFY2(pages.at(sheet - 1).simplified().contains(match.captured(1).simplified()),
                 qPrintable(line));
        ++checked;
    }
    // Lines that do not parse are skipped, so at least half the pages must be matched: with 20
    // pages, 10 contents lines must check out.
    QVERIFY2(checked >= book.pages().size() / 2, qPrintable(pages.at(1)));
}

QTEST_MAIN(TestManual)
#include "tst_manual.moc"

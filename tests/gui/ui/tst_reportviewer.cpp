// The viewer window shared by every printable document: building on the
// timer, saving as PDF with its questions and messages, the resize rules,
// closing back to the opener, and the preview surface's paging, zoom and
// printing.
#include "printwo/workorderprintwindow.h"
#include "reports/complaintreportwindow.h"
#include "reports/streetsummarywindow.h"
#include "reports/workorderreportwindow.h"
#include "testsupport.h"
#include "ui/previewsurface.h"
#include "ui/reportviewer.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

reports::PreviewSurface *surfaceOf(ReportViewer *viewer)
{
    return test::control<reports::PreviewSurface>(viewer, u"VSPrinter1"_s);
}

// The viewer's timer fires: the document is built now.
void buildNow(ReportViewer *viewer)
{
    test::fire(test::control<QTimer>(viewer, u"Timer1"_s));
}

// A viewer that builds a small document of a few numbered pages.
class SampleViewer : public ReportViewer
{
public:
    SampleViewer()
    {
        setObjectName(u"SampleViewer"_s);
        setWindowTitle(u"Sample Report"_s);
    }

    static inline int pages = 3;
    static inline bool nothingToReport = false;
    static inline int builds = 0;
    static inline int returns = 0;
    static inline ui::MousePointer pointerWhileBuilding = ui::MousePointer::Default;

    static void reset()
    {
        pages = 3;
        nothingToReport = false;
        builds = 0;
        returns = 0;
        pointerWhileBuilding = ui::MousePointer::Default;
    }

protected:
    bool buildDocument(reports::Document &doc) override
    {
        ++builds;
        pointerWhileBuilding = ui::mousePointer();
        if (nothingToReport) {
            ui::msgBox(u"There are NO Streets matching the selection criteria"_s, u"No Data"_s,
                       ui::Buttons::Ok, ui::Icon::Information);
            return false;
        }
        doc.setMarginLeft(u"1.0in"_s);
        doc.setFont(u"Arial"_s, 10);
        doc.startDoc();
        doc.setFooter(u"Printed : 11-Mar-26||Page %d"_s);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                doc.newPage();
            doc.text(u"Sample page %1\r\n"_s.arg(page));
        }
        doc.endDoc();
        return true;
    }

    void showReturningWindow() override { ++returns; }
};

QString pdfText(const QString &path)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestReportViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void loadsWorkingUntilBuilt();
    void builderWithNothingToReportCloses();
    void closingShowsReturningWindow();

    void saveAsPdfStops_data();
    void saveAsPdfStops();
    void saveAsPdfCreates();
    void saveAsPdfOverwrite_data();
    void saveAsPdfOverwrite();
    void saveAsPdfError();
    void pdfNames_data();
    void pdfNames();
    void pdfFolderDocumentsThenLastUsed();
    void typedNameGetsLowerCaseExtension_data();
    void typedNameGetsLowerCaseExtension();
    void escapeCloses();

    void resizeRules_data();
    void resizeRules();
    void minimisedLayoutUnchanged();

    void surfacePagingAndZoom();
    void printingShowsProgressAndCancels();

private:
    // The user's home for this run: the remembered folder and Documents
    // live here, never in the real home.
    QTemporaryDir m_home;
    QByteArray m_realHome;
    QString documents() const { return m_home.filePath(u"Documents"_s); }

    // A viewer on screen with its document built.
    SampleViewer *builtViewer()
    {
        auto *viewer = windows::show<SampleViewer>();
        buildNow(viewer);
        return viewer;
    }

    // "&Save as a PDF " pressed, the file dialog answered with the path and
    // the boxes after it with the answers; false when the button could not
    // be pressed.
    static bool saveAsPdf(SampleViewer *viewer, const QString &path,
                          const QList<ui::Answer> &answers = {})
    {
        ui::script::queueFile(path);
        for (ui::Answer answer : answers)
            ui::script::queueAnswer(answer);
        return test::click(viewer, u"cmdPDF"_s);
    }
};

void TestReportViewer::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_realHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
}

void TestReportViewer::cleanupTestCase()
{
    qputenv("HOME", m_realHome);
}

void TestReportViewer::init()
{
    SampleViewer::reset();
    // Every case starts as a user who never saved a PDF, with a Documents folder.
    QSettings(u"KORVA"_s, u"KORVA"_s).clear();
    QVERIFY(QDir().mkpath(documents()));
}

void TestReportViewer::loadsWorkingUntilBuilt()
{
    test::Fixture fixture;
    auto *viewer = windows::show<SampleViewer>();
    QVERIFY(viewer->isVisible());
    auto *working = test::control<QLabel>(viewer, u"Label1"_s);
    auto *pdfButton = test::control<QPushButton>(viewer, u"cmdPDF"_s);
    auto *exitButton = test::control<QPushButton>(viewer, u"cmdExit"_s);
    auto *timer = test::control<QTimer>(viewer, u"Timer1"_s);
    QVERIFY(working && pdfButton && exitButton && timer);
    QCOMPARE(working->text(), u"Working ......................."_s);
    QVERIFY(working->isVisible());
    QVERIFY(working->font().bold());
    QCOMPARE(working->font().pointSize(), 18);
    QCOMPARE(working->font().families().value(0), u"MS Sans Serif"_s);
    QVERIFY(!surfaceOf(viewer)->isVisible());
    QVERIFY(!pdfButton->isVisible());
    QCOMPARE(pdfButton->text(), u"&Save as a PDF "_s);
    QCOMPARE(exitButton->text(), u"E&xit"_s);
    QVERIFY(exitButton->isVisible());
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000);
    QCOMPARE(SampleViewer::builds, 0);
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);

    buildNow(viewer); // one second later
    QVERIFY(!timer->isActive());
    QCOMPARE(SampleViewer::builds, 1);
    QCOMPARE(SampleViewer::pointerWhileBuilding, ui::MousePointer::Hourglass);
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
    QVERIFY(surfaceOf(viewer)->isVisible());
    QVERIFY(pdfButton->isVisible());
    QCOMPARE(surfaceOf(viewer)->pageCount(), 3);
    QCOMPARE(surfaceOf(viewer)->currentPage(), 1);
    // The surface covers the label.
    QVERIFY(surfaceOf(viewer)->geometry().contains(working->geometry()));
}

void TestReportViewer::builderWithNothingToReportCloses()
{
    test::Fixture fixture;
    test::ScriptedDialogs dialogs;
    SampleViewer::nothingToReport = true;
    auto *viewer = windows::show<SampleViewer>();
    ui::script::queueAnswer(ui::Answer::Ok);
    buildNow(viewer);
    QCOMPARE(ui::script::last().title, u"No Data"_s);
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
    QTRY_VERIFY(!windows::loaded<SampleViewer>());
    QCOMPARE(SampleViewer::returns, 1);
    KORVA_VERIFY_DIALOGS(dialogs);
}

void TestReportViewer::closingShowsReturningWindow()
{
    test::Fixture fixture;
    auto *viewer = builtViewer();
    QVERIFY(test::click(viewer, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<SampleViewer>());
    QCOMPARE(SampleViewer::returns, 1);

    // The window's close box does the same.
    viewer = builtViewer();
    QVERIFY(viewer->close());
    QTRY_VERIFY(!windows::loaded<SampleViewer>());
    QCOMPARE(SampleViewer::returns, 2);
}

void TestReportViewer::saveAsPdfStops_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancelled") << QString();
    QTest::newRow("blanks") << u"   "_s;
    QTest::newRow("pattern left as offered") << u"*.pdf"_s;
    QTest::newRow("pattern in capitals") << u"*.PDF"_s;
    QTest::newRow("pattern with its folder") << u"%1/*.Pdf"_s;
}

void TestReportViewer::saveAsPdfStops()
{
    QFETCH(QString, answer);
    test::Fixture fixture;
    test::ScriptedDialogs dialogs;
    auto *viewer = builtViewer();
    QVERIFY(saveAsPdf(viewer, answer.replace(u"%1"_s, fixture.data().path())));

    // Only the file dialog, with its settings; nothing written.
    QCOMPARE(ui::script::shown().size(), 1);
    const auto dialog = ui::script::last();
    QCOMPARE(dialog.kind, ui::script::Kind::SaveFile);
    QCOMPARE(dialog.file.title, u"Where do you want to place the PDF file?"_s);
    QCOMPARE(dialog.file.directory, documents());
    QCOMPARE(dialog.file.fileName, u"Sample Report 2026-03-11.pdf"_s);
    QCOMPARE(dialog.file.filter, u"PDF Files(*.pdf)"_s);
    QCOMPARE(dialog.file.defaultSuffix, u"pdf"_s);
    QVERIFY(QDir(fixture.data().path()).entryList({u"*.pdf"_s, u"*.PDF"_s}).isEmpty());
    QVERIFY(viewer->isVisible());
    KORVA_VERIFY_DIALOGS(dialogs);
}

void TestReportViewer::saveAsPdfCreates()
{
    test::Fixture fixture;
    test::ScriptedDialogs dialogs;
    auto *viewer = builtViewer();
    const QString path = fixture.data().path() + u"/Street summary.pdf"_s;
    QVERIFY(saveAsPdf(viewer, path, {ui::Answer::Ok}));

    KORVA_COMPARE_BOX(ui::script::last(), u"PDF File Created"_s, path + u" created!"_s,
                      ui::Icon::Information, ui::Buttons::Ok);
    QVERIFY(QFile::exists(path));
    if (!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) {
        const QString text = pdfText(path);
        QVERIFY(text.contains(u"Sample page 1"_s));
        QVERIFY(text.contains(u"Page 3"_s));
    }
    QVERIFY(viewer->isVisible());
    KORVA_VERIFY_DIALOGS(dialogs);
}

void TestReportViewer::saveAsPdfOverwrite_data()
{
    QTest::addColumn<ui::Answer>("answer");
    QTest::newRow("No keeps the file") << ui::Answer::No;
    QTest::newRow("Yes replaces it") << ui::Answer::Yes;
}

void TestReportViewer::saveAsPdfOverwrite()
{
    QFETCH(ui::Answer, answer);
    test::Fixture fixture;
    test::ScriptedDialogs dialogs;
    auto *viewer = builtViewer();
    const QString path = fixture.data().path() + u"/report.pdf"_s;
    const QByteArray old = "an older report";
    writeFile(path, old);

    QList<ui::Answer> answers{answer};
    if (answer == ui::Answer::Yes)
        answers << ui::Answer::Ok;
    QVERIFY(saveAsPdf(viewer, path, answers));

    const auto shown = ui::script::shown();
    QVERIFY(shown.size() >= 2);
    KORVA_COMPARE_BOX(shown.at(1), u"Overwrite File?"_s, path + u" already exists! Overwrite it?"_s,
                      ui::Icon::Exclamation, ui::Buttons::YesNo, ui::Answer::No);
    if (answer == ui::Answer::No) {
        QCOMPARE(shown.size(), 2);
        QCOMPARE(readAll(path), old);
    } else {
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(2).title, u"PDF File Created"_s);
        QVERIFY(readAll(path).startsWith("%PDF"));
    }
    KORVA_VERIFY_DIALOGS(dialogs);
}

void TestReportViewer::saveAsPdfError()
{
    test::Fixture fixture;
    test::ScriptedDialogs dialogs;
    auto *viewer = builtViewer();
    const QString path = fixture.data().path() + u"/no such folder/report.pdf"_s;
    QVERIFY(saveAsPdf(viewer, path, {ui::Answer::Ok}));

    // What happened to which file, and why, in words: no error number.
    KORVA_COMPARE_BOX(
        ui::script::last(), u"Error"_s,
        u"The PDF file %1 could not be written: the folder %2 does not exist."_s.arg(
            QDir::toNativeSeparators(path), QDir::toNativeSeparators(QFileInfo(path).path())),
        ui::Icon::Exclamation);
    QCOMPARE(ui::mousePointer(), ui::MousePointer::Default);
    // The window and its document stay; saving again elsewhere works.
    QVERIFY(viewer->isVisible());
    QVERIFY(surfaceOf(viewer)->isVisible());
    QCOMPARE(surfaceOf(viewer)->pageCount(), 3);
    const QString good = fixture.data().path() + u"/report.pdf"_s;
    ui::script::queueFile(good);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(viewer, u"cmdPDF"_s));
    QCOMPARE(ui::script::last().title, u"PDF File Created"_s);
    QVERIFY(QFile::exists(good));
    KORVA_VERIFY_DIALOGS(dialogs);
}

void TestReportViewer::pdfNames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<int>>("workOrders");
    QTest::addColumn<QString>("name");
    const QList<int> none;
    QTest::newRow("complaint report") << u"complaints"_s << none << u"Complaints 2026-03-11"_s;
    QTest::newRow("work order report") << u"work orders"_s << none << u"Work Orders 2026-03-11"_s;
    QTest::newRow("street summary") << u"streets"_s << none << u"Street Summary 2026-03-11"_s;
    QTest::newRow("one work order") << u"print"_s << QList<int>{351} << u"Work Order 351"_s;
    QTest::newRow("a run of work orders")
        << u"print"_s << QList<int>{351, 352, 353, 354, 355, 356, 357, 358, 359, 360}
        << u"Work Orders 351-360"_s;
    QTest::newRow("a run chosen out of order")
        << u"print"_s << QList<int>{12, 10, 11} << u"Work Orders 10-12"_s;
    QTest::newRow("scattered work orders")
        << u"print"_s << QList<int>{351, 355, 360} << u"Work Orders 2026-03-11"_s;
    QTest::newRow("one chosen twice")
        << u"print"_s << QList<int>{7, 8, 8} << u"Work Orders 2026-03-11"_s;
}

void TestReportViewer::pdfNames()
{
    QFETCH(QString, window);
    QFETCH(QList<int>, workOrders);
    QFETCH(QString, name);
    test::Fixture fixture;
    std::unique_ptr<ReportViewer> viewer;
    if (window == u"complaints")
        viewer = std::make_unique<ComplaintReportWindow>();
    else if (window == u"work orders")
        viewer = std::make_unique<WorkOrderReportWindow>();
    else if (window == u"streets")
        viewer = std::make_unique<StreetSummaryWindow>();
    else {
        auto print = std::make_unique<WorkOrderPrintWindow>();
        // What the window was handed, without building anything.
        print->print(workOrders, nullptr);
        test::control<QTimer>(print.get(), u"Timer1"_s)->stop();
        viewer = std::move(print);
    }
    QCOMPARE(viewer->pdfName(), name);
}

void TestReportViewer::pdfFolderDocumentsThenLastUsed()
{
    test::Fixture fixture;
    test::ScriptedDialogs dialogs;
    auto *viewer = builtViewer();

    // First the user's Documents folder.
    const QString elsewhere = fixture.data().path() + u"/Reports for the board"_s;
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(saveAsPdf(viewer, elsewhere + u"/March.pdf"_s, {ui::Answer::Ok}));
    QCOMPARE(ui::script::shown().first().file.directory, documents());
    QVERIFY(QFile::exists(elsewhere + u"/March.pdf"_s));

    // Then where the last PDF went, also in a later window.
    QVERIFY(test::click(viewer, u"cmdExit"_s));
    QTRY_VERIFY(!windows::loaded<SampleViewer>());
    ui::script::clear();
    viewer = builtViewer();
    QVERIFY(saveAsPdf(viewer, QString()));
    QCOMPARE(ui::script::last().file.directory, elsewhere);

    // A remembered folder that has gone gives way to Documents again.
    QVERIFY(QDir(elsewhere).removeRecursively());
    QVERIFY(saveAsPdf(viewer, QString()));
    QCOMPARE(ui::script::last().file.directory, documents());
    KORVA_VERIFY_DIALOGS(dialogs);
}

void TestReportViewer::typedNameGetsLowerCaseExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << u"March"_s << u"March.pdf"_s;
    QTest::newRow("a dot in the name") << u"Streets v2.final"_s << u"Streets v2.final.pdf"_s;
    QTest::newRow("lower case kept") << u"March.pdf"_s << u"March.pdf"_s;
    QTest::newRow("capitals kept") << u"March.PDF"_s << u"March.PDF"_s;
}

void TestReportViewer::typedNameGetsLowerCaseExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    test::Fixture fixture;
    test::ScriptedDialogs dialogs;
    auto *viewer = builtViewer();
    const QString folder = fixture.data().path();
    QVERIFY(saveAsPdf(viewer, folder + u'/' + typed, {ui::Answer::Ok}));

    QCOMPARE(ui::script::last().text, folder + u'/' + written + u" created!"_s);
    QCOMPARE(QDir(folder).entryList({u"*.pdf"_s, u"*.PDF"_s, u"March"_s}, QDir::Files),
             QStringList{written});
    QVERIFY(readAll(folder + u'/' + written).startsWith("%PDF"));
    KORVA_VERIFY_DIALOGS(dialogs);
}

void TestReportViewer::escapeCloses()
{
    test::Fixture fixture;
    auto *viewer = builtViewer();
    // Wherever the focus is in the preview.
    test::control<QSpinBox>(viewer, u"txtPage"_s)->setFocus();
    QTest::keyClick(test::control<QSpinBox>(viewer, u"txtPage"_s), Qt::Key_Escape);
    QTRY_VERIFY(!windows::loaded<SampleViewer>());
    QCOMPARE(SampleViewer::returns, 1);
}

void TestReportViewer::resizeRules_data()
{
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected"); // in twips
    QTest::newRow("shrunk to 100 by 100") << QSize(100, 100) << QSize(9930, 7800);
    QTest::newRow("narrow is raised past the limit")
        << QSize(9000 / 15, 9000 / 15) << QSize(9930, 9000);
    QTest::newRow("just wide enough stays") << QSize(9360 / 15, 9000 / 15) << QSize(9360, 9000);
    QTest::newRow("low is raised") << QSize(12000 / 15, 6000 / 15) << QSize(12000, 7800);
    QTest::newRow("large stays") << QSize(15000 / 15, 12000 / 15) << QSize(15000, 12000);
}

void TestReportViewer::resizeRules()
{
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    test::Fixture fixture;
    auto *viewer = builtViewer();
    // The rules speak of the whole window, its frame included.
    const QSize frame = viewer->frameGeometry().size() - viewer->size();
    viewer->resize(requested - frame);
    const QSize pixels(ui::twips(expected.width()), ui::twips(expected.height()));
    QTRY_COMPARE(viewer->frameGeometry().size(), pixels);

    const QRect surface = surfaceOf(viewer)->geometry();
    QCOMPARE(surface.height(), pixels.height() - ui::twips(1875));
    QCOMPARE(surface.width(), pixels.width() - ui::twips(1140));
    // The buttons sit under the right end of the surface, 2250 twips apart.
    const QRect exit = test::control<QPushButton>(viewer, u"cmdExit"_s)->geometry();
    const QRect pdf = test::control<QPushButton>(viewer, u"cmdPDF"_s)->geometry();
    QCOMPARE(exit.left() + exit.width(), surface.left() + surface.width());
    QCOMPARE(exit.top(), surface.top() + surface.height() + ui::twips(200));
    QCOMPARE(pdf.left(), exit.left() - ui::twips(2250));
    QCOMPARE(pdf.top(), exit.top());
    QVERIFY(exit.bottom() < viewer->height());
    QVERIFY(pdf.right() < exit.left());
}

void TestReportViewer::minimisedLayoutUnchanged()
{
    test::Fixture fixture;
    auto *viewer = builtViewer();
    viewer->resize(ui::twips(12000), ui::twips(9000));
    QTRY_COMPARE(viewer->width(), ui::twips(12000));
    QCoreApplication::processEvents();
    const QRect surface = surfaceOf(viewer)->geometry();
    const QRect exit = test::control<QPushButton>(viewer, u"cmdExit"_s)->geometry();
    viewer->setWindowState(Qt::WindowMinimized);
    QVERIFY(viewer->isMinimized());
    viewer->resize(100, 100);
    QCoreApplication::processEvents();
    QCOMPARE(surfaceOf(viewer)->geometry(), surface);
    QCOMPARE(test::control<QPushButton>(viewer, u"cmdExit"_s)->geometry(), exit);
}

void TestReportViewer::surfacePagingAndZoom()
{
    test::Fixture fixture;
    SampleViewer::pages = 5;
    auto *viewer = builtViewer();
    auto *surface = surfaceOf(viewer);
    QCOMPARE(test::control<QLabel>(surface, u"lblPageCount"_s)->text().trimmed(), u"of 5"_s);
    QVERIFY(!test::control<QToolButton>(surface, u"cmdPrevious"_s)->isEnabled());
    QTest::mouseClick(test::control<QToolButton>(surface, u"cmdNext"_s), Qt::LeftButton);
    QCOMPARE(surface->currentPage(), 2);
    QCOMPARE(test::control<QSpinBox>(surface, u"txtPage"_s)->value(), 2);
    QTest::mouseClick(test::control<QToolButton>(surface, u"cmdLast"_s), Qt::LeftButton);
    QCOMPARE(surface->currentPage(), 5);
    QVERIFY(!test::control<QToolButton>(surface, u"cmdNext"_s)->isEnabled());
    test::control<QSpinBox>(surface, u"txtPage"_s)->setValue(3);
    QCOMPARE(surface->currentPage(), 3);
    QTest::mouseClick(test::control<QToolButton>(surface, u"cmdFirst"_s), Qt::LeftButton);
    QCOMPARE(surface->currentPage(), 1);

    // The zoom menu's entries, in the order of Zoom.
    const QList<QAction *> zoomActions = test::control<QMenu>(surface, u"mnuZoom"_s)->actions();
    QStringList captions;
    for (QAction *action : zoomActions)
        captions << action->text();
    QCOMPARE(captions.join(u'|'), u"Whole &Page|Page &Width|&Two Pages|Thumb&nail"_s);
    using Zoom = reports::PreviewSurface::Zoom;
    for (Zoom zoom : {Zoom::WholePage, Zoom::TwoPages, Zoom::Thumbnail, Zoom::PageWidth}) {
        zoomActions.at(int(zoom))->trigger();
        QCOMPARE(surface->zoom(), zoom);
        QVERIFY(zoomActions.at(int(zoom))->isChecked());
        // Every zoom paints without trouble.
        QVERIFY(!surface->grab().isNull());
    }
}

void TestReportViewer::printingShowsProgressAndCancels()
{
    test::Fixture fixture;
    SampleViewer::pages = 4;
    auto *viewer = builtViewer();
    auto *surface = surfaceOf(viewer);

    const QString path = fixture.data().path() + u"/printed.pdf"_s;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(surface->printTo(printer));
    if (!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QCOMPARE(pdfText(path).count(u'\f'), 4);

    // Cancel pressed while the first page prints.
    QString title;
    QString label;
    QString cancel;
    QTimer::singleShot(0, surface, [&] {
        auto *box = surface->findChild<QProgressDialog *>(u"PrintingProgress"_s);
        QVERIFY(box);
        title = box->windowTitle();
        label = box->labelText();
        for (auto *button : box->findChildren<QPushButton *>())
            cancel = button->text();
        box->cancel();
    });
    QPrinter second(QPrinter::HighResolution);
    second.setOutputFormat(QPrinter::PdfFormat);
    second.setOutputFileName(fixture.data().path() + u"/cancelled.pdf"_s);
    QVERIFY(!surface->printTo(second));
    QCOMPARE(title, u"Printing..."_s);
    QVERIFY2(label.startsWith(u"Now printing Page 1 of\nSample Report\non the "_s),
             qPrintable(label));
    QCOMPARE(cancel, u"Cancel"_s);
}

QTEST_MAIN(TestReportViewer)
#include "tst_reportviewer.moc"

// The reports and the blank forms without windows: the built korva-admin run
// as a scheduled job or a script runs it, checked through its exit code, what
// it prints, and the text of the PDF files it writes.
#include "mediasupport.h"
#include "reportsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

using test::runAdmin;

// The text of a PDF with runs of blanks made one (the reader spaces words by
// their positions).
QString pdfText(const QString &path)
{
    // Pages are joined with a form feed, but simplified() treats the form feed as whitespace too,
    // so each page break ends up as one blank and a phrase split across two pages can still match.
    return test::pdfPages(path).join(u"\f"_s).simplified();
}

// A small town: three streets, complaints and work orders of this winter.
void fillTown(const test::DataFolder &data)
{
    // These three names are the street list: ELM ST gets only a work order, O'BRIEN WAY carries an
    // apostrophe into the queries, and the refusals reject BROADWAY because it is not among them.
    data.addStreets({u"ELM ST"_s, u"MAIN ST"_s, u"O'BRIEN WAY"_s});
    // Each updated when it came in.
    const auto complaint = [&data](const QString &street, const QString &number,
                                   const QString &date, const QString &status,
                                   const QString &description) {
        // LastUpDated is set to the complaint date, so --date-field created and --date-field
        // updated select the same rows here.
        test::addReportComplaint(data, street, number, date, status,
                                 {{u"Description"_s, description}, {u"LastUpDated"_s, date}});
    };
    // The complaints are status 0 on Feb 3, status 3 on Mar 10 at 16:45 and status 1 on Feb 20.
    // The Mar 10 one falls inside kRange only if the whole end day is counted.
    complaint(u"MAIN ST"_s, u"12"_s, u"2026-02-03 09:15:00"_s, u"0"_s,
              u"Dead oak over the sidewalk"_s);
    complaint(u"MAIN ST"_s, u"40"_s, u"2026-03-10 16:45:00"_s, u"3"_s, u"Roots lifting the curb"_s);
    complaint(u"O'BRIEN WAY"_s, u"7"_s, u"2026-02-20 11:00:00"_s, u"1"_s, u"Private maple"_s);
    // Crew 4, all of them from complaint 1.
    const auto workOrder = [&data](const QString &street, const QString &number,
                                   const QString &priority, const QString &start, bool completed) {
        // Every work order gets crew 4 and complaint number 1, so rows differ only in street,
        // number, priority, start and completion.
        test::addReportWorkOrder(data, street, number, start, priority, completed,
                                 {{u"CrewCode"_s, 4}, {u"ComplaintNumber"_s, u"1"_s}});
    };
    // MAIN ST 12 is priority 1 and completed. MAIN ST 40 is priority 2, open and started on the
    // range's last day. ELM ST 3 is priority 2 and open. The work order rows and the street
    // summary counts rest on these three.
    workOrder(u"MAIN ST"_s, u"12"_s, u"1"_s, u"2026-02-10 00:00:00"_s, true);
    workOrder(u"MAIN ST"_s, u"40"_s, u"2"_s, u"2026-03-10 00:00:00"_s, false);
    workOrder(u"ELM ST"_s, u"3"_s, u"2"_s, u"2026-02-14 00:00:00"_s, false);
}

// Appended last to the report command lines. The range runs from Jan 1 to Mar 10, the day of the
// latest complaint and of one work order start.
const QStringList kRange = {u"--from"_s, u"2026-01-01"_s, u"--to"_s, u"2026-03-10"_s};

} // namespace

// Each case runs the built korva-admin through runAdmin and checks its exit code, standard output,
// standard error and the PDF text. Exit 0 means written, 1 a refused or failed report, and 2 a
// usage error.
class TestReportAdmin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpListsEveryOption();
    void complaintReport();
    void workOrderReport_data();
    void workOrderReport();
    void streetSummary();
    void refusals_data();
    void refusals();
    void usageErrors_data();
    void usageErrors();
    void fileThatCannotBeWritten_data();
    void fileThatCannotBeWritten();

    void blankForms();
    void blankFormsBesideTheProgram();
};

// Each option with its argument pattern, and each report name, must appear somewhere in the report
// help. The top-level help must name both the report and the blank-forms commands.
void TestReportAdmin::helpListsEveryOption()
{
    const test::AdminRun run = runAdmin({u"report"_s, u"--help"_s});
    QCOMPARE(run.exitCode, 0);
    for (const QString &option :
         {u"--pdf FILE"_s, u"--from YYYY-MM-DD"_s, u"--to YYYY-MM-DD"_s,
          u"--date-field created|updated"_s, u"--status all|open|needs-wo"_s, u"--completed"_s,
          u"--priority all|1|2|3"_s, u"--all-streets"_s, u"--street NAME"_s, u"--range LOW HIGH"_s,
          u"--sort"_s, u"complaints"_s, u"workorders"_s, u"street-summary"_s, u"--help"_s})
        QVERIFY2(run.out.contains(option), qPrintable(option));
    const test::AdminRun tool = runAdmin({u"--help"_s});
    QVERIFY(tool.out.contains(u"report"_s));
    QVERIFY(tool.out.contains(u"blank-forms"_s));
}

void TestReportAdmin::complaintReport()
{
    test::DataFolder data;
    fillTown(data);
    const QString pdf = data.path() + u"/complaints.pdf"_s;
    // The street is typed in lower case, yet the MAIN ST complaints are printed, so the street
    // match does not depend on letter case.
    const test::AdminRun run =
        runAdmin(QStringList{u"report"_s, u"complaints"_s, data.path(), u"--pdf"_s, pdf,
                             u"--street"_s, u"main st"_s, u"--sort"_s, u"date"_s} +
                 kRange);
    // A good run prints nothing on standard error and only the written PDF's path, in the
    // platform's separators, on standard output.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.trimmed(), QDir::toNativeSeparators(pdf));
    const QString text = pdfText(pdf);
    // The report's title has two blanks after each comma, which pdfText has already made one.
    // Dates print as MM/DD/YYYY.
    QVERIFY2(text.contains(u"Complaints for Selected Streets, ALL Status Codes, for dates from "
                           "01/01/2026 to 03/10/2026"_s),
             qPrintable(text));
    QVERIFY(text.contains(u"Sorted by Complaint Date (newest first)"_s));
    QVERIFY(text.contains(u"Complaint # Street Addr #"_s));
    // The end day counts in full, newest first.
    QVERIFY(text.indexOf(u"Roots lifting the curb"_s) <
            text.indexOf(u"Dead oak over the sidewalk"_s));
    // This check is needed because indexOf returns -1 for a missing text, which would make the
    // order check above pass on its own.
    QVERIFY(text.indexOf(u"Roots lifting the curb"_s) >= 0);
    // O'BRIEN WAY is another street, so its complaint is left out.
    QVERIFY(!text.contains(u"Private maple"_s));
    QVERIFY(text.contains(u"Printed : "_s));
    QVERIFY(text.contains(u"Page 1"_s));

    // A street name with an apostrophe, and a status filter.
    const test::AdminRun other = runAdmin(
        QStringList{u"report"_s, u"complaints"_s, data.path(), u"--pdf"_s, pdf, u"--street"_s,
                    u"O'BRIEN WAY"_s, u"--status"_s, u"all"_s, u"--date-field"_s, u"updated"_s} +
        kRange);
    QCOMPARE(other.exitCode, 0);
    QVERIFY(pdfText(pdf).contains(u"Private maple"_s));
}

// The columns are the extra options, the expected title, texts that must appear in the PDF, and
// texts that must not.
void TestReportAdmin::workOrderReport_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("left");
    // MAIN ST 12 is priority 1 and completed, so it stays out. ELM ST and MAIN ST 40 are the two
    // open priority 2 orders.
    QTest::newRow("all streets, medium priority")
        << QStringList{u"--all-streets"_s, u"--priority"_s, u"2"_s}
        << u"Work Orders for All Streets, Medium Priority,"_s
        << QStringList{u"ELM ST"_s, u"MAIN ST 40 2"_s} << QStringList{u"MAIN ST 12 1"_s};
    // With a street every priority is listed, although the title names one.
    QTest::newRow("street, priority ignored")
        << QStringList{u"--street"_s, u"MAIN ST"_s, u"--priority"_s, u"2"_s, u"--completed"_s}
        << u"Work Orders for Selected Streets, Medium Priority,"_s
        << QStringList{u"MAIN ST 12 1"_s, u"MAIN ST 40 2"_s, u"Yes"_s} << QStringList{u"ELM ST"_s};
    // The range 20 to 50 on MAIN ST keeps only number 40. Without --completed no row says Yes, and
    // --sort crew puts Sorted by Crew in the title.
    QTest::newRow("range, open only")
        << QStringList{u"--street"_s, u"MAIN ST"_s, u"--range"_s, u"20"_s,
                       u"50"_s,       u"--sort"_s,  u"crew"_s}
        << u"Work Orders for Selected Streets, ALL Priority Codes,"_s
        << QStringList{u"MAIN ST 40 2"_s, u"Sorted by Crew"_s}
        << QStringList{u"MAIN ST 12 1"_s, u"Yes"_s};
}

void TestReportAdmin::workOrderReport()
{
    QFETCH(QStringList, options);
    QFETCH(QString, title);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, left);
    test::DataFolder data;
    fillTown(data);
    const QString pdf = data.path() + u"/wo.pdf"_s;
    // The command is the fixed part, then the row's options, then kRange. The column heading line
    // is checked for every row.
    const test::AdminRun run = runAdmin(
        QStringList{u"report"_s, u"workorders"_s, data.path(), u"--pdf"_s, pdf} + options + kRange);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(title), qPrintable(text));
    QVERIFY(text.contains(u"WO # Street Addr # Priority Complaint# Crew Start Date Completed?"_s));
    for (const QString &expected : listed)
        QVERIFY2(text.contains(expected), qPrintable(expected));
    for (const QString &unexpected : left)
        QVERIFY2(!text.contains(unexpected), qPrintable(unexpected));
}

void TestReportAdmin::streetSummary()
{
    test::DataFolder data;
    fillTown(data);
    const QString pdf = data.path() + u"/summary.pdf"_s;
    // The end day counts whole, as in the other two reports: the complaint of
    // Mar 10 16:45 and the work order started Mar 10 are both in.
    const test::AdminRun run = runAdmin(
        QStringList{u"report"_s, u"street-summary"_s, data.path(), u"--pdf"_s, pdf} + kRange);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QString text = pdfText(pdf);
    // The summary title names both complaint dates and work order start dates, in the same
    // MM/DD/YYYY form.
    QVERIFY2(text.contains(u"Street Summary Report for Complaint dates/WO Start Dates from "
                           "01/01/2026 to 03/10/2026"_s),
             qPrintable(text));
    // The reader closes up the letter-spaced heading.
    QVERIFY(QString(text).remove(u' ').contains(u"COMPLAINTSWORKORDERS"_s));
    QVERIFY(text.contains(u"STREET NAME TOTAL NO CITY TREE TOTAL OPEN CLOSED"_s));
    // The columns are complaints, complaints with status 1, work orders, open and closed. ELM ST
    // has one open order. MAIN ST has complaints 12 and 40 (status 0 and 3) and orders 12 closed
    // and 40 open. O'BRIEN WAY has one status 1 complaint. Summed, that gives 3 1 3 2 1.
    QVERIFY(text.contains(u"ELM ST 0 0 1 1 0"_s));
    QVERIFY2(text.contains(u"MAIN ST 2 0 2 1 1"_s), qPrintable(text));
    QVERIFY(text.contains(u"O'BRIEN WAY 1 1 0 0 0"_s));
    QVERIFY(text.contains(u"Total for 3 Streets 3 1 3 2 1"_s));
}

void TestReportAdmin::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // ELM ST has a work order but no complaint.
    QTest::newRow("no complaints")
        << QStringList{u"complaints"_s, u"--street"_s, u"ELM ST"_s}
        << u"Report Cancelled: No Complaints Match the selected criteria"_s;
    // With no street option the selected street is empty, and no work order has an empty street.
    QTest::newRow("defaults: empty street")
        << QStringList{u"workorders"_s}
        << u"Report Cancelled: No Work Orders Match the selected criteria"_s;
    // Every record in fillTown is from 2026, so a 2020 range finds no street at all.
    QTest::newRow("no streets")
        << QStringList{u"street-summary"_s, u"--from"_s, u"2020-01-01"_s, u"--to"_s,
                       u"2020-12-31"_s}
        << u"No Data: There are NO Streets matching the selection criteria"_s;
    QTest::newRow("range without street")
        << QStringList{u"complaints"_s, u"--range"_s, u"1"_s, u"20"_s}
        << u"No Street Selected: Please Select a Street"_s;
    // BROADWAY is not among the streets fillTown adds.
    QTest::newRow("street not in the list")
        << QStringList{u"workorders"_s, u"--street"_s, u"BROADWAY"_s}
        << u"Report Error: You cannot report on a street which is not in your street list!"_s;
}

void TestReportAdmin::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    test::DataFolder data;
    fillTown(data);
    const QString pdf = data.path() + u"/report.pdf"_s;
    // The data folder goes right after the report name, before the row's options.
    arguments.insert(1, data.path());
    const test::AdminRun run =
        runAdmin(QStringList{u"report"_s} + arguments + QStringList{u"--pdf"_s, pdf});
    // A refusal exits 1, writes only to standard error behind the korva-admin report prefix, and
    // leaves no PDF behind.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err.trimmed(), u"korva-admin report: "_s + message);
    QVERIFY(!QFile::exists(pdf));
}

void TestReportAdmin::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::newRow("unknown report")
        << QStringList{u"crews"_s, u"F"_s, u"--pdf"_s, u"x.pdf"_s} << u"unknown report 'crews'"_s;
    QTest::newRow("no pdf") << QStringList{u"complaints"_s, u"F"_s} << u"missing --pdf FILE"_s;
    QTest::newRow("option of another report")
        << QStringList{u"complaints"_s, u"F"_s, u"--pdf"_s, u"x.pdf"_s, u"--priority"_s, u"1"_s}
        << u"--priority does not apply to the complaints report"_s;
    // Only YYYY-MM-DD is accepted. The MM/DD/YYYY form that the reports print is refused.
    QTest::newRow("bad date") << QStringList{u"street-summary"_s, u"F"_s,    u"--pdf"_s,
                                             u"x.pdf"_s,          u"--to"_s, u"03/10/2026"_s}
                              << u"dates are written YYYY-MM-DD"_s;
    QTest::newRow("range needs two values")
        << QStringList{u"workorders"_s, u"F"_s, u"--pdf"_s,   u"x.pdf"_s,
                       u"--street"_s,   u"X"_s, u"--range"_s, u"5"_s}
        << u"--range needs two values"_s;
    // --all-streets and --street exclude each other.
    QTest::newRow("all streets and a street")
        << QStringList{u"workorders"_s,    u"F"_s,        u"--pdf"_s, u"x.pdf"_s,
                       u"--all-streets"_s, u"--street"_s, u"X"_s}
        << u"--all-streets cannot go with --street"_s;
    // crew is a sort for work orders, not for complaints.
    QTest::newRow("bad sort") << QStringList{u"complaints"_s, u"F"_s,      u"--pdf"_s,
                                             u"x.pdf"_s,      u"--sort"_s, u"crew"_s}
                              << u"--sort is number, date or street"_s;
}

// Usage errors exit 2, unlike refusals and failed writes, which exit 1. The message also points
// the user to the report help.
void TestReportAdmin::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    const test::AdminRun run = runAdmin(QStringList{u"report"_s} + arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(problem), qPrintable(run.err));
    QVERIFY(run.err.contains(u"korva-admin report --help"_s));
}

void TestReportAdmin::fileThatCannotBeWritten_data()
{
    // In the arguments FOLDER is the data folder, PDF the file to write;
    // in the reason PDF and its folder PLACE.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem"); // what stands in the way of PDF
    QTest::addColumn<QString>("reason");

    // Four commands that write a PDF; manual takes no data folder. Each is combined below with
    // four obstacles, giving sixteen rows.
    const QStringList commands[] = {
        QStringList{u"report"_s, u"street-summary"_s, u"FOLDER"_s, u"--pdf"_s, u"PDF"_s} + kRange,
        {u"print-wo"_s, u"FOLDER"_s, u"1"_s, u"--pdf"_s, u"PDF"_s},
        {u"dashboard"_s, u"FOLDER"_s, u"--pdf"_s, u"PDF"_s},
        {u"manual"_s, u"--pdf"_s, u"PDF"_s},
    };
    for (const QStringList &command : commands) {
        // The command word names the rows, as in "print-wo, name of a folder".
        const QByteArray name = command.constFirst().toUtf8();
        QTest::addRow("%s, folder that cannot be written", name.constData())
            << command << u"read-only folder"_s << u"the folder PLACE is read-only."_s;
        QTest::addRow("%s, folder that does not exist", name.constData())
            << command << u"missing folder"_s << u"the folder PLACE does not exist."_s;
        QTest::addRow("%s, name of a folder", name.constData())
            << command << u"folder"_s << u"it is a folder, not a file name."_s;
        QTest::addRow("%s, file that is read-only", name.constData())
            << command << u"read-only file"_s << u"it is read-only."_s;
    }
}

// Every PDF the commands write says in words why it could not be written,
// naming the file, and gives no error number.
void TestReportAdmin::fileThatCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    QFETCH(QString, reason);
    test::DataFolder data;
    fillTown(data);
    // The PDF goes to its own temporary folder, so making that folder read-only leaves the data
    // folder writable.
    QTemporaryDir out;
    QString pdf = out.filePath(u"report.pdf"_s);
    // The medium is set only for the two read-only obstacles and stays alive until the run is
    // over.
    std::optional<test::ReadOnlyMedium> medium;
    if (problem == u"read-only folder") {
        medium.emplace(out.path());
        KORVA_REQUIRE_MEDIUM(*medium);
    } else if (problem == u"missing folder") {
        // The subfolder none is never created.
        pdf = out.filePath(u"none/report.pdf"_s);
    } else if (problem == u"folder") {
        // A folder takes the PDF's own name.
        QVERIFY(QDir(out.path()).mkdir(u"report.pdf"_s));
    } else {
        // For the read-only file, 11 bytes are written first. The size check at the end shows the
        // command left them unchanged.
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("last week's");
        old.close();
        medium.emplace(pdf);
        KORVA_REQUIRE_MEDIUM(*medium);
    }
    // The placeholders become real paths, FOLDER before PDF.
    arguments.replaceInStrings(u"FOLDER"_s, data.path());
    arguments.replaceInStrings(u"PDF"_s, pdf);
    // PLACE becomes the absolute folder of the PDF; in the missing-folder case that is the path
    // ending in none.
    reason.replace(u"PLACE"_s, QFileInfo(pdf).absolutePath());

    const test::AdminRun run = runAdmin(arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    const QString expected = u"The PDF file %1 could not be written: "_s.arg(pdf) + reason;
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    // The message explains the problem in words; no text such as "(error" followed by a number may
    // appear.
    QVERIFY2(!run.err.contains(u"(error"_s), qPrintable(run.err));
    // Each obstacle must be left as it was: the folder still a folder, the read-only file still 11
    // bytes, and in the other cases no file created.
    if (problem == u"folder")
        QVERIFY(QFileInfo(pdf).isDir());
    else if (problem == u"read-only file")
        QCOMPARE(QFile(pdf).size(), qint64(11));
    else
        QVERIFY(!QFileInfo::exists(pdf));
}

void TestReportAdmin::blankForms()
{
    test::DataFolder data(false);
    const QString folder = data.path() + u"/forms"_s;
    // blank-forms takes the target folder and writes both forms into it.
    const test::AdminRun run = runAdmin({u"blank-forms"_s, folder});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QString complaintForm = folder + u"/Blank_Complaint_Form.pdf"_s;
    const QString workOrderForm = folder + u"/Blank_WorkOrder_Form.pdf"_s;
    // Standard output lists the two written files, complaint form first, one per line.
    QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts),
             (QStringList{QDir::toNativeSeparators(complaintForm),
                          QDir::toNativeSeparators(workOrderForm)}));

    // Every field of the complaint editor.
    QCOMPARE(test::pdfPages(complaintForm).size(), 1);
    const QString complaintText = pdfText(complaintForm);
    for (const QString &field :
         {u"TREE COMPLAINT FORM"_s, u"Complaint Date"_s, u"Complaint Number"_s,
          u"Location of Damaged Tree (Street Name/#)"_s, u"Street Name"_s, u"House #"_s,
          u"Nearest Major Intersection"_s, u"Description of Damage/Problem"_s,
          u"Complainant(s) Contact Information"_s, u"Status"_s, u"0. Not Inspected"_s,
          u"5. Closed"_s, u"Inspection Date"_s, u"Local ID #"_s, u"Last Updated"_s, u"Notes"_s})
        QVERIFY2(complaintText.contains(field), qPrintable(field));

    // Every field of the printed work order, empty.
    QCOMPARE(test::pdfPages(workOrderForm).size(), 1);
    const QString workOrderText = pdfText(workOrderForm);
    for (const QString &field : {u"TREE WORK ORDER"_s,
                                 u"Check when All Items Completed"_s,
                                 u"WO #:"_s,
                                 u"Date Issued/Printed:"_s,
                                 u"Priority:"_s,
                                 u"Re: Complaint #"_s,
                                 u"Estimated Start Date :"_s,
                                 u"# Work Days :"_s,
                                 u"# Staff Needed :"_s,
                                 u"Estimated Time (days) :"_s,
                                 u"Actual Time :"_s,
                                 u"Location of Damaged Tree :"_s,
                                 u"Nearest Major Intersection :"_s,
                                 u"Assigned Crew :"_s,
                                 u"Chipper"_s,
                                 u"Overhead Electric Wire"_s,
                                 u"Other (See NOTE)"_s,
                                 u"Aerial Lift"_s,
                                 u"Prune"_s,
                                 u"Other2 (See NOTE)"_s,
                                 u"Cable/Brace"_s,
                                 u"Probable Matches for damaged tree in PELO"_s,
                                 u"NOTES/JOB DESCRIPTION"_s})
        QVERIFY2(workOrderText.contains(field), qPrintable(field));
    // The empty work order form prints no completion flag, so Yes never appears.
    QVERIFY(!workOrderText.contains(u"Yes"_s));
}

void TestReportAdmin::blankFormsBesideTheProgram()
{
    // The build writes them where the main menu's buttons look for them.
    const QString folder = qEnvironmentVariable("KORVA_PROGRAM_DIR");
    // KORVA_PROGRAM_DIR gives the program folder. Each form there must be larger than 1000 bytes
    // and have exactly one page.
    for (const QString &file : {u"Blank_Complaint_Form.pdf"_s, u"Blank_WorkOrder_Form.pdf"_s}) {
        const QString path = folder + u'/' + file;
        QVERIFY2(QFileInfo(path).size() > 1000, qPrintable(path));
        QCOMPARE(test::pdfPages(path).size(), 1);
    }
}

QTEST_MAIN(TestReportAdmin)
#include "tst_reportadmin.moc"

// Exports of complaints and work orders: the bytes of each format, the
// command line, and the lists' "Export..." button.
#include "complaints/complaintlist.h"
#include "complaintsupport.h"
#include "reports/complaintreport.h"
#include "reports/recordexport.h"
#include "reportsupport.h"
#include "ui/datagrid.h"
#include "workorders/workorderlist.h"
#include "workorders/workorderquery.h"
#include "workordersupport.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace korva;

namespace {

// One value that holds a comma, double quotes, a line feed and non-ASCII letters, so a single
// description tests CSV quoting, JSON escaping and UTF-8 in every format;
// commandOutMatchesStandardOutput reads it back after a round trip through a file.
const QString kTricky = u"Limb, \"big\" one\nover the road \u2014 \u00dclme caf\u00e9"_s;

// Three complaints and two work orders of 2026, in a zone whose offset
// changes between January and July.
void town(test::DataFolder &data)
{
    // ELM ST gets a work order but no complaint, which is what emptyListCannotExport needs to get
    // an empty complaint list.
    data.addStreets({u"ELM ST"_s, u"MAIN ST"_s, u"OAK AVE"_s});
    test::addCrews(data);
    // Expected as complaint 1 in every format: status "0" becomes an open "Not Inspected" request
    // in Open311, and Contact and LastUpdated are given so no column of its CSV row is empty.
    test::addReportComplaint(data, u"MAIN ST"_s, u"12"_s, u"2026-01-15 09:30:00"_s, u"0"_s,
                             {{u"Description"_s, kTricky},
                              {u"Contact"_s, u"Ann"_s},
                              {u"LastUpdated"_s, u"2026-01-16 14:00:00"_s}});
    // In July, so its Open311 times carry -04:00 instead of -05:00; with no Contact or
    // LastUpdated, those come out as empty CSV fields and JSON null, and status "5" becomes a
    // closed request.
    test::addReportComplaint(data, u"OAK AVE"_s, u"7"_s, u"2026-07-04 08:00:00"_s, u"5"_s,
                             {{u"Description"_s, u"Dead tree"_s}});
    // A midnight time, which the CSV and JSON expectations write as the date alone and Open311 as
    // T00:00:00-05:00; the CRLF inside the description must stay inside one quoted CSV field and
    // not end the record.
    test::addReportComplaint(
        data, u"MAIN ST"_s, u"30"_s, u"2026-02-01 00:00:00"_s, u"3"_s,
        {{u"Description"_s, u"Roots\r\nsidewalk"_s}, {u"LastUpdated"_s, u"2026-02-02 10:00:00"_s}});
    // The completed work order, tied to complaint 1 and crew 7; the Open311 expectation names crew
    // 7 as its agency and marks the order closed.
    test::addReportWorkOrder(data, u"MAIN ST"_s, u"12"_s, u"2026-01-20 00:00:00"_s, u"1"_s, true,
                             {{u"ComplaintNumber"_s, u"1"_s},
                              {u"CrewCode"_s, 7},
                              {u"Date_Closed"_s, u"2026-01-22 15:45:00"_s}});
    // Added without an address number, complaint or crew, so those come out empty or null, and its
    // Open311 address is the street alone.
    test::addWorkOrder(data, {{u"Street"_s, u"ELM ST"_s},
                              {u"Priority"_s, u"2"_s},
                              {u"StartDate"_s, u"2026-02-03 00:00:00"_s},
                              {u"Completed"_s, 0}});
}

// The whole year, every street, in number order: what the report of the
// same options lists.
data::SqlStatement yearStatement(reports::ExportKind kind)
{
    // AllStreets with no street named, so no row is left out by location.
    LocationChoice everywhere;
    everywhere.extent = AddressExtent::AllStreets;
    // Complaints take the report's own query; work orders need includeCompleted so that the
    // completed work order 1 is listed too. Both builders return something that is dereferenced
    // here to get the statement.
    if (kind == reports::ExportKind::Complaints) {
        complaints::ComplaintCriteria criteria;
        criteria.begin = QDate(2026, 1, 1);
        criteria.end = QDate(2026, 12, 31);
        criteria.location = everywhere;
        return *reports::complaintReportQuery(criteria);
    }
    workorders::WorkOrderCriteria criteria;
    criteria.includeCompleted = true;
    criteria.begin = QDate(2026, 1, 1);
    criteria.end = QDate(2026, 12, 31);
    criteria.location = everywhere;
    return *workorders::buildWorkOrderQuery(criteria);
}

// Writes into an in-memory buffer instead of a file. A failure is only logged, and the bytes
// written so far are still returned, so the caller's comparison is what fails and shows the
// difference.
QByteArray exported(test::DataFolder &data, reports::ExportKind kind, reports::ExportFormat format)
{
    data::Database korva = data.open();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    qint64 rows = -1;
    const data::Result result =
        reports::exportRecords(korva, yearStatement(kind), kind, format, buffer, &rows);
    if (!result)
        qWarning("export failed: %s", qPrintable(result.error));
    return buffer.data();
}

// A parse error is only logged; document.array() then gives an empty array, as it also does for a
// JSON object, so the comparing test fails instead of crashing.
QJsonArray parsed(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", qPrintable(error.errorString()));
    return document.array();
}

// Gives an empty array when the file cannot be opened, for example when the export never created
// it.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The records of a CSV text with each field as written, quotes and all:
// quoted fields may hold commas, doubled quotes and line breaks; records end
// with CRLF (RFC 4180).
QList<QList<QByteArray>> csvRawRecords(const QByteArray &bytes)
{
    // A small state machine: quoted flips on every quote byte, field collects bytes (quotes
    // included), and a comma or CRLF outside quotes ends the field or the record. Example: for
    // "a""b",c followed by CRLF, the quotes flip on, off, on, off, the comma ends the field
    // "a""b", and the CRLF ends the record with the fields "a""b" and c.
    QList<QList<QByteArray>> records;
    QList<QByteArray> record;
    QByteArray field;
    bool quoted = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '"')
            quoted = !quoted; // a doubled quote turns it off and on again
        if (!quoted && c == ',') {
            record << field;
            field.clear();
        } else if (!quoted && c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// The same records with the fields read: quotes taken off, "" one quote.
QList<QStringList> csvRecords(const QByteArray &bytes)
{
    QList<QStringList> records;
    for (const QList<QByteArray> &raw : csvRawRecords(bytes)) {
        QStringList record;
        for (QByteArray field : raw) {
            // Only a field with a quote at both ends is unquoted; its inner doubled quotes become
            // one, so "a""b" reads as a"b. Unquoted fields are taken as they are.
            if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
                field = field.mid(1, field.size() - 2).replace("\"\"", "\"");
            // The bytes are read as UTF-8, so the header's first field keeps the byte-order mark
            // as its first character; csvNumbers and the tests skip the header, so this does not
            // matter to them.
            record << QString::fromUtf8(field);
        }
        records << record;
    }
    return records;
}

// The field of a column in the record of a number, as written.
QByteArray csvFieldOf(const QByteArray &bytes, qint64 number, const QString &column)
{
    // The returned texts in parentheses can never equal an expected field, so a failing QCOMPARE
    // prints why the field was not found.
    const QList<QList<QByteArray>> records = csvRawRecords(bytes);
    if (records.isEmpty())
        return "(no header)";
    // The byte-order mark is taken off the joined header so that the first column name can be
    // found by indexOf; an unknown column gives index -1, which matches no record.
    QByteArray header = records.constFirst().join(',');
    if (header.startsWith("\xEF\xBB\xBF"))
        header.remove(0, 3);
    const qsizetype index = header.split(',').indexOf(column.toUtf8());
    // A record is picked by its first raw field being exactly the decimal number, so the number
    // must be written unquoted; the header never matches, and the first matching record wins.
    for (const QList<QByteArray> &record : records) {
        if (record.constFirst() == QByteArray::number(number) && index >= 0 &&
            index < record.size())
            return record.at(index);
    }
    return "(not found)";
}

// The first column of every record after the header, as numbers.
QList<qint64> csvNumbers(const QByteArray &bytes)
{
    // Record 0 is the header and is skipped; a first field that is not a number becomes 0.
    QList<qint64> numbers;
    const QList<QStringList> records = csvRecords(bytes);
    for (qsizetype i = 1; i < records.size(); ++i)
        numbers << records.at(i).constFirst().toLongLong();
    return numbers;
}

// Opens the complaint or the work-order list as the main menu does and
// types a street into it; nothing when the street drop-down never takes the
// focus.
ui::SearchList *listOfStreet(bool workOrders, const QString &street)
{
    // The two lists have different types, so the work-order branch is cast to make the conditional
    // expression have one type.
    ui::SearchList *list = workOrders ? static_cast<ui::SearchList *>(test::openWorkOrderList())
                                      : test::openComplaintList();
    auto *streets = test::control<QComboBox>(list, u"Combo2"_s);
    // qWaitFor runs the event loop until the drop-down has the focus or its timeout passes; the
    // null it returns then is caught by the callers' QVERIFY(list).
    if (!QTest::qWaitFor([streets] { return streets->hasFocus(); }))
        return nullptr;
    test::typeStreetAndLeave(streets, street);
    return list;
}

// Controls are looked up by object name, so these names must match the form's widgets.
ui::DataGrid *grid(ui::SearchList *list)
{
    return test::control<ui::DataGrid>(list, u"DBGrid1"_s);
}

QPushButton *exportButton(ui::SearchList *list)
{
    return test::control<QPushButton>(list, u"cmdExport"_s);
}

} // namespace

// Runs every export path against the same small data set: the in-memory exports for each format,
// the file export's failure cases, the korva-admin export command, and the lists' button. Each
// test builds its data with town(fixture.data()), where fixture is a member brought in by
// KORVA_TEST_FIXTURE, and each _data function feeds the test of the same name row by row.
class TestRecordExport : public QObject
{
    Q_OBJECT
    KORVA_TEST_FIXTURE

private Q_SLOTS:
    void initTestCase();
    void csvBytes_data();
    void csvBytes();
    void jsonValues_data();
    void jsonValues();
    void open311Requests_data();
    void open311Requests();
    void failedFileKeepsOldOne_data();
    void failedFileKeepsOldOne();
    void command_data();
    void command();
    void commandOutMatchesStandardOutput();
    void listExportsWhatItShows_data();
    void listExportsWhatItShows();
    void emptyListCannotExport();
    void formulaTextShownAsText_data();
    void formulaTextShownAsText();
};

void TestRecordExport::initTestCase()
{
    // A zone five hours behind in winter and four in summer; korva-admin,
    // started from here, inherits it.
    qputenv("TZ", "America/New_York");
    // tzset makes this process's C library take up the new TZ at once, so local times converted
    // here use the same zone as the expected offsets in open311Requests.
    tzset();
}

// The exact bytes: a byte-order mark, the header, and every record ended by CRLF. A field is
// quoted only when it holds a comma, a quote or a line break, a missing value is an empty field,
// and the work orders' two flags are written Yes or No.
void TestRecordExport::csvBytes_data()
{
    QTest::addColumn<reports::ExportKind>("kind");
    QTest::addColumn<QByteArray>("expected");

    // The line feed inside kTricky stays a bare LF inside the quoted field, while the record ends
    // are CRLF.
    QTest::newRow("complaints")
        << reports::ExportKind::Complaints
        << QByteArray("\xEF\xBB\xBF"
                      "Complaint_ID,Street,Address_Num,CompDate,Status,Description,Contact,"
                      "LastDate\r\n"
                      "1,MAIN ST,12,2026-01-15T09:30:00,0,\"Limb, \"\"big\"\" one\nover the road "
                      "\xE2\x80\x94 \xC3\x9Clme caf\xC3\xA9\",Ann,2026-01-16T14:00:00\r\n"
                      "2,OAK AVE,7,2026-07-04T08:00:00,5,Dead tree,,\r\n"
                      "3,MAIN ST,30,2026-02-01,3,\"Roots\r\nsidewalk\",,2026-02-02T10:00:00\r\n");
    QTest::newRow("work orders")
        << reports::ExportKind::WorkOrders
        << QByteArray("\xEF\xBB\xBF"
                      "WO_Number,Street,Address_Num,Priority,ComplaintNumber,CrewCode,sDate,"
                      "IsComplete,Completed\r\n"
                      "1,MAIN ST,12,1,1,7,2026-01-20,Yes,Yes\r\n"
                      "2,ELM ST,,2,,,2026-02-03,No,No\r\n");
}

// The whole output is compared as bytes, so column order, quoting, dates and line ends all count.
void TestRecordExport::csvBytes()
{
    QFETCH(reports::ExportKind, kind);
    QFETCH(QByteArray, expected);
    town(fixture.data());
    QCOMPARE(exported(fixture.data(), kind, reports::ExportFormat::Csv), expected);
}

// In JSON the ID columns and CrewCode are numbers, the other columns stay strings even when they
// hold digits ("12", "0"), missing values are null, and the two work-order flags are booleans.
void TestRecordExport::jsonValues_data()
{
    QTest::addColumn<reports::ExportKind>("kind");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("complaints")
        << reports::ExportKind::Complaints
        << (u"[{\"Complaint_ID\":1,\"Street\":\"MAIN ST\",\"Address_Num\":\"12\","
            "\"CompDate\":\"2026-01-15T09:30:00\",\"Status\":\"0\",\"Description\":\"Limb, "
            "\\\"big\\\" one\\nover the road \u2014 \u00dclme caf\u00e9\",\"Contact\":\"Ann\","
            "\"LastDate\":\"2026-01-16T14:00:00\"},"
            "{\"Complaint_ID\":2,\"Street\":\"OAK AVE\",\"Address_Num\":\"7\","
            "\"CompDate\":\"2026-07-04T08:00:00\",\"Status\":\"5\",\"Description\":\"Dead tree\","
            "\"Contact\":null,\"LastDate\":null},"
            "{\"Complaint_ID\":3,\"Street\":\"MAIN ST\",\"Address_Num\":\"30\","
            "\"CompDate\":\"2026-02-01\",\"Status\":\"3\",\"Description\":\"Roots\\r\\nsidewalk\","
            "\"Contact\":null,\"LastDate\":\"2026-02-02T10:00:00\"}]"_s)
               .toUtf8();
    QTest::newRow("work orders")
        << reports::ExportKind::WorkOrders
        << QByteArray("[{\"WO_Number\":1,\"Street\":\"MAIN ST\",\"Address_Num\":\"12\","
                      "\"Priority\":\"1\",\"ComplaintNumber\":\"1\",\"CrewCode\":7,"
                      "\"sDate\":\"2026-01-20\",\"IsComplete\":true,\"Completed\":true},"
                      "{\"WO_Number\":2,\"Street\":\"ELM ST\",\"Address_Num\":null,"
                      "\"Priority\":\"2\",\"ComplaintNumber\":null,\"CrewCode\":null,"
                      "\"sDate\":\"2026-02-03\",\"IsComplete\":false,\"Completed\":false}]");
}

void TestRecordExport::jsonValues()
{
    QFETCH(reports::ExportKind, kind);
    QFETCH(QByteArray, expected);
    town(fixture.data());
    const QByteArray bytes = exported(fixture.data(), kind, reports::ExportFormat::Json);
    // Unlike CSV, the JSON output must not begin with a byte-order mark.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // Parsed values are compared, so spacing and key order do not count; that is why the key order
    // is checked on the raw bytes afterwards.
    QCOMPARE(parsed(bytes), parsed(expected));
    // Keys in the statement's column order, as the CSV header has them.
    QVERIFY(bytes.indexOf("\"Street\"") < bytes.indexOf("\"Address_Num\""));
}

// Each row names an index into the Open311 array and the object expected there, which shows how
// statuses map: complaint status 0 and 3 are open, 5 is closed, and a completed work order is
// closed.
void TestRecordExport::open311Requests_data()
{
    QTest::addColumn<reports::ExportKind>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("expected");

    // January, so the requested and updated times carry the winter offset -05:00 of the zone set
    // in initTestCase.
    QTest::newRow("open complaint, winter offset")
        << reports::ExportKind::Complaints << 0
        << (u"{\"service_request_id\":\"1\",\"status\":\"open\","
            "\"status_notes\":\"Not Inspected\",\"service_name\":\"Street tree complaint\","
            "\"description\":\"Limb, \\\"big\\\" one\\nover the road \u2014 \u00dclme caf\u00e9\","
            "\"requested_datetime\":\"2026-01-15T09:30:00-05:00\","
            "\"updated_datetime\":\"2026-01-16T14:00:00-05:00\",\"address\":\"12 MAIN ST\","
            "\"agency_responsible\":\"Tree Department\"}"_s)
               .toUtf8();
    QTest::newRow("closed complaint, summer offset, no update")
        << reports::ExportKind::Complaints << 1
        << QByteArray("{\"service_request_id\":\"2\",\"status\":\"closed\","
                      "\"status_notes\":\"Closed\",\"service_name\":\"Street tree complaint\","
                      "\"description\":\"Dead tree\","
                      "\"requested_datetime\":\"2026-07-04T08:00:00-04:00\","
                      "\"updated_datetime\":null,\"address\":\"7 OAK AVE\","
                      "\"agency_responsible\":\"Tree Department\"}");
    QTest::newRow("complaint needing work orders is open")
        << reports::ExportKind::Complaints << 2
        << QByteArray("{\"service_request_id\":\"3\",\"status\":\"open\","
                      "\"status_notes\":\"Inspected, Needs WO(s)\","
                      "\"service_name\":\"Street tree complaint\","
                      "\"description\":\"Roots\\r\\nsidewalk\","
                      "\"requested_datetime\":\"2026-02-01T00:00:00-05:00\","
                      "\"updated_datetime\":\"2026-02-02T10:00:00-05:00\","
                      "\"address\":\"30 MAIN ST\",\"agency_responsible\":\"Tree Department\"}");
    QTest::newRow("completed work order")
        << reports::ExportKind::WorkOrders << 0
        << QByteArray("{\"service_request_id\":\"1\",\"status\":\"closed\","
                      "\"status_notes\":\"COMPLETED\",\"service_name\":\"Street tree work order\","
                      "\"description\":null,\"requested_datetime\":\"2026-01-20T00:00:00-05:00\","
                      "\"updated_datetime\":null,\"address\":\"12 MAIN ST\","
                      "\"agency_responsible\":\"Tree Crew A\"}");
    // Without an address number the address is the street alone, and without a crew
    // agency_responsible is null.
    QTest::newRow("open work order without crew or number")
        << reports::ExportKind::WorkOrders << 1
        << QByteArray("{\"service_request_id\":\"2\",\"status\":\"open\","
                      "\"status_notes\":\"NOT COMPLETED\","
                      "\"service_name\":\"Street tree work order\",\"description\":null,"
                      "\"requested_datetime\":\"2026-02-03T00:00:00-05:00\","
                      "\"updated_datetime\":null,\"address\":\"ELM ST\","
                      "\"agency_responsible\":null}");
}

void TestRecordExport::open311Requests()
{
    QFETCH(reports::ExportKind, kind);
    QFETCH(int, row);
    QFETCH(QByteArray, expected);
    town(fixture.data());
    const QJsonArray requests =
        parsed(exported(fixture.data(), kind, reports::ExportFormat::Open311));
    // Checked first so that at() is only called with an index inside the array.
    QVERIFY(row < requests.size());
    // QJsonObject comparison ignores key order.
    QCOMPARE(requests.at(row).toObject(), QJsonDocument::fromJson(expected).object());
}

// Two ways the export can fail: the statement reads a table that does not exist, or the file's
// folder does not exist.
void TestRecordExport::failedFileKeepsOldOne_data()
{
    QTest::addColumn<bool>("badStatement");
    QTest::newRow("rows cannot be read") << true;
    QTest::newRow("folder missing") << false;
}

void TestRecordExport::failedFileKeepsOldOne()
{
    QFETCH(bool, badStatement);
    town(fixture.data());
    QTemporaryDir folder;
    const QString path =
        badStatement ? folder.filePath(u"list.csv"_s) : folder.filePath(u"missing/list.csv"_s);
    // An existing file with the text "old" is written first; after the failed export it must still
    // hold "old", so the target may not be emptied before the rows have been read.
    if (badStatement) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    data::Database korva = fixture.data().open();
    const data::SqlStatement statement =
        badStatement ? data::SqlStatement(u"SELECT Complaint_ID FROM NoSuchTable"_s)
                     : yearStatement(reports::ExportKind::Complaints);
    const data::Result result = reports::exportRecordsToFile(
        korva, statement, reports::ExportKind::Complaints, reports::ExportFormat::Csv, path);
    QVERIFY(!result);
    QVERIFY(!result.error.isEmpty());
    if (badStatement)
        QCOMPARE(fileBytes(path), QByteArray("old"));
    // Lists files only: after the failure the folder holds nothing but the old list.csv, or
    // nothing at all, so no partly written or temporary file is left behind.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             badStatement ? QStringList{u"list.csv"_s} : QStringList{});
}

// Exit code 0 is success, 2 an error in the arguments and 1 a failure while exporting, as the rows
// show. outStart must begin the standard output once the byte-order mark is removed, and errPart
// must appear somewhere in the error output.
void TestRecordExport::command_data()
{
    QTest::addColumn<QStringList>("arguments"); // after "export", FOLDER stands for the folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outStart");
    QTest::addColumn<QString>("errPart");

    const QStringList year = {u"--from"_s, u"2026-01-01"_s, u"--to"_s, u"2026-12-31"_s};
    // The street is typed in lower case and still matches MAIN ST. The expected start lists
    // complaint 3 before complaint 1, the earlier of the two MAIN ST complaints, so sorting by
    // date puts later dates first.
    QTest::newRow("csv of one street")
        << QStringList{u"complaints"_s, u"FOLDER"_s,  u"--format"_s, u"csv"_s,
                       u"--street"_s,   u"main st"_s, u"--sort"_s,   u"date"_s} +
               year
        << 0
        << u"Complaint_ID,Street,Address_Num,CompDate,Status,Description,Contact,LastDate"
           "\r\n3,MAIN ST,30,2026-02-01,"_s
        << QString();
    // With no status filter given, the expected output begins with work order 2, the open one, and
    // the array text starts with "[" and a line break.
    QTest::newRow("open311 of open work orders")
        << QStringList{u"workorders"_s, u"FOLDER"_s, u"--format"_s, u"open311"_s,
                       u"--all-streets"_s} +
               year
        << 0 << u"[\n{\"service_request_id\":\"2\",\"status\":\"open\""_s << QString();
    QTest::newRow("unknown format")
        << QStringList{u"complaints"_s, u"FOLDER"_s, u"--format"_s, u"xml"_s} << 2 << QString()
        << u"--format is csv, json or open311"_s;
    QTest::newRow("no format") << QStringList{u"complaints"_s, u"FOLDER"_s} << 2 << QString()
                               << u"missing --format"_s;
    QTest::newRow("unknown records")
        << QStringList{u"crews"_s, u"FOLDER"_s, u"--format"_s, u"csv"_s} << 2 << QString()
        << u"unknown records 'crews'"_s;
    QTest::newRow("filter of the other kind")
        << QStringList{u"workorders"_s, u"FOLDER"_s,   u"--format"_s,
                       u"csv"_s,        u"--status"_s, u"open"_s}
        << 2 << QString() << u"--status does not apply to the workorders export"_s;
    // A street that is not in the street list fails at run time, code 1, and only the message
    // prefix is checked.
    QTest::newRow("street not in the list")
        << QStringList{u"complaints"_s, u"FOLDER"_s,   u"--format"_s,
                       u"csv"_s,        u"--street"_s, u"NOWHERE RD"_s}
        << 1 << QString() << u"korva-admin export: "_s;
    // "none" is no folder with KORVA.MDB in it, and the error names that file.
    QTest::newRow("no KORVA.MDB") << QStringList{u"complaints"_s, u"FOLDER/none"_s, u"--format"_s,
                                                 u"json"_s}
                                  << 1 << QString() << u"KORVA.MDB"_s;
    // Writing into a folder that does not exist fails with code 1 and names the file.
    QTest::newRow("file in a missing folder")
        << QStringList{u"complaints"_s,
                       u"FOLDER"_s,
                       u"--format"_s,
                       u"csv"_s,
                       u"--all-streets"_s,
                       u"--out"_s,
                       u"FOLDER/none/list.csv"_s}
        << 1 << QString() << u"list.csv could not be written"_s;
}

void TestRecordExport::command()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, outStart);
    QFETCH(QString, errPart);
    town(fixture.data());
    // replaceInStrings replaces the text inside each argument, so "FOLDER/none" becomes the data
    // folder's path followed by "/none".
    arguments.replaceInStrings(u"FOLDER"_s, fixture.data().path());
    const test::AdminRun run = test::runAdmin(QStringList{u"export"_s} + arguments);
    // The byte-order mark may not survive the decoding of the output.
    QString out = run.out;
    if (out.startsWith(QChar(0xFEFF)))
        out.remove(0, 1);
    // The output is checked before the exit code, so a failure shows the first 300 characters of
    // what was printed.
    QVERIFY2(out.startsWith(outStart), qPrintable(out.left(300)));
    QVERIFY2(run.err.contains(errPart), qPrintable(run.err));
    QCOMPARE(run.exitCode, exitCode);
    // A failed export prints nothing at all to standard output; this checks the output as
    // received, before the byte-order mark is removed.
    if (exitCode != 0)
        QVERIFY(run.out.isEmpty());
}

// Three runs with the same filters: JSON to a file, which prints the written file's native path;
// CSV to a second file; and JSON to standard output, which must equal the first file. The files
// are then read back to check the status filter and the round trip of kTricky.
void TestRecordExport::commandOutMatchesStandardOutput()
{
    town(fixture.data());
    QTemporaryDir folder;
    const QString path = folder.filePath(u"complaints.json"_s);
    const QStringList arguments = {u"export"_s,     u"complaints"_s, fixture.data().path(),
                                   u"--format"_s,   u"json"_s,       u"--all-streets"_s,
                                   u"--status"_s,   u"open"_s,       u"--from"_s,
                                   u"2026-01-01"_s, u"--to"_s,       u"2026-12-31"_s};
    const test::AdminRun toFile = test::runAdmin(arguments + QStringList{u"--out"_s, path});
    QCOMPARE(toFile.exitCode, 0);
    QCOMPARE(toFile.out.trimmed(), QDir::toNativeSeparators(path));
    const test::AdminRun csv =
        test::runAdmin(arguments.mid(0, 4) + QStringList{u"csv"_s} + arguments.mid(5) +
                       QStringList{u"--out"_s, path + u".csv"_s});
    QCOMPARE(csv.exitCode, 0);
    const QByteArray csvBytes = fileBytes(path + u".csv"_s);
    QVERIFY(csvBytes.startsWith("\xEF\xBB\xBF"
                                "Complaint_ID,"));
    const QList<QStringList> records = csvRecords(csvBytes);
    // The header and one record, because --status open leaves one complaint; field 5 is
    // Description, which must read back as kTricky with its comma, quotes and line feed.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).at(5), kTricky);
    const test::AdminRun toOut = test::runAdmin(arguments);
    QCOMPARE(toOut.exitCode, 0);
    // JSON has no byte-order mark, so the file read as UTF-8 must equal the printed output
    // exactly.
    QCOMPARE(QString::fromUtf8(fileBytes(path)), toOut.out);
    // Only the complaint of status 0.
    const QJsonArray rows = parsed(fileBytes(path));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).toObject().value(u"Description"_s).toString(), kTricky);
}

// The filter chosen in the file dialog picks the format: a name with another extension gets the
// filter's extension (list.csv becomes list.json), and a name with none gets one added (orders
// becomes orders.json).
void TestRecordExport::listExportsWhatItShows_data()
{
    QTest::addColumn<bool>("workOrders");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("given");   // the name typed into the dialog
    QTest::addColumn<QString>("written"); // the file it becomes

    QTest::newRow("complaints as CSV")
        << false << u"CSV (*.csv)"_s << u"list.csv"_s << u"list.csv"_s;
    QTest::newRow("complaints as JSON, offered name kept")
        << false << u"JSON (*.json)"_s << u"list.csv"_s << u"list.json"_s;
    QTest::newRow("work orders as Open311")
        << true << u"Open311 JSON (*.json)"_s << u"orders"_s << u"orders.json"_s;
}

void TestRecordExport::listExportsWhatItShows()
{
    QFETCH(bool, workOrders);
    QFETCH(QString, filter);
    QFETCH(QString, given);
    QFETCH(QString, written);
    town(fixture.data());
    // A second open work order on MAIN ST, so the list shows more than one.
    test::addWorkOrder(fixture.data(), {{u"Street"_s, u"MAIN ST"_s},
                                        {u"Address_Num"_s, u"40"_s},
                                        {u"StartDate"_s, u"2026-03-01 00:00:00"_s},
                                        {u"Completed"_s, 0}});
    ui::SearchList *list = listOfStreet(workOrders, u"MAIN ST"_s);
    QVERIFY(list);
    const QString number = workOrders ? u"WO_Number"_s : u"Complaint_ID"_s;
    // The numbers in the grid's order; the final comparison needs the export to hold the same
    // records in the same order.
    const QList<qint64> shown = test::gridNumbers(grid(list), number);
    QVERIFY(!shown.isEmpty());
    QVERIFY(exportButton(list)->isEnabled());
    // The "&" marks the button's keyboard shortcut letter in Qt's text.
    QCOMPARE(exportButton(list)->text(), u"Expo&rt..."_s);

    QTemporaryDir folder;
    // The file dialog that the click opens takes the queued path and filter, and the message after
    // it takes the queued Ok.
    ui::script::queueFile(folder.filePath(given), filter);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"cmdExport"_s));
    // The first thing shown is the file dialog, whose offered name and filter list are checked;
    // last() is the message that reports the written file.
    const ui::script::Shown dialog = ui::script::shown().constFirst();
    QCOMPARE(dialog.file.fileName,
             workOrders ? u"Work Orders 2026-03-11.csv"_s : u"Complaints 2026-03-11.csv"_s);
    QCOMPARE(dialog.file.filter, u"CSV (*.csv);;JSON (*.json);;Open311 JSON (*.json)"_s);
    QCOMPARE(ui::script::last().text, written + u" created!"_s);

    const QByteArray bytes = fileBytes(folder.filePath(written));
    QList<qint64> exportedNumbers;
    if (filter.startsWith(u"CSV"_s)) {
        exportedNumbers = csvNumbers(bytes);
    } else {
        // Open311 has service_request_id as a string such as "1", which toVariant().toLongLong
        // turns into a number; plain JSON has the number column itself.
        const QString key = filter.startsWith(u"Open311"_s) ? u"service_request_id"_s : number;
        for (const QJsonValue &row : parsed(bytes))
            exportedNumbers << row.toObject().value(key).toVariant().toLongLong();
    }
    QCOMPARE(exportedNumbers, shown);
}

void TestRecordExport::emptyListCannotExport()
{
    town(fixture.data());
    // ELM ST has no complaints, so the grid is hidden and the button disabled; typing MAIN ST
    // afterwards must enable it again, so the button follows what the list shows each time.
    ui::SearchList *list = listOfStreet(false, u"ELM ST"_s);
    QVERIFY(list);
    QVERIFY(!grid(list)->isVisible());
    QVERIFY(!exportButton(list)->isEnabled());
    test::typeStreetAndLeave(test::control<QComboBox>(list, u"Combo2"_s), u"MAIN ST"_s);
    QVERIFY(exportButton(list)->isEnabled());
}

// field is the raw CSV field: text starting with =, +, -, @, a tab, CR or LF, or a row's fullwidth
// or small form of such a sign, gets an apostrophe in front. Every such field is also quoted, as
// the "plus" row shows with no comma or quote inside.
void TestRecordExport::formulaTextShownAsText_data()
{
    QTest::addColumn<bool>("workOrder"); // the value is a work order's CrewCode, else a
                                         // complaint's Description
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("field"); // as the CSV file has it

    QTest::newRow("link") << false
                          << QVariant(u"=HYPERLINK(\"http://x.example/?\"&A1,\"Details\")"_s)
                          << QByteArray("\"'=HYPERLINK(\"\"http://x.example/?\"\"&A1,"
                                        "\"\"Details\"\")\"");
    QTest::newRow("command through DDE")
        << false << QVariant(u"=cmd|' /C calc'!A0"_s) << QByteArray("\"'=cmd|' /C calc'!A0\"");
    QTest::newRow("plus") << false << QVariant(u"+1+2"_s) << QByteArray("\"'+1+2\"");
    QTest::newRow("minus") << false << QVariant(u"-2+3"_s) << QByteArray("\"'-2+3\"");
    QTest::newRow("at") << false << QVariant(u"@SUM(1+1)*cmd|' /C calc'!A0"_s)
                        << QByteArray("\"'@SUM(1+1)*cmd|' /C calc'!A0\"");
    QTest::newRow("tab") << false << QVariant(u"\t=1+1"_s) << QByteArray("\"'\t=1+1\"");
    QTest::newRow("carriage return") << false << QVariant(u"\r=1+1"_s) << QByteArray("\"'\r=1+1\"");
    QTest::newRow("line feed") << false << QVariant(u"\n=1+1"_s) << QByteArray("\"'\n=1+1\"");
    QTest::newRow("fullwidth equals") << false << QVariant(u"\uFF1D1+1"_s)
                                      << QByteArray("\"'\xEF\xBC\x9D"
                                                    "1+1\"");
    QTest::newRow("fullwidth plus") << false << QVariant(u"\uFF0B1"_s)
                                    << QByteArray("\"'\xEF\xBC\x8B"
                                                  "1\"");
    QTest::newRow("fullwidth minus") << false << QVariant(u"\uFF0D1"_s)
                                     << QByteArray("\"'\xEF\xBC\x8D"
                                                   "1\"");
    QTest::newRow("fullwidth at") << false << QVariant(u"\uFF20SUM(1)"_s)
                                  << QByteArray("\"'\xEF\xBC\xA0SUM(1)\"");
    QTest::newRow("small equals") << false << QVariant(u"\uFE661+1"_s)
                                  << QByteArray("\"'\xEF\xB9\xA6"
                                                "1+1\"");
    // Text with the signs only inside, or after a leading blank, or starting with a minus sign
    // that is not a hyphen, keeps no apostrophe; it is quoted only when it holds a comma.
    QTest::newRow("plain text") << false << QVariant(u"Dead tree"_s) << QByteArray("Dead tree");
    QTest::newRow("signs inside the text") << false << QVariant(u"Limb 2m=6ft, -/+ @noon"_s)
                                           << QByteArray("\"Limb 2m=6ft, -/+ @noon\"");
    QTest::newRow("text after a blank") << false << QVariant(u" =1+1"_s) << QByteArray(" =1+1");
    QTest::newRow("minus sign, not a hyphen") << false << QVariant(u"\u22125"_s)
                                              << QByteArray("\xE2\x88\x92"
                                                            "5");
    // A number the program stores is written unchanged even when negative, while text stored in
    // that number column is treated like any other text.
    QTest::newRow("negative number the program writes") << true << QVariant(-3) << QByteArray("-3");
    QTest::newRow("number column holding text from a file")
        << true << QVariant(u"=1+1"_s) << QByteArray("\"'=1+1\"");
}

// Text a spreadsheet would run as a formula is written so that it shows as
// text, in the command's CSV and in the lists' "Export..."; numbers and dates
// the program writes, JSON and Open311 stay exact.
void TestRecordExport::formulaTextShownAsText()
{
    // Adds one more MAIN ST record holding the row's value, then checks the same record in the
    // command's CSV, the list's CSV, JSON and Open311; number is the new record's ID returned by
    // the add.
    QFETCH(bool, workOrder);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, field);
    town(fixture.data());
    const QString column = workOrder ? u"CrewCode"_s : u"Description"_s;
    const qint64 number =
        workOrder
            ? test::addWorkOrder(fixture.data(), {{u"Street"_s, u"MAIN ST"_s},
                                                  {u"Address_Num"_s, u"50"_s},
                                                  {u"StartDate"_s, u"2026-03-01 00:00:00"_s},
                                                  {u"Completed"_s, 0},
                                                  {column, value}})
            : test::addComplaint(fixture.data(), {{u"Street"_s, u"MAIN ST"_s},
                                                  {u"Address_Num"_s, u"50"_s},
                                                  {u"Complaint_Date"_s, u"2026-03-01 08:00:00"_s},
                                                  {u"Status"_s, u"0"_s},
                                                  {column, value}});
    const QString numberColumn = workOrder ? u"WO_Number"_s : u"Complaint_ID"_s;
    const QString dateColumn = workOrder ? u"sDate"_s : u"CompDate"_s;
    // The work order starts at midnight, so only its date is written; the complaint's 08:00 keeps
    // the time.
    const QByteArray date = workOrder ? "2026-03-01" : "2026-03-01T08:00:00";
    QTemporaryDir folder;

    // korva-admin export
    const QStringList arguments = {
        u"export"_s,           workOrder ? u"workorders"_s : u"complaints"_s,
        fixture.data().path(), u"--street"_s,
        u"MAIN ST"_s,          u"--from"_s,
        u"2026-01-01"_s,       u"--to"_s,
        u"2026-12-31"_s,       u"--format"_s};
    const QString commandCsv = folder.filePath(u"command.csv"_s);
    const test::AdminRun csv =
        test::runAdmin(arguments + QStringList{u"csv"_s, u"--out"_s, commandCsv});
    QVERIFY2(csv.exitCode == 0, qPrintable(csv.err));
    const QByteArray commandBytes = fileBytes(commandCsv);
    // The field, the record's number and its date must come out the same from the command as from
    // the list's button below, and only the field may carry an apostrophe.
    QCOMPARE(csvFieldOf(commandBytes, number, column), field);
    QCOMPARE(csvFieldOf(commandBytes, number, numberColumn), QByteArray::number(number));
    QCOMPARE(csvFieldOf(commandBytes, number, dateColumn), date);

    // The list's "Export..."
    ui::SearchList *list = listOfStreet(workOrder, u"MAIN ST"_s);
    QVERIFY(list);
    QVERIFY(test::gridNumbers(grid(list), numberColumn).contains(number));
    ui::script::queueFile(folder.filePath(u"list.csv"_s), u"CSV (*.csv)"_s);
    ui::script::queueAnswer(ui::Answer::Ok);
    QVERIFY(test::click(list, u"cmdExport"_s));
    QCOMPARE(ui::script::last().text, u"list.csv created!"_s);
    const QByteArray listBytes = fileBytes(folder.filePath(u"list.csv"_s));
    QCOMPARE(csvFieldOf(listBytes, number, column), field);
    QCOMPARE(csvFieldOf(listBytes, number, numberColumn), QByteArray::number(number));
    QCOMPARE(csvFieldOf(listBytes, number, dateColumn), date);

    // JSON and Open311 hold the value exactly.
    const test::AdminRun json = test::runAdmin(arguments + QStringList{u"json"_s});
    QVERIFY2(json.exitCode == 0, qPrintable(json.err));
    bool found = false;
    for (const QJsonValue &row : parsed(json.out.toUtf8())) {
        const QJsonObject object = row.toObject();
        if (object.value(numberColumn).toInteger() != number)
            continue;
        found = true;
        // The JSON type must follow the stored value: -3 stays a number, and text, including text
        // in the number column, stays a string.
        QCOMPARE(object.value(column).isString(), value.typeId() == QMetaType::QString);
        QCOMPARE(object.value(column).toVariant().toString(), value.toString());
    }
    QVERIFY(found);
    // Only complaints are checked in Open311: work-order requests have a null description, as
    // open311Requests expects.
    if (!workOrder) {
        const test::AdminRun open311 = test::runAdmin(arguments + QStringList{u"open311"_s});
        QVERIFY2(open311.exitCode == 0, qPrintable(open311.err));
        found = false;
        for (const QJsonValue &row : parsed(open311.out.toUtf8())) {
            const QJsonObject request = row.toObject();
            if (request.value(u"service_request_id"_s).toString() != QString::number(number))
                continue;
            found = true;
            QCOMPARE(request.value(u"description"_s).toString(), value.toString());
        }
        QVERIFY(found);
    }
}

// QTEST_MAIN creates the application and runs the slots; the moc file is included here because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestRecordExport)
#include "tst_recordexport.moc"

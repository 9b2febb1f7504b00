/*
 * Supports the street tests with fixture paths and the expected outcome of importing each CSV
 * fixture. It also reads and writes Streets.MDB directly through a DataFolder. Street-window
 * controls are looked up by their object names. openStreetList, matchEdit, streetGrid and
 * listedStreets together drive the street list window and read back what its grid shows.
 */
#include "streetsupport.h"

#include "streets/streetlist.h"
#include "ui/datagrid.h"
#include "ui/form.h"
#include "ui/window.h"
#include "ui/windowregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace korva::test {

QString streetFixture(const QString &name)
{
    return QStringLiteral(KORVA_STREET_FIXTURES) + u"/"_s + name;
}

// In each row imported counts only new names, so stored holds onFile's names plus imported more: 1
// + 3 = 4 in the first row.
void streetFileRows()
{
    QTest::addColumn<QStringList>("onFile");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("imported");
    QTest::addColumn<QStringList>("stored");
    // A name on file in another case is not added again.
    QTest::newRow("spreadsheet: byte-order mark, CR LF")
        << QStringList{u"oak ave"_s} << u"excel_utf8_bom_crlf.csv"_s << 3
        << QStringList{u"oak ave"_s, u"MAIN ST"_s, u"ÉLYSÉE BLVD"_s, u"MÜLLER WAY"_s};
    // Quoted names are read as the spreadsheet wrote them, commas inside kept.
    QTest::newRow("quotes and extra columns")
        << QStringList{} << u"quotes_extra_columns.csv"_s << 5
        << QStringList{u"MAIN ST"_s, u"OAK AVE"_s, u"SMITH, JOHN RD"_s, u"ONEIL WAY"_s,
                       u"ST. JOHNS PL"_s};
    // Repeats in any case go in once, the three long names share their first
    // 50 characters, the empty line and the line of blanks are skipped and the
    // names after them still come.
    QTest::newRow("repeats, long names, empty line")
        << QStringList{u"ELM ST"_s} << u"repeats_long_empty.csv"_s << 3
        << QStringList{u"ELM ST"_s, u"MAIN ST"_s, u"OAK AVE"_s, longStreetName()};
    // Nothing is on file here, so imported equals stored's 4; the names keep their accented
    // letters and the typographic apostrophe U+2019.
    QTest::newRow("Windows-1252") << QStringList{} << u"windows1252.csv"_s << 4
                                  << QStringList{u"CAFÉ CT"_s, u"ÉGLISE ST"_s, u"MÜLLER WAY"_s,
                                                 u"O\u2019BRIEN RD"_s};
}

QString longStreetName()
{
    // Exactly 50 characters; longer names cut to that length come out as this one name, as in the
    // third row of streetFileRows.
    return u"NORTHWEST INDUSTRIAL PARK SERVICE ROAD EXTENSION N"_s;
}

QByteArray largeStreetFile()
{
    QByteArray bytes;
    // Lines run from "Street 0,x\r\n" to "Street 9999,x\r\n"; the closing "Street 0" line has no
    // second column and repeats a name, making 10,001 lines.
    for (int i = 0; i < 10000; ++i)
        bytes += "Street " + QByteArray::number(i) + ",x\r\n";
    return bytes + "Street 0\r\n";
}

QStringList storedStreets(const DataFolder &data)
{
    data::Database db = data.open(u"Streets.MDB"_s);
    // Ordered by ID, so names come in the order they were inserted.
    QSqlQuery query = db.exec(u"SELECT StreetName FROM StreetList ORDER BY ID"_s);
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

void addNumberedStreets(const DataFolder &data, int count)
{
    data::Database db = data.open(u"Streets.MDB"_s);
    if (!db.beginTransaction())
        qFatal("cannot add streets: %s", qPrintable(db.errorText()));
    for (int i = 0; i < count; ++i) {
        data::SqlStatement insert(u"INSERT INTO StreetList (StreetName) VALUES ("_s);
        // The number is padded to four digits, so 7 gives "STREET 0007" and the names up to 9999
        // sort as numbers; from 10000 the width grows ("STREET 12345").
        insert.bind(u"STREET %1"_s.arg(i, 4, 10, QLatin1Char('0'))).add(u")"_s);
        // Any failure ends the run through qFatal, so no test goes on with a partly filled list.
        if (!db.run(insert))
            qFatal("cannot add a street: %s", qPrintable(db.errorText()));
    }
    if (!db.commit())
        qFatal("cannot add streets: %s", qPrintable(db.errorText()));
}

void refuseStreet(const DataFolder &data, const QString &name)
{
    // A trigger takes no bound values: the name goes in as a quoted literal.
    QString quoted = name;
    // Single quotes are doubled for the SQL literal, so O'BRIEN goes in as 'O''BRIEN'.
    quoted.replace(u"'"_s, u"''"_s);
    // RAISE(ABORT) makes the INSERT of that exact name fail and undoes that statement, while other
    // names still go in.
    data.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON StreetList WHEN NEW.StreetName='%1' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s.arg(quoted),
              {}, u"Streets.MDB"_s);
}

QComboBox *streetCombo(QObject *window)
{
    return control<QComboBox>(window, u"Combo2"_s);
}

QRadioButton *extentOption(QObject *window, int index)
{
    return control<QRadioButton>(window, u"optAddress(%1)"_s.arg(index));
}

QLineEdit *rangeEdit(QObject *window, int index)
{
    return control<QLineEdit>(window, u"txtAddRange(%1)"_s.arg(index));
}

void controlLayoutColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twipsRect");
}

QString controlLayoutMismatch(QObject *window, const QString &name, const QString &caption,
                              const QRect &twipsRect)
{
    auto *shown = window->findChild<QWidget *>(name);
    if (!shown)
        return name + u" not found"_s;
    QStringList differences;
    // Each designed twips value is converted by ui::twips, then compared with the widget's
    // geometry, which is relative to its parent.
    const QRect place(ui::twips(twipsRect.x()), ui::twips(twipsRect.y()),
                      ui::twips(twipsRect.width()), ui::twips(twipsRect.height()));
    if (shown->geometry() != place)
        differences << u"place %1,%2 %3x%4, expected %5,%6 %7x%8"_s.arg(shown->x())
                           .arg(shown->y())
                           .arg(shown->width())
                           .arg(shown->height())
                           .arg(place.x())
                           .arg(place.y())
                           .arg(place.width())
                           .arg(place.height());
    // The caption starts equal to the expected one, so only buttons and labels can differ in text.
    QString text = caption;
    if (auto *button = qobject_cast<QPushButton *>(shown))
        text = button->text();
    if (auto *label = qobject_cast<QLabel *>(shown))
        text = label->text();
    if (text != caption)
        differences << u"caption \"%1\", expected \"%2\""_s.arg(text, caption);
    return differences.join(u'\n');
}

QLineEdit *matchEdit(StreetList *list)
{
    return control<QLineEdit>(list, u"txtMatch"_s);
}

ui::DataGrid *streetGrid(StreetList *list)
{
    return control<ui::DataGrid>(list, u"DBGrid1"_s);
}

StreetList *openStreetList()
{
    auto *list = windows::show<StreetList>();
    // QTest::qWaitFor waits up to its default five seconds; on a timeout it only warns and still
    // returns the list.
    if (!QTest::qWaitFor([list] { return ui::Form::lastActivated() == list; }))
        qWarning("the street list was not activated");
    return list;
}

QStringList listedStreets(ui::DataGrid *grid)
{
    // A grid that has run no query yet reports more rows to fetch for ever.
    if (grid->statement().text.isEmpty())
        return {};
    grid->fetchAll();
    QStringList names;
    // fetchAll loaded every remaining row first, so loadedRowCount() covers the whole result.
    for (int row = 0; row < grid->loadedRowCount(); ++row)
        names << grid->value(row, u"StreetName"_s).toString();
    return names;
}

} // namespace korva::test

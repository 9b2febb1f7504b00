// The shared helpers and the date-range presets.
#include "data/values.h"
#include "dates/dateperiods.h"
#include "testsupport.h"
#include "ui/autocomplete.h"
#include "ui/datepicker.h"
#include "ui/datepresets.h"
#include "ui/keypress.h"
#include "ui/opendocument.h"
#include "ui/sounds.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;

// A Qt Test class: each private slot runs as one test, and a slot ending in _data supplies the
// rows that the slot of the same name without that suffix runs once per row.
class TestHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void padZeros_data();
    void padZeros();
    void nullTo_data();
    void nullTo();
    void numericKeys_data();
    void numericKeys();
    void removeApostrophes();

    void periods_data();
    void periods();
    void presetHandlerSetsBothPickers();

    void autoComplete();
    void autoCompleteEnterMovesOn();

    void openDocument();
    void openDocumentWithoutProgram_data();
    void openDocumentWithoutProgram();
    void soundsNeverBlock();
};

// Blanks around the text are dropped before padding (" 123 " at width 10 gives "0000000123"), text
// already at or over the width comes back unchanged rather than cut, and a null string gives width
// zeros ("000" for 3).
void TestHelpers::padZeros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("result");
    QTest::newRow("blanks around") << u" 123 "_s << 10 << u"0000000123"_s;
    QTest::newRow("work order 57") << u"57"_s << 10 << u"0000000057"_s;
    QTest::newRow("exactly wide") << u"1234567890"_s << 10 << u"1234567890"_s;
    QTest::newRow("longer is never cut") << u"12345678901"_s << 10 << u"12345678901"_s;
    QTest::newRow("empty") << QString() << 3 << u"000"_s;
}

void TestHelpers::padZeros()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, result);
    QCOMPARE(korva::data::padZeros(text, width), result);
}

// Each row gives an input and what nullToSpace and nullToZero should each make of it: an invalid
// variant, a QString-typed null and an empty string all become " " or 0, a numeric 0 stays 0 under
// both, and any non-empty text, even a single blank, passes through both unchanged.
void TestHelpers::nullTo_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("space");
    QTest::addColumn<QVariant>("zero");
    QTest::newRow("null") << QVariant() << QVariant(u" "_s) << QVariant(0);
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<QString>()) << QVariant(u" "_s)
                                << QVariant(0);
    QTest::newRow("empty text") << QVariant(u""_s) << QVariant(u" "_s) << QVariant(0);
    QTest::newRow("number 0") << QVariant(0) << QVariant(0) << QVariant(0);
    QTest::newRow("text") << QVariant(u"MAIN ST"_s) << QVariant(u"MAIN ST"_s)
                          << QVariant(u"MAIN ST"_s);
    QTest::newRow("a blank stays") << QVariant(u" "_s) << QVariant(u" "_s) << QVariant(u" "_s);
}

void TestHelpers::nullTo()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, space);
    QFETCH(QVariant, zero);
    QCOMPARE(korva::data::nullToSpace(value), space);
    QCOMPARE(korva::data::nullToZero(value), zero);
}

// Keys are given as character codes; digits, minus, point and backspace (8) are accepted, while
// letters, enter (13), comma and blank are refused.
void TestHelpers::numericKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("7") << int('7') << true;
    QTest::newRow("0") << int('0') << true;
    QTest::newRow("minus") << int('-') << true;
    QTest::newRow("point") << int('.') << true;
    QTest::newRow("backspace") << 8 << true;
    QTest::newRow("letter") << int('a') << false;
    QTest::newRow("enter") << 13 << false;
    QTest::newRow("comma") << int(',') << false;
    QTest::newRow("blank") << int(' ') << false;
}

void TestHelpers::numericKeys()
{
    QFETCH(int, key);
    QFETCH(bool, accepted);
    QCOMPARE(ui::isNumericKey(key), accepted);
}

// The second comparison shows the argument itself is stripped in place, not only the returned
// copy; text with no apostrophe comes back as it was.
void TestHelpers::removeApostrophes()
{
    QString name = u"O'NEIL'S WAY"_s;
    QCOMPARE(korva::data::removeApostrophes(name), u"ONEILS WAY"_s);
    QCOMPARE(name, u"ONEILS WAY"_s);
    QString none = u"MAIN ST"_s;
    QCOMPARE(korva::data::removeApostrophes(none), u"MAIN ST"_s);
}

// The preset number matches the combo row: 1 current month, 2 current quarter, 3 current year
// (each the whole period, not cut at today), 4 to 6 month, quarter and year to date, 7 last month,
// 8 last quarter, 9 last year. Rows probe the edges: from 2026-01-15, last month and last quarter
// fall back into 2025 (Dec 1 to Dec 31, Oct 1 to Dec 31), and February ends on the 29th only in a
// leap year.
void TestHelpers::periods_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QDate>("begin");
    QTest::addColumn<QDate>("end");
    const QDate jan15(2026, 1, 15);
    QTest::newRow("Jan 15 last month") << jan15 << 7 << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    QTest::newRow("Jan 15 last quarter") << jan15 << 8 << QDate(2025, 10, 1) << QDate(2025, 12, 31);
    QTest::newRow("Jan 15 quarter to date") << jan15 << 5 << QDate(2026, 1, 1) << jan15;
    const QDate mar31(2026, 3, 31);
    QTest::newRow("Mar 31 current quarter") << mar31 << 2 << QDate(2026, 1, 1) << mar31;
    QTest::newRow("Mar 31 last quarter") << mar31 << 8 << QDate(2025, 10, 1) << QDate(2025, 12, 31);
    const QDate dec31(2026, 12, 31);
    QTest::newRow("Dec 31 current quarter") << dec31 << 2 << QDate(2026, 10, 1) << dec31;
    QTest::newRow("Dec 31 current month") << dec31 << 1 << QDate(2026, 12, 1) << dec31;
    QTest::newRow("leap February")
        << QDate(2024, 2, 10) << 1 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("plain February")
        << QDate(2026, 2, 10) << 1 << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("current year") << QDate(2026, 7, 4) << 3 << QDate(2026, 1, 1)
                                  << QDate(2026, 12, 31);
    QTest::newRow("month to date")
        << QDate(2026, 7, 4) << 4 << QDate(2026, 7, 1) << QDate(2026, 7, 4);
    QTest::newRow("year to date") << QDate(2026, 7, 4) << 6 << QDate(2026, 1, 1)
                                  << QDate(2026, 7, 4);
    QTest::newRow("Jul 1 current quarter")
        << QDate(2026, 7, 1) << 2 << QDate(2026, 7, 1) << QDate(2026, 9, 30);
    QTest::newRow("Jun 30 last quarter")
        << QDate(2026, 6, 30) << 8 << QDate(2026, 1, 1) << QDate(2026, 3, 31);
    QTest::newRow("Sep 30 last quarter")
        << QDate(2026, 9, 30) << 8 << QDate(2026, 4, 1) << QDate(2026, 6, 30);
    QTest::newRow("Nov 5 last quarter")
        << QDate(2026, 11, 5) << 8 << QDate(2026, 7, 1) << QDate(2026, 9, 30);
    QTest::newRow("Mar 31 last month") << mar31 << 7 << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("last year") << QDate(2026, 7, 4) << 9 << QDate(2025, 1, 1)
                               << QDate(2025, 12, 31);
}

void TestHelpers::periods()
{
    QFETCH(QDate, today);
    QFETCH(int, preset);
    QFETCH(QDate, begin);
    QFETCH(QDate, end);
    // datePresetRange returns an optional holding begin and end; each row here expects a value.
    const auto range = datePresetRange(preset, today);
    QVERIFY(range.has_value());
    QCOMPARE(range->begin, begin);
    QCOMPARE(range->end, end);
}

void TestHelpers::presetHandlerSetsBothPickers()
{
    // The fixture's date-time is the today the presets count from: with 2026-01-15, row 7 (last
    // month) gives 2025-12-01 to 2025-12-31, as checked below.
    test::Fixture fixture(QDateTime(QDate(2026, 1, 15), QTime(23, 59, 30)));
    QComboBox combo;
    ui::DatePicker begin, end;
    // Both pickers start on 2020 dates so any change made by a preset shows.
    begin.setDate(QDate(2020, 5, 5));
    end.setDate(QDate(2020, 6, 6));
    int searches = 0;
    // The callback only counts its calls, so the test can see that each activation runs the
    // caller's step exactly once.
    setupDatePresets(&combo, &begin, &end, [&] { ++searches; });
    QCOMPARE(combo.count(), 10);
    QCOMPARE(combo.currentText(), u"Custom Date"_s);
    QCOMPARE(combo.itemText(9), u"Last Year"_s);
    // Emitting activated directly stands in for the user choosing row 7 from the list.
    Q_EMIT combo.activated(7);
    QCOMPARE(begin.date(), QDate(2025, 12, 1));
    QCOMPARE(end.date(), QDate(2025, 12, 31));
    QCOMPARE(searches, 1);
    // "Custom Date" leaves the pickers alone but still runs the caller's step.
    Q_EMIT combo.activated(0);
    QCOMPARE(begin.date(), QDate(2025, 12, 1));
    QCOMPARE(end.date(), QDate(2025, 12, 31));
    QCOMPARE(searches, 2);
}

// Type-ahead fills in the first item whose start matches what was typed and selects the untyped
// rest, so the next key replaces that selection rather than adding to it.
void TestHelpers::autoComplete()
{
    test::Fixture fixture;
    QWidget window;
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->addItems({u"MAIN ST"_s, u"MAPLE AVE"_s});
    combo->setEditText(QString());
    installStreetTypeAhead(combo);
    window.show();
    combo->setFocus();

    // Both items start with M; the first in list order, MAIN ST, is offered, with everything after
    // the typed "M" selected.
    QTest::keyClick(combo, Qt::Key_M, Qt::NoModifier);
    QCOMPARE(combo->currentText(), u"MAIN ST"_s);
    QCOMPARE(combo->lineEdit()->selectedText(), u"AIN ST"_s);
    QTest::keyClicks(combo, u"a"_s); // typed in lower case, completed in capitals
    QCOMPARE(combo->currentText(), u"MAIN ST"_s);
    QCOMPARE(combo->lineEdit()->selectedText(), u"IN ST"_s);
    QVERIFY(!comboNoMatch(combo));
    // The selected "IN ST" is replaced by P, leaving "MAP", which only MAPLE AVE (row 1) starts
    // with, so the current index follows the completion.
    QTest::keyClick(combo, Qt::Key_P);
    QCOMPARE(combo->currentText(), u"MAPLE AVE"_s);
    QCOMPARE(combo->lineEdit()->selectedText(), u"LE AVE"_s);
    QCOMPARE(combo->currentIndex(), 1);

    combo->setEditText(QString());
    QTest::keyClicks(combo, u"MA"_s);
    // No item starts with "MAX", so the text stays as typed, the index drops to -1 and
    // comboNoMatch reports the miss.
    QTest::keyClick(combo, Qt::Key_X);
    QCOMPARE(combo->currentText(), u"MAX"_s);
    QCOMPARE(combo->currentIndex(), -1);
    QVERIFY(comboNoMatch(combo));
    // Backspace keeps its ordinary effect and clears the verdict.
    QTest::keyClick(combo, Qt::Key_Backspace);
    QCOMPARE(combo->currentText(), u"MA"_s);
    QVERIFY(!comboNoMatch(combo));
}

void TestHelpers::autoCompleteEnterMovesOn()
{
    test::Fixture fixture;
    QWidget window;
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->addItems({u"MAIN ST"_s});
    combo->setEditText(QString());
    auto *next = new QLineEdit(&window);
    QWidget::setTabOrder(combo, next);
    installStreetTypeAhead(combo);
    window.show();
    // Focus moves only once the window is active, so the test waits for that before typing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    combo->setFocus();
    QTest::keyClicks(combo, u"ma"_s);
    // Return after the partial "ma" keeps the completed MAIN ST and passes focus to the next
    // control in tab order; QTRY_VERIFY polls because that focus change may arrive on a later pass
    // of the event loop.
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(combo->currentText(), u"MAIN ST"_s);
    QTRY_VERIFY(next->hasFocus());
}

void TestHelpers::openDocument()
{
    test::Fixture fixture;
    test::OpenedFiles opened;
    // File URLs now go to the slot named "open" on opened instead of the desktop, so the test can
    // read every URL openDocument hands on.
    QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");

    const QString missing = fixture.data().path() + u"/Blank_Complaint_Form.pdf"_s;
    // The queued answer is what the next scripted message box returns, so the File Not Found box
    // does not wait for a click.
    ui::script::queueAnswer(ui::Answer::Ok);
    korva::openDocument(missing);
    QCOMPARE(ui::script::shown().size(), 1);
    KORVA_COMPARE_BOX(ui::script::last(), u"File Not Found"_s,
                      u"Cannot Locate the file:\r"_s + missing, ui::Icon::Exclamation,
                      ui::Buttons::Ok);
    QVERIFY(opened.urls.isEmpty());

    QFile file(missing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    // Clears the record of shown boxes so the next check counts only boxes from the second call.
    ui::script::clear();
    korva::openDocument(missing);
    QVERIFY(ui::script::shown().isEmpty());
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(missing)});
    // The handler points at the local opened, so it is removed before that object goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(u"file"_s);
}

void TestHelpers::openDocumentWithoutProgram_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("full path") << false;
    QTest::newRow("relative to the working folder") << true;
}

void TestHelpers::openDocumentWithoutProgram()
{
    QFETCH(bool, relative);
    test::Fixture fixture;
    const QString full = fixture.data().path() + u"/Work_Orders.pdf"_s;
    QFile file(full);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    // The working folder is process-wide, so it is saved here and put back for the tests that
    // follow.
    const QString working = QDir::currentPath();
    if (relative)
        QVERIFY(QDir::setCurrent(fixture.data().path()));
    // A handler without the slot it names: openUrl answers false, as it does
    // when the desktop has no program for the file.
    QObject noProgram;
    QDesktopServices::setUrlHandler(u"file"_s, &noProgram, "open");
    // Marks the warning from the missing slot as expected; QtTest fails the test if it never
    // appears, so this also proves the handler was tried.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"No such method"_s));
    ui::script::queueAnswer(ui::Answer::Ok);
    korva::openDocument(relative ? u"Work_Orders.pdf"_s : full);
    // Handler and folder are restored before any comparison, since a failing QCOMPARE returns at
    // once and would otherwise leave them changed.
    QDesktopServices::unsetUrlHandler(u"file"_s);
    QDir::setCurrent(working);
    QCOMPARE(ui::script::shown().size(), 1);
    const auto box = ui::script::last();
    // The box lines are split on "\r\n"; in both rows the last line is the absolute path with
    // native separators, so a relative name is resolved against the working folder current at the
    // time of the call.
    const QStringList lines = box.text.split(u"\r\n"_s);
    QCOMPARE(lines, (QStringList{u"Unable to execute or display this type of file."_s, QString(),
                                 u"The file is saved at:"_s,
                                 QDir::toNativeSeparators(QFileInfo(full).absoluteFilePath())}));
    QCOMPARE(box.icon, ui::Icon::Exclamation);
    QCOMPARE(box.buttons, ui::Buttons::Ok);
}

void TestHelpers::soundsNeverBlock()
{
    test::Fixture fixture;
    // No sound files and perhaps no sound device: both calls return at once.
    playBeepSound();
    playErrorSound();
    // playedSounds lists the file names in the order the calls were made.
    QCOMPARE(playedSounds(), (QStringList{u"beep.wav"_s, u"error.wav"_s}));
}

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"

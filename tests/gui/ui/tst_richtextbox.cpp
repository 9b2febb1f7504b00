// The rich-text box of the notes.
#include "data/recordsource.h"
#include "rtf/rtf.h"
#include "rtftestutil.h"
#include "testsupport.h"
#include "ui/boundcontrols.h"
#include "ui/richtextbox.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test::rtf;

class TestRichTextBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedNoteComesBackUnchanged_data();
    void storedNoteComesBackUnchanged();
    void typingGivesNewRtf();
    void formattingShortcuts();
    void formatChangeAloneCountsAsEdit();
    void emptiedBoxGivesEmptyText();
    void loadingAgainForgetsEdits();
    void loadingLeavesNothingToUndo();
    void boundNoteIsWrittenOnlyWhenEdited();
};

void TestRichTextBox::storedNoteComesBackUnchanged_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("WordPad file, CR LF line ends")
        << fixture(u"wordpad.rtf"_s) << u"Inspection 03/11/2026"_s;
    QTest::newRow("Word file") << fixture(u"word.rtf"_s) << u"Work order 5531"_s;
    QTest::newRow("old rich-text box")
        << fixture(u"richtextbox-legacy.rtf"_s) << u"Called 3/4/2003 - no answer."_s;
    QTest::newRow("malformed") << u"{\\rtf1\\ansi {\\b Limb down}} on Elm}}}\\'zz"_s
                               << u"Limb down on Elm"_s;
    QTest::newRow("truncated") << u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Limb do"_s
                               << u"Limb do"_s;
    QTest::newRow("plain text") << u"Called twice.\r\nNo answer."_s
                                << u"Called twice.\nNo answer."_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestRichTextBox::storedNoteComesBackUnchanged()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    ui::RichTextBox box;
    QSignalSpy changed(&box, &ui::RichTextBox::rtfChanged);
    box.setRtf(stored);
    QVERIFY2(box.toPlainText().startsWith(shown), qPrintable(box.toPlainText()));
    QCOMPARE(box.rtf(), stored);
    QCOMPARE(box.property("rtf").toString(), stored);
    QCOMPARE(changed.count(), 0);
    // Looking around is not editing.
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
    box.selectAll();
    box.zoomIn(3);
    box.resize(200, 100);
    QCOMPARE(box.rtf(), stored);
    QCOMPARE(changed.count(), 0);
}

void TestRichTextBox::typingGivesNewRtf()
{
    const QString stored = fixture(u"wordpad.rtf"_s);
    ui::RichTextBox box;
    box.setRtf(stored);
    QSignalSpy changed(&box, &ui::RichTextBox::rtfChanged);
    box.moveCursor(QTextCursor::End);
    QTest::keyClicks(&box, u"Crew sent 3/12."_s);
    QVERIFY(changed.count() > 0);

    const QString written = box.rtf();
    QVERIFY(written != stored);
    QVERIFY(rtf::isRtf(written));
    auto reread = rtf::toDocument(written);
    QCOMPARE(paragraphs(*reread), paragraphs(*box.document()));
    QVERIFY(reread->toPlainText().endsWith(u"Storm damage\nCrew sent 3/12."_s));
    // What was there keeps its formats.
    QCOMPARE(formatOf(*reread, u"Inspection"_s), formatOf(*box.document(), u"Inspection"_s));
    QCOMPARE(formatOf(*reread, u"Do not"_s), formatOf(*box.document(), u"Do not"_s));
}

void TestRichTextBox::formattingShortcuts()
{
    ui::RichTextBox box;
    box.setRtf(QString());
    QTest::keyClicks(&box, u"Tree "_s);
    QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(&box, u"DEAD"_s);
    QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClicks(&box, u" soon"_s);
    QTest::keyClick(&box, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClicks(&box, u" now"_s);
    QTest::keyClick(&box, Qt::Key_E, Qt::ControlModifier);

    auto reread = rtf::toDocument(box.rtf());
    QCOMPARE(reread->toPlainText(), u"Tree DEAD soon now"_s);
    const auto bold = [&](const QString &word) {
        return reread->find(word).charFormat().fontWeight() >= QFont::DemiBold;
    };
    QVERIFY(!bold(u"Tree"_s));
    QVERIFY(bold(u"DEAD"_s));
    QVERIFY(!bold(u"soon"_s));
    QVERIFY(reread->find(u"soon"_s).charFormat().fontItalic());
    QVERIFY(!reread->find(u"soon"_s).charFormat().fontUnderline());
    QVERIFY(reread->find(u"now"_s).charFormat().fontItalic());
    QVERIFY(reread->find(u"now"_s).charFormat().fontUnderline());
    QCOMPARE(reread->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
}

void TestRichTextBox::formatChangeAloneCountsAsEdit()
{
    const QString stored = fixture(u"richtextbox-legacy.rtf"_s);
    ui::RichTextBox box;
    box.setRtf(stored);
    QTextCursor cursor = box.document()->find(u"Called"_s);
    box.setTextCursor(cursor);
    QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(box.rtf() != stored);
    auto reread = rtf::toDocument(box.rtf());
    QVERIFY(reread->find(u"Called"_s).charFormat().fontWeight() >= QFont::DemiBold);
    QVERIFY(reread->find(u"3/4/2003"_s).charFormat().fontWeight() < QFont::DemiBold);
}

void TestRichTextBox::emptiedBoxGivesEmptyText()
{
    ui::RichTextBox box;
    box.setRtf(fixture(u"word.rtf"_s));
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(box.toPlainText(), QString());
    QCOMPARE(box.rtf(), QString());
}

void TestRichTextBox::loadingAgainForgetsEdits()
{
    ui::RichTextBox box;
    box.setRtf(fixture(u"word.rtf"_s));
    QTest::keyClicks(&box, u"typed"_s);
    const QString next = u"{\\rtf1 next note}"_s;
    box.setRtf(next);
    QCOMPARE(box.toPlainText(), u"next note"_s);
    QCOMPARE(box.rtf(), next);
}

void TestRichTextBox::loadingLeavesNothingToUndo()
{
    ui::RichTextBox box;
    box.setRtf(u"{\\rtf1 first}"_s);
    box.setRtf(u"{\\rtf1 second}"_s);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box.toPlainText(), u"second"_s);
    QCOMPARE(box.rtf(), u"{\\rtf1 second}"_s);
}

// Viewing and saving a complaint must not rewrite a note nobody touched; an
// edited note is stored as RTF that reads back with what was typed.
void TestRichTextBox::boundNoteIsWrittenOnlyWhenEdited()
{
    test::Fixture fixture;
    const QString stored = test::rtf::fixture(u"wordpad.rtf"_s);
    fixture.data().exec(u"INSERT INTO Complaints (Street, Description, Complaint_Note) "
                        u"VALUES ('MAIN ST', 'Limb down', ?)"_s,
                        {stored});
    data::Database db = fixture.data().open();
    data::RecordSource source(&db, u"Complaints"_s, u"Complaint_ID"_s);
    QVERIFY(source.openKey(1));
    ui::RichTextBox rtfNote;
    ui::BoundControls bound(&source);
    bound.bind(&rtfNote, u"Complaint_Note"_s);
    bound.reload();
    QCOMPARE(rtfNote.toPlainText().section(u'\n', 0, 0), u"Inspection 03/11/2026"_s);

    bound.write();
    QVERIFY(!source.isDirty());
    QVERIFY(bound.save());
    QCOMPARE(fixture.data().scalar(u"SELECT Complaint_Note FROM Complaints"_s).toString(), stored);

    rtfNote.moveCursor(QTextCursor::End);
    QTest::keyClicks(&rtfNote, u"Crew sent."_s);
    QVERIFY(bound.save());
    const QString saved =
        fixture.data().scalar(u"SELECT Complaint_Note FROM Complaints"_s).toString();
    QVERIFY(saved != stored);
    QVERIFY(rtf::toPlainText(saved).endsWith(u"Storm damage\nCrew sent."_s));
    QVERIFY(rtf::toPlainText(saved).startsWith(u"Inspection 03/11/2026\n"_s));
}

QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"

// The RTF reader and writer of the notes.
#include "rtf/rtf.h"
#include "rtftestutil.h"

#include <QRandomGenerator>
#include <QTextList>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test::rtf;

namespace {

// The text the reader makes of an RTF snippet, paragraphs joined with "\n".
QString readText(const QString &rtf)
{
    return paragraphs(*korva::rtf::toDocument(rtf));
}

QString wrap(const QString &body)
{
    return u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"_s + body + u'}';
}

// A document built run by run, for the round trips.
class Builder
{
public:
    Builder()
    {
        m_doc = std::make_unique<QTextDocument>();
        m_doc->setDefaultFont(QFont(u"Liberation Sans"_s, 10));
        m_cursor = QTextCursor(m_doc.get());
    }
    Builder &run(const QString &text, const QTextCharFormat &format = {})
    {
        m_cursor.insertText(text, format);
        return *this;
    }
    Builder &paragraph(const QTextBlockFormat &format = {})
    {
        m_cursor.insertBlock(format);
        return *this;
    }
    Builder &format(const QTextBlockFormat &format)
    {
        m_cursor.setBlockFormat(format);
        return *this;
    }
    std::shared_ptr<QTextDocument> done()
    {
        return std::shared_ptr<QTextDocument>(m_doc.release());
    }

private:
    std::unique_ptr<QTextDocument> m_doc;
    QTextCursor m_cursor;
};

QTextCharFormat chars(void (*set)(QTextCharFormat &))
{
    QTextCharFormat format;
    set(format);
    return format;
}

QTextBlockFormat aligned(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    return format;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool bracesBalance(const QString &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf.at(i) == u'\\') {
            ++i; // an escaped brace or backslash
            continue;
        }
        if (rtf.at(i) == u'{')
            ++depth;
        else if (rtf.at(i) == u'}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

using DocumentPtr = std::shared_ptr<QTextDocument>;
Q_DECLARE_METATYPE(DocumentPtr)

class TestRtf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Reading
    void recognisesRtf_data();
    void recognisesRtf();
    void readsText_data();
    void readsText();
    void readsFormats_data();
    void readsFormats();
    void plainTextNotesStayText();
    void readingLeavesNoUndo();

    // Files written by word processors
    void readsWordProcessorFiles_data();
    void readsWordProcessorFiles();
    void readsWordProcessorFormats_data();
    void readsWordProcessorFormats();

    // Malformed markup
    void malformedShowsWhatCanBeRead_data();
    void malformedShowsWhatCanBeRead();
    void cutAnywhereReadsAPrefix_data();
    void cutAnywhereReadsAPrefix();
    void randomMarkupNeverBreaksTheReader();

    // Writing
    void roundTrips_data();
    void roundTrips();
    void writesPortableMarkup();
    void writesNonAsciiWithFallback_data();
    void writesNonAsciiWithFallback();
    void writesListItemsAsText();
    void controlCharactersRoundTrip_data();
    void controlCharactersRoundTrip();
    void defaultTabStops();
    void rewritingIsStable_data();
    void rewritingIsStable();
};

// ---------------------------------------------------------------------------
// Reading

void TestRtf::recognisesRtf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("rtf") << u"{\\rtf1\\ansi hello}"_s << true;
    QTest::newRow("leading blanks") << u"\r\n  {\\rtf1 x}"_s << true;
    QTest::newRow("byte order mark") << u"\uFEFF{\\rtf1 x}"_s << true;
    QTest::newRow("plain") << u"Called twice, no answer."_s << false;
    QTest::newRow("brace only") << u"{not rtf}"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestRtf::recognisesRtf()
{
    QFETCH(QString, text);
    QFETCH(bool, rtf);
    QCOMPARE(rtf::isRtf(text), rtf);
}

void TestRtf::readsText_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("paragraphs") << u"First\\par Second\\par Third"_s << u"First\nSecond\nThird"_s;
    QTest::newRow("last mark ends the last paragraph")
        << u"One\\par Two\\par\r\n"_s << u"One\nTwo"_s;
    QTest::newRow("empty paragraphs kept")
        << u"One\\par\\par Three\\par\\par"_s << u"One\n\nThree\n"_s;
    QTest::newRow("line break") << u"Left a message\\line Call back"_s
                                << u"Left a message\u2028Call back"_s;
    QTest::newRow("tab") << u"Oak\\tab 24 in"_s << u"Oak\t24 in"_s;
    QTest::newRow("newlines in markup are not text")
        << u"Crew\r\n4 on\nsite"_s << u"Crew4 onsite"_s;
    QTest::newRow("delimiting blank eaten, the next kept") << u"\\b  two\\b0 x"_s << u" twox"_s;
    QTest::newRow("escaped symbols") << u"\\{x\\} a\\\\b"_s << u"{x} a\\b"_s;
    QTest::newRow("special characters")
        << u"a\\emdash b\\endash c\\~d\\bullet\\lquote e\\rquote\\ldblquote f\\rdblquote"_s
        << u"a\u2014b\u2013c\u00A0d\u2022\u2018e\u2019\u201Cf\u201D"_s;
    QTest::newRow("optional and non-breaking hyphens")
        << u"storm\\-damaged re\\_do"_s << u"storm\u00ADdamaged re\u2011do"_s;
    QTest::newRow("code page 1252")
        << u"caf\\'e9 \\'80 5 \\'93q\\'94"_s << u"caf\u00E9 \u20AC 5 \u201Cq\u201D"_s;
    QTest::newRow("hex in capitals") << u"\\'C4\\'D6"_s << u"\u00C4\u00D6"_s;
    QTest::newRow("unicode with fallback")
        << u"\\u8364?250 \\u233\\'e9t\\u233 e"_s << u"\u20AC250 \u00E9t\u00E9"_s;
    QTest::newRow("negative unicode, surrogate pair")
        << u"\\u-10179?\\u-8704?"_s << u"\U0001F600"_s;
    QTest::newRow("uc0 has no fallback") << u"\\uc0\\u1044\\u1077  x"_s << u"\u0414\u0435 x"_s;
    QTest::newRow("uc2 skips two") << u"\\uc2\\u12354\\'82\\'a0 x"_s << u"\u3042 x"_s;
    QTest::newRow("uc is scoped to its group")
        << u"{\\uc2\\u1044??}\\u1044?x"_s << u"\u0414\u0414x"_s;
    QTest::newRow("fallback skipping ends at a brace") << u"{\\u1044}?"_s << u"\u0414?"_s;
    QTest::newRow("ignorable destination") << u"a{\\*\\unknowndest secret}b"_s << u"ab"_s;
    QTest::newRow("unknown control words skipped") << u"a\\foo12 b\\bar c"_s << u"abc"_s;
    QTest::newRow("known destinations skipped")
        << u"{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}"
           u"{\\header H}{\\footer F}{\\pict\\wmetafile8 0100abcd}x"_s
        << u"x"_s;
    QTest::newRow("binary data skipped whole") << u"a{\\*\\objdata \\bin6 {}\\}{ }b"_s << u"ab"_s;
    QTest::newRow("field shows its result")
        << u"see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt photo}}."_s << u"see photo."_s;
    QTest::newRow("old unstarred field instruction")
        << u"{\\field{\\fldinst PAGE}{\\fldrslt 1}}"_s << u"1"_s;
    QTest::newRow("bullet text shown, list definition not")
        << u"{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}Prune"_s << u"\u00B7\tPrune"_s;
    QTest::newRow("table row") << u"\\trowd\\cellx1000\\cellx2000 Oak\\cell 24 in\\cell\\row Done"_s
                               << u"Oak\t24 in\nDone"_s;
    QTest::newRow("page and section breaks end paragraphs")
        << u"a\\page b\\sect c"_s << u"a\nb\nc"_s;
    QTest::newRow("backslash newline is a paragraph") << u"a\\\r\nb"_s << u"a\nb"_s;
    QTest::newRow("control characters dropped") << u"a\u0001\u0000b"_s << u"ab"_s;
    QTest::newRow("escaped control characters are text")
        << u"a\\u1?b\\u0?c\\u127?d\\u159?"_s << u"a\u0001b\u0000c\u007Fd\u009F"_s;
    QTest::newRow("control characters as bytes dropped") << u"a\\'01\\'1fb"_s << u"ab"_s;
    QTest::newRow("escaped line ends are no text") << u"a\\u10?\\u13?b"_s << u"ab"_s;
}

void TestRtf::readsText()
{
    QFETCH(QString, body);
    QFETCH(QString, text);
    QCOMPARE(readText(wrap(body)), text);
}

void TestRtf::readsFormats_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("format");

    const QString head = u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman "
                         u"Times New Roman;}{\\f2\\fnil\\fcharset2 Symbol;}}"
                         u"{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"_s;
    const QString body =
        head + u"\\pard plain {\\b bold {\\i both} back} \\ul under\\ulnone  none \\ul0 \\ulw words"
               u"\\ul0  \\strike gone\\strike0  H\\sub 2\\nosupersub O x\\super 2\\nosupersub "
               u"\\f1\\fs28 times\\plain  reset \\cf1 red\\cf2 blue\\cf0 auto "
               u"{\\highlight2 marked} \\fs21 half\\par"
               u"\\qc\\li720\\fi-360 centred\\par right {\\qr inner}\\par"
               u"\\pard\\qj justified\\par\\pard\\ri1440\\sb120\\sa240 spaced\\par\\pard left}"_s;
    QTest::newRow("defaults") << body << u"plain"_s << u"'Arial' 12pt | left"_s;
    QTest::newRow("group") << body << u"bold"_s << u"bold 'Arial' 12pt | left"_s;
    QTest::newRow("nested group") << body << u"both"_s << u"bold italic 'Arial' 12pt | left"_s;
    QTest::newRow("group restores") << body << u"back"_s << u"bold 'Arial' 12pt | left"_s;
    QTest::newRow("underline") << body << u"under"_s << u"underline 'Arial' 12pt | left"_s;
    QTest::newRow("ulnone") << body << u"none"_s << u"'Arial' 12pt | left"_s;
    QTest::newRow("word underline") << body << u"words"_s << u"underline 'Arial' 12pt | left"_s;
    QTest::newRow("strike") << body << u"gone"_s << u"strike 'Arial' 12pt | left"_s;
    QTest::newRow("subscript") << body << u"2"_s << u"sub 'Arial' 12pt | left"_s;
    QTest::newRow("superscript") << body << u"x2"_s << u"super 'Arial' 12pt | left"_s;
    QTest::newRow("font and size") << body << u"times"_s << u"'Times New Roman' 14pt | left"_s;
    QTest::newRow("plain resets") << body << u"reset"_s << u"'Arial' 12pt | left"_s;
    QTest::newRow("colour") << body << u"red"_s << u"'Arial' 12pt #ff0000 | left"_s;
    QTest::newRow("second colour") << body << u"blue"_s << u"'Arial' 12pt #0000ff | left"_s;
    QTest::newRow("automatic colour") << body << u"auto"_s << u"'Arial' 12pt | left"_s;
    QTest::newRow("highlight") << body << u"marked"_s << u"'Arial' 12pt on #0000ff | left"_s;
    QTest::newRow("half points") << body << u"half"_s << u"'Arial' 10.5pt | left"_s;
    QTest::newRow("paragraph") << body << u"centred"_s
                               << u"'Arial' 10.5pt | centre indent=48 first=-24 tab=24"_s;
    // The properties in force at \par belong to the paragraph.
    QTest::newRow("paragraph mark decides")
        << body << u"right"_s << u"'Arial' 10.5pt | centre indent=48 first=-24 tab=24"_s;
    QTest::newRow("justified") << body << u"justified"_s << u"'Arial' 10.5pt | justify"_s;
    QTest::newRow("spacing") << body << u"spaced"_s
                             << u"'Arial' 10.5pt | left right=96 before=8 after=16"_s;
    QTest::newRow("last paragraph without mark") << body << u"left"_s << u"'Arial' 10.5pt | left"_s;
    QTest::newRow("tab stops")
        << head + u"\\tx1440\\tqr\\tx4320\\tqc\\tx5040\\tqdec\\tx5760 a\\tab b}"_s << u"a"_s
        << u"'Arial' 12pt | left tab=96 tab=right 288 tab=centre 336 tab=decimal 384"_s;
    QTest::newRow("hanging indent with its own tab stop")
        << head + u"\\fi-720\\li1440\\tx1080 a\\tab b}"_s << u"a"_s
        << u"'Arial' 12pt | left indent=96 first=-48 tab=24"_s;
    QTest::newRow("default font from deff")
        << u"{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}x}"_s << u"x"_s
        << u"'Courier New' 12pt | left"_s;
    QTest::newRow("font table without groups")
        << u"{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern Courier New;}\\f1 x}"_s << u"x"_s
        << u"'Courier New' 12pt | left"_s;
    QTest::newRow("first colour entry is a colour")
        << u"{\\rtf1{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\\cf0 x}"_s << u"x"_s
        << u"12pt #000000 | left"_s;
    QTest::newRow("unknown font and colour ignored")
        << u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f9\\cf7 x}"_s << u"x"_s << u"'Arial' 12pt | left"_s;
    QTest::newRow("symbol bullet shown in the default font")
        << head + u"{\\f2\\'b7}\\tab item}"_s << u"\u2022"_s << u"'Arial' 12pt | left"_s;
}

void TestRtf::readsFormats()
{
    QFETCH(QString, rtf);
    QFETCH(QString, word);
    QFETCH(QString, format);
    auto document = rtf::toDocument(rtf);
    QString described = formatOf(*document, word);
    // A document with no font table has no family: leave it out.
    described.replace(u"'"_s + document->defaultFont().family() + u"' "_s, QString());
    QCOMPARE(described, format);
}

void TestRtf::plainTextNotesStayText()
{
    const QString note = u"Called twice.\r\nNo answer\tleft message.\r\n{not rtf} \\par\r\n"_s;
    auto document = rtf::toDocument(note);
    QCOMPARE(paragraphs(*document),
             u"Called twice.\nNo answer\tleft message.\n{not rtf} \\par\n"_s);
    QCOMPARE(rtf::toPlainText(u"One\rTwo"_s), u"One\nTwo"_s);
}

void TestRtf::readingLeavesNoUndo()
{
    QTextDocument document;
    QTextCursor(&document).insertText(u"typed before"_s);
    rtf::read(wrap(u"stored note"_s), &document);
    QCOMPARE(document.toPlainText(), u"stored note"_s);
    QVERIFY(!document.isUndoAvailable());
    QVERIFY(!document.isModified());
    QVERIFY(document.isUndoRedoEnabled());
}

// ---------------------------------------------------------------------------
// Files written by word processors: LibreOffice's own export, and files made
// the way WordPad, Word and the old rich-text box write them.

void TestRtf::readsWordProcessorFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");

    QTest::newRow("LibreOffice")
        << u"libreoffice-note.rtf"_s
        << u"Complaint 1042 \u2013 large limb hanging over the sidewalk at "
           u"12 Main St.\n"
           u"Caller: Mrs. M\u00FCller (caf\u00E9 owner), says the limb "
           u"cracked in Sunday's storm.\u2028Second line after a line "
           u"break.\n"
           u"Urgent: crew must bring the bucket truck; estimate "
           u"\u20AC250.\n"
           u"Braces {like this} and a back\\slash stay as typed.\n"
           u"\u0414\u0435\u0440\u0435\u0432\u043E \u0443 \u0434\u043E"
           u"\u043C\u0430, \u03B4\u03AD\u03BD\u03C4\u03C1\u03BF, "
           u"\u6A39\u6728 \U0001F333\n"
           u"Centred line"_s;
    QTest::newRow("LibreOffice lists and table")
        << u"libreoffice-list.rtf"_s
        << u"Work needed:\n\u2022\tPrune the dead wood\n\u2022\tGrind the stump\n"
           u" 1.\tFirst call\n 2.\tSecond call\nOak\t24 in\nMaple\t12 in\nDone."_s;
    QTest::newRow("WordPad") << u"wordpad.rtf"_s
                             << u"Inspection 03/11/2026\n"
                                u"Resident reports a split trunk on the street side. Called back "
                                u"at 2:15 pm.\u2028Left a message.\n"
                                u"Do not park the chipper under the wires.\n"
                                u"\u2022\tPrune deadwood\n"
                                u"\u2022\tRemove hanger over sidewalk\n"
                                u"Species:\tQuercus rubra\t28\" DBH\n"
                                u"\u0414\u0435\u0440\u0435\u0432\u043E \u0443 \u0434\u043E\u043C"
                                u"\u0430\n"
                                u"Crew 4 \u2013 estimate \u20AC 1,200 {approx.}\n"
                                u"Storm damage\n"_s;
    QTest::newRow("Word") << u"word.rtf"_s
                          << u"Work order 5531 \u2013 removal of a storm\u00ADdamaged silver "
                             u"maple.\n"
                             u"The homeowner\u2019s fence was hit; see photo 5531.\n"
                             u"\u2022\tLift required\n"
                             u"\u2022\tPolice detail: \u201CElm St\u201D at 7\u00A0amth\n"
                             u"Label: \u30B5\u30AF\u30E9 \u6728 (cherry) \u2013 \u20AC 80\n"
                             u"J. Arborist"_s;
    QTest::newRow("old rich-text box") << u"richtextbox-legacy.rtf"_s
                                       << u"Called 3/4/2003 - no answer.\n"
                                          u"Tree is DEAD, schedule removal.\n"
                                          u"Owner disputes \u2013 wants a second opinion.\n"_s;
}

void TestRtf::readsWordProcessorFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QCOMPARE(readText(fixture(file)), text);
}

void TestRtf::readsWordProcessorFormats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("format");

    const QString lo = u"libreoffice-note.rtf"_s;
    QTest::newRow("LO bold") << lo << u"Complaint 1042"_s
                             << u"bold 'Liberation Sans' 12pt | left after=9.333"_s;
    QTest::newRow("LO italic") << lo << u"Mrs. M"_s
                               << u"italic 'Liberation Sans' 10pt | left after=9.333"_s;
    QTest::newRow("LO underline") << lo << u"cracked"_s
                                  << u"underline 'Liberation Sans' 10pt | left after=9.333"_s;
    QTest::newRow("LO colour") << lo << u"Urgent"_s
                               << u"'Liberation Serif' 14pt #ff0000 | left after=9.333"_s;
    QTest::newRow("LO mono") << lo << u"Braces"_s << u"'Liberation Mono' 9pt | left after=9.333"_s;
    QTest::newRow("LO centred") << lo << u"Centred"_s
                                << u"'Liberation Sans' 10pt | centre after=9.333"_s;

    const QString pad = u"wordpad.rtf"_s;
    QTest::newRow("WordPad bold") << pad << u"Inspection"_s
                                  << u"bold 'Calibri' 11pt | left after=13.33"_s;
    QTest::newRow("WordPad italic")
        << pad << u"split"_s << u"italic 'Calibri' 11pt | left after=13.33"_s;
    QTest::newRow("WordPad underline")
        << pad << u"street side"_s << u"underline 'Calibri' 11pt | left after=13.33"_s;
    QTest::newRow("WordPad colour")
        << pad << u"Do not"_s << u"bold 'Calibri' 11pt #c00000 | left after=13.33"_s;
    QTest::newRow("WordPad list item")
        << pad << u"Prune"_s << u"'Calibri' 11pt | left indent=48 first=-24 after=13.33 tab=24"_s;
    QTest::newRow("WordPad Cyrillic font")
        << pad << u"\u0414\u0435"_s << u"'Calibri' 11pt | left after=13.33"_s;
    QTest::newRow("WordPad courier")
        << pad << u"Crew 4"_s << u"'Courier New' 10pt #004dbb | left after=13.33"_s;
    QTest::newRow("WordPad centred")
        << pad << u"Storm"_s << u"'Calibri' 14pt | centre after=13.33"_s;

    const QString word = u"word.rtf"_s;
    QTest::newRow("Word bold") << word << u"Work order"_s
                               << u"bold 'Calibri' 11pt | left after=10.67"_s;
    QTest::newRow("Word hyperlink")
        << word << u"photo 5531"_s << u"underline 'Calibri' 11pt #0563c1 | left after=10.67"_s;
    QTest::newRow("Word list item")
        << word << u"Lift"_s
        << u"italic 'Calibri' 11pt | left indent=48 first=-24 after=10.67 tab=24"_s;
    QTest::newRow("Word superscript")
        << word << u"amth"_s
        << u"super 'Calibri' 11pt | left indent=48 first=-24 after=10.67 tab=24"_s;
    QTest::newRow("Word colour") << word << u"Label"_s
                                 << u"'Calibri' 11pt #ff0000 | left after=10.67"_s;
    QTest::newRow("Word Japanese font")
        << word << u"\u30B5"_s << u"'MS Mincho' 11pt | left after=10.67"_s;
    QTest::newRow("Word right aligned")
        << word << u"Arborist"_s << u"'Calibri' 14pt | right after=10.67"_s;

    const QString old = u"richtextbox-legacy.rtf"_s;
    QTest::newRow("old box text") << old << u"Called"_s << u"'Arial' 8.5pt | left"_s;
    QTest::newRow("old box bold") << old << u"DEAD"_s << u"bold 'Arial' 8.5pt | left"_s;
    QTest::newRow("old box colour") << old << u"disputes"_s << u"'Arial' 8.5pt #ff0000 | left"_s;
}

void TestRtf::readsWordProcessorFormats()
{
    QFETCH(QString, file);
    QFETCH(QString, word);
    QFETCH(QString, format);
    QCOMPARE(formatOf(*rtf::toDocument(fixture(file)), word), format);
}

// ---------------------------------------------------------------------------
// Malformed markup

void TestRtf::malformedShowsWhatCanBeRead_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("no closing braces")
        << u"{\\rtf1\\ansi {\\b Limb down on Elm"_s << u"Limb down on Elm"_s;
    QTest::newRow("stray closing braces")
        << u"{\\rtf1 {\\b Limb}} down}} on Elm}}}"_s << u"Limb down on Elm"_s;
    QTest::newRow("cut in a control word") << u"{\\rtf1 Limb\\pa"_s << u"Limb"_s;
    QTest::newRow("cut after a backslash") << u"{\\rtf1 Limb\\"_s << u"Limb"_s;
    QTest::newRow("cut in a hex escape") << u"{\\rtf1 Limb\\'e"_s << u"Limb"_s;
    QTest::newRow("bad hex escape") << u"{\\rtf1 a\\'zzb\\'4g}"_s << u"azzbg"_s;
    QTest::newRow("cut in the font table") << u"{\\rtf1{\\fonttbl{\\f0 Ari"_s << QString();
    QTest::newRow("huge numbers")
        << u"{\\rtf1\\fs999999999999999999999\\f99999999999999999\\cf-99999999999999999"
           u"\\li99999999999999\\u99999999999999 x\\uc99999999999999 y}"_s
        << u"xy"_s;
    QTest::newRow("out of range unicode") << u"{\\rtf1 a\\u70000 b\\u-40000 c}"_s << u"abc"_s;
    QTest::newRow("binary longer than the text") << u"{\\rtf1 a\\bin99999999999 {}}"_s << u"a"_s;
    QTest::newRow("negative binary length") << u"{\\rtf1 a\\bin-5 b}"_s << u"ab"_s;
    QTest::newRow("huge fallback count") << u"{\\rtf1\\uc99999999\\u1044 abc}d"_s << u"\u0414d"_s;
    QTest::newRow("lone surrogate") << u"{\\rtf1 a\\u-10179?b}"_s << u"a\uFFFDb"_s;
    QTest::newRow("invalid double-byte sequence")
        << u"{\\rtf1\\ansicpg932 a\\'82\\'ff b\\'82}"_s << u"a\uFFFD\uFFFD b\uFFFD"_s;
    QTest::newRow("unknown code page read as 1252")
        << u"{\\rtf1\\ansicpg99999 caf\\'e9}"_s << u"caf\u00E9"_s;
    QTest::newRow("ignorable mark outside a group start") << u"{\\rtf1 a{b\\*c}d}"_s << u"abd"_s;
    QTest::newRow("text after the document") << u"{\\rtf1 a}\r\n\u0000b"_s << u"ab"_s;
}

void TestRtf::malformedShowsWhatCanBeRead()
{
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QCOMPARE(rtf::toPlainText(rtf), text);
}

void TestRtf::cutAnywhereReadsAPrefix_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("LibreOffice") << u"libreoffice-note.rtf"_s;
    QTest::newRow("WordPad") << u"wordpad.rtf"_s;
    QTest::newRow("Word") << u"word.rtf"_s;
}

// A note cut off anywhere (a full disk, a crash of another program) shows the
// text up to the cut: only where the cut fell inside an escape may the last
// character (or the two halves of a pair) differ.
void TestRtf::cutAnywhereReadsAPrefix()
{
    QFETCH(QString, file);
    const QString rtf = fixture(file);
    const QString full = rtf::toPlainText(rtf);
    // Shorter than "{\rtf" it is no RTF yet, and shown as it is.
    for (qsizetype cut = 5; cut < rtf.size(); ++cut) {
        const QString text = rtf::toPlainText(rtf.left(cut));
        QVERIFY2(full.startsWith(text.chopped(std::min<qsizetype>(2, text.size()))),
                 qPrintable(u"cut at %1 reads \"%2\""_s.arg(cut).arg(text)));
    }
}

void TestRtf::randomMarkupNeverBreaksTheReader()
{
    // Pieces of real markup thrown together: every document must be read to
    // its end.
    const QStringList pieces = {
        u"{"_s,
        u"}"_s,
        u"\\"_s,
        u"\\par "_s,
        u"\\b"_s,
        u"\\b0 "_s,
        u"\\'"_s,
        u"\\'e9"_s,
        u"\\'8"_s,
        u"\\u"_s,
        u"\\u-10179?"_s,
        u"\\uc2"_s,
        u"\\uc0 "_s,
        u"\\*"_s,
        u"\\fonttbl"_s,
        u"\\colortbl"_s,
        u"\\f1 Arial;"_s,
        u"\\red9;"_s,
        u";"_s,
        u"\\bin3 "_s,
        u"\\bin"_s,
        u"\\fs"_s,
        u"\\fs99999999999"_s,
        u"\\cf2"_s,
        u"\\pard\\qc"_s,
        u"\\line"_s,
        u"\\tab"_s,
        u"\\cell"_s,
        u"\\row"_s,
        u"text "_s,
        u"\\ansicpg932"_s,
        u"\\'82"_s,
        u"\\pict"_s,
        u"\\-"_s,
        u"\\~"_s,
        u"\u00e9"_s,
        u"\r\n"_s,
        u"\\fcharset128"_s,
        u"\\plain"_s,
        u"\\deff1"_s,
    };
    QRandomGenerator random(20260311);
    for (int i = 0; i < 3000; ++i) {
        QString rtf = u"{\\rtf1"_s;
        const int count = random.bounded(1, 60);
        for (int j = 0; j < count; ++j)
            rtf += pieces.at(random.bounded(pieces.size()));
        auto document = rtf::toDocument(rtf);
        // What was read can be written and read again.
        const QString written = rtf::write(*document);
        QCOMPARE(rtf::toPlainText(written), document->toPlainText());
    }
    // Nesting far deeper than any writer goes.
    const QString deep =
        u"{\\rtf1 a"_s + QString(200000, u'{') + u"\\b deep"_s + QString(200000, u'}') + u" b}"_s;
    QCOMPARE(rtf::toPlainText(deep), u"adeep b"_s);
    QCOMPARE(rtf::toPlainText(u"{\\rtf1 a"_s + QString(200000, u'{')), u"a"_s);
    QCOMPARE(rtf::toPlainText(u"{\\rtf1 a"_s + QString(200000, u'}') + u"b"_s), u"ab"_s);
}

// ---------------------------------------------------------------------------
// Writing

void TestRtf::roundTrips_data()
{
    QTest::addColumn<DocumentPtr>("document");

    QTest::newRow("plain") << Builder().run(u"Tree leaning toward the house."_s).done();
    QTest::newRow("empty") << Builder().done();
    QTest::newRow("character formats")
        << Builder()
               .run(u"bold"_s, chars([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); }))
               .run(u" italic "_s, chars([](QTextCharFormat &f) { f.setFontItalic(true); }))
               .run(u"under"_s, chars([](QTextCharFormat &f) { f.setFontUnderline(true); }))
               .run(u"gone"_s, chars([](QTextCharFormat &f) { f.setFontStrikeOut(true); }))
               .run(u"2"_s, chars([](QTextCharFormat &f) {
                        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                    }))
               .run(u"2"_s, chars([](QTextCharFormat &f) {
                        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                    }))
               .run(u"all"_s, chars([](QTextCharFormat &f) {
                        f.setFontWeight(QFont::Bold);
                        f.setFontItalic(true);
                        f.setFontUnderline(true);
                    }))
               .run(u"2026 plain"_s)
               .done();
    QTest::newRow("fonts, sizes, colours")
        << Builder()
               .run(u"serif"_s, chars([](QTextCharFormat &f) {
                        f.setFontFamilies({u"Liberation Serif"_s});
                        f.setFontPointSize(14);
                    }))
               .run(u"mono"_s, chars([](QTextCharFormat &f) {
                        f.setFontFamilies({u"Liberation Mono"_s});
                        f.setFontPointSize(9.5);
                    }))
               .run(u"red"_s, chars([](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); }))
               .run(u"blue on yellow"_s, chars([](QTextCharFormat &f) {
                        f.setForeground(QColor(0, 77, 187));
                        f.setBackground(QColor(255, 255, 0));
                    }))
               .run(u"red again"_s,
                    chars([](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); }))
               .run(u"default"_s)
               .done();
    QTest::newRow("characters outside ASCII")
        << Builder()
               .run(u"Caf\u00E9 M\u00FCller \u2013 \u20AC250 \u2014 \u201Cquoted\u201D "
                    u"\u0414\u0435\u0440\u0435\u0432\u043E \u03B4\u03AD\u03BD\u03C4\u03C1\u03BF "
                    u"\u6A39\u6728 \U0001F333 7\u00A0am storm\u00ADdamaged re\u2011do \u00FF"_s)
               .done();
    QTest::newRow("markup characters in the text")
        << Builder().run(u"{braces} back\\slash \\par \\'e9 \\u233? ;"_s).done();
    QTest::newRow("breaks, tabs and blanks") << Builder()
                                                    .run(u"  leading and trailing  "_s)
                                                    .paragraph()
                                                    .run(u"Oak\t24 in\u2028Maple\t12 in"_s)
                                                    .paragraph()
                                                    .paragraph()
                                                    .run(u"after an empty paragraph"_s)
                                                    .paragraph()
                                                    .done();
    QTest::newRow("empty paragraph keeps its size")
        << Builder()
               .run(u"big"_s, chars([](QTextCharFormat &f) { f.setFontPointSize(20); }))
               .paragraph()
               .run(u"x"_s)
               .done();
    QTextBlockFormat indented;
    indented.setTabPositions(
        {QTextOption::Tab(24, QTextOption::LeftTab), QTextOption::Tab(288, QTextOption::RightTab)});
    indented.setLeftMargin(48);
    indented.setTextIndent(-24);
    indented.setRightMargin(96);
    indented.setTopMargin(8);
    indented.setBottomMargin(13.333);
    QTest::newRow("paragraph formats") << Builder()
                                              .format(aligned(Qt::AlignHCenter))
                                              .run(u"centred"_s)
                                              .paragraph(aligned(Qt::AlignRight))
                                              .run(u"right"_s)
                                              .paragraph(aligned(Qt::AlignJustify))
                                              .run(u"justified"_s)
                                              .paragraph(indented)
                                              .run(u"indented"_s)
                                              .paragraph(aligned(Qt::AlignLeft))
                                              .run(u"left"_s)
                                              .done();
}

void TestRtf::roundTrips()
{
    QFETCH(DocumentPtr, document);
    const QString written = rtf::write(*document);
    auto read = rtf::toDocument(written);
    QCOMPARE(paragraphs(*read), paragraphs(*document));
    QCOMPARE(layout(*read), layout(*document));
}

void TestRtf::writesPortableMarkup()
{
    auto document = Builder()
                        .run(u"Caf\u00E9 {x} \U0001F333"_s,
                             chars([](QTextCharFormat &f) { f.setForeground(Qt::red); }))
                        .done();
    const QString rtf = rtf::write(*document);
    QVERIFY2(rtf.startsWith(u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab1200{\\fonttbl{\\f0"
                            u"\\fnil\\fcharset0 Liberation Sans;}}"_s),
             qPrintable(rtf));
    QVERIFY2(rtf.contains(u"{\\colortbl ;\\red255\\green0\\blue0;}"_s), qPrintable(rtf));
    QVERIFY2(rtf.contains(u"\\uc1"_s), qPrintable(rtf));
    QVERIFY2(rtf.contains(u"\\par\n"_s), qPrintable(rtf));
    QVERIFY2(isAscii(rtf), qPrintable(rtf));
    QVERIFY2(bracesBalance(rtf), qPrintable(rtf));
    QVERIFY(rtf.endsWith(u'}'));
}

void TestRtf::writesNonAsciiWithFallback_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("markup");
    QTest::newRow("Latin-1") << u"\u00E9"_s << u"\\u233\\'e9"_s;
    QTest::newRow("1252 only") << u"\u20AC"_s << u"\\u8364\\'80"_s;
    QTest::newRow("not in 1252") << u"\u0414"_s << u"\\u1044?"_s;
    QTest::newRow("above 32767") << u"\uFB01"_s << u"\\u-1279?"_s;
    QTest::newRow("surrogate pair") << u"\U0001F333"_s << u"\\u-10180?\\u-8397?"_s;
    QTest::newRow("markup characters") << u"{\\}"_s << u"\\{\\\\\\}"_s;
    QTest::newRow("tab and line break") << u"a\tb\u2028c"_s << u" a\\tab b\\line c"_s;
    QTest::newRow("digits after a control word") << u"\t5"_s << u"\\tab 5"_s;
}

void TestRtf::writesNonAsciiWithFallback()
{
    QFETCH(QString, text);
    QFETCH(QString, markup);
    const QString rtf = rtf::write(*Builder().run(text).done());
    QVERIFY2(rtf.contains(u"\\pard\\fs20"_s + markup + u"\\par\n"_s), qPrintable(rtf));
}

void TestRtf::writesListItemsAsText()
{
    // Lists pasted into a note keep their markers as text.
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(u"Work:"_s);
    cursor.insertBlock();
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(u"Prune"_s);
    cursor.insertBlock();
    cursor.insertText(u"Grind"_s);
    cursor.insertBlock();
    cursor.createList(QTextListFormat::ListDecimal);
    cursor.insertText(u"First"_s);
    QCOMPARE(paragraphs(*rtf::toDocument(rtf::write(document))),
             u"Work:\n\u2022\tPrune\n\u2022\tGrind\n1.\tFirst"_s);
}

void TestRtf::controlCharactersRoundTrip_data()
{
    QTest::addColumn<QChar>("character");
    // Every control character a paragraph can hold: C0 but the tab (written as
    // \tab and covered above) and the line ends LF and CR (a paragraph holds
    // none; they end it, written as \par), then DEL and C1.
    for (char16_t c = 0; c < 0xA0; ++c) {
        if ((c >= 0x20 && c < 0x7F) || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        QTest::addRow("U+%04X", unsigned(c)) << QChar(c);
    }
}

// Whatever a note holds comes back from its RTF, written as \uN with a "?"
// for readers that do not know it, never as the raw character.
void TestRtf::controlCharactersRoundTrip()
{
    QFETCH(QChar, character);
    const QString text = QString(character) + u"Limb"_s + character + character + u"down"_s;
    auto document = Builder()
                        .run(text)
                        .run(u"bold"_s + character,
                             chars([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); }))
                        .paragraph()
                        .run(QString(character))
                        .done();
    const QString written = rtf::write(*document);
    QVERIFY2(isAscii(written), qPrintable(written));
    QVERIFY2(std::none_of(
                 written.cbegin(), written.cend(),
                 [](QChar c) { return (c.unicode() < 0x20 && c != u'\n') || c.unicode() == 0x7F; }),
             qPrintable(written));
    const QString escaped = u"\\u%1?"_s.arg(int(character.unicode()));
    QVERIFY2(written.contains(escaped), qPrintable(written));
    auto read = rtf::toDocument(written);
    QCOMPARE(paragraphs(*read), paragraphs(*document));
    QCOMPARE(paragraphs(*read), text + u"bold"_s + character + u'\n' + QString(character));
    QCOMPARE(layout(*read), layout(*document));
    // Saved again, the note's markup stays the same.
    const QString again = rtf::write(*read);
    QCOMPARE(rtf::write(*rtf::toDocument(again)), again);
}

// Notes keep the half-inch default tab stops of the rich-text box unless the
// markup says otherwise.
void TestRtf::defaultTabStops()
{
    QCOMPARE(rtf::toDocument(wrap(u"a\\tab b"_s))->defaultTextOption().tabStopDistance(), 48);
    QCOMPARE(rtf::toDocument(u"a\tb"_s)->defaultTextOption().tabStopDistance(), 48);
    auto wide = rtf::toDocument(u"{\\rtf1\\deftab1440 a\\tab b}"_s);
    QCOMPARE(wide->defaultTextOption().tabStopDistance(), 96);
    QVERIFY(rtf::write(*wide).contains(u"\\deftab1440{"_s));
}

void TestRtf::rewritingIsStable_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("LibreOffice") << u"libreoffice-note.rtf"_s;
    QTest::newRow("LibreOffice lists") << u"libreoffice-list.rtf"_s;
    QTest::newRow("WordPad") << u"wordpad.rtf"_s;
    QTest::newRow("Word") << u"word.rtf"_s;
    QTest::newRow("old rich-text box") << u"richtextbox-legacy.rtf"_s;
}

// A note from another program, once saved by this one, reads back with the
// same text and formats, and saving it again changes nothing.
void TestRtf::rewritingIsStable()
{
    QFETCH(QString, file);
    auto original = rtf::toDocument(fixture(file));
    const QString written = rtf::write(*original);
    auto reread = rtf::toDocument(written);
    QCOMPARE(paragraphs(*reread), paragraphs(*original));
    QCOMPARE(layout(*reread), layout(*original));
    QCOMPARE(rtf::write(*reread), written);
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"

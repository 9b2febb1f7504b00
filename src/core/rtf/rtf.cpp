#include "rtf/rtf.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace korva::rtf {

namespace {

// ---------------------------------------------------------------------------
// Code page 1252, the ANSI code page of nearly every note: it differs from
// Latin-1 only in 0x80-0x9F. Undefined bytes map to the C1 controls, as
// Windows maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar fromCp1252(uchar byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? QChar(kCp1252High[byte - 0x80]) : QChar(char16_t(byte));
}

// The byte of a character in code page 1252, or -1.
int toCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == c && c >= 0x100)
            return 0x80 + i;
    }
    return -1;
}

constexpr int kSymbolCodepage = -2; // a font with \fcharset2 (Symbol, Wingdings)

// The few characters of the symbol fonts that notes use: the bullets that
// WordPad and Word put before list items.
QChar fromSymbolFont(uchar byte, bool wingdings)
{
    if (wingdings) {
        switch (byte) {
        case 0xA7: return QChar(0x25AA); // small black square
        case 0xD8: return QChar(0x27A2); // arrowhead
        case 0xFC: return QChar(0x2714); // check mark
        default: break;
        }
    } else if (byte == 0xB7) {
        return QChar(0x2022); // bullet
    }
    return fromCp1252(byte);
}

int codepageOfCharset(int charset, int documentCodepage)
{
    switch (charset) {
    case 0:
    case 1: return documentCodepage;
    case 2: return kSymbolCodepage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodepage;
    }
}

bool isDoubleByteCodepage(int codepage)
{
    return codepage == 932 || codepage == 936 || codepage == 949 || codepage == 950 ||
           codepage == 1361;
}

bool isLeadByte(int codepage, uchar byte)
{
    if (codepage == 932)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return byte >= 0x81 && byte <= 0xFE;
}

// ---------------------------------------------------------------------------
// Reader

constexpr int kMaxDepth = 256;           // groups deeper than this share one state
constexpr qint64 kMaxParam = 2000000000; // larger parameters are clamped
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 3276; // 1638 pt, the largest size Word accepts
constexpr int kMaxTwips = 31680;     // 22 inches
constexpr int kMaxTabs = 64;         // tab stops kept per paragraph
constexpr int kDefaultTab = 720;     // twips between default tab stops

enum class Dest { Text, Skip, FontTable, ColorTable };

struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int valign = 0; // 0 normal, 1 superscript, 2 subscript
    int font = -1;  // -1: the document's default font (\deff)
    int halfPoints = 24;
    int color = -1; // index into the colour table; -1 automatic
    int highlight = 0;
    bool operator==(const CharState &) const = default;
};

struct ParState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int left = 0;  // twips
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    QList<QTextOption::Tab> tabs; // positions in twips
};

struct State {
    CharState chr;
    ParState par;
    Dest dest = Dest::Text;
    int uc = 1;
};

struct Font {
    QString name;
    int charset = 0;
    int codepage = 0; // \cpg, overrides the charset
};

// A set of control words, looked up without allocating.
class WordSet
{
public:
    WordSet(std::initializer_list<QStringView> words) : m_words(words)
    {
        std::sort(m_words.begin(), m_words.end());
    }
    bool contains(QStringView word) const
    {
        return std::binary_search(m_words.cbegin(), m_words.cend(), word);
    }

private:
    std::vector<QStringView> m_words;
};

// Destinations without "\*" whose content is not text of the note.
bool isSkippedDestination(QStringView word)
{
    // clang-format off
    static const WordSet words = {
        u"stylesheet", u"info", u"pict", u"header", u"headerl", u"headerr", u"headerf", u"footer",
        u"footerl", u"footerr", u"footerf", u"footnote", u"annotation", u"atnid", u"atnauthor",
        u"atndate", u"atnicn", u"atnref", u"atnparent", u"fldinst", u"filetbl", u"revtbl",
        u"listtable", u"listoverridetable", u"rsidtbl", u"pgdsctbl", u"xmlnstbl", u"themedata",
        u"colorschememapping", u"latentstyles", u"datastore", u"objdata", u"objclass", u"objname",
        u"nonshppict", u"template", u"ftnsep", u"ftnsepc", u"ftncn", u"aftnsep", u"aftnsepc",
        u"aftncn", u"pn", u"pntxta", u"pntxtb", u"xe", u"tc", u"txe", u"rxe", u"bkmkstart",
        u"bkmkend", u"generator", u"userprops", u"docvar", u"falt", u"panose", u"fontemb",
        u"fontfile", u"shpinst", u"sp", u"sn", u"sv", u"do", u"title", u"subject", u"author",
        u"operator", u"keywords", u"comment", u"doccomm", u"company", u"mmathPr", u"wgrffmtfilter",
        u"fchars", u"lchars", u"pgptbl", u"protusertbl", u"passwordhash", u"blipuid",
    };
    // clang-format on
    return words.contains(word);
}

bool isUnderlineWord(QStringView word)
{
    // clang-format off
    static const WordSet words = {
        u"ul", u"uld", u"uldash", u"uldashd", u"uldashdd", u"uldb", u"ulhair", u"ulhwave",
        u"ulldash", u"ulth", u"ulthd", u"ulthdash", u"ulthdashd", u"ulthdashdd", u"ulthldash",
        u"ululdbwave", u"ulw", u"ulwave",
    };
    // clang-format on
    return words.contains(word);
}

// Characters that stand for a control word of their own.
char16_t specialCharacter(QStringView word)
{
    struct Entry {
        const char16_t *word;
        char16_t c;
    };
    static constexpr Entry entries[] = {
        {u"emdash", 0x2014},    {u"endash", 0x2013},    {u"emspace", 0x2003}, {u"enspace", 0x2002},
        {u"qmspace", 0x2005},   {u"bullet", 0x2022},    {u"lquote", 0x2018},  {u"rquote", 0x2019},
        {u"ldblquote", 0x201C}, {u"rdblquote", 0x201D}, {u"zwj", 0x200D},     {u"zwnj", 0x200C},
        {u"ltrmark", 0x200E},   {u"rtlmark", 0x200F},   {u"zwbo", 0x200B},
    };
    for (const Entry &e : entries) {
        if (word == QStringView(e.word))
            return e.c;
    }
    return 0;
}

class Reader
{
public:
    Reader(const QString &source, QTextDocument *document) : m_src(source), m_cursor(document) {}
    ~Reader()
    {
        for (iconv_t cd : std::as_const(m_converters)) {
            if (cd != iconv_t(-1))
                iconv_close(cd);
        }
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    void run();

private:
    void openGroup();
    void closeGroup();
    void controlWord(QStringView word, bool hasParam, int param);
    void controlSymbol(QChar c);
    void hexByte(uchar byte);
    void literal(QChar c);
    void character(QChar c);
    void documentText(QChar c);
    void put(char16_t c);
    void endHalfSurrogate();
    void endParagraph();
    void flushBytes();
    void flushRun();
    void finish();

    const Font *fontOf(const CharState &chr) const;
    int currentCodepage() const;
    QString decode(const QByteArray &bytes, int codepage);
    QTextCharFormat charFormat(const CharState &chr) const;
    QTextBlockFormat blockFormat(const ParState &par) const;

    const QString &m_src;
    QTextCursor m_cursor;

    State m_cur;
    QList<State> m_stack;
    int m_overflow = 0; // groups opened beyond kMaxDepth
    State m_capState;   // the state to return to when they are closed

    int m_codepage = 1252;
    int m_deff = 0;
    QTextOption::TabType m_tabType = QTextOption::LeftTab; // of the next \tx
    QHash<int, Font> m_fonts;
    int m_fontEntry = -1; // the font table entry being read
    bool m_fontNameOpen = false;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    int m_skip = 0;         // fallback characters still to skip after \uN
    bool m_escaped = false; // the character at hand came as \uN
    QByteArray m_bytes;     // consecutive \'hh, decoded together (double-byte code pages)
    int m_bytesCodepage = 1252;
    bool m_expectTrail = false;

    QString m_run; // text not yet inserted, all in m_runState
    CharState m_runState;
    bool m_pendingBreak = false;  // a \par was read; the next paragraph starts with text
    char16_t m_highSurrogate = 0; // the first half of a pair, waiting for the second
    bool m_cellEnded = false;     // a \cell was read; text that follows in the row needs a tab
    ParState m_textPar;           // the paragraph properties when text was last added
    QHash<int, iconv_t> m_converters;
};

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

void setDefaultTab(QTextDocument *document, int twips)
{
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(twips / 15.0);
    document->setDefaultTextOption(option);
}

void Reader::run()
{
    m_cursor.beginEditBlock();
    const qsizetype n = m_src.size();
    qsizetype pos = m_src.indexOf(u'{');
    if (pos < 0)
        pos = n;
    while (pos < n) {
        const QChar c = m_src.at(pos);
        if (c == u'\\') {
            ++pos;
            if (pos >= n)
                break;
            const QChar d = m_src.at(pos);
            if (isAsciiLetter(d)) {
                const qsizetype start = pos;
                while (pos < n && isAsciiLetter(m_src.at(pos)))
                    ++pos;
                const QStringView word = QStringView(m_src).mid(start, pos - start);
                bool negative = false;
                if (pos + 1 < n && m_src.at(pos) == u'-' && isAsciiDigit(m_src.at(pos + 1))) {
                    negative = true;
                    ++pos;
                }
                bool hasParam = false;
                qint64 value = 0;
                while (pos < n && isAsciiDigit(m_src.at(pos))) {
                    hasParam = true;
                    if (value <= kMaxParam)
                        value = value * 10 + (m_src.at(pos).unicode() - u'0');
                    ++pos;
                }
                value = std::min(value, kMaxParam);
                if (pos < n && m_src.at(pos) == u' ')
                    ++pos;
                const int param = int(negative ? -value : value);
                if (word == u"bin") {
                    // Binary data may hold braces and backslashes: step over it whole.
                    flushBytes();
                    pos += std::min<qsizetype>(std::max(param, 0), n - pos);
                    if (m_skip > 0)
                        --m_skip;
                    continue;
                }
                flushBytes();
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                controlWord(word, hasParam, param);
            } else if (d == u'\'') {
                ++pos;
                const int hi = pos < n ? hexValue(m_src.at(pos)) : -1;
                const int lo = pos + 1 < n ? hexValue(m_src.at(pos + 1)) : -1;
                if (hi < 0)
                    continue; // a broken escape is dropped
                if (lo < 0) {
                    ++pos;
                    continue;
                }
                pos += 2;
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                hexByte(uchar(hi * 16 + lo));
            } else {
                ++pos;
                flushBytes();
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                controlSymbol(d);
            }
        } else if (c == u'{') {
            ++pos;
            flushBytes();
            m_skip = 0;
            openGroup();
        } else if (c == u'}') {
            ++pos;
            flushBytes();
            m_skip = 0;
            closeGroup();
        } else {
            ++pos;
            if (c == u'\r' || c == u'\n')
                continue;
            literal(c);
        }
    }
    finish();
    m_cursor.endEditBlock();
}

void Reader::openGroup()
{
    if (m_overflow > 0 || m_stack.size() >= kMaxDepth) {
        if (m_overflow++ == 0)
            m_capState = m_cur;
        return;
    }
    m_stack.append(m_cur);
}

void Reader::closeGroup()
{
    if (m_overflow > 0) {
        if (--m_overflow == 0)
            m_cur = m_capState;
        return;
    }
    if (m_stack.isEmpty())
        return; // a stray closing brace
    if (m_cur.dest == Dest::FontTable)
        m_fontNameOpen = false;
    m_cur = m_stack.takeLast();
}

void Reader::controlWord(QStringView word, bool hasParam, int param)
{
    if (m_cur.dest == Dest::Skip)
        return;

    // Words that mean the same in every destination.
    if (word == u"u") {
        if (!hasParam)
            return;
        // A number out of range is no character: its fallback is shown instead.
        if (param < -32768 || param > 0xFFFF)
            return;
        // An escaped control character is text of the note (this writer
        // escapes them so); one written as itself is not.
        m_escaped = true;
        character(QChar(char16_t(param < 0 ? param + 65536 : param)));
        m_escaped = false;
        m_skip = m_cur.uc;
        return;
    }
    if (word == u"uc") {
        m_cur.uc = std::clamp(hasParam ? param : 1, 0, 16);
        return;
    }
    if (word == u"fonttbl") {
        m_cur.dest = Dest::FontTable;
        return;
    }
    if (word == u"colortbl") {
        m_cur.dest = Dest::ColorTable;
        m_colors.clear();
        m_colorSet = false;
        m_red = m_green = m_blue = 0;
        return;
    }
    if (isSkippedDestination(word)) {
        m_cur.dest = Dest::Skip;
        return;
    }

    if (m_cur.dest == Dest::FontTable) {
        if (word == u"f" && hasParam) {
            m_fontEntry = param;
            m_fonts[param] = Font();
            m_fontNameOpen = true;
        } else if (word == u"fcharset" && hasParam && m_fonts.contains(m_fontEntry)) {
            m_fonts[m_fontEntry].charset = param;
        } else if (word == u"cpg" && hasParam && m_fonts.contains(m_fontEntry)) {
            m_fonts[m_fontEntry].codepage = param;
        }
        return;
    }
    if (m_cur.dest == Dest::ColorTable) {
        const int value = std::clamp(param, 0, 255);
        if (word == u"red")
            m_red = value;
        else if (word == u"green")
            m_green = value;
        else if (word == u"blue")
            m_blue = value;
        else
            return;
        m_colorSet = true;
        return;
    }

    // Document header.
    if (word == u"ansicpg") {
        if (hasParam && param > 0)
            m_codepage = param;
        return;
    }
    if (word == u"ansi") {
        m_codepage = 1252;
        return;
    }
    if (word == u"mac") {
        m_codepage = 10000;
        return;
    }
    if (word == u"pc") {
        m_codepage = 437;
        return;
    }
    if (word == u"pca") {
        m_codepage = 850;
        return;
    }
    if (word == u"deff") {
        m_deff = param;
        return;
    }
    if (word == u"deftab") {
        if (hasParam && param > 0)
            setDefaultTab(m_cursor.document(), std::min(param, kMaxTwips));
        return;
    }

    // Breaks and special characters.
    if (word == u"par" || word == u"sect" || word == u"page" || word == u"row" ||
        word == u"nestrow") {
        endParagraph();
        return;
    }
    if (word == u"line") {
        character(QChar::LineSeparator);
        return;
    }
    if (word == u"tab") {
        character(u'\t');
        return;
    }
    if (word == u"cell" || word == u"nestcell") {
        // Cells of a row become one paragraph with a tab between them.
        if (m_cur.dest == Dest::Text)
            m_cellEnded = true;
        return;
    }
    if (const char16_t special = specialCharacter(word)) {
        character(QChar(special));
        return;
    }

    // Character formats.
    CharState &chr = m_cur.chr;
    const bool on = !hasParam || param != 0;
    if (word == u"plain") {
        chr = CharState();
    } else if (word == u"b") {
        chr.bold = on;
    } else if (word == u"i") {
        chr.italic = on;
    } else if (word == u"ulnone") {
        chr.underline = false;
    } else if (isUnderlineWord(word)) {
        chr.underline = on;
    } else if (word == u"strike" || word == u"striked") {
        chr.strike = on;
    } else if (word == u"super") {
        chr.valign = 1;
    } else if (word == u"sub") {
        chr.valign = 2;
    } else if (word == u"nosupersub") {
        chr.valign = 0;
    } else if (word == u"f") {
        if (hasParam)
            chr.font = param;
    } else if (word == u"fs") {
        chr.halfPoints = std::clamp(hasParam ? param : 24, kMinHalfPoints, kMaxHalfPoints);
    } else if (word == u"cf") {
        chr.color = param;
    } else if (word == u"highlight" || word == u"cb" || word == u"chcbpat") {
        chr.highlight = param;
    }

    // Paragraph formats.
    ParState &par = m_cur.par;
    const int twips = std::clamp(param, -kMaxTwips, kMaxTwips);
    if (word == u"pard") {
        par = ParState();
    } else if (word == u"tqr") {
        m_tabType = QTextOption::RightTab;
    } else if (word == u"tqc") {
        m_tabType = QTextOption::CenterTab;
    } else if (word == u"tqdec") {
        m_tabType = QTextOption::DelimiterTab;
    } else if (word == u"tx" || word == u"tb") {
        if (par.tabs.size() < kMaxTabs && twips > 0) {
            par.tabs.append(QTextOption::Tab(
                twips, m_tabType, m_tabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar()));
        }
        m_tabType = QTextOption::LeftTab;
    } else if (word == u"ql") {
        par.align = 0;
    } else if (word == u"qc") {
        par.align = 1;
    } else if (word == u"qr") {
        par.align = 2;
    } else if (word == u"qj" || word == u"qd") {
        par.align = 3;
    } else if (word == u"li" || word == u"lin") {
        par.left = twips;
    } else if (word == u"ri" || word == u"rin") {
        par.right = twips;
    } else if (word == u"fi") {
        par.first = twips;
    } else if (word == u"sb") {
        par.before = std::max(twips, 0);
    } else if (word == u"sa") {
        par.after = std::max(twips, 0);
    }
}

void Reader::controlSymbol(QChar c)
{
    switch (c.unicode()) {
    case u'*':
        // An ignorable destination: this reader keeps none of them.
        m_cur.dest = Dest::Skip;
        break;
    case u'\\':
    case u'{':
    case u'}': character(c); break;
    case u'~': character(QChar::Nbsp); break;
    case u'-': character(QChar::SoftHyphen); break;
    case u'_': character(QChar(0x2011)); break;
    case u'\r':
    case u'\n':
        if (m_cur.dest == Dest::Text)
            endParagraph();
        break;
    default: break; // \: \| and unknown symbols
    }
}

void Reader::hexByte(uchar byte)
{
    const int codepage = currentCodepage();
    if (!m_bytes.isEmpty() && codepage != m_bytesCodepage)
        flushBytes();
    m_bytes.append(char(byte));
    m_bytesCodepage = codepage;
    if (m_expectTrail)
        m_expectTrail = false;
    else if (isDoubleByteCodepage(codepage) && isLeadByte(codepage, byte))
        m_expectTrail = true;
}

void Reader::literal(QChar c)
{
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    if (!m_bytes.isEmpty()) {
        // In a double-byte code page the trail byte may be written as itself.
        if (m_expectTrail && c.unicode() >= 0x40 && c.unicode() <= 0x7E) {
            m_bytes.append(char(c.unicode()));
            m_expectTrail = false;
            return;
        }
        flushBytes();
    }
    character(c);
}

// One character of text, in whatever destination is current.
void Reader::character(QChar c)
{
    switch (m_cur.dest) {
    case Dest::Text: documentText(c); break;
    case Dest::FontTable:
        if (c == u';')
            m_fontNameOpen = false;
        else if (m_fontNameOpen && m_fonts.contains(m_fontEntry))
            m_fonts[m_fontEntry].name.append(c);
        break;
    case Dest::ColorTable:
        if (c == u';') {
            m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_colorSet = false;
            m_red = m_green = m_blue = 0;
        }
        break;
    case Dest::Skip: break;
    }
}

void Reader::documentText(QChar c)
{
    char16_t u = c.unicode();
    if (u == QChar::ParagraphSeparator) {
        endParagraph();
        return;
    }
    // Control characters are text only when escaped as \uN, and never line
    // ends (a paragraph has none); the document's own markers are not text.
    if (((u < 0x20 && u != u'\t') || u == 0x7F) && (!m_escaped || u == u'\n' || u == u'\r'))
        return;
    if (u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0xFFFE || u == 0xFFFF)
        return;
    // Word writes symbol-font characters as U+F0xx.
    if (u >= 0xF020 && u <= 0xF0FF) {
        if (const Font *font = fontOf(m_cur.chr); font && font->charset == 2)
            u = fromSymbolFont(uchar(u - 0xF000), font->name.contains(u"Wingdings"_s)).unicode();
    }
    // A surrogate pair is one character; a half of one alone is shown as
    // the replacement character rather than kept as broken UTF-16.
    if (m_highSurrogate) {
        const char16_t high = std::exchange(m_highSurrogate, 0);
        if (QChar::isLowSurrogate(u)) {
            put(high);
            put(u);
            return;
        }
        put(QChar::ReplacementCharacter);
    }
    if (QChar::isHighSurrogate(u)) {
        m_highSurrogate = u;
        return;
    }
    put(QChar::isLowSurrogate(u) ? char16_t(QChar::ReplacementCharacter) : u);
}

void Reader::put(char16_t u)
{
    if (m_pendingBreak) {
        flushRun();
        m_cursor.insertBlock();
        m_pendingBreak = false;
    }
    if (m_cellEnded) {
        m_cellEnded = false;
        put(u'\t');
    }
    if (!(m_cur.chr == m_runState)) {
        flushRun();
        m_runState = m_cur.chr;
    }
    m_run.append(QChar(u));
    m_textPar = m_cur.par;
}

void Reader::endHalfSurrogate()
{
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        put(QChar::ReplacementCharacter);
    }
}

void Reader::endParagraph()
{
    endHalfSurrogate();
    m_cellEnded = false;
    flushRun();
    if (m_pendingBreak)
        m_cursor.insertBlock();
    m_cursor.setBlockFormat(blockFormat(m_cur.par));
    if (m_cursor.block().length() <= 1)
        m_cursor.setBlockCharFormat(charFormat(m_cur.chr));
    m_pendingBreak = true;
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QString text = decode(m_bytes, m_bytesCodepage);
    m_bytes.clear();
    m_expectTrail = false;
    for (const QChar c : text)
        character(c);
}

void Reader::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, charFormat(m_runState));
    m_run.clear();
}

void Reader::finish()
{
    flushBytes();
    endHalfSurrogate();
    flushRun();
    // The paragraph mark of the last \par ends the last paragraph; text after
    // it without a \par of its own is a last paragraph too.
    if (!m_pendingBreak)
        m_cursor.setBlockFormat(blockFormat(m_textPar));
}

// The font of the text; a number missing from the font table means the
// default font.
const Font *Reader::fontOf(const CharState &chr) const
{
    auto it = m_fonts.constFind(chr.font < 0 ? m_deff : chr.font);
    if (it == m_fonts.cend())
        it = m_fonts.constFind(m_deff);
    return it == m_fonts.cend() ? nullptr : &it.value();
}

int Reader::currentCodepage() const
{
    const Font *font = nullptr;
    if (m_cur.dest == Dest::FontTable) {
        const auto it = m_fonts.constFind(m_fontEntry);
        if (it != m_fonts.cend())
            font = &it.value();
    } else {
        font = fontOf(m_cur.chr);
    }
    if (!font)
        return m_codepage;
    if (font->codepage > 0)
        return font->codepage;
    return codepageOfCharset(font->charset, m_codepage);
}

QString Reader::decode(const QByteArray &bytes, int codepage)
{
    QString text;
    if (codepage == kSymbolCodepage) {
        const Font *font = fontOf(m_cur.chr);
        const bool wingdings = font && font->name.contains(u"Wingdings"_s);
        for (const char b : bytes)
            text.append(fromSymbolFont(uchar(b), wingdings));
        return text;
    }
    iconv_t cd = iconv_t(-1);
    if (codepage != 1252) {
        auto it = m_converters.find(codepage);
        if (it == m_converters.end()) {
            QByteArray name;
            if (codepage == 10000)
                name = "MACINTOSH";
            else if (codepage == 65001)
                name = "UTF-8";
            else if (codepage == 1361)
                name = "JOHAB";
            else
                name = "CP" + QByteArray::number(codepage);
            it = m_converters.insert(codepage, iconv_open("UTF-8", name.constData()));
        }
        cd = it.value();
    }
    if (cd == iconv_t(-1)) {
        // 1252, or a code page this system cannot convert: read it as 1252.
        for (const char b : bytes)
            text.append(fromCp1252(uchar(b)));
        return text;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray in = bytes;
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
    while (inLeft > 0) {
        char *outPtr = out.data();
        size_t outLeft = size_t(out.size());
        const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        text.append(QString::fromUtf8(out.constData(), out.size() - qsizetype(outLeft)));
        if (result != size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // An invalid or incomplete sequence: one replacement character per byte.
        text.append(QChar::ReplacementCharacter);
        ++inPtr;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return text;
}

QTextCharFormat Reader::charFormat(const CharState &chr) const
{
    QTextCharFormat format;
    const Font *font = fontOf(chr);
    if (font && font->charset == 2) {
        // A symbol font: its characters were mapped to Unicode, which the
        // default font shows.
        font = fontOf(CharState());
        if (font && font->charset == 2)
            font = nullptr;
    }
    if (font) {
        const QString family = font->name.trimmed();
        if (!family.isEmpty())
            format.setFontFamilies({family});
    }
    format.setFontPointSize(chr.halfPoints / 2.0);
    format.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chr.italic);
    format.setFontUnderline(chr.underline);
    format.setFontStrikeOut(chr.strike);
    if (chr.valign == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chr.valign == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (chr.color >= 0 && chr.color < m_colors.size() && m_colors.at(chr.color).isValid())
        format.setForeground(m_colors.at(chr.color));
    if (chr.highlight > 0 && chr.highlight < m_colors.size() &&
        m_colors.at(chr.highlight).isValid())
        format.setBackground(m_colors.at(chr.highlight));
    return format;
}

// Lengths: RTF counts twips, the document pixels at 15 twips each.
QTextBlockFormat Reader::blockFormat(const ParState &par) const
{
    QTextBlockFormat format;
    static constexpr Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                                   Qt::AlignJustify};
    format.setAlignment(alignments[par.align]);
    if (par.left)
        format.setLeftMargin(par.left / 15.0);
    if (par.right)
        format.setRightMargin(par.right / 15.0);
    if (par.first)
        format.setTextIndent(par.first / 15.0);
    if (par.before)
        format.setTopMargin(par.before / 15.0);
    if (par.after)
        format.setBottomMargin(par.after / 15.0);
    // RTF measures tab stops from the margin, the document from where the
    // first line starts.
    const int lineStart = par.left + par.first;
    QList<QTextOption::Tab> tabs;
    for (QTextOption::Tab tab : par.tabs) {
        if (tab.position <= lineStart)
            continue;
        tab.position = (tab.position - lineStart) / 15.0;
        tabs.append(tab);
    }
    // A hanging indent stops the first tab of the first line where the other
    // lines begin, as word processors do for list items.
    if (par.first < 0 && par.left > 0) {
        const bool stopBefore =
            std::any_of(par.tabs.cbegin(), par.tabs.cend(), [&](const auto &tab) {
                return tab.position > lineStart && tab.position <= par.left;
            });
        if (!stopBefore)
            tabs.append(QTextOption::Tab(-par.first / 15.0, QTextOption::LeftTab));
    }
    if (!tabs.isEmpty()) {
        std::sort(tabs.begin(), tabs.end(),
                  [](const auto &a, const auto &b) { return a.position < b.position; });
        format.setTabPositions(tabs);
    }
    return format;
}

// ---------------------------------------------------------------------------
// Writer

struct Run {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int valign = 0;
    int font = 0;
    int halfPoints = 24;
    int color = 0;
    int highlight = 0;
};

class Writer
{
public:
    explicit Writer(const QTextDocument &document) : m_doc(document)
    {
        const QFont font = document.defaultFont();
        m_fonts.append(font.family());
        if (font.pointSizeF() > 0)
            m_defaultSize = font.pointSizeF();
        else if (font.pixelSize() > 0)
            m_defaultSize = font.pixelSize() * 0.75;
    }

    QString write();

private:
    void paragraph(const QTextBlock &block);
    Run runOf(const QTextCharFormat &format);
    void switchTo(const Run &run);
    void text(QStringView text);
    void word(QLatin1StringView word);
    void word(QLatin1StringView word, int param);
    void symbol(QLatin1StringView symbol);
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);
    static QString escapedName(const QString &name);

    const QTextDocument &m_doc;
    QStringList m_fonts;
    QList<QColor> m_colors; // the colour table after its automatic entry 0
    qreal m_defaultSize = 12;
    QString m_out;
    bool m_delimit = false; // the last thing written was a control word
    Run m_run;
};

QString Writer::write()
{
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next())
        paragraph(block);

    const int tab = qRound(m_doc.defaultTextOption().tabStopDistance() * 15);
    QString head = u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab%1{\\fonttbl"_s.arg(tab);
    for (qsizetype i = 0; i < m_fonts.size(); ++i)
        head += u"{\\f%1\\fnil\\fcharset0 %2;}"_s.arg(i).arg(escapedName(m_fonts.at(i)));
    head += u"}\n{\\colortbl ;"_s;
    for (const QColor &color : std::as_const(m_colors))
        head +=
            u"\\red%1\\green%2\\blue%3;"_s.arg(color.red()).arg(color.green()).arg(color.blue());
    head += u"}\n{\\*\\generator KORVA;}\\viewkind4\\uc1\n"_s;
    return head + m_out + u'}';
}

void Writer::paragraph(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    word("pard"_L1);
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        word("qc"_L1);
    else if (align & Qt::AlignJustify)
        word("qj"_L1);
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        word("qr"_L1);
    qreal left = format.leftMargin() + format.indent() * m_doc.indentWidth();
    QTextList *list = block.textList();
    if (list)
        left += list->format().indent() * m_doc.indentWidth();
    const auto twips = [](qreal pixels) { return qRound(pixels * 15); };
    if (twips(left))
        word("li"_L1, twips(left));
    if (twips(format.rightMargin()))
        word("ri"_L1, twips(format.rightMargin()));
    if (twips(format.textIndent()))
        word("fi"_L1, twips(format.textIndent()));
    if (twips(format.topMargin()))
        word("sb"_L1, twips(format.topMargin()));
    if (twips(format.bottomMargin()))
        word("sa"_L1, twips(format.bottomMargin()));
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    for (const QTextOption::Tab &tab : tabs) {
        if (tab.type == QTextOption::RightTab)
            word("tqr"_L1);
        else if (tab.type == QTextOption::CenterTab)
            word("tqc"_L1);
        else if (tab.type == QTextOption::DelimiterTab)
            word("tqdec"_L1);
        word("tx"_L1, twips(tab.position + left + format.textIndent()));
    }

    if (list) {
        // The item's marker as text, as readers without lists show it.
        QString marker;
        switch (list->format().style()) {
        case QTextListFormat::ListDisc: marker = QChar(0x2022); break;
        case QTextListFormat::ListCircle: marker = QChar(0x25E6); break;
        case QTextListFormat::ListSquare: marker = QChar(0x25AA); break;
        default: marker = list->itemText(block); break;
        }
        switchTo(runOf(block.charFormat()));
        m_out += u"{\\pntext "_s;
        m_delimit = false;
        text(marker);
        word("tab"_L1);
        m_out += u'}';
        m_delimit = false;
    }
    if (block.length() <= 1)
        switchTo(runOf(block.charFormat()));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        switchTo(runOf(fragment.charFormat()));
        text(fragment.text());
    }
    // LibreOffice drops a paragraph that ends while superscript is on.
    if (m_run.valign != 0) {
        Run normal = m_run;
        normal.valign = 0;
        switchTo(normal);
    }
    word("par"_L1);
    m_out += u'\n';
    m_delimit = false;
}

Run Writer::runOf(const QTextCharFormat &format)
{
    Run run;
    QString family = format.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = format.property(QTextFormat::FontFamily).toString();
    run.font = family.isEmpty() ? 0 : fontIndex(family);
    qreal size = m_defaultSize;
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        size = format.fontPointSize();
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        size = format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    run.halfPoints = std::clamp(qRound(size * 2), kMinHalfPoints, kMaxHalfPoints);
    run.bold = format.fontWeight() >= QFont::DemiBold;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    run.strike = format.fontStrikeOut();
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        run.valign = 1;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        run.valign = 2;
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        run.color = colorIndex(format.foreground().color());
    if (format.hasProperty(QTextFormat::BackgroundBrush) &&
        format.background().style() != Qt::NoBrush)
        run.highlight = colorIndex(format.background().color());
    return run;
}

void Writer::switchTo(const Run &run)
{
    if (run.bold != m_run.bold)
        run.bold ? word("b"_L1) : word("b"_L1, 0);
    if (run.italic != m_run.italic)
        run.italic ? word("i"_L1) : word("i"_L1, 0);
    if (run.underline != m_run.underline)
        word(run.underline ? "ul"_L1 : "ulnone"_L1);
    if (run.strike != m_run.strike)
        run.strike ? word("strike"_L1) : word("strike"_L1, 0);
    if (run.valign != m_run.valign) {
        static constexpr QLatin1StringView valigns[] = {"nosupersub"_L1, "super"_L1, "sub"_L1};
        word(valigns[run.valign]);
    }
    if (run.font != m_run.font)
        word("f"_L1, run.font);
    if (run.halfPoints != m_run.halfPoints)
        word("fs"_L1, run.halfPoints);
    if (run.color != m_run.color)
        word("cf"_L1, run.color);
    if (run.highlight != m_run.highlight)
        word("highlight"_L1, run.highlight);
    m_run = run;
}

void Writer::text(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            m_out += u'\\';
            m_out += c;
            m_delimit = false;
            continue;
        case u'\t': word("tab"_L1); continue;
        case QChar::LineSeparator: word("line"_L1); continue;
        case QChar::Nbsp: symbol("~"_L1); continue;
        case QChar::SoftHyphen: symbol("-"_L1); continue;
        case 0x2011: symbol("_"_L1); continue;
        case 0xFDD0:
        case 0xFDD1:
        case QChar::ObjectReplacementCharacter: continue; // frames and pictures are not kept
        default: break;
        }
        if (u < 0x80 && u >= 0x20 && u != 0x7F) {
            if (m_delimit)
                m_out += u' ';
            m_out += c;
            m_delimit = false;
            continue;
        }
        // Everything else goes as \uN: characters beyond ASCII, and control
        // characters, which a reader takes for text only so escaped. \uN takes
        // a signed 16-bit number; a surrogate pair is written as two.
        m_out += u"\\u"_s + QString::number(u >= 0x8000 ? int(u) - 0x10000 : int(u));
        const bool control = u < 0x20 || u == 0x7F;
        const int byte = c.isSurrogate() || control ? -1 : toCp1252(u);
        if (byte >= 0)
            m_out += u"\\'"_s + QString::number(byte, 16).rightJustified(2, u'0');
        else
            m_out += u'?';
        m_delimit = false;
    }
}

void Writer::word(QLatin1StringView word)
{
    m_out += u'\\';
    m_out += word;
    m_delimit = true;
}

void Writer::word(QLatin1StringView word, int param)
{
    this->word(word);
    m_out += QString::number(param);
}

void Writer::symbol(QLatin1StringView symbol)
{
    m_out += u'\\';
    m_out += symbol;
    m_delimit = false;
}

int Writer::fontIndex(const QString &family)
{
    const qsizetype found = m_fonts.indexOf(family);
    if (found >= 0)
        return int(found);
    m_fonts.append(family);
    return int(m_fonts.size() - 1);
}

int Writer::colorIndex(const QColor &color)
{
    const QColor rgb = color.toRgb();
    for (qsizetype i = 0; i < m_colors.size(); ++i) {
        if (m_colors.at(i).rgb() == rgb.rgb())
            return int(i + 1);
    }
    m_colors.append(rgb);
    return int(m_colors.size());
}

// A font name in the font table: its characters escaped like text, without
// the ones that would end the entry.
QString Writer::escapedName(const QString &name)
{
    QString clean = name;
    clean.remove(u';');
    clean.remove(u'{');
    clean.remove(u'}');
    clean.remove(u'\\');
    QString out;
    for (const QChar c : std::as_const(clean)) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            continue;
        if (u < 0x80) {
            out += c;
            continue;
        }
        out += u"\\u"_s + QString::number(u >= 0x8000 ? int(u) - 0x10000 : int(u)) + u'?';
    }
    return out;
}

} // namespace

bool isRtf(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i).isSpace() || text.at(i) == QChar::ByteOrderMark))
        ++i;
    return QStringView(text).mid(i).startsWith(u"{\\rtf");
}

void read(const QString &text, QTextDocument *document)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    setDefaultTab(document, kDefaultTab);
    if (isRtf(text)) {
        Reader reader(text, document);
        reader.run();
    } else {
        QString plain = text;
        plain.replace(u"\r\n"_s, u"\n"_s);
        plain.replace(u'\r', u'\n');
        document->setPlainText(plain);
    }
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
}

std::unique_ptr<QTextDocument> toDocument(const QString &text)
{
    auto document = std::make_unique<QTextDocument>();
    read(text, document.get());
    return document;
}

QString toPlainText(const QString &text)
{
    return toDocument(text)->toPlainText();
}

QString write(const QTextDocument &document)
{
    return Writer(document).write();
}

} // namespace korva::rtf

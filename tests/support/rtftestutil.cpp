/*
 * Turns RTF fixtures and QTextDocument contents into plain strings that tests can compare. fixture
 * reads a stored file as UTF-8. paragraphs, formatOf and layout walk a document and render its
 * formats through the two describe overloads. Those overloads always write their words in one
 * order, so two documents' descriptions line up line by line.
 */
#include "rtftestutil.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace korva::test::rtf {

QString fixture(const QString &name)
{
    QFile file(QStringLiteral(KORVA_RTF_FIXTURES) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("fixture %s missing", qPrintable(name));
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QString paragraphs(const QTextDocument &document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts.join(u'\n');
}

QString describe(const QTextCharFormat &format, const QTextDocument &document)
{
    QStringList words;
    // A weight of DemiBold (600) or more reads as "bold".
    if (format.fontWeight() >= QFont::DemiBold)
        words << u"bold"_s;
    if (format.fontItalic())
        words << u"italic"_s;
    if (format.fontUnderline())
        words << u"underline"_s;
    if (format.fontStrikeOut())
        words << u"strike"_s;
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words << u"super"_s;
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words << u"sub"_s;
    // An unset family or size falls back to the document's default font, so an inherited 'Arial'
    // 10pt and an explicit one read alike; QString::number(10.0) gives "10".
    QString family = format.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = document.defaultFont().family();
    words << u'\'' + family + u'\'';
    const qreal size = format.hasProperty(QTextFormat::FontPointSize)
                           ? format.fontPointSize()
                           : document.defaultFont().pointSizeF();
    words << QString::number(size) + u"pt"_s;
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        words << format.foreground().color().name();
    if (format.hasProperty(QTextFormat::BackgroundBrush) &&
        format.background().style() != Qt::NoBrush)
        words << u"on "_s + format.background().color().name();
    return words.join(u' ');
}

QString describe(const QTextBlockFormat &format)
{
    QStringList words;
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Centre is checked first, then justify, then right; no horizontal flag at all reads "left".
    if (align & Qt::AlignHCenter)
        words << u"centre"_s;
    else if (align & Qt::AlignJustify)
        words << u"justify"_s;
    else if (align & Qt::AlignRight)
        words << u"right"_s;
    else
        words << u"left"_s;
    // Zero values are left out; others keep four significant digits, so a left margin of 12.345
    // reads "indent=12.35".
    const auto add = [&words](const char16_t *name, qreal value) {
        if (!qFuzzyIsNull(value))
            words << QString::fromUtf16(name) + u'=' + QString::number(value, 'g', 4);
    };
    add(u"indent", format.leftMargin());
    add(u"first", format.textIndent());
    add(u"right", format.rightMargin());
    add(u"before", format.topMargin());
    add(u"after", format.bottomMargin());
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    for (const QTextOption::Tab &tab : tabs) {
        // Indexed by the tab's QTextOption::TabType, so a left tab at 72 reads "tab=72" and a
        // right one "tab=right 72".
        static const char16_t *kinds[] = {u"", u"right ", u"centre ", u"decimal "};
        words << u"tab="_s + QString::fromUtf16(kinds[tab.type]) +
                     QString::number(tab.position, 'g', 4);
    }
    return words.join(u' ');
}

QString formatOf(const QTextDocument &document, const QString &word)
{
    // The match selects the word with the cursor position at its end, and charFormat() reads the
    // character before the position, so the word's last character decides the character format.
    QTextCursor found = document.find(word);
    if (found.isNull())
        return u"(not found)"_s;
    return describe(found.charFormat(), document) + u" | "_s + describe(found.blockFormat());
}

QStringList layout(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines << u"paragraph "_s + describe(block.blockFormat());
        // A block's length counts its separator, so length 1 is an empty paragraph with no
        // fragments; its own character format is listed instead.
        if (block.length() <= 1)
            lines << u"(empty) "_s + describe(block.charFormat(), document);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString how = describe(fragment.charFormat(), document);
            // One line per character, e.g. "a  italic 'Arial' 10pt".
            for (const QChar c : fragment.text())
                lines << QString(c) + u"  "_s + how;
        }
    }
    return lines;
}

} // namespace korva::test::rtf

#pragma once

#include <QString>
#include <memory>

class QTextDocument;

// The notes (Complaint_Note, WO_Note) are rich text stored as RTF markup. This
// reader and writer cover what a rich-text box produces and what the notes
// need: paragraphs, line breaks, tabs, bold, italic, underline, strike-out,
// super/subscript, font, size, colour, highlight, alignment, indents, spacing
// and tab stops, and text in any code page or as \u escapes. Pictures,
// tables, lists, styles and page layout are not kept: their text is read
// (table cells separated by tabs, list markers as text), their structure is not.
namespace korva::rtf {

// True when the text is RTF markup: "{\rtf" after any leading blanks. Notes of
// older installations may be plain text.
bool isRtf(const QString &text);

// Replaces the document's content with the note and leaves no undo history.
// RTF is read as far as it goes and never fails: unknown control words are
// skipped, unbalanced braces and a missing end cost nothing, and numbers, \bin
// lengths and nesting depth are bounded, so no input makes it crash or hang.
// Text that is not RTF is read as plain text, one paragraph per line.
void read(const QString &text, QTextDocument *document);
std::unique_ptr<QTextDocument> toDocument(const QString &text);

// The note's text without formatting: paragraphs end with "\n" except the
// last, line breaks become "\n" too.
QString toPlainText(const QString &text);

// RTF for the document as WordPad, Word and LibreOffice read it: \ansicpg1252
// with a font and a colour table, \pard and \par around every paragraph, \line
// for line breaks, character and paragraph formats. The output is 7-bit
// ASCII: characters outside ASCII are written as \uN followed by their
// code-page-1252 byte, or "?" when 1252 has none; control characters (but the
// tab) as \uN and "?", so every character a note holds reads back. Control
// characters in markup count as text only so escaped.
QString write(const QTextDocument &document);

} // namespace korva::rtf

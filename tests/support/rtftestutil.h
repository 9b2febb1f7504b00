#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Small helpers shared by the RTF tests: fixtures, and a readable account of
// what a document holds.
namespace korva::test::rtf {

// A file of tests/fixtures/rtf, exactly as stored (line ends included).
QString fixture(const QString &name);

// The paragraphs joined with "\n"; line breaks stay U+2028.
QString paragraphs(const QTextDocument &document);

// The character format in words, families and sizes resolved against the
// document's default font: "bold italic 'Arial' 10pt #ff0000".
QString describe(const QTextCharFormat &format, const QTextDocument &document);

// The paragraph format in words: alignment and indents (in pixels).
QString describe(const QTextBlockFormat &format);

// The formats of a word's first occurrence: "<character format> | <paragraph format>".
QString formatOf(const QTextDocument &document, const QString &word);

// Every character's format and every paragraph's format, one line each, for
// comparing two documents in full.
QStringList layout(const QTextDocument &document);

} // namespace korva::test::rtf

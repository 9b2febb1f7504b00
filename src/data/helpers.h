#pragma once

#include <QString>
#include <QVariant>

namespace korva {

// The text trimmed and, when shorter than width, padded on the left with "0"
// to exactly width characters; a longer text comes back trimmed, never cut.
QString PadZeros(const QString &text, int width);

// Null or the empty text give one blank (NullToSpace) or the number 0
// (NullToZero); any other value, a number or a date included, comes back as it is.
QVariant NullToSpace(const QVariant &value);
QVariant NullToZero(const QVariant &value);

// True for the keys a number box accepts: a digit, backspace (8), "-" and ".".
bool IsNumericKey(int keyAscii);

// Cuts every apostrophe out of the text, in place; returns the text.
QString &RemoveApostrophes(QString &text);

} // namespace korva

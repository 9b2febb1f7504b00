#pragma once

#include <QString>

// Short text files the program writes beside its data for people to read
// (the note in a backup folder, saying what it holds and how to put it back).
namespace korva::data {

// Writes the text whole (UTF-8) or not at all; *error names the file and why.
bool writeNote(const QString &path, const QString &text, QString *error);

// The first line of a note, without its line end; empty when it cannot be read.
QString noteHeading(const QString &path);

} // namespace korva::data

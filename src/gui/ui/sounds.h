#pragma once

#include <QString>
#include <QStringList>

namespace korva {

// Play beep.wav / error.wav of the program folder in the background: the call
// returns at once, and a missing file or a machine without sound is silent.
void playBeepSound();
void playErrorSound();

// Whether both sound files are there: in the program folder or, for an
// installed program, among its shared files (executableFolder: where the
// program runs from, by default the running one's).
bool soundFilesFound(const QString &executableFolder = {});

// The sounds asked for since the last clear, by file name (tests).
QStringList &playedSounds();

} // namespace korva

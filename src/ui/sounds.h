#pragma once

#include <QStringList>

namespace korva {

// Play beep.wav / error.wav of the program folder in the background: the call
// returns at once, and a missing file or a machine without sound is silent.
void PlayBeepSound();
void PlayErrorSound();

// The sounds asked for since the last clear, by file name (tests).
QStringList &playedSounds();

} // namespace korva

#pragma once

namespace korva {

// Runs the program: the splash, the upgrade of KORVA.MDB, then the main menu.
// Returns the program's exit status (non-zero when it could not start).
int runProgram(int argc, char *argv[]);

} // namespace korva

#pragma once

// Where a program of the suite runs: the Windows folder of its own executable when that lies on
// one of the drives, else the suite's standard folder of the program (a program run from a build
// tree reads the staged artwork from there).

#include <string>

namespace suite {

std::string OwnProgramFolder(const char* standardFolder);

// Whether the program a place names ("..\\Korrel\\Korrel.exe") is there: its file as named, or
// without the ".exe" that programs on this system do not carry.
bool ProgramIsThere(const char* program);

} // namespace suite

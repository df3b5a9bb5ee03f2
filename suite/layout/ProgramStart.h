#pragma once

// The first steps every program of the suite takes in main(), before its application object runs:
// the command line's display option, the screen, and the program's own folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

// Takes "--windowed" out of the command line (the program's full-screen pictures then stay in a
// window of the desktop) and gives back the rest, program name first.
std::vector<char*> TakeWindowedOption(int argc, char** argv);

// Opens the screen, unless TARVIK_DISPLAY=headless asks for none (tests). Without a desktop session
// nothing is probed; where no screen can be opened the program's name and the reason go to stderr.
bool OpenProgramDisplay(std::string_view program);

// Sends the class library's files through the drive table and makes the program's own folder (see
// OwnProgramFolder) the current one. Gives the folder's host path, or nothing, said on stderr, when the
// folder cannot be reached.
std::optional<std::string> EnterProgramFolder(std::string_view program, const char* standardFolder);

} // namespace suite

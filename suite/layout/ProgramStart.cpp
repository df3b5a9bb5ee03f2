/*
 * Runs a program's first steps in main(): the display option moves from the command line into the
 * environment, the screen is opened or skipped, and file paths are routed through the drive table
 * before the current folder becomes the program's own.
 */
#include "suite/layout/ProgramStart.h"

#include "suite/layout/ProgramFolder.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/win32/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace suite {

std::vector<char*> TakeWindowedOption(int argc, char** argv)
{
    // argv[0] stays first; each "--windowed" after it is removed, and the other arguments keep
    // their order. The pointers given back still point into argv.
    std::vector<char*> arguments { argv[0] };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0)
            setenv("TARVIK_WINDOWED", "1", 1);
        else
            arguments.push_back(argv[i]);
    }
    return arguments;
}

bool OpenProgramDisplay(std::string_view program)
{
    const char* choice = std::getenv("TARVIK_DISPLAY");
    if (choice != nullptr && std::strcmp(choice, "headless") == 0)
        return true;
    // Without a desktop session there is nothing to ask: no probing that talks on stderr.
    const bool session = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (session && display::InstallWindow())
        return true;
    // The reason names DISPLAY only: with just WAYLAND_DISPLAY set it reads "not set".
    std::fprintf(stderr, "%.*s: no display can be opened here (it needs a desktop session; DISPLAY is %s)\n",
        int(program.size()), program.data(),
        std::getenv("DISPLAY") != nullptr ? "set but refused the connection" : "not set");
    return false;
}

std::optional<std::string> EnterProgramFolder(std::string_view program, const char* standardFolder)
{
    // Set before OwnProgramFolder and the folder change, so every CFile opened from here on goes
    // through HostPathForOpen.
    CFile::SetPathMapper(win32::HostPathForOpen);
    const std::string folder = OwnProgramFolder(standardFolder);
    if (!SetCurrentDirectory(folder.c_str())) {
        std::fprintf(stderr, "%.*s: the program's folder %s cannot be reached\n", int(program.size()), program.data(),
            folder.c_str());
        return std::nullopt;
    }
    // A folder with no host path gives ".", the current folder just entered.
    return win32::HostPathOf(folder).value_or(".");
}

} // namespace suite

// Korrel, the 2D explorer.
//   Korrel [--windowed]
// --windowed keeps the explorer's windows in a window of the desktop (they are windows of their
// own there anyway); TARVIK_DISPLAY=headless runs without a screen (tests).

#include "korrel/app/ExplorerApp.h"

#include "suite/layout/ProgramFolder.h"
#include "suite/resources/ResourceScript.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/win32/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kExplorerFolder = "C:\\Program Files\\Tarvik\\Korrel";

bool ExplorerWantsHeadless()
{
    const char* choice = std::getenv("TARVIK_DISPLAY");
    return choice != nullptr && std::strcmp(choice, "headless") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments { argv[0] };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0)
            setenv("TARVIK_WINDOWED", "1", 1);
        else
            arguments.push_back(argv[i]);
    }
    const bool session = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!ExplorerWantsHeadless() && (!session || !display::InstallWindow())) {
        std::fprintf(stderr, "Korrel: no display can be opened here (it needs a desktop session; DISPLAY is %s)\n",
            std::getenv("DISPLAY") != nullptr ? "set but refused the connection" : "not set");
        return 1;
    }

    CFile::SetPathMapper(win32::HostPathForOpen);
    const std::string folder = suite::OwnProgramFolder(kExplorerFolder);
    if (!SetCurrentDirectory(folder.c_str())) {
        std::fprintf(stderr, "Korrel: the program's folder %s cannot be reached\n", folder.c_str());
        return 1;
    }
    const std::string hostFolder = win32::HostPathOf(folder).value_or(".");
    std::string error;
    if (!suite::AddProgramResources(hostFolder + "/res", &error))
        std::fprintf(stderr, "Korrel: the program's resources cannot be read (%s); it runs without them\n", error.c_str());

    korrel::ExplorerApp::Services services;
    services.showSplash = true;
    korrel::ExplorerApp app(std::move(services));
    if (const auto code = app.Construct())
        return *code;
    return AfxWinMain(static_cast<int>(arguments.size()), arguments.data());
}

// zolt, the 3D browser.
//   zolt [--windowed] [-d2]
// --windowed (or [Render] Windowed=1 in zolt.ini) keeps the full-screen picture in a window of
// its size; -d2 turns on the 3D library's detailed log. TARVIK_DISPLAY=headless runs without a screen (tests).

#include "zolt/app/App.h"
#include "zolt/app/BackDialog.h"
#include "zolt/app/BuildingPlaces.h"
#include "zolt/app/ProgramResources.h"
#include "zolt/app/ShellMain.h"

#include "suite/layout/ProgramFolder.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Profile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kProgramFolder = "C:\\Program Files\\Tarvik\\Zolt";

bool WantsHeadless()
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
    // Without a desktop session there is nothing to ask: no probing that talks on stderr.
    const bool session = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!WantsHeadless() && (!session || !display::InstallWindow())) {
        std::fprintf(stderr,
            "zolt: no display can be opened here (it needs a desktop session; DISPLAY is %s)\n",
            std::getenv("DISPLAY") != nullptr ? "set but refused the connection" : "not set");
        return 1;
    }

    CFile::SetPathMapper(win32::HostPathForOpen);
    const std::string folder = suite::OwnProgramFolder(kProgramFolder);
    if (!SetCurrentDirectory(folder.c_str())) {
        std::fprintf(stderr, "zolt: the program's folder %s cannot be reached\n", folder.c_str());
        return 1;
    }
    // [Render] Windowed=1 in zolt.ini keeps the browser in a window, as --windowed does.
    if (GetPrivateProfileInt("Render", "Windowed", 0, "zolt.ini") != 0)
        setenv("TARVIK_WINDOWED", "1", 1);
    const std::string hostFolder = win32::HostPathOf(folder).value_or(".");
    zoltAddProgramResources(hostFolder);

    zoltApp::Services services;
    zoltBuildingPlaces places;
    services.makeMainObject = [&places] { return MakeShellMain(places); };
    services.runBackDialog = [] {
        zoltBackDialog dialog(nullptr);
        dialog.DoModal();
    };
    zoltApp app(std::move(services));
    if (const auto code = app.Construct())
        return *code;
    return AfxWinMain(static_cast<int>(arguments.size()), arguments.data());
}

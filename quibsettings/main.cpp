// QuibSettings, the display settings of the 3D browser.
//   QuibSettings [--windowed]
// --windowed keeps the benchmark's full-screen tests in a window of their size;
// TARVIK_DISPLAY=headless runs without a screen (tests).

#include "quibsettings/LibrarySettings.h"
#include "quibsettings/SettingsApp.h"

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

// The settings program sits beside the browser and keeps its resources in res/QuibSettings.
constexpr const char* kSettingsFolder = "C:\\Program Files\\Tarvik\\Zolt";

bool SettingsWantsHeadless()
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
    if (!SettingsWantsHeadless() && (!session || !display::InstallWindow())) {
        std::fprintf(stderr, "QuibSettings: no display can be opened here (it needs a desktop session)\n");
        return 1;
    }
    CFile::SetPathMapper(win32::HostPathForOpen);
    const std::string folder = suite::OwnProgramFolder(kSettingsFolder);
    if (!SetCurrentDirectory(folder.c_str())) {
        std::fprintf(stderr, "QuibSettings: the program's folder %s cannot be reached\n", folder.c_str());
        return 1;
    }
    const std::string hostFolder = win32::HostPathOf(folder).value_or(".");
    std::string error;
    if (!suite::AddProgramResources(hostFolder + "/res/QuibSettings", &error))
        std::fprintf(stderr, "QuibSettings: the program's resources cannot be read (%s)\n", error.c_str());

    LibrarySettingsDevices devices;
    PivmarkBenchmark benchmark;
    SettingsServices services;
    services.devices = &devices;
    services.benchmark = &benchmark;
    QuibSettingsApp app(std::move(services));
    return AfxWinMain(static_cast<int>(arguments.size()), arguments.data());
}

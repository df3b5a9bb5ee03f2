// QuibSettings, the display settings of the 3D browser.
//   QuibSettings [--windowed]
// --windowed keeps the benchmark's full-screen tests in a window of their size;
// TARVIK_DISPLAY=headless runs without a screen (tests).

#include "quibsettings/LibrarySettings.h"
#include "quibsettings/SettingsApp.h"

#include "suite/layout/ProgramStart.h"
#include "suite/resources/ResourceScript.h"

#include "platform/win32/Paths.h"

#include <cstdio>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The settings program sits beside the browser and keeps its resources in res/QuibSettings.
constexpr const char* kSettingsFolder = "C:\\Program Files\\Tarvik\\Zolt";

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments = suite::TakeWindowedOption(argc, argv);
    if (!suite::OpenProgramDisplay("QuibSettings"))
        return 1;
    const std::optional<std::string> entered = suite::EnterProgramFolder("QuibSettings", kSettingsFolder);
    if (!entered)
        return 1;
    const std::string& hostFolder = *entered;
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

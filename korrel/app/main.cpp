// Korrel, the 2D explorer.
//   Korrel [--windowed]
// --windowed keeps the explorer's windows in a window of the desktop (they are windows of their
// own there anyway); TARVIK_DISPLAY=headless runs without a screen (tests).

#include "korrel/app/ExplorerApp.h"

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

constexpr const char* kExplorerFolder = "C:\\Program Files\\Tarvik\\Korrel";

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments = suite::TakeWindowedOption(argc, argv);
    if (!suite::OpenProgramDisplay("Korrel"))
        return 1;
    const std::optional<std::string> entered = suite::EnterProgramFolder("Korrel", kExplorerFolder);
    if (!entered)
        return 1;
    const std::string& hostFolder = *entered;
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

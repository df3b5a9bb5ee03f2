// zolt, the 3D browser.
//   zolt [--windowed] [-d2]
// --windowed (or [Render] Windowed=1 in zolt.ini) keeps the full-screen picture in a window of
// its size; -d2 turns on the 3D library's detailed log. TARVIK_DISPLAY=headless runs without a screen (tests).

#include "zolt/app/App.h"
#include "zolt/app/BackDialog.h"
#include "zolt/app/BuildingPlaces.h"
#include "zolt/app/ProgramResources.h"
#include "zolt/app/ShellMain.h"

#include "suite/layout/ProgramStart.h"

#include "fslib/database/TreeReadAhead.h"

#include "platform/win32/Paths.h"
#include "platform/win32/Profile.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kProgramFolder = "C:\\Program Files\\Tarvik\\Zolt";

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments = suite::TakeWindowedOption(argc, argv);
    const std::optional<std::string> entered = suite::EnterProgramFolder("zolt", kProgramFolder);
    if (!entered)
        return 1;
    // A large database takes about as long to read as the display takes to open and the start to
    // reach it: both go on at once.
    std::unique_ptr<fslib::TreeReadAhead> readAhead = zoltApp::ReadDatabaseAhead();
    if (!suite::OpenProgramDisplay("zolt"))
        return 1;
    // [Render] Windowed=1 in zolt.ini keeps the browser in a window, as --windowed does.
    if (GetPrivateProfileInt("Render", "Windowed", 0, "zolt.ini") != 0)
        setenv("TARVIK_WINDOWED", "1", 1);
    const std::string& hostFolder = *entered;
    zoltAddProgramResources(hostFolder);

    zoltApp::Services services;
    zoltBuildingPlaces places;
    services.makeMainObject = [&places] { return MakeShellMain(places); };
    services.runBackDialog = [](HANDLE stillRunning) {
        zoltBackDialog dialog(nullptr, stillRunning);
        dialog.DoModal();
    };
    zoltApp app(std::move(services));
    app.UseDatabaseReadAhead(std::move(readAhead));
    if (const auto code = app.Construct())
        return *code;
    return AfxWinMain(static_cast<int>(arguments.size()), arguments.data());
}

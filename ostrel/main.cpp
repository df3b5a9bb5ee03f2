// Ostrel, the watchdog. Started by the preview generator when no watchdog is attached; watches
// the registered programs and ends by itself when nothing is left to watch.
//   Ostrel        TARVIK_DISPLAY=headless runs without a screen (tests).

#include "ostrel/MonitorDialog.h"
#include "ostrel/SystemWatchPorts.h"

#include "suite/layout/ProgramFolder.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/win32/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kOstrelFolder = "C:\\Program Files\\Tarvik\\Common Files";

class OstrelApp : public CWinApp {
public:
    OstrelApp()
        : CWinApp("Ostrel")
    {
    }

    BOOL InitInstance() override
    {
        Enable3dControls();
        Watchdog watchdog;
        {
            CMonitorDlg dialog(watchdog);
            m_pMainWnd = &dialog;
            dialog.DoModal();
            m_pMainWnd = nullptr;
        }
        // The last watcher restarted its program: it starts once the block is let go, so that it
        // finds no watchdog attached and starts a new one.
        std::string const program = watchdog.Stop();
        if (!program.empty()) {
            WatchdogShared shared;
            SystemWatchPorts(shared).Launch(program);
        }
        return FALSE;
    }
};

bool WantsHeadless()
{
    const char* choice = std::getenv("TARVIK_DISPLAY");
    return choice != nullptr && std::strcmp(choice, "headless") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool const session = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!WantsHeadless() && (!session || !display::InstallWindow())) {
        std::fprintf(stderr, "Ostrel: no display can be opened here (it needs a desktop session)\n");
        return 1;
    }
    CFile::SetPathMapper(win32::HostPathForOpen);
    // The programs it restarts are found from a folder beside theirs; its own is one.
    std::string const folder = suite::OwnProgramFolder(kOstrelFolder);
    SetCurrentDirectory(folder.c_str());
    OstrelAddResources(win32::HostPathOf(folder).value_or("."));
    OstrelApp app;
    AfxWinMain(argc, argv);
    return 0;
}

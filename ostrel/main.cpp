// Ostrel, the watchdog. Started by the preview generator when no watchdog is attached; watches
// the registered programs and ends by itself when nothing is left to watch.
//   Ostrel        TARVIK_DISPLAY=headless runs without a screen (tests).

#include "ostrel/MonitorDialog.h"
#include "ostrel/SystemWatchPorts.h"

#include "suite/layout/ProgramStart.h"

#include "platform/win32/Paths.h"

#include <cstdio>
#include <optional>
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

} // namespace

int main(int argc, char** argv)
{
    if (!suite::OpenProgramDisplay("Ostrel"))
        return 1;
    // The programs it restarts are found from a folder beside theirs; its own is one.
    std::optional<std::string> const entered = suite::EnterProgramFolder("Ostrel", kOstrelFolder);
    if (!entered)
        return 1;
    OstrelAddResources(*entered);
    OstrelApp app;
    AfxWinMain(argc, argv);
    return 0;
}

// Pixmill, the preview generator: renders a preview of each document of the fixed drives into
// the thumbnail store the 3D browser shows on its doors.
//   Pixmill        TARVIK_DISPLAY=headless runs without a screen (tests).

#include "pixmill/dialog/ScanDialog.h"

#include "suite/instance/SingleInstanceGuard.h"
#include "suite/layout/ProgramFolder.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/win32/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr const char* kPixmillFolder = "C:\\Program Files\\Tarvik\\Pixmill";

class PixmillApp : public CWinApp {
public:
    PixmillApp()
        : CWinApp("Pixmill")
        , m_guard(std::make_unique<SingleInstanceGuard>(kPixmillInstanceName))
    {
    }

    BOOL InitInstance() override
    {
        Enable3dControls();
        {
            CFesk2Dlg dialog(ScanDialogSetup { m_guard.get() });
            m_pMainWnd = &dialog;
            dialog.DoModal();
            m_pMainWnd = nullptr;
        }
        return FALSE;
    }

    int ExitInstance() override
    {
        m_guard.reset();
        return CWinApp::ExitInstance();
    }

private:
    std::unique_ptr<SingleInstanceGuard> m_guard;
};

bool PixmillWantsHeadless()
{
    const char* choice = std::getenv("TARVIK_DISPLAY");
    return choice != nullptr && std::strcmp(choice, "headless") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool const session = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!PixmillWantsHeadless() && (!session || !display::InstallWindow())) {
        std::fprintf(stderr, "Pixmill: no display can be opened here (it needs a desktop session)\n");
        return 1;
    }
    CFile::SetPathMapper(win32::HostPathForOpen);
    // Its files ("Progress", "Exclusion.txt") and "..\Common Files\" are found from its own folder.
    std::string const folder = suite::OwnProgramFolder(kPixmillFolder);
    SetCurrentDirectory(folder.c_str());
    std::string error;
    if (!PixmillAddResources(win32::HostPathOf(folder).value_or("."))) {
        std::fprintf(stderr, "Pixmill: its resources cannot be read\n");
        return 1;
    }
    PixmillApp app;
    AfxWinMain(argc, argv);
    return 0;
}

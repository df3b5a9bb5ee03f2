// Pixmill, the preview generator: renders a preview of each document of the fixed drives into
// the thumbnail store the 3D browser shows on its doors.
//   Pixmill        TARVIK_DISPLAY=headless runs without a screen (tests).

#include "pixmill/dialog/ScanDialog.h"

#include "suite/instance/SingleInstanceGuard.h"
#include "suite/layout/ProgramStart.h"

#include "platform/win32/Paths.h"

#include <cstdio>
#include <optional>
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

} // namespace

int main(int argc, char** argv)
{
    if (!suite::OpenProgramDisplay("Pixmill"))
        return 1;
    // Its files ("Progress", "Exclusion.txt") and "..\Common Files\" are found from its own folder.
    std::optional<std::string> const entered = suite::EnterProgramFolder("Pixmill", kPixmillFolder);
    if (!entered)
        return 1;
    if (!PixmillAddResources(*entered)) {
        std::fprintf(stderr, "Pixmill: its resources cannot be read\n");
        return 1;
    }
    PixmillApp app;
    AfxWinMain(argc, argv);
    return 0;
}

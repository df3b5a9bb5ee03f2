/*
 * Starts the settings program. InitInstance takes the single-instance guard, checks for the
 * IDirectDraw4 interface, shows the welcome box, creates the modeless settings dialog as the main
 * window, and registers its window with the guard. OnIdle keeps idle calls coming while the dialog
 * reports that a benchmark is running.
 */
#include "quibsettings/SettingsApp.h"

#include "suite/instance/SingleInstanceGuard.h"

#include "platform/ddraw/DDraw.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Windows.h"

namespace {

constexpr const char* kDirectXText = "This program requires DirectX 6. You need to update your DirectX drivers\n"
                                     "to run it. DirectX 6 is available from the DirectX pages of the maker of\n"
                                     "your operating system.\n\nDo you wish to attempt to proceed?";
constexpr const char* kWelcomeText = "Welcome to Quib 3D Pivmark. This application\ntests certain settings on your PC, "
                                     "and some very\nold monitors may look garbled when testing at \n800x600 picture "
                                     "quality. If this happens to your\nmonitor, please don't be alarmed.";

// False when the user declines to go on without the DirectDraw level the program needs.
bool SettingsDirectXAccepted()
{
    IDirectDraw4* directDraw = nullptr;
    // Without DirectDraw at all there is nothing to check, and the program goes on without asking.
    if (FAILED(DirectDrawCreate(nullptr, &directDraw, nullptr)))
        return true;
    IDirectDraw4* version6 = nullptr;
    const bool available = SUCCEEDED(directDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&version6)));
    directDraw->Release();
    if (version6 != nullptr)
        version6->Release();
    // Only a No answer declines to continue.
    return available || MessageBoxA(nullptr, kDirectXText, "DirectX Version", MB_YESNO | MB_ICONWARNING) != IDNO;
}

} // namespace

QuibSettingsApp::QuibSettingsApp(SettingsServices services)
    : m_services(std::move(services))
{
}

QuibSettingsApp::~QuibSettingsApp() = default;

BOOL QuibSettingsApp::InitInstance()
{
    // A second copy brings this one forward and ends here.
    m_guard = std::make_unique<SingleInstanceGuard>(kSettingsInstanceName);
    if (!SettingsDirectXAccepted())
        return FALSE;
    Enable3dControls();
    m_dialog = std::make_unique<CSettingsDlg>(m_services);
    m_pMainWnd = m_dialog.get();
    MessageBoxA(nullptr, kWelcomeText, "Quib 3D Pivmark", MB_OK | MB_ICONINFORMATION);
    // If Create fails, m_pMainWnd is cleared so the framework is not left pointing at a dialog
    // that has no window.
    if (!m_dialog->Create(CSettingsDlg::kTemplateId)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    // Must follow Create, because the guard is given the dialog's window handle.
    m_guard->StoreWindowClass(m_dialog->GetSafeHwnd());
    m_dialog->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL QuibSettingsApp::OnIdle(LONG count)
{
    const BOOL more = CWinApp::OnIdle(count);
    // Idle time is asked for only while a benchmark runs (its frames are drawn from here).
    if (m_dialog && m_dialog->GetSafeHwnd() != nullptr && m_dialog->OnIdleBenchmark())
        return TRUE;
    return more;
}

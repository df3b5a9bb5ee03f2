// The application object: start, the message loop with idle processing, profile settings and
// message boxes.

#include "platform/ui/afx/AfxWin.h"

#include "platform/win32/Profile.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace {

// The application object, set by its constructor and read through AfxGetApp from any thread.
std::atomic<CWinApp*> g_app { nullptr };

} // namespace

CWinApp::CWinApp(LPCSTR appName)
{
    // A later application object replaces an earlier one.
    g_app = this;
    if (appName != nullptr) {
        m_appName = appName;
        // m_pszAppName points at the stored copy; if it is still null, AfxWinMain later takes the
        // executable's name.
        m_pszAppName = m_appName;
    }
}

CWinApp::~CWinApp()
{
    DeleteTemplates();
    CWinApp* self = this;
    // Clears the global only if it still names this object, so destroying an older object does not
    // unset a newer one.
    g_app.compare_exchange_strong(self, nullptr);
}

CWinApp* AfxGetApp()
{
    return g_app.load();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_hInstance : nullptr;
}

void AfxPostQuitMessage(int exitCode)
{
    ::PostQuitMessage(exitCode);
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

void CWinApp::OnAppExit()
{
    // Exits by closing the main window; its WM_NCDESTROY then posts the quit message.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// Count 0 updates the frame's command states and count 1 frees temporaries. The result is TRUE
// only for count 0, so Run calls OnIdle(0), then OnIdle(1), and then waits for a message.
BOOL CWinApp::OnIdle(LONG count)
{
    // First the main frame's bars show the state of their commands, then temporary objects go.
    if (count <= 0) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame != nullptr && frame->IsWindowVisible())
            frame->OnIdleUpdateCmdUI();
    } else {
        AfxFreeTemporaryWindows();
        AfxFreeTemporaryMenus();
    }
    return count < 1;
}

// Only windows with permanent objects are asked. The walk climbs through parents and stops after
// the first window without WS_CHILD.
BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    // The window the message is for, and its parents, get the first look.
    for (HWND h = msg->hwnd; h != nullptr; h = (::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr)
        if (CWnd* wnd = CWnd::FromHandlePermanent(h); wnd != nullptr && wnd->PreTranslateMessage(msg))
            return TRUE;
    return FALSE;
}

BOOL CWinApp::PumpMessage()
{
    // GetMessageA returns zero for WM_QUIT, whose wParam holds the code given to PostQuitMessage.
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) {
        m_nExitCode = static_cast<int>(m_msgCur.wParam);
        return FALSE;
    }
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::IsIdleMessage(MSG* msg)
{
    // Repaints and a pointer that did not move leave the idle count alone.
    static POINT last { -1, -1 };
    // The static point is shared by every call, so a move is compared with the last move seen by
    // any window.
    if (msg->message == WM_PAINT)
        return FALSE;
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        if (msg->pt.x == last.x && msg->pt.y == last.y)
            return FALSE;
        last = msg->pt;
    }
    return TRUE;
}

int CWinApp::Run()
{
    // Idle work runs while the queue is empty and OnIdle asks for more; then all waiting messages
    // are pumped. Any message that counts as activity restarts idle work at count 0.
    BOOL idle = TRUE;
    LONG idleCount = 0;
    MSG msg;
    for (;;) {
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(idleCount++))
                idle = FALSE;
        do {
            // On WM_QUIT the loop ends with ExitInstance's result.
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT)
{
    HWND owner = nullptr;
    // The box is owned by the safe owner window, or by none.
    CWnd::GetSafeOwner(nullptr, &owner);
    return ::MessageBoxA(owner, prompt, m_pszAppName != nullptr ? m_pszAppName : "", type);
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    // Without a profile name the settings go to win.ini; AfxWinMain sets the name to the
    // executable's name with .ini when it is unset.
    return ::GetPrivateProfileInt(section, entry, defaultValue, m_pszProfileName != nullptr ? m_pszProfileName : "win.ini");
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    const std::string text = std::to_string(value);
    return ::WritePrivateProfileString(section, entry, text.c_str(),
        m_pszProfileName != nullptr ? m_pszProfileName : "win.ini");
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    // Values longer than the buffer come back cut to fit.
    char buffer[4096];
    ::GetPrivateProfileString(section, entry, defaultValue != nullptr ? defaultValue : "", buffer, sizeof buffer,
        m_pszProfileName != nullptr ? m_pszProfileName : "win.ini");
    return CString(buffer);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    return ::WritePrivateProfileString(section, entry, value, m_pszProfileName != nullptr ? m_pszProfileName : "win.ini");
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return -1;
    if (argc > 0 && argv != nullptr) {
        std::string exe = argv[0];
        // Only the part after the last slash is kept: /opt/app/editor becomes editor, and its
        // profile becomes editor.ini.
        const auto slash = exe.find_last_of('/');
        if (slash != std::string::npos)
            exe = exe.substr(slash + 1);
        app->m_exeName = exe;
        app->m_pszExeName = app->m_exeName;
        std::string line;
        // The arguments are joined with single spaces for m_lpCmdLine, while m_arguments keeps
        // them apart.
        for (int i = 1; i < argc; ++i) {
            if (i > 1)
                line += ' ';
            line += argv[i];
        }
        app->m_commandLine = line;
        app->m_arguments.assign(argv + 1, argv + argc);
        app->m_lpCmdLine = app->m_commandLine;
        if (app->m_pszAppName == nullptr) {
            app->m_appName = exe;
            app->m_pszAppName = app->m_appName;
        }
        if (app->m_pszProfileName == nullptr) {
            app->m_profileName = exe + ".ini";
            app->m_pszProfileName = app->m_profileName;
        }
    }
    // A failed start destroys any main window it made and exits with ExitInstance's code, without
    // running the loop.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

LPCSTR AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> names;
    char key[128];
    // One class per combination of style, cursor, brush and icon, named after those values.
    std::snprintf(key, sizeof key, "Afx:%x:%p:%p:%p", style, static_cast<void*>(cursor), static_cast<void*>(background),
        static_cast<void*>(icon));
    std::lock_guard lock(mutex);
    // Map nodes do not move, so the returned name stays valid; the same parameters return the same
    // pointer and register the class only once.
    auto [it, added] = names.emplace(key, key);
    if (added) {
        WNDCLASSA wc {};
        wc.style = style;
        // Windows of this class get plain default handling until an object subclasses them.
        wc.lpfnWndProc = DefWindowProcA;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = it->second.c_str();
        ::RegisterClassA(&wc);
    }
    return it->second.c_str();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    // Before any application object exists (static start-up): a plain box without owner.
    return ::MessageBoxA(nullptr, text, "", type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    char text[1024];
    // If the string cannot be loaded, the box shows an empty text.
    if (::LoadStringA(AfxGetInstanceHandle(), promptId, text, sizeof text) == 0)
        text[0] = 0;
    // A help id of -1 means the prompt's own id.
    return AfxMessageBox(text, type, helpId == UINT(-1) ? promptId : helpId);
}

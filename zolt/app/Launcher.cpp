// Everything the 3D browser starts outside itself: documents and programs from a door, the
// suite's other programs, the calculator, Paint and WordPad. A target is handed on whole, as an
// argument vector (never a shell command line), so a path or a web address is one argument.

#include "zolt/app/App.h"

#include "zolt/app/MainWindow.h"
#include "zolt/common/DebugLog.h"
#include "zolt/world/ShortcutResolver.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/Paths.h"

#include <string>

bool zoltApp::ResolveShortcut(const CString& file, const CString& folder, CString& target, CString& arguments)
{
    return zoltResolveShortcut(file, folder, target, arguments);
}

bool zoltApp::LaunchFile(const CString& file, const CString& folder, const CString& parameters, bool closeAfter)
{
    DebugLog("\r\n---->ShellExecute start: file (%s) dir (%s) parameters (%s)", file.c_str(), folder.c_str(),
        parameters.c_str());
    m_launchFile = file;
    m_launchFolder = folder;
    m_launchParameters = parameters;

    CString target;
    if (ResolveShortcut(m_launchFile, m_launchFolder, target, m_launchParameters)) {
        if (target.IsEmpty()) {
            if (m_mainWindow)
                m_mainWindow->NotifyLinkNotFound();
            return false;
        }
        m_launchFile = target;
        m_launchFolder = "";
    }

    char remembered[MAX_PATH + 1] {};
    GetCurrentDirectory(MAX_PATH, remembered);
    if (m_launchFolder.IsEmpty()) {
        const std::string path(m_launchFile.view());
        if (const auto slash = path.rfind('\\'); slash != std::string::npos)
            SetCurrentDirectory(path.substr(0, slash).c_str());
    }

    const HWND window = m_mainWindow ? m_mainWindow->GetSafeHwnd() : nullptr;
    if (window != nullptr)
        SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);

    m_execute = {};
    m_execute.cbSize = 60;
    m_execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    m_execute.hwnd = GetActiveWindow();
    m_execute.lpVerb = "open";
    m_execute.lpFile = m_launchFile.c_str();
    m_execute.lpParameters = m_launchParameters.c_str();
    m_execute.lpDirectory = m_launchFolder.c_str();
    m_execute.nShow = SW_SHOWNORMAL;
    DebugLog("\r\n^^^^---->ShellExecuteEx start");
    const BOOL started = m_services.execute(&m_execute);

    SetCurrentDirectory(remembered);

    if (!started) {
        if (window != nullptr)
            PostMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return false;
    }
    if (closeAfter) {
        if (m_execute.hProcess != nullptr)
            CloseHandle(m_execute.hProcess);
        m_execute.hProcess = nullptr;
        if (window != nullptr)
            PostMessageA(window, WM_CLOSE, 0, 0);
        return true;
    }
    DebugLog("\r\n^^^^---->ShellExecuted. Waiting for thread to terminate.");
    if (m_execute.hProcess != nullptr) {
        m_services.waitForProcess(m_execute.hProcess);
        CloseHandle(m_execute.hProcess);
        m_execute.hProcess = nullptr;
    }
    if (m_services.runBackDialog)
        m_services.runBackDialog();
    DebugLog("\r\n^^^^---->WAKING QUIB");
    if (window != nullptr)
        PostMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return true;
}

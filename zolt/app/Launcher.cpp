// Everything the 3D browser starts outside itself: documents and programs from a door, the
// suite's other programs, the calculator, Paint and WordPad, through the suite's launcher. The
// browser steps aside while a started program runs and comes back after it.

#include "zolt/app/App.h"

#include "zolt/app/MainWindow.h"
#include "zolt/common/DebugLog.h"

#include "suite/launch/ShortcutResolver.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/win32/KernelObjects.h"

bool zoltApp::ResolveShortcut(const CString& file, const CString& folder, CString& target, CString& arguments)
{
    return suite::ResolveShortcut(file, folder, target, arguments);
}

suite::LaunchResult zoltApp::LaunchFile(const CString& file, const CString& folder, const CString& parameters, bool closeAfter)
{
    DebugLog("\r\n---->ShellExecute start: file (%s) dir (%s) parameters (%s)", file.c_str(), folder.c_str(),
        parameters.c_str());
    auto target = suite::ResolveLaunchTarget(file, folder, parameters);
    if (!target)
        return { suite::LaunchOutcome::LinkNotFound };
    m_launch = std::move(*target);

    const HWND window = m_mainWindow ? m_mainWindow->GetSafeHwnd() : nullptr;
    if (window != nullptr)
        SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);

    DebugLog("\r\n^^^^---->ShellExecuteEx start");
    suite::LaunchOutcome outcome = suite::StartTarget(m_launch, GetActiveWindow(), m_execute, m_services.execute);
    if (outcome != suite::LaunchOutcome::Started) {
        DebugLog("\r\n^^^^---->Nothing started (%s)", outcome == suite::LaunchOutcome::NoViewer ? "no viewer" : "failed");
        if (window != nullptr)
            PostMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return { outcome };
    }
    if (closeAfter) {
        if (m_execute.hProcess != nullptr)
            CloseHandle(m_execute.hProcess);
        m_execute.hProcess = nullptr;
        if (window != nullptr)
            PostMessageA(window, WM_CLOSE, 0, 0);
        return { outcome };
    }
    DebugLog("\r\n^^^^---->ShellExecuted. Waiting for thread to terminate.");
    HANDLE stillRunning = nullptr;
    if (m_execute.hProcess != nullptr) {
        m_services.waitForProcess(m_execute.hProcess);
        outcome = suite::OutcomeOfEndedLaunch(m_launch, m_execute.hProcess);
        if (WaitForSingleObject(m_execute.hProcess, 0) == WAIT_TIMEOUT)
            stillRunning = m_execute.hProcess;
    }
    // Nothing came up to go back from: the browser says why instead.
    if (outcome == suite::LaunchOutcome::Started && m_services.runBackDialog)
        m_services.runBackDialog(stillRunning);
    if (m_execute.hProcess != nullptr) {
        CloseHandle(m_execute.hProcess);
        m_execute.hProcess = nullptr;
    }
    DebugLog("\r\n^^^^---->WAKING QUIB");
    if (window != nullptr)
        PostMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return { outcome };
}

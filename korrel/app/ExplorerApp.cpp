/*
 * Runs the explorer's application object: the global pointer to the live instance, the wait and
 * refusal before any window, the start-up, and the exit that undoes it. Start-up installs the
 * library host, the single-instance guard and the crash marker before the document template, so
 * the crash recovery can delete databases the document has not yet opened. The message loop is
 * adjusted twice: timer ticks that did nothing are kept out of the idle pass, and each pumped
 * message is followed by a save of the active document's user changes. ExitInstance leaves the
 * crash marker only when InitInstance set m_keepCrashMarker.
 */
#include "korrel/app/ExplorerApp.h"

#include "korrel/app/AboutDialog.h"
#include "korrel/app/ExplorerDoc.h"
#include "korrel/app/MainFrame.h"
#include "korrel/help/OVHelp.h"

#include "suite/instance/SingleInstanceGuard.h"
#include "suite/layout/CommonFiles.h"
#include "suite/layout/Markers.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/afx/AfxDocView.h"

#include <utility>

namespace korrel {

namespace {

constexpr UINT kExplorerDocTemplate = 128;
constexpr UINT kMostRecentFiles = 4;

constexpr const char* kBrowserRunningText = "QUIB Zolt is already running. Please quit\n"
                                            "this application before running Korrel.";
constexpr const char* kCrashText = "Korrel was not shut down properly during the last session.\n"
                                   "It is possible that some of the database files may be corrupt.\n"
                                   "Do you wish to re-initialise these files?\n\n"
                                   "N.B. Re-initialising these files will cause your Korrel settings\n"
                                   "to be lost, but will not affect the rest of your system.";

// Set by each constructor and cleared only by the destructor of the instance it still names, so an
// older instance's destruction does not clear a newer one's pointer.
ExplorerApp* g_explorerApp = nullptr;

} // namespace

ExplorerApp* TheExplorerApp()
{
    return g_explorerApp;
}

ExplorerApp::ExplorerApp()
    : ExplorerApp(Services {})
{
}

ExplorerApp::ExplorerApp(Services services)
    : m_services(std::move(services))
{
    g_explorerApp = this;
}

ExplorerApp::~ExplorerApp()
{
    if (g_explorerApp == this)
        g_explorerApp = nullptr;
}

std::optional<int> ExplorerApp::Construct()
{
    // The 3D browser hands over by deleting the marker once its database is written.
    suite::WaitForHandOver(suite::kHandOverWait);
    // Returning 0 makes the caller end the process with that code before any window is made;
    // nullopt lets the start-up go on.
    if (IsInstanceRunning(kZoltInstanceName)) {
        MessageBoxA(nullptr, kBrowserRunningText, "Korrel", MB_OK | MB_ICONERROR);
        return 0;
    }
    return std::nullopt;
}

BEGIN_MESSAGE_MAP(ExplorerApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

BOOL ExplorerApp::IsIdleMessage(MSG* msg)
{
    // A hover tick the help took returns FALSE, so it does not start an idle pass of the bars'
    // updates.
    if (msg->message == WM_TIMER && TheHelp().TakeQuietHoverTick(msg->hwnd, msg->wParam))
        return FALSE;
    // The F2 poll's tick on the main frame counts as idle work only when the frame reports that
    // the key acted; TakeKnownKeyActed is read once per tick.
    if (msg->message == WM_TIMER && msg->wParam == kTimerKnownKey && m_pMainWnd != nullptr
        && msg->hwnd == m_pMainWnd->GetSafeHwnd())
        if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd); frame != nullptr && !frame->TakeKnownKeyActed())
            return FALSE;
    return CWinApp::IsIdleMessage(msg);
}

BOOL ExplorerApp::PumpMessage()
{
    // The save runs after the message has been dispatched, and only when the main window is a
    // frame whose active document is the explorer's.
    const BOOL more = CWinApp::PumpMessage();
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        if (auto* document = dynamic_cast<CExplorerDoc*>(frame->GetActiveDocument()))
            document->SaveUserChanges();
    return more;
}

BOOL ExplorerApp::InitInstance()
{
    // Progress reaches the splash only when it was shown; otherwise the AdvanceStartupProgress
    // calls find no handler and do nothing.
    if (m_services.showSplash && m_splash.CreateAndShow(m_services.presentWarning))
        SetStartupProgress([this](int steps) { m_splash.Advance(steps); });
    AdvanceStartupProgress(1);
    m_libraryHost = std::make_unique<ExplorerLibraryHost>();
    fslib::InstallLibraryHost(m_libraryHost.get());
    m_keepCrashMarker = false;
    m_guard = std::make_unique<SingleInstanceGuard>(kExplorerInstanceName);

    // The crash recovery deletes the files the document is about to read.
    const char* databases[] = { suite::kFileSystemDatabase.file, suite::kPinBoardDatabase.file };
    // The question blocks the start: owned by the splash, it stays above it when the splash is clicked.
    const HWND asker = m_splash.GetSafeHwnd();
    // Both boxes are owned by the splash window, or have no owner when no splash was made.
    suite::RecoverFromCrash(
        [asker] { return MessageBoxA(asker, kCrashText, suite::kCrashCaption, suite::kCrashQuestionType) == IDYES; },
        [asker](DWORD error) {
            MessageBoxA(asker, suite::DatabasesKeptText("Korrel", error).c_str(), suite::kCrashCaption, suite::kCrashNoticeType);
        },
        databases);
    // A failed marker write is only reported; the start-up goes on.
    if (!suite::WriteCrashMarker())
        AfxMessageBox("Unable to initialise the crash detection system", MB_OK);

    Enable3dControls();
    LoadStdProfileSettings(kMostRecentFiles);
    // The template joins the explorer's document to the main frame with no view class; the shell
    // command makes both.
    auto* docTemplate = new CSingleDocTemplate(kExplorerDocTemplate, RUNTIME_CLASS(CExplorerDoc), RUNTIME_CLASS(CMainFrame), nullptr);
    AddDocTemplate(docTemplate);

    if (!RunShellCommand()) {
        m_keepCrashMarker = true;
        return FALSE;
    }
    return TRUE;
}

BOOL ExplorerApp::RunShellCommand()
{
    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    return ProcessShellCommand(commandLine);
}

void ExplorerApp::OnAppAbout()
{
    AboutDialog about(m_pMainWnd);
    about.DoModal();
}

int ExplorerApp::ExitInstance()
{
    // The handler is cleared before the splash closes, so nothing advances a closed splash.
    SetStartupProgress(nullptr);
    m_splash.Close();
    if (!m_keepCrashMarker)
        suite::RemoveCrashMarker();
    if (m_guard) {
        m_guard->Close();
        m_guard.reset();
    }
    suite::RemoveHandOverMarker();
    // The host is uninstalled only while it is still the one installed, so a host installed
    // meanwhile by something else stays.
    if (m_libraryHost && InstalledExplorerLibraryHost() == m_libraryHost.get())
        fslib::InstallLibraryHost(nullptr);
    m_libraryHost.reset();
    return CWinApp::ExitInstance();
}

} // namespace korrel

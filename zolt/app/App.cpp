#include "zolt/app/App.h"

#include "zolt/app/MainWindow.h"
#include "zolt/app/StartupErrors.h"
#include "suite/system/SystemTexts.h"
#include "zolt/common/DebugLog.h"
#include "zolt/shell/ProgressDialog.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"
#include "zolt/world/LibraryServices.h"
#include "zolt/world/Resourcer.h"

#include "suite/instance/SingleInstanceGuard.h"
#include "suite/layout/BrowserSettings.h"
#include "suite/layout/CommonFiles.h"
#include "suite/layout/Markers.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/database/TreeReadAhead.h"
#include "fslib/host/HostServices.h"
#include "fslib/util/PathText.h"
#include "platform/core/CTime.h"
#include "platform/ddraw/DDraw.h"
#include "platform/display/HostQuit.h"
#include "platform/ui/MessageBox.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Process.h"
#include "platform/win32/Text.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "rtzy/rtzyDirectX.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

zoltApp* g_theApp = nullptr;

constexpr const char* kSettingsRunningText = "The settings program QuibSettings is already running: it is brought "
                                             "forward.\n\nQUIB Zolt starts from it once you have chosen your settings "
                                             "there and pressed OK.";
constexpr const char* kDirectXText = "QUIB Zolt is a DirectX 6 application. You must update\n"
                                     "your DirectX Drivers in order to run the program.\n\n"
                                     "DirectX 6 comes with the QUIB Zolt installation and can also be\n"
                                     "obtained from your video card's manufacturer.\n\n"
                                     "Do you wish to attempt to proceed?";

constexpr const char* kCrashText = "Zolt was not shut down properly during the last session.\n"
                                   "It is possible that some of the database files may be corrupt.\n"
                                   "Do you wish to re-initialise these files?\n\n"
                                   "N.B. Re-initialising these files will cause your Zolt settings\n"
                                   "to be lost, but will not affect the rest of your system.";

constexpr const char* kResetDatabases[] = {
    suite::kFileSystemDatabase.file,
    suite::kThumbStore.file,
    suite::kThumbIndexFile,
    suite::kFilmClipsDatabase.file,
};

bool FileExists(const char* path)
{
    return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

CString Now()
{
    return CTime::GetCurrentTime().Format("%#c");
}

void ErrorBox(const char* text)
{
    MessageBoxA(nullptr, text, kZoltCaption, MB_OK | MB_ICONERROR);
}

// The host asked the program to end while it starts (a logout, or its X server gone while a
// question was up): no one waits for the building, and the host gives the program only a short
// while, so the rest of the start-up is skipped and the shutdown runs at once.
bool EndAskedWhileStarting()
{
    if (!display::TimeLeftToAnswer())
        return false;
    DebugLog("\r\n----> Asked to end while starting: the start-up stops here");
    return true;
}

} // namespace

zoltApp* TheApp()
{
    return g_theApp;
}

zoltApp::zoltApp(Services services)
    : CWinApp("QUIB Zolt")
    , m_services(std::move(services))
{
    g_theApp = this;
    // Waits on other programs are bounded: after 15 s the browser offers its way back anyway.
    if (!m_services.waitForProcess)
        m_services.waitForProcess = [](HANDLE process) { WaitForSingleObject(process, kProgramWait); };
    // The library's long jobs (categorising a drive) block the loop: the overlay is all that moves.
    if (!m_services.progressOverlays)
        m_services.progressOverlays = [] { return std::make_unique<zoltProgressDialog>(); };
    m_libraryHost = std::make_unique<zoltLibraryHost>(m_services.progressOverlays);
    fslib::InstallLibraryHost(m_libraryHost.get());
}

zoltApp::~zoltApp()
{
    m_readAhead.reset();
    // What the window owns may still call the library while it goes.
    m_pMainWnd = nullptr;
    m_mainWindow.reset();
    if (&fslib::Host() == m_libraryHost.get())
        fslib::InstallLibraryHost(nullptr);
    if (g_theApp == this)
        g_theApp = nullptr;
}

std::optional<int> zoltApp::Construct()
{
    // The explorer hands over by deleting the marker once its database is written.
    suite::WaitForHandOver(suite::kHandOverWait);
    if (FindInstanceWindow(kExplorerInstanceName) != nullptr) {
        MessageBoxA(nullptr, "Korrel is already running. Please quit\nthis application before running QUIB Zolt.",
            kZoltCaption, MB_OK | MB_ICONERROR);
        return 0;
    }
    m_mainWindow.reset();
    m_pMainWnd = nullptr;
    return std::nullopt;
}

std::unique_ptr<fslib::TreeReadAhead> zoltApp::ReadDatabaseAhead()
{
    if (FileExists(suite::kHandOverMarker) || suite::CrashMarkerFound())
        return nullptr;
    return std::make_unique<fslib::TreeReadAhead>(kListDrives, zoltDatabaseManager::kDatabaseName);
}

void zoltApp::UseDatabaseReadAhead(std::unique_ptr<fslib::TreeReadAhead> readAhead)
{
    m_readAhead = std::move(readAhead);
}

void zoltApp::WaitForDatabaseReadAhead()
{
    // How often the wait looks for a request to end: a fraction of the host's patience.
    constexpr auto kEndRequestCheck = std::chrono::milliseconds(20);
    while (m_readAhead && !m_readAhead->WaitFor(kEndRequestCheck)) {
        if (display::TimeLeftToAnswer())
            m_readAhead.reset();
    }
}

BOOL zoltApp::InitInstance()
{
    theDirectX.SetVerboseLogOn(lstrcmpi(m_lpCmdLine, "-d2") == 0);

    IDirectDraw4* directDraw = nullptr;
    if (SUCCEEDED(DirectDrawCreate(nullptr, &directDraw, nullptr))) {
        IDirectDraw4* version6 = nullptr;
        const bool available = SUCCEEDED(directDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&version6)));
        directDraw->Release();
        if (version6 != nullptr)
            version6->Release();
        if (!available && MessageBoxA(nullptr, kDirectXText, "DirectX Version", MB_YESNO | MB_ICONWARNING) == IDNO)
            return FALSE;
    }

    char windows[MAX_PATH] {};
    GetWindowsDirectory(windows, sizeof windows);
    const std::string settings = std::string(windows) + "\\zolt.ini";
    // One settings program at a time, and no browser beside one: it starts the browser itself
    // once its OK is pressed, over the "zolt.ini" it is writing (a first start's run may still be
    // in its benchmark, or past it and in its dialog).
    if (IsInstanceRunning(kSettingsInstanceName)) {
        MessageBoxA(nullptr, kSettingsRunningText, kZoltCaption, MB_OK | MB_ICONINFORMATION);
        BringInstanceForward(kSettingsInstanceName);
        ExitProcess(0);
    }
    // Also when the settings program's first run ended before its benchmark did: the file there is
    // the default one it wrote to start from, never chosen.
    if (!FileExists(settings.c_str()) || suite::BrowserSettingsUnfinished())
        StartSettingsProgram();

    m_guard = std::make_unique<SingleInstanceGuard>(kZoltInstanceName);

    CString cpu;
    GetCPUDescription(cpu);
    DebugLog("\r\n%s **DEBUG LOG** Started at: %s", kProductLine, Now().c_str());
    DebugLog("\r\nRunning on a %s\r\n", cpu.c_str());

    OfferCrashReset();
    if (EndAskedWhileStarting())
        return FALSE;
    if (!suite::WriteCrashMarker())
        AfxMessageBox("Unable to initialise the crash detection system", MB_OK);

    WaitForDatabaseReadAhead();
    if (EndAskedWhileStarting())
        return FALSE;
    const bool managerMade = TheDatabaseManager().Init(m_readAhead.get());
    m_readAhead.reset();
    if (!managerMade) {
        ErrorBox("Zolt couldn't initialise the database manager!");
        return FALSE;
    }
    ReportDatabaseState();
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    if (!zoltConfig.Init(root)) {
        ErrorBox("Zolt couldn't initialise the configuration data!");
        return FALSE;
    }
    m_configLoaded = true;
    if (root != nullptr)
        root->SetUserLevel(zoltConfig.SkillMode());
    if (!TheResourcer().ReadSettings()) {
        const std::string text = std::string("Problem reading zolt.ini\n\n") + PathForPeople(CString(settings.c_str())).c_str();
        ErrorBox(text.c_str());
        return FALSE;
    }
    // The database's notices above wait for an answer too.
    if (EndAskedWhileStarting())
        return FALSE;

    m_mainWindow = std::make_unique<zoltMainWindow>(m_services.makeMainObject);
    const unsigned code = m_mainWindow->Create();
    if (m_mainWindow->GetSafeHwnd() != nullptr)
        m_guard->StoreWindowClass(m_mainWindow->GetSafeHwnd());
    if (code == 0) {
        m_pMainWnd = m_mainWindow.get();
        return TRUE;
    }
    DebugLog("\r\n\r\n----> Exit code (%u)", code);
    m_mainWindow.reset();
    if (const char* text = StartupErrorText(code))
        ErrorBox(text);
    return FALSE;
}

void zoltApp::StartSettingsProgram()
{
    SHELLEXECUTEINFOA info {};
    info.cbSize = sizeof info;
    info.lpVerb = "open";
    info.lpFile = suite::kSettingsProgram;
    info.nShow = SW_SHOWNORMAL;
    if (m_services.execute(&info))
        ExitProcess(0);
    // The settings program is missing from beside this one: say what to do.
    char windows[MAX_PATH] {};
    GetWindowsDirectory(windows, sizeof windows);
    const std::string text = std::string("QUIB Zolt has no settings file yet (")
        + PathForPeople(CString(windows) + "\\zolt.ini").c_str() + ").\n\nThe settings program QuibSettings, which writes it, could not be started.\n"
                                                                   "Install QuibSettings beside QUIB Zolt (as 'make run' does) and run it once.";
    std::fprintf(stderr, "zolt: no settings file zolt.ini in %s, and QuibSettings could not be started\n", windows);
    ErrorBox(text.c_str());
    ExitProcess(1);
}

void zoltApp::OfferCrashReset()
{
    suite::RecoverFromCrash(
        [] {
            if (MessageBoxA(nullptr, kCrashText, suite::kCrashCaption, suite::kCrashQuestionType) != IDYES)
                return false;
            DebugLog("\r\n**--** Deleting databases **--**");
            return true;
        },
        [](DWORD error) {
            DebugLog("\r\n**--** Databases kept: they could not be deleted (error %u) **--**", unsigned(error));
            MessageBoxA(nullptr, suite::DatabasesKeptText("Zolt", error).c_str(), suite::kCrashCaption, suite::kCrashNoticeType);
        },
        kResetDatabases);
}

void zoltApp::ReportDatabaseState()
{
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    if (root == nullptr)
        return;
    const CString path = root->GetDatabasePath();
    switch (root->GetLoadState()) {
    case FileSystemRoot::LoadState::Damaged: {
        const CString aside = root->GetAsidePath();
        DebugLog("\r\n--->> Damaged database kept aside: %s", aside.c_str());
        const std::string text = std::string("Zolt's file-system database was damaged.\n\nIt has been kept aside as \"")
            + PathForPeople(aside).c_str() + "\", and the building is made from a fresh look at your drives.";
        MessageBoxA(nullptr, text.c_str(), kZoltCaption, MB_OK | MB_ICONWARNING);
        break;
    }
    case FileSystemRoot::LoadState::Unreadable: {
        DebugLog("\r\n--->> Database unreadable: %s (%s)", path.c_str(), root->GetProblem().c_str());
        const std::string text = std::string("Zolt couldn't read its file-system database \"") + PathForPeople(path).c_str()
            + "\":\n" + root->GetProblem().c_str()
            + "\n\nThe file is left as it is, and the building is made from a fresh look at your drives. What "
              "changes in this run is not saved over it.";
        MessageBoxA(nullptr, text.c_str(), kZoltCaption, MB_OK | MB_ICONWARNING);
        break;
    }
    default:
        break;
    }
}

void zoltApp::ReportUnsavedDatabases()
{
    if (!m_libraryHost)
        return;
    // Saves that worked but kept another program's copy beside are told as what they are. Each
    // paragraph names its store: the drives' database and the film's clips are kept alike.
    const std::vector<std::string> notices = m_libraryHost->TakeDatabaseNotices();
    if (!notices.empty()) {
        std::string text = "Zolt saved what it keeps between runs.";
        for (const std::string& notice : notices)
            text += "\n\n" + notice;
        MessageBoxA(nullptr, text.c_str(), kZoltCaption, MB_OK | MB_ICONINFORMATION);
    }
    const std::vector<std::string> problems = m_libraryHost->TakeDatabaseProblems();
    if (problems.empty())
        return;
    // The user's own files are as they were; only what the browser remembers of them is lost.
    std::string text = "Zolt couldn't save all it keeps between runs:";
    for (const std::string& problem : problems)
        text += "\n\n" + problem;
    text += "\n\nYour own files are as they were. Check that the folder can be written to.";
    MessageBoxA(nullptr, text.c_str(), kZoltCaption, MB_OK | MB_ICONWARNING);
}

BOOL zoltApp::OnIdle(LONG)
{
    return m_mainWindow ? m_mainWindow->Tick() : 0;
}

int zoltApp::ExitInstance()
{
    // A read not taken (the start ended before the database's turn) is stopped and dropped.
    m_readAhead.reset();
    m_pMainWnd = nullptr;
    m_mainWindow.reset();
    if (m_configLoaded)
        zoltConfig.Save();
    // The database is written whole before the explorer may take over: the marker goes last.
    TheDatabaseManager().Close();
    ReportUnsavedDatabases();
    DebugLog("\r\n\r\n----> Quib exited okay!");
    DebugLog("\r\n%s **DEBUG LOG** Ended at: %s\r\n", kProductLine, Now().c_str());
    suite::RemoveCrashMarker();
    if (m_guard) {
        m_guard->Close();
        m_guard.reset();
    }
    suite::RemoveHandOverMarker();
    return CWinApp::ExitInstance();
}

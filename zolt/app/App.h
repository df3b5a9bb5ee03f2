#pragma once

// The 3D browser's application object: the hand-over wait and the explorer check before anything
// else, the start-up chain that ends in the main window (every failure a numbered box and an end),
// the idle time that drives the main loop, the shutdown that writes the databases before the
// hand-over marker goes, and the launcher of everything the browser starts outside itself.

#include "zolt/app/MainObject.h"
#include "zolt/world/ProgressOverlay.h"

#include "suite/launch/Launcher.h"

#include "platform/core/CString.h"
#include "platform/shell/Execute.h"
#include "platform/ui/afx/AfxWin.h"

#include <functional>
#include <memory>
#include <optional>

#include "fslib/Forward.h"

class SingleInstanceGuard;
class zoltLibraryHost;
class zoltMainWindow;

class zoltApp : public CWinApp {
public:
    static constexpr const char* kProductLine = "QUIB Zolt(tm) 1.3b";
    // The longest wait for a started program before the back dialog comes.
    static constexpr DWORD kProgramWait = 15000;

    // What the application reaches outside itself; tests replace parts of it.
    struct Services {
        zoltMainObjectFactory makeMainObject;
        // The shell's extended execute (the launcher and the settings program).
        std::function<BOOL(SHELLEXECUTEINFOA*)> execute = [](SHELLEXECUTEINFOA* info) { return ShellExecuteEx(info); };
        // Waits for a started program to end (at most kProgramWait by default).
        std::function<void(HANDLE)> waitForProcess;
        // The back dialog, run modally without a parent when the wait for a started program is
        // over; given the program when it still runs.
        std::function<void(HANDLE stillRunning)> runBackDialog;
        // The overlay of each long job of the file-system library (the shell's progress
        // overlay when left empty).
        ProgressOverlayFactory progressOverlays;
    };

    explicit zoltApp(Services services);
    ~zoltApp() override;

    // The construction steps: waits for the hand-over marker to go (at most 15 s) and refuses to
    // run beside the explorer. Nothing, or the exit code the process must end with at once.
    std::optional<int> Construct();

    // The file-system database read on a thread of its own from the program's first moment, while
    // its display opens: when no explorer is handing over and no crash of an earlier run is to be
    // asked about (either may change the file before it is read); else nothing. The current
    // folder is the program's.
    static std::unique_ptr<fslib::TreeReadAhead> ReadDatabaseAhead();
    // The start takes its tree from `readAhead` instead of reading the database itself: what the
    // read found is told, and a damaged file set aside, there, in the start's order. A request of
    // the host to end while the read goes on stops it and ends the start, the file as it was.
    void UseDatabaseReadAhead(std::unique_ptr<fslib::TreeReadAhead> readAhead);

    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;

    // Opens a document or starts a program and, unless closing after it, waits for it to end and
    // runs the back dialog; what came of it (a link that leads nowhere and a document nothing
    // shows are the caller's to tell).
    suite::LaunchResult LaunchFile(const CString& file, const CString& folder, const CString& parameters, bool closeAfter);
    static bool ResolveShortcut(const CString& file, const CString& folder, CString& target, CString& arguments);

    zoltMainWindow* MainWindow() const { return m_mainWindow.get(); }

private:
    [[noreturn]] void StartSettingsProgram();
    void OfferCrashReset();
    // Waits for the read started ahead, stopping it (and dropping it) when the host asks to end.
    void WaitForDatabaseReadAhead();
    void ReportDatabaseState();
    // Tells the user, at the end, of every database that could not be saved, and of another
    // program's copy that a save which worked kept beside.
    void ReportUnsavedDatabases();

    Services m_services;
    // The file-system library's services, installed for as long as the application lives.
    std::unique_ptr<zoltLibraryHost> m_libraryHost;
    std::unique_ptr<zoltMainWindow> m_mainWindow;
    suite::LaunchTarget m_launch;
    SHELLEXECUTEINFOA m_execute {};
    std::unique_ptr<SingleInstanceGuard> m_guard;
    std::unique_ptr<fslib::TreeReadAhead> m_readAhead;
    bool m_configLoaded { false };
};

// The application object of the running program, or null.
zoltApp* TheApp();

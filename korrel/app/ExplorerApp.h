#pragma once

// The explorer's application object: the hand-over wait and the refusal to run beside the 3D
// browser before any window exists, the start-up (single-instance guard, the crash marker and its
// offer to start the databases afresh, the document template), and the exit that removes the
// markers once the databases are written.

#include "korrel/app/SplashDialog.h"
#include "korrel/library/ExplorerLibraryHost.h"

#include "platform/ui/afx/AfxWin.h"

#include <functional>
#include <memory>
#include <optional>

class SingleInstanceGuard;

namespace korrel {

class ExplorerApp : public CWinApp {
public:
    // What the start-up shows before the frame exists; tests leave the splash out.
    struct Services {
        bool showSplash { false };
        // How the splash's display warnings are shown (a scrolling message by default).
        SplashDialog::WarningPresenter presentWarning;
    };

    ExplorerApp();
    explicit ExplorerApp(Services services);
    ~ExplorerApp() override;

    // Waits for the hand-over marker to go (at most 15 s) and refuses to run while the 3D browser
    // runs. Nothing, or the exit code the process must end with at once.
    std::optional<int> Construct();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The system help viewer is never started.
    void WinHelp(DWORD data, UINT command = HELP_CONTEXT) override { }
    // A tick of the frame's F2 poll that marked nothing changes nothing the bars show: the bars
    // are not brought up to date ten times a second while the explorer waits.
    BOOL IsIdleMessage(MSG* msg) override;
    // Each message the loop hands out (a command, a click, a key, a drop) is followed by the save
    // of what a person changed with it: once it has returned, so never while one of its questions
    // is up (they run loops of their own), and a kill after it loses none of the change.
    BOOL PumpMessage() override;

    SingleInstanceGuard* Guard() const { return m_guard.get(); }
    SplashDialog& Splash() { return m_splash; }
    void CloseSplash() { m_splash.Close(); }

protected:
    // The command line's shell command: makes the document and its frame.
    virtual BOOL RunShellCommand();
    void OnAppAbout();
    DECLARE_MESSAGE_MAP()

private:
    Services m_services;
    // The explorer's answers to the file-system library, installed for the run.
    std::unique_ptr<ExplorerLibraryHost> m_libraryHost;
    SplashDialog m_splash;
    std::unique_ptr<SingleInstanceGuard> m_guard;
    // Set when the start-up failed after the crash marker was written: the next start offers
    // the reset.
    bool m_keepCrashMarker { false };
};

// The application object of the running explorer, or null.
ExplorerApp* TheExplorerApp();

} // namespace korrel

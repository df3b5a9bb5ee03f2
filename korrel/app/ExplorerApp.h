#pragma once

// The explorer's application object: the hand-over wait and the refusal to run beside the 3D
// browser before any window exists, the start-up (single-instance guard, the crash marker and its
// offer to start the databases afresh, the document template), and the exit that removes the
// markers once the databases are written.

#include "platform/ui/afx/AfxWin.h"

#include <functional>
#include <memory>
#include <optional>

class SingleInstanceGuard;

namespace korrel {

class ExplorerApp : public CWinApp {
public:
    // What the start-up shows before the frame exists; tests leave it out.
    struct Services {
        // Makes and shows the splash; the frame closes it.
        std::function<void()> showSplash;
        std::function<void()> closeSplash;
    };

    explicit ExplorerApp(Services services = {});
    ~ExplorerApp() override;

    // Waits for the hand-over marker to go (at most 15 s) and refuses to run while the 3D browser
    // runs. Nothing, or the exit code the process must end with at once.
    std::optional<int> Construct();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The system help viewer is never started.
    void WinHelp(DWORD data, UINT command = HELP_CONTEXT) override { }

    SingleInstanceGuard* Guard() const { return m_guard.get(); }
    void CloseSplash();

protected:
    // The command line's shell command: makes the document and its frame.
    virtual BOOL RunShellCommand();

private:
    Services m_services;
    std::unique_ptr<SingleInstanceGuard> m_guard;
    // Set when the start-up failed after the crash marker was written: the next start offers
    // the reset.
    bool m_keepCrashMarker { false };
};

// The application object of the running explorer, or null.
ExplorerApp* TheExplorerApp();

} // namespace korrel

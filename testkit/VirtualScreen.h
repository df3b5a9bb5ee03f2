#pragma once
// A program started as a user starts it, seen on a virtual X server: the child processes, the
// server (its screen kept in a file) and that screen read back as pixels.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testkit {

// A child process that is killed, if it still runs, when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(9); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs `inChild` in a forked child; it should end by exec (the child exits with 127 if it
    // returns).
    void Start(const std::function<void()>& inChild);
    pid_t Pid() const { return m_pid; }
    // The exit status (128 + the signal for a killed child), or -1 when it does not end in time.
    int Wait(std::chrono::seconds limit);
    // Sends the signal and waits for the end (a paused child is let go on, to take it).
    void Stop(int signal);
    // The same to the child's whole process group, for a child that made one of its own (a program
    // started through a wrapper, which leaves it running when only the wrapper ends).
    void StopGroup(int signal);
    // Sends the signal to the child's whole process group, without waiting for anything.
    void SignalGroup(int signal) const;

private:
    pid_t m_pid = -1;
};

// The screen as 0x00RRGGBB pixels.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // Pixels of the rectangle that are not black.
    int Lit(int left, int top, int right, int bottom) const;
};

// Writes the screen as a PNG file named `name`.png into TARVIK_KEEP_PICTURES, else the current
// folder, for a person to look at.
void KeepScreen(const ScreenPixels& screen, const std::string& name);

// Xvfb on a display it picks itself, its screen (640 x 480 x 24 unless asked) kept in a file of
// `screenFolder`; stopped, with the window manager it started, when the object goes.
class VirtualServer {
public:
    explicit VirtualServer(const std::filesystem::path& screenFolder, int width = 640, int height = 480);
    ~VirtualServer();
    VirtualServer(const VirtualServer&) = delete;
    VirtualServer& operator=(const VirtualServer&) = delete;

    // ":<number>", empty when the server did not start.
    const std::string& Display() const { return m_display; }
    // The server's process (to measure it, or to pin it to cores beside a program).
    pid_t Pid() const { return m_server.Pid(); }
    // Ends the server at once, as a crash or a kill does, and the window manager with it: the
    // programs on it lose their connection.
    void Stop();
    // The screen as it is now; nothing while the file is not written whole.
    std::optional<ScreenPixels> Screen() const;
    // The file the server keeps its screen in (an X window dump, updated in place as it draws).
    const std::filesystem::path& ScreenFile() const { return m_screenFile; }
    // Whether a window shows on the screen: one a client (a window manager too, with its frames and
    // panels) has mapped on the root. The pointer, which the server draws into the screen itself
    // and leaves where the last program left it, is no window.
    bool ShowsAWindow() const;
    // Waits until no window shows: the last program's picture gone once its process has ended and
    // the server has taken down its windows. False after `limit`.
    bool WaitUntilNoWindowShows(std::chrono::seconds limit) const;

    // Starts a window manager on the server (openbox unless another is named: "i3", a tiling one
    // with a configuration of its own, "icewm" with its task bar, "xfwm4", "twm", which follows no
    // desktop convention) and waits until it manages the screen; false when it is not installed or
    // does not come up.
    bool StartWindowManager(const std::string& program = "openbox");
    bool HasWindowManager() const { return m_windowManager.Pid() > 0; }
    // Ends the window manager as a user's kill does (SIGTERM), the programs staying on the server;
    // returns once it has let go of the screen, so that another can take it.
    void StopWindowManager() { EndWindowManager(SIGTERM); }
    // Ends the window manager as a crash or kill -9 does: it tidies nothing away.
    void KillWindowManager() { EndWindowManager(SIGKILL); }
    // Holds the window manager still (SIGSTOP), as a loaded machine leaves it without a turn for a
    // while, and lets it go on (SIGCONT): what was asked of it meanwhile is answered late.
    void PauseWindowManager(bool paused) { m_windowManager.SignalGroup(paused ? SIGSTOP : SIGCONT); }
    // Runs a program of the PATH with DISPLAY set to this server (xdotool to move the pointer,
    // click and type through the X server, xclip for the clipboard) and returns its exit status,
    // -1 when it does not end within `limit`. What it prints goes to `output` when given.
    int Run(const std::vector<std::string>& argv, std::string* output = nullptr,
        std::chrono::seconds limit = std::chrono::seconds(20)) const;

private:
    void EndWindowManager(int signal);

    std::filesystem::path m_screenFile;
    ChildProcess m_server;
    ChildProcess m_windowManager;
    std::string m_display;
};

// Whether a program of that name is on the PATH.
bool OnPath(const char* program);

} // namespace testkit

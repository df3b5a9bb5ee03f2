#include "testkit/VirtualScreen.h"

#include "testkit/Png.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <algorithm>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testkit {

void ChildProcess::Start(const std::function<void()>& inChild)
{
    m_pid = fork();
    if (m_pid == 0) {
        inChild();
        _exit(127);
    }
}

void ChildProcess::StopGroup(int signal)
{
    SignalGroup(signal);
    SignalGroup(SIGCONT);
    Stop(signal);
}

void ChildProcess::SignalGroup(int signal) const
{
    if (m_pid > 0)
        kill(-m_pid, signal);
}

int ChildProcess::Wait(std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

void ChildProcess::Stop(int signal)
{
    if (m_pid > 0) {
        kill(m_pid, signal);
        kill(m_pid, SIGCONT);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

int ScreenPixels::Lit(int left, int top, int right, int bottom) const
{
    int lit = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            lit += At(x, y) != 0 ? 1 : 0;
    return lit;
}

void KeepScreen(const ScreenPixels& screen, const std::string& name)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(screen.pixels.size() * 4);
    for (std::uint32_t v : screen.pixels)
        rgba.insert(rgba.end(), { std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), 255 });
    const char* keep = std::getenv("TARVIK_KEEP_PICTURES");
    WritePng((keep != nullptr ? std::filesystem::path(keep) : std::filesystem::current_path()) / (name + ".png"), rgba,
        screen.width, screen.height);
}

namespace {

// How long a virtual server, or a window manager on it, may take to come up.
constexpr auto kServerStartLimit = std::chrono::seconds(60);

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

} // namespace

VirtualServer::VirtualServer(const std::filesystem::path& screenFolder, int width, int height)
    : m_screenFile(screenFolder / "Xvfb_screen0")
{
    std::filesystem::create_directories(screenFolder);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    m_server.Start([&] {
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        const std::string folder = screenFolder.string();
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        // Keys do not repeat (-r): a test held up between a key's press and its release for longer
        // than the repeat delay, as a loaded machine holds it, would otherwise type the key again.
        // No reset when the last client leaves (-noreset): the kit's own short looks at the server
        // are often its only client, and a window manager connecting while the server resets after
        // one is turned away and ends, as if it had never been started.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-fbdir", folder.c_str(),
            "-nolisten", "tcp", "-r", "-noreset", static_cast<char*>(nullptr));
    });
    close(pipeFds[1]);
    // A server starts in about a second on an idle machine, but a loaded one running many tests
    // side by side, each starting servers of its own, has taken over 20 s.
    std::string number;
    auto const end = std::chrono::steady_clock::now() + kServerStartLimit;
    pollfd wait { pipeFds[0], POLLIN, 0 };
    while (number.find('\n') == std::string::npos) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&wait, 1, int(left.count())) <= 0)
            break;
        char c[16];
        const ssize_t got = read(pipeFds[0], c, sizeof c);
        if (got <= 0)
            break;
        number.append(c, std::size_t(got));
    }
    close(pipeFds[0]);
    if (number.find('\n') != std::string::npos)
        m_display = ":" + number.substr(0, number.find('\n'));
}

VirtualServer::~VirtualServer()
{
    m_windowManager.StopGroup(SIGTERM);
    m_server.Stop(SIGTERM);
}

void VirtualServer::Stop()
{
    m_server.Stop(SIGKILL);
    m_windowManager.StopGroup(SIGTERM);
}

namespace {

// Maps a small window of its own, again while it stays unmapped, until the window manager shows it
// (at most kServerStartLimit).
// The check window a running window manager names on the root (and which names itself), 0 where
// none runs.
::Window LiveCheckWindow(const std::string& name)
{
    ::Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr)
        return 0;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto named = [&](::Window of) -> ::Window {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        ::Window window = 0;
        if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &value)
                == Success
            && type == XA_WINDOW && format == 32 && count == 1 && value != nullptr)
            window = static_cast<::Window>(*reinterpret_cast<const unsigned long*>(value));
        if (value != nullptr)
            XFree(value);
        return window;
    };
    // Asking a window that is gone is an error: ignored, the answer is none.
    const auto oldHandler = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    const ::Window root = named(DefaultRootWindow(display));
    const ::Window live = root != 0 && named(root) == root ? root : 0;
    XSync(display, False);
    XSetErrorHandler(oldHandler);
    XCloseDisplay(display);
    return live;
}

// With `framed`, only a window it took into a frame of its own counts: a screen nobody manages
// shows one too.
bool WindowManagerShowsAWindow(const std::string& name, bool framed)
{
    ::Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr)
        return false;
    const ::Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    bool shown = false;
    auto const end = std::chrono::steady_clock::now() + kServerStartLimit;
    while (!shown && std::chrono::steady_clock::now() < end) {
        XMapWindow(display, probe);
        XSync(display, False);
        for (int wait = 0; wait < 25 && !shown; ++wait) {
            XWindowAttributes attributes {};
            shown = XGetWindowAttributes(display, probe, &attributes) != 0 && attributes.map_state == IsViewable;
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;
            if (shown && framed && XQueryTree(display, probe, &root, &parent, &children, &count) != 0) {
                shown = parent != root;
                if (children != nullptr)
                    XFree(children);
            }
            if (!shown)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return shown;
}

// Whether a window manager holds the screen: owns its WM_Sn selection, which one that starts waits
// for or gives up on, or takes the root's map and configure requests (twm takes no selection), which
// only one client at a time can.
bool ScreenHeld(const std::string& name)
{
    ::Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr)
        return false;
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    bool held = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
    XWindowAttributes root {};
    if (!held && XGetWindowAttributes(display, DefaultRootWindow(display), &root) != 0)
        held = (root.all_event_masks & SubstructureRedirectMask) != 0;
    XCloseDisplay(display);
    return held;
}

} // namespace

void VirtualServer::EndWindowManager(int signal)
{
    const bool running = m_windowManager.Pid() > 0;
    m_windowManager.StopGroup(signal);
    // The process started may end before the window manager it runs (xfwm4 tidies up after its
    // session bus ended): one started meanwhile finds the screen held and does not come up.
    auto const end = std::chrono::steady_clock::now() + kServerStartLimit;
    while (running && !m_display.empty() && ScreenHeld(m_display) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

bool VirtualServer::StartWindowManager(const std::string& program)
{
    if (m_display.empty() || !OnPath(program.c_str()))
        return false;
    std::vector<std::string> argv { program };
    if (program == "openbox") {
        argv.push_back("--sm-disable");
    } else if (program == "i3") {
        // Without a configuration of its own i3 starts a wizard that asks for one.
        const std::filesystem::path config = m_screenFile.parent_path() / "i3.config";
        std::ofstream(config) << "# i3 config file (v4)\nfont pango:monospace 8\n";
        argv.insert(argv.end(), { "-c", config.string() });
    } else if (program == "twm") {
        // Its own default has the person place each new window with the pointer; it places them itself
        // here, where the program put them.
        const std::filesystem::path config = m_screenFile.parent_path() / "twmrc";
        std::ofstream(config) << "RandomPlacement\nUsePPosition \"on\"\n";
        argv.insert(argv.end(), { "-f", config.string() });
    } else if (program == "xfwm4") {
        // Its settings come over a session bus; without one it ends at once.
        argv.push_back("--compositor=off");
        if (OnPath("dbus-run-session"))
            argv.insert(argv.begin(), { "dbus-run-session", "--" });
    }
    const std::string display = m_display;
    // The window manager and what it starts (xfwm4 under its session bus) end together.
    const ::Window before = LiveCheckWindow(m_display);
    m_windowManager.Start([&] {
        setpgid(0, 0);
        setenv("DISPLAY", display.c_str(), 1);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
    });
    if (m_windowManager.Pid() > 0)
        setpgid(m_windowManager.Pid(), m_windowManager.Pid());
    // Its check window on the root window comes early in its start: a window mapped then is never
    // managed, nor shown. It is up once it shows a window of a client's. A window manager killed
    // before leaves its check window's name on the root: the new one names a live window of its own.
    // twm names none: it has come once it holds the screen (and may end at once, as without the
    // server's core fonts).
    const bool namesCheckWindow = program != "twm";
    auto const end = std::chrono::steady_clock::now() + kServerStartLimit;
    bool named = false;
    while (!named && std::chrono::steady_clock::now() < end) {
        if (namesCheckWindow) {
            const ::Window check = LiveCheckWindow(m_display);
            named = check != 0 && check != before;
        } else {
            named = ScreenHeld(m_display);
        }
        if (!named)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Without one a window shows at once: it is up only where it named itself, or framed the window.
    if (named && WindowManagerShowsAWindow(m_display, !namesCheckWindow))
        return true;
    m_windowManager.StopGroup(SIGTERM);
    return false;
}

int VirtualServer::Run(const std::vector<std::string>& argv, std::string* output, std::chrono::seconds limit) const
{
    if (m_display.empty() || argv.empty())
        return -1;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    ChildProcess child;
    const std::string display = m_display;
    child.Start([&] {
        setenv("DISPLAY", display.c_str(), 1);
        close(pipeFds[0]);
        dup2(pipeFds[1], 1);
        // Only its output holds the pipe: a program it leaves running in the background (xclip
        // keeping the clipboard) must not keep Run waiting for the end of the output.
        close(pipeFds[1]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        if (devNull > 2)
            close(devNull);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
    });
    close(pipeFds[1]);
    std::string out;
    const auto end = std::chrono::steady_clock::now() + limit;
    pollfd wait { pipeFds[0], POLLIN, 0 };
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&wait, 1, int(left.count())) <= 0)
            break;
        char c[512];
        const ssize_t got = read(pipeFds[0], c, sizeof c);
        if (got <= 0)
            break;
        out.append(c, std::size_t(got));
    }
    close(pipeFds[0]);
    if (output != nullptr)
        *output = out;
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(end - std::chrono::steady_clock::now());
    return child.Wait(std::max(left, std::chrono::seconds(1)));
}

bool VirtualServer::ShowsAWindow() const
{
    ::Display* display = m_display.empty() ? nullptr : XOpenDisplay(m_display.c_str());
    // A server that cannot be asked may still show anything.
    if (display == nullptr)
        return true;
    // A window may go between the list and the look at it: that error means it shows nothing.
    const auto oldHandler = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    bool shown = XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0;
    for (unsigned int i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes {};
        shown = XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable;
    }
    if (children != nullptr)
        XFree(children);
    XSync(display, False);
    XSetErrorHandler(oldHandler);
    XCloseDisplay(display);
    return shown;
}

bool VirtualServer::WaitUntilNoWindowShows(std::chrono::seconds limit) const
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (ShowsAWindow()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The window dump file: a header, a colour table and the rows.
std::optional<ScreenPixels> VirtualServer::Screen() const
{
    // Read in one call into a buffer kept for the next and converted row by row: a caller polls
    // the screen every few milliseconds, and a byte-by-byte read into fresh memory took a core of
    // a small machine from the programs it watched.
    thread_local std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(m_screenFile, std::ios::binary | std::ios::ate);
        if (!in)
            return std::nullopt;
        const std::streamoff size = in.tellg();
        if (size < 100)
            return std::nullopt;
        bytes.resize(std::size_t(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        bytes.resize(std::size_t(in.gcount()));
    }
    if (bytes.size() < 100)
        return std::nullopt;
    const std::uint32_t headerSize = BigEndian32(bytes, 0);
    ScreenPixels s;
    s.width = int(BigEndian32(bytes, 16));
    s.height = int(BigEndian32(bytes, 20));
    const std::uint32_t byteOrder = BigEndian32(bytes, 28);
    const std::uint32_t bitsPerPixel = BigEndian32(bytes, 44);
    const std::uint32_t bytesPerLine = BigEndian32(bytes, 48);
    const std::uint32_t colours = BigEndian32(bytes, 76);
    const std::size_t start = std::size_t(headerSize) + std::size_t(colours) * 12;
    if (bitsPerPixel != 32 || s.width <= 0 || s.height <= 0 || std::size_t(bytesPerLine) < std::size_t(s.width) * 4
        || start + std::size_t(bytesPerLine) * std::size_t(s.height) > bytes.size())
        return std::nullopt;
    s.pixels.resize(std::size_t(s.width) * std::size_t(s.height));
    for (int y = 0; y < s.height; ++y) {
        const std::uint8_t* p = &bytes[start + std::size_t(y) * bytesPerLine];
        std::uint32_t* row = &s.pixels[std::size_t(y) * std::size_t(s.width)];
        if (byteOrder == 0) {
            for (int x = 0; x < s.width; ++x, p += 4)
                row[x] = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
        } else {
            for (int x = 0; x < s.width; ++x, p += 4)
                row[x] = (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
        }
    }
    return s;
}

bool OnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string folder = rest.substr(0, colon);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return false;
}

} // namespace testkit

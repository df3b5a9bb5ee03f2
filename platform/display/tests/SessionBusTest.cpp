// The window back end's start on a virtual X server and the desktop's session bus: a session
// without one starts none (the bus library would run dbus-launch, and the first window would wait
// for it), and a session's own bus is still the one asked. A server that refuses the first
// connection for a moment is asked again. Kept out of the unity batches for the X headers' macros.

#include "testkit/TempFolder.h"
#include "testkit/VirtualScreen.h"

#include <gtest/gtest.h>

// After the test framework, whose own names the X headers' macros would replace.
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A program of the given name on a PATH of its own that only notes its arguments in `record`.
void WriteRecordingProgram(const fs::path& folder, const char* name, const fs::path& record)
{
    fs::create_directories(folder);
    const fs::path program = folder / name;
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" >> '" << record.string() << "'\nexit 1\n";
    fs::permissions(program, fs::perms::owner_all);
}

// The machine's id as the bus library reads it.
std::string MachineId()
{
    for (const char* file : { "/var/lib/dbus/machine-id", "/etc/machine-id" }) {
        std::string id;
        if (std::ifstream(file) >> id)
            return id;
    }
    return {};
}

// Whether a bus launched for the session holds the X server's bus selection of this user and
// machine, as dbus-launch does where it is installed.
bool XServerHasALaunchedBus(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return false;
    const passwd* user = getpwuid(getuid());
    const std::string selection = std::string("_DBUS_SESSION_BUS_SELECTION_") + (user ? user->pw_name : "") + "_" + MachineId();
    const Atom atom = XInternAtom(display, selection.c_str(), True);
    const bool owned = atom != None && XGetSelectionOwner(display, atom) != None;
    XCloseDisplay(display);
    return owned;
}

// A listening unix socket, closed with the object.
class ListeningSocket {
public:
    explicit ListeningSocket(const fs::path& path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const std::string name = path.string();
        if (name.size() >= sizeof address.sun_path)
            return; // a longer path would be cut short: nothing listens
        m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return;
        name.copy(address.sun_path, name.size());
        if (bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(m_fd, 4) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~ListeningSocket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool Listens() const { return m_fd >= 0; }
    // Whether someone connects within the limit; the connection is closed at once, which the bus
    // library takes as a failed bus.
    bool Connected(std::chrono::seconds limit)
    {
        pollfd wait { m_fd, POLLIN, 0 };
        if (poll(&wait, 1, static_cast<int>(std::chrono::milliseconds(limit).count())) <= 0)
            return false;
        const int connection = accept(m_fd, nullptr, nullptr);
        if (connection < 0)
            return false;
        close(connection);
        return true;
    }

private:
    int m_fd = -1;
};

class SessionBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testkit::OnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed (tools/setup-deps.sh installs it)";
        server.emplace(folder / "screen", 320, 240);
        if (server->Display().empty())
            GTEST_SKIP() << "the virtual X server did not start";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        WriteRecordingProgram(folder / "bin", "dbus-launch", launched);
    }

    // Starts the helper with the session's bus address (none when empty) and returns its end.
    void StartHelper(const std::string& busAddress)
    {
        helper.Start([&] {
            const std::string path = (folder / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
            setenv("PATH", path.c_str(), 1);
            setenv("DISPLAY", server->Display().c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            if (busAddress.empty())
                unsetenv("DBUS_SESSION_BUS_ADDRESS");
            else
                setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.c_str(), 1);
            execl(DISPLAY_START_HELPER, "tarvik_display_start_helper", static_cast<char*>(nullptr));
        });
    }

    std::string Launches() const
    {
        std::ifstream file(launched);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    testkit::TempFolder folder { "display_session_bus" };
    fs::path runtime = folder / "run";
    fs::path launched = folder / "launched";
    std::optional<testkit::VirtualServer> server;
    testkit::ChildProcess helper;
};

TEST_F(SessionBus, AProgramWithoutASessionBusStartsNone)
{
    StartHelper("");
    EXPECT_EQ(helper.Wait(std::chrono::seconds(60)), 0) << "2: no display, 3: the bus address was left changed";
    // Where dbus-launch is installed it is run from its own folder, else the recording one on
    // the PATH.
    EXPECT_FALSE(fs::exists(launched)) << "dbus-launch was run: " << Launches();
    EXPECT_FALSE(XServerHasALaunchedBus(server->Display()));
}

// The session's bus, told by its address or found in the runtime folder, is the one SDL asks.
TEST_F(SessionBus, ASessionsOwnBusIsStillAsked)
{
    const struct {
        const char* name;
        bool byAddress;
    } cases[] = { { "told by address", true }, { "in the runtime folder", false } };
    for (const auto& bus : cases) {
        SCOPED_TRACE(bus.name);
        const fs::path socketPath = bus.byAddress ? folder / "bus-told" : runtime / "bus";
        ListeningSocket listening(socketPath);
        ASSERT_TRUE(listening.Listens());
        StartHelper(bus.byAddress ? "unix:path=" + socketPath.string() : std::string());
        EXPECT_TRUE(listening.Connected(std::chrono::seconds(60)));
        EXPECT_EQ(helper.Wait(std::chrono::seconds(60)), 0);
        EXPECT_FALSE(fs::exists(launched)) << Launches();
        EXPECT_FALSE(XServerHasALaunchedBus(server->Display()));
        fs::remove(socketPath);
    }
}

// A display number far above those the test servers take for themselves, and free now.
int UnusedDisplayNumber()
{
    for (int n = 700 + int(getpid() % 200); n < 1000; ++n)
        if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock") && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return n;
    return -1;
}

// The server the program is told of refuses the first connections (it is not there yet) and comes
// up a moment later: the program asks again and starts; one that never comes ends it with its
// message after a few seconds.
TEST(ServerConnection, AServerThatComesUpAMomentLaterIsAskedAgain)
{
    if (!testkit::OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (tools/setup-deps.sh installs it)";
    testkit::TempFolder folder("display_connection");
    const fs::path runtime = folder / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const int number = UnusedDisplayNumber();
    ASSERT_GT(number, 0);
    const std::string name = ":" + std::to_string(number);
    const auto start = [&](testkit::ChildProcess& helper) {
        helper.Start([&] {
            setenv("DISPLAY", name.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            execl(DISPLAY_START_HELPER, "tarvik_display_start_helper", static_cast<char*>(nullptr));
        });
    };

    {
        testkit::ChildProcess helper;
        start(helper);
        // The program has been refused by then, or is about to be.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        testkit::ChildProcess server;
        server.Start([&] {
            std::freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
        });
        EXPECT_EQ(helper.Wait(std::chrono::seconds(60)), 0) << "the program gave up on the server";
        server.Stop(SIGTERM);
    }
    {
        testkit::ChildProcess helper;
        const auto began = std::chrono::steady_clock::now();
        start(helper);
        EXPECT_EQ(helper.Wait(std::chrono::seconds(60)), 2) << "no server, yet the display started";
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
    }
}

} // namespace

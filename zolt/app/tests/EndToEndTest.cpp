// The program itself, staged as `make run` stages it, started on a virtual X server: it shows the
// splash, then its first frame of the foyer, and a request to quit ends it cleanly. The X server's screen is
// read from the file it keeps it in, and both pictures are written as PNG files beside the test
// (TARVIK_KEEP_PICTURES=<folder> puts them there instead).

#include "zolt/app/tests/StagedSuiteChild.h"
#include "testkit/Png.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include "suite/layout/BrowserSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zolt::apptest::ExecStagedSuite;

void WriteBrowserSettings(const fs::path& base)
{
    const fs::path windows = base / "data/tarvik/C/Windows";
    fs::create_directories(windows);
    std::ofstream(windows / "zolt.ini") << suite::BrowserSettingsTemplate();
}

using Clock = std::chrono::steady_clock;
using testkit::ChildProcess;

// A fresh folder for one staged run: "data" (the suite's drive), "run" (the runtime folder, the
// owner's alone), "home" and "fb" (the virtual screen's pictures). Empty when it cannot be made.
fs::path MakeRunFolder(std::string_view name)
{
    std::string pattern = (fs::temp_directory_path() / ("zolt-" + std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    const fs::path base = pattern;
    for (const char* folder : { "data", "run", "home", "fb" })
        fs::create_directories(base / folder);
    fs::permissions(base / "run", fs::perms::owner_all, fs::perm_options::replace);
    return base;
}

void WriteScreen(const testkit::ScreenPixels& s, const fs::path& path)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(s.pixels.size() * 4);
    for (std::uint32_t v : s.pixels) {
        rgba.push_back(std::uint8_t(v >> 16));
        rgba.push_back(std::uint8_t(v >> 8));
        rgba.push_back(std::uint8_t(v));
        rgba.push_back(255);
    }
    testkit::WritePng(path, rgba, s.width, s.height);
}

TEST(EndToEnd, TheStagedBrowserShowsTheSplashThenItsFirstFrameAndQuitsCleanly)
{
    if (!testkit::OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (tools/setup-deps.sh installs it)";
    const fs::path base = MakeRunFolder("e2e");
    ASSERT_FALSE(base.empty());

    testkit::VirtualServer server(base / "fb");
    ASSERT_FALSE(server.Display().empty()) << "the virtual X server did not start";
    const std::string display = server.Display();

    // The settings a first start would have had the settings program write.
    WriteBrowserSettings(base);
    ChildProcess zolt;
    zolt.Start([&] {
        ExecStagedSuite(base, display);
    });

    // The splash: a picture in the middle of a black screen. The first frame: the control panel in
    // the lower left corner, the clock in the lower right and the name in the upper right.
    std::optional<testkit::ScreenPixels> splash, frame;
    const auto end = Clock::now() + std::chrono::seconds(120);
    while (!frame && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto screen = server.Screen();
        if (!screen || screen->width != 640 || screen->height != 480)
            continue;
        const int middle = screen->Lit(270, 190, 370, 290);
        const int panel = screen->Lit(0, 400, 200, 480);
        const int clock = screen->Lit(480, 440, 640, 480);
        if (!splash && middle > 5000 && panel == 0 && clock == 0)
            splash = screen;
        // The program's name in the upper right corner: the main loop draws its overlays.
        else if (splash && panel > 2000 && clock > 500 && screen->Lit(520, 8, 640, 34) > 50)
            frame = screen;
    }
    const char* keep = std::getenv("TARVIK_KEEP_PICTURES");
    const fs::path pictures = keep != nullptr ? fs::path(keep) : fs::current_path();
    if (splash)
        WriteScreen(*splash, pictures / "zolt-splash.png");
    if (frame)
        WriteScreen(*frame, pictures / "zolt-first-frame.png");
    EXPECT_TRUE(splash.has_value()) << "no splash was seen";
    EXPECT_TRUE(frame.has_value()) << "no frame after the splash was seen";

    // A request to quit (as the desktop sends it) ends the program through its normal shutdown.
    kill(zolt.Pid(), SIGTERM);
    EXPECT_EQ(zolt.Wait(std::chrono::seconds(60)), 0);
    const fs::path program = base / "data/tarvik/C/Program Files/Tarvik/Zolt";
    EXPECT_FALSE(fs::exists(program / "Crash.txt"));
    EXPECT_TRUE(fs::exists(base / "data/tarvik/C/Program Files/Tarvik/Common Files/FileSystem.zydb"));
    std::ifstream log(program / "zolt.log");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("----> Quib exited okay!"), std::string::npos) << text;

    fs::remove_all(base);
}

// The host ends the browser while the question after a crash is up: with its X server gone, or with
// a request to end (a logout) that nobody at the screen answers. The question is answered with its
// default (No: the databases are kept) and the program goes on to its normal shutdown, which removes
// the crash marker, instead of waiting until it is ended from outside. It builds nothing more on the
// way: on a loaded machine the building outlasts the short while a host gives a program to end.
TEST(EndToEnd, TheStagedBrowserEndedAtItsCrashQuestionGoesThroughItsShutdown)
{
    if (!testkit::OnPath("Xvfb") || !testkit::OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (tools/setup-deps.sh installs them)";
    for (const bool serverGone : { true, false }) {
        SCOPED_TRACE(serverGone ? "the X server gone" : "a request to end");
        const fs::path base = MakeRunFolder("crashquit");
        ASSERT_FALSE(base.empty());
        testkit::VirtualServer server(base / "fb");
        ASSERT_FALSE(server.Display().empty()) << "the virtual X server did not start";
        const std::string display = server.Display();
        WriteBrowserSettings(base);
        // The marker an earlier run that did not end left.
        const fs::path program = base / "data/tarvik/C/Program Files/Tarvik/Zolt";
        fs::create_directories(program);
        std::ofstream(program / "Crash.txt").flush();

        ChildProcess zolt;
        zolt.Start([&] { ExecStagedSuite(base, display); });
        bool asked = false;
        const auto end = Clock::now() + std::chrono::seconds(120);
        while (!asked && Clock::now() < end) {
            std::string found;
            // On the screen: its window is no longer being mapped, a wait the server's going would
            // leave unanswered inside SDL.
            server.Run({ "xdotool", "search", "--onlyvisible", "--name", "^Crash Detection$" }, &found);
            asked = !found.empty();
            if (!asked)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(asked) << "the crash question did not come";

        if (serverGone)
            server.Stop();
        else
            kill(zolt.Pid(), SIGTERM);
        EXPECT_EQ(zolt.Wait(std::chrono::seconds(120)), 0) << "it did not end through its own shutdown";
        EXPECT_FALSE(fs::exists(program / "Crash.txt"));
        std::ifstream log(program / "zolt.log");
        const std::string text((std::istreambuf_iterator<char>(log)), {});
        EXPECT_EQ(text.find("Deleting databases"), std::string::npos) << "the question was answered Yes";
        EXPECT_EQ(text.find("Built Foyer"), std::string::npos) << "the start-up went on";
        EXPECT_NE(text.find("----> Quib exited okay!"), std::string::npos) << text;
        fs::remove_all(base);
    }
}

TEST(EndToEnd, AMissingArtworkStoreEndsWithItsNumberedBoxAndACleanExit)
{
    const fs::path base = MakeRunFolder("nostore");
    ASSERT_FALSE(base.empty());
    auto environment = [&] {
        setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (base / "run").c_str(), 1);
        setenv("HOME", (base / "home").c_str(), 1);
        setenv("TARVIK_DISPLAY", "headless", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    };
    WriteBrowserSettings(base);
    ChildProcess stage;
    stage.Start([&] {
        environment();
        setenv("TARVIK_STAGE_ONLY", "1", 1);
        const std::string script = (fs::path(TARVIK_SOURCE_ROOT) / "tools/run-suite.sh").string();
        execl("/bin/bash", "bash", script.c_str(), TARVIK_BUILD_DIR, static_cast<char*>(nullptr));
    });
    ASSERT_EQ(stage.Wait(std::chrono::seconds(60)), 0);
    const fs::path program = base / "data/tarvik/C/Program Files/Tarvik/Zolt";
    // Damaged: the store's index is gone and its data is no store at all.
    fs::remove(program / "Artwork.idx");
    std::ofstream(program / "Artwork.zybf", std::ios::trunc) << "not a store";

    ChildProcess zolt;
    zolt.Start([&] {
        environment();
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        execl((program / "zolt").c_str(), "zolt", static_cast<char*>(nullptr));
    });
    // Nobody answers the box: the headless display gives it up after a few seconds.
    EXPECT_EQ(zolt.Wait(std::chrono::seconds(60)), 0);
    std::ifstream log(program / "zolt.log");
    const std::string text((std::istreambuf_iterator<char>(log)), {});
    // 14: the artwork could not be read.
    const auto exitCode = text.find("\r\n\r\n----> Exit code (14)");
    ASSERT_NE(exitCode, std::string::npos) << text;
    EXPECT_NE(text.find("----> Quib exited okay!", exitCode), std::string::npos);
    EXPECT_FALSE(fs::exists(program / "Crash.txt"));
    fs::remove_all(base);
}

TEST(EndToEnd, WithoutADisplayTheProgramSaysSoInOneLineAndEnds)
{
    std::string pattern = (fs::temp_directory_path() / "zolt-nodisplay-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path base = pattern;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ChildProcess zolt;
    zolt.Start([&] {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        setenv("XDG_DATA_HOME", base.c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("TARVIK_DISPLAY");
        execl(ZOLT_PROGRAM, "zolt", static_cast<char*>(nullptr));
    });
    close(pipeFds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(got));
    close(pipeFds[0]);
    EXPECT_EQ(zolt.Wait(std::chrono::seconds(30)), 1);
    EXPECT_EQ(said, "zolt: no display can be opened here (it needs a desktop session; DISPLAY is not set)\n");
    // It ended before touching the suite's drive.
    EXPECT_FALSE(fs::exists(base / "tarvik/C/Program Files/Tarvik/Zolt/zolt.log"));
    fs::remove_all(base);
}

// A "zolt.ini" damaged by hand: its [Render] section gone and the [Debug] header broken. As it is,
// its device numbers read as ones the machine does not have, and the browser starts on the first
// device (the software one, whose smaller view stands behind the first start's page). Repaired by
// the settings program, which adds only [Render] back (800 x 600 on the accelerated device), every
// other key stays as the damage left it, and the foyer is drawn whole, carpet and all.
TEST(EndToEnd, ADamagedSettingsFileStillShowsTheWholeFoyer)
{
    if (!testkit::OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (tools/setup-deps.sh installs it)";
    struct Case {
        const char* name;
        const char* render; // what the settings program added
        bool wholeScreen; // the view fills the screen
    };
    const Case cases[] = {
        { "damaged", "", false },
        { "repaired", "\n[Render]\nDirectDrawDevice=0\nDirect3DDevice=1\nDithering=1\nBilinearFiltering=1\nSound=1\n"
                      "DisplayWidth=800\nDisplayHeight=600\nDisplayBitDepth=16\n",
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path base = MakeRunFolder("damaged");
        ASSERT_FALSE(base.empty());
        testkit::VirtualServer server(base / "fb", 800, 600);
        ASSERT_FALSE(server.Display().empty()) << "the virtual X server did not start";
        const std::string display = server.Display();

        std::string text(suite::BrowserSettingsTemplate());
        const std::size_t render = text.find("[Render]");
        const std::size_t debug = text.find("[Debug]");
        ASSERT_LT(render, debug);
        text.erase(render, debug - render);
        text.replace(text.find("[Debug]"), 7, "[Debug");
        text += c.render;
        fs::create_directories(base / "data/tarvik/C/Windows");
        std::ofstream(base / "data/tarvik/C/Windows/zolt.ini") << text;

        ChildProcess zolt;
        zolt.Start([&] {
            ExecStagedSuite(base, display);
        });

        // The first frame: the panel in the lower left corner and the clock in the lower right;
        // then the carpet between them, below anything a first start shows over the middle.
        std::optional<testkit::ScreenPixels> frame;
        const auto end = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            auto screen = server.Screen();
            if (!screen || screen->width != 800 || screen->height != 600)
                continue;
            if (screen->Lit(0, 480, 200, 600) > 5000 && screen->Lit(600, 570, 800, 600) > 500) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                frame = server.Screen();
                break;
            }
        }
        ASSERT_TRUE(frame.has_value()) << "no frame of the foyer was seen";
        const char* keep = std::getenv("TARVIK_KEEP_PICTURES");
        WriteScreen(*frame,
            (keep != nullptr ? fs::path(keep) : fs::current_path()) / ("zolt-" + std::string(c.name) + "-settings.png"));
        constexpr int kCarpetArea = (600 - 260) * (560 - 480);
        if (c.wholeScreen) {
            EXPECT_GT(frame->Lit(260, 480, 600, 560), kCarpetArea * 9 / 10) << "the lower part of the foyer is black";
            EXPECT_GT(frame->Lit(0, 0, 800, 100), 800 * 100 * 9 / 10) << "the upper part of the foyer is black";
        }

        kill(zolt.Pid(), SIGTERM);
        EXPECT_EQ(zolt.Wait(std::chrono::seconds(60)), 0);
        fs::remove_all(base);
    }
}

// The names of the windows on the server (xwininfo's tree), one text.
std::string WindowNames(const testkit::VirtualServer& server)
{
    std::string tree;
    server.Run({ "xwininfo", "-root", "-tree" }, &tree);
    return tree;
}

// Waits until `seen` says yes about the window names; false after the limit.
bool WaitForWindows(const testkit::VirtualServer& server, const std::function<bool(const std::string&)>& seen,
    std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (seen(WindowNames(server)))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

// Presses `keys` once the window named `name` has the keyboard: a key sent while a new window is
// still being mapped goes to whatever had the keyboard before. False when it never gets it.
bool PressIn(testkit::XInput& input, std::string_view name, std::string_view keys, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (input.FocusedWindowName() != name) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return input.Keys(keys);
}

// Ends the processes of the staged programs under `base` (the test started them, through the
// browser and the settings program).
void EndStagedPrograms(const fs::path& base)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code error;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (!error && exe.string().starts_with(base.string()))
            kill(pid_t(std::stoi(name)), SIGTERM);
    }
}

// A first start as a new user meets it: the browser finds no settings and starts the settings
// program, whose welcome is answered; its automatic benchmark runs (the dialog hidden meanwhile),
// its two questions are answered with the keyboard, OK saves the choice and starts the browser,
// which shows its first page over the foyer.
TEST(EndToEnd, AFirstStartGoesThroughTheSettingsAndTheBenchmarkToTheFoyer)
{
    if (!testkit::OnPath("Xvfb") || !testkit::OnPath("xwininfo"))
        GTEST_SKIP() << "Xvfb or xwininfo is not installed (tools/setup-deps.sh installs them)";
    const fs::path base = MakeRunFolder("first");
    ASSERT_FALSE(base.empty());
    testkit::VirtualServer server(base / "fb", 1024, 768);
    ASSERT_FALSE(server.Display().empty()) << "the virtual X server did not start";
    const std::string display = server.Display();
    testkit::XInput input(display);
    ASSERT_TRUE(input.Connected());
    // Whatever the test got to, the programs it started go before their server.
    struct Leftovers {
        fs::path base;
        ~Leftovers()
        {
            EndStagedPrograms(base);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            fs::remove_all(base);
        }
    } leftovers { base };

    ChildProcess zolt;
    zolt.Start([&] {
        ExecStagedSuite(base, display);
    });
    const fs::path settings = base / "data/tarvik/C/Windows/zolt.ini";

    // The welcome of the settings program (the browser has ended, leaving it the screen).
    ASSERT_TRUE(PressIn(input, "Quib 3D Pivmark", "Return", std::chrono::seconds(60)))
        << "no welcome: " << WindowNames(server);

    // The benchmark holds the screen; the dialog stands aside until it ends with its question.
    ASSERT_TRUE(WaitForWindows(
        server, [](const std::string& tree) { return tree.find("\"Quib 3D Pivmark\"") == std::string::npos; },
        std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_TRUE(fs::exists(settings)) << "the default settings are written";
    if (auto screen = server.Screen()) {
        WriteScreen(*screen, fs::current_path() / "first-start-benchmark.png");
        // The test's picture fills the screen; no dialog stands over its middle.
        EXPECT_GT(screen->Lit(0, 0, 1024, 768), 1024 * 768 * 8 / 10);
    }
    // Garbled pictures, so the smaller size; then use the result.
    ASSERT_TRUE(PressIn(input, "Quib 3D Pivmark", "Return", std::chrono::seconds(300)))
        << "the benchmark asked nothing: " << WindowNames(server);
    ASSERT_TRUE(PressIn(input, "Mode Information", "Return", std::chrono::seconds(20))) << WindowNames(server);
    // OK of the settings dialog, back in front: save and start the browser.
    ASSERT_TRUE(PressIn(input, "QUIB 3D Pivmark", "Return", std::chrono::seconds(20))) << WindowNames(server);

    // The browser: the panel in the lower left corner and its first page in the middle.
    std::optional<testkit::ScreenPixels> frame;
    const auto end = Clock::now() + std::chrono::seconds(120);
    while (!frame && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        auto screen = server.Screen();
        if (screen && screen->Lit(0, 640, 300, 768) > 10000 && screen->Lit(400, 300, 624, 468) > 30000)
            frame = screen;
    }
    EXPECT_TRUE(frame.has_value()) << "the browser did not show the foyer";
    // Once the splash has gone and the page has slid in: the ceiling above the page, the carpet
    // beside the panel.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    frame = server.Screen();
    ASSERT_TRUE(frame.has_value());
    WriteScreen(*frame, fs::current_path() / "first-start-foyer.png");
    std::ifstream in(settings);
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(saved.find("DisplayWidth=640"), std::string::npos) << saved;
    // The benchmark picks the device that drew faster; on a loaded machine that can be the
    // software rasteriser (device 0), whose reduced viewport leaves a black border around the
    // middle of the picture by design. Through the accelerated device the scene fills the screen.
    if (saved.find("Direct3DDevice=0") != std::string::npos) {
        // 320x240 of 640x480, centred, is (256,192)-(768,576) on the screen: the border above it
        // and below it stays black, and the panel is still drawn over the lower left corner.
        EXPECT_LT(frame->Lit(0, 0, 1024, 100), 1024 * 100 / 5) << "the software viewport's border is drawn";
        EXPECT_GT(frame->Lit(0, 680, 300, 768), 300 * 88 / 2) << "the panel is missing";
    } else {
        EXPECT_GT(frame->Lit(0, 0, 1024, 100), 1024 * 100 * 9 / 10) << "the upper part is black";
        EXPECT_GT(frame->Lit(320, 680, 700, 768), 380 * 88 * 9 / 10) << "the lower part is black";
    }
}

} // namespace

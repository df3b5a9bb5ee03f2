// The benchmark run by hand (`tarvik-pivmark-run --single`) on a virtual X server: a quick key tap,
// a click or a request to end stops the test as soon as it is seen, one turn of the camera ends it
// when nobody does anything, and it then prints its rate; its logs go to the programs' folder on the
// suite's drive, never into the artwork folder it is given.

#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using RunClock = std::chrono::steady_clock;

class RunToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testkit::OnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed (tools/setup-deps.sh installs it)";
        std::string pattern = (fs::temp_directory_path() / "pivmark-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_base = pattern;
        for (const char* folder : { "data", "home", "art", "fb" })
            fs::create_directories(m_base / folder);
        for (const char* name : { "Artwork_pivmark.zybf", "Artwork_pivmark.idx", "lj1_mockup.model" })
            fs::copy_file(fs::path(PIVMARK_ART_DIR) / name, m_base / "art" / name);
        m_server = std::make_unique<testkit::VirtualServer>(m_base / "fb");
        ASSERT_FALSE(m_server->Display().empty()) << "the virtual X server did not start";
    }
    void TearDown() override
    {
        m_tool.Stop(9);
        m_server.reset();
        if (!m_base.empty())
            fs::remove_all(m_base);
    }

    // The room's walls over most of the screen.
    bool PictureShown() const
    {
        const auto screen = m_server->Screen();
        return screen && screen->Lit(0, 0, screen->width, screen->height) > screen->width * screen->height / 2;
    }

    // Starts the tool on one configuration and waits until the test's picture fills the screen.
    bool StartSingleTest()
    {
        // The server takes a killed tool's picture away in its own time: until it has, the last
        // case's walls would be taken for this one's, and its stop sent before the tool can hear it.
        const auto cleared = RunClock::now() + std::chrono::seconds(60);
        while (PictureShown() && RunClock::now() < cleared)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (PictureShown())
            return false;
        m_tool.Start([this] {
            setenv("XDG_DATA_HOME", (m_base / "data").c_str(), 1);
            setenv("HOME", (m_base / "home").c_str(), 1);
            setenv("DISPLAY", m_server->Display().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("TARVIK_DISPLAY");
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            const int out = open((m_base / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            const std::string folder = (m_base / "art").string();
            execl(PIVMARK_RUN_TOOL, "tarvik-pivmark-run", "--folder", folder.c_str(), "--single", "0", "0", "640",
                "480", "0", static_cast<char*>(nullptr));
        });
        const auto end = RunClock::now() + std::chrono::seconds(60);
        while (RunClock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (PictureShown())
                return true;
        }
        return false;
    }

    std::string Printed() const
    {
        std::ifstream in(m_base / "out.txt");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    fs::path m_base;
    std::unique_ptr<testkit::VirtualServer> m_server;
    testkit::ChildProcess m_tool;
};

// A turn takes about eleven seconds (two of warm-up, one of rest, eight of turning): a stop that
// is seen ends the test within a few.
TEST_F(RunToolTest, AKeyTapAClickOrARequestToEndStopsTheTestAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(testkit::XInput&, pid_t)> stop;
    };
    const Case cases[] = {
        { "a key tapped quicker than a frame",
            [](testkit::XInput& input, pid_t) {
                input.Key("space", true);
                input.Key("space", false);
            } },
        { "a click",
            [](testkit::XInput& input, pid_t) {
                input.MovePointer(320, 240);
                input.Click();
            } },
        { "a request to end", [](testkit::XInput&, pid_t pid) { kill(pid, SIGTERM); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartSingleTest()) << "the test's picture was not seen";
        testkit::XInput input(m_server->Display());
        ASSERT_TRUE(input.Connected());
        c.stop(input, m_tool.Pid());
        EXPECT_EQ(m_tool.Wait(std::chrono::seconds(5)), 0) << "the test ran on";
        m_tool.Stop(9);
        EXPECT_NE(Printed().find("frames/second"), std::string::npos) << Printed();
    }
}

TEST_F(RunToolTest, OneTurnEndsTheTestWithItsRateAndTheLogsGoToTheProgramsFolder)
{
    ASSERT_TRUE(StartSingleTest()) << "the test's picture was not seen";
    EXPECT_EQ(m_tool.Wait(std::chrono::seconds(60)), 0) << "the test did not end after its turn";
    EXPECT_NE(Printed().find("DirectDraw 0, Direct3D 0, 640x480 16bit, bilinear off"), std::string::npos)
        << Printed();
    const fs::path programs = m_base / "data/tarvik/C/Program Files/Tarvik/Zolt";
    EXPECT_TRUE(fs::exists(programs / "Mirrin.log"));
    EXPECT_FALSE(fs::exists(m_base / "art/Mirrin.log"));
    for (const auto& entry : fs::directory_iterator(m_base / "art"))
        EXPECT_NE(entry.path().extension(), ".log") << entry.path();
}

} // namespace

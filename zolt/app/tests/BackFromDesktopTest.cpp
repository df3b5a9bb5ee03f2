// The staged program on a virtual X server: the panel's DESKTOP command minimises the browser and
// opens "Back to Quib"; the user comes back by other means than its button (activating the browser's
// window as a task bar does, under a window manager; a click on its parked icon where none runs). The
// hotel is live again, and a request to end afterwards goes through the normal shutdown: the log's
// last line, the database written, no crash marker. The same request while the dialog is still up
// ends the program as cleanly. A window manager that leaves (i3, openbox) leaves the hotel walking;
// one that comes while the browser is parked leaves it on the desktop.

#include "zolt/app/tests/StagedSuiteChild.h"
#include "testkit/Sanitizers.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include "suite/layout/BrowserSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zolt::apptest::ExecStagedSuite;
using namespace std::chrono_literals;
using DesktopClock = std::chrono::steady_clock;

// The 800 x 600 picture full screen on a 1024 x 768 screen: 1.28 screen pixels a picture pixel.
constexpr double kDesktopScale = 1.28;

struct DesktopSpot {
    int x;
    int y;
};

DesktopSpot OnDesktopScreen(int pictureX, int pictureY)
{
    return { int((pictureX + 0.5) * kDesktopScale), int((pictureY + 0.5) * kDesktopScale) };
}

// The blue of the 2D boxes' buttons and frames (57, 81, 165), give or take the 16-bit picture.
bool ButtonBlue(const testkit::ScreenPixels& screen, DesktopSpot at)
{
    const std::uint32_t p = screen.At(at.x, at.y);
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return std::abs(r - 57) < 16 && std::abs(g - 81) < 16 && std::abs(b - 165) < 16;
}

std::string DesktopReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class BackFromDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sanitizers' build runs the program several times slower than the person's pace these
        // tests keep (timed clicks through the first start's pages), so the screens come too late.
        if (testkit::kUnderAddressSanitizer)
            GTEST_SKIP() << "the program under the sanitizers is too slow for a first start driven at a person's pace";
        if (!testkit::OnPath("Xvfb") || !testkit::OnPath("xdotool") || !testkit::OnPath("xwininfo"))
            GTEST_SKIP() << "Xvfb, xdotool or xwininfo is not installed (tools/setup-deps.sh installs them)";
        std::string pattern = (fs::temp_directory_path() / "zolt-desktop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_base = pattern;
        for (const char* folder : { "data", "run", "home", "fb" })
            fs::create_directories(m_base / folder);
        fs::permissions(m_base / "run", fs::perms::owner_all, fs::perm_options::replace);
        m_server = std::make_unique<testkit::VirtualServer>(m_base / "fb", 1024, 768);
        ASSERT_FALSE(m_server->Display().empty()) << "the virtual X server did not start";
    }
    void TearDown() override
    {
        m_zolt.reset();
        m_input.reset();
        m_server.reset();
        if (!m_base.empty())
            fs::remove_all(m_base);
    }

    fs::path Program() const { return m_base / "data/tarvik/C/Program Files/Tarvik/Zolt"; }

    // Starts the staged suite with an 800 x 600 picture on the accelerated device (the whole view).
    void Start()
    {
        std::string settings(suite::BrowserSettingsTemplate());
        settings = std::regex_replace(settings, std::regex("DisplayWidth=\\d+"), "DisplayWidth=800");
        settings = std::regex_replace(settings, std::regex("DisplayHeight=\\d+"), "DisplayHeight=600");
        settings = std::regex_replace(settings, std::regex("Direct3DDevice=\\d+"), "Direct3DDevice=1");
        fs::create_directories(m_base / "data/tarvik/C/Windows");
        std::ofstream(m_base / "data/tarvik/C/Windows/zolt.ini") << settings;
        m_input = std::make_unique<testkit::XInput>(m_server->Display());
        ASSERT_TRUE(m_input->Connected());
        const std::string display = m_server->Display();
        const fs::path base = m_base;
        m_zolt = std::make_unique<testkit::ChildProcess>();
        m_zolt->Start([&] { ExecStagedSuite(base, display); });
    }

    // Arrives from a little way off, as a hand does, then clicks.
    void ClickAt(DesktopSpot at)
    {
        m_input->MovePointer(at.x - 20, at.y - 15);
        std::this_thread::sleep_for(150ms);
        m_input->MovePointer(at.x, at.y);
        std::this_thread::sleep_for(350ms);
        m_input->Click();
    }

    // Answers what a first start puts up until nothing more comes for a while: the picture pages
    // (their Next or Done button) and the name question (a name and Beginner).
    void AnswerTheFirstStart(std::chrono::milliseconds quiet)
    {
        const DesktopSpot next = OnDesktopScreen(400 - 250 + 422 + 35, 300 - 170 + 309 + 11);
        // Blue on both Next and Done, left of their words.
        const DesktopSpot nextBlue = OnDesktopScreen(400 - 250 + 422 + 4, 300 - 170 + 309 + 11);
        const DesktopSpot pageFrame = OnDesktopScreen(400, 140);
        const DesktopSpot beginner = OnDesktopScreen(325, 398);
        auto lastSeen = DesktopClock::now();
        const auto end = DesktopClock::now() + 90s;
        while (DesktopClock::now() < end && DesktopClock::now() - lastSeen < quiet) {
            std::this_thread::sleep_for(300ms);
            const auto screen = m_server->Screen();
            if (!screen || screen->width != 1024)
                continue;
            if (ButtonBlue(*screen, nextBlue) && ButtonBlue(*screen, pageFrame)) {
                // Once the page stands: it slides in.
                std::this_thread::sleep_for(700ms);
                ClickAt(next);
                lastSeen = DesktopClock::now();
            } else if (ButtonBlue(*screen, beginner)) {
                m_input->Type("Ann");
                std::this_thread::sleep_for(300ms);
                ClickAt(beginner);
                lastSeen = DesktopClock::now();
            }
        }
    }

    // The panel in the picture's lower left corner: the first frame is drawn; then what a first
    // start asks is answered.
    void WaitForTheHotel()
    {
        const auto end = DesktopClock::now() + 120s;
        bool shown = false;
        while (!shown && DesktopClock::now() < end) {
            std::this_thread::sleep_for(200ms);
            const auto screen = m_server->Screen();
            shown = screen && screen->width == 1024 && screen->Lit(40, 680, 120, 740) > 1000;
        }
        ASSERT_TRUE(shown) << "the panel was not drawn";
        AnswerTheFirstStart(4s);
    }

    // The DESKTOP command of the panel's WINDOWS face, answered Yes: the back dialog is up.
    void GoToTheDesktop()
    {
        WaitForTheHotel();
        if (HasFatalFailure())
            return;
        // The panel's buttons: 32 x 12 from 17 and 7 pixels into the panel, 36 and 19 apart; the
        // panel stands 10 pixels from the picture's lower left corner, 88 high.
        const auto button = [](int column, int row) {
            return OnDesktopScreen(10 + 17 + 36 * column + 16, 600 - 98 + 7 + 19 * row + 6);
        };
        // SPIN four times from the first face (OPTIONS) to WINDOWS, then FLIP UP.
        for (int spin = 0; spin < 4; ++spin)
            ASSERT_TRUE(TurnThePanelWith(button(3, 3))) << "the panel did not spin";
        ASSERT_TRUE(TurnThePanelWith(button(3, 0))) << "the panel did not flip up";
        // DESKTOP, until its question comes (its Yes button, in the box in the middle of the
        // picture): a click while the panel still turns is not taken, and a page the panel opened
        // late may stand over the question. A click the panel took makes it wait for the answer,
        // so another is not taken either.
        const DesktopSpot yes = { 390, 421 };
        bool asked = false;
        for (const auto end = DesktopClock::now() + 180s; !asked && DesktopClock::now() < end;) {
            ClickAt(button(0, 1));
            for (int i = 0; i < 75 && !asked; ++i) {
                std::this_thread::sleep_for(200ms);
                const auto screen = m_server->Screen();
                asked = screen && screen->width == 1024 && ButtonBlue(*screen, yes);
                if (!asked && i % 10 == 9)
                    AnswerTheFirstStart(1500ms);
            }
        }
        if (!asked)
            KeepScreen("desktop-no-question");
        ASSERT_TRUE(asked) << "the DESKTOP question did not come";
        std::this_thread::sleep_for(500ms);
        // Yes, again while the question still stands a while after: a click it did not take (a
        // loaded machine draws it late) leaves it up; one it took takes it off the screen, and the
        // back dialog follows.
        bool back = false;
        bool questionUp = true;
        for (auto [end, clicks] = std::pair(DesktopClock::now() + 120s, 0); !back && questionUp && DesktopClock::now() < end;) {
            if (clicks++ > 0)
                std::printf("The question stood 15 s after Yes: clicked again.\n");
            ClickAt(yes);
            for (const auto taken = DesktopClock::now() + 15s; !back && questionUp && DesktopClock::now() < taken;) {
                back = WaitForWindow("Back to Quib", true, 1s);
                const auto screen = m_server->Screen();
                questionUp = !screen || screen->width != 1024 || ButtonBlue(*screen, yes);
            }
        }
        if (!back && !questionUp)
            back = WaitForWindow("Back to Quib", true, 60s);
        if (!back)
            KeepScreen("desktop-no-back-dialog");
        ASSERT_TRUE(back) << "no back dialog";
    }

    // How many turns of the panel have ended, as its log says: a click is taken after one.
    std::size_t FacesTurned() const
    {
        const std::string log = DesktopReadFile(Program() / "zolt.log");
        std::size_t count = 0;
        for (std::size_t at = log.find("Control panel turned to face "); at != std::string::npos;
             at = log.find("Control panel turned to face ", at + 1))
            ++count;
        return count;
    }

    // Clicks a button that turns the panel (SPIN, FLIP UP) until the turn has ended: a click while a
    // page the panel opened stands may not be taken. A click it took turns it off until the turn
    // is over, so no second turn follows from a click made again.
    bool TurnThePanelWith(DesktopSpot button)
    {
        const std::size_t before = FacesTurned();
        for (const auto end = DesktopClock::now() + 180s; DesktopClock::now() < end;) {
            ClickAt(button);
            for (const auto taken = DesktopClock::now() + 15s; DesktopClock::now() < taken;) {
                if (FacesTurned() > before)
                    return true;
                std::this_thread::sleep_for(100ms);
            }
            AnswerTheFirstStart(1500ms);
        }
        return false;
    }

    // The screen as a PNG file beside the test (or in TARVIK_KEEP_PICTURES), to look at.
    void KeepScreen(const std::string& name) const
    {
        if (const auto screen = m_server->Screen())
            testkit::KeepScreen(*screen, name);
    }

    // Whether a window of that name is shown (or gone), within the limit.
    bool WaitForWindow(const std::string& name, bool shown, std::chrono::seconds limit)
    {
        const auto end = DesktopClock::now() + limit;
        while (DesktopClock::now() < end) {
            std::string tree;
            m_server->Run({ "xwininfo", "-root", "-tree" }, &tree);
            if ((tree.find("\"" + name + "\"") != std::string::npos) == shown)
                return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    }

    // Whether the window manager keeps that window as an icon (its WM_STATE), as a task bar shows it.
    bool AnIcon(const std::string& window)
    {
        std::string state;
        m_server->Run({ "xprop", "-id", window, "WM_STATE" }, &state);
        return state.find("window state: Iconic") != std::string::npos;
    }

    // The browser's window as the window manager lists it (_NET_CLIENT_LIST) for a task bar, once
    // listed (and, where asked, once its icon: a task bar's entry for a browser on the desktop);
    // empty where it is not within the limit. The picture's window, put aside unmapped while the
    // browser waits on the desktop, carries the same title and stays listed until the window
    // manager has read that it left, but is never an icon.
    std::string ListedBrowserWindow(std::chrono::seconds limit, bool asAnIcon)
    {
        for (const auto end = DesktopClock::now() + limit; DesktopClock::now() < end;) {
            std::string clients;
            m_server->Run({ "xprop", "-root", "_NET_CLIENT_LIST" }, &clients);
            std::smatch id;
            for (auto from = clients.cbegin(); std::regex_search(from, clients.cend(), id, std::regex("0x[0-9a-f]+"));
                 from = id.suffix().first) {
                std::string name;
                m_server->Run({ "xdotool", "getwindowname", id.str() }, &name);
                if (name == "QUIB Zolt(tm)\n" && (!asAnIcon || AnIcon(id.str())))
                    return id.str();
            }
            std::this_thread::sleep_for(250ms);
        }
        return {};
    }

    // Whether the hotel's picture fills the screen (its panel drawn in the lower left corner).
    bool HotelShown()
    {
        const auto screen = m_server->Screen();
        return screen && screen->width == 1024 && screen->Lit(40, 680, 120, 740) > 1000;
    }

    // The browser walks when the Up key is held: the view changes.
    bool HotelIsLive()
    {
        std::vector<std::uint32_t> before;
        if (const auto screen = m_server->Screen(); screen && screen->width == 1024)
            before = screen->pixels;
        for (int i = 0; i < 30; ++i) {
            m_input->Key("Up", true);
            std::this_thread::sleep_for(300ms);
            m_input->Key("Up", false);
            const auto screen = m_server->Screen();
            if (!before.empty() && screen && screen->width == 1024 && screen->pixels != before)
                return true;
            if (before.empty() && screen && screen->width == 1024)
                before = screen->pixels;
        }
        return false;
    }

    // Back from the desktop: the dialog gone, the hotel walking, and a clean end after.
    void ComesBackLiveAndEndsCleanly()
    {
        EXPECT_TRUE(WaitForWindow("Back to Quib", false, 20s)) << "the back dialog stayed";
        EXPECT_TRUE(HotelIsLive()) << "the hotel came back frozen";
        EndsCleanly();
    }

    // A request to end as the desktop sends it: the program ends through its own shutdown.
    void EndsCleanly()
    {
        kill(m_zolt->Pid(), SIGTERM);
        EXPECT_EQ(m_zolt->Wait(60s), 0) << "it did not end through its own shutdown";
        EXPECT_FALSE(fs::exists(Program() / "Crash.txt"));
        EXPECT_TRUE(fs::exists(m_base / "data/tarvik/C/Program Files/Tarvik/Common Files/FileSystem.zydb"));
        const std::string log = DesktopReadFile(Program() / "zolt.log");
        EXPECT_NE(log.find("----> Quib exited okay!"), std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }

    fs::path m_base;
    std::unique_ptr<testkit::VirtualServer> m_server;
    std::unique_ptr<testkit::XInput> m_input;
    std::unique_ptr<testkit::ChildProcess> m_zolt;
};

TEST_F(BackFromDesktop, ActivatingTheBrowsersWindowAsATaskBarDoesBringsTheHotelBack)
{
    if (!m_server->StartWindowManager())
        GTEST_SKIP() << "openbox is not installed";
    Start();
    GoToTheDesktop();
    if (HasFatalFailure())
        return;
    // A task bar lists the windows the window manager keeps and asks it to activate the one chosen.
    const std::string listed = ListedBrowserWindow(20s, true);
    ASSERT_FALSE(listed.empty()) << "the window manager does not list the browser's window as an icon";
    m_server->Run({ "xdotool", "windowactivate", listed });
    ComesBackLiveAndEndsCleanly();
}

TEST_F(BackFromDesktop, AClickOnTheParkedWindowBringsTheHotelBack)
{
    Start();
    GoToTheDesktop();
    if (HasFatalFailure())
        return;
    // Where no window manager runs, the minimised browser is parked at the screen's lower left (the
    // picture's window, of the same title, is put aside unmapped).
    std::string geometry;
    m_server->Run({ "xdotool", "search", "--onlyvisible", "--name", "^QUIB Zolt\\(tm\\)$", "getwindowgeometry", "--shell" },
        &geometry);
    int x = -1, y = -1, width = 0, height = 0;
    std::istringstream lines(geometry);
    for (std::string line; std::getline(lines, line);) {
        const auto take = [&](const char* key, int& value) {
            if (line.rfind(key, 0) == 0)
                value = std::stoi(line.substr(std::char_traits<char>::length(key)));
        };
        take("X=", x);
        take("Y=", y);
        take("WIDTH=", width);
        take("HEIGHT=", height);
    }
    ASSERT_GT(width, 0) << geometry;
    ASSERT_GT(y, 600) << "not parked: " << geometry;
    m_input->MovePointer(x + width / 2, y + height / 2);
    std::this_thread::sleep_for(300ms);
    m_input->Click();
    ComesBackLiveAndEndsCleanly();
}

// A window manager started while the browser waits parked on the desktop takes its window over as
// an icon: the hotel stays away and the back dialog up until the person activates the browser.
TEST_F(BackFromDesktop, AWindowManagerThatComesLeavesTheParkedBrowserOnTheDesktop)
{
    if (!testkit::OnPath("openbox"))
        GTEST_SKIP() << "openbox is not installed (tools/setup-deps.sh installs it)";
    Start();
    GoToTheDesktop();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(m_server->StartWindowManager()) << "openbox did not come up";
    const std::string listed = ListedBrowserWindow(20s, false);
    ASSERT_FALSE(listed.empty()) << "the window manager does not list the browser's window";
    const auto anIcon = [&] { return AnIcon(listed); };
    const auto backDialogShown = [&] {
        std::string info;
        m_server->Run({ "xwininfo", "-name", "Back to Quib" }, &info);
        return info.find("IsViewable") != std::string::npos;
    };
    bool settled = false;
    for (const auto end = DesktopClock::now() + 30s; !settled && DesktopClock::now() < end;) {
        settled = (anIcon() && backDialogShown()) || HotelShown();
        if (!settled)
            std::this_thread::sleep_for(250ms);
    }
    // The hotel, were it coming back unasked, shows within a few seconds.
    bool cameBack = HotelShown();
    for (const auto end = DesktopClock::now() + 5s; !cameBack && DesktopClock::now() < end;) {
        std::this_thread::sleep_for(250ms);
        cameBack = HotelShown();
    }
    if (cameBack)
        KeepScreen("wm-came-to-parked");
    EXPECT_FALSE(cameBack) << "the hotel came back unasked";
    EXPECT_TRUE(anIcon()) << "the browser is not the window manager's icon";
    EXPECT_TRUE(backDialogShown()) << "the back dialog is not shown";
    if (HasFailure())
        return;
    m_server->Run({ "xdotool", "windowactivate", listed });
    ComesBackLiveAndEndsCleanly();
}

TEST_F(BackFromDesktop, ARequestToEndWhileTheBackDialogIsUpEndsCleanly)
{
    Start();
    GoToTheDesktop();
    if (HasFatalFailure())
        return;
    EndsCleanly();
}

// A window manager that leaves (killed, as a user ends a misbehaving one) hands the keyboard to
// nobody: the browser takes it back itself, as where none ran from the start, and walks again.
TEST_F(BackFromDesktop, AWindowManagerThatLeavesLeavesTheHotelLive)
{
    bool fresh = true;
    for (const char* windowManager : { "i3", "openbox" }) {
        SCOPED_TRACE(windowManager);
        if (!testkit::OnPath(windowManager)) {
            std::printf("%s is not installed: not tried\n", windowManager);
            continue;
        }
        // A server and a suite of its own for each.
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        ASSERT_TRUE(m_server->StartWindowManager(windowManager)) << "it did not come up";
        Start();
        WaitForTheHotel();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(HotelIsLive()) << "the hotel does not walk under the window manager";
        m_server->StopWindowManager();
        std::this_thread::sleep_for(2s);
        KeepScreen(std::string("wm-left-") + windowManager);
        EXPECT_TRUE(HotelIsLive()) << "the hotel stands still once the window manager left";
        EndsCleanly();
    }
}

} // namespace

// The staged program on a virtual X server of 1024 x 768, with pictures of other sizes shown full
// screen (scaled) and in a window, with and without a window manager: the pointer put through the
// X server at the drawn centre of each button of the control panel hits that button (and at the
// drawn centre of the opening tutorials' buttons, which answer them). The panel's buttons are
// clicked in the pointer's tips mode, where a click asks for the button's tip (logged with its
// number) and does nothing else. The face picker beside the panel turns only when its arrow is
// clicked, not under a resting pointer, and a click on a title turns the panel to that face; both
// clicks count where they were made though the pointer moves away at once.

#include "zolt/app/tests/StagedSuiteChild.h"
#include "testkit/VirtualScreen.h"
#include "testkit/XInput.h"

#include "suite/layout/BrowserSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <regex>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zolt::apptest::ExecStagedSuite;
using namespace std::chrono_literals;

struct Spot {
    int x;
    int y;
};

struct Layout {
    int width;
    int height;
    bool windowed;
    bool windowManager;
};

// The buttons of the panel's first face: column and row, and the tip a click in tips mode asks for.
struct PanelButton {
    const char* name;
    int column;
    int row;
    int tip;
};
constexpr PanelButton kButtons[] { { "EXIT", 0, 0, 25 }, { "START", 1, 0, 31 }, { "FPS", 0, 2, 26 },
    { "pictures", 0, 3, 82 }, { "files", 1, 3, 79 }, { "mail", 2, 3, 80 }, { "FLIP UP", 3, 0, 4 }, { "HELP", 3, 1, 27 },
    { "MAP", 3, 2, 28 }, { "SPIN", 3, 3, 5 } };

// The face picker slides out from behind the panel's body, 236 wide; its window of titles starts 36
// pixels below its top, a title every 14 pixels.
constexpr int kPanelBodyWidth = 236;
constexpr int kPickerWindowTop = 36;
constexpr int kPickerPitch = 14;

// The centre of a button in the picture: the panel stands 10 pixels from the picture's lower left
// corner, 88 high; its 32 x 12 buttons start 17 and 7 pixels into it, 36 and 19 apart.
Spot ButtonCentre(const PanelButton& b, int pictureHeight)
{
    return { 10 + 17 + 36 * b.column + 16, pictureHeight - 88 - 10 + 7 + 19 * b.row + 6 };
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The pointer's mode as the program last logged it: plain until it logs another.
std::string LoggedPointerMode(const std::string& log)
{
    constexpr std::string_view kTag = "Pointer mode: ";
    const std::size_t at = log.rfind(kTag);
    if (at == std::string::npos)
        return "plain";
    const std::size_t from = at + kTag.size();
    return log.substr(from, log.find_first_of("\r\n", from) - from);
}

std::size_t Occurrences(const std::string& log, std::string_view line)
{
    std::size_t count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    return count;
}

// What the panel logs when a turn to another face has ended and it takes clicks again.
constexpr std::string_view kPanelTurned = "Control panel turned to face ";

// The blue of the pages' buttons and frames (57, 81, 165), give or take the 16-bit picture.
bool PanelBlue(const testkit::ScreenPixels& screen, Spot at)
{
    const std::uint32_t p = screen.At(at.x, at.y);
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return std::abs(r - 57) < 16 && std::abs(g - 81) < 16 && std::abs(b - 165) < 16;
}

class PanelClicks : public ::testing::TestWithParam<Layout> { };

TEST_P(PanelClicks, ThePointerAtAButtonsDrawnCentreHitsThatButton)
{
    if (!testkit::OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (tools/setup-deps.sh installs it)";
    const Layout layout = GetParam();
    std::string pattern = (fs::temp_directory_path() / "zolt-panel-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path base = pattern;
    for (const char* folder : { "data", "run", "home", "fb" })
        fs::create_directories(base / folder);
    fs::permissions(base / "run", fs::perms::owner_all, fs::perm_options::replace);

    testkit::VirtualServer server(base / "fb", 1024, 768);
    ASSERT_FALSE(server.Display().empty()) << "the virtual X server did not start";
    if (layout.windowManager && !server.StartWindowManager())
        GTEST_SKIP() << "openbox is not installed";
    testkit::XInput input(server.Display());
    ASSERT_TRUE(input.Connected());

    // The settings a first start would have written, with the picture's size.
    std::string settings(suite::BrowserSettingsTemplate());
    settings = std::regex_replace(settings, std::regex("DisplayWidth=\\d+"), "DisplayWidth=" + std::to_string(layout.width));
    settings = std::regex_replace(settings, std::regex("DisplayHeight=\\d+"), "DisplayHeight=" + std::to_string(layout.height));
    if (layout.windowed)
        settings = std::regex_replace(settings, std::regex("\\[Render\\]\n"), "[Render]\nWindowed=1\n");
    fs::create_directories(base / "data/tarvik/C/Windows");
    std::ofstream(base / "data/tarvik/C/Windows/zolt.ini") << settings;

    const std::string display = server.Display();
    testkit::ChildProcess zolt;
    zolt.Start([&] {
        ExecStagedSuite(base, display);
    });

    // Where the picture is on the screen: scaled to fit full screen, at its own size centred in
    // a window (no window manager moves it there).
    const double scale = layout.windowed ? 1.0 : std::min(1024.0 / layout.width, 768.0 / layout.height);
    const double left = (1024 - layout.width * scale) / 2;
    const double top = (768 - layout.height * scale) / 2;
    const auto onScreen = [&](Spot picture) {
        return Spot { int(std::floor(left + (picture.x + 0.5) * scale)), int(std::floor(top + (picture.y + 0.5) * scale)) };
    };

    // The first frame: the panel is drawn in the picture's lower left corner.
    const Spot panel = onScreen({ 60, layout.height - 50 });
    const auto end = std::chrono::steady_clock::now() + 120s;
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(200ms);
        const auto screen = server.Screen();
        shown = screen && screen->width == 1024 && screen->Lit(panel.x - 20, panel.y - 20, panel.x + 20, panel.y + 20) > 400;
    }
    ASSERT_TRUE(shown) << "the panel was not drawn";

    // The program draws the porter at the pointer over everything: moved a little, he is drawn at
    // his new place once the program has drawn a frame since. Every wait for the program to get on
    // goes through this, never through time passing.
    Spot pointer { 0, 0 };
    const auto movePointer = [&](Spot to) {
        input.MovePointer(to.x, to.y);
        pointer = to;
    };
    const auto frameDrawn = [&] {
        const auto porter = [&] {
            std::vector<std::uint32_t> pixels;
            if (const auto screen = server.Screen(); screen && screen->width == 1024)
                for (int y = std::max(0, pointer.y - 100); y < std::min(768, pointer.y + 100); y += 2)
                    for (int x = std::max(0, pointer.x - 100); x < std::min(1024, pointer.x + 100); x += 2)
                        pixels.push_back(screen->At(x, y));
            return pixels;
        };
        const std::vector<std::uint32_t> before = porter();
        const Spot back = pointer;
        movePointer({ back.x + 4, back.y });
        bool drawn = false;
        for (const auto limit = std::chrono::steady_clock::now() + 60s; !drawn && std::chrono::steady_clock::now() < limit;) {
            std::this_thread::sleep_for(50ms);
            drawn = porter() != before;
        }
        movePointer(back);
        return drawn;
    };
    const auto framesDrawn = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (!frameDrawn())
                return false;
        return true;
    };

    // A first start opens with the tutorials on the pointer and the boxes, pages of 500 x 340 in
    // the middle of the picture, each answered by its Next or Done button (in a small picture they
    // cover part of the panel), then asks the user's name and level in a box that takes no click
    // elsewhere and is left up. A page slides in from an edge and takes clicks once it stands:
    // then the blue of its button and of its frame are at their places, and its title stays the
    // same.
    const int pageLeft = layout.width / 2 - 250;
    const int pageTop = layout.height / 2 - 170;
    const Spot next = onScreen({ pageLeft + 422 + 35, pageTop + 309 + 11 });
    const Spot nextBlue = onScreen({ pageLeft + 422 + 4, pageTop + 309 + 11 });
    const Spot pageFrame = onScreen({ layout.width / 2, pageTop + 10 });
    const Spot titleFrom = onScreen({ pageLeft + 10, pageTop + 10 });
    const Spot titleTo = onScreen({ pageLeft + 210, pageTop + 40 });
    // The upper part of the page, clear of the porter at its button: another page shows there, or
    // the building once the last has gone.
    const auto pageTopPixels = [&] {
        std::vector<std::uint32_t> pixels;
        const Spot from = onScreen({ pageLeft + 10, pageTop + 20 });
        const Spot to = onScreen({ pageLeft + 490, pageTop + 150 });
        if (const auto screen = server.Screen(); screen && screen->width == 1024)
            for (int y = from.y; y < to.y; y += 3)
                for (int x = from.x; x < to.x; x += 3)
                    pixels.push_back(screen->At(x, y));
        return pixels;
    };
    const Spot beginner = onScreen({ layout.width / 2 - 75, layout.height / 2 + 98 });
    enum class FirstStart { Nothing,
        Page,
        Question };
    const auto firstStartShows = [&] {
        std::vector<std::uint32_t> last;
        int same = 0;
        for (const auto limit = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < limit;) {
            std::this_thread::sleep_for(100ms);
            const auto screen = server.Screen();
            if (!screen || screen->width != 1024)
                continue;
            if (!PanelBlue(*screen, nextBlue) || !PanelBlue(*screen, pageFrame)) {
                same = 0;
                if (PanelBlue(*screen, beginner))
                    return FirstStart::Question;
                continue;
            }
            std::vector<std::uint32_t> now;
            for (int y = titleFrom.y; y < titleTo.y; y += 2)
                for (int x = titleFrom.x; x < titleTo.x; x += 2)
                    now.push_back(screen->At(x, y));
            same = now == last ? same + 1 : 0;
            last = std::move(now);
            if (same >= 3)
                return FirstStart::Page;
        }
        return FirstStart::Nothing;
    };
    int pages = 0;
    for (FirstStart shown = firstStartShows(); shown != FirstStart::Question; shown = firstStartShows()) {
        SCOPED_TRACE("tutorial page " + std::to_string(pages + 1));
        if (shown == FirstStart::Nothing)
            if (const auto screen = server.Screen())
                testkit::KeepScreen(*screen, "panel-no-page-" + std::to_string(pages + 1));
        ASSERT_EQ(shown, FirstStart::Page) << "neither a page nor the question stood in the middle";
        ASSERT_LT(++pages, 10) << "the pages did not end";
        const std::vector<std::uint32_t> before = pageTopPixels();
        movePointer({ next.x - 10, next.y - 10 });
        movePointer(next);
        ASSERT_TRUE(frameDrawn()) << "the program drew no frame";
        input.Click();
        bool answered = false;
        for (const auto limit = std::chrono::steady_clock::now() + 60s; !answered && std::chrono::steady_clock::now() < limit;) {
            std::this_thread::sleep_for(100ms);
            answered = pageTopPixels() != before;
        }
        ASSERT_TRUE(answered) << "the page's button did not answer the click at " << next.x << ", " << next.y;
    }
    EXPECT_GT(pages, 0) << "no page came before the question";

    // The right button turns the pointer from plain to select, tips, autopilot and plain again;
    // the program logs each mode it takes. A right click while the porter is busy (leaning,
    // pointing) is dropped: it is made again when no new mode came.
    const fs::path log = base / "data/tarvik/C/Program Files/Tarvik/Zolt/zolt.log";
    const Spot aside = onScreen({ layout.width / 2, layout.height / 8 });
    const auto turnPointerTo = [&](std::string_view wanted, Spot at) {
        movePointer(at);
        for (const auto limit = std::chrono::steady_clock::now() + 180s; std::chrono::steady_clock::now() < limit;) {
            const std::string text = ReadFile(log);
            if (LoggedPointerMode(text) == wanted)
                return true;
            const std::size_t modes = Occurrences(text, "Pointer mode: ");
            input.Click(3);
            for (const auto taken = std::chrono::steady_clock::now() + 10s;
                 Occurrences(ReadFile(log), "Pointer mode: ") == modes && std::chrono::steady_clock::now() < taken;)
                std::this_thread::sleep_for(50ms);
        }
        return false;
    };
    // Clicks at a spot, arriving from a little way off as a hand does, and returns what the program
    // logged about it: its tip once one is logged.
    const auto tipAt = [&](Spot at) {
        movePointer({ at.x - 30, at.y - 20 });
        movePointer(at);
        const std::size_t before = ReadFile(log).size();
        input.Click();
        std::string said;
        for (const auto limit = std::chrono::steady_clock::now() + 60s;
             said.find("GOT TIP") == std::string::npos && std::chrono::steady_clock::now() < limit;) {
            std::this_thread::sleep_for(50ms);
            said = ReadFile(log).substr(before);
        }
        return said;
    };
    ASSERT_TRUE(turnPointerTo("tips", aside)) << "the pointer did not turn to tips: " << ReadFile(log);

    for (const PanelButton& button : kButtons) {
        SCOPED_TRACE(button.name);
        const Spot at = onScreen(ButtonCentre(button, layout.height));
        const std::string said = tipAt(at);
        EXPECT_NE(said.find("GOT TIP: " + std::to_string(button.tip) + " "), std::string::npos)
            << "at " << at.x << ", " << at.y << " the program said: " << said;
    }

    // The face picker, out beside the panel while the pointer is over it: the pointer resting on
    // its arrows and titles turns nothing, a click on the forward arrow turns it one title on, and a
    // click on a title turns the panel to that face, not a neighbour's.
    // Over the panel's body, the pointer keeps the picker out and stands clear of its titles; the
    // mode is turned there, so the picker stays out (the plain pointer pointing at a control would
    // not take a right click, but tips and autopilot do not point).
    const Spot body = onScreen({ 60, layout.height - 98 + 44 });
    ASSERT_TRUE(turnPointerTo("plain", body));
    const int pickerX = 10 + kPanelBodyWidth;
    const int windowTop = layout.height - 98 + kPickerWindowTop;
    const auto drumPixels = [&] {
        std::vector<std::uint32_t> pixels;
        const Spot from = onScreen({ pickerX + 6, windowTop + 1 });
        const Spot to = onScreen({ pickerX + 70, windowTop + 44 });
        if (const auto screen = server.Screen(); screen && screen->width == 1024)
            for (int y = from.y; y < to.y; ++y)
                for (int x = from.x; x < to.x; ++x)
                    pixels.push_back(screen->At(x, y));
        return pixels;
    };
    // The drum as it stands: the same over two frames with the pointer on the panel's body (a
    // slide or a turn moves it every frame).
    const auto drum = [&] {
        movePointer(body);
        std::vector<std::uint32_t> last;
        int same = 0;
        for (int i = 0; i < 100 && same < 2; ++i) {
            if (!framesDrawn(3))
                return std::vector<std::uint32_t> {};
            std::vector<std::uint32_t> now = drumPixels();
            same = !now.empty() && now == last ? same + 1 : 0;
            last = std::move(now);
        }
        return same >= 2 ? last : std::vector<std::uint32_t> {};
    };
    // The drum as it stands once it is other than `before` (a turn was asked for).
    const auto drumOtherThan = [&](const std::vector<std::uint32_t>& before) {
        std::vector<std::uint32_t> now = drum();
        for (int i = 0; i < 20 && now == before; ++i)
            now = drum();
        return now;
    };
    // The pointer resting at each spot for a few frames.
    const auto restAt = [&](std::initializer_list<Spot> spots) {
        for (const Spot& rest : spots) {
            movePointer(rest);
            framesDrawn(3);
        }
    };
    const Spot back = onScreen({ pickerX + 57, layout.height - 98 + 15 });
    const Spot forward = onScreen({ pickerX + 57, layout.height - 98 + 27 });
    const auto title = [&](int row) { return onScreen({ pickerX + 20, windowTop + kPickerPitch * row + 5 }); };
    const std::vector<std::uint32_t> resting = drum();
    ASSERT_FALSE(resting.empty()) << "the picker did not come to rest";
    restAt({ back, forward, title(0), title(1), title(2) });
    EXPECT_EQ(drum(), resting) << "the drum turned under a resting pointer";
    movePointer(forward);
    ASSERT_TRUE(frameDrawn());
    // The hand moves on at once, as a quick click does, most likely before the program's next
    // pass: the click still counts where it was made.
    input.Click();
    movePointer(body);
    const std::vector<std::uint32_t> turned = drumOtherThan(resting);
    ASSERT_NE(turned, resting) << "the forward arrow did not turn the drum";
    restAt({ forward, back, title(1), title(0) });
    EXPECT_EQ(drum(), turned) << "the drum turned on under a resting pointer";
    // The drum opened on OPTIONS; one title on, NEW stands at the top.
    const Spot newFace = title(0);
    movePointer(newFace);
    ASSERT_TRUE(frameDrawn());
    const std::size_t turns = Occurrences(ReadFile(log), kPanelTurned);
    input.Click();
    movePointer(body);
    // Once the panel shows the face, the picker lights its title; the panel takes clicks once its
    // turn has ended, as it logs.
    EXPECT_NE(drumOtherThan(turned), turned) << "the panel did not turn to a face";
    bool turnEnded = false;
    for (const auto limit = std::chrono::steady_clock::now() + 120s; !turnEnded && std::chrono::steady_clock::now() < limit;) {
        std::this_thread::sleep_for(100ms);
        turnEnded = Occurrences(ReadFile(log), kPanelTurned) > turns;
    }
    ASSERT_TRUE(turnEnded) << "the panel's turn did not end";
    ASSERT_TRUE(turnPointerTo("tips", aside));
    const std::string said = tipAt(onScreen(ButtonCentre({ "FLOOR", 0, 1, 35 }, layout.height)));
    EXPECT_NE(said.find("GOT TIP: 35 "), std::string::npos) << "the panel is not on its NEW face: " << said;

    kill(zolt.Pid(), SIGTERM);
    EXPECT_EQ(zolt.Wait(60s), 0);
    fs::remove_all(base);
}

INSTANTIATE_TEST_SUITE_P(PicturesOnA1024By768Screen, PanelClicks,
    ::testing::Values(Layout { 640, 480, false, false }, Layout { 800, 600, false, true }, Layout { 1024, 768, false, false },
        Layout { 800, 600, true, false }),
    [](const ::testing::TestParamInfo<Layout>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
            + (info.param.windowed ? "Windowed" : "FullScreen") + (info.param.windowManager ? "WithOpenbox" : "");
    });

} // namespace

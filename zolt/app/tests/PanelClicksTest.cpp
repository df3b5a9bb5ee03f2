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
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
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
    std::this_thread::sleep_for(1500ms);

    // A first start opens with the tutorials on the pointer, the boxes and the panel, seven
    // pages of 500 x 340 in the middle of the picture, each answered by its Next or Done button;
    // in a small picture they cover part of the panel.
    const Spot next = onScreen({ layout.width / 2 - 250 + 422 + 35, layout.height / 2 - 170 + 309 + 11 });
    // A new box slides in from an edge and takes clicks once it stands: the title's corner stays
    // the same for a while then.
    const Spot titleFrom = onScreen({ layout.width / 2 - 240, layout.height / 2 - 160 });
    const Spot titleTo = onScreen({ layout.width / 2 - 40, layout.height / 2 - 130 });
    const auto titleStands = [&] {
        std::vector<std::uint32_t> last;
        int same = 0;
        for (int i = 0; i < 60 && same < 3; ++i) {
            std::this_thread::sleep_for(100ms);
            const auto screen = server.Screen();
            if (!screen || screen->width != 1024)
                continue;
            std::vector<std::uint32_t> now;
            for (int y = titleFrom.y; y < titleTo.y; y += 2)
                for (int x = titleFrom.x; x < titleTo.x; x += 2)
                    now.push_back(screen->At(x, y));
            same = now == last ? same + 1 : 0;
            last = std::move(now);
        }
    };
    for (int page = 0; page < 7; ++page) {
        titleStands();
        input.MovePointer(next.x - 10, next.y - 10);
        std::this_thread::sleep_for(100ms);
        input.MovePointer(next.x, next.y);
        std::this_thread::sleep_for(300ms);
        input.Click();
        std::this_thread::sleep_for(400ms);
    }

    // The right button turns the pointer to select, then to tips.
    const Spot aside = onScreen({ layout.width / 2, layout.height / 8 });
    input.MovePointer(aside.x, aside.y);
    for (int i = 0; i < 2; ++i) {
        std::this_thread::sleep_for(800ms);
        input.Click(3);
    }
    std::this_thread::sleep_for(800ms);

    const fs::path log = base / "data/tarvik/C/Program Files/Tarvik/Zolt/zolt.log";
    for (const PanelButton& button : kButtons) {
        SCOPED_TRACE(button.name);
        const Spot at = onScreen(ButtonCentre(button, layout.height));
        // Arriving from a little way off, as a hand does, then a pause before the click.
        input.MovePointer(at.x - 30, at.y - 20);
        std::this_thread::sleep_for(100ms);
        input.MovePointer(at.x, at.y);
        std::this_thread::sleep_for(300ms);
        const std::size_t before = ReadFile(log).size();
        input.Click();
        const std::string wanted = "GOT TIP: " + std::to_string(button.tip) + " ";
        std::string said;
        for (int i = 0; i < 40 && said.find("GOT TIP") == std::string::npos; ++i) {
            std::this_thread::sleep_for(50ms);
            said = ReadFile(log).substr(before);
        }
        EXPECT_NE(said.find(wanted), std::string::npos) << "at " << at.x << ", " << at.y << " the program said: " << said;
    }

    // The face picker, out beside the panel while the pointer is over it: the pointer resting on
    // its arrows and titles turns nothing, a click on the forward arrow turns it one title on, and a
    // click on a title turns the panel to that face, not a neighbour's.
    for (int i = 0; i < 2; ++i) {
        input.MovePointer(aside.x, aside.y);
        std::this_thread::sleep_for(800ms);
        input.Click(3); // tips, then walking, then selecting again
    }
    // Over the panel's body, the pointer keeps the picker out and stands clear of its titles.
    const Spot body = onScreen({ 60, layout.height - 98 + 44 });
    input.MovePointer(body.x, body.y);
    std::this_thread::sleep_for(1500ms);
    const int pickerX = 10 + kPanelBodyWidth;
    const int windowTop = layout.height - 98 + kPickerWindowTop;
    const auto drum = [&] {
        input.MovePointer(body.x, body.y);
        std::this_thread::sleep_for(300ms);
        std::vector<std::uint32_t> pixels;
        const Spot from = onScreen({ pickerX + 6, windowTop + 1 });
        const Spot to = onScreen({ pickerX + 70, windowTop + 44 });
        if (const auto screen = server.Screen())
            for (int y = from.y; y < to.y; ++y)
                for (int x = from.x; x < to.x; ++x)
                    pixels.push_back(screen->At(x, y));
        return pixels;
    };
    const Spot back = onScreen({ pickerX + 57, layout.height - 98 + 15 });
    const Spot forward = onScreen({ pickerX + 57, layout.height - 98 + 27 });
    const auto title = [&](int row) { return onScreen({ pickerX + 20, windowTop + kPickerPitch * row + 5 }); };
    const std::vector<std::uint32_t> resting = drum();
    ASSERT_FALSE(resting.empty());
    for (const Spot& rest : { back, forward, title(0), title(1), title(2) }) {
        input.MovePointer(rest.x, rest.y);
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_EQ(drum(), resting) << "the drum turned under a resting pointer";
    input.MovePointer(forward.x, forward.y);
    std::this_thread::sleep_for(300ms);
    // The hand moves on at once, as a quick click does, most likely before the program's next
    // pass: the click still counts where it was made. A turn takes a few passes; the drum is read
    // until it shows the next title at the top and again once it has come to rest.
    input.Click();
    input.MovePointer(body.x, body.y);
    std::vector<std::uint32_t> turned = drum();
    for (int i = 0; i < 50 && turned == resting; ++i)
        turned = drum();
    ASSERT_NE(turned, resting) << "the forward arrow did not turn the drum";
    std::this_thread::sleep_for(500ms);
    turned = drum();
    for (const Spot& rest : { forward, back, title(1), title(0) }) {
        input.MovePointer(rest.x, rest.y);
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_EQ(drum(), turned) << "the drum turned on under a resting pointer";
    // The drum opened on OPTIONS; one title on, NEW stands at the top.
    const Spot newFace = title(0);
    input.MovePointer(newFace.x, newFace.y);
    std::this_thread::sleep_for(300ms);
    input.Click();
    input.MovePointer(body.x, body.y);
    // Once the panel shows the face, the picker lights its title.
    std::vector<std::uint32_t> lit = drum();
    for (int i = 0; i < 50 && lit == turned; ++i)
        lit = drum();
    EXPECT_NE(lit, turned) << "the panel did not turn to a face";
    std::this_thread::sleep_for(500ms);
    for (int i = 0; i < 2; ++i) {
        input.MovePointer(aside.x, aside.y);
        std::this_thread::sleep_for(800ms);
        input.Click(3);
    }
    std::this_thread::sleep_for(800ms);
    const Spot floor = onScreen(ButtonCentre({ "FLOOR", 0, 1, 35 }, layout.height));
    input.MovePointer(floor.x - 30, floor.y - 20);
    std::this_thread::sleep_for(100ms);
    input.MovePointer(floor.x, floor.y);
    std::this_thread::sleep_for(300ms);
    const std::size_t before = ReadFile(log).size();
    input.Click();
    std::string said;
    // Generous: a loaded machine under the sanitizers takes seconds for the program's next passes.
    for (int i = 0; i < 400 && said.find("GOT TIP") == std::string::npos; ++i) {
        std::this_thread::sleep_for(50ms);
        said = ReadFile(log).substr(before);
    }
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

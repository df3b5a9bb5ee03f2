// The main object's start-up on the generated artwork, staged into the program's folder as the
// suite's drive holds it, with the fake places of the building.

#include "MainFixture.h"

#include "zolt/shell/ControlPanel.h"
#include "zolt/shell/MainGlobals.h"
#include "zolt/shell/Splash.h"

#include "zolt/world/Config.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/SoundManager.h"
#include "zolt/world/SpritePlayer.h"
#include "zolt/world/User.h"
#include "zolt/world/WorldResources.h"

#include "rtzy/rtzyViewport.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/dsound/DSound.h"

#include <filesystem>
#include <limits>

#ifdef ARTGEN_OUTPUT

namespace zolt::test {
namespace {

// The generated artwork is staged from here into the program folder of each test's machine.
const std::filesystem::path kGeneratedArt = std::filesystem::path(ARTGEN_OUTPUT) / "Zolt";

class MainStartTest : public MainTest {
protected:
    // Each test starts from a copy of the artwork in the program folder, with sound silenced,
    // settings read from that folder and device 0 for both DirectDraw and Direct3D.
    MainStartTest()
    {
        // Sound output goes nowhere during the test; the destructor restores automatic output.
        dsound::SetOutput(dsound::Output::Null);
        m_program = m_machine / "C" / "Program Files" / "Tarvik" / "Zolt";
        // overwrite_existing lets the artwork replace anything the suite drive layout already put
        // in the program folder.
        std::filesystem::copy(kGeneratedArt, m_program,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        zoltAddWorldResources(m_program.string());
        zoltResourcer& resources = TheResourcer();
        resources.ReadSettings();
        // Device 0 for both is the software path the first test expects.
        resources.directDrawDevice = 0;
        resources.direct3DDevice = 0;
        resources.backClip = 60.0f;
        // Each test gets a main object that is not started yet; Start is left to the test.
        m_main = std::make_unique<zoltMain>(m_places, m_host);
    }

    ~MainStartTest() override
    {
        // The main object goes first, before the shared sound manager and resourcer it was using
        // are closed.
        m_main.reset();
        TheSoundManager().Close();
        TheResourcer().Close();
        dsound::SetOutput(dsound::Output::Automatic);
    }

public:
    // The handle is only a nonzero value that no real window has.
    int Start() { return m_main->Start(reinterpret_cast<HWND>(std::uintptr_t(0x1000))); }
    static display::HeadlessBackend& Headless()
    {
        // A reference dynamic_cast throws std::bad_cast if the display backend is not the headless
        // one.
        return dynamic_cast<display::HeadlessBackend&>(display::Get().backend());
    }

    std::filesystem::path m_program;
};

TEST_F(MainStartTest, TheSoftwareDeviceStartsInTheFoyerWithTheSmallViewport)
{
    // The splash counter is shared, so only the steps taken by this start are counted.
    const int stepsBefore = TheSplash().Steps();
    ASSERT_EQ(Start(), kStartOk);
    zoltMain& main = *m_main;
    EXPECT_EQ(TheSplash().Steps() - stepsBefore, zoltMain::kSplashSteps);
    EXPECT_TRUE(main.devices.softwareZBuffer);
    // Viewport size 2 with the software device gives 320x240.
    EXPECT_EQ(main.view.viewportSize, 2);
    EXPECT_EQ(main.view.viewportWidth, 320);
    EXPECT_EQ(main.view.viewportHeight, 240);
    EXPECT_EQ(zoltConfig.CorridorBatchSize(), 1);
    EXPECT_EQ(TheResourcer().viewport, main.devices.viewport.get());
    EXPECT_EQ(TheUser(), main.user.get());
    EXPECT_FALSE(m_places.foyer->hidden);
    EXPECT_TRUE(m_places.lobby->hidden);
    // The start resets the count of open doors, as the fake places' journal records.
    EXPECT_TRUE(m_places.journal.Has("doors.ResetOpenDoorCount"));
    ASSERT_NE(main.controlPanel, nullptr);
    // The panel's delete sequence plays its mascot on the main object's sprite player, whose
    // frame table came from the loaded artwork.
    EXPECT_EQ(main.controlPanel->hooks.spritePlayer, main.spritePlayer.get());
    // The count of frames in the loaded artwork's frame table.
    EXPECT_EQ(main.spritePlayer->frames.size(), 282u);
    // The panel's programs start through the program's launcher.
    ASSERT_TRUE(main.controlPanel->hooks.launch);
    // The panel's launch hook reaches the recording host, which stores the file name.
    EXPECT_TRUE(main.controlPanel->hooks.launch("calc", "", false));
    ASSERT_FALSE(m_host.launches.empty());
    EXPECT_EQ(m_host.launches.back().file, "calc");
    EXPECT_NE(main.overlayState.clock, nullptr);
    EXPECT_NE(main.overlayState.toolTip, nullptr);
    EXPECT_NE(main.overlayState.walkThrough, nullptr);
    EXPECT_TRUE(main.overlayState.skillModeDialogPending); // a first run

    D3DVECTOR at {};
    main.user->GetPosition(&at);
    // The user's starting position in the foyer, checked on x and z.
    EXPECT_FLOAT_EQ(at.x, 24.9375f);
    EXPECT_FLOAT_EQ(at.z, 5.0f);

    const std::string log = LogText();
    for (const char* line : { "\r\n --> rtzyDirectDraw4 object created.", "\r\nSet ZBuffer Mode OK",
             "\r\n --> Cursor initialized.", "\r\n---> Built Elevator Anteroom", "\r\nAbout to render..." })
        EXPECT_NE(log.find(line), std::string::npos) << line;

    // The first pass renders a frame. The first run's tutorial holds the skill-mode dialog back
    // until it is closed.
    m_clock.Advance(zoltMain::kTickInterval);
    // One interval of the fake clock, then one Tick, renders the first frame.
    main.Tick();
    EXPECT_EQ(main.frames.framesRendered, 1);
    zoltControl* tutorial = nullptr;
    // The controls are searched for the tutorial dialog the first run opened.
    for (POSITION position = main.controls.GetHeadPosition(); position;) {
        auto* control = static_cast<zoltControl*>(main.controls.GetNext(position));
        if (control->controlType == kControlTutorialDialog)
            tutorial = control;
    }
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(main.overlayState.skillModeDialogPending);
    // Closing the tutorial by message releases the skill-mode dialog that was held back.
    main.MessagePump(CMDMSG_CLOSE_TUTORIAL, CMDDATA_TUTORIAL_CLOSED, MsgObject(tutorial));
    // At most three passes are allowed for the pending flag to clear.
    for (int pass = 0; pass < 3 && main.overlayState.skillModeDialogPending; ++pass) {
        m_clock.Advance(zoltMain::kTickInterval);
        main.Tick();
    }
    EXPECT_FALSE(main.HasTutorialDialog(false));
    EXPECT_FALSE(main.overlayState.skillModeDialogPending);
    main.Close();
}

TEST_F(MainStartTest, TheAcceleratedDeviceStartsWithTheFullViewportAndTwoSegmentBatches)
{
    // Device 1 picks the accelerated path: no software z-buffer and the viewport as large as the
    // display.
    TheResourcer().direct3DDevice = 1;
    ASSERT_EQ(Start(), kStartOk);
    zoltMain& main = *m_main;
    EXPECT_FALSE(main.devices.softwareZBuffer);
    EXPECT_EQ(main.view.viewportWidth, TheResourcer().displayWidth);
    EXPECT_EQ(main.view.viewportHeight, TheResourcer().displayHeight);
    // The accelerated path loads corridor segments two at a time, against one on the software
    // path.
    EXPECT_EQ(zoltConfig.CorridorBatchSize(), 2);
    m_clock.Advance(zoltMain::kTickInterval);
    main.Tick();
    EXPECT_EQ(main.frames.framesRendered, 1);
    main.Close();
}

// A damaged or foreign "zolt.ini" names devices the machine does not have: the first device is
// taken, as a fresh file says, and said in the log.
TEST_F(MainStartTest, ADeviceNumberTheMachineDoesNotHaveMeansTheFirstDevice)
{
    struct Case {
        const char* what;
        int directDraw;
        int direct3D;
        const char* logLine;
    };
    const Case cases[] = {
        { "no such DirectDraw device", 7, 0, "\r\n --> No DirectDraw Device 7: using device 0." },
        { "no such Direct3D device", 0, 3, "\r\n --> No Direct3DDevice 3: using device 0." },
        { "the settings' defaults, 1 and 2", 1, 2, "\r\n --> No DirectDraw Device 1: using device 0." },
    };
    // Each case reads settings afresh, forces its device numbers, starts, checks that both numbers
    // came back as 0 with the log line, and closes everything so the next case starts clean.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TheResourcer().ReadSettings();
        TheResourcer().directDrawDevice = c.directDraw;
        TheResourcer().direct3DDevice = c.direct3D;
        m_main = std::make_unique<zoltMain>(m_places, m_host);
        EXPECT_EQ(Start(), kStartOk);
        EXPECT_EQ(TheResourcer().directDrawDevice, 0);
        EXPECT_EQ(TheResourcer().direct3DDevice, 0);
        EXPECT_NE(LogText().find(c.logLine), std::string::npos);
        m_main->Close();
        // The main object is dropped before the shared managers close, as in the destructor.
        m_main.reset();
        TheSoundManager().Close();
        TheResourcer().Close();
    }
}

TEST_F(MainStartTest, EachFailingStepGivesItsCode)
{
    struct Case {
        const char* what;
        std::function<void(MainStartTest&)> arrange;
        int code;
        const char* logLine;
    };
    const Case cases[] = {
        { "a display that takes neither the file's mode nor the fresh file's",
            [](MainStartTest&) {
                // A width of 123 makes the file's mode unusable, and 1024x768x32 as the only mode
                // leaves the fresh file's 640x480x16 unusable as well.
                TheResourcer().displayWidth = 123;
                Headless().SetModes({ display::Mode { 1024, 768, 32 } });
            },
            kStartDisplayMode, nullptr },
        { "no artwork", [](MainStartTest& test) { std::filesystem::remove(test.m_program / "Artwork.zybf"); },
            kStartResources, nullptr },
    };
    for (const Case& c : cases) {
        TheResourcer().ReadSettings();
        TheResourcer().directDrawDevice = 0;
        TheResourcer().direct3DDevice = 0;
        c.arrange(*this);
        m_main = std::make_unique<zoltMain>(m_places, m_host);
        EXPECT_EQ(Start(), c.code) << c.what;
        if (c.logLine) {
            EXPECT_NE(LogText().find(c.logLine), std::string::npos) << c.what;
        }
        // Whatever was made goes with the main object.
        m_main.reset();
        TheSoundManager().Close();
        TheResourcer().Close();
        // The display's modes are put back after every case, so the first case's single mode does
        // not carry into the next.
        Headless().SetModes(display::StandardModes(1600, 1200));
    }
}

// A display size or depth no display has (a damaged or hand-edited "zolt.ini") starts in the mode
// a fresh file names, said in the log, instead of ending the start.
TEST_F(MainStartTest, ADisplayModeTheDisplayCannotTakeMeansTheFreshFilesMode)
{
    struct Case {
        int width;
        int height;
        int depth;
        const char* logLine;
    };
    const Case cases[] = {
        { 0, 480, 16, "\r\n --> No display mode 0x480x16: using 640x480x16." },
        { -800, 600, 16, "\r\n --> No display mode -800x600x16: using 640x480x16." },
        { 100000, 100000, 7, "\r\n --> No display mode 100000x100000x7: using 640x480x16." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        TheResourcer().ReadSettings();
        TheResourcer().directDrawDevice = 0;
        TheResourcer().direct3DDevice = 0;
        // Zero, negative and absurdly large sizes with a depth of 7 all fall back to 640x480x16.
        TheResourcer().displayWidth = c.width;
        TheResourcer().displayHeight = c.height;
        TheResourcer().displayBitDepth = c.depth;
        m_main = std::make_unique<zoltMain>(m_places, m_host);
        EXPECT_EQ(Start(), kStartOk);
        EXPECT_EQ(TheResourcer().displayWidth, 640);
        EXPECT_EQ(TheResourcer().displayHeight, 480);
        // The screen rectangle's right edge is the width less one: 640 - 1 = 639.
        EXPECT_EQ(m_main->view.screenRect.right, 639);
        EXPECT_NE(LogText().find(c.logLine), std::string::npos);
        m_main->Close();
        m_main.reset();
        TheSoundManager().Close();
        TheResourcer().Close();
    }
}

// Brightness from "zolt.ini" is held to the levels the Brighter and Darker buttons keep: far below
// them (a negative value) the building would be black and stay so.
TEST_F(MainStartTest, TheStartingBrightnessIsHeldToTheButtonsRange)
{
    struct Case {
        int brightness;
        float level;
        D3DCOLOR colour;
    };
    // Values at 0 and below are raised to 25.5, and 100 and 255 pass through unchanged.
    const Case cases[] = {
        { std::numeric_limits<int>::min(), 25.5f, 0xFF191919 },
        { -5, 25.5f, 0xFF191919 },
        { 0, 25.5f, 0xFF191919 },
        { 100, 100.0f, 0xFF646464 },
        { 255, 255.0f, 0xFFFFFFFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        TheResourcer().ReadSettings();
        TheResourcer().directDrawDevice = 0;
        TheResourcer().direct3DDevice = 0;
        TheResourcer().brightness = c.brightness;
        m_main = std::make_unique<zoltMain>(m_places, m_host);
        ASSERT_EQ(Start(), kStartOk);
        EXPECT_FLOAT_EQ(m_main->view.ambientLevel, c.level);
        ASSERT_NE(m_main->devices.ambientLight, nullptr);
        // Each colour channel carries the whole-number part of the level: 25.5 gives 0x19 (25),
        // 100 gives 0x64 and 255 gives 0xFF, all at full alpha.
        EXPECT_EQ(m_main->devices.ambientLight->GetLight()->GetColor(), c.colour);
        m_main->Close();
        m_main.reset();
        TheSoundManager().Close();
        TheResourcer().Close();
    }
}

} // namespace
} // namespace zolt::test

#endif

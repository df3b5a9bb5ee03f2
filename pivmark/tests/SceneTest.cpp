// The benchmark's scene on the software device, headless, with the generated artwork: the set-up
// on a software and a hardware device, a set-up that fails at each step, and a drawn frame.

#include "PivmarkFixture.h"

#include "pivmark/BenchmarkTestScene.h"

#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyProp.h"

#include "platform/d3drm/D3D.h"
#include "platform/display/Png.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Windows.h"
#include "platform/ui/afx/AfxWin.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// The pixels of a surface as 0xRRGGBB.
std::uint32_t ScenePixel(rtzyDirectDrawSurface4& surface, int x, int y)
{
    // The view carries the surface's format and palette, so a 16-bit or palettised pixel is turned
    // into a COLORREF first.
    const gdi::PixelView view = surface.GetInterface()->View();
    const COLORREF c = gdi::ColorFromPixel(view.format, view.palette, gdi::ReadPixel(view, x, y));
    // A COLORREF keeps red in the low byte and blue in bits 16 to 23; swapping them gives
    // 0xRRGGBB, so 0x00FF9A0F becomes 0x0F9AFF.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

class SceneTest : public PivmarkTest {
protected:
    // The artwork goes into the temporary folder, which the base fixture made current, before the
    // library is made; the set-up log names the model file with no folder.
    SceneTest()
    {
        for (const char* name : { "Artwork_pivmark.zybf", "Artwork_pivmark.idx", "lj1_mockup.model" })
            std::filesystem::copy_file(std::filesystem::path(PIVMARK_ART_DIR) / name, m_folder / name);
        m_library = std::make_unique<rtzyDirectX>();
        m_library->Initialise();
        // A 2 x 2 popup is the only host window; its handle is passed to every SetUp.
        m_window.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 2, 2, nullptr, nullptr);
    }
    ~SceneTest() override
    {
        // The window goes first, while the library still exists; the base destructor then finds
        // this fixture's window already gone.
        m_window.DestroyWindow();
        m_library.reset();
    }

    std::unique_ptr<rtzyDirectX> m_library;
    CWnd m_window;
};

// The software and the hardware set-up both expect exactly this text, so the kind of device leaves
// no trace in it; it begins with the marker each test logs itself.
constexpr const char* kSetUpLines = "\r\nInit"
                                    "\r\n --> rtzyDirectDraw4 object created."
                                    "\r\n --> rtzyDirectDraw2::SetCooperativeLevel passed."
                                    "\r\n --> rtzyDirectDraw2::SetDisplayMode passed."
                                    "\r\n --> rtzyDirect3D2 object created."
                                    "\r\n --> Created Display Buffers okay."
                                    "\r\n --> rtzyDirectDrawSurface4 (Z-Buffer) object created."
                                    "\r\n --> rtzyDirectDrawSurface4 (Z-Buffer) object attached."
                                    "\r\n --> rtzyDirect3DDevice2 object created."
                                    "\r\n --> rtzyDirect3DRMDevice2 object created."
                                    "\r\n --> rtzyDirect3DRMDevice2::SetBufferCount passed."
                                    "\r\nTrying to load model: lj1_mockup.model ...okay."
                                    "\r\n --> LoadingSprite::Create passed.";

TEST_F(SceneTest, SoftwareDeviceKeepsItsDepthBufferInSystemMemory)
{
    BenchmarkTestScene scene(*m_library);
    // Because the test logs the marker itself, comparing the whole log also proves that the set-up
    // wrote nothing before its first step.
    BenchmarkLog("\r\nInit");
    ASSERT_TRUE(scene.SetUp(m_window.GetSafeHwnd(), { 0, 0, 640, 480, 16, false, false }));
    EXPECT_EQ(LogText(), kSetUpLines);
    ASSERT_NE(scene.ZBuffer(), nullptr);
    // The software device's depth buffer must carry DDSCAPS_SYSTEMMEMORY; the hardware test checks
    // for DDSCAPS_VIDEOMEMORY instead.
    EXPECT_NE(scene.ZBuffer()->GetInterface()->Caps() & DDSCAPS_SYSTEMMEMORY, 0u);
    // The box and the room's props, each of the room's with its texture.
    EXPECT_GT(scene.Props().GetCount(), 5);
    // The total equals the prop count only when every prop in the list, the box included, has a
    // texture.
    int textured = 0;
    // GetNext returns the element and moves p on; the walk ends when p becomes null.
    for (POSITION p = scene.Props().GetHeadPosition(); p;)
        textured += static_cast<rtzyProp*>(scene.Props().GetNext(p))->GetTexture() != nullptr;
    EXPECT_EQ(textured, scene.Props().GetCount());
    EXPECT_NE(scene.TheClock(), nullptr);
    // The camera stands in the middle of the room at eye height.
    D3DVECTOR position {};
    scene.Camera()->GetPosition(&position);
    EXPECT_FLOAT_EQ(position.x, 2.0f);
    EXPECT_FLOAT_EQ(position.y, 1.2f);
    EXPECT_FLOAT_EQ(position.z, 2.0f);
    EXPECT_FLOAT_EQ(float(scene.Camera()->MaxSpeed()), 4.470389f);
    scene.RestoreDisplay();
    scene.ReleaseAll();
    // HoldsObjects answering false after RestoreDisplay and ReleaseAll means that nothing the
    // set-up made is still held.
    EXPECT_FALSE(scene.HoldsObjects());
}

TEST_F(SceneTest, HardwareDeviceTakesVideoMemory)
{
    // The library is made anew after the drivers are set, so the instance the scene uses is
    // initialised with the hardware device present; the base destructor clears the drivers again.
    d3drm::SetSimulatedDrivers({ .hardwareDevice = true });
    m_library = std::make_unique<rtzyDirectX>();
    m_library->Initialise();
    BenchmarkTestScene scene(*m_library);
    BenchmarkLog("\r\nInit");
    ASSERT_TRUE(scene.SetUp(m_window.GetSafeHwnd(), { 0, 1, 800, 600, 16, true, true }));
    // The same lines as the software set-up, in the same order.
    EXPECT_EQ(LogText(), kSetUpLines);
    EXPECT_NE(scene.FrontSurface()->GetInterface()->Caps() & DDSCAPS_VIDEOMEMORY, 0u);
    EXPECT_NE(scene.ZBuffer()->GetInterface()->Caps() & DDSCAPS_VIDEOMEMORY, 0u);
    EXPECT_EQ(scene.FrontSurface()->GetWidth(), 800);
}

TEST_F(SceneTest, WithoutDepthFormatsTheTestRunsWithoutDepthBuffer)
{
    // With only stencil formats offered, the set-up goes on without a depth buffer instead of
    // failing.
    d3drm::SetSimulatedDrivers({ .stencilOnlyDepthFormats = true });
    BenchmarkTestScene scene(*m_library);
    ASSERT_TRUE(scene.SetUp(m_window.GetSafeHwnd(), { 0, 0, 640, 480, 16, false, false }));
    EXPECT_EQ(scene.ZBuffer(), nullptr);
    // No line naming the Z-Buffer is written at all, neither its creation nor a failure.
    EXPECT_EQ(LogText().find("Z-Buffer"), std::string::npos);
    // Drawing a frame with no depth buffer must still complete; nothing is checked after it.
    scene.RenderFrame(0.1, { 30.0, 10, 640, 480, 16, false, false });
}

TEST_F(SceneTest, SetUpFailingAtEachStepLogsItAndReleasesWhatItMade)
{
    using Step = BenchmarkTestScene::Step;
    // lastLine is the log's tail once the step has failed. Some steps log their own failure
    // message, while CooperativeLevel, DisplayMode, Direct3D, BufferCount and Camera fail without
    // a line, so the tail is the previous step's success line; CornerSprite ends on the "okay." of
    // the model load.
    const struct {
        Step step;
        const char* lastLine; // empty: no line of its own
    } cases[] = {
        { Step::DirectDraw, "" },
        { Step::CooperativeLevel, "\r\n --> rtzyDirectDraw4 object created." },
        { Step::DisplayMode, "\r\n --> rtzyDirectDraw2::SetCooperativeLevel passed." },
        { Step::Direct3D, "\r\n --> rtzyDirectDraw2::SetDisplayMode passed." },
        { Step::FrontSurface, "\r\nCreateSurface for fullscreen flipping surface failed." },
        { Step::BackBuffer, "\r\nGetAttachedSurface failed to get back buffer." },
        { Step::Scene, "\r\nFailed to create rtzyScene object." },
        { Step::ZBuffer, "\r\nCouldn't create Z-Buffer surface." },
        { Step::AttachZBuffer, "\r\nFailed to attach Z-buffer." },
        { Step::Device, "\r\nFailed to create rtzyDirect3DDevice2 object." },
        { Step::RetainedDevice, "\r\nFailed to create rtzyDirect3DRMDevice2 object." },
        { Step::BufferCount, "\r\n --> rtzyDirect3DRMDevice2 object created." },
        { Step::Camera, "\r\n --> rtzyDirect3DRMDevice2::SetBufferCount passed." },
        { Step::Viewport,
            "\r\nFATAL ERROR: zoltMain::SetViewport - Failed to create rtzyDirect3DRMViewport object." },
        { Step::CornerSprite, "okay." },
        { Step::GaugeSprite, "\r\n --> LoadingSprite::Create passed." },
        { Step::CalendarSprite, "\r\n --> LoadingSprite::Create passed." },
        { Step::Clock, "\r\n --> Clock creation failed!." },
    };
    for (const auto& c : cases) {
        BenchmarkTestScene scene(*m_library);
        // The step to fail is chosen before SetUp, so this run stops exactly there.
        scene.FailStepForTest(c.step);
        BenchmarkLog("\r\nInit");
        EXPECT_FALSE(scene.SetUp(m_window.GetSafeHwnd(), { 0, 0, 640, 480, 16, false, false }));
        const std::string log = LogText();
        const std::string expected = *c.lastLine ? c.lastLine : "\r\nInit";
        // Without this check a log shorter than expected would make the start position passed to
        // substr wrap around, and substr would throw.
        ASSERT_GE(log.size(), expected.size());
        EXPECT_EQ(log.substr(log.size() - expected.size()), expected) << int(c.step);
        scene.RestoreDisplay();
        scene.ReleaseAll();
        // Whichever step failed, the two release calls leave nothing held.
        EXPECT_FALSE(scene.HoldsObjects()) << int(c.step);
        scene.ReleaseAll(); // twice is harmless
    }
}

TEST_F(SceneTest, FrameShowsRoomGaugeCaptionsAndClock)
{
    BenchmarkTestScene scene(*m_library);
    ASSERT_TRUE(scene.SetUp(m_window.GetSafeHwnd(), { 0, 0, 640, 480, 16, true, false }));
    // The frame lands on the front surface after the flip.
    scene.RenderFrame(0.0, { 33.3, 10, 640, 480, 16, true, true });
    rtzyDirectDrawSurface4& front = *scene.FrontSurface();
    // With PIVMARK_PICTURES set, the frame is saved as a PNG; rows run outermost, so colours is
    // filled row by row at 640 x 480, as WritePng receives it.
    if (const char* folder = std::getenv("PIVMARK_PICTURES")) {
        std::vector<std::uint32_t> colours;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                colours.push_back(ScenePixel(front, x, y));
        display::WritePng(std::string(folder) + "/benchmark_frame.png", colours.data(), 640, 480);
    }
    // Counts the pixels in [x0, x1) x [y0, y1) whose squared RGB distance to colour is under 576;
    // 0x1090F0 against 0x0F9AFF gives 1 + 100 + 225 = 326, so it counts.
    auto countNear = [&](int x0, int y0, int x1, int y1, std::uint32_t colour) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = ScenePixel(front, x, y);
                const int dr = int(p >> 16) - int(colour >> 16);
                const int dg = int((p >> 8) & 0xFF) - int((colour >> 8) & 0xFF);
                const int db = int(p & 0xFF) - int(colour & 0xFF);
                n += dr * dr + dg * dg + db * db < 24 * 24;
            }
        return n;
    };
    // The captions in blue at the top, centred; the rate in yellow above the gauge; the clock's
    // green text in the bottom right corner.
    EXPECT_GT(countNear(120, 0, 520, 14, 0x0F9AFF), 40);
    EXPECT_GT(countNear(120, 12, 520, 26, 0x0F9AFF), 40);
    EXPECT_GT(countNear(0, 6, 120, 22, 0xE1D91F), 10);
    EXPECT_GT(countNear(320, 400, 640, 480, 0x00FF00), 20);
    // The room fills the middle: not black.
    int lit = 0;
    // Every tenth pixel is sampled: 24 columns by 18 rows, 432 samples, so more than 400 allows
    // fewer than 32 black ones.
    for (int y = 150; y < 330; y += 10)
        for (int x = 200; x < 440; x += 10)
            lit += ScenePixel(front, x, y) != 0;
    EXPECT_GT(lit, 400);
}

} // namespace

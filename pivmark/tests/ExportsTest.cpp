// The library's calls as the settings program makes them, on the software device of the headless
// display with the generated artwork: an automatic run and a single run stopped by a key.

#include "PivmarkFixture.h"

#include "pivmark/BenchmarkWnd.h"
#include "pivmark/ClockText.h"
#include "pivmark/Pivmark.h"

#include "rtzy/rtzyDirectX.h"

#include "platform/display/Headless.h"
#include "platform/display/VirtualKeys.h"

#include <filesystem>

namespace {

class ExportsTest : public PivmarkTest {
protected:
    ExportsTest()
    {
        for (const char* name : { "Artwork_pivmark.zybf", "Artwork_pivmark.idx", "lj1_mockup.model" })
            std::filesystem::copy_file(std::filesystem::path(PIVMARK_ART_DIR) / name, m_folder / name);
        // Two modes keep the run short: one test per mode and filter setting.
        m_headless->SetModes({ { 640, 480, 16 }, { 800, 600, 16 }, { 1024, 768, 16 } });
        m_library = std::make_unique<rtzyDirectX>();
    }
    ~ExportsTest() override
    {
        CleanUp();
        m_library.reset();
    }

    // Idle calls 100 ms apart until the library answers true.
    int IdleUntilDone(int limit)
    {
        for (int step = 1; step <= limit; ++step) {
            m_now += 100;
            if (Idle())
                return step;
        }
        return -1;
    }

    std::unique_ptr<rtzyDirectX> m_library;
};

TEST_F(ExportsTest, AutomaticRunOverTheSoftwareAndTheAcceleratedDevice)
{
    ASSERT_NE(InitialisePivmark(), nullptr);
    Start();
    const int steps = IdleUntilDone(2000);
    ASSERT_GT(steps, 0);
    int dd = -1, d3d = -1, width = 0, height = 0, bpp = 0;
    bool bilinear = false, hardware = true;
    double fps = 0;
    ASSERT_TRUE(GetConfiguration(dd, d3d, width, height, bpp, bilinear, hardware, fps));
    // Eight tests at ten frames per second: none reaches 20, the later of equal rates wins, the
    // accelerated device's 800 x 600 with bilinear filtering.
    EXPECT_EQ(dd, 0);
    EXPECT_EQ(d3d, 1);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(bpp, 16);
    EXPECT_TRUE(bilinear);
    EXPECT_TRUE(hardware);
    EXPECT_NEAR(fps, 10.0, 0.2);
    const std::string log = LogText();
    for (const char* line : { "\r\nMode = 0, 0", "\r\nDD=0, D3D=0, width=800, Hardware=0, bpp=16, Bi-Linear=1",
             "\r\nDD=0, D3D=1, width=800, Hardware=1, bpp=16, Bi-Linear=1", "\r\nInitialising 0 0 640x480",
             "\r\nInitialising 0 1 800x600", " --> LoadingSprite::Create passed." })
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(ExportsTest, SingleRunStopsAtAKey)
{
    ASSERT_NE(InitialisePivmark(), nullptr);
    Start(0, 0, 640, 480, 16, false);
    for (int i = 0; i < 40; ++i) {
        m_now += 50;
        ASSERT_FALSE(Idle());
    }
    m_headless->KeyDown(VK_ESCAPE);
    Pump();
    EXPECT_GT(IdleUntilDone(3), 0);
    int dd = -1, d3d = -1, width = 0, height = 0, bpp = 0;
    bool bilinear = true, hardware = true;
    double fps = 0;
    ASSERT_TRUE(GetConfiguration(dd, d3d, width, height, bpp, bilinear, hardware, fps));
    EXPECT_EQ(width, 640);
    EXPECT_FALSE(bilinear);
    EXPECT_GT(fps, 0.0);
}

TEST_F(ExportsTest, CallsWithoutAnObjectAnswerNothing)
{
    Start();
    EXPECT_TRUE(Idle());
    int n = 7;
    bool b = true;
    double fps = 3;
    EXPECT_FALSE(GetConfiguration(n, n, n, n, n, b, b, fps));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(fps, 3);
    // A second initialise replaces the first, giving its display back.
    ASSERT_NE(InitialisePivmark(), nullptr);
    Start(0, 0, 640, 480, 16, true);
    Idle();
    CBenchmarkWnd* second = InitialisePivmark();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsDone());
}

TEST(ClockText, HourWithoutLeadingZero)
{
    const struct {
        SYSTEMTIME time;
        const char* text;
    } cases[] = {
        { { 2026, 12, 2, 15, 14, 5, 0, 0 }, "Tue, Dec 15, 2026 : 2:05 PM" },
        { { 1999, 1, 5, 1, 0, 0, 0, 0 }, "Fri, Jan 01, 1999 : 12:00 AM" },
        { { 2000, 2, 2, 29, 12, 59, 0, 0 }, "Tue, Feb 29, 2000 : 12:59 PM" },
        { { 2001, 9, 0, 9, 9, 30, 0, 0 }, "Sun, Sep 09, 2001 : 9:30 AM" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClockText(c.time), c.text);
}

} // namespace

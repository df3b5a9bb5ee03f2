/*
 * Checks the start-up splash and the display warnings it can raise. DisplayWarnings turns the
 * screen's colour depth, size and horizontal pixels per inch into an ordered list of warnings,
 * each with a caption and text. The splash fixture puts a headless screen carrying the explorer's
 * resources in place before each test and clears those resources afterwards. A splash made by
 * CreateAndShow passes any warnings to a callback, moves its progress bar through Advance, draws a
 * version line near its bottom left, and must take Advance calls quietly once Close has destroyed
 * it.
 */
#include "korrel/app/SplashDialog.h"
#include "HeadlessExplorer.h"

#include "suite/resources/ResourceScript.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

TEST(DisplayWarnings, EachSettingThatMakesTheExplorerHardToUseEarnsItsWarningInOrder)
{
    struct Case {
        korrel::ScreenFacts screen;
        std::vector<std::string> captions;
    };
    // The thresholds these cases probe are at least 16 bits per pixel, 800 by 600 pixels and 96
    // pixels per inch. One pixel short in either direction earns the screen-size warning, and the
    // last case shows the order: colour, size, then fonts.
    const Case cases[] = {
        { { 16, 800, 600, 96 }, {} },
        { { 32, 1024, 768, 96 }, {} },
        { { 8, 800, 600, 96 }, { "Color-Palette warning" } },
        { { 16, 799, 600, 96 }, { "Screen Size Warning" } },
        { { 16, 800, 599, 96 }, { "Screen Size Warning" } },
        { { 16, 800, 600, 120 }, { "Large Fonts" } },
        { { 8, 640, 480, 120 }, { "Color-Palette warning", "Screen Size Warning", "Large Fonts" } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> captions;
        for (const auto& warning : korrel::DisplayWarnings(c.screen))
            captions.push_back(warning.caption);
        EXPECT_EQ(captions, c.captions) << c.screen.bitsPerPixel << " " << c.screen.width << "x" << c.screen.height
                                        << " " << c.screen.pixelsPerInchX;
    }
    const auto all = korrel::DisplayWarnings({ 8, 640, 480, 120 });
    // The screen-size text quotes the actual width and height.
    EXPECT_TRUE(std::string(all[1].text).starts_with("Your windows display is currently set to 640x480 pixels."));
    EXPECT_TRUE(std::string(all[0].text).ends_with("(This will usually only happen with very old monitors). "));
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test needs the headless screen with the explorer's resources, since the splash is
        // built from them.
        ASSERT_TRUE(korrel::test::UseHeadlessScreenWithExplorerResources());
    }
    void TearDown() override { ui::ClearResources(); }
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
};

TEST_F(SplashTest, TheBarAdvancesFromAnyThreadAndNothingHappensOnceItHasGone)
{
    std::vector<std::string> warned;
    korrel::SplashDialog splash;
    ASSERT_TRUE(splash.CreateAndShow([&](const korrel::DisplayWarning& warning) { warned.push_back(warning.caption); }));
    EXPECT_TRUE(warned.empty()) << "the headless screen is 32 bits, large and of normal fonts";
    CWnd* bar = splash.GetDlgItem(korrel::kSplashProgressControl);
    ASSERT_NE(bar, nullptr);
    // With FALSE in wParam, PBM_GETRANGE returns the upper limit of the range.
    EXPECT_EQ(bar->SendMessage(PBM_GETRANGE, FALSE), korrel::kSplashProgressSteps);

    splash.Advance(1);
    // The second Advance comes from another thread, and only after Pump does the bar show the sum,
    // 1 + 2 = 3.
    std::thread([&] { splash.Advance(2); }).join();
    Pump();
    EXPECT_EQ(bar->SendMessage(PBM_GETPOS), 3);

    UpdateWindow(splash.m_hWnd);
    const auto picture = ui::CaptureWindow(splash.m_hWnd);
    if (const char* shots = std::getenv("TARVIK_UI_SHOTS"))
        ui::SaveWindowPng(splash.m_hWnd, std::string(shots) + "/splash.png");
    RECT client {};
    GetClientRect(splash.m_hWnd, &client);
    // The version line: white letters 18 pixels above the client area's bottom, 5 from its left.
    POINT origin { 0, 0 };
    ClientToScreen(splash.m_hWnd, &origin);
    RECT frame {};
    GetWindowRect(splash.m_hWnd, &frame);
    // The capture covers the whole window, frame included, so client coordinates are shifted by
    // the client origin's offset from the window's corner.
    const int left = origin.x - frame.left + korrel::kSplashVersionLeft;
    const int top = origin.y - frame.top + client.bottom - korrel::kSplashVersionRise;
    int white = 0;
    // Counts pure-white pixels in an 80-by-14 box where the version text should be drawn.
    for (int y = top; y < top + 14; ++y)
        for (int x = left; x < left + 80; ++x)
            white += (picture.At(x, y) & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
    EXPECT_GT(white, 20);

    splash.Close();
    // Closing destroys the bar, so the later Advance and Pump have no window left to update and
    // must pass quietly.
    EXPECT_FALSE(IsWindow(bar->m_hWnd));
    splash.Advance(13);
    Pump();
}

} // namespace

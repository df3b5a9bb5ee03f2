// Small controls: the bitmap button with one of its four pictures for each state (drawn through
// the owner-draw message its parent reflects to it), the animation that opens nothing, and a
// progress range beyond 65,535.

#include "UiFixture.h"

#include "platform/ui/Look.h"
#include "platform/ui/Paint.h"
#include "platform/ui/afx/AfxCmn.h"
#include "platform/ui/afx/AfxControls.h"

#include <string>

namespace ui::test {
namespace {

// Builds windows inside a frame of class "Recorder", captures them to pixels, and reads back
// colours and control state. The bitmap buttons get four face pictures from FacePicture, each
// kButtonWidth x kButtonHeight, and SizeToContent is expected to give each button that width. The
// animation and progress tests check return values and pixels. The last test sends progress
// messages and reads the update region to see whether a redraw was queued.
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;

// A picture of the button's face in one colour with a word on it.
HBITMAP FacePicture(COLORREF colour, const char* word)
{
    // A 32-bit bitmap with no initial bits; the fill below gives every pixel its colour.
    HBITMAP bitmap = CreateBitmap(kButtonWidth, kButtonHeight, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all { 0, 0, kButtonWidth, kButtonHeight };
    FillSolid(dc, all, colour);
    DrawTextIn(dc, word, all, DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(255, 255, 255), DialogFont());
    // The old object goes back into the DC before the DC is deleted, so the bitmap is no longer
    // selected when it is returned.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

using SmallControlsTest = UiTest;

TEST_F(SmallControlsTest, EachStateShowsItsPicture)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Recorder", "Buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 330, 90, nullptr, nullptr));
    const COLORREF up = RGB(0, 96, 0);
    const COLORREF down = RGB(0, 0, 160);
    const COLORREF focus = RGB(160, 0, 0);
    const COLORREF disabled = RGB(96, 96, 96);
    CBitmapButton buttons[4];
    for (int i = 0; i < 4; ++i) {
        // The buttons start 10 x 10 and 76 pixels apart; SizeToContent widens each to 64, leaving
        // a 12-pixel gap between them.
        ASSERT_TRUE(buttons[i].Create("", WS_VISIBLE | BS_OWNERDRAW, RECT { 10 + i * 76, 10, 10 + i * 76 + 10, 20 }, &frame,
            static_cast<UINT>(100 + i)));
        buttons[i].LoadBitmaps(FacePicture(up, "Up"), FacePicture(down, "Down"), FacePicture(focus, "Focus"),
            FacePicture(disabled, "Off"));
        buttons[i].SizeToContent();
    }
    // Each index gets one state to match expected[i]: 0 stays up, 1 is pressed, 2 has the focus,
    // and 3 is disabled.
    buttons[1].SetState(TRUE);
    buttons[2].SetFocus();
    buttons[3].EnableWindow(FALSE);
    const WindowPicture picture = CaptureWindow(frame.m_hWnd);
    // The screenshot is saved only when the environment variable names a folder.
    if (const char* folder = std::getenv("TARVIK_UI_SHOTS"))
        SaveWindowPng(frame.m_hWnd, std::string(folder) + "/bitmap-button.png");
    RECT window;
    frame.GetWindowRect(&window);
    const COLORREF expected[4] = { up, down, focus, disabled };
    for (int i = 0; i < 4; ++i) {
        RECT r;
        buttons[i].GetWindowRect(&r);
        EXPECT_EQ(r.right - r.left, kButtonWidth);
        const std::uint32_t pixel = picture.At(r.left - window.left + 2, r.top - window.top + 2) & 0xFFFFFF;
        const COLORREF c = expected[i];
        // The picture holds 0xRRGGBB while COLORREF holds 0x00BBGGRR, so the expected value is
        // rebuilt with red in the high byte. For example, RGB(0, 0, 160) becomes 0x0000A0.
        EXPECT_EQ(pixel, (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c)) << i;
    }
    frame.DestroyWindow();
}

TEST_F(SmallControlsTest, AnAnimationOpenedOnNothingDrawsNothingAndAProgressRangeGoesPast65535)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Recorder", "Scan", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120, nullptr, nullptr));
    CAnimateCtrl animation;
    ASSERT_TRUE(animation.Create(WS_VISIBLE | ACS_CENTER, RECT { 10, 10, 90, 60 }, &frame, 1));
    // With no file opened, opening and playing fail, while stopping and closing still report
    // success.
    EXPECT_FALSE(animation.Open("search.avi"));
    EXPECT_FALSE(animation.Play(0, 0xFFFF, 1));
    EXPECT_TRUE(animation.Stop());
    EXPECT_TRUE(animation.Close());
    const WindowPicture picture = CaptureWindow(frame.m_hWnd);
    RECT window;
    frame.GetWindowRect(&window);
    RECT r;
    animation.GetWindowRect(&r);
    // The frame's face shows where the animation stands.
    EXPECT_EQ(picture.At(r.left - window.left + 20, r.top - window.top + 20) & 0xFFFFFF, 0xC0C0C0u);
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, RECT { 10, 70, 180, 85 }, &frame, 2));
    // 200000 does not fit in 16 bits, so the 32-bit range call is needed for both the position and
    // the high end to come back whole.
    progress.SetRange32(0, 200000);
    progress.SetPos(150000);
    EXPECT_EQ(progress.GetPos(), 150000);
    int low = 0;
    int high = 0;
    progress.GetRange(low, high);
    EXPECT_EQ(high, 200000);
    frame.DestroyWindow();
}

// A program that sets a progress bar's range and position on every update (the explorer does, ten
// times a second) has it drawn again only when either changes.
TEST_F(SmallControlsTest, AProgressBarSetToWhatItShowsIsNotDrawnAgain)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Recorder", "Progress", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 60, nullptr, nullptr));
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, RECT { 10, 10, 180, 25 }, &frame, 2));
    progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 10));
    progress.SendMessage(PBM_SETPOS, 4, 0);
    // Both windows are updated so the progress bar starts with no update region, and any region
    // found later comes from the step alone.
    UpdateWindow(frame.m_hWnd);
    UpdateWindow(progress.m_hWnd);
    RECT dirty {};
    ASSERT_FALSE(GetUpdateRect(progress.m_hWnd, &dirty, FALSE));
    struct Step {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool drawn;
    };
    const Step steps[] = {
        { "the same range", PBM_SETRANGE, 0, MAKELPARAM(0, 10), false },
        { "the same position", PBM_SETPOS, 4, 0, false },
        { "the same range, 32 bits", PBM_SETRANGE32, 0, 10, false },
        { "another range", PBM_SETRANGE, 0, MAKELPARAM(0, 20), true },
        { "another position", PBM_SETPOS, 5, 0, true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        progress.SendMessage(step.message, step.wParam, step.lParam);
        // GetUpdateRect with FALSE only reports whether a region is pending; that is what "drawn"
        // means here.
        EXPECT_EQ(GetUpdateRect(progress.m_hWnd, &dirty, FALSE) != FALSE, step.drawn);
        // Updating clears the region, so each step is judged on its own.
        UpdateWindow(progress.m_hWnd);
    }
    frame.DestroyWindow();
}

} // namespace
} // namespace ui::test

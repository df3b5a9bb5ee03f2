/*
 * Tests the scrolling message dialog in three ways: the DPI-scaled sizes of its layout, the
 * arithmetic that turns a scroll request into a position, and the real dialog on the headless
 * display. The fixture registers the two templates below, 288 for the dialog and 289 a child
 * template of 195 by 235. Each dialog test's modal responder inspects the windows while DoModal
 * runs, then ends it with IDOK. The last test measures how DrawTextInFont treats an ampersand.
 */
#include "suite/dialogs/ScrollingMessageDialog.h"
#include "suite/drawing/DrawTextInFont.h"
#include "suite/resources/ResourceScript.h"

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/display/Headless.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

constexpr const char* kScrollingTemplates = R"(288 DIALOGEX 0, 0, 200, 260
STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU
CAPTION "Dialog"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "OK", 1, "Button", BS_DEFPUSHBUTTON|WS_TABSTOP, 75, 240, 50, 14
END

289 DIALOGEX 0, 0, 195, 235
STYLE WS_CHILD
FONT 8, "MS Sans Serif"
BEGIN
END
)";

TEST(ScrollingMessage, LengthsGrowWithTheScreensPixelsPerInch)
{
    struct Case {
        int dpi;
        SIZE panel;
        int column;
        SIZE pane;
    };
    // Sizes scale by dpi/96 and drop any fraction: at 120 the panel's 195 by 235 becomes 243 by
    // 293 (from 243.75 and 293.75), the column's 170 becomes 212 and the pane's 200 by 900 becomes
    // 250 by 1125, while the left margin stays 5.
    for (const Case c : { Case { 96, { 195, 235 }, 170, { 200, 900 } }, Case { 120, { 243, 293 }, 212, { 250, 1125 } } }) {
        const suite::ScrollingMessageLayout layout(c.dpi);
        EXPECT_EQ(layout.Panel().cx, c.panel.cx) << c.dpi;
        EXPECT_EQ(layout.Panel().cy, c.panel.cy) << c.dpi;
        EXPECT_EQ(layout.PaneText().left, 5);
        EXPECT_EQ(layout.PaneText().right, c.column) << c.dpi;
        EXPECT_EQ(layout.PanelText().right, c.column) << c.dpi;
        EXPECT_EQ(layout.Pane().cx, c.pane.cx) << c.dpi;
        EXPECT_EQ(layout.Pane().cy, c.pane.cy) << c.dpi;
    }
}

TEST(ScrollingMessage, ScrollRequestsMoveByLinesPagesAndTheThumbWithinTheRange)
{
    struct Case {
        UINT code;
        int position;
        int thumb;
        int expected;
    };
    const int limit = 400;
    // A line moves 10 and a page 50, both held between 0 and the limit (130 - 50 = 80, 380 + 50 is
    // held to 400). Both thumb codes take the thumb value, and top, bottom and end-scroll leave
    // the position as it was.
    const Case cases[] = {
        { SB_LINEUP, 25, 0, 15 },
        { SB_LINEUP, 5, 0, 0 },
        { SB_LINEDOWN, 25, 0, 35 },
        { SB_LINEDOWN, limit, 0, limit },
        { SB_PAGEUP, 30, 0, 0 },
        { SB_PAGEUP, 130, 0, 80 },
        { SB_PAGEDOWN, 380, 0, limit },
        { SB_THUMBTRACK, 10, 222, 222 },
        { SB_THUMBPOSITION, 10, 333, 333 },
        { SB_TOP, 90, 0, 90 },
        { SB_BOTTOM, 90, 0, 90 },
        { SB_ENDSCROLL, 90, 0, 90 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(suite::ScrolledPosition(c.code, c.position, c.thumb, limit), c.expected) << c.code << " at " << c.position;
}

class ScrollingMessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The headless display and the cleared resources make each test start with only these two
        // templates registered.
        setenv("TARVIK_DISPLAY", "headless", 1);
        display::Install(std::make_unique<display::HeadlessBackend>());
        ui::ClearResources();
        const auto script = suite::ParseResourceScript(kScrollingTemplates);
        ASSERT_TRUE(script.has_value());
        for (const auto& dialog : script->dialogs)
            ui::AddDialog(dialog);
    }
    void TearDown() override
    {
        // Dropping the responder keeps a later DoModal from calling a lambda that captured this
        // test's locals.
        ui::SetModalResponder(nullptr);
        ui::ClearResources();
    }
};

// The pane's top in the panel's client coordinates: it moves up by the scroll position, so
// scrolling to 30 puts it at -30.
int PaneTop(suite::ScrollingMessagePanel& panel)
{
    RECT pane {};
    GetWindowRect(panel.Pane().m_hWnd, &pane);
    POINT origin { pane.left, pane.top };
    ScreenToClient(panel.m_hWnd, &origin);
    return origin.y;
}

TEST_F(ScrollingMessageDialogTest, ALongTextScrollsInItsPanelAndAShortOneDoesNot)
{
    std::string longText;
    // Sixty copies of one sentence wrap to text far taller than the panel.
    for (int i = 0; i < 60; ++i)
        longText += "Your windows display is currently set to the 'Large Fonts' setting. ";
    suite::ScrollingMessageDialog dialog;
    dialog.SetMessage(longText.c_str(), "Large Fonts");
    int limit = 0;
    // Runs while the dialog is modal; request.window is the dialog, whose caption is the second
    // SetMessage argument.
    ui::SetModalResponder([&](const ui::ModalRequest& request) -> std::optional<int> {
        char caption[64] {};
        GetWindowTextA(request.window, caption, sizeof caption);
        EXPECT_STREQ(caption, "Large Fonts");
        auto& panel = dialog.Panel();
        RECT size {};
        GetWindowRect(panel.m_hWnd, &size);
        EXPECT_EQ(size.right - size.left, 195);
        EXPECT_EQ(size.bottom - size.top, 235);
        const RECT& text = panel.Pane().TextRect();
        EXPECT_EQ(text.left, 5);
        EXPECT_LE(text.right, 170);
        EXPECT_GT(text.bottom, 600) << "the wrapped text is far taller than the panel";
        int minimum = 0;
        GetScrollRange(panel.m_hWnd, SB_VERT, &minimum, &limit);
        EXPECT_GT(limit, 0);

        // Three line-downs of 10 each give 30, and the pane moves up by the same 30.
        for (int i = 0; i < 3; ++i)
            panel.SendMessage(WM_VSCROLL, SB_LINEDOWN);
        EXPECT_EQ(GetScrollPos(panel.m_hWnd, SB_VERT), 30);
        EXPECT_EQ(PaneTop(panel), -30);
        panel.SendMessage(WM_VSCROLL, SB_PAGEUP);
        EXPECT_EQ(GetScrollPos(panel.m_hWnd, SB_VERT), 0);
        EXPECT_EQ(PaneTop(panel), 0);
        // MAKEWPARAM puts the code in the low word and the thumb position in the high word.
        panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, limit));
        panel.SendMessage(WM_VSCROLL, SB_LINEDOWN);
        EXPECT_EQ(GetScrollPos(panel.m_hWnd, SB_VERT), limit);
        EXPECT_EQ(PaneTop(panel), -limit) << "a line down at the limit leaves the text where it is";
        // Only when TARVIK_UI_SHOTS names a folder: scroll back to the top and save a picture of
        // the dialog there.
        if (const char* shots = std::getenv("TARVIK_UI_SHOTS")) {
            panel.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0));
            UpdateWindow(request.window);
            ui::SaveWindowPng(request.window, std::string(shots) + "/scrolling-message.png");
        }
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);

    suite::ScrollingMessageDialog shortOne;
    shortOne.SetMessage("Short.", "Short");
    ui::SetModalResponder([&](const ui::ModalRequest&) -> std::optional<int> {
        int minimum = 0;
        int maximum = 0;
        GetScrollRange(shortOne.Panel().m_hWnd, SB_VERT, &minimum, &maximum);
        // A short text leaves no range to scroll through.
        EXPECT_LE(maximum, 0);
        return IDOK;
    });
    EXPECT_EQ(shortOne.DoModal(), IDOK);
}

} // namespace

namespace {

// The shared painter draws every "&" as itself: a name holding one is shown whole, with no
// letter after it taken for a mnemonic (which would drop the "&" and make "&&" one).
TEST(DrawTextInFont, AnAmpersandIsDrawnAsItself)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // DT_CALCRECT only measures, and rect.right comes back as the single line's width.
    auto width = [dc](const char* text) {
        RECT rect { 0, 0, 1000, 100 };
        DrawTextInFont(nullptr, dc, 10, 0, 0, text, &rect, DT_CALCRECT | DT_SINGLELINE);
        return rect.right;
    };
    const std::pair<const char*, const char*> cases[] = {
        { "spaces & quotes.txt", "spaces  quotes.txt" }, // in the middle
        { "ends with&", "ends with" }, // at the end
        { "R&&D.txt", "R&D.txt" }, // doubled: both shown
        { "&first.txt", "first.txt" }, // at the start
    };
    // Each text with the ampersand must come out wider than the same text without it, so the &
    // took up room.
    for (auto [withAmpersand, without] : cases)
        EXPECT_GT(width(withAmpersand), width(without)) << withAmpersand;
    DeleteDC(dc);
}

} // namespace

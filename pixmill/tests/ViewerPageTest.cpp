// The page search and capture the preview generator adds to the viewer host, on a window of the
// headless display: a black border found on the middle column and row (mirrored at the bottom and
// right), the whole client area kept where none is drawn, and a capture of exactly the asked part.
#include "fslib/preview/QuickViewHost.h"

#include "platform/gdi/Gdi.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Windows.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class ViewerPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TARVIK_DISPLAY", "headless", 1);
        m_window = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
            nullptr);
        ASSERT_NE(m_window, nullptr);
        Fill(RECT { 0, 0, 200, 100 }, RGB(128, 128, 128));
    }
    void TearDown() override { DestroyWindow(m_window); }

    void Fill(RECT rect, COLORREF colour)
    {
        HDC dc = GetDC(m_window);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        ReleaseDC(m_window, dc);
    }

    HWND m_window = nullptr;
};

TEST_F(ViewerPageTest, TheBorderIsFoundAndMirroredOrTheClientAreaKept)
{
    QuickViewHost host;
    RECT page {};
    EXPECT_EQ(host.FindPageRect(page), 1); // no window yet
    host.SetWindowOnce(m_window);
    host.SetWindowOnce(nullptr); // the first window stays
    EXPECT_EQ(host.GetHostWindow(), m_window);

    ASSERT_EQ(host.FindPageRect(page), 0);
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 0);
    EXPECT_EQ(page.right, 200);
    EXPECT_EQ(page.bottom, 100);

    // A page from (8, 6) with its black line, white inside.
    Fill(RECT { 8, 6, 192, 94 }, RGB(0, 0, 0));
    Fill(RECT { 9, 7, 191, 93 }, RGB(255, 255, 255));
    ASSERT_EQ(host.FindPageRect(page), 0);
    EXPECT_EQ(page.left, 8 + 3);
    EXPECT_EQ(page.top, 6 + 2);
    EXPECT_EQ(page.right, 200 - 8);
    EXPECT_EQ(page.bottom, 100 - 6);

    HBITMAP capture = nullptr;
    RECT const part { 20, 10, 60, 30 };
    ASSERT_EQ(host.CaptureToBitmap(capture, &part), 0);
    BITMAP info {};
    GetObject(capture, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 40);
    EXPECT_EQ(info.bmHeight, 20);
    EXPECT_EQ(QuickViewHost::FreeCapture(capture), 0);

    RECT const empty { 30, 30, 30, 40 };
    EXPECT_EQ(host.CaptureToBitmap(capture, &empty), 1);
    EXPECT_EQ(capture, nullptr);
    host.ForgetWindow(m_window);
    EXPECT_EQ(host.GetHostWindow(), nullptr);
}

} // namespace

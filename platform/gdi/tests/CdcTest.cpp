/*
 * Tests the MFC-style wrappers. It checks a CDC that attaches a raw context and detaches it
 * without deleting it, and SelectObject handing back the wrapper of the font it replaced.
 */
#include "platform/gdi/Cdc.h"
#include "platform/gdi/FontFace.h"

#include <gtest/gtest.h>

namespace {

TEST(Cdc, AttachedContextDrawsAndDetachesWithoutDeleting)
{
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&memory, 4, 4)); // monochrome, like its context
    BITMAP bm {};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);

    HBITMAP colour = gdi::CreateBitmapOfFormat(8, 8, gdi::PixelFormat::Rgb565(), true, false);
    CDC* wrapper = new CDC();
    HDC raw = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(raw, colour);
    wrapper->Attach(raw);
    wrapper->FillSolidRect(0, 0, 8, 8, RGB(255, 0, 0));
    EXPECT_EQ(wrapper->GetPixel(3, 3), RGB(255, 0, 0));
    // Detach returns the handle and ownership, so deleting the wrapper leaves the context alive;
    // it is freed by hand below.
    EXPECT_EQ(wrapper->Detach(), raw);
    delete wrapper;
    EXPECT_EQ(GetPixel(raw, 0, 0), RGB(255, 0, 0)); // the context is still alive
    SelectObject(raw, old);
    DeleteDC(raw);
    DeleteObject(colour);
}

TEST(Cdc, SelectObjectHandsBackTheWrapperOfThePreviousObject)
{
    if (gdi::FontFileFor("Arial", false, false).empty())
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont tiny, bold;
    // CreatePointFont takes tenths of a point, so 80 is 8 points, and 8 × 96 / 72 ≈ 10.67 rounds
    // to the 11 checked below.
    ASSERT_TRUE(tiny.CreatePointFont(80, "Arial"));
    ASSERT_TRUE(bold.CreateFont(14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    CFont* first = dc.SelectObject(&tiny);
    ASSERT_NE(first, nullptr); // the stock font, through a temporary wrapper
    EXPECT_EQ(dc.SelectObject(&bold), &tiny);
    TEXTMETRIC tm {};
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 14);
    dc.SelectObject(&tiny);
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11); // 8 points at 96 dots per inch
    EXPECT_GT(dc.GetTextExtent("Hello").cx, 0);
    // The fonts are destroyed before dc, so the original font goes back first and neither wrapper
    // is still selected when it is destroyed.
    dc.SelectObject(first);
}

} // namespace

/*
 * Tests blits, raster operations, stretching, clipping and simple shapes on memory contexts backed
 * by DIB sections. Each test builds Canvas objects, draws with SetPixel, FillRect or a blit, and
 * reads the result back with GetPixel. Canvas reselects its old bitmap and frees its section and
 * context in its destructor, so a canvas must outlive every call made on its dc.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace {

// A memory context with its own 32-bit bitmap, released at the end of the test.
struct Canvas {
    Canvas(int w, int h, int bits = 32)
    {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info {};
        // The negative height makes the section top-down, so stored row 0 is y = 0; no pointer to
        // the bits is asked for, because the tests read pixels through GetPixel.
        info.bmiHeader = { sizeof(BITMAPINFOHEADER), w, -h, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0, 0 };
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        // The previous bitmap is kept so the destructor can put it back before deleting the
        // section.
        old = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Fill(COLORREF color)
    {
        HBRUSH brush = CreateSolidBrush(color);
        // This rectangle is larger than any canvas; drawing is cut to the bitmap and to the
        // current clip, so this fills whatever is visible.
        RECT r { 0, 0, 10000, 10000 };
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(Blit, MonochromeMaskMakesTopLeftColourTransparent)
{
    // The classic masked copy: a mask from the key colour, then SRCINVERT / SRCAND / SRCINVERT.
    Canvas picture(4, 1);
    const COLORREF key = RGB(255, 0, 255);
    SetPixel(picture.dc, 0, 0, key);
    SetPixel(picture.dc, 1, 0, RGB(10, 20, 30));
    SetPixel(picture.dc, 2, 0, key);
    SetPixel(picture.dc, 3, 0, RGB(200, 100, 50));
    HDC maskDc = CreateCompatibleDC(picture.dc);
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // Copying colour to monochrome makes pixels equal to the source's background colour white and
    // all others black, so key pixels 0 and 2 turn white in the mask.
    SetBkColor(picture.dc, GetPixel(picture.dc, 0, 0));
    ASSERT_TRUE(BitBlt(maskDc, 0, 0, 4, 1, picture.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(maskDc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(maskDc, 1, 0), RGB(0, 0, 0));

    Canvas screen(4, 1);
    screen.Fill(RGB(0, 128, 0));
    // When the mask is combined with a colour destination, white bits take the destination's
    // background colour and black bits its text colour; white and black make each mask pixel all
    // ones or all zeros.
    SetBkColor(screen.dc, RGB(255, 255, 255));
    SetTextColor(screen.dc, RGB(0, 0, 0));
    // Per pixel, the first XOR gives dst^src. An all-ones mask keeps that through the AND, and the
    // second XOR restores dst. An all-zeros mask clears it, and the second XOR leaves src.
    BitBlt(screen.dc, 0, 0, 4, 1, picture.dc, 0, 0, SRCINVERT);
    BitBlt(screen.dc, 0, 0, 4, 1, maskDc, 0, 0, SRCAND);
    BitBlt(screen.dc, 0, 0, 4, 1, picture.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(screen.dc, 0, 0), RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(screen.dc, 1, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(screen.dc, 2, 0), RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(screen.dc, 3, 0), RGB(200, 100, 50));
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
}

TEST(Blit, RasterOperationsCombineBits)
{
    // Per channel, source F0 0F 33 against destination 5F 00 55 gives FF 0F 77 for OR, 50 00 11
    // for AND and AF 0F 66 for XOR. DSTINVERT ignores the source and gives A0 FF AA, and PATCOPY
    // takes the selected brush, RGB(1,2,3).
    struct Case {
        DWORD rop;
        COLORREF expected;
    } cases[] = { { SRCCOPY, RGB(0xF0, 0x0F, 0x33) }, { SRCPAINT, RGB(0xFF, 0x0F, 0x77) },
        { SRCAND, RGB(0x50, 0x00, 0x11) }, { SRCINVERT, RGB(0xAF, 0x0F, 0x66) }, { NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC) },
        { DSTINVERT, RGB(0xA0, 0xFF, 0xAA) }, { BLACKNESS, RGB(0, 0, 0) }, { WHITENESS, RGB(255, 255, 255) },
        { PATCOPY, RGB(1, 2, 3) } };
    for (const Case& c : cases) {
        Canvas src(1, 1), dst(1, 1);
        SetPixel(src.dc, 0, 0, RGB(0xF0, 0x0F, 0x33));
        SetPixel(dst.dc, 0, 0, RGB(0x5F, 0x00, 0x55));
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        HGDIOBJ old = SelectObject(dst.dc, brush);
        ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop));
        EXPECT_EQ(GetPixel(dst.dc, 0, 0), c.expected) << std::hex << c.rop;
        SelectObject(dst.dc, old);
        DeleteObject(brush);
    }
}

TEST(Blit, StretchAndClipping)
{
    Canvas src(2, 2), dst(6, 6);
    SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(0, 255, 0));
    SetPixel(src.dc, 0, 1, RGB(0, 0, 255));
    SetPixel(src.dc, 1, 1, RGB(255, 255, 255));
    dst.Fill(RGB(9, 9, 9));
    // Each source pixel covers 2 x 2 destination pixels from (2,2), so (3,3) comes from source
    // (0,0), (4,3) from (1,0) and (5,5) from (1,1). (1,1) lies outside the target and keeps the
    // fill.
    ASSERT_TRUE(StretchBlt(dst.dc, 2, 2, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 4, 3), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dst.dc, 5, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(9, 9, 9));
    // Partly outside the destination: the rest is cut, nothing outside is touched.
    ASSERT_TRUE(BitBlt(dst.dc, -1, -1, 2, 2, src.dc, 0, 0, SRCCOPY));
    // Only source (1,1) lands inside the destination, at (0,0).
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(255, 255, 255));
    // A clip rectangle keeps drawing inside it.
    IntersectClipRect(dst.dc, 0, 0, 1, 6);
    dst.Fill(RGB(1, 1, 1));
    // With the clip limited to column 0, the fill reaches only that column; column 1 keeps its old
    // colour.
    EXPECT_EQ(GetPixel(dst.dc, 0, 4), RGB(1, 1, 1));
    SelectClipRgn(dst.dc, nullptr);
    EXPECT_EQ(GetPixel(dst.dc, 1, 4), RGB(9, 9, 9));
    // Mirrored by a negative width.
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 2, 0, -2, 1, SRCCOPY));
    // Source x 2 with width -2 reads column 1 and then column 0, so green lands to the left of
    // red.
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(255, 0, 0));
}

TEST(Blit, TransparentBltSkipsTheKeyColour)
{
    Canvas src(2, 1, 24), dst(2, 1);
    SetPixel(src.dc, 0, 0, RGB(0, 0, 255));
    SetPixel(src.dc, 1, 0, RGB(7, 8, 9));
    dst.Fill(RGB(50, 50, 50));
    ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, RGB(0, 0, 255)));
    // The source pixel equal to the key is skipped even though the source is 24-bit and the
    // destination 32-bit.
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(50, 50, 50));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(7, 8, 9));
}

TEST(Blit, StretchDIBitsSourceRowsCountFromTheBottomOfABottomUpDib)
{
    // A 1 x 4 bottom-up DIB: stored rows (bottom first) red, green, blue, white.
    struct {
        BITMAPINFOHEADER header;
    } info { { sizeof(BITMAPINFOHEADER), 1, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0 } };
    const std::uint32_t rows[4] = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };
    Canvas dst(1, 2);
    // Source y 0, height 2: the two bottom rows, shown top to bottom as green over red.
    ASSERT_EQ(StretchDIBits(dst.dc, 0, 0, 1, 2, 0, 0, 1, 2, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dst.dc, 0, 1), RGB(255, 0, 0));
    // Source y 2 picks stored rows 2 and 3, blue and white, and the higher stored row, white, goes
    // on top.
    ASSERT_EQ(StretchDIBits(dst.dc, 0, 0, 1, 2, 0, 2, 1, 2, rows, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dst.dc, 0, 1), RGB(0, 0, 255));
}

TEST(Shapes, FillRectTakesSystemColourIndexesAndLinesSkipTheLastPoint)
{
    Canvas c(5, 5);
    RECT all { 0, 0, 5, 5 };
    // A brush handle equal to a system colour index plus one fills with that system colour.
    ASSERT_TRUE(FillRect(c.dc, &all, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1))));
    EXPECT_EQ(GetPixel(c.dc, 4, 4), GetSysColor(COLOR_WINDOW));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, pen);
    MoveToEx(c.dc, 0, 2, nullptr);
    LineTo(c.dc, 4, 2);
    // LineTo stops short of its end point, so x 4 keeps the window colour.
    EXPECT_EQ(GetPixel(c.dc, 3, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 4, 2), GetSysColor(COLOR_WINDOW));
    SelectObject(c.dc, old);
    // Deleting a selected pen keeps it usable until it is deselected.
    SelectObject(c.dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    // This line is drawn with the deleted pen while it is still selected; the next SelectObject
    // releases it.
    LineTo(c.dc, 4, 4);
    SelectObject(c.dc, old);
    SetViewportOrgEx(c.dc, 1, 1, nullptr);
    // With the viewport origin at (1,1), logical (0,0) lands on device (1,1).
    SetPixel(c.dc, 0, 0, RGB(1, 2, 3));
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(1, 2, 3));
}

} // namespace

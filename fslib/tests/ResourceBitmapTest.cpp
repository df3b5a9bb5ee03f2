/*
 * Tests that DrawTiledBitmap fills a rectangle by repeating a 2x2 bitmap resource, with the file's
 * grey pixel drawn as the system button-face colour. A fake resource loader serves a hand-built
 * 24-bit BMP for id 140 only. The test draws into a 7x5 DIB section and compares pixels with the
 * tile, counted from the rectangle's corner, then checks that GetBackgroundBitmap gives one shared
 * object for any id.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/drawing/ResourceBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A 2x2 24-bit .bmp, bottom-up: top row red, button grey; bottom row blue, green.
std::vector<std::uint8_t> TileFile()
{
    std::vector<std::uint8_t> b;
    auto u16 = [&](unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    b.push_back('B');
    b.push_back('M');
    // File size is the 54 header bytes plus 16 pixel bytes, so 70.
    u32(54 + 16);
    u16(0);
    u16(0);
    u32(54);
    u32(40);
    u32(2);
    u32(2);
    u16(1);
    u16(24);
    u32(0);
    u32(16);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // Rows run bottom-up in BGR order, each 6 bytes padded to 8. The bottom row is blue then
    // green, and the top row is red then grey.
    const std::uint8_t rows[] = { 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 192, 192, 192, 0, 0 };
    b.insert(b.end(), std::begin(rows), std::end(rows));
    return b;
}

TEST(ResourceBitmap, BackgroundTilesCoverTheRectangleInSystemColours)
{
    constexpr UINT kTileId = 140;
    gdi::SetResourceLoader([](HINSTANCE, LPCSTR name, UINT) -> std::optional<std::vector<std::uint8_t>> {
        // IS_INTRESOURCE lets only numeric ids through, so string names never match.
        if (IS_INTRESOURCE(name) && reinterpret_cast<std::uintptr_t>(name) == kTileId)
            return TileFile();
        return std::nullopt;
    });

    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 7;
    info.bmiHeader.biHeight = -5;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, target);

    const RECT rect { 1, 1, 6, 4 }; // 5 x 3: not a multiple of the tile
    DrawTiledBitmap(dc, rect, kTileId);
    const COLORREF tile[2][2] = { { RGB(255, 0, 0), GetSysColor(COLOR_BTNFACE) }, { RGB(0, 0, 255), RGB(0, 255, 0) } };
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 7; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), tile[(y - 1) % 2][(x - 1) % 2]) << x << "," << y;
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));

    // One program-wide background, whatever id later calls give.
    EXPECT_EQ(&GetBackgroundBitmap(kTileId + 1), &GetBackgroundBitmap(kTileId));

    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    gdi::SetResourceLoader(nullptr);
}

} // namespace

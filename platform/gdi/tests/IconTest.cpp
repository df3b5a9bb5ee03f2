#include "platform/gdi/Images.h"
#include "platform/gdi/tests/BmpBuilder.h"

#include <gtest/gtest.h>

using gdi_test::Bytes;

namespace {

// A 2 x 2 icon: 24-bit colour rows and a mask that makes the top-right pixel transparent.
std::vector<std::uint8_t> SmallIcon(int entries = 1)
{
    Bytes image = gdi_test::InfoHeader(40, 2, 4, 24, BI_RGB, 0);
    image.u8(0).u8(255).u8(0).u8(0).u8(0).u8(255).pad(2); // bottom row: green, red
    image.u8(255).u8(0).u8(0).u8(255).u8(255).u8(255).pad(2); // top row: blue, white
    image.u8(0x00).pad(3); // bottom mask row: both opaque
    image.u8(0x40).pad(3); // top mask row: second transparent
    Bytes file;
    file.u16(0).u16(1).u16(static_cast<std::uint16_t>(entries));
    const std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries);
    for (int i = 0; i < entries; ++i)
        file.u8(2).u8(2).u8(0).u8(0).u16(1).u16(24).u32(static_cast<std::uint32_t>(image.data.size())).u32(offset);
    file.raw(image.data);
    return file.data;
}

struct IconCanvas {
    IconCanvas()
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmapOfFormatForTest();
        old = SelectObject(dc, bitmap);
        RECT all { 0, 0, 8, 8 };
        HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        FillRect(dc, &all, grey);
        DeleteObject(grey);
    }
    ~IconCanvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    static HBITMAP CreateBitmapOfFormatForTest()
    {
        return gdi::CreateBitmapOfFormat(8, 8, gdi::PixelFormat::Xrgb8888(), false, true);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(Icons, DrawIconExHonoursTheMask)
{
    std::string error;
    HICON icon = gdi::IconFromFile(SmallIcon(), 0, 0, &error);
    ASSERT_NE(icon, nullptr) << error;
    IconCanvas c;
    ASSERT_TRUE(DrawIconEx(c.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(c.dc, 2, 1), RGB(128, 128, 128) ^ 0xFFFFFF); // transparent and white: inverted
    EXPECT_EQ(GetPixel(c.dc, 1, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 3, 3), RGB(128, 128, 128));
    // Stretched to 4 x 4 with the image only.
    ASSERT_TRUE(DrawIconEx(c.dc, 4, 4, icon, 4, 4, 0, nullptr, DI_IMAGE));
    EXPECT_EQ(GetPixel(c.dc, 7, 7), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 6, 4), RGB(255, 255, 255));
    ICONINFO info {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    HICON copy = CreateIconIndirect(&info);
    ASSERT_NE(copy, nullptr);
    IconCanvas d;
    DrawIconEx(d.dc, 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(d.dc, 0, 1), RGB(0, 255, 0));
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(c.dc, 0, 0, icon));
}

TEST(Icons, DamagedIconFilesFailCleanly)
{
    const auto good = SmallIcon();
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        HICON icon = gdi::IconFromFile(cut, 0, 0);
        // Only the mask's padding may go missing: the mask is then taken as opaque.
        if (icon != nullptr) {
            EXPECT_GE(n, good.size() - 8);
            DestroyIcon(icon);
        }
    }
    auto wrongOffset = good;
    wrongOffset[18] = 0xFF; // image offset beyond the file
    EXPECT_EQ(gdi::IconFromFile(wrongOffset, 0, 0), nullptr);
    auto manyEntries = good;
    manyEntries[4] = 200; // more directory entries than the file holds
    EXPECT_EQ(gdi::IconFromFile(manyEntries, 0, 0), nullptr);
}

} // namespace

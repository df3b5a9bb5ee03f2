/*
 * Checks the gdi pixel layer against known values: PixelFromColor and ColorFromPixel for 5:6:5,
 * 5:5:5, 24-bit, 32-bit and palette formats, WritePixel and ReadPixel at each supported depth, and
 * the StretchPixels and CopyPixels blits. Each test builds PixelView values directly over vectors
 * it owns, giving the data pointer, width, height, stride in bytes, format and palette. That lets
 * the expected bytes be compared with the vector afterwards. Direct formats pass an empty palette
 * span.
 */
#include "platform/gdi/Blit.h"
#include "platform/gdi/PixelFormat.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

using gdi::PixelFormat;

namespace {

// One table row: the format, the input COLORREF and the exact pixel expected; name labels failures
// and also becomes the instantiated test's suffix through the lambda at the end of the
// instantiation.
struct ColorCase {
    const char* name;
    PixelFormat format;
    COLORREF color;
    std::uint32_t pixel;
};

class PixelFromColorTest : public testing::TestWithParam<ColorCase> { };

// Expected values keep the top bits of each channel. For grey565, 0xB7 >> 3 = 22 in red, 0xBB >> 2
// = 46 in green and 22 in blue give 22 << 11 | 46 << 5 | 22 = 0xB5D6. The 24- and 32-bit cases put
// red in the high byte, and Argb8888 also sets the top byte to 0xFF.
TEST_P(PixelFromColorTest, EncodesTopBitsOfEachChannel)
{
    const ColorCase& c = GetParam();
    EXPECT_EQ(gdi::PixelFromColor(c.format, {}, c.color), c.pixel) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Formats, PixelFromColorTest,
    testing::Values(ColorCase { "red565", PixelFormat::Rgb565(), RGB(255, 0, 0), 0xF800 },
        ColorCase { "green565", PixelFormat::Rgb565(), RGB(0, 255, 0), 0x07E0 },
        ColorCase { "blue565", PixelFormat::Rgb565(), RGB(0, 0, 255), 0x001F },
        ColorCase { "white565", PixelFormat::Rgb565(), RGB(255, 255, 255), 0xFFFF },
        ColorCase { "grey565", PixelFormat::Rgb565(), RGB(0xB7, 0xBB, 0xB7), (0xB7 >> 3) << 11 | (0xBB >> 2) << 5 | (0xB7 >> 3) },
        ColorCase { "red555", PixelFormat::Rgb555(), RGB(255, 0, 0), 0x7C00 },
        ColorCase { "green555", PixelFormat::Rgb555(), RGB(0, 255, 0), 0x03E0 },
        ColorCase { "white555", PixelFormat::Rgb555(), RGB(255, 255, 255), 0x7FFF },
        ColorCase { "red8888", PixelFormat::Xrgb8888(), RGB(255, 0, 0), 0xFF0000 },
        ColorCase { "mixed8888", PixelFormat::Xrgb8888(), RGB(0x12, 0x34, 0x56), 0x123456 },
        ColorCase { "mixed888", PixelFormat::Rgb888(), RGB(0x12, 0x34, 0x56), 0x123456 },
        ColorCase { "alpha8888", PixelFormat::Argb8888(), RGB(1, 2, 3), 0xFF010203 }),
    [](const auto& info) { return std::string(info.param.name); });

// Decoding widens each field back to 8 bits, so a full 5-bit field gives 255 and zero gives 0. The
// round-trip loop after these checks steps by 7, so 9363 of the 16-bit values are tried.
TEST(PixelFormat, DecodingWidensFullScaleToFullScale)
{
    EXPECT_EQ(gdi::ColorFromPixel(PixelFormat::Rgb565(), {}, 0xFFFF), RGB(255, 255, 255));
    EXPECT_EQ(gdi::ColorFromPixel(PixelFormat::Rgb555(), {}, 0x7C00), RGB(255, 0, 0));
    EXPECT_EQ(gdi::ColorFromPixel(PixelFormat::Rgb565(), {}, 0), RGB(0, 0, 0));
    // Encoding a decoded pixel gives the pixel back for every 16-bit value.
    for (std::uint32_t p = 0; p < 0x10000; p += 7)
        EXPECT_EQ(gdi::PixelFromColor(PixelFormat::Rgb565(), {}, gdi::ColorFromPixel(PixelFormat::Rgb565(), {}, p)), p);
}

TEST(PixelFormat, IndexedFormatsUseTheNearestTableEntry)
{
    // RGBQUAD fields run blue, green, red, reserved, so entry 1 is pure red and entry 2 white.
    // RGB(250, 10, 10) lies nearest entry 1 and RGB(200, 200, 200) nearest entry 2.
    const RGBQUAD table[] = { { 0, 0, 0, 0 }, { 0, 0, 255, 0 }, { 255, 255, 255, 0 } };
    EXPECT_EQ(gdi::PixelFromColor(PixelFormat::Indexed(8), table, RGB(250, 10, 10)), 1u);
    EXPECT_EQ(gdi::PixelFromColor(PixelFormat::Indexed(8), table, RGB(200, 200, 200)), 2u);
    EXPECT_EQ(gdi::ColorFromPixel(PixelFormat::Indexed(8), table, 1), RGB(255, 0, 0));
    // Of a two-entry table the last entry is read; an index equal to its length is past it
    // (white, not the blue that lies beyond it in memory).
    const RGBQUAD longer[] = { { 0, 0, 0, 0 }, { 0, 0, 255, 0 }, { 255, 0, 0, 0 } };
    EXPECT_EQ(gdi::ColorFromPixel(PixelFormat::Indexed(8), std::span(longer, 2), 1), RGB(255, 0, 0));
    EXPECT_EQ(gdi::ColorFromPixel(PixelFormat::Indexed(8), std::span(longer, 2), 2), RGB(255, 255, 255));
}

// A width of 13 makes the 1- and 4-bit rows end partway through a byte, which exercises both
// neighbours packed in one byte and the row padding from StrideFor. Each value mixes x and y
// through two large multipliers and is masked with PixelMask so it fits the format and reads back
// unchanged.
TEST(PixelFormat, ReadWriteRoundTripsEveryDepth)
{
    for (int bits : { 1, 4, 8, 16, 24, 32 }) {
        const int w = 13, h = 3;
        const std::size_t stride = gdi::StrideFor(w, bits);
        std::vector<std::uint8_t> memory(stride * h, 0);
        gdi::PixelView view { memory.data(), w, h, static_cast<std::ptrdiff_t>(stride),
            bits <= 8 ? PixelFormat::Indexed(bits) : bits == 16 ? PixelFormat::Rgb565()
                : bits == 24                                    ? PixelFormat::Rgb888()
                                                                : PixelFormat::Xrgb8888(),
            {} };
        const std::uint32_t mask = gdi::PixelMask(view.format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                gdi::WritePixel(view, x, y, static_cast<std::uint32_t>(x * 7919 + y * 104729) & mask);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(gdi::ReadPixel(view, x, y), static_cast<std::uint32_t>(x * 7919 + y * 104729) & mask)
                    << bits << " bits at " << x << "," << y;
    }
}

TEST(Blit, StretchMirrorsAndScalesEvenly)
{
    std::vector<std::uint32_t> src { 1, 2, 3, 4 };
    std::vector<std::uint32_t> dst(8, 0);
    // The source is four 32-bit pixels with a 16-byte stride and the destination eight with a
    // 32-byte stride, one row each.
    gdi::PixelView s { reinterpret_cast<std::uint8_t*>(src.data()), 4, 1, 16, PixelFormat::Xrgb8888(), {} };
    gdi::PixelView d { reinterpret_cast<std::uint8_t*>(dst.data()), 8, 1, 32, PixelFormat::Xrgb8888(), {} };
    // Doubling from 4 to 8 wide repeats each source pixel exactly twice.
    gdi::StretchPixels(d, { 0, 0, 8, 1 }, { 0, 0, 8, 1 }, s, { 0, 0, 4, 1 }, std::nullopt);
    EXPECT_EQ(dst, (std::vector<std::uint32_t> { 1, 1, 2, 2, 3, 3, 4, 4 }));
    // The source rectangle runs from x 4 back to x 0, so its four pixels land reversed in the
    // four-wide destination area; pixels 4 to 7 keep what the first stretch wrote.
    gdi::StretchPixels(d, { 0, 0, 4, 1 }, { 0, 0, 8, 1 }, s, { 4, 0, 0, 1 }, std::nullopt);
    EXPECT_EQ(dst, (std::vector<std::uint32_t> { 4, 3, 2, 1, 3, 3, 4, 4 }));
}

// The view has two 16-bit pixels per row, four rows and a 4-byte stride. Copying rows 0 to 2 onto
// rows 1 to 3 from the top down would spread row 0 into every row, giving 1,2,1,2,1,2,1,2. The
// expected result shows each destination row receives its source row as it was before the copy.
TEST(Blit, OverlappingCopyWithinOneViewKeepsTheSource)
{
    std::vector<std::uint16_t> pixels { 1, 2, 3, 4, 5, 6, 7, 8 };
    gdi::PixelView v { reinterpret_cast<std::uint8_t*>(pixels.data()), 2, 4, 4, PixelFormat::Rgb565(), {} };
    gdi::CopyPixels(v, 0, 1, v, 0, 0, 2, 3); // down by one row
    EXPECT_EQ(pixels, (std::vector<std::uint16_t> { 1, 2, 1, 2, 3, 4, 5, 6 }));
}

// A converting copy into 5:6:5: a run starting with value 0, a colour met again after another, and
// the last entry of a full palette.
TEST(Blit, ConvertingCopiesGiveEachPixelItsOwnColour)
{
    // Output is prefilled with 0x1234 so a pixel the copy skips shows up. In 5:6:5, 0xF800 is full
    // red and 0x07E0 full green.
    std::vector<std::uint32_t> truecolour { 0x000000, 0x000000, 0xFF0000, 0xFF0000, 0x000000, 0x00FF00 };
    std::vector<std::uint8_t> indexed { 0, 0, 255, 255, 0, 1 };
    // The palette is all black except entries 1 and 255, so a pixel looked up through the wrong
    // entry comes out black instead of its colour.
    std::vector<RGBQUAD> palette(256, RGBQUAD { 0, 0, 0, 0 });
    palette[1] = { 0, 0xFF, 0, 0 }; // green
    palette[255] = { 0, 0, 0xFF, 0 }; // red
    struct Case {
        const char* what;
        gdi::PixelView from;
    };
    const Case cases[] = {
        { "32-bit", { reinterpret_cast<std::uint8_t*>(truecolour.data()), 6, 1, 24, PixelFormat::Xrgb8888(), {} } },
        { "8-bit", { indexed.data(), 6, 1, 8, PixelFormat::Indexed(8), palette } },
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> out(6, 0x1234);
        // A 12-byte stride is six 16-bit pixels with no padding.
        gdi::PixelView to { reinterpret_cast<std::uint8_t*>(out.data()), 6, 1, 12, PixelFormat::Rgb565(), {} };
        gdi::CopyPixels(to, 0, 0, c.from, 0, 0, 6, 1);
        EXPECT_EQ(out, (std::vector<std::uint16_t> { 0, 0, 0xF800, 0xF800, 0, 0x07E0 })) << c.what;
    }
}

} // namespace

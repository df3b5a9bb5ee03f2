// Picture variants found in real collections: transparency in every format that stores it
// (composed over white on the stored values, before a stated gamma), 16-bit PNG, GIFs that use the
// whole code table, start with 12-bit codes or index past their colours, a PPM comment before
// the samples, and the same limits in every reader.

#include "platform/imaging/Decoders.h"
#include "platform/imaging/tests/Fixtures.h"
#include "platform/imaging/tests/VariantFiles.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <functional>
#include <string>

namespace imaging {
namespace {

using namespace fixtures::variants;

// A 2 x 2 picture's expected pixels, red-green-blue, top row first.
using Expected = std::array<std::array<int, 3>, 4>;

// Over white: a colour c at alpha a shows as (c * a + 255 * (255 - a)) / 255.
constexpr int Over(int c, int a)
{
    return (c * a + 255 * (255 - a) + 127) / 255;
}

// A stored value of a file in linear light (gamma 1.0) as a display of gamma 2.2 shows it.
int FromLinear(int v)
{
    return static_cast<int>(std::lround(255 * std::pow(v / 255.0, 1 / 2.2)));
}

// Four pixels that tell blending apart: opaque red, black at alpha 245, grey 100 at alpha 128,
// and fully transparent blue.
const std::vector<Rgba> kPixels { { 255, 0, 0, 255 }, { 0, 0, 0, 245 }, { 100, 100, 100, 128 }, { 0, 0, 255, 0 } };
const Expected kOverWhite { { { 255, 0, 0 }, { 10, 10, 10 }, { Over(100, 128), Over(100, 128), Over(100, 128) }, { 255, 255, 255 } } };
const Expected kOpaque { { { 255, 0, 0 }, { 0, 0, 0 }, { 100, 100, 100 }, { 0, 0, 255 } } };

struct VariantCase {
    const char* what;
    const char* name; // the file name: TGA is told by its extension
    std::function<std::vector<std::uint8_t>()> make;
    Expected expected;
    int tolerance;
};

std::vector<VariantCase> Cases()
{
    std::vector<VariantCase> cases {
        { "png rgba", "a.png", [] { return PngFile({ 2, 2, PngColour::Rgba, 8, kPixels }); }, kOverWhite, 0 },
        { "png rgba 16 bits", "a.png", [] { return PngFile({ 2, 2, PngColour::Rgba, 16, kPixels }); }, kOverWhite, 0 },
        { "png rgba interlaced", "a.png", [] { return PngFile({ 2, 2, PngColour::Rgba, 8, kPixels, true }); }, kOverWhite, 0 },
        { "png grey and alpha", "a.png",
            [] { return PngFile({ 2, 2, PngColour::GreyAlpha, 8, { { 0, 0, 0, 245 }, { 100, 100, 100, 128 }, { 7, 7, 7, 255 }, { 0, 0, 0, 0 } } }); },
            Expected { { { 10, 10, 10 }, { Over(100, 128), Over(100, 128), Over(100, 128) }, { 7, 7, 7 }, { 255, 255, 255 } } }, 0 },
        { "png palette with tRNS", "a.png", [] { return PngFile({ 2, 2, PngColour::Palette, 8, kPixels }); }, kOverWhite, 0 },
        { "png 16-bit photo, no gamma stated", "a.png",
            [] { return PngFile({ 2, 2, PngColour::Rgb, 16, { { 55, 35, 24, 255 }, { 0, 0, 0, 255 }, { 255, 255, 255, 255 }, { 128, 1, 254, 255 } } }); },
            Expected { { { 55, 35, 24 }, { 0, 0, 0 }, { 255, 255, 255 }, { 128, 1, 254 } } }, 0 },
        { "png grey 16 bits", "a.png",
            [] { return PngFile({ 2, 2, PngColour::Grey, 16, { { 55, 55, 55, 255 }, { 0, 0, 0, 255 }, { 255, 255, 255, 255 }, { 128, 128, 128, 255 } } }); },
            Expected { { { 55, 55, 55 }, { 0, 0, 0 }, { 255, 255, 255 }, { 128, 128, 128 } } }, 0 },
        // A file that says its samples are linear is shown in display gamma: half is 186.
        { "png 16 bits stating linear gamma", "a.png",
            [] {
                PngPicture p { 2, 2, PngColour::Rgb, 16, { { 128, 0, 255, 255 }, { 0, 0, 0, 255 }, { 255, 255, 255, 255 }, { 128, 128, 128, 255 } } };
                p.gamma = 1.0;
                return PngFile(p);
            },
            Expected { { { 186, 0, 255 }, { 0, 0, 0 }, { 255, 255, 255 }, { 186, 186, 186 } } }, 1 },
        // Composed on the stored values, then the gamma: black at alpha 36 is 219, shown as 238.
        { "png rgba stating linear gamma", "a.png",
            [] {
                PngPicture p { 2, 2, PngColour::Rgba, 8, { { 0, 0, 0, 36 }, { 100, 100, 100, 128 }, { 128, 0, 255, 255 }, { 0, 0, 255, 0 } } };
                p.gamma = 1.0;
                return PngFile(p);
            },
            Expected { { { 238, 238, 238 }, { FromLinear(Over(100, 128)), FromLinear(Over(100, 128)), FromLinear(Over(100, 128)) }, { 186, 0, 255 }, { 255, 255, 255 } } }, 1 },
        // The maximum's single white space may be a comment's line end.
        { "ppm with a comment after its maximum", "a.ppm",
            [] {
                const std::string text = "P6\n2 2\n255# written by hand\n";
                std::vector<std::uint8_t> bytes(text.begin(), text.end());
                bytes.insert(bytes.end(), { 255, 0, 0, 0, 0, 0, 100, 100, 100, 0, 0, 255 });
                return bytes;
            },
            kOpaque, 0 },
        // A maximum past 255 takes two bytes a sample, high byte first.
        { "ppm with a maximum of 256", "a.ppm",
            [] {
                const std::string text = "P6 2 2 256\n";
                std::vector<std::uint8_t> bytes(text.begin(), text.end());
                for (int sample : { 256, 0, 0, 0, 0, 0, 128, 128, 128, 0, 0, 256 })
                    bytes.insert(bytes.end(), { std::uint8_t(sample >> 8), std::uint8_t(sample) });
                return bytes;
            },
            Expected { { { 255, 0, 0 }, { 0, 0, 0 }, { 127, 127, 127 }, { 0, 0, 255 } } }, 0 },
        // 12-bit codes from the first: the whole code table is 2046 entries.
        { "gif with a minimum code size of 11", "a.gif", [] { return Gif({ 2, 2, { 0, 1, 2, 1 }, 4, -1, false, false, 11 }); },
            Expected { { { GifColour(0)[0], GifColour(0)[1], GifColour(0)[2] }, { GifColour(1)[0], GifColour(1)[1], GifColour(1)[2] },
                { GifColour(2)[0], GifColour(2)[1], GifColour(2)[2] }, { GifColour(1)[0], GifColour(1)[1], GifColour(1)[2] } } },
            0 },
    };
    for (int header : { 56, 108, 124 })
        cases.push_back({ "bmp 32 bits with an alpha mask", "a.bmp", [header] { return Bmp32WithAlpha(header, kPixels); }, kOverWhite, 0 });
    // Alpha bytes left at zero everywhere: the writer meant no transparency.
    cases.push_back({ "bmp alpha zero everywhere", "a.bmp", [] {
                         auto pixels = kPixels;
                         for (auto& p : pixels)
                             p.a = 0;
                         return Bmp32WithAlpha(108, pixels); }, kOpaque, 0 });
    for (bool rle : { false, true })
        for (int corner = 0; corner < 4; ++corner) {
            cases.push_back({ "tga 32 bits with alpha", "a.tga", [=] { return Tga(TgaKind::Colour32, rle, corner, kPixels); }, kOverWhite, 0 });
            cases.push_back({ "tga grey with alpha", "a.TGA", [=] { return Tga(TgaKind::GreyAlpha, rle, corner, { { 0, 0, 0, 245 }, { 100, 100, 100, 128 }, { 7, 7, 7, 255 }, { 0, 0, 0, 0 } }); },
                Expected { { { 10, 10, 10 }, { Over(100, 128), Over(100, 128), Over(100, 128) }, { 7, 7, 7 }, { 255, 255, 255 } } }, 0 });
        }
    cases.push_back({ "tga alpha zero everywhere", "a.tga", [] {
                         auto pixels = kPixels;
                         for (auto& p : pixels)
                             p.a = 0;
                         return Tga(TgaKind::Colour32, false, 0, pixels); }, kOpaque, 0 });
    // Indices 0 (red), 1 (transparent), 4 (the first past a four-entry table) and 200.
    cases.push_back({ "gif indices past the table", "a.gif", [] { return Gif({ 2, 2, { 0, 1, 4, 200 }, 4, 1, false, false }); },
        Expected { { { 255, 0, 0 }, { 255, 255, 255 }, { 0, 0, 0 }, { 0, 0, 0 } } }, 0 });
    return cases;
}

TEST(Variants, DecodeToTheColoursOtherProgramsShow)
{
    for (const VariantCase& c : Cases()) {
        const auto bytes = c.make();
        Picture picture;
        ASSERT_EQ(DecodeAny(bytes, c.name, picture, 0, 0), IMG_SUCCESS) << c.what;
        ASSERT_EQ(picture.width, 2) << c.what;
        ASSERT_EQ(picture.height, 2) << c.what;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t* p = picture.Row(i / 2) + (i % 2) * 3;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[2 - k], c.expected[i][k], c.tolerance) << c.what << ", pixel " << i << ", channel " << k;
        }
    }
}

// A GIF whose codes fill the whole table and then go on without a clear code, or clear it when
// full, plain and interlaced, at minimum code sizes of 8 and 11: every pixel comes back.
TEST(Variants, GifUsingTheLargestCodeTable)
{
    for (const auto& [interlaced, neverClear, codeSize] : { std::tuple { false, true, 8 }, { true, true, 8 }, { false, false, 11 }, { true, true, 11 } }) {
        SCOPED_TRACE(testing::Message() << "interlaced " << interlaced << ", never cleared " << neverClear << ", code size " << codeSize);
        // Varied enough to fill the table, then rows that repeat, read with its longest strings.
        GifPicture gif { 200, 120, {}, 256, -1, interlaced, neverClear, codeSize };
        for (int y = 0; y < gif.height; ++y)
            for (int x = 0; x < gif.width; ++x)
                gif.indices.push_back(static_cast<std::uint8_t>(y < 40 ? (x * 7 + y * 31 + x * y) % 256 : (x * 3 + (y / 8) * 5) % 64));
        const auto bytes = Gif(gif);
        Picture picture;
        ASSERT_EQ(DecodeAny(bytes, "a.gif", picture, 0, 0), IMG_SUCCESS);
        int wrong = 0;
        for (int i = 0; i < gif.width * gif.height; ++i) {
            const std::uint8_t* p = picture.bgr.data() + 3 * i;
            const auto expected = GifColour(gif.indices[i]);
            wrong += p[2] != expected[0] || p[1] != expected[1] || p[0] != expected[2];
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Broken code streams at a minimum code size of 11, which the kit's own reader takes over from
// giflib: a code past the table, a string before any pixel, the end code or the end of the data
// before the last pixel. The same codes complete are read.
TEST(Variants, GifBrokenCodeStreamsAreRefused)
{
    const int clear = 2048, end = 2049;
    const GifPicture gif { 2, 2, {}, 4, -1, false, false, 11 };
    struct Broken {
        const char* what;
        std::vector<int> codes;
    } const broken[] = {
        { "a code past the table", { clear, 0, end + 3, 1, end } },
        { "a string code before any pixel", { clear, end + 1, 0, end } },
        { "the end code before the last pixel", { clear, 0, 1, 2, end } },
        { "no end code, data short", { clear, 0, 1, 2 } },
        { "a clear code before the last pixel, then the data ends", { clear, 0, 1, 2, clear } },
    };
    for (const Broken& b : broken) {
        Picture picture;
        EXPECT_EQ(DecodeAny(GifFromCodes(gif, b.codes), "a.gif", picture, 0, 0), IMG_ERROR_CORRUPT) << b.what;
    }
    Picture picture;
    ASSERT_EQ(DecodeAny(GifFromCodes(gif, { clear, 0, 1, 2, end + 3, end }), "a.gif", picture, 0, 0), IMG_SUCCESS);
    // The last code, one past the table when read, is the string "2 2", of which the picture takes the first.
    EXPECT_EQ(picture.Row(1)[5], GifColour(2)[0]);
    // A minimum code size of 12 would start past the widest code.
    const GifPicture wide { 2, 2, {}, 4, -1, false, false, 12 };
    EXPECT_EQ(DecodeAny(GifFromCodes(wide, { 4096 }), "a.gif", picture, 0, 0), IMG_ERROR_CORRUPT);
}

// Each format claiming sizes just past the limits answers "too large" before reading further;
// a size at the limit gets as far as the missing data.
TEST(Variants, OneSetOfLimitsForEveryReader)
{
    struct Claim {
        int width, height, expected;
    };
    const Claim claims[] = {
        { IMG_MAX_SIDE + 1, 1, IMG_ERROR_TOO_LARGE },
        { 1, IMG_MAX_SIDE + 1, IMG_ERROR_TOO_LARGE },
        { 65500, 1, IMG_ERROR_TOO_LARGE }, // the most a JPEG may claim
        { 8192, 8193, IMG_ERROR_TOO_LARGE },
        { IMG_MAX_SIDE, static_cast<int>(IMG_MAX_PIXELS / IMG_MAX_SIDE) + 1, IMG_ERROR_TOO_LARGE },
        { 8192, 8192, IMG_ERROR_CORRUPT },
        { IMG_MAX_SIDE, static_cast<int>(IMG_MAX_PIXELS / IMG_MAX_SIDE), IMG_ERROR_CORRUPT },
    };
    for (const Format format : kAllFormats)
        for (const Claim& claim : claims) {
            if (format == Format::Tiff && claim.expected != IMG_ERROR_TOO_LARGE)
                continue; // libtiff sizes its strips itself
            const auto bytes = Claiming(format, claim.width, claim.height);
            Picture picture;
            EXPECT_EQ(DecodeAny(bytes, FileName(format), picture, 0, 0), claim.expected)
                << FileName(format) << " claiming " << claim.width << " x " << claim.height;
            EXPECT_TRUE(picture.bgr.empty()) << FileName(format);
        }
    // A 50-megapixel photo is within them.
    EXPECT_EQ(CheckSize(8688, 5792), IMG_SUCCESS);
}

// A fitted load is sized from the picture as stored, whatever scale a reader decoded it at.
TEST(Fitting, SizedFromTheStoredPicture)
{
    testkit::TempFolder folder("imaging");
    struct Case {
        const char* name;
        int width, height, boxWidth, boxHeight, fittedWidth, fittedHeight;
    } cases[] = {
        // Decoded at 1/8 scale as 65 x 33, which would fit as 64 x 32.
        { "wide.jpg", 513, 263, 64, 64, 64, 33 },
        { "tall.jpg", 301, 603, 64, 64, 32, 64 },
        { "wide.png", 513, 263, 64, 64, 64, 33 },
        { "small.png", 60, 30, 64, 64, 60, 30 }, // never enlarged
        { "strip.png", 1000, 2, 64, 64, 64, 1 }, // at least a pixel
    };
    for (const Case& c : cases) {
        const auto photo = fixtures::Photo(c.width, c.height, 3);
        const std::string name(c.name);
        ASSERT_TRUE(folder.WriteFile(name, name.ends_with(".jpg") ? fixtures::Jpeg(photo, 80, 2, 2) : fixtures::Png(photo)));
        BITMAPHANDLE bitmap {};
        ASSERT_EQ(L_LoadBitmapFit((folder / name).string().c_str(), &bitmap, c.boxWidth, c.boxHeight, 24, ORDER_BGR), IMG_SUCCESS) << name;
        EXPECT_EQ(bitmap.width, c.fittedWidth) << name;
        EXPECT_EQ(bitmap.height, c.fittedHeight) << name;
        L_FreeBitmap(&bitmap);
        FILEINFO info {};
        ASSERT_EQ(L_FileInfo((folder / name).string().c_str(), &info), IMG_SUCCESS) << name;
        EXPECT_EQ(info.width, c.width) << name;
        EXPECT_EQ(info.height, c.height) << name;
    }
}

// Rows shrunk while they are decoded give exactly the picture decoded whole and then shrunk:
// PNG plain and interlaced, with and without alpha; TIFF a strip at a time or whole.
TEST(Fitting, ShrunkRowByRowEqualsShrunkWhole)
{
    const auto photo = fixtures::Photo(350, 265, 11);
    std::vector<Rgba> pixels;
    for (int i = 0; i < photo.width * photo.height; ++i)
        pixels.push_back({ photo.rgb[3 * i], photo.rgb[3 * i + 1], photo.rgb[3 * i + 2], (i * 13) % 256 });
    testkit::TempFolder folder("imaging");
    struct File {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool opaque; // decoded whole, it is the photo itself
    };
    const File files[] = {
        { "a.png", fixtures::Png(photo), true },
        { "b.png", PngFile({ photo.width, photo.height, PngColour::Rgba, 8, pixels, true }), false },
        { "c.png", PngFile({ photo.width, photo.height, PngColour::Rgba, 16, pixels, false }), false },
        { "d.tif", fixtures::Tiff(photo, fixtures::TiffCompression::Lzw, (folder / "d.tif").string()), true },
        // Stored bottom row first: converted whole rather than a strip at a time.
        { "e.tif", TiffBottomUp(photo, (folder / "e.tif").string()), true },
    };
    for (const auto& [name, file, opaque] : files) {
        Picture whole, fitted;
        ASSERT_EQ(DecodeAny(file, name, whole, 0, 0), IMG_SUCCESS) << name;
        if (opaque) {
            std::vector<std::uint8_t> rgb(whole.bgr.size());
            for (std::size_t i = 0; i < rgb.size(); i += 3)
                rgb[i] = whole.bgr[i + 2], rgb[i + 1] = whole.bgr[i + 1], rgb[i + 2] = whole.bgr[i];
            EXPECT_TRUE(rgb == photo.rgb) << name;
        }
        ASSERT_EQ(DecodeAny(file, name, fitted, 100, 100), IMG_SUCCESS) << name;
        EXPECT_EQ(fitted.width, 100) << name;
        EXPECT_EQ(fitted.height, 76) << name;
        EXPECT_EQ(fitted.sourceWidth, 350) << name;
        const Picture shrunk = Resize(whole, 100, 76, true);
        EXPECT_TRUE(fitted.bgr == shrunk.bgr) << name;
    }
}

} // namespace
} // namespace imaging

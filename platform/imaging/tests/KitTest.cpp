// The kit's operations on handles: rows, copies, sizes, depth changes, DIBs, device bitmaps,
// painting and saving.

#include "platform/imaging/Kit.h"
#include "platform/imaging/tests/Fixtures.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

using imaging::fixtures::Rgb;

// A 24-bit BGR handle holding the picture.
BITMAPHANDLE HandleOf(const Rgb& picture)
{
    // Builds the handle as 24-bit BGR while the fixture stores red first, so each pixel's bytes
    // are reversed on the way in; the caller owns the result and frees it with L_FreeBitmap.
    BITMAPHANDLE bitmap {};
    EXPECT_EQ(L_CreateBitmap(&bitmap, 1, picture.width, picture.height, 24, ORDER_BGR, 0, 0), IMG_SUCCESS);
    // Row writes happen between L_AccessBitmap and L_ReleaseBitmap, and the handle is returned
    // only after the release.
    L_AccessBitmap(&bitmap);
    // The row holds exactly width * 3 bytes with no padding; L_PutBitmapRow returns a byte count,
    // so anything above zero means the row was taken.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
        // Byte c of a pixel takes fixture channel 2 - c, so bytes 0, 1, 2 get blue, green, red.
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = picture.At(x, y)[2 - c];
        EXPECT_GT(L_PutBitmapRow(&bitmap, row.data(), y, static_cast<std::uint32_t>(row.size())), 0);
    }
    L_ReleaseBitmap(&bitmap);
    return bitmap;
}

// Pixel x, y of a 24-bit BGR handle as red, green, blue.
std::array<int, 3> PixelOf(const BITMAPHANDLE& bitmap, int x, int y)
{
    // Reads a whole padded row of bytesPerLine bytes, then picks pixel x at offset 3 * x and swaps
    // BGR back to red, green, blue.
    std::vector<std::uint8_t> row(bitmap.bytesPerLine);
    L_GetBitmapRow(&bitmap, row.data(), y, static_cast<std::uint32_t>(row.size()));
    return { row[3 * x + 2], row[3 * x + 1], row[3 * x] };
}

TEST(Kit, RowsCopiesAndFreeing)
{
    const Rgb reference = imaging::fixtures::Reference();
    BITMAPHANDLE bitmap = HandleOf(reference);
    EXPECT_EQ(bitmap.bytesPerLine, 24); // 7 * 3 padded to a multiple of four
    EXPECT_EQ(PixelOf(bitmap, 6, 4), (std::array<int, 3> { 240, 210, 55 }));

    // Rows outside the picture and handles without one are refused.
    std::uint8_t row[24] {};
    // The reference is 7 wide and readable down to row 4, so row 5 is the first past the bottom
    // and is refused, as is -1.
    EXPECT_EQ(L_PutBitmapRow(&bitmap, row, 5, 24), IMG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(L_PutBitmapRow(&bitmap, row, -1, 24), IMG_ERROR_INVALID_PARAMETER);
    // A length larger than a row is clipped, and the return value is the 24 bytes of the one
    // padded row actually written.
    EXPECT_EQ(L_PutBitmapRow(&bitmap, row, 0, 1000), 24); // never more than a row

    BITMAPHANDLE copy {};
    ASSERT_EQ(L_CopyBitmap(&copy, &bitmap), IMG_SUCCESS);
    // The copy must own its own pixel store, so freeing the source at the next line leaves the
    // copy readable.
    EXPECT_NE(copy.store, bitmap.store);
    L_FreeBitmap(&bitmap);
    // Freeing clears store, which is what makes the freed handle count as having no bitmap when it
    // is copied from below.
    EXPECT_EQ(bitmap.store, nullptr);
    EXPECT_EQ(PixelOf(copy, 6, 4), (std::array<int, 3> { 240, 210, 55 }));
    EXPECT_EQ(L_CopyBitmap(&copy, &bitmap), IMG_ERROR_NO_BITMAP);
    L_FreeBitmap(&copy);
    L_FreeBitmap(&copy); // freeing twice is harmless

    // Each case breaks one rule: zero width, negative height, depth 12, order 7, a single row
    // 65536 wide, and 60000 by 60000, whose sides are each allowed but whose total is refused as
    // too large.
    struct Bad {
        int width, height, bits, order, expected;
    } bad[] = { { 0, 5, 24, 1, IMG_ERROR_INVALID_PARAMETER }, { 5, -1, 24, 1, IMG_ERROR_INVALID_PARAMETER },
        { 5, 5, 12, 1, IMG_ERROR_INVALID_PARAMETER }, { 5, 5, 24, 7, IMG_ERROR_INVALID_PARAMETER },
        { 65536, 1, 24, 1, IMG_ERROR_TOO_LARGE }, { 60000, 60000, 24, 1, IMG_ERROR_TOO_LARGE } };
    for (const Bad& b : bad) {
        BITMAPHANDLE none {};
        // The width is streamed so a failing case can be told apart.
        EXPECT_EQ(L_CreateBitmap(&none, 1, b.width, b.height, b.bits, b.order, 0, 0), b.expected) << b.width;
        // A refused create must leave the handle empty, never half-built.
        EXPECT_EQ(none.store, nullptr);
    }
}

TEST(Kit, SizeBitmapResamplesOrPicksNearest)
{
    // Two columns, black and white: halving averages them to grey, or keeps one of them.
    Rgb stripes { 4, 2, {} };
    // Pixel i lies in column i % 4, so columns 0 and 2 are black and 1 and 3 are white; each
    // output column of the halved picture covers one black and one white column.
    for (int i = 0; i < 8; ++i)
        for (int c = 0; c < 3; ++c)
            stripes.rgb.push_back(i % 2 ? 255 : 0);
    BITMAPHANDLE bitmap = HandleOf(stripes);
    ASSERT_EQ(L_SizeBitmap(&bitmap, 2, 1, SIZE_RESAMPLE), IMG_SUCCESS);
    EXPECT_EQ(bitmap.width, 2);
    EXPECT_EQ(bitmap.height, 1);
    // Resampling averages (0 + 255) / 2, about 128; both source rows are alike, so halving the
    // height changes nothing.
    EXPECT_NEAR(PixelOf(bitmap, 0, 0)[0], 128, 1);
    L_FreeBitmap(&bitmap);

    bitmap = HandleOf(stripes);
    ASSERT_EQ(L_SizeBitmap(&bitmap, 2, 1, SIZE_NEAREST), IMG_SUCCESS);
    const int v = PixelOf(bitmap, 0, 0)[0];
    // Nearest neighbour copies one source column, so the result is exactly black or white, never
    // grey.
    EXPECT_TRUE(v == 0 || v == 255);
    // Enlarging from 2 x 1 to 70 x 62 works on the same handle, so sizes can change in either
    // direction.
    ASSERT_EQ(L_SizeBitmap(&bitmap, 70, 62, SIZE_RESAMPLE), IMG_SUCCESS);
    EXPECT_EQ(bitmap.width, 70);
    EXPECT_EQ(L_SizeBitmap(&bitmap, 0, 62, SIZE_RESAMPLE), IMG_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(bitmap.width, 70); // a refused size leaves the picture
    L_FreeBitmap(&bitmap);
    // Once freed, the handle is refused before the sizes or the flags are looked at.
    EXPECT_EQ(L_SizeBitmap(&bitmap, 2, 2, 0), IMG_ERROR_NO_BITMAP);
}

TEST(Kit, ColorResToEachDepthAndBackThroughDibs)
{
    const Rgb photo = imaging::fixtures::Photo(96, 64, 3);
    // Each case names a target depth and flags, the largest colour table the DIB may carry and the
    // mean error allowed after converting back.
    struct Case {
        int bits;
        std::uint32_t flags;
        std::size_t maxColours;
        int tolerance; // mean error per channel after the round trip
    } cases[] = { { 16, 0x10002, 0, 5 }, { 8, 2, 256, 8 }, { 8, 0x10002, 256, 8 }, { 4, 2, 16, 24 },
        { 4, COLORRES_FIXED_PALETTE, 16, 60 }, { 1, COLORRES_FIXED_PALETTE, 2, 128 }, { 24, 0, 0, 0 }, { 32, 0, 0, 0 } };
    for (const Case& c : cases) {
        BITMAPHANDLE bitmap = HandleOf(photo);
        // Source and destination are the same handle, so the depth change works in place.
        ASSERT_EQ(L_ColorResBitmap(&bitmap, &bitmap, c.bits, c.flags, nullptr, nullptr, 0, nullptr), IMG_SUCCESS);
        EXPECT_EQ(bitmap.bitsPerPixel, c.bits);
        // The DIB is one global block: the info header, then biClrUsed palette entries, then the
        // pixels.
        HGLOBAL memory = L_ConvertToDIB(&bitmap);
        ASSERT_NE(memory, nullptr);
        const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(memory));
        EXPECT_EQ(info->bmiHeader.biBitCount, c.bits);
        EXPECT_EQ(info->bmiHeader.biCompression, BI_RGB); // 16 bits too: 5-5-5 without masks
        EXPECT_EQ(info->bmiHeader.biHeight, 64); // bottom-up
        EXPECT_LE(info->bmiHeader.biClrUsed, c.maxColours);
        const std::size_t table = info->bmiHeader.biClrUsed * sizeof(RGBQUAD);
        // The block size equals header plus colour table plus image, so no bit-field masks or
        // slack sit between them.
        EXPECT_EQ(GlobalSize(memory), sizeof(BITMAPINFOHEADER) + table + info->bmiHeader.biSizeImage);

        BITMAPHANDLE back {};
        // The handle is built while the block is still locked, because info points into it;
        // unlocking and freeing come only afterwards.
        ASSERT_EQ(L_ConvertFromDIB(&back, info, nullptr), IMG_SUCCESS);
        GlobalUnlock(memory);
        GlobalFree(memory);
        BITMAPHANDLE wide {};
        // Widening back to 24 bits lets PixelOf compare every depth against the original photo in
        // the same way.
        ASSERT_EQ(L_ColorResBitmap(&back, &wide, 24, 0, nullptr, nullptr, 0, nullptr), IMG_SUCCESS);
        double error = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) {
                const auto p = PixelOf(wide, x, y);
                for (int k = 0; k < 3; ++k)
                    error += std::abs(p[k] - photo.At(x, y)[k]);
            }
        // The mean absolute difference over 96 * 64 * 3 = 18432 samples; one bit with a fixed
        // two-colour palette may be off by up to 128 on average.
        EXPECT_LE(error / (96 * 64 * 3), c.tolerance) << c.bits << " bits, flags " << c.flags;
        for (BITMAPHANDLE* h : { &bitmap, &back, &wide })
            L_FreeBitmap(h);
    }
    BITMAPHANDLE bitmap = HandleOf(photo);
    BITMAPHANDLE other {};
    // Depth 12 is not one the kit converts to.
    EXPECT_EQ(L_ColorResBitmap(&bitmap, &other, 12, 0, nullptr, nullptr, 0, nullptr), IMG_ERROR_UNSUPPORTED);
    // Asking for a user palette without passing one is refused as a bad parameter.
    EXPECT_EQ(L_ColorResBitmap(&bitmap, &other, 8, COLORRES_USER_PALETTE, nullptr, nullptr, 0, nullptr),
        IMG_ERROR_INVALID_PARAMETER);
    // A user palette of two colours gives only those two.
    const RGBQUAD two[2] = { { 0, 0, 0, 0 }, { 255, 255, 255, 0 } };
    ASSERT_EQ(L_ColorResBitmap(&bitmap, &other, 8, COLORRES_USER_PALETTE, two, nullptr, 2, nullptr), IMG_SUCCESS);
    // The result's palette holds just the two given entries.
    EXPECT_EQ(other.colors, 2);
    L_FreeBitmap(&bitmap);
    L_FreeBitmap(&other);
}

// A DIB's pixels come into a handle at its own depth: 24 bits byte for byte, 16 bits as 5-5-5 with
// the unused top bit cleared, 5-6-5 bit fields converted; either row order; row padding ignored.
TEST(Kit, ConvertFromDibKeepsThePixelsOfEachLayout)
{
    constexpr int kWidth = 5; // odd, so rows are padded
    constexpr int kHeight = 3;
    struct Case {
        const char* what;
        int bits;
        bool bitFields; // 5-6-5 masks
        bool topDown;
    } cases[] = { { "24 bits", 24, false, false }, { "24 bits top-down", 24, false, true },
        { "16 bits 5-5-5", 16, false, false }, { "16 bits 5-5-5 top-down", 16, false, true },
        { "16 bits 5-6-5", 16, true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows are padded to whole 32-bit words: 5 pixels at 24 bits is 120 bits, giving 16 bytes;
        // at 16 bits it is 80 bits, giving 12.
        const std::size_t stride = ((kWidth * c.bits + 31) / 32) * 4;
        // With BI_BITFIELDS three 32-bit masks follow the header before the pixels.
        const std::size_t masks = c.bitFields ? 12 : 0;
        // The 0xEE fill leaves non-zero bytes in the DIB's padding, so the check at the end proves
        // the handle's padding was zeroed, not copied.
        std::vector<std::uint8_t> dib(sizeof(BITMAPINFOHEADER) + masks + stride * kHeight, 0xEE); // padding noise
        BITMAPINFOHEADER header {};
        header.biSize = sizeof header;
        header.biWidth = kWidth;
        // A negative height marks the rows as stored top row first.
        header.biHeight = c.topDown ? -kHeight : kHeight;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(c.bits);
        header.biCompression = c.bitFields ? BI_BITFIELDS : BI_RGB;
        header.biSizeImage = static_cast<DWORD>(stride * kHeight);
        std::memcpy(dib.data(), &header, sizeof header);
        if (c.bitFields) {
            const std::uint32_t m[3] = { 0xF800, 0x07E0, 0x001F };
            std::memcpy(dib.data() + sizeof header, m, sizeof m);
        }
        // Pixel (x, y) of the picture, y counted from the top, and the row it is stored in.
        auto raw = [](int x, int y) { return std::uint32_t(0x9E37 * (x + 7 * y + 1)); };
        for (int y = 0; y < kHeight; ++y) {
            // Bottom-up DIBs store picture row y at kHeight - 1 - y, so both layouts hold the same
            // picture.
            const int stored = c.topDown ? y : kHeight - 1 - y;
            std::uint8_t* row = dib.data() + sizeof header + masks + std::size_t(stored) * stride;
            // Each pixel's bytes are the low bytes of raw(x, y), least significant first; 16-bit
            // pixels keep only its low 16 bits.
            for (int x = 0; x < kWidth; ++x)
                for (int k = 0; k < c.bits / 8; ++k)
                    row[x * (c.bits / 8) + k] = std::uint8_t(raw(x, y) >> (8 * k));
        }

        BITMAPHANDLE bitmap {};
        ASSERT_EQ(L_ConvertFromDIB(&bitmap, reinterpret_cast<const BITMAPINFO*>(dib.data()), nullptr), IMG_SUCCESS);
        EXPECT_EQ(bitmap.bitsPerPixel, c.bits);
        std::vector<std::uint8_t> row(std::size_t(bitmap.bytesPerLine));
        for (int y = 0; y < kHeight; ++y) {
            L_GetBitmapRow(&bitmap, row.data(), y, static_cast<std::uint32_t>(row.size()));
            for (int x = 0; x < kWidth; ++x) {
                if (c.bits == 24) {
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(row[3 * x + k], std::uint8_t(raw(x, y) >> (8 * k))) << x << "," << y;
                    continue;
                }
                const unsigned v = raw(x, y) & 0xFFFF;
                // 5-6-5 becomes 5-5-5 by moving red from bit 11 to bit 10 and dropping green's
                // lowest bit; for v = 0xFFFF both layouts give 0x7FFF.
                const unsigned want = c.bitFields ? ((v >> 11) << 10) | (((v >> 6) & 31) << 5) | (v & 31) : v & 0x7FFF;
                EXPECT_EQ(row[2 * x] | (row[2 * x + 1] << 8), int(want)) << x << "," << y;
            }
            // Bytes after the last pixel of each row must be zero even though the DIB held 0xEE
            // there.
            for (std::size_t pad = std::size_t(kWidth) * (c.bits / 8); pad < row.size(); ++pad)
                EXPECT_EQ(row[pad], 0) << "padding of row " << y;
        }
        L_FreeBitmap(&bitmap);
    }
}

// Owns a memory DC with a top-down 32-bit DIB section selected into it and painted white, so tests
// can read back with GetPixel; the destructor undoes the setup in reverse order.
class DrawingContext {
public:
    DrawingContext(int width, int height)
    {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info {};
        info.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The previous object is kept so it can be selected back before the destructor deletes the
        // bitmap, which GDI will not delete while it is still selected.
        old = SelectObject(dc, bitmap);
        RECT all { 0, 0, width, height };
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &all, white);
        DeleteObject(white);
    }
    ~DrawingContext()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(Kit, PaintDCScalesIntoTheRectangleAndClips)
{
    // A 40 x 20 picture: red left half, blue right half.
    Rgb halves { 40, 20, {} };
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            halves.rgb.insert(halves.rgb.end(), { static_cast<std::uint8_t>(x < 20 ? 255 : 0), 0, static_cast<std::uint8_t>(x < 20 ? 0 : 255) });
    BITMAPHANDLE bitmap = HandleOf(halves);
    DrawingContext target(100, 100);
    // A 24-bit picture needs no paint palette, so none is made.
    EXPECT_EQ(L_CreatePaintPalette(target.dc, &bitmap), nullptr);
    // Fitted into 100 x 100 by the smaller ratio: 100 x 50 at the top-left, the rest stays white.
    RECT fitted { 0, 0, 100, 50 };
    // With no source rectangle the whole 40 x 20 picture is stretched into 100 x 50, so red fills
    // x below 50 and blue the rest.
    ASSERT_EQ(L_PaintDC(target.dc, &bitmap, nullptr, nullptr, &fitted, nullptr, SRCCOPY), IMG_SUCCESS);
    EXPECT_EQ(GetPixel(target.dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target.dc, 90, 40), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(target.dc, 50, 60), RGB(255, 255, 255));

    // Only the source's right half, into a clipped destination.
    RECT source { 20, 0, 40, 20 };
    RECT destination { 0, 60, 40, 100 };
    RECT clip { 0, 60, 20, 100 };
    // Source x 20 to 40 is all blue and stretches over destination x 0 to 40; the clip keeps only
    // x below 20, so (30, 80) stays white.
    ASSERT_EQ(L_PaintDC(target.dc, &bitmap, &source, nullptr, &destination, &clip, SRCCOPY), IMG_SUCCESS);
    EXPECT_EQ(GetPixel(target.dc, 10, 80), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(target.dc, 30, 80), RGB(255, 255, 255));

    // Converts the handle to a device bitmap for this DC and back again; the round trip must keep
    // both the width and the colours.
    HBITMAP ddb = L_ConvertToDDB(target.dc, &bitmap);
    ASSERT_NE(ddb, nullptr);
    BITMAPHANDLE back {};
    ASSERT_EQ(L_ConvertFromDDB(target.dc, &back, ddb, nullptr), IMG_SUCCESS);
    EXPECT_EQ(back.width, 40);
    EXPECT_EQ(PixelOf(back, 5, 5), (std::array<int, 3> { 255, 0, 0 }));
    EXPECT_EQ(PixelOf(back, 35, 15), (std::array<int, 3> { 0, 0, 255 }));
    DeleteObject(ddb);
    L_FreeBitmap(&back);
    L_FreeBitmap(&bitmap);
    // Painting a freed handle is refused with NO_BITMAP instead of drawing.
    EXPECT_EQ(L_PaintDC(target.dc, &bitmap, nullptr, nullptr, &fitted, nullptr, SRCCOPY), IMG_ERROR_NO_BITMAP);
}

TEST(Kit, SaveAndLoadBackKeepsThePicture)
{
    testkit::TempFolder folder("imaging");
    const Rgb reference = imaging::fixtures::Reference();
    BITMAPHANDLE bitmap = HandleOf(reference);
    struct Case {
        const char* name;
        int format;
        int bits;
    } cases[] = { { "a.png", FILE_FORMAT_PNG, 0 }, { "b.bmp", FILE_FORMAT_BMP, 0 }, { "c.png", FILE_FORMAT_PNG, 8 },
        { "d.bmp", FILE_FORMAT_BMP, 8 }, { "e.bmp", FILE_FORMAT_BMP, 32 } };
    for (const Case& c : cases) {
        const std::string path = (folder / c.name).string();
        ASSERT_EQ(L_SaveBitmap(path.c_str(), &bitmap, c.format, c.bits, 0), IMG_SUCCESS) << c.name;
        BITMAPHANDLE back {};
        // Every file is loaded back as 24-bit BGR so PixelOf can compare it with the handle it
        // came from.
        ASSERT_EQ(L_LoadBitmap(path.c_str(), &back, 24, ORDER_BGR), IMG_SUCCESS) << c.name;
        // The reference has fewer than 256 colours, so even 8 bits keep it exactly.
        for (int y = 0; y < reference.height; ++y)
            for (int x = 0; x < reference.width; ++x)
                ASSERT_EQ(PixelOf(back, x, y), PixelOf(bitmap, x, y)) << c.name << " " << x << "," << y;
        L_FreeBitmap(&back);
    }
    // A format the kit does not write, and a folder that does not exist, leave nothing behind.
    const std::string old = (folder / "a.png").string();
    EXPECT_EQ(L_SaveBitmap(old.c_str(), &bitmap, FILE_FORMAT_GIF, 0, 0), IMG_ERROR_UNSUPPORTED);
    EXPECT_EQ(L_SaveBitmap((folder / "none/x.png").string().c_str(), &bitmap, FILE_FORMAT_PNG, 0, 0),
        IMG_ERROR_FILE_WRITE);
    FILEINFO info {};
    // The refused save must leave the earlier PNG in place, and no a.png.saving file may remain.
    ASSERT_EQ(L_FileInfo(old.c_str(), &info), IMG_SUCCESS);
    EXPECT_EQ(info.format, FILE_FORMAT_PNG);
    EXPECT_FALSE(std::filesystem::exists(folder / "a.png.saving"));
    L_FreeBitmap(&bitmap);
}

// A photo-like picture reduced to 256 and 16 colours: saved for a person to compare with the
// original (the folder is printed; set TARVIK_KEEP_PICTURES to a folder to keep them there).
TEST(Kit, ColourReductionOfAPhotoForAPersonToLookAt)
{
    testkit::TempFolder scratch("imaging-look");
    const char* keep = std::getenv("TARVIK_KEEP_PICTURES");
    // Pictures go to the folder named in TARVIK_KEEP_PICTURES when it is set, otherwise to the
    // scratch folder removed with it.
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : scratch.Path();
    const Rgb photo = imaging::fixtures::Photo(480, 320, 11);
    BITMAPHANDLE original = HandleOf(photo);
    ASSERT_EQ(L_SaveBitmap((folder / "photo-original.png").string().c_str(), &original, FILE_FORMAT_PNG, 0, 0),
        IMG_SUCCESS);
    struct Case {
        const char* name;
        int bits;
        std::uint32_t flags;
        std::size_t colours;
    } cases[] = { { "photo-256-dithered.png", 8, COLORRES_OPTIMIZED_PALETTE, 256 },
        { "photo-16-dithered.png", 4, COLORRES_OPTIMIZED_PALETTE, 16 },
        { "photo-16-nearest.png", 4, COLORRES_OPTIMIZED_PALETTE | COLORRES_NO_DITHERING, 16 } };
    for (const Case& c : cases) {
        BITMAPHANDLE reduced {};
        ASSERT_EQ(L_ColorResBitmap(&original, &reduced, c.bits, c.flags, nullptr, nullptr, 0, nullptr), IMG_SUCCESS);
        // The palette is filled to the full size asked for, 256 or 16 entries.
        EXPECT_EQ(static_cast<std::size_t>(reduced.colors), c.colours);
        // Count the colours actually used: the palette is spent, not wasted.
        BITMAPHANDLE wide {};
        ASSERT_EQ(L_ColorResBitmap(&reduced, &wide, 24, 0, nullptr, nullptr, 0, nullptr), IMG_SUCCESS);
        std::set<std::array<int, 3>> used;
        double error = 0;
        for (int y = 0; y < photo.height; ++y)
            for (int x = 0; x < photo.width; ++x) {
                const auto p = PixelOf(wide, x, y);
                used.insert(p);
                for (int k = 0; k < 3; ++k)
                    error += std::abs(p[k] - photo.At(x, y)[k]);
            }
        // At least nine tenths of the palette appears in the picture: 230 of 256 colours, or 14 of
        // 16.
        EXPECT_GE(used.size(), c.colours * 9 / 10) << c.name;
        // Mean error per channel, checked at 6 for 256 colours and 20 for 16.
        EXPECT_LE(error / (photo.width * photo.height * 3.0), c.bits == 8 ? 6.0 : 20.0) << c.name;
        const std::string path = (folder / c.name).string();
        // Every reduced picture is written as an 8-bit PNG, whatever its depth.
        ASSERT_EQ(L_SaveBitmap(path.c_str(), &reduced, FILE_FORMAT_PNG, 8, 0), IMG_SUCCESS);
        L_FreeBitmap(&reduced);
        L_FreeBitmap(&wide);
    }
    std::printf("reduced pictures in %s\n", folder.string().c_str());
    L_FreeBitmap(&original);
}

} // namespace

namespace {

TEST(Kit, LoadsAtTheDepthAndOrderAsked)
{
    testkit::TempFolder folder("imaging");
    const Rgb reference = imaging::fixtures::Reference();
    ASSERT_TRUE(folder.WriteFile("a.png", imaging::fixtures::Png(reference)));
    const std::string path = (folder / "a.png").string();
    struct Case {
        // Each case gives a depth and order, the expected result and the palette size: 35 for 8
        // bits, 16 for 4, none above 8 bits.
        int bits, order, expected, colours;
    } cases[] = { { 24, ORDER_RGB, IMG_SUCCESS, 0 }, { 32, ORDER_BGR, IMG_SUCCESS, 0 }, { 16, ORDER_BGR, IMG_SUCCESS, 0 },
        { 8, ORDER_BGR, IMG_SUCCESS, 35 }, { 4, ORDER_BGR, IMG_SUCCESS, 16 }, { 0, ORDER_BGR, IMG_SUCCESS, 0 },
        { 12, ORDER_BGR, IMG_ERROR_INVALID_PARAMETER, 0 }, { 24, 5, IMG_ERROR_INVALID_PARAMETER, 0 } };
    for (const Case& c : cases) {
        BITMAPHANDLE bitmap {};
        ASSERT_EQ(L_LoadBitmap(path.c_str(), &bitmap, c.bits, c.order), c.expected) << c.bits;
        if (c.expected != IMG_SUCCESS)
            continue;
        // Depth 0 keeps the file's own depth, which for this PNG loads as 24 bits.
        EXPECT_EQ(bitmap.bitsPerPixel, c.bits ? c.bits : 24);
        EXPECT_EQ(bitmap.colors, c.colours) << c.bits;
        std::vector<std::uint8_t> row(bitmap.bytesPerLine);
        L_GetBitmapRow(&bitmap, row.data(), 4, static_cast<std::uint32_t>(row.size()));
        // Pixel 6 starts at byte 18, so with RGB order red sits at 18 and blue at 20, the reverse
        // of BGR.
        if (c.bits == 24 && c.order == ORDER_RGB) {
            EXPECT_EQ(row[18], 240); // pixel (6, 4) is red 240, green 210, blue 55
            EXPECT_EQ(row[20], 55);
        }
        if (c.bits == 8) { // the picture's own 35 colours, kept exactly
            BITMAPHANDLE wide {};
            ASSERT_EQ(L_ColorResBitmap(&bitmap, &wide, 24, 0, nullptr, nullptr, 0, nullptr), IMG_SUCCESS);
            EXPECT_EQ(PixelOf(wide, 6, 4), (std::array<int, 3> { 240, 210, 55 }));
            L_FreeBitmap(&wide);
        }
        L_FreeBitmap(&bitmap);
    }
}

} // namespace

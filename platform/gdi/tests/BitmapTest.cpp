#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"
#include "platform/gdi/tests/BmpBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using gdi_test::Bytes;

namespace {

// Reads pixel colours of a bitmap through a memory context.
COLORREF At(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

struct Variant {
    const char* name;
    std::vector<std::uint8_t> file;
    // Expected colours at (0,0) top-left, (1,0) and (0,1).
    COLORREF topLeft, topRight, bottomLeft;
};

std::vector<Variant> Variants()
{
    std::vector<Variant> v;
    { // 12-byte core header, 1 bit, two-entry table of triples; rows bottom-up.
        Bytes b;
        b.u32(12).u16(2).u16(2).u16(1).u16(1);
        b.u8(0).u8(0).u8(0); // 0: black
        b.u8(0).u8(0).u8(255); // 1: red
        b.u8(0x40).pad(3); // bottom row: 0 1
        b.u8(0x80).pad(3); // top row: 1 0
        v.push_back({ "core1", gdi_test::File(b, 12 + 6), RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0) });
    }
    { // 40-byte header, 8 bits, a table of 3 entries (shorter than 256).
        Bytes b = gdi_test::InfoHeader(40, 2, 2, 8, BI_RGB, 3);
        b.u32(0x000000).u32(0x00FF00).u32(0x0000FF); // blue-green-red quads: black, green, blue
        b.u8(2).u8(0).pad(2); // bottom row
        b.u8(1).u8(2).pad(2); // top row
        v.push_back({ "info8_short_table", gdi_test::File(b, 40 + 12), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 255) });
    }
    { // 40-byte header, 24 bits, top-down (negative height).
        Bytes b = gdi_test::InfoHeader(40, 2, -2, 24, BI_RGB, 0);
        b.u8(0).u8(0).u8(255).u8(255).u8(0).u8(0).pad(2); // top row: red, blue
        b.u8(0).u8(255).u8(0).u8(0).u8(0).u8(0).pad(2); // bottom row: green, black
        v.push_back({ "info24_topdown", gdi_test::File(b, 40), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0) });
    }
    { // 40-byte header, 16 bits with 5:6:5 bit fields after the header.
        Bytes b = gdi_test::InfoHeader(40, 2, 2, 16, BI_BITFIELDS, 0);
        b.u32(0xF800).u32(0x07E0).u32(0x001F);
        b.u16(0x07E0).u16(0x0000); // bottom: green, black
        b.u16(0xF800).u16(0x001F); // top: red, blue
        v.push_back({ "info16_565", gdi_test::File(b, 40 + 12), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0) });
    }
    { // 40-byte header, 16 bits plain: 5:5:5.
        Bytes b = gdi_test::InfoHeader(40, 2, 2, 16, BI_RGB, 0);
        b.u16(0x03E0).u16(0x0000);
        b.u16(0x7C00).u16(0x001F);
        v.push_back({ "info16_555", gdi_test::File(b, 40), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0) });
    }
    for (std::uint32_t size : { 52u, 56u, 108u, 124u }) { // later headers carry the masks inside
        const std::uint32_t masks[4] = { 0x00FF0000, 0x0000FF00, 0x000000FF, 0 };
        Bytes b = gdi_test::InfoHeader(size, 2, 2, 32, BI_BITFIELDS, 0, masks);
        b.u32(0x00FF00).u32(0x000000);
        b.u32(0xFF0000).u32(0x0000FF);
        v.push_back({ size == 52 ? "v2_32" : size == 56 ? "v3_32"
                : size == 108                           ? "v4_32"
                                                        : "v5_32",
            gdi_test::File(b, size), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0) });
    }
    { // Run-length 8 bits: bottom row "1 1", top row literal "2 0".
        v.push_back({ "rle8", {}, 0, 0, 0 });
        Bytes c = gdi_test::InfoHeader(40, 2, 2, 8, BI_RLE8, 3);
        c.u32(0x000000).u32(0x00FF00).u32(0xFF0000);
        c.u8(2).u8(1).u8(0).u8(0); // bottom: 1 1
        c.u8(1).u8(2).u8(1).u8(0).u8(0).u8(1); // top: 2 0, end of bitmap
        v.back().file = gdi_test::File(c, 40 + 12);
        v.back().topLeft = RGB(255, 0, 0);
        v.back().topRight = RGB(0, 0, 0);
        v.back().bottomLeft = RGB(0, 255, 0);
    }
    return v;
}

class BmpVariantTest : public testing::TestWithParam<Variant> { };

TEST_P(BmpVariantTest, DecodesToTheSameColoursAsDibSectionAndAsScreenBitmap)
{
    const Variant& v = GetParam();
    for (bool section : { true, false }) {
        std::string error;
        HBITMAP bitmap = gdi::BitmapFromFile(v.file, section, &error);
        ASSERT_NE(bitmap, nullptr) << v.name << ": " << error;
        EXPECT_EQ(At(bitmap, 0, 0), v.topLeft) << v.name;
        EXPECT_EQ(At(bitmap, 1, 0), v.topRight) << v.name;
        EXPECT_EQ(At(bitmap, 0, 1), v.bottomLeft) << v.name;
        BITMAP info {};
        ASSERT_EQ(GetObject(bitmap, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(info.bmWidth, 2);
        EXPECT_EQ(info.bmHeight, 2);
        EXPECT_EQ(info.bmBits != nullptr, section);
        DeleteObject(bitmap);
    }
}

TEST_P(BmpVariantTest, EveryTruncationFailsCleanly)
{
    const Variant& v = GetParam();
    for (std::size_t n = 0; n < v.file.size(); ++n) {
        const std::vector<std::uint8_t> cut(v.file.begin(), v.file.begin() + static_cast<std::ptrdiff_t>(n));
        HBITMAP bitmap = gdi::BitmapFromFile(cut, true);
        // A run-length file may lose only its end marker and still show every pixel.
        if (bitmap != nullptr) {
            EXPECT_EQ(std::string(v.name), "rle8");
            DeleteObject(bitmap);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpVariantTest, testing::ValuesIn(Variants()),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dib, RefusesDamagedHeaders)
{
    struct Case {
        const char* what;
        Bytes dib;
    };
    std::vector<Case> cases;
    cases.push_back({ "unknown header size", gdi_test::InfoHeader(40, 2, 2, 24, BI_RGB, 0) });
    cases.back().dib.data[0] = 41;
    cases.push_back({ "zero width", gdi_test::InfoHeader(40, 0, 2, 24, BI_RGB, 0) });
    cases.push_back({ "huge height", gdi_test::InfoHeader(40, 2, 0x7FFFFFFF, 24, BI_RGB, 0) });
    cases.push_back({ "most negative height", gdi_test::InfoHeader(40, 2, -0x7FFFFFFF - 1, 24, BI_RGB, 0) });
    cases.push_back({ "table larger than depth", gdi_test::InfoHeader(40, 2, 2, 4, BI_RGB, 17) });
    cases.push_back({ "odd bits", gdi_test::InfoHeader(40, 2, 2, 7, BI_RGB, 0) });
    cases.push_back({ "fields on 24 bits", gdi_test::InfoHeader(40, 2, 2, 24, BI_BITFIELDS, 0) });
    cases.push_back({ "top-down run-length", gdi_test::InfoHeader(40, 2, -2, 8, BI_RLE8, 0) });
    cases.push_back({ "overlapping masks", gdi_test::InfoHeader(40, 2, 2, 16, BI_BITFIELDS, 0) });
    cases.back().dib.u32(0xFF00).u32(0x0FF0).u32(0x000F);
    for (auto& c : cases) {
        c.dib.pad(64);
        std::string error;
        EXPECT_FALSE(gdi::DecodePackedDib(c.dib.data, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Dib, PackedDibPixelsStartAfterTableAndMasks)
{
    // The rule for records of the artwork store: entries of biClrUsed (or the full table) for
    // 8 bits or less; above, biClrUsed entries plus three masks with bit fields.
    struct Case {
        int bits;
        DWORD compression;
        DWORD clrUsed;
        std::size_t offset;
    } cases[] = { { 1, BI_RGB, 0, 40 + 8 }, { 4, BI_RGB, 0, 40 + 64 }, { 8, BI_RGB, 0, 40 + 1024 },
        { 8, BI_RGB, 16, 40 + 64 }, { 16, BI_RGB, 0, 40 }, { 16, BI_BITFIELDS, 0, 52 }, { 24, BI_RGB, 0, 40 },
        { 24, BI_RGB, 2, 48 }, { 32, BI_BITFIELDS, 0, 52 } };
    for (const Case& c : cases) {
        const std::uint32_t masks[4] = { 0xF800, 0x07E0, 0x001F, 0 };
        Bytes b = gdi_test::InfoHeader(40, 1, 1, c.bits, c.compression, c.clrUsed);
        if (c.compression == BI_BITFIELDS) {
            const std::uint32_t* m = c.bits == 16 ? masks : nullptr;
            b.u32(m ? m[0] : 0xFF0000).u32(m ? m[1] : 0xFF00).u32(m ? m[2] : 0xFF);
        }
        b.pad(2048);
        auto layout = gdi::ReadDibLayout(b.data);
        ASSERT_TRUE(layout) << c.bits;
        EXPECT_EQ(layout->headerBytes, c.offset) << c.bits << " bits, " << c.clrUsed << " colours";
    }
}

// A caller's BITMAPINFO is read only as far as it reaches: a 40-byte header with its three masks
// is 52 bytes, and run-length bits without an image size are refused, never read to a guessed end.
TEST(Dib, CallerInfoIsReadOnlyAsFarAsItReaches)
{
    Bytes b = gdi_test::InfoHeader(40, 2, 1, 16, BI_BITFIELDS, 0);
    b.u32(0xF800).u32(0x07E0).u32(0x001F);
    ASSERT_EQ(b.data.size(), 52u);
    auto exact = std::make_unique<std::uint8_t[]>(b.data.size()); // the sanitizer build sees any overrun
    std::copy(b.data.begin(), b.data.end(), exact.get());
    auto layout = gdi::LayoutOfInfo(reinterpret_cast<const BITMAPINFO*>(exact.get()));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->format.greenMask, 0x07E0u);
    EXPECT_EQ(gdi::CallerImageBytes(*layout), std::optional<std::size_t>(4));

    BITMAPINFO rle {};
    rle.bmiHeader = { sizeof(BITMAPINFOHEADER), 4, 4, 1, 8, BI_RLE8, 0, 0, 0, 1, 0 };
    const std::uint8_t bits[] = { 4, 0, 0, 1 }; // one run, then the end of the picture
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(CreateDIBitmap(dc, &rle.bmiHeader, CBM_INIT, bits, &rle, DIB_RGB_COLORS), nullptr);
    rle.bmiHeader.biSizeImage = sizeof(bits);
    HBITMAP made = CreateDIBitmap(dc, &rle.bmiHeader, CBM_INIT, bits, &rle, DIB_RGB_COLORS);
    EXPECT_NE(made, nullptr);
    DeleteObject(made);
    DeleteDC(dc);
}

TEST(Bitmaps, LoadImageReadsFilesAndReportsMissingOnes)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / "gdi_load";
    std::filesystem::create_directories(dir);
    const auto path = dir / "red.bmp";
    {
        Bytes b = gdi_test::InfoHeader(40, 1, 1, 24, BI_RGB, 0);
        b.u8(0).u8(0).u8(255).pad(1);
        const auto file = gdi_test::File(b, 40);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    auto bitmap = reinterpret_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(At(bitmap, 0, 0), RGB(255, 0, 0));
    DeleteObject(bitmap);
    EXPECT_EQ(LoadImage(nullptr, (dir / "missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(Bitmaps, DibSectionBitsAndGetDIBitsAgree)
{
    BITMAPINFO info {};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0 };
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    auto* bytes = static_cast<std::uint8_t*>(bits);
    bytes[2] = 255; // first stored row is the bottom one: (0, 1) red
    EXPECT_EQ(At(section, 0, 1), RGB(255, 0, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    SetPixel(dc, 2, 0, RGB(0, 0, 255));
    SelectObject(dc, old);
    // Read back as a top-down 32-bit DIB.
    BITMAPINFO want {};
    want.bmiHeader = { sizeof(BITMAPINFOHEADER), 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    std::uint32_t out[6] = {};
    EXPECT_EQ(GetDIBits(dc, section, 0, 2, out, &want, DIB_RGB_COLORS), 2);
    EXPECT_EQ(out[2], 0x0000FFu);
    EXPECT_EQ(out[3], 0xFF0000u);
    DIBSECTION ds {};
    EXPECT_EQ(GetObject(section, sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biBitCount, 24);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(section));
    EXPECT_FALSE(DeleteObject(section)); // a stale handle fails instead of freeing twice
}

} // namespace

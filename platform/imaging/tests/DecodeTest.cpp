// Every format read back from fixtures made in code; damaged, truncated and hostile files fail
// cleanly with a result code.

#include "platform/imaging/Decoders.h"
#include "platform/imaging/tests/Fixtures.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>

namespace imaging {
namespace {

using fixtures::Rgb;

// One format under test. `encode` makes the file's bytes from a picture and may use the scratch
// path; only the TIFF cases pass it on. `format` is what L_FileInfo must report, and `tolerance`
// bounds the per-channel difference after loading. `ownReader` marks formats whose every
// truncation must fail.
struct FormatCase {
    const char* name; // also the file's extension
    std::function<std::vector<std::uint8_t>(const Rgb&, const std::string& scratch)> encode;
    int format;
    int tolerance; // per channel; lossy formats only
    bool ownReader; // the kit's own code: every truncation must fail
};

// Names that differ only in letter case become extensions such as .TIF and .Tga, so each spelling
// is loaded. The JPEG case built with 2, 2 gets twice the tolerance of the one built with 1, 1.
const FormatCase kFormats[] = {
    { "bmp", [](const Rgb& p, const std::string&) { return fixtures::Bmp24(p); }, FILE_FORMAT_BMP, 0, true },
    { "png", [](const Rgb& p, const std::string&) { return fixtures::Png(p); }, FILE_FORMAT_PNG, 0, false },
    { "jpg", [](const Rgb& p, const std::string&) { return fixtures::Jpeg(p, 98, 1, 1); }, FILE_FORMAT_JPEG_444, 24, false },
    { "jpeg", [](const Rgb& p, const std::string&) { return fixtures::Jpeg(p, 98, 2, 2); }, FILE_FORMAT_JPEG_411, 48, false },
    { "gif", [](const Rgb& p, const std::string&) { return fixtures::Gif(p); }, FILE_FORMAT_GIF, 0, false },
    { "tif", [](const Rgb& p, const std::string& s) { return fixtures::Tiff(p, fixtures::TiffCompression::None, s); }, FILE_FORMAT_TIF, 0, false },
    { "tiff", [](const Rgb& p, const std::string& s) { return fixtures::Tiff(p, fixtures::TiffCompression::Lzw, s); }, FILE_FORMAT_TIF_LZW, 0, false },
    { "TIF", [](const Rgb& p, const std::string& s) { return fixtures::Tiff(p, fixtures::TiffCompression::PackBits, s); }, FILE_FORMAT_TIF_PACKBITS, 0, false },
    { "pcx", [](const Rgb& p, const std::string&) { return fixtures::Pcx24(p); }, FILE_FORMAT_PCX, 0, true },
    { "PCX", [](const Rgb& p, const std::string&) { return fixtures::Pcx8(p); }, FILE_FORMAT_PCX, 0, true },
    { "tga", [](const Rgb& p, const std::string&) { return fixtures::Tga24(p, false, false); }, FILE_FORMAT_TGA, 0, true },
    { "TGA", [](const Rgb& p, const std::string&) { return fixtures::Tga24(p, true, true); }, FILE_FORMAT_TGA, 0, true },
    { "Tga", [](const Rgb& p, const std::string&) { return fixtures::TgaMapped(p); }, FILE_FORMAT_TGA, 0, true },
    { "ppm", [](const Rgb& p, const std::string&) { return fixtures::PpmBinary(p); }, FILE_FORMAT_PPM, 0, true },
    // A text pixmap cut inside its last number still reads as a whole (smaller) number.
    { "pnm", [](const Rgb& p, const std::string&) { return fixtures::PpmText(p); }, FILE_FORMAT_PPM, 0, false },
};

// Each test gets its own temporary folder, and Encode hands the encoder a scratch file inside it.
class Formats : public ::testing::TestWithParam<FormatCase> {
protected:
    testkit::TempFolder folder { "imaging" };
    std::vector<std::uint8_t> Encode(const Rgb& picture)
    {
        return GetParam().encode(picture, (folder / "scratch.tif").string());
    }
};

// This is a round trip through the public calls. The file is written under its extension and
// loaded at 24 bits in blue-green-red order, and every channel is compared. L_FileInfo must then
// report the format, the size and the exact byte count on disk.
TEST_P(Formats, LoadsThePictureThroughTheKit)
{
    const Rgb reference = fixtures::Reference();
    const auto bytes = Encode(reference);
    const std::string path = (folder / (std::string("picture.") + GetParam().name)).string();
    ASSERT_TRUE(folder.WriteFile(std::string("picture.") + GetParam().name, bytes));

    BITMAPHANDLE bitmap {};
    ASSERT_EQ(L_LoadBitmap(path.c_str(), &bitmap, 24, ORDER_BGR), IMG_SUCCESS);
    ASSERT_EQ(bitmap.width, reference.width);
    ASSERT_EQ(bitmap.height, reference.height);
    ASSERT_EQ(bitmap.bitsPerPixel, 24);
    std::vector<std::uint8_t> row(bitmap.bytesPerLine);
    int worst = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        // Each row is fetched into a buffer of bytesPerLine bytes, and the call must fill all of
        // it.
        ASSERT_EQ(L_GetBitmapRow(&bitmap, row.data(), y, static_cast<std::uint32_t>(row.size())), bitmap.bytesPerLine);
        for (int x = 0; x < bitmap.width; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(row[3 * x + 2 - c] - reference.At(x, y)[c]));
    }
    EXPECT_LE(worst, GetParam().tolerance);
    L_FreeBitmap(&bitmap);

    FILEINFO info {};
    ASSERT_EQ(L_FileInfo(path.c_str(), &info), IMG_SUCCESS);
    EXPECT_EQ(info.format, GetParam().format);
    EXPECT_EQ(info.width, reference.width);
    EXPECT_EQ(info.height, reference.height);
    EXPECT_EQ(info.sizeDisk, static_cast<std::int64_t>(bytes.size()));
}

TEST_P(Formats, TruncatedFilesFailCleanly)
{
    const auto bytes = Encode(fixtures::Reference());
    // Every prefix is decoded with no fit size, from the empty file up to one byte short, and own
    // readers must refuse them all.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // A copy of exactly that length, so any read past it is seen by the sanitizers.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        Picture picture;
        const int result = DecodeAny(cut, std::string("x.") + GetParam().name, picture, 0, 0);
        if (result == IMG_SUCCESS) {
            // Only a reader of a library that accepts a short last strip may answer with a picture.
            EXPECT_FALSE(GetParam().ownReader) << "length " << length;
            // A library reader that accepts a short file must still give a buffer matching its
            // stated size.
            EXPECT_EQ(picture.bgr.size(), static_cast<std::size_t>(picture.width) * picture.height * 3);
        }
    }
}

TEST_P(Formats, DamagedBytesNeverReadOutside)
{
    auto bytes = Encode(fixtures::Reference());
    // A fixed seed makes the 200 damaged files the same on every run, so any failure repeats. Each
    // round overwrites three bytes, taking the position from bits 8 and up and the value from the
    // top byte.
    std::uint32_t state = 12345;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> damaged = bytes;
        for (int k = 0; k < 3; ++k) {
            state = state * 1103515245u + 12345u;
            damaged[(state >> 8) % damaged.size()] = static_cast<std::uint8_t>(state >> 24);
        }
        Picture picture;
        // Decoding may fail or succeed. Success only needs a consistent buffer; reads outside the
        // bytes are left to the sanitizers.
        if (DecodeAny(damaged, std::string("x.") + GetParam().name, picture, 0, 0) == IMG_SUCCESS) {
            EXPECT_EQ(picture.bgr.size(), static_cast<std::size_t>(picture.width) * picture.height * 3);
        }
    }
}

// The index keeps each generated test name unique, whatever the format names are.
INSTANTIATE_TEST_SUITE_P(Kit, Formats, ::testing::ValuesIn(kFormats),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });

// Returns the string's bytes without any terminator, so headers can be written as text.
std::vector<std::uint8_t> Text(std::string_view text)
{
    return { text.begin(), text.end() };
}

TEST(HostileFiles, ClaimsBeyondTheDataFailWithoutAllocating)
{
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::uint8_t> bytes;
        int expected;
    };
    // Each case runs through DecodeAny with its name and bytes. The PPM cases separate sizes past
    // the limit (too large) from sizes within it whose data runs out (corrupt). They also put
    // numbers at the edges of what a header may hold.
    std::vector<Case> cases {
        { "ppm larger than its data", "a.ppm", Text("P6 60000 60000 255\n\x01\x02\x03"), IMG_ERROR_TOO_LARGE },
        { "ppm within the limit but short", "a.ppm", Text("P6 4000 4000 255\n\x01\x02\x03"), IMG_ERROR_CORRUPT },
        { "ppm text with too few samples", "a.ppm", Text("P3 8000 8000 255 1 2 3"), IMG_ERROR_CORRUPT },
        { "ppm without a size", "a.ppm", Text("P6 # nothing\n"), IMG_ERROR_CORRUPT },
        { "ppm maximum of zero", "a.ppm", Text("P6 1 1 0\n\x01\x02\x03"), IMG_ERROR_CORRUPT },
        { "ppm number overflow", "a.ppm", Text("P6 99999999999999999999 1 255\n"), IMG_ERROR_CORRUPT },
        // The largest number a header may hold, and the first past it.
        { "ppm width of 2^24 - 1", "a.ppm", Text("P6 16777215 1 255\n"), IMG_ERROR_TOO_LARGE },
        { "ppm width of 2^24", "a.ppm", Text("P6 16777216 1 255\n"), IMG_ERROR_CORRUPT },
        { "ppm maximum of 65535", "a.ppm", Text("P6 1 1 65535\n\x01\x02\x03\x04\x05\x06"), IMG_SUCCESS },
        { "ppm maximum of 65536", "a.ppm", Text("P6 1 1 65536\n\x01\x02\x03\x04\x05\x06"), IMG_ERROR_CORRUPT },
        // A metafile header: the kit knows the format but draws no vector pictures.
        { "wmf cannot be loaded", "a.wmf", { 0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0 }, IMG_ERROR_FILE_FORMAT },
        { "unknown bytes", "a.xyz", Text("hello, world"), IMG_ERROR_FILE_FORMAT },
        { "empty file", "a.bmp", {}, IMG_ERROR_FILE_FORMAT },
    };

    // TGA of 16384 x 1024 with four bytes of pixels.
    std::vector<std::uint8_t> tga { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40, 0x00, 0x04, 24, 0, 1, 2, 3, 4 };
    // Each TGA case starts from this file and changes one byte, so each expected result rests on
    // that byte alone.
    cases.push_back({ "tga larger than its data", "a.tga", tga, IMG_ERROR_CORRUPT });
    std::vector<std::uint8_t> tgaRle = tga;
    tgaRle[2] = 10;
    cases.push_back({ "tga runs shorter than claimed", "a.tga", tgaRle, IMG_ERROR_CORRUPT });
    // A colour-mapped TGA with a two-entry table: its last index reads, the next does not.
    std::vector<std::uint8_t> mapped { 0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 1, 0, 1, 0, 8, 0, 1, 2, 3, 4, 5, 6, 1 };
    cases.push_back({ "tga index of its last entry", "a.tga", mapped, IMG_SUCCESS });
    // The last byte is the single pixel's index: 1 is the second and last entry, and 2 is one past
    // the table.
    mapped.back() = 2;
    cases.push_back({ "tga index just past its table", "a.tga", mapped, IMG_ERROR_CORRUPT });
    std::vector<std::uint8_t> tgaDepth = tga;
    tgaDepth[16] = 7;
    cases.push_back({ "tga depth of 7 bits", "a.tga", tgaDepth, IMG_ERROR_CORRUPT });

    // PCX of 65535 x 65535 with a few bytes of runs; and one whose plane is narrower than a row.
    std::vector<std::uint8_t> pcx = fixtures::Pcx24(fixtures::Reference());
    // These are the first 140 bytes of a real PCX: its header plus a few bytes of runs, far short
    // of what the stated size needs.
    std::vector<std::uint8_t> huge(pcx.begin(), pcx.begin() + 140);
    huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
    huge[66] = huge[67] = 0xFF;
    cases.push_back({ "pcx larger than its data", "a.pcx", huge, IMG_ERROR_CORRUPT });
    std::vector<std::uint8_t> narrow = pcx;
    narrow[66] = 2;
    cases.push_back({ "pcx plane narrower than a row", "a.pcx", narrow, IMG_ERROR_CORRUPT });
    std::vector<std::uint8_t> planes = pcx;
    planes[65] = 2;
    cases.push_back({ "pcx with two 8-bit planes", "a.pcx", planes, IMG_ERROR_CORRUPT });
    std::vector<std::uint8_t> noPalette = fixtures::Pcx8(fixtures::Reference());
    // Clears the byte 769 from the end, the one just before the file's last 768 bytes.
    noPalette[noPalette.size() - 769] = 0;
    cases.push_back({ "pcx without its palette marker", "a.pcx", noPalette, IMG_ERROR_CORRUPT });

    // A 1-bit PCX nine pixels wide needs two bytes a row: one is refused, two are read.
    std::vector<std::uint8_t> mono(128, 0);
    mono[0] = 10, mono[1] = 5, mono[2] = 1, mono[3] = 1, mono[8] = 8, mono[65] = 1, mono[66] = 1;
    mono.insert(mono.end(), { 0xC1, 0xFF, 0xC1, 0x80 });
    cases.push_back({ "pcx 1-bit row of nine pixels in one byte", "a.pcx", mono, IMG_ERROR_CORRUPT });
    // Only this byte differs between the two 1-bit cases, so refusal and success rest on it alone.
    mono[66] = 2;
    cases.push_back({ "pcx 1-bit row of nine pixels in two bytes", "a.pcx", mono, IMG_SUCCESS });

    // BMP claiming 8000 x 8000 at 24 bits.
    std::vector<std::uint8_t> bmp = fixtures::Bmp24(fixtures::Reference());
    bmp[18] = 0x40, bmp[19] = 0x1F;
    bmp[22] = 0x40, bmp[23] = 0x1F;
    cases.push_back({ "bmp larger than its data", "a.bmp", bmp, IMG_ERROR_CORRUPT });

    // No fit size is asked, and the failure message names the case.
    for (const Case& c : cases) {
        Picture picture;
        EXPECT_EQ(DecodeAny(c.bytes, c.name, picture, 0, 0), c.expected) << c.what;
    }
}

// L_FileInfo reports the metafile's format, but L_LoadBitmap refuses it and leaves the handle
// without a store. A missing file gives IMG_ERROR_FILE_NOT_FOUND from both calls.
TEST(HostileFiles, MetafilesAreKnownButNotLoaded)
{
    testkit::TempFolder folder("imaging");
    ASSERT_TRUE(folder.WriteFile("drawing.wmf", std::vector<std::uint8_t> { 0xD7, 0xCD, 0xC6, 0x9A, 0, 0 }));
    const std::string path = (folder / "drawing.wmf").string();
    BITMAPHANDLE bitmap {};
    EXPECT_EQ(L_LoadBitmap(path.c_str(), &bitmap, 24, ORDER_BGR), IMG_ERROR_FILE_FORMAT);
    EXPECT_EQ(bitmap.store, nullptr);
    FILEINFO info {};
    EXPECT_EQ(L_FileInfo(path.c_str(), &info), IMG_SUCCESS);
    EXPECT_EQ(info.format, FILE_FORMAT_WMF);
    const std::string missing = (folder / "missing.png").string();
    EXPECT_EQ(L_LoadBitmap(missing.c_str(), &bitmap, 24, ORDER_BGR), IMG_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(L_FileInfo(missing.c_str(), &info), IMG_ERROR_FILE_NOT_FOUND);
}

TEST(Jpeg, ScaledDecodeForSmallPicturesStillCoversTheSize)
{
    const Rgb photo = fixtures::Photo(800, 600, 7);
    const auto bytes = fixtures::Jpeg(photo, 90, 2, 2);
    // For the 800 x 600 photo the decoded width is never below the fit width. Fits of 99 and 100
    // give 800 / 8 = 100, while 101 needs 800 / 4 = 200, and 256 gives 400. With no fit size the
    // whole width comes back.
    struct Case {
        int fitWidth, fitHeight, decodedWidth;
    } cases[] = { { 0, 0, 800 }, { 100, 100, 100 }, { 99, 99, 100 }, { 101, 100, 200 }, { 256, 256, 400 }, { 500, 500, 800 } };
    for (const Case& c : cases) {
        Picture picture;
        ASSERT_EQ(DecodeJpeg(bytes, picture, c.fitWidth, c.fitHeight), IMG_SUCCESS);
        EXPECT_EQ(picture.width, c.decodedWidth) << c.fitWidth;
    }
    testkit::TempFolder folder("imaging");
    ASSERT_TRUE(folder.WriteFile("photo.jpg", bytes));
    BITMAPHANDLE bitmap {};
    // Fitting into 256 x 256 keeps the 4 : 3 shape, so 800 x 600 becomes 256 x 192.
    ASSERT_EQ(L_LoadBitmapFit((folder / "photo.jpg").string().c_str(), &bitmap, 256, 256, 24, ORDER_BGR), IMG_SUCCESS);
    EXPECT_EQ(bitmap.width, 256);
    EXPECT_EQ(bitmap.height, 192);
    // The middle of the sky keeps its colour through the scaled decode and the shrink.
    std::vector<std::uint8_t> row(bitmap.bytesPerLine);
    L_GetBitmapRow(&bitmap, row.data(), 20, static_cast<std::uint32_t>(row.size()));
    // Row 20 of 192 and column 128 of 256 fall at source row 20 * 600 / 192 = 62.5 and source
    // column 400, the point compared. The bitmap's bytes are blue, green, red.
    const std::uint8_t* expected = photo.At(400, 62);
    EXPECT_NEAR(row[3 * 128 + 2], expected[0], 24);
    EXPECT_NEAR(row[3 * 128 + 1], expected[1], 24);
    EXPECT_NEAR(row[3 * 128], expected[2], 24);
    L_FreeBitmap(&bitmap);
}

// This is libpng's write callback: it appends each piece to the vector given as the I/O pointer.
void PngWrite(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// A PNG with every row under one filter, its data split over many small IDAT chunks.
std::vector<std::uint8_t> FilteredPng(const Rgb& picture, int filter, bool alpha)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Any libpng error lands here and gives an empty result, which the callers assert against.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngWrite, nullptr);
    // A 4096-byte compression buffer splits the compressed data over many small IDAT chunks.
    png_set_compression_buffer_size(png, 4096);
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, filter);
    png_set_IHDR(png, info, picture.width, picture.height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row;
    for (int y = 0; y < picture.height; ++y) {
        row.clear();
        for (int x = 0; x < picture.width; ++x) {
            row.insert(row.end(), picture.At(x, y), picture.At(x, y) + 3);
            if (alpha)
                row.push_back(static_cast<std::uint8_t>((x * 7 + y * 3) % 256));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Large RGB and RGBA rows are inflated in blocks of many rows and unfiltered by the kit: every
// filter, across block and chunk boundaries, from memory and from a file, whole and fitted
// (the fitted picture equals the whole one shrunk).
TEST(Png, EveryFilterAcrossBlocksWholeAndFitted)
{
    // The photo has 1000 x 400 pixels, and each of six filter settings is tried with and without
    // alpha.
    const Rgb photo = fixtures::Photo(1000, 400, 11);
    testkit::TempFolder folder("imaging");
    const std::pair<const char*, int> filters[] = { { "none", PNG_FILTER_NONE }, { "sub", PNG_FILTER_SUB }, { "up", PNG_FILTER_UP },
        { "average", PNG_FILTER_AVG }, { "paeth", PNG_FILTER_PAETH }, { "all", PNG_ALL_FILTERS } };
    for (const auto& [what, filter] : filters)
        for (bool alpha : { false, true }) {
            const auto bytes = FilteredPng(photo, filter, alpha);
            ASSERT_FALSE(bytes.empty()) << what;
            Picture whole;
            ASSERT_EQ(DecodePng(bytes, whole, 0, 0), IMG_SUCCESS) << what << alpha;
            ASSERT_EQ(whole.width, 1000);
            ASSERT_EQ(whole.height, 400);
            int wrong = 0;
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 1000; ++x) {
                    const std::uint8_t* p = whole.Row(y) + 3 * x;
                    const unsigned a = alpha ? (x * 7 + y * 3) % 256 : 255;
                    for (int c = 0; c < 3; ++c)
                        wrong += p[2 - c] != OverWhite(photo.At(x, y)[c], a);
                }
            EXPECT_EQ(wrong, 0) << what << alpha;

            ASSERT_TRUE(folder.WriteFile("a.png", bytes));
            std::FILE* file = std::fopen((folder / "a.png").string().c_str(), "rb");
            ASSERT_NE(file, nullptr);
            Picture fitted;
            // The same bytes are read from an open file and fitted into 256 x 256, so 1000 x 400
            // shrinks to 256 x 102 (400 * 256 / 1000 = 102.4). The result must match Resize of the
            // whole picture byte for byte.
            const int result = DecodePngFile(file, bytes.size(), fitted, 256, 256);
            std::fclose(file);
            ASSERT_EQ(result, IMG_SUCCESS) << what << alpha;
            EXPECT_EQ(fitted.bgr, Resize(whole, 256, 102, true).bgr) << what << alpha;
        }
}

// A damaged chunk check, a wrong filter number and data that ends inside the rows all fail.
TEST(Png, DamagedRowDataFails)
{
    const auto good = FilteredPng(fixtures::Photo(300, 200, 3), PNG_ALL_FILTERS, false);
    const std::size_t idat = std::string_view(reinterpret_cast<const char*>(good.data()), good.size()).find("IDAT");
    ASSERT_NE(idat, std::string_view::npos);
    std::vector<std::vector<std::uint8_t>> damaged;
    damaged.push_back(good);
    // The first IDAT chunk holds 4096 bytes, the compression buffer size FilteredPng sets, so this
    // is the first byte of its stated check.
    damaged.back()[idat + 4 + 4096] ^= 0x01; // the first chunk's stated check, its data intact
    // A stored copy of the picture, its first row given filter 7.
    auto stored = [&] {
        std::vector<std::uint8_t> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, PngWrite, nullptr);
        // Level 0 stores the data uncompressed, so the first row's filter byte sits at a known
        // offset.
        png_set_compression_level(png, 0);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_set_IHDR(png, info, 4, 2, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
            PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::uint8_t row[12] {};
        png_write_row(png, row);
        png_write_row(png, row);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    Picture check;
    // The undamaged stored file must decode, so the failure below comes from the filter number
    // alone.
    ASSERT_EQ(DecodePng(stored, check, 0, 0), IMG_SUCCESS);
    const std::size_t at = std::string_view(reinterpret_cast<const char*>(stored.data()), stored.size()).find("IDAT");
    ASSERT_NE(at, std::string_view::npos);
    // The chunk length comes from the two low bytes of its big-endian length field, which is
    // enough for this small chunk.
    const std::size_t length = std::size_t { stored[at - 2] } << 8 | stored[at - 1];
    stored[at + 4 + 7] = 7; // past the zlib header (2 bytes) and the stored block's header (5)
    // The chunk check is recomputed over type and data and written big-endian, so the chunk itself
    // stays valid.
    const auto crc = crc32(0, stored.data() + at, static_cast<uInt>(length + 4));
    for (int k = 0; k < 4; ++k)
        stored[at + 4 + length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    damaged.push_back(stored);
    damaged.push_back(good);
    // Keeping half the file ends the data inside the rows.
    damaged.back().resize(good.size() / 2);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        Picture picture;
        // Each damaged file must fail with IMG_ERROR_CORRUPT specifically, not with any other
        // code.
        EXPECT_EQ(DecodePng(damaged[i], picture, 0, 0), IMG_ERROR_CORRUPT) << i;
    }
}

} // namespace
} // namespace imaging

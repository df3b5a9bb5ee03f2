/*
 * Builds inputs for builder tests: a model description, PNG and wave byte images, and a folder of
 * artwork files, returning the decoded DIBs each file should yield. Failed file writes and PNG
 * encodes are reported as test expectations, so the test carries on. StoreRecord copies a record
 * out of a store and gives the store's buffer back.
 */
#include "rtzy/testing/BuilderInputs.h"

#include "testkit/Bitmap.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

namespace rtzy::test {

namespace {

void PutLe16(std::vector<std::uint8_t>& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void PutLe32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    EXPECT_TRUE(testkit::WriteFileBytes(path, bytes)) << path;
}

} // namespace

const char* const kDoorDescription = R"(# a door leaf and its name board
model Door Model
mesh door leaf
  texture door.bmp
  translate 5 0 -2
  value 7
  v 0 0 0
  v 1 0 0
  v 1 2 0
  v 0 2 0
  vt 0 1
  vt 1 1
  vt 1 0
  vt 0 0
  quad 0 1 2 3
mesh board   # no texture
  v 0 0 0
  v 1 0 0
  v 0 1 0
  f 0 1 2
  matrix 2 0 0 0  0 2 0 0  0 0 2 0  1 1 1 1
)";

std::vector<std::uint8_t> PngFile(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size it needs; the second call writes into a
    // buffer of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<std::uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

// Gives a valid 1 x 1 PNG whose header claims the given size, so decoders see dimensions that its
// pixel data cannot fill.
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height)
{
    auto bytes = PngFile(1, 1, { 1, 2, 3 });
    auto putBig = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = std::uint8_t(v >> (24 - 8 * i));
    };
    // After the 8-byte signature come the IHDR length at 8, its type at 12, width at 16, height at
    // 20, and its CRC at 29.
    putBig(16, width);
    putBig(20, height);
    std::uint32_t crc = 0xFFFFFFFFu;
    // Reflected CRC-32, computed a bit at a time over the chunk type and data, so the altered
    // header still passes its checksum.
    for (std::size_t i = 12; i < 29; ++i) { // "IHDR" and its 13 bytes
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    putBig(29, ~crc);
    return bytes;
}

std::vector<std::uint8_t> NoiseWaveFile(std::size_t dataBytes)
{
    std::vector<std::uint8_t> w { 'R', 'I', 'F', 'F' };
    // The RIFF size covers "WAVE" (4), the fmt header (8) and body (16), the data header (8), and
    // the samples.
    PutLe32(w, std::uint32_t(4 + 8 + 16 + 8 + dataBytes));
    w.insert(w.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    PutLe32(w, 16);
    // PCM, mono, 22050 Hz, 44100 bytes a second (22050 x 2), 2-byte blocks, 16 bits.
    PutLe16(w, 1);
    PutLe16(w, 1);
    PutLe32(w, 22050);
    PutLe32(w, 44100);
    PutLe16(w, 2);
    PutLe16(w, 16);
    w.insert(w.end(), { 'd', 'a', 't', 'a' });
    PutLe32(w, std::uint32_t(dataBytes));
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < dataBytes; ++i) {
        // A fixed-seed linear congruential generator, so the noise bytes are the same on every
        // run.
        seed = seed * 1103515245 + 12345;
        w.push_back(std::uint8_t(seed >> 16));
    }
    return w;
}

Artwork WriteArtworkFolder(const std::string& folder)
{
    Artwork art;
    // 8 bits, 3 x 2, a two-entry table and spare bytes before the pixels.
    art.smallDib = testkit::PackedDib({ .width = 3, .height = 2, .bitCount = 8, .colors = { 0xFF0000, 0xFFFFFF }, .pixel = [](int x, int y) { return std::uint32_t(y == 0 ? x < 2 : x == 1); } });
    WriteBytes(folder + "/Wall1.BMP", testkit::BmpFile(art.smallDib, 6));

    art.flatDib = testkit::PackedDib({ .width = 64, .height = 64, .pixel = [](int, int) { return 0x808080u; } });
    WriteBytes(folder + "/stack.bmp", testkit::BmpFile(art.flatDib));

    // 2 x 2 PNG: top row red, green; bottom row blue, white.
    WriteBytes(folder + "/Poster.Big.png", PngFile(2, 2, { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 }));
    // Indexed [y][x] with row 0 at the top, matching the order in which the PNG rows are written.
    static constexpr std::uint32_t kPoster[2][2] = { { 0xFF0000, 0x00FF00 }, { 0x0000FF, 0xFFFFFF } };
    art.pngDib = testkit::PackedDib({ .width = 2, .height = 2, .pixel = [](int x, int y) { return kPoster[y][x]; } });

    art.wave = NoiseWaveFile(3000);
    WriteBytes(folder + "/click_22-16.wav", art.wave);
    WriteBytes(folder + "/readme.txt", { 'x' });
    return art;
}

std::vector<std::uint8_t> StoreRecord(ZyDataStore& store, const char* name)
{
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // A nonzero result from Get gives an empty vector.
    if (store.Get(name, data, size) != 0)
        return {};
    std::vector<std::uint8_t> bytes(data, data + size);
    // The copy is taken first so that the store's buffer can be handed back at once.
    store.Free(data);
    return bytes;
}

} // namespace rtzy::test

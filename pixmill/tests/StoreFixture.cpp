/*
 * Builds seeded 16-bit test pictures through the imaging kit, turns them into packed DIB bytes,
 * and derives a file time and path from each key. Any failure in the kit calls aborts the process.
 */
#include "StoreFixture.h"

#include "suite/thumbs/PackedDib.h"

#include "testkit/SeededRandom.h"

#include <cstdlib>

namespace pixmill_test {

BITMAPHANDLE SeededPicture(std::uint32_t seed, int width, int height, bool noisy)
{
    BITMAPHANDLE picture {};
    if (L_CreateBitmap(&picture, 0, width, height, 16, ORDER_BGR, nullptr, 0) != IMG_SUCCESS)
        std::abort();
    testkit::SeededRandom random(seed);
    std::uint32_t const rowBytes = std::uint32_t(width) * 2;
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < rowBytes; x += 2) {
            // Without noise the value depends only on the seed and y/4, so each band of four rows
            // is flat; for example, seed 7 and row 5 give 7*31 + 1*977 = 1194.
            std::uint32_t const value = noisy ? random.Next() : seed * 31 + std::uint32_t(y / 4) * 977;
            row[x] = std::uint8_t(value);
            // Masking the high byte with 0x7F keeps the top bit of every 16-bit pixel clear.
            row[x + 1] = std::uint8_t((value >> 8) & 0x7F);
        }
        L_PutBitmapRow(&picture, row.data(), y, rowBytes);
    }
    return picture;
}

std::vector<std::uint8_t> PictureDib(BITMAPHANDLE& picture)
{
    HGLOBAL block = L_ConvertToDIB(&picture);
    if (!block)
        std::abort();
    auto const* at = static_cast<const std::uint8_t*>(GlobalLock(block));
    std::span<const std::uint8_t> const bytes(at, GlobalSize(block));
    auto const layout = CheckPackedDib(bytes);
    if (!layout)
        std::abort();
    // Copies only the length CheckPackedDib reports, not the whole GlobalSize of the block.
    std::vector<std::uint8_t> dib(at, at + layout->length);
    GlobalUnlock(block);
    GlobalFree(block);
    return dib;
}

FILETIME KeyTime(std::uint32_t key)
{
    // Both halves are offset by the key, so different keys give different times.
    return FILETIME { 0x10000000u + key, 0x01D00000u + key };
}

std::string KeyPath(std::uint32_t key)
{
    return "C:\\Docs\\Letter " + std::to_string(key) + ".txt";
}

} // namespace pixmill_test

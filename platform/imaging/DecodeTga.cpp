// TGA: colour-mapped, true-colour and grey pictures, plain or run-length, at 8, 15, 16, 24 and 32
// bits, stored from either corner.

#include "platform/imaging/ByteReader.h"
#include "platform/imaging/Decoders.h"

#include <array>

namespace imaging {
namespace {

// One stored colour as blue, green, red.
std::array<std::uint8_t, 3> Colour(const std::uint8_t* p, int bits)
{
    if (bits == 15 || bits == 16) {
        const unsigned v = p[0] | (p[1] << 8);
        auto widen = [](unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
        return { widen(v & 31), widen((v >> 5) & 31), widen((v >> 10) & 31) };
    }
    if (bits == 8)
        return { p[0], p[0], p[0] };
    return { p[0], p[1], p[2] };
}

} // namespace

int DecodeTga(Bytes file, Picture& out)
{
    ByteReader in(file);
    const std::size_t idLength = in.U8();
    const int mapType = in.U8();
    const int imageType = in.U8();
    const int mapFirst = in.U16();
    const int mapLength = in.U16();
    const int mapBits = in.U8();
    in.Skip(4); // origin
    const int width = in.U16();
    const int height = in.U16();
    const int bits = in.U8();
    const int descriptor = in.U8();
    if (in.Overrun())
        return IMG_ERROR_CORRUPT;
    const int kind = imageType & 7;
    const bool rle = imageType & 8;
    if (kind < 1 || kind > 3 || (imageType & ~0xB) || mapType > 1)
        return IMG_ERROR_CORRUPT;
    if (kind == 1 && (mapType != 1 || bits != 8))
        return IMG_ERROR_CORRUPT;
    if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return IMG_ERROR_CORRUPT;
    if (kind == 3 && bits != 8)
        return IMG_ERROR_CORRUPT;
    if (const int size = CheckSize(width, height); size != IMG_SUCCESS)
        return size;
    in.Skip(idLength);

    std::vector<std::array<std::uint8_t, 3>> palette;
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            return IMG_ERROR_CORRUPT;
        const std::size_t entryBytes = (mapBits + 7) / 8;
        auto table = in.Take(entryBytes * mapLength);
        if (in.Overrun())
            return IMG_ERROR_CORRUPT;
        palette.assign(static_cast<std::size_t>(mapFirst) + mapLength, { 0, 0, 0 });
        for (int i = 0; i < mapLength; ++i)
            palette[mapFirst + i] = Colour(table.data() + i * entryBytes, mapBits);
    }

    const std::size_t pixelBytes = (bits + 7) / 8;
    // Enough bytes must be left for the pixels claimed (a run packet covers at most 128).
    const std::size_t claimed = static_cast<std::size_t>(width) * height;
    if ((!rle && claimed > in.Remaining() / pixelBytes) || (rle && claimed / 128 > in.Remaining() / (1 + pixelBytes)))
        return IMG_ERROR_CORRUPT;
    if (!Allocate(out, width, height))
        return IMG_ERROR_NO_MEMORY;
    const bool topDown = descriptor & 0x20;
    const bool rightToLeft = descriptor & 0x10;
    std::size_t packetLeft = 0;
    bool packetIsRun = false;
    const std::uint8_t* runPixel = nullptr;
    const std::size_t total = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint8_t* pixel = nullptr;
        if (!rle) {
            pixel = in.Take(pixelBytes).data();
        } else {
            if (packetLeft == 0) {
                const std::uint8_t head = in.U8();
                packetIsRun = head & 0x80;
                packetLeft = (head & 0x7F) + 1u;
                if (packetIsRun)
                    runPixel = in.Take(pixelBytes).data();
            }
            pixel = packetIsRun ? runPixel : in.Take(pixelBytes).data();
            --packetLeft;
        }
        if (in.Overrun() || !pixel)
            return IMG_ERROR_CORRUPT;
        std::array<std::uint8_t, 3> colour;
        if (kind == 1) {
            const std::size_t index = pixel[0];
            if (index >= palette.size())
                return IMG_ERROR_CORRUPT;
            colour = palette[index];
        } else {
            colour = Colour(pixel, bits);
        }
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        const int ox = rightToLeft ? width - 1 - x : x;
        const int oy = topDown ? y : height - 1 - y;
        std::uint8_t* o = out.Row(oy) + static_cast<std::size_t>(ox) * 3;
        o[0] = colour[0];
        o[1] = colour[1];
        o[2] = colour[2];
    }
    out.format = FILE_FORMAT_TGA;
    out.sourceBits = bits;
    return IMG_SUCCESS;
}

} // namespace imaging

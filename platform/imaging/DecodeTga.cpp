// TGA: colour-mapped, true-colour and grey pictures, plain or run-length, at 8, 15, 16, 24 and 32
// bits (16-bit grey with alpha), stored from any corner. The alpha of 32-bit colours and of grey
// with alpha is composed over white; a picture whose alpha is zero everywhere was written by a
// program that left the byte empty, and is shown opaque.

#include "platform/imaging/ByteReader.h"
#include "platform/imaging/Decoders.h"

#include <array>
#include <new>

namespace imaging {
namespace {

// One stored colour as blue, green, red, alpha.
std::array<std::uint8_t, 4> Colour(const std::uint8_t* p, int bits, bool grey)
{
    // Grey samples are repeated into blue, green and red; only 16-bit grey has a second byte,
    // which is taken as alpha, and 8-bit grey is opaque.
    if (grey)
        return { p[0], p[0], p[0], bits == 16 ? p[1] : std::uint8_t { 255 } };
    if (bits == 15 || bits == 16) {
        // A 15- or 16-bit colour is a little-endian word holding three five-bit fields, blue
        // lowest; bit 15 is not read, so both depths decode the same way.
        const unsigned v = p[0] | (p[1] << 8);
        // Five bits become eight by repeating the top three bits below them, so the full range
        // maps end to end: 31 gives 248|7 = 255, 16 gives 128|4 = 132, and 0 stays 0.
        auto widen = [](unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
        return { widen(v & 31), widen((v >> 5) & 31), widen((v >> 10) & 31), 255 };
    }
    // 24- and 32-bit colours are already stored blue, green, red (then alpha), the order the
    // picture uses.
    return { p[0], p[1], p[2], bits == 32 ? p[3] : std::uint8_t { 255 } };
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
    // One overrun check covers every header field read above.
    if (in.Overrun())
        return IMG_ERROR_CORRUPT;
    // The low three bits give the kind, which the checks below treat as 1 colour-mapped, 2 true
    // colour and 3 grey; bit 3 marks run-length packets.
    const int kind = imageType & 7;
    const bool rle = imageType & 8;
    // Masking with ~0xB leaves only bit 2 and the high bits, so any of them set rejects the type;
    // for example 9, 10 and 11 pass.
    if (kind < 1 || kind > 3 || (imageType & ~0xB) || mapType > 1)
        return IMG_ERROR_CORRUPT;
    if (kind == 1 && (mapType != 1 || bits != 8))
        return IMG_ERROR_CORRUPT;
    if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return IMG_ERROR_CORRUPT;
    if (kind == 3 && bits != 8 && bits != 16)
        return IMG_ERROR_CORRUPT;
    if (const int size = CheckSize(width, height); size != IMG_SUCCESS)
        return size;
    // The identification field is skipped only after the header is validated; the colour map
    // follows it.
    in.Skip(idLength);

    std::vector<std::array<std::uint8_t, 4>> palette;
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            return IMG_ERROR_CORRUPT;
        const std::size_t entryBytes = (mapBits + 7) / 8;
        auto table = in.Take(entryBytes * mapLength);
        if (in.Overrun())
            return IMG_ERROR_CORRUPT;
        // The table is sized mapFirst + mapLength so a stored index can be used directly; with
        // mapFirst 16 and mapLength 240 it has 256 entries, and 0 to 15 stay opaque black.
        palette.assign(static_cast<std::size_t>(mapFirst) + mapLength, { 0, 0, 0, 255 });
        for (int i = 0; i < mapLength; ++i)
            palette[mapFirst + i] = Colour(table.data() + i * entryBytes, mapBits, false);
    }

    const std::size_t pixelBytes = (bits + 7) / 8;
    // Enough bytes must be left for the pixels claimed (a run packet covers at most 128).
    const std::size_t claimed = static_cast<std::size_t>(width) * height;
    // This is only a lower bound that rejects absurd sizes before allocating, since a run packet
    // takes at least 1 + pixelBytes bytes for up to 128 pixels: 1000 × 1000 at 24 bits needs 7812
    // packets, so at least 31248 bytes. Each read below is still checked.
    if ((!rle && claimed > in.Remaining() / pixelBytes) || (rle && claimed / 128 > in.Remaining() / (1 + pixelBytes)))
        return IMG_ERROR_CORRUPT;
    if (!Allocate(out, width, height))
        return IMG_ERROR_NO_MEMORY;
    const bool hasAlpha = bits == 32 || (kind == 3 && bits == 16) || (kind == 1 && mapBits == 32);
    std::vector<std::uint8_t> alpha;
    if (hasAlpha) {
        try {
            alpha.resize(claimed);
        } catch (const std::bad_alloc&) {
            return IMG_ERROR_NO_MEMORY;
        }
    }
    bool anyAlpha = false;
    const bool topDown = descriptor & 0x20;
    const bool rightToLeft = descriptor & 0x10;
    // The packet state lives outside the loop, so a packet can continue across the end of a row.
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
                // The high bit marks a run and the low seven bits hold the count minus one: head
                // 0x83 is a run of 4, and 0x00 is one raw pixel.
                packetLeft = (head & 0x7F) + 1u;
                if (packetIsRun)
                    runPixel = in.Take(pixelBytes).data();
            }
            pixel = packetIsRun ? runPixel : in.Take(pixelBytes).data();
            --packetLeft;
        }
        if (in.Overrun() || !pixel)
            return IMG_ERROR_CORRUPT;
        std::array<std::uint8_t, 4> colour;
        if (kind == 1) {
            const std::size_t index = pixel[0];
            // The bound is the padded table size, so indices below mapFirst are accepted and give
            // black.
            if (index >= palette.size())
                return IMG_ERROR_CORRUPT;
            colour = palette[index];
        } else {
            colour = Colour(pixel, bits, kind == 3);
        }
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        const int ox = rightToLeft ? width - 1 - x : x;
        // Rows are stored bottom first unless bit 5 is set: with height 4, stored row 0 lands in
        // output row 3.
        const int oy = topDown ? y : height - 1 - y;
        std::uint8_t* o = out.Row(oy) + static_cast<std::size_t>(ox) * 3;
        o[0] = colour[0];
        o[1] = colour[1];
        o[2] = colour[2];
        if (hasAlpha) {
            // Alpha is indexed by output position, so it lines up with out.bgr when the colours
            // are composed below.
            alpha[static_cast<std::size_t>(oy) * width + ox] = colour[3];
            anyAlpha |= colour[3] != 0;
        }
    }
    // If every alpha was zero, compositing is skipped and the picture stays opaque.
    if (anyAlpha)
        for (std::size_t i = 0; i < alpha.size(); ++i)
            for (int c = 0; c < 3; ++c)
                out.bgr[3 * i + c] = OverWhite(out.bgr[3 * i + c], alpha[i]);
    out.format = FILE_FORMAT_TGA;
    out.sourceBits = bits;
    return IMG_SUCCESS;
}

} // namespace imaging

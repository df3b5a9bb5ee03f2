/*
 * Checks a packed DIB's header, colour table and rows against the bytes that hold them, and gives
 * the pixel offset, the padded row length and the whole length; any field out of range gives
 * nothing.
 */
#include "suite/thumbs/PackedDib.h"

#include "platform/imaging/Kit.h"

#include <cstring>

std::optional<PackedDibLayout> CheckPackedDib(std::span<const std::uint8_t> bytes)
{
    BITMAPINFOHEADER header {};
    if (bytes.size() < sizeof header)
        return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.biSize != sizeof header || header.biPlanes != 1)
        return std::nullopt;
    std::int64_t const width = header.biWidth;
    // A negative height marks top-down rows; only its size counts, and it is widened first so that
    // negating it cannot overflow.
    std::int64_t const height = header.biHeight < 0 ? -std::int64_t(header.biHeight) : header.biHeight;
    if (width < 1 || height < 1 || width > IMG_MAX_SIDE || height > IMG_MAX_SIDE
        || std::uint64_t(width * height) > IMG_MAX_PIXELS)
        return std::nullopt;

    int const depth = header.biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return std::nullopt;
    bool const bitFields = header.biCompression == BI_BITFIELDS;
    if (header.biCompression != BI_RGB && !(bitFields && (depth == 16 || depth == 32)))
        return std::nullopt;

    std::uint64_t colours = header.biClrUsed;
    if (depth <= 8) {
        // Zero colours used means the full table for the depth, e.g. 256 entries at 8 bits.
        if (colours == 0)
            colours = 1u << depth;
        if (colours > (1u << depth))
            return std::nullopt;
    } else if (colours > 256) {
        return std::nullopt;
    }
    std::uint64_t const bitsOffset = sizeof header + 4 * colours + (bitFields ? 12 : 0);
    // Each row pads to 4 bytes: 3 pixels at 24 bits take 72 bits, rounded up to 96, so 12 bytes.
    std::uint64_t const stride = ((std::uint64_t(width) * std::uint64_t(depth) + 31) / 32) * 4;
    std::uint64_t const rows = stride * std::uint64_t(height);
    std::uint64_t const image = header.biSizeImage ? header.biSizeImage : rows;
    // Both the computed rows and the stated image size must fit, so a small biSizeImage cannot
    // hide short rows.
    if (bitsOffset + rows > bytes.size() || bitsOffset + image > bytes.size())
        return std::nullopt;
    return PackedDibLayout { std::size_t(bitsOffset), std::size_t(rows), std::size_t(bitsOffset + image) };
}

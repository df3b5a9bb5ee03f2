#pragma once

// The layout of a packed DIB (a 40-byte BITMAPINFOHEADER, its colour table, then the rows), checked
// against the bytes that hold it before anything reads the pixels. Store records and thumbnails
// come from files other programs write, so no header field is trusted.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct PackedDibLayout {
    std::size_t bitsOffset = 0; // header + colour table (+ three masks for bit fields)
    std::size_t rowBytes = 0; // all rows, each padded to 4 bytes
    std::size_t length = 0; // header + table + the image size (biSizeImage, or the rows when 0)
};

// The layout when the header is one the kit reads (1, 4, 8, 16, 24 or 32 bits; plain or, at 16
// and 32 bits, bit fields; one plane; a size within the kit's limits) and the table and rows lie
// within the bytes; nothing otherwise.
std::optional<PackedDibLayout> CheckPackedDib(std::span<const std::uint8_t> bytes);

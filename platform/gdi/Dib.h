#pragma once
// Reading device-independent bitmaps: the header variants (core 12 bytes, info 40, and the later
// 52, 56, 108 and 124-byte ones), colour tables shorter than the depth allows, bit-field masks,
// top-down rows and run-length compression. Every size is checked against the bytes given.

#include "platform/gdi/PixelFormat.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gdi {

struct DibLayout {
    int width { 0 };
    int height { 0 }; // rows, always positive
    bool topDown { false };
    PixelFormat format;
    std::vector<RGBQUAD> palette; // padded to the depth's full size for indexed formats
    DWORD compression { 0 };
    std::size_t headerBytes { 0 }; // header, masks and colour table: where packed pixels start
    std::size_t stride { 0 };
    std::size_t imageBytes { 0 }; // of uncompressed rows; the stored size for compressed ones
};

// Reads the header and colour table at the start of a packed DIB.
std::optional<DibLayout> ReadDibLayout(std::span<const std::uint8_t> data, std::string* error = nullptr);

// A decoded picture: rows top-down in the layout's format (run-length data expanded).
struct DibPixels {
    DibLayout layout;
    std::vector<std::uint8_t> rows; // stride * height bytes, top row first
};

// Decodes the pixels of a packed DIB (header, table, pixels in one block).
std::optional<DibPixels> DecodePackedDib(std::span<const std::uint8_t> data, std::string* error = nullptr);
// Decodes pixels that lie apart from the header (as in a bitmap file, or a header and a bits pointer).
std::optional<DibPixels> DecodeDib(const DibLayout& layout, std::span<const std::uint8_t> pixels,
    std::string* error = nullptr);
// Decodes a bitmap file ("BM" header first).
std::optional<DibPixels> DecodeBmpFile(std::span<const std::uint8_t> file, std::string* error = nullptr);

// The layout of a BITMAPINFO that a caller hands over with a separate bits pointer. The header is
// trusted as the interface requires; the colour table is read after it.
std::optional<DibLayout> LayoutOfInfo(const BITMAPINFO* info);

// The bytes a caller's bits pointer must hold for a layout from LayoutOfInfo: the header's image
// size, else whole rows. Run-length data without an image size has no length of its own, so it is
// refused rather than read to an unknown end.
std::optional<std::size_t> CallerImageBytes(const DibLayout& layout);

} // namespace gdi

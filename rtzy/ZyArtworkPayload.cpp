/*
 * Turns an artwork file into the bytes stored for it, picking the handler from the file extension.
 * ArtworkKindOf maps bmp, png and wav regardless of case, and ArtworkPayload sends the file to the
 * matching converter. A BMP loses its 14-byte file header and becomes a packed DIB (info header,
 * colour table, pixels back to back). A PNG is decoded by libpng into 24-bit bottom-up rows behind
 * a newly built 40-byte header. A WAVE file is checked and kept whole. On refusal each converter
 * sets error and returns nullopt.
 */
#include "rtzy/ZyArtworkPayload.h"

#include "platform/gdi/PictureLimits.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <png.h>

namespace {

// Sizes of the BMP file header and of the plain info header.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// BMP compression values: uncompressed, and uncompressed with colour masks.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16
        | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

void PutLe32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

void PutLe16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(std::uint8_t(value));
    bytes.push_back(std::uint8_t(value >> 8));
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

}

std::optional<ArtworkKind> ArtworkKindOf(std::string_view fileName)
{
    // The last dot decides, so "a.b.PNG" is a PNG.
    const auto dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const auto extension = Lower(fileName.substr(dot + 1));
    if (extension == "bmp")
        return ArtworkKind::Bitmap;
    if (extension == "png")
        return ArtworkKind::Png;
    if (extension == "wav")
        return ArtworkKind::Wave;
    return std::nullopt;
}

std::string ArtworkRecordName(std::string_view fileName)
{
    // Cuts at the first dot, unlike ArtworkKindOf: "Logo.Big.png" gives "logo". A name with no dot
    // is kept whole and lowercased.
    return Lower(fileName.substr(0, fileName.find('.')));
}

std::optional<std::vector<std::uint8_t>> ArtworkPayload(
    ArtworkKind kind, std::span<const std::uint8_t> file, std::string& error)
{
    switch (kind) {
    case ArtworkKind::Bitmap:
        return PackedDibFromBmp(file, error);
    case ArtworkKind::Png:
        return PackedDibFromPng(file, error);
    case ArtworkKind::Wave:
        return WaveImage(file, error);
    }
    // Reached only for a value outside the three enumerators.
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> PackedDibFromBmp(std::span<const std::uint8_t> file, std::string& error)
{
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') {
        error = "not a BMP file";
        return std::nullopt;
    }
    // Pixel offset at file byte 10; within the info header, width at 4, height at 8, bit count at
    // 14, compression at 16, colours used at 32.
    const std::uint32_t pixelOffset = Le32(file, 10);
    const auto info = file.subspan(kFileHeaderSize);
    const std::uint32_t headerSize = Le32(info, 0);
    const std::int32_t width = std::int32_t(Le32(info, 4));
    const std::int32_t height = std::int32_t(Le32(info, 8));
    const std::uint16_t bitCount = Le16(info, 14);
    const std::uint32_t compression = Le32(info, 16);
    const std::uint32_t colorsUsed = Le32(info, 32);

    if (headerSize < kInfoHeaderSize || headerSize > info.size()) {
        error = "unsupported BMP header";
        return std::nullopt;
    }
    // A negative height marks a top-down BMP, and this is refused because the rows are copied in
    // their stored order.
    if (width <= 0 || height <= 0) {
        error = "BMP must be bottom-up with a positive size";
        return std::nullopt;
    }
    if (!gdi::PictureSizeAllowed(width, height)) {
        error = "BMP larger than the programs load";
        return std::nullopt;
    }
    if (compression != kBiRgb && compression != kBiBitfields) {
        error = "compressed BMP pixels are not supported";
        return std::nullopt;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        error = "unsupported BMP bit count";
        return std::nullopt;
    }
    std::uint64_t tableBytes = 0;
    if (bitCount <= 8) {
        // An 8-bit BMP with colorsUsed 0 gets 256 entries, which is 1024 bytes; a colorsUsed of
        // 300 is refused.
        const std::uint64_t entries = colorsUsed ? colorsUsed : (1u << bitCount);
        if (entries > (1u << bitCount)) {
            error = "BMP colour table larger than its bit count allows";
            return std::nullopt;
        }
        tableBytes = entries * 4;
    } else {
        tableBytes = std::uint64_t(colorsUsed) * 4;
    }
    // With a bare 40-byte header, BI_BITFIELDS keeps three 32-bit masks after the header, so 12
    // bytes are added; larger headers hold the masks inside.
    if (compression == kBiBitfields && headerSize == kInfoHeaderSize)
        tableBytes += 12;

    // Rows are padded to 4 bytes: width 10 at 24 bits is 240 bits, (240 + 31) / 32 = 8 words, 32
    // bytes.
    const std::uint64_t stride = ((std::uint64_t(width) * bitCount + 31) / 32) * 4;
    const std::uint64_t pixelBytes = stride * std::uint64_t(height);
    const std::uint64_t tableEnd = kFileHeaderSize + headerSize + tableBytes;
    // The order of tests keeps file.size() - pixelOffset from underflowing; any gap between the
    // table and the pixels is dropped.
    if (tableEnd > pixelOffset || pixelOffset > file.size() || pixelBytes > file.size() - pixelOffset) {
        error = "BMP is shorter than its header says";
        return std::nullopt;
    }

    // Header and table, then the pixels right behind them as a packed DIB has them.
    std::vector<std::uint8_t> dib(file.begin() + kFileHeaderSize, file.begin() + std::ptrdiff_t(tableEnd));
    dib.insert(dib.end(), file.begin() + pixelOffset, file.begin() + std::ptrdiff_t(pixelOffset + pixelBytes));
    return dib;
}

std::optional<std::vector<std::uint8_t>> PackedDibFromPng(std::span<const std::uint8_t> file, std::string& error)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        error = std::string("not a readable PNG file: ") + image.message;
        return std::nullopt;
    }
    const std::uint32_t width = image.width;
    const std::uint32_t height = image.height;
    // Checked on the claimed size: a few hundred bytes can claim gigabytes of pixels.
    if (!gdi::PictureSizeAllowed(width, height)) {
        error = "PNG of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than the programs load";
        png_image_free(&image);
        return std::nullopt;
    }
    // Three bytes per pixel in blue, green, red order, as a 24-bit DIB stores them.
    image.format = PNG_FORMAT_BGR;
    std::vector<std::uint8_t> rows(PNG_IMAGE_SIZE(image));
    // A negative row stride asks for the last row first: the bottom-up order of a DIB.
    const std::uint32_t rowBytes = PNG_IMAGE_ROW_STRIDE(image);
    if (!png_image_finish_read(&image, nullptr, rows.data(), -png_int_32(rowBytes), nullptr)) {
        error = std::string("PNG decoding failed: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }

    // Width 5 gives 15 bytes, rounded up to 16, so each row gets one padding byte.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    std::vector<std::uint8_t> dib;
    dib.reserve(kInfoHeaderSize + std::size_t(stride) * height);
    PutLe32(dib, kInfoHeaderSize);
    PutLe32(dib, width);
    PutLe32(dib, height);
    PutLe16(dib, 1); // planes
    PutLe16(dib, 24); // bit count
    PutLe32(dib, kBiRgb);
    // The image size field holds the padded total.
    PutLe32(dib, stride * height);
    PutLe32(dib, 2835); // 72 dpi
    PutLe32(dib, 2835);
    PutLe32(dib, 0); // colours used
    PutLe32(dib, 0); // colours important
    // The buffer already holds the bottom row first, so rows are copied in order, each followed by
    // zero padding.
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto row = rows.begin() + std::ptrdiff_t(std::size_t(y) * rowBytes);
        dib.insert(dib.end(), row, row + std::ptrdiff_t(width * 3));
        dib.resize(dib.size() + (stride - width * 3), 0);
    }
    return dib;
}

std::optional<std::vector<std::uint8_t>> WaveImage(std::span<const std::uint8_t> file, std::string& error)
{
    if (file.size() < 12 || !std::equal(file.begin(), file.begin() + 4, "RIFF")
        || !std::equal(file.begin() + 8, file.begin() + 12, "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    // The RIFF size counts bytes after the first 8; a 44-byte file may claim at most 36. Bytes
    // beyond the claimed size are kept.
    if (Le32(file, 4) > file.size() - 8) {
        error = "WAVE file is shorter than its RIFF size says";
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(file.begin(), file.end());
}

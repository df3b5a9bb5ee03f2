/*
 * Builds image files in memory, byte by byte or through libpng and libtiff, covering layouts that
 * loaders have to handle: PNG of every colour type, 32-bit BMP with alpha masks, TGA with any
 * origin corner and run-length packets, GIF with its own LZW coder, bottom-up TIFF, and tiny files
 * of each format whose headers claim a chosen size. Small helpers append little- and big-endian
 * integers and PNG chunks to an output vector. Gif turns pixel indices into LZW codes and
 * GifFromCodes packs any code list into a file, so a caller can also hand GifFromCodes codes of
 * its own.
 */
#include "platform/imaging/tests/VariantFiles.h"

#include "platform/imaging/tests/Fixtures.h"

#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace imaging::fixtures::variants {
namespace {

void Le16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Le32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Two little-endian halves, low half first, make a little-endian 32-bit value.
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}
void Be32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Writes a PNG chunk: big-endian length of the data, four type bytes, the data, then a CRC over
// type and data only, which is why the CRC starts at start and not at the length.
void PngChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    Be32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

void Append(png_structp png, png_bytep data, png_size_t length)
{
    // libpng write callback: the io pointer is the output vector given to png_set_write_fn, and
    // each block is appended to it.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

} // namespace

std::vector<std::uint8_t> PngFile(const PngPicture& picture)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, and the jump is turned into an exception.
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("png fixture");
    png_set_write_fn(png, &out, Append, nullptr);
    const int type = picture.colour == PngColour::Grey ? PNG_COLOR_TYPE_GRAY
        : picture.colour == PngColour::GreyAlpha       ? PNG_COLOR_TYPE_GRAY_ALPHA
        : picture.colour == PngColour::Rgb             ? PNG_COLOR_TYPE_RGB
        : picture.colour == PngColour::Rgba            ? PNG_COLOR_TYPE_RGB_ALPHA
                                                       : PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, type,
        picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    // Palette pictures give every pixel its own palette entry and tRNS alpha, and the sample
    // written is the pixel's row-major index i.
    if (picture.colour == PngColour::Palette) {
        for (const Rgba& p : picture.pixels) {
            palette.push_back({ static_cast<png_byte>(p.r), static_cast<png_byte>(p.g), static_cast<png_byte>(p.b) });
            alphas.push_back(static_cast<png_byte>(p.a));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    if (picture.gamma > 0)
        png_set_gAMA(png, info, picture.gamma);
    png_write_info(png, info);
    // The swap tells libpng that 16-bit samples arrive low byte first, matching the memcpy of
    // host-order values below.
    if (picture.bitDepth == 16)
        png_set_swap(png); // samples below are written in host order
    // One growing byte vector per row; png_write_image takes pointers to them and does any Adam7
    // interlacing itself.
    std::vector<std::vector<std::uint8_t>> rows(picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int i = y * picture.width + x;
            const Rgba& p = picture.pixels[i];
            std::vector<int> samples;
            switch (picture.colour) {
            case PngColour::Grey:
                samples = { p.r };
                break;
            case PngColour::GreyAlpha:
                samples = { p.r, p.a };
                break;
            case PngColour::Rgb:
                samples = { p.r, p.g, p.b };
                break;
            case PngColour::Rgba:
                samples = { p.r, p.g, p.b, p.a };
                break;
            case PngColour::Palette:
                samples = { i };
                break;
            }
            for (int s : samples) {
                if (picture.bitDepth == 16) {
                    // Multiplying by 257 spreads 0 to 255 over the whole 16-bit range: 255 * 257 =
                    // 65535.
                    const std::uint16_t wide = static_cast<std::uint16_t>(s * 257);
                    rows[y].resize(rows[y].size() + 2);
                    std::memcpy(rows[y].data() + rows[y].size() - 2, &wide, 2);
                } else {
                    rows[y].push_back(static_cast<std::uint8_t>(s));
                }
            }
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> Bmp32WithAlpha(int headerBytes, const std::vector<Rgba>& pixels)
{
    // The picture is always 2 pixels wide, so rows come in pairs from pixels; at 4 bytes a pixel
    // rows need no padding.
    const int width = 2, height = static_cast<int>(pixels.size()) / 2;
    std::vector<std::uint8_t> out { 'B', 'M' };
    Le32(out, static_cast<std::uint32_t>(14 + headerBytes + pixels.size() * 4));
    Le32(out, 0);
    Le32(out, static_cast<std::uint32_t>(14 + headerBytes));
    Le32(out, static_cast<std::uint32_t>(headerBytes));
    Le32(out, width);
    Le32(out, static_cast<std::uint32_t>(height));
    Le16(out, 1);
    Le16(out, 32);
    // Compression 3 is BI_BITFIELDS, so the masks written below give red, green, blue and alpha
    // positions.
    Le32(out, 3); // bit fields
    Le32(out, static_cast<std::uint32_t>(pixels.size() * 4));
    Le32(out, 2835);
    Le32(out, 2835);
    Le32(out, 0);
    Le32(out, 0);
    for (std::uint32_t mask : { 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u })
        Le32(out, mask);
    // The header has been written out to 56 bytes after the file header; resizing cuts or
    // zero-pads it to headerBytes, so the masks remain only when headerBytes is at least 56.
    out.resize(14 + static_cast<std::size_t>(headerBytes), 0);
    // A positive height means bottom-up, so the last picture row is written first, each pixel as
    // blue, green, red, alpha.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<std::size_t>(y * width + x)];
            out.insert(out.end(), { static_cast<std::uint8_t>(p.b), static_cast<std::uint8_t>(p.g), static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.a) });
        }
    return out;
}

std::vector<std::uint8_t> Tga(TgaKind kind, bool rle, int corner, const std::vector<Rgba>& pixels)
{
    const int width = 2, height = static_cast<int>(pixels.size()) / 2;
    const bool grey = kind == TgaKind::GreyAlpha;
    const bool topDown = corner & 2, rightToLeft = corner & 1;
    // Image type 2 is true colour and 3 grey, plus 8 when run-length coded; the colour map fields
    // and origin stay zero.
    std::vector<std::uint8_t> out { 0, 0, static_cast<std::uint8_t>((grey ? 3 : 2) + (rle ? 8 : 0)), 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    Le16(out, width);
    Le16(out, static_cast<unsigned>(height));
    out.push_back(grey ? 16 : 32);
    // The descriptor holds 8 alpha bits; 0x10 marks right-to-left and 0x20 top-down storage,
    // following bits 0 and 1 of corner.
    out.push_back(static_cast<std::uint8_t>(8 | (rightToLeft ? 0x10 : 0) | (topDown ? 0x20 : 0)));
    std::vector<std::vector<std::uint8_t>> stored;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // Row r and column c of the file are mapped back to the picture through the corner, so
            // every corner stores the same picture.
            const Rgba& p = pixels[static_cast<std::size_t>((topDown ? r : height - 1 - r) * width + (rightToLeft ? width - 1 - c : c))];
            if (grey)
                stored.push_back({ static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.a) });
            else
                stored.push_back({ static_cast<std::uint8_t>(p.b), static_cast<std::uint8_t>(p.g), static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.a) });
        }
    // Run-length: the first half as one raw packet, the rest as runs of one.
    const std::size_t half = stored.size() / 2;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The raw packet header holds the pixel count minus one, so half pixels follow it.
        if (rle && i == 0)
            out.push_back(static_cast<std::uint8_t>(half - 1));
        if (rle && i >= half)
            out.push_back(0x80);
        out.insert(out.end(), stored[i].begin(), stored[i].end());
    }
    return out;
}

std::array<int, 3> GifColour(int index)
{
    // A fixed colour for every index so tests can predict decoded colours; it stays within 0 to
    // 255 for indices up to 255.
    return { 255 - index, index, (index * 37) % 256 };
}

std::vector<std::uint8_t> GifFromCodes(const GifPicture& picture, const std::vector<int>& codes)
{
    std::vector<std::uint8_t> out { 'G', 'I', 'F', '8', '9', 'a' };
    Le16(out, static_cast<unsigned>(picture.width));
    Le16(out, static_cast<unsigned>(picture.height));
    // The global table needs at least 2 entries and a power of two covering colours: 35 colours
    // give tableBits 6 and 64 entries.
    int tableBits = 1;
    while ((1 << tableBits) < picture.colours)
        ++tableBits;
    // 0x80 says a global table follows, 0x70 sets the colour resolution, and the low bits give the
    // table size as tableBits - 1.
    out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (tableBits - 1)));
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < (1 << tableBits); ++i)
        for (int c : GifColour(i))
            out.push_back(static_cast<std::uint8_t>(c));
    if (picture.transparent >= 0)
        out.insert(out.end(), { 0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(picture.transparent), 0 });
    out.push_back(0x2C);
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, static_cast<unsigned>(picture.width));
    Le16(out, static_cast<unsigned>(picture.height));
    // 0x40 in the image descriptor marks the rows as interlaced.
    out.push_back(picture.interlaced ? 0x40 : 0);
    // The code width follows the decoder's table, which gains an entry with every code after
    // the first until it holds 4096; a clear code starts it afresh.
    const int clear = 1 << picture.minimumCodeSize, end = clear + 1;
    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    // decoderNext mirrors the next code the decoder will add; codes start one bit wider than
    // minimumCodeSize.
    int bitCount = 0, width = picture.minimumCodeSize + 1, decoderNext = end + 1;
    bool first = true;
    for (const int code : codes) {
        // Codes are packed least significant bit first, each at the width in force before the
        // table grows for it.
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
        if (code == clear) {
            decoderNext = end + 1;
            width = picture.minimumCodeSize + 1;
            first = true;
        } else if (code != end) {
            // With minimumCodeSize 2, clear is 4 and codes start at 3 bits; the code after the
            // clear adds nothing, the next takes decoderNext to 7 and the one after to 8 = 1 << 3,
            // so later codes use 4 bits.
            if (!first && decoderNext < 4096 && ++decoderNext == (1 << width) && width < 12)
                ++width;
            first = false;
        }
    }
    // The last partial byte is flushed with its high bits zero.
    if (bitCount > 0)
        data.push_back(static_cast<std::uint8_t>(bits));
    out.push_back(static_cast<std::uint8_t>(picture.minimumCodeSize));
    // Image data goes out in sub-blocks of at most 255 bytes, each led by its length, then a
    // zero-length block and the 0x3B trailer.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i), data.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

std::vector<std::uint8_t> Gif(const GifPicture& picture)
{
    // Pixels in stored order.
    std::vector<int> order;
    if (picture.interlaced) {
        // Interlaced GIFs store rows in four passes: every eighth from 0, every eighth from 4,
        // every fourth from 2, then every second from 1.
        for (auto [start, step] : { std::pair { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
            for (int y = start; y < picture.height; y += step)
                order.push_back(y);
    } else {
        for (int y = 0; y < picture.height; ++y)
            order.push_back(y);
    }
    // LZW: runs of pixels already in the table go out as one code. Without clear codes the full
    // table stays in use to the end.
    const int clear = 1 << picture.minimumCodeSize, end = clear + 1;
    std::vector<int> codes { clear };
    int entries = end + 1;
    // Maps a prefix code and the next pixel to the code of their joined string; single pixels are
    // their own codes below clear.
    std::map<std::pair<int, int>, int> table;
    int prefix = -1;
    for (int y : order)
        for (int x = 0; x < picture.width; ++x) {
            const int pixel = picture.indices[static_cast<std::size_t>(y * picture.width + x)];
            if (prefix < 0) {
                prefix = pixel;
                continue;
            }
            // When prefix plus pixel is already a string, it becomes the new prefix and nothing is
            // written yet.
            if (auto known = table.find({ prefix, pixel }); known != table.end()) {
                prefix = known->second;
                continue;
            }
            codes.push_back(prefix);
            // New strings take codes from end + 1 up to 4095; when the table is full a clear code
            // restarts it, unless neverClear leaves the full table in use.
            if (entries < 4096) {
                table[{ prefix, pixel }] = entries++;
            } else if (!picture.neverClear) {
                codes.push_back(clear);
                table.clear();
                entries = end + 1;
            }
            prefix = pixel;
        }
    // The pending prefix and the end code close the stream.
    codes.push_back(prefix);
    codes.push_back(end);
    return GifFromCodes(picture, codes);
}

std::vector<std::uint8_t> TiffBottomUp(const Rgb& picture, const std::string& scratchFile)
{
    // libtiff writes only to a file, so the TIFF is built in scratchFile and read back whole.
    TIFF* tiff = TIFFOpen(scratchFile.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Bottom-left orientation means file row 0 is the picture's last row, so scanline y takes
    // picture row height - 1 - y.
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
    // Two rows per strip gives a multi-strip file for pictures taller than two rows.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2);
    for (int y = 0; y < picture.height; ++y)
        TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(picture.At(0, picture.height - 1 - y)), static_cast<std::uint32_t>(y), 0);
    TIFFClose(tiff);
    std::ifstream in(scratchFile, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

std::string FileName(Format format)
{
    // Indexed by the Format value, so this list's order has to match Format's enumerators.
    static const char* const names[] = { "a.bmp", "a.png", "a.jpg", "a.gif", "a.tif", "a.pcx", "a.tga", "a.ppm" };
    return names[static_cast<int>(format)];
}

// Returns a small file of the given format whose header claims width by height, while the pixel
// data present is at most a few bytes and never fills that size.
std::vector<std::uint8_t> Claiming(Format format, int width, int height)
{
    std::vector<std::uint8_t> out;
    switch (format) {
    case Format::Bmp:
        out = { 'B', 'M' };
        // File size and pixel offset are both 54, the end of the headers, so no pixel bytes
        // follow.
        Le32(out, 54);
        Le32(out, 0);
        Le32(out, 54);
        Le32(out, 40);
        Le32(out, static_cast<std::uint32_t>(width));
        Le32(out, static_cast<std::uint32_t>(height));
        Le16(out, 1);
        Le16(out, 24);
        out.resize(54, 0);
        break;
    case Format::Png: {
        out = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
        std::vector<std::uint8_t> header;
        Be32(header, static_cast<std::uint32_t>(width));
        Be32(header, static_cast<std::uint32_t>(height));
        header.insert(header.end(), { 8, 2, 0, 0, 0 });
        PngChunk(out, "IHDR", header);
        // IDAT carries only a short zlib stream, far from the pixel data the IHDR size calls for.
        PngChunk(out, "IDAT", { 0x78, 0x9C, 0x03, 0x00 });
        PngChunk(out, "IEND", {});
        break;
    }
    case Format::Jpeg: {
        out = fixtures::Jpeg(fixtures::Reference(), 90, 1, 1);
        // Searches for the 0xFF 0xC0 frame marker; after it come a 2-byte length and a precision
        // byte, so height sits at i + 5 and width at i + 7, both big-endian.
        for (std::size_t i = 2; i + 8 < out.size(); ++i)
            if (out[i] == 0xFF && out[i + 1] == 0xC0) { // the frame header: height, then width
                out[i + 5] = static_cast<std::uint8_t>(height >> 8);
                out[i + 6] = static_cast<std::uint8_t>(height);
                out[i + 7] = static_cast<std::uint8_t>(width >> 8);
                out[i + 8] = static_cast<std::uint8_t>(width);
                break;
            }
        break;
    }
    case Format::Gif:
        out = { 'G', 'I', 'F', '8', '9', 'a' };
        Le16(out, static_cast<unsigned>(width));
        Le16(out, static_cast<unsigned>(height));
        // No colour table and no image descriptor: the screen flags, background and aspect bytes
        // are zero and the trailer follows at once.
        out.insert(out.end(), { 0, 0, 0, 0x3B });
        break;
    case Format::Tiff: {
        out = { 'I', 'I', 42, 0 };
        Le32(out, 8);
        // Tags for width, height, bits per sample, compression, photometric, strip offset, samples
        // per pixel, rows per strip and strip byte count; type 3 values are 16-bit and type 4
        // values 32-bit.
        const std::uint32_t entries[][3] = { { 256, 4, static_cast<std::uint32_t>(width) },
            { 257, 4, static_cast<std::uint32_t>(height) }, { 258, 3, 8 }, { 259, 3, 1 }, { 262, 3, 1 },
            { 273, 4, 200 }, { 277, 3, 1 }, { 278, 4, static_cast<std::uint32_t>(height) },
            { 279, 4, static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) } };
        Le16(out, static_cast<unsigned>(std::size(entries)));
        for (const auto& e : entries) {
            Le16(out, e[0]);
            Le16(out, e[1]);
            Le32(out, 1);
            if (e[1] == 3) {
                Le16(out, e[2]);
                Le16(out, 0);
            } else {
                Le32(out, e[2]);
            }
        }
        // A zero next-IFD offset ends the directory list.
        Le32(out, 0);
        // Zero bytes pad the file to 216, so the strip at offset 200 has only 16 bytes, whatever
        // byte count the tags claim.
        out.resize(216, 0);
        break;
    }
    case Format::Pcx: {
        out.assign(128, 0);
        out[0] = 0x0A;
        out[1] = 5;
        out[2] = 1;
        out[3] = 8;
        // PCX stores the inclusive last column and row, hence width - 1 and height - 1, low byte
        // first.
        out[8] = static_cast<std::uint8_t>(width - 1);
        out[9] = static_cast<std::uint8_t>((width - 1) >> 8);
        out[10] = static_cast<std::uint8_t>(height - 1);
        out[11] = static_cast<std::uint8_t>((height - 1) >> 8);
        out[65] = 3;
        out[66] = static_cast<std::uint8_t>(width);
        out[67] = static_cast<std::uint8_t>(width >> 8);
        // Two run packets, each 0xC1 repeating the next byte once, give just two bytes of pixel
        // data.
        out.insert(out.end(), { 0xC1, 0, 0xC1, 0 });
        break;
    }
    case Format::Tga:
        out = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        Le16(out, static_cast<unsigned>(width));
        Le16(out, static_cast<unsigned>(height));
        // 24 bits per pixel, 0x20 for top-left origin, then a single pixel of three bytes.
        out.insert(out.end(), { 24, 0x20, 1, 2, 3 });
        break;
    case Format::Ppm: {
        // A binary PPM header with maximum value 255, followed by one pixel.
        const std::string header = "P6 " + std::to_string(width) + " " + std::to_string(height) + " 255\n";
        out.assign(header.begin(), header.end());
        out.insert(out.end(), { 1, 2, 3 });
        break;
    }
    }
    return out;
}

} // namespace imaging::fixtures::variants

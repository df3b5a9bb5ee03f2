/*
 * Builds small test pictures in code (a fixed gradient and a seeded photo-like scene) and encodes
 * any Rgb picture into the bytes of a PNG, JPEG, GIF, TIFF, BMP, PCX, TGA or PPM file. PNG, JPEG,
 * GIF and TIFF go through libpng, libjpeg, giflib and libtiff. BMP goes through testkit. PCX, TGA
 * and PPM bytes are written by hand, using Put16/Put32 for little-endian fields, Palette for the
 * indexed formats and PcxLine for PCX run-length rows. Palette indices are one byte each, so the
 * indexed writers expect pictures of at most 256 colours. TIFF is written to a scratch file on
 * disk and then read back whole.
 */
#include "platform/imaging/tests/Fixtures.h"

#include "testkit/Bitmap.h"

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <cmath>
#include <random>

#include <jpeglib.h>

namespace imaging::fixtures {
namespace {

// Little-endian, low byte first, and bits above 16 are dropped: 0x1234 gives 34 12.
void Put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Two little-endian halves, low half first: 0x00010002 gives 02 00 01 00.
void Put32(std::vector<std::uint8_t>& out, unsigned v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Unique colours in first-seen order, and each pixel's index.
std::vector<std::uint32_t> Palette(const Rgb& picture, std::vector<std::uint8_t>& indices)
{
    // Maps a packed 0xRRGGBB colour to its palette index. emplace inserts only on a colour's first
    // sight, so a repeated colour gets its first index back.
    std::map<std::uint32_t, int> seen;
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const std::uint8_t* p = picture.rgb.data() + 3 * i;
        const std::uint32_t c = (p[0] << 16) | (p[1] << 8) | p[2];
        auto [at, fresh] = seen.emplace(c, static_cast<int>(colours.size()));
        if (fresh)
            colours.push_back(c);
        // The index is cast to a byte, so only the first 256 colours keep distinct indices.
        indices.push_back(static_cast<std::uint8_t>(at->second));
    }
    return colours;
}

// PCX runs: a byte below 0xC0 alone, anything else as a run.
void PcxLine(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& line)
{
    // A run is capped at 63 because its count sits in the low six bits of the 0xC0 marker. Runs
    // never reach past the line passed in.
    for (std::size_t i = 0; i < line.size();) {
        std::size_t n = 1;
        while (i + n < line.size() && line[i + n] == line[i] && n < 63)
            ++n;
        // A lone byte of 0xC0 or more still needs a count of 1, or a reader would take it for a
        // marker: 5 5 5 0xD0 gives C3 05 C1 D0.
        if (n > 1 || line[i] >= 0xC0)
            out.push_back(static_cast<std::uint8_t>(0xC0 | n));
        out.push_back(line[i]);
        i += n;
    }
}

std::vector<std::uint8_t> PcxHeader(const Rgb& picture, int planes, int planeBytes)
{
    // The 128-byte PCX header: manufacturer 0x0A, version 5, RLE encoding and 8 bits per pixel per
    // plane. Xmin and Ymin at bytes 4 to 7 stay zero.
    std::vector<std::uint8_t> out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    // Xmax and Ymax are inclusive, hence width - 1 and height - 1, stored little-endian.
    out[8] = static_cast<std::uint8_t>(picture.width - 1);
    out[9] = static_cast<std::uint8_t>((picture.width - 1) >> 8);
    out[10] = static_cast<std::uint8_t>(picture.height - 1);
    out[11] = static_cast<std::uint8_t>((picture.height - 1) >> 8);
    // Plane count, then the bytes in each plane's line, little-endian.
    out[65] = static_cast<std::uint8_t>(planes);
    out[66] = static_cast<std::uint8_t>(planeBytes);
    out[67] = static_cast<std::uint8_t>(planeBytes >> 8);
    return out;
}

} // namespace

Rgb Reference()
{
    // Red is x * 40 (0 to 240), green is y * 50 + 10 (10 to 210) and blue is 255 - (x + y) * 20
    // (255 down to 15). Red and green alone fix (x, y), so all 35 pixels differ. Pixel (6, 4) is
    // 240, 210, 55.
    Rgb out { 7, 5, {} };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            out.rgb.push_back(static_cast<std::uint8_t>(x * 40));
            out.rgb.push_back(static_cast<std::uint8_t>(y * 50 + 10));
            out.rgb.push_back(static_cast<std::uint8_t>(255 - (x + y) * 20));
        }
    return out;
}

Rgb Photo(int width, int height, std::uint32_t seed)
{
    Rgb out { width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3) };
    // The same seed gives the same noise. One draw (sigma 4) is taken per channel, in pixel order.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 4.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            double r = 90 + 120 * v, g = 150 + 60 * v, b = 250 - 40 * v; // sky
            // Distance to the sun's centre in normalised coordinates, not corrected for aspect.
            // Inside 0.09, green falls from 230 at the centre to 194 at the edge. From 0.09 to
            // 0.2, glow runs from 1 down to 0 and pulls the sky toward a warm colour.
            const double sun = std::hypot(u - 0.75, v - 0.22);
            if (sun < 0.09) {
                r = 255, g = 230 - sun * 400, b = 120;
            } else if (sun < 0.2) {
                const double glow = (0.2 - sun) / 0.11;
                r += (255 - r) * glow * 0.6, g += (220 - g) * glow * 0.6, b -= b * glow * 0.3;
            }
            // The hill line lies between about 0.50 and 0.74 of the height. Below it (v grows
            // downward), the ground replaces sky and sun, and depth runs from 0 at the line to 1
            // at the bottom row.
            const double hill = 0.62 + 0.08 * std::sin(u * 7.0) + 0.04 * std::sin(u * 19.0 + 1.0);
            if (v > hill) {
                const double depth = (v - hill) / (1.0 - hill);
                r = 40 + 60 * depth + 30 * std::sin(x * 0.21) * std::sin(y * 0.17);
                g = 110 + 70 * (1 - depth);
                b = 30 + 20 * depth;
            }
            // Vignette: 1 at the centre and about 0.75 at the corners (1 - 0.35 * 0.707).
            const double shade = std::clamp(1.0 - 0.35 * std::hypot(u - 0.5, v - 0.5), 0.0, 1.0);
            std::uint8_t* o = out.rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            // Each value is clamped to 0..255 before the cast, so out-of-range sums saturate
            // instead of wrapping.
            o[0] = static_cast<std::uint8_t>(std::clamp(r * shade + noise(random), 0.0, 255.0));
            o[1] = static_cast<std::uint8_t>(std::clamp(g * shade + noise(random), 0.0, 255.0));
            o[2] = static_cast<std::uint8_t>(std::clamp(b * shade + noise(random), 0.0, 255.0));
        }
    return out;
}

std::vector<std::uint8_t> Png(const Rgb& picture)
{
    png_image image;
    // libpng's simplified API needs the struct zeroed and its version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // This pass only measures the encoded size into size. Row stride 0 lets libpng derive it from
    // the width and format.
    png_image_write_get_memory_size(image, size, 0, picture.rgb.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    // size is updated to the bytes actually written, and resize trims to that.
    png_image_write_to_memory(&image, out.data(), &size, 0, picture.rgb.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> Jpeg(const Rgb& picture, int quality, int hSample, int vSample)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer itself and sets size by the finish call. The buffer is released
    // with free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Set after the defaults, which would otherwise overwrite them. Component 0 is luma, so 2, 2
    // here gives 4:2:0 chroma.
    info.comp_info[0].h_samp_factor = hSample;
    info.comp_info[0].v_samp_factor = vSample;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows go one at a time from the top-row-first buffer. libjpeg only reads them, despite
        // the non-const type.
        JSAMPROW row = const_cast<std::uint8_t*>(picture.At(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied only after jpeg_finish_compress, once size holds the final length.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

namespace {
int GifWrite(GifFileType* gif, const GifByteType* data, int count)
{
    // UserData is the vector passed to EGifOpen. Every byte is appended, and the full count is
    // reported as written.
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}
} // namespace

std::vector<std::uint8_t> Gif(const Rgb& picture)
{
    std::vector<std::uint8_t> indices;
    const std::vector<std::uint32_t> colours = Palette(picture, indices);
    // The table is always 256 entries, with unused slots black, to match the 8-bit colour
    // resolution given to the screen.
    std::vector<GifColorType> table(256, GifColorType { 0, 0, 0 });
    for (std::size_t i = 0; i < colours.size(); ++i)
        table[i] = GifColorType { static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
            static_cast<GifByteType>(colours[i]) };
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    ColorMapObject* map = GifMakeMapObject(256, table.data());
    EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map);
    // Not interlaced and with no local map, so the global map applies.
    EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr);
    for (int y = 0; y < picture.height; ++y)
        EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * picture.width, picture.width);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

std::vector<std::uint8_t> Tiff(const Rgb& picture, TiffCompression compression, const std::string& scratchFile)
{
    TIFF* tiff = TIFFOpen(scratchFile.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Two rows per strip, so any picture over two rows spans several strips.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION,
        compression == TiffCompression::Lzw            ? COMPRESSION_LZW
            : compression == TiffCompression::PackBits ? COMPRESSION_PACKBITS
                                                       : COMPRESSION_NONE);
    for (int y = 0; y < picture.height; ++y)
        TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(picture.At(0, y)), y, 0);
    // TIFFClose flushes the file, which is then read back whole.
    TIFFClose(tiff);
    std::ifstream in(scratchFile, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

std::vector<std::uint8_t> Bmp24(const Rgb& picture)
{
    // testkit builds the file from a callback that returns each pixel as 0xRRGGBB.
    return testkit::Bmp24File(picture.width, picture.height, [&](int x, int y) {
        const std::uint8_t* p = picture.At(x, y);
        return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    });
}

std::vector<std::uint8_t> Pcx24(const Rgb& picture)
{
    // Bytes per plane line, rounded up to even: width 7 gives 8.
    const int planeBytes = (picture.width + 1) & ~1;
    std::vector<std::uint8_t> out = PcxHeader(picture, 3, planeBytes);
    for (int y = 0; y < picture.height; ++y) {
        // One scan line holds the R, G and B planes back to back, each planeBytes long, with zero
        // padding.
        std::vector<std::uint8_t> line(planeBytes * 3, 0);
        for (int x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c)
                line[c * planeBytes + x] = picture.At(x, y)[c];
        // The three planes are encoded as one line, so a run may cross from one plane into the
        // next.
        PcxLine(out, line);
    }
    return out;
}

std::vector<std::uint8_t> Pcx8(const Rgb& picture)
{
    std::vector<std::uint8_t> indices;
    const std::vector<std::uint32_t> colours = Palette(picture, indices);
    const int planeBytes = (picture.width + 1) & ~1;
    std::vector<std::uint8_t> out = PcxHeader(picture, 1, planeBytes);
    for (int y = 0; y < picture.height; ++y) {
        std::vector<std::uint8_t> line(planeBytes, 0);
        std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(y) * picture.width, picture.width, line.begin());
        PcxLine(out, line);
    }
    // The 256-colour palette follows the image data: a 0x0C marker, then 768 RGB bytes, with
    // unused entries black.
    out.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
        out.insert(out.end(), { static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c) });
    }
    return out;
}

std::vector<std::uint8_t> Tga24(const Rgb& picture, bool rle, bool topDown)
{
    // An 18-byte TGA header: no ID field and no colour map, with image type 10 (RLE true colour)
    // or 2 (raw). The map spec and the origin stay zero.
    std::vector<std::uint8_t> out { 0, 0, static_cast<std::uint8_t>(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    Put16(out, picture.width);
    Put16(out, picture.height);
    out.push_back(24);
    // Bit 5 marks a top-left origin. Without it, rows go bottom first.
    out.push_back(topDown ? 0x20 : 0);
    for (int row = 0; row < picture.height; ++row) {
        const int y = topDown ? row : picture.height - 1 - row;
        for (int x = 0; x < picture.width;) {
            int n = 1;
            // Runs stop at 128 pixels and at the row's end, so no packet spans two rows.
            if (rle)
                while (x + n < picture.width && n < 128
                    && std::memcmp(picture.At(x + n, y), picture.At(x, y), 3) == 0)
                    ++n;
            if (rle)
                out.push_back(static_cast<std::uint8_t>(n > 1 ? 0x80 | (n - 1) : 0));
            const std::uint8_t* p = picture.At(x, y);
            // TGA stores pixels as blue, green, red.
            out.insert(out.end(), { p[2], p[1], p[0] });
            x += n;
        }
    }
    return out;
}

std::vector<std::uint8_t> TgaMapped(const Rgb& picture)
{
    std::vector<std::uint8_t> indices;
    const std::vector<std::uint32_t> colours = Palette(picture, indices);
    // ID length 0, colour map present, image type 1 (uncompressed colour-mapped). The map starts
    // at index 0, has one 24-bit entry per colour, and Put32 zeroes the x and y origin.
    std::vector<std::uint8_t> out { 0, 1, 1 };
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(colours.size()));
    out.push_back(24);
    Put32(out, 0);
    Put16(out, picture.width);
    Put16(out, picture.height);
    out.push_back(8);
    out.push_back(0x20);
    // The map is written in BGR order, followed by one index byte per pixel, top row first.
    for (std::uint32_t c : colours)
        out.insert(out.end(), { static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16) });
    out.insert(out.end(), indices.begin(), indices.end());
    return out;
}

std::vector<std::uint8_t> PpmBinary(const Rgb& picture)
{
    // Includes a comment line, which readers must skip before reaching the width.
    const std::string header = "P6\n# made by the tests\n" + std::to_string(picture.width) + " "
        + std::to_string(picture.height) + "\n255\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), picture.rgb.begin(), picture.rgb.end());
    return out;
}

std::vector<std::uint8_t> PpmText(const Rgb& picture)
{
    // Everything sits on the header line and one long data line, each sample in decimal followed
    // by a space.
    std::string text = "P3 " + std::to_string(picture.width) + " " + std::to_string(picture.height) + " 255\n";
    for (std::uint8_t v : picture.rgb)
        text += std::to_string(v) + " ";
    return { text.begin(), text.end() };
}

} // namespace imaging::fixtures

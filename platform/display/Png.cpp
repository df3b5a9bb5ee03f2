/*
 * Writes 0x00RRGGBB pixel buffers as 8-bit RGB PNGs through libpng's row interface, one converted
 * row at a time, and reads any PNG through libpng's simplified png_image interface into the same
 * pixel layout.
 */
#include "platform/display/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace display {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return false;
    // The "e" in the mode asks glibc for close-on-exec; the File holder closes the file on every
    // return path.
    File file(std::fopen(path.c_str(), "wbe"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // libpng jumps back here on any error during writing; the write structures are freed and the
    // file is still closed by File.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* in = pixels + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // Each pixel is split into bytes, e.g. 0x00336699 becomes the row bytes 0x33, 0x66,
            // 0x99.
            row[x * 3] = static_cast<png_byte>(in[x] >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(in[x] >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(in[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes are flushed so a failed write shows up in the result rather than being lost
    // silently at fclose.
    return std::fflush(file.get()) == 0;
}

bool ReadPng(const std::string& path, PngImage& out)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // BGRA bytes read as one uint32 on a little-endian host give 0xAARRGGBB, which the mask below
    // turns into 0x00RRGGBB.
    image.format = PNG_FORMAT_BGRA;
    // Zero-sized pictures are refused, and the 16384 cap bounds the buffer at 16384 x 16384
    // pixels.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    // A row stride of 0 tells libpng the rows are tightly packed, width pixels apart.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    for (auto& p : pixels)
        p &= 0xFFFFFF;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

} // namespace display

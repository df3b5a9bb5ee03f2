// Saving as PNG (through libpng) or as a bitmap file. The file is written beside its final name
// and renamed over it once complete, so a failed save leaves any old file as it was.

#include "platform/imaging/Picture.h"
#include "platform/win32/HostFile.h"
#include "platform/win32/Paths.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace imaging {

std::vector<std::uint8_t> PackedDib(const BITMAPHANDLE& bitmap);

namespace {

int EncodePng(const BITMAPHANDLE& bitmap, std::vector<std::uint8_t>& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    std::vector<std::uint8_t> pixels;
    std::vector<png_color> colormap;
    png_int_32 stride = 0;
    if (bitmap.bitsPerPixel == 8) {
        // Indexed pictures stay indexed, so a reduced picture is saved as it is.
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = static_cast<png_uint_32>(bitmap.store->palette.size());
        for (const RGBQUAD& q : bitmap.store->palette)
            colormap.push_back(png_color { q.rgbRed, q.rgbGreen, q.rgbBlue });
        pixels = bitmap.store->bits;
        stride = bitmap.bytesPerLine;
    } else {
        // Other depths go through 24 bits (lower depths expanded through their palette).
        const Picture picture = ToPicture(bitmap);
        if (picture.bgr.empty())
            return IMG_ERROR_NO_MEMORY;
        image.format = PNG_FORMAT_BGR;
        pixels = picture.bgr;
        stride = bitmap.width * 3;
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), stride,
            colormap.empty() ? nullptr : colormap.data())) {
        png_image_free(&image);
        return IMG_ERROR_NO_MEMORY;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride,
            colormap.empty() ? nullptr : colormap.data())) {
        png_image_free(&image);
        return IMG_ERROR_NO_MEMORY;
    }
    out.resize(size);
    return IMG_SUCCESS;
}

int EncodeBmp(const BITMAPHANDLE& bitmap, std::vector<std::uint8_t>& out)
{
    const std::vector<std::uint8_t> dib = PackedDib(bitmap);
    BITMAPFILEHEADER header {};
    header.bfType = 0x4D42;
    header.bfSize = static_cast<DWORD>(sizeof header + dib.size());
    header.bfOffBits = static_cast<DWORD>(sizeof header + dib.size()
        - static_cast<std::size_t>(bitmap.bytesPerLine) * bitmap.height);
    out.resize(sizeof header + dib.size());
    std::memcpy(out.data(), &header, sizeof header);
    std::memcpy(out.data() + sizeof header, dib.data(), dib.size());
    return IMG_SUCCESS;
}

// The kernel's atomic save: beside the target, flushed, renamed over it; it
// refuses targets that are not regular writable files.
int WriteWhole(const std::string& host, const std::vector<std::uint8_t>& bytes)
{
    return win32::ReplaceHostFile(host, bytes.data(), bytes.size()) ? IMG_SUCCESS : IMG_ERROR_FILE_WRITE;
}

} // namespace
} // namespace imaging

using namespace imaging;

int L_SaveBitmap(const char* file, const BITMAPHANDLE* bitmap, int format, int bitsPerPixel, int quality)
{
    if (!file || !*file || !bitmap)
        return IMG_ERROR_INVALID_PARAMETER;
    if (!bitmap->store)
        return IMG_ERROR_NO_BITMAP;
    if (format != FILE_FORMAT_PNG && format != FILE_FORMAT_BMP)
        return IMG_ERROR_UNSUPPORTED;
    if (bitsPerPixel != 0 && !IsSupportedDepth(bitsPerPixel))
        return IMG_ERROR_UNSUPPORTED;
    // A different depth is made first (palette chosen from the picture, with dithering).
    BITMAPHANDLE converted {};
    const BITMAPHANDLE* source = bitmap;
    if (bitsPerPixel != 0 && bitsPerPixel != bitmap->bitsPerPixel) {
        if (const int result = L_ColorResBitmap(bitmap, &converted, bitsPerPixel, COLORRES_OPTIMIZED_PALETTE,
                nullptr, nullptr, 0, nullptr);
            result != IMG_SUCCESS)
            return result;
        source = &converted;
    }
    std::vector<std::uint8_t> bytes;
    int result = format == FILE_FORMAT_PNG ? EncodePng(*source, bytes) : EncodeBmp(*source, bytes);
    L_FreeBitmap(&converted);
    if (result != IMG_SUCCESS)
        return result;
    std::string host;
    if (file[0] == '/') {
        host = file;
    } else {
        auto mapped = win32::HostPathForOpen(file, true);
        if (!mapped)
            return IMG_ERROR_FILE_WRITE;
        host = *mapped;
    }
    return WriteWhole(host, bytes);
}

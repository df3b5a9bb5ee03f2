// PNG through libpng's memory reader; transparency is composed over white.

#include "platform/imaging/Decoders.h"

#include <png.h>

#include <cstring>

namespace imaging {

int DecodePng(Bytes file, Picture& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return IMG_ERROR_CORRUPT;
    if (const int size = CheckSize(image.width, image.height); size != IMG_SUCCESS) {
        png_image_free(&image);
        return size;
    }
    const int depth = (image.format & PNG_FORMAT_FLAG_COLORMAP) ? 8
        : (image.format & PNG_FORMAT_FLAG_COLOR)                ? 24
                                                                : 8;
    image.format = PNG_FORMAT_BGR;
    if (!Allocate(out, static_cast<int>(image.width), static_cast<int>(image.height))) {
        png_image_free(&image);
        return IMG_ERROR_NO_MEMORY;
    }
    png_color white { 255, 255, 255 };
    if (!png_image_finish_read(&image, &white, out.bgr.data(), 0, nullptr)) {
        png_image_free(&image);
        return IMG_ERROR_CORRUPT;
    }
    out.format = FILE_FORMAT_PNG;
    out.sourceBits = depth;
    return IMG_SUCCESS;
}

} // namespace imaging

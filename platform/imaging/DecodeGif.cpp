// GIF through giflib from memory: the first image, placed on its logical screen, transparent
// pixels white.

#include "platform/imaging/Decoders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace imaging {
namespace {

struct Reader {
    Bytes data;
    std::size_t at { 0 };
};

int ReadBytes(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), reader->data.size() - reader->at);
    std::memcpy(buffer, reader->data.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

} // namespace

int DecodeGif(Bytes file, Picture& out)
{
    Reader reader { file };
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
    if (!gif)
        return IMG_ERROR_CORRUPT;
    int result = IMG_SUCCESS;
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1)
        result = IMG_ERROR_CORRUPT;
    else
        result = CheckSize(gif->SWidth, gif->SHeight);
    if (result == IMG_SUCCESS && !Allocate(out, gif->SWidth, gif->SHeight))
        result = IMG_ERROR_NO_MEMORY;
    if (result == IMG_SUCCESS) {
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        GraphicsControlBlock control {};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, 0, &control);
        std::fill(out.bgr.begin(), out.bgr.end(), 255);
        const GifImageDesc& desc = image.ImageDesc;
        if (!map || !image.RasterBits || desc.Width <= 0 || desc.Height <= 0)
            result = IMG_ERROR_CORRUPT;
        else
            for (int y = 0; y < desc.Height; ++y) {
                const int sy = desc.Top + y;
                if (sy < 0 || sy >= out.height)
                    continue;
                for (int x = 0; x < desc.Width; ++x) {
                    const int sx = desc.Left + x;
                    if (sx < 0 || sx >= out.width)
                        continue;
                    const int index = image.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
                    if (index == control.TransparentColor || index >= map->ColorCount)
                        continue;
                    std::uint8_t* o = out.Row(sy) + static_cast<std::size_t>(sx) * 3;
                    o[0] = map->Colors[index].Blue;
                    o[1] = map->Colors[index].Green;
                    o[2] = map->Colors[index].Red;
                }
            }
        out.format = FILE_FORMAT_GIF;
        out.sourceBits = 8;
    }
    DGifCloseFile(gif, &error);
    return result;
}

} // namespace imaging

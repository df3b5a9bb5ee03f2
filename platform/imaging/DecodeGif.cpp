// GIF through giflib from memory: the first image, read line by line (interlaced rows put in
// their places) and placed on its logical screen. Screen areas the image leaves open and
// transparent pixels are white; an index past the colour table is black. Nothing after the first
// image is read, so what a file carries later cannot fail it.

#include "platform/imaging/Decoders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>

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

// Skips to the first image descriptor, taking the transparent index from a control block on the way.
bool FindFirstImage(GifFileType* gif, int& transparent)
{
    while (true) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) == GIF_OK;
        if (type != EXTENSION_RECORD_TYPE)
            return false; // the trailer, or anything else before an image
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK)
            return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
            GraphicsControlBlock control {};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparent = control.TransparentColor;
        }
        while (block)
            if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                return false;
    }
}

int ReadFirstImage(GifFileType* gif, Picture& out, std::vector<GifPixelType>& line)
{
    if (const int size = CheckSize(gif->SWidth, gif->SHeight); size != IMG_SUCCESS)
        return size;
    int transparent = NO_TRANSPARENT_COLOR;
    if (!FindFirstImage(gif, transparent))
        return IMG_ERROR_CORRUPT;
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || desc.Width <= 0 || desc.Height <= 0 || desc.Width > IMG_MAX_SIDE || desc.Height > IMG_MAX_SIDE)
        return IMG_ERROR_CORRUPT;
    try {
        line.resize(static_cast<std::size_t>(desc.Width));
    } catch (const std::bad_alloc&) {
        return IMG_ERROR_NO_MEMORY;
    }
    if (!Allocate(out, gif->SWidth, gif->SHeight))
        return IMG_ERROR_NO_MEMORY;
    std::fill(out.bgr.begin(), out.bgr.end(), 255);
    // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
    // every 2nd from 1.
    static constexpr int kStart[] = { 0, 4, 2, 1 }, kStep[] = { 8, 8, 4, 2 };
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kStart[pass] : 0, step = desc.Interlace ? kStep[pass] : 1;
        for (int y = start; y < desc.Height; y += step) {
            if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
                return IMG_ERROR_CORRUPT;
            const int sy = desc.Top + y;
            if (sy >= out.height)
                continue;
            for (int x = 0; x < desc.Width; ++x) {
                const int sx = desc.Left + x;
                const int index = line[static_cast<std::size_t>(x)];
                if (sx >= out.width || index == transparent)
                    continue;
                std::uint8_t* o = out.Row(sy) + static_cast<std::size_t>(sx) * 3;
                if (index >= map->ColorCount) {
                    o[0] = o[1] = o[2] = 0;
                    continue;
                }
                o[0] = map->Colors[index].Blue;
                o[1] = map->Colors[index].Green;
                o[2] = map->Colors[index].Red;
            }
        }
    }
    out.format = FILE_FORMAT_GIF;
    out.sourceBits = 8;
    return IMG_SUCCESS;
}

} // namespace

int DecodeGif(Bytes file, Picture& out)
{
    Reader reader { file };
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
    if (!gif)
        return IMG_ERROR_CORRUPT;
    std::vector<GifPixelType> line;
    const int result = ReadFirstImage(gif, out, line);
    DGifCloseFile(gif, &error);
    return result;
}

} // namespace imaging

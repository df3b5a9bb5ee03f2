// GIF through giflib from memory: the first image, read line by line (interlaced rows put in
// their places) and placed on its logical screen. Screen areas the image leaves open and
// transparent pixels are white; an index past the colour table is black. Nothing after the first
// image is read, so what a file carries later cannot fail it. An image giflib refuses is read
// again by the kit's own LZW reader, which fails it only when its codes are broken.

#include "platform/imaging/Decoders.h"
#include "platform/imaging/GifLzw.h"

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

enum class FirstImage { Missing,
    Found,
    // giflib read the descriptor but refuses a minimum code size past 8.
    WideCodes };

// Skips to the first image descriptor, taking the transparent index from a control block on the way.
FirstImage FindFirstImage(GifFileType* gif, const Reader& reader, int& transparent)
{
    while (true) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            return FirstImage::Missing;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_OK)
                return FirstImage::Found;
            const bool wideCodes = gif->Error == D_GIF_ERR_READ_FAILED && reader.at > 0 && reader.data[reader.at - 1] > 8
                && reader.data[reader.at - 1] < 12;
            return wideCodes ? FirstImage::WideCodes : FirstImage::Missing;
        }
        if (type != EXTENSION_RECORD_TYPE)
            return FirstImage::Missing; // the trailer, or anything else before an image
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK)
            return FirstImage::Missing;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
            GraphicsControlBlock control {};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparent = control.TransparentColor;
        }
        while (block)
            if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                return FirstImage::Missing;
    }
}

// Puts one line of the image on the screen: an index past the colour table is black, the
// transparent one leaves the screen white.
template<typename Index>
void PlaceLine(Picture& out, const GifImageDesc& desc, const ColorMapObject& map, int transparent, int y, const Index* line)
{
    const int sy = desc.Top + y;
    if (sy >= out.height)
        return;
    for (int x = 0; x < desc.Width; ++x) {
        const int sx = desc.Left + x;
        const int index = line[x];
        if (sx >= out.width || index == transparent)
            continue;
        std::uint8_t* o = out.Row(sy) + static_cast<std::size_t>(sx) * 3;
        if (index >= map.ColorCount) {
            o[0] = o[1] = o[2] = 0;
            continue;
        }
        o[0] = map.Colors[index].Blue;
        o[1] = map.Colors[index].Green;
        o[2] = map.Colors[index].Red;
    }
}

// Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1. Calls `line(y)` for each row in stored order until it answers false.
template<typename ReadLine>
bool ForEachStoredRow(const GifImageDesc& desc, ReadLine line)
{
    static constexpr int kStart[] = { 0, 4, 2, 1 }, kStep[] = { 8, 8, 4, 2 };
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kStart[pass] : 0, step = desc.Interlace ? kStep[pass] : 1;
        for (int y = start; y < desc.Height; y += step)
            if (!line(y))
                return false;
    }
    return true;
}

int ReadFirstImage(GifFileType* gif, const Reader& reader, Picture& out)
{
    if (const int size = CheckSize(gif->SWidth, gif->SHeight); size != IMG_SUCCESS)
        return size;
    int transparent = NO_TRANSPARENT_COLOR;
    const FirstImage first = FindFirstImage(gif, reader, transparent);
    if (first == FirstImage::Missing)
        return IMG_ERROR_CORRUPT;
    // giflib has read the image's minimum code size and nothing of its data yet.
    const std::size_t codesAt = reader.at;
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || desc.Width <= 0 || desc.Height <= 0 || desc.Width > IMG_MAX_SIDE || desc.Height > IMG_MAX_SIDE || codesAt == 0)
        return IMG_ERROR_CORRUPT;
    std::vector<GifPixelType> line;
    std::vector<std::uint16_t> wideLine;
    try {
        line.resize(static_cast<std::size_t>(desc.Width));
    } catch (const std::bad_alloc&) {
        return IMG_ERROR_NO_MEMORY;
    }
    if (!Allocate(out, gif->SWidth, gif->SHeight))
        return IMG_ERROR_NO_MEMORY;
    std::fill(out.bgr.begin(), out.bgr.end(), 255);
    const bool read = first == FirstImage::Found && ForEachStoredRow(desc, [&](int y) {
        if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
            return false;
        PlaceLine(out, desc, *map, transparent, y, line.data());
        return true;
    });
    if (!read) {
        // giflib refuses some well-formed streams; the kit's own reader decides.
        try {
            wideLine.resize(static_cast<std::size_t>(desc.Width));
        } catch (const std::bad_alloc&) {
            return IMG_ERROR_NO_MEMORY;
        }
        std::fill(out.bgr.begin(), out.bgr.end(), 255);
        GifLzwReader codes(reader.data.subspan(codesAt), reader.data[codesAt - 1]);
        const bool readOwn = ForEachStoredRow(desc, [&](int y) {
            if (!codes.Read(wideLine))
                return false;
            PlaceLine(out, desc, *map, transparent, y, wideLine.data());
            return true;
        });
        if (!readOwn)
            return IMG_ERROR_CORRUPT;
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
    const int result = ReadFirstImage(gif, reader, out);
    DGifCloseFile(gif, &error);
    return result;
}

} // namespace imaging

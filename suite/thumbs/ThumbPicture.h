#pragma once

// A preview picture as the thumbnail store keeps it: the kit bitmap (or a device bitmap read
// through the kit) reduced to the store's colour setting and packed as a DIB. The 3D browser and
// the preview generator make their records' pictures through this one call.

#include "fslib/PlatformTypes.h"

#include "platform/imaging/Kit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace suite {

// The bits per pixel and kit flags of the reduction: with a low-colour request and a setting of
// at most 256 colours, 8 bits (256) else 4 with flags 2; otherwise 16 bits above 256 colours,
// 8 at 256, else 4, with flags 0x10002.
struct ThumbReduction {
    int bitsPerPixel;
    UINT flags;
};
ThumbReduction ThumbReductionFor(int colours, bool lowColour);

// The packed DIB (header, colour table, image; nothing after it) of the picture reduced as the
// colour setting says, or nothing when there is no picture or the kit fails. The given kit bitmap
// is left as it is; `dc` is the context a device bitmap is read through (none: the screen's).
std::optional<std::vector<std::uint8_t>> ReducedThumbDib(BITMAPHANDLE* bitmap, HBITMAP ddb, HDC dc, int colours,
    bool lowColour);

} // namespace suite

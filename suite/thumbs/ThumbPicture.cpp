/*
 * Turns a kit bitmap, or a device bitmap read through the kit, into the store's packed DIB.
 * ThumbReductionFor picks the target depth and kit flags from the colour setting. ReducedThumbDib
 * reduces a copy through LeadToolsLib when needed, converts it to a DIB in a global memory block
 * and returns only the bytes CheckPackedDib accepts.
 */
#include "fslib/PlatformTypes.h"

#include "suite/thumbs/ThumbPicture.h"

#include "suite/thumbs/PackedDib.h"

#include "fslib/preview/LeadToolsLib.h"

#include <span>

namespace suite {

// For example, 65536 colours give 16 bits with flags 0x10002, 16 colours with lowColour give 4
// bits with flags 2, and 1000 colours with lowColour still give 16 bits.
ThumbReduction ThumbReductionFor(int colours, bool lowColour)
{
    if (lowColour && colours <= 256)
        return { colours == 256 ? 8 : 4, 2 };
    return { colours > 256 ? 16 : colours == 256 ? 8
                                                 : 4,
        0x10002 };
}

std::optional<std::vector<std::uint8_t>> ReducedThumbDib(BITMAPHANDLE* bitmap, HBITMAP ddb, HDC dc, int colours,
    bool lowColour)
{
    if (!bitmap && !ddb)
        return std::nullopt;
    ThumbReduction const reduction = ThumbReductionFor(colours, lowColour);
    LeadToolsLib kit;
    BITMAPHANDLE work {};
    // `work` holds either the converted device bitmap or a copy, and only `work` is ever freed, so
    // the caller's bitmap stays untouched.
    BITMAPHANDLE* source = bitmap;
    if (ddb) {
        if (kit.ConvertFromDDB(dc, &work, ddb, nullptr) != 1)
            return std::nullopt;
        source = &work;
    }
    // A picture already at a depth above 8 bits is what the reduction to that depth would give,
    // so it is converted as it is; anything else is reduced on a copy.
    if (source->bitsPerPixel != reduction.bitsPerPixel || reduction.bitsPerPixel <= 8) {
        if (source == bitmap) {
            if (kit.CopyBitmap(&work, bitmap) != 1)
                return std::nullopt;
            source = &work;
        }
        kit.ColorResBitmap(&work, &work, reduction.bitsPerPixel, reduction.flags, nullptr, nullptr, 0, nullptr);
    }
    HGLOBAL block = kit.ConvertToDIB(source);
    if (source == &work)
        kit.FreeBitmap(&work);
    if (!block)
        return std::nullopt;
    std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(GlobalLock(block)), GlobalSize(block));
    std::optional<std::vector<std::uint8_t>> dib;
    // Only the length CheckPackedDib reports is copied, which drops any slack beyond the DIB that
    // GlobalSize may include.
    if (auto const layout = CheckPackedDib(bytes))
        dib.emplace(bytes.begin(), bytes.begin() + std::ptrdiff_t(layout->length));
    GlobalUnlock(block);
    GlobalFree(block);
    return dib;
}

} // namespace suite

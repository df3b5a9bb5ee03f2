// Fuzz entry for thumbnail records: a damaged record is refused; an accepted one holds a DIB
// that fits its bytes and converts through the kit.
#include "fslib/PlatformTypes.h"

#include "zolt/world/PackedDib.h"
#include "zolt/world/ThumbRecord.h"

#include "platform/imaging/Kit.h"

#include <cstdlib>
#include <vector>

int ZoltFuzzThumbRecord(std::uint8_t const* data, std::size_t size)
{
    std::vector<std::uint8_t> record(data, data + size);
    auto const full = zolt::DecodeThumbRecord(record);
    if (!full)
        return 0;
    auto const header = zolt::ReadThumbHeader(*full);
    if (!header || full->size() != header->fullSize)
        std::abort();
    auto const dib = zolt::ThumbDib(*full);
    auto const layout = CheckPackedDib(dib);
    if (!layout)
        std::abort();
    std::vector<std::uint8_t> exact(dib.begin(), dib.end());
    BITMAPHANDLE bitmap {};
    if (L_ConvertFromDIB(&bitmap, reinterpret_cast<const BITMAPINFO*>(exact.data()), exact.data() + layout->bitsOffset) == IMG_SUCCESS)
        L_FreeBitmap(&bitmap);
    return 0;
}

#ifndef ZOLT_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return ZoltFuzzThumbRecord(data, size);
}
#endif

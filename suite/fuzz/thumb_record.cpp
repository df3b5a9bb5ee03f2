// Fuzz entry for thumbnail records: a damaged record is refused; an accepted one holds a DIB
// that fits its bytes and converts through the kit.
#include "fslib/PlatformTypes.h"

#include "suite/thumbs/PackedDib.h"
#include "suite/thumbs/ThumbRecord.h"

#include "platform/imaging/Kit.h"

#include <cstdlib>
#include <vector>

int SuiteFuzzThumbRecord(std::uint8_t const* data, std::size_t size)
{
    std::vector<std::uint8_t> record(data, data + size);
    auto const full = suite::DecodeThumbRecord(record);
    if (!full)
        return 0;
    auto const header = suite::ReadThumbHeader(*full);
    if (!header || full->size() != header->fullSize)
        std::abort();
    auto const dib = suite::ThumbDib(*full);
    auto const layout = CheckPackedDib(dib);
    if (!layout)
        std::abort();
    std::vector<std::uint8_t> exact(dib.begin(), dib.end());
    BITMAPHANDLE bitmap {};
    if (L_ConvertFromDIB(&bitmap, reinterpret_cast<const BITMAPINFO*>(exact.data()), exact.data() + layout->bitsOffset) == IMG_SUCCESS)
        L_FreeBitmap(&bitmap);
    return 0;
}

#ifndef SUITE_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return SuiteFuzzThumbRecord(data, size);
}
#endif

// Fuzz entry for packed DIBs from store records: a header the check accepts is one the kit
// converts without reading past the bytes.
#include "fslib/PlatformTypes.h"

#include "suite/thumbs/PackedDib.h"

#include "platform/imaging/Kit.h"

#include <vector>

int ZoltFuzzDib(std::uint8_t const* data, std::size_t size)
{
    // A copy of exactly the given length, so a read past it is caught.
    std::vector<std::uint8_t> bytes(data, data + size);
    auto const layout = CheckPackedDib(bytes);
    if (!layout)
        return 0;
    BITMAPHANDLE bitmap {};
    if (L_ConvertFromDIB(&bitmap, reinterpret_cast<const BITMAPINFO*>(bytes.data()), bytes.data() + layout->bitsOffset) == IMG_SUCCESS)
        L_FreeBitmap(&bitmap);
    return 0;
}

#ifndef ZOLT_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return ZoltFuzzDib(data, size);
}
#endif

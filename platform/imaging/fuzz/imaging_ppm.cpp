// Fuzz entry for the kit's own PPM reader: any bytes fail with a result code or give a picture of
// the size it states, which then survives shrinking and reduction to 16 colours.
#include "platform/imaging/Decoders.h"

#include <cstdlib>

int ImagingFuzzPpm(std::uint8_t const* data, std::size_t size)
{
    imaging::Picture picture;
    if (imaging::DecodePpm({ data, size }, picture) != IMG_SUCCESS)
        return 0;
    if (picture.width <= 0 || picture.height <= 0
        || picture.bgr.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
        std::abort();
    if (static_cast<std::size_t>(picture.width) * picture.height <= 4096) {
        const imaging::Picture small = imaging::Resize(picture, 3, 2, true);
        const imaging::Indexed indexed = imaging::Reduce(small, 4, COLORRES_OPTIMIZED_PALETTE, {});
        for (std::uint8_t index : indexed.indices)
            if (index >= indexed.palette.size())
                std::abort();
    }
    return 0;
}

#ifndef IMAGING_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return ImagingFuzzPpm(data, size);
}
#endif

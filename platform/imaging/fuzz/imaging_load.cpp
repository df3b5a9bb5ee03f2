// Fuzz entry for the whole loading path: the format told from the bytes (and a ".tga" name), every
// reader behind it (the libraries' too), and the JPEG scaled decode.
#include "platform/imaging/Decoders.h"

#include <cstdlib>

int ImagingFuzzLoad(std::uint8_t const* data, std::size_t size)
{
    for (const char* name : { "picture.tga", "picture.bin" }) {
        for (int fit : { 0, 16 }) {
            imaging::Picture picture;
            if (imaging::DecodeAny({ data, size }, name, picture, fit, fit) != IMG_SUCCESS)
                continue;
            if (picture.bgr.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
                std::abort();
        }
    }
    return 0;
}

#ifndef IMAGING_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return ImagingFuzzLoad(data, size);
}
#endif

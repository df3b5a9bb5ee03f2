// Fuzz entry for the kit's own TGA reader.
#include "platform/imaging/fuzz/OwnReaderCheck.h"

int ImagingFuzzTga(std::uint8_t const* data, std::size_t size)
{
    return imaging::CheckOwnReader(imaging::DecodeTga, data, size);
}

#ifndef IMAGING_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return ImagingFuzzTga(data, size);
}
#endif

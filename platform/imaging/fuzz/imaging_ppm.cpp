// Fuzz entry for the kit's own PPM reader.
#include "platform/imaging/fuzz/OwnReaderCheck.h"

int ImagingFuzzPpm(std::uint8_t const* data, std::size_t size)
{
    return imaging::CheckOwnReader(imaging::DecodePpm, data, size);
}

#ifndef IMAGING_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return ImagingFuzzPpm(data, size);
}
#endif

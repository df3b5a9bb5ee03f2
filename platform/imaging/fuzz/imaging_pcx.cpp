// Fuzz entry for the kit's own PCX reader.
#include "platform/imaging/fuzz/OwnReaderCheck.h"

int ImagingFuzzPcx(std::uint8_t const* data, std::size_t size)
{
    return imaging::CheckOwnReader(imaging::DecodePcx, data, size);
}

#ifndef IMAGING_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return ImagingFuzzPcx(data, size);
}
#endif

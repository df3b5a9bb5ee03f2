// Fuzz entry for the store index reader: any bytes either load completely or change nothing.
#include "rtzy/store/ZyNameIndex.h"

#include <cstdlib>

int RtzyFuzzIndex(const std::uint8_t* data, std::size_t size)
{
    ZyNameIndex index;
    if (!index.LoadFromBytes({ data, size })) {
        if (index.GetCount() != 0)
            std::abort();
        return 0;
    }
    // What was read writes back to an index that reads the same.
    ZyNameIndex again;
    if (!again.LoadFromBytes(index.SaveToBytes()) || again.SaveToBytes() != index.SaveToBytes())
        std::abort();
    return 0;
}

#ifndef RTZY_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RtzyFuzzIndex(data, size);
}
#endif

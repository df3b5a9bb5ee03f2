// Fuzz entry for the thumbnail index: any bytes load completely or leave the index empty, and
// what loads (one path to an id) writes back the same.
#include "suite/thumbs/ThumbIndex.h"

#include <cstdlib>

int SuiteFuzzThumbIndex(std::uint8_t const* data, std::size_t size)
{
    zoltThumbIndex index;
    if (index.LoadFromBytes({ data, size }) != 0) {
        if (index.GetCount() != 0)
            std::abort();
        return 0;
    }
    if (index.GetCount() == 0)
        return 0; // every id it read was listed under several paths
    zoltThumbIndex again;
    if (again.LoadFromBytes(index.SaveToBytes()) != 0 || again.SaveToBytes() != index.SaveToBytes())
        std::abort();
    return 0;
}

#ifndef SUITE_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return SuiteFuzzThumbIndex(data, size);
}
#endif

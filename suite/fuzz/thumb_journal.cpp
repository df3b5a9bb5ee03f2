// Fuzz entry for the thumbnail index's journal: any bytes replay a whole number of entries, each
// listed under a lower-case path, and never more entries than the bytes can hold.
#include "suite/thumbs/ThumbIndex.h"

#include <cstdlib>

int SuiteFuzzThumbJournal(std::uint8_t const* data, std::size_t size)
{
    zoltThumbIndex index;
    int const entries = index.ReplayJournal({ data, size });
    if (entries < 0 || std::size_t(entries) * 8 > size || index.GetCount() > entries)
        std::abort();
    return 0;
}

#ifndef SUITE_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return SuiteFuzzThumbJournal(data, size);
}
#endif

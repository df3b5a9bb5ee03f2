// Fuzz entry for the store record reader: the bytes are taken as a block fetched from gdbm.
#include "rtzy/ZyDataStore.h"

#include <cstdlib>

int RtzyFuzzRecord(const std::uint8_t* data, std::size_t size)
{
    ZyBlock block = CopyToZyBlock({ data, size });
    if (!block.bytes)
        return 0;
    if (ZyDataStore::Decompress(block) == 0) {
        if (block.length < kZyRecordHeaderSize)
            std::abort();
        // Touch every payload byte so the sanitizers see any overrun.
        unsigned sum = 0;
        for (std::size_t i = kZyRecordHeaderSize; i < block.length; ++i)
            sum += block.bytes.get()[i];
        asm volatile(""
                     :
                     : "r"(sum));
    }
    return 0;
}

#ifndef RTZY_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RtzyFuzzRecord(data, size);
}
#endif

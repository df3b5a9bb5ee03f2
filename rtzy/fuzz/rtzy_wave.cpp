// Fuzz entry for the WAVE image reader: the bytes are taken as a sound record's payload.
#include "rtzy/ZyWave.h"

#include <cstdlib>

int RtzyFuzzWave(const std::uint8_t* data, std::size_t size)
{
    const auto view = ParseZyWave({ data, size });
    if (view) {
        if (view->data.data() < data || view->data.data() + view->data.size() > data + size)
            std::abort();
        unsigned sum = 0;
        for (std::uint8_t byte : view->data)
            sum += byte;
        asm volatile(""
                     :
                     : "r"(sum));
    }
    return 0;
}

#ifndef RTZY_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RtzyFuzzWave(data, size);
}
#endif

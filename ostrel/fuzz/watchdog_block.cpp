// Fuzz entry for the watchdog block as the watchdog reads it: any bytes in the 4096 give texts of
// at most 49 characters, and a slot's program leads to a suite path only when it names one.
#include "ostrel/ProcessControl.h"

#include "suite/layout/CommonFiles.h"
#include "suite/watchdog/WatchdogBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

int OstrelFuzzWatchdogBlock(std::uint8_t const* data, std::size_t size)
{
    // Words at multiples of 4, as in a mapped view.
    std::vector<std::uint32_t> words(suite::kWatchdogBlockSize / 4);
    std::memcpy(words.data(), data, std::min(size, suite::kWatchdogBlockSize));
    auto* block = reinterpret_cast<std::uint8_t*>(words.data());
    for (int index = 0; index < suite::kWatchdogSlotCount; ++index) {
        suite::WatchdogSlot slot(block + suite::kWatchdogSlotsOffset + suite::kWatchdogSlotSize * std::size_t(index));
        std::string const title = slot.Title();
        std::string const program = slot.Program();
        if (title.size() >= suite::kWatchdogTextSize || program.size() >= suite::kWatchdogTextSize)
            std::abort();
        auto const path = SuiteProgramPath(program);
        if (path && *path != suite::kPreviewProgram)
            std::abort();
        for (auto word : { suite::SlotWord::Flags, suite::SlotWord::Window, suite::SlotWord::ProcessId,
                 suite::SlotWord::Heartbeat, suite::SlotWord::Monitoring })
            (void)slot.Load(word);
    }
    return 0;
}

#ifndef OSTREL_FUZZ_IN_TESTS
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    return OstrelFuzzWatchdogBlock(data, size);
}
#endif

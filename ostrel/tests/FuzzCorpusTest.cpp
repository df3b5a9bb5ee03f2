// Replays the watchdog block fuzzer's corpus through its entry point.
#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

int OstrelFuzzWatchdogBlock(std::uint8_t const* data, std::size_t size);

namespace {

TEST(OstrelFuzzCorpus, EveryInputRunsCleanly)
{
    testkit::ExpectCorpusReplays("ostrel_watchdog_block", OstrelFuzzWatchdogBlock);
}

} // namespace

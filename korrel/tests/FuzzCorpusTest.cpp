// Replays the fuzzers' corpora through their entry points.
#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

int KorrelFuzzHelpKnowledge(std::uint8_t const* data, std::size_t size);

namespace {

TEST(KorrelFuzzCorpus, EveryInputRunsCleanly)
{
    testkit::ExpectCorpusReplays("korrel_help_knowledge", KorrelFuzzHelpKnowledge);
}

} // namespace

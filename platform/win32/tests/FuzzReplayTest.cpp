// Replays the profile fuzzer's corpus: every input that once mattered still parses and edits cleanly.

#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, ProfileInputsReplay)
{
    testkit::ExpectCorpusReplays("win32_profile", LLVMFuzzerTestOneInput);
}

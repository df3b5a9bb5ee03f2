// Replays the shortcut readers' fuzz corpus: every input that once mattered still reads without harm.

#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, ShortcutInputsReplay)
{
    testkit::ExpectCorpusReplays("shell_lnk", LLVMFuzzerTestOneInput);
}

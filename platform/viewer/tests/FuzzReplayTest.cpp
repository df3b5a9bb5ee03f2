// Replays the document converters' fuzz corpus: every input that once mattered still converts
// without harm.

#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, DocumentInputsReplay)
{
    testkit::ExpectCorpusReplays("viewer_documents", LLVMFuzzerTestOneInput);
}

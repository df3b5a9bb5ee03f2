// Replays the fuzzers' corpora through their entry points.
#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

// Each entry point takes a byte buffer and its size.
int SuiteFuzzThumbRecord(std::uint8_t const* data, std::size_t size);
int SuiteFuzzThumbIndex(std::uint8_t const* data, std::size_t size);
int SuiteFuzzThumbJournal(std::uint8_t const* data, std::size_t size);
int SuiteFuzzHelpScore(std::uint8_t const* data, std::size_t size);
int SuiteFuzzResourceScript(std::uint8_t const* data, std::size_t size);

namespace {

// Each corpus name is paired with the entry point that consumes its inputs, so adding a fuzzer
// here takes both a declaration above and a line in this test.
TEST(SuiteFuzzCorpus, EveryInputRunsCleanly)
{
    testkit::ExpectCorpusReplays("suite_thumb_record", SuiteFuzzThumbRecord);
    testkit::ExpectCorpusReplays("suite_thumb_index", SuiteFuzzThumbIndex);
    testkit::ExpectCorpusReplays("suite_thumb_journal", SuiteFuzzThumbJournal);
    testkit::ExpectCorpusReplays("suite_help_score", SuiteFuzzHelpScore);
    testkit::ExpectCorpusReplays("suite_resource_script", SuiteFuzzResourceScript);
}

} // namespace

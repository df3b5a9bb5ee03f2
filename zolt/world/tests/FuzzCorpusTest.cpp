// Replays the fuzzers' corpora through their entry points.
#include "zolt/common/DebugLog.h"

#include "testkit/FuzzCorpus.h"
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

int ZoltFuzzConfig(std::uint8_t const* data, std::size_t size);
int ZoltFuzzDib(std::uint8_t const* data, std::size_t size);

namespace {

struct Corpus {
    char const* name;
    int (*entry)(std::uint8_t const*, std::size_t);
};

class FuzzCorpus : public testing::TestWithParam<Corpus> { };

TEST_P(FuzzCorpus, EveryInputRunsCleanly)
{
    // Readers log what they refuse; the lines go to a folder of the test's own.
    testkit::TempFolder logs("zoltfuzz");
    zolt::DebugLogFile::Process().SetFolder(logs.Path().string());
    testkit::ExpectCorpusReplays(GetParam().name, GetParam().entry);
    zolt::DebugLogFile::Process().SetFolder({});
}

INSTANTIATE_TEST_SUITE_P(ZoltWorld, FuzzCorpus,
    testing::Values(Corpus { "zolt_config", ZoltFuzzConfig }, Corpus { "zolt_dib", ZoltFuzzDib }),
    [](auto const& info) { return std::string(info.param.name); });

}

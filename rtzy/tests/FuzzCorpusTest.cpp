// Replays the fuzzers' corpora through their entry points.
#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

// Entry points that each take a byte buffer and its length and return an int. They are declared
// here without a header.
int RtzyFuzzModel(const std::uint8_t* data, std::size_t size);
int RtzyFuzzRecord(const std::uint8_t* data, std::size_t size);
int RtzyFuzzIndex(const std::uint8_t* data, std::size_t size);
int RtzyFuzzDib(const std::uint8_t* data, std::size_t size);
int RtzyFuzzWave(const std::uint8_t* data, std::size_t size);

namespace {

// One corpus: its folder name and the entry point that its inputs are fed to.
struct Corpus {
    const char* name;
    int (*entry)(const std::uint8_t*, std::size_t);
};

class FuzzCorpus : public testing::TestWithParam<Corpus> { };

TEST_P(FuzzCorpus, EveryInputRunsCleanly)
{
    // This case's corpus name and entry point go to the testkit helper together.
    testkit::ExpectCorpusReplays(GetParam().name, GetParam().entry);
}

// The corpus name becomes the test-name suffix, so a failure shows which fuzzer's inputs it came
// from.
INSTANTIATE_TEST_SUITE_P(Rtzy, FuzzCorpus,
    testing::Values(Corpus { "rtzy_model", RtzyFuzzModel }, Corpus { "rtzy_record", RtzyFuzzRecord },
        Corpus { "rtzy_index", RtzyFuzzIndex }, Corpus { "rtzy_dib", RtzyFuzzDib },
        Corpus { "rtzy_wave", RtzyFuzzWave }),
    [](const auto& info) { return std::string(info.param.name); });

}

// Replays the fuzzers' corpora through their entry points.
#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

int RtzyFuzzModel(std::uint8_t const* data, std::size_t size);
int RtzyFuzzRecord(std::uint8_t const* data, std::size_t size);
int RtzyFuzzIndex(std::uint8_t const* data, std::size_t size);
int RtzyFuzzDib(std::uint8_t const* data, std::size_t size);
int RtzyFuzzWave(std::uint8_t const* data, std::size_t size);

namespace {

struct Corpus {
    char const* name;
    int (*entry)(std::uint8_t const*, std::size_t);
};

class FuzzCorpus : public testing::TestWithParam<Corpus> { };

TEST_P(FuzzCorpus, EveryInputRunsCleanly)
{
    testkit::ExpectCorpusReplays(GetParam().name, GetParam().entry);
}

INSTANTIATE_TEST_SUITE_P(Rtzy, FuzzCorpus,
    testing::Values(Corpus { "rtzy_model", RtzyFuzzModel }, Corpus { "rtzy_record", RtzyFuzzRecord },
        Corpus { "rtzy_index", RtzyFuzzIndex }, Corpus { "rtzy_dib", RtzyFuzzDib },
        Corpus { "rtzy_wave", RtzyFuzzWave }),
    [](auto const& info) { return std::string(info.param.name); });

}

// Replays the fuzzers' corpora through their entry points.
#include "testkit/FuzzCorpus.h"

#include <gtest/gtest.h>

int ImagingFuzzPcx(std::uint8_t const* data, std::size_t size);
int ImagingFuzzTga(std::uint8_t const* data, std::size_t size);
int ImagingFuzzPpm(std::uint8_t const* data, std::size_t size);
int ImagingFuzzLoad(std::uint8_t const* data, std::size_t size);
int ImagingFuzzInflate(std::uint8_t const* data, std::size_t size);

namespace {

// Pairs a corpus name with the entry point that replays it. The name also becomes the test's
// suffix.
struct Corpus {
    const char* name;
    int (*entry)(std::uint8_t const*, std::size_t);
};

class FuzzCorpus : public testing::TestWithParam<Corpus> { };

TEST_P(FuzzCorpus, EveryInputRunsCleanly)
{
    testkit::ExpectCorpusReplays(GetParam().name, GetParam().entry);
}

// Makes one test per corpus, named by the lambda after its corpus. Each name must be a valid test
// identifier.
INSTANTIATE_TEST_SUITE_P(Imaging, FuzzCorpus,
    testing::Values(Corpus { "imaging_pcx", ImagingFuzzPcx }, Corpus { "imaging_tga", ImagingFuzzTga },
        Corpus { "imaging_ppm", ImagingFuzzPpm }, Corpus { "imaging_load", ImagingFuzzLoad },
        Corpus { "imaging_inflate", ImagingFuzzInflate }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

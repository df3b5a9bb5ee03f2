// Replays the fuzzers' corpora through their entry points.
#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int ImagingFuzzPcx(std::uint8_t const* data, std::size_t size);
int ImagingFuzzTga(std::uint8_t const* data, std::size_t size);
int ImagingFuzzPpm(std::uint8_t const* data, std::size_t size);
int ImagingFuzzLoad(std::uint8_t const* data, std::size_t size);

namespace {

struct Corpus {
    const char* name;
    int (*entry)(std::uint8_t const*, std::size_t);
};

class FuzzCorpus : public testing::TestWithParam<Corpus> {};

TEST_P(FuzzCorpus, EveryInputRunsCleanly)
{
    // TARVIK_SOURCE_DIR names the source root. Without it, the root is taken as two levels above
    // the working directory.
    const char* sourceDir = std::getenv("TARVIK_SOURCE_DIR");
    const std::filesystem::path root = sourceDir ? sourceDir : "../..";
    const auto folder = root / "fuzz" / "corpus" / GetParam().name;
    // A missing corpus folder fails the test instead of passing with nothing replayed.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Subfolders and other non-regular entries are skipped.
        if (!entry.is_regular_file())
            continue;
        const auto bytes = testkit::ReadFileBytes(entry.path());
        ASSERT_TRUE(bytes) << entry.path();
        // Every input must make its entry point return 0.
        EXPECT_EQ(GetParam().entry(bytes->data(), bytes->size()), 0) << entry.path();
        ++count;
    }
    // A folder with no files counts as a failure.
    EXPECT_GT(count, 0);
}

// Makes one test per corpus, named after it.
INSTANTIATE_TEST_SUITE_P(Imaging, FuzzCorpus,
    testing::Values(Corpus { "imaging_pcx", ImagingFuzzPcx }, Corpus { "imaging_tga", ImagingFuzzTga },
        Corpus { "imaging_ppm", ImagingFuzzPpm }, Corpus { "imaging_load", ImagingFuzzLoad }),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

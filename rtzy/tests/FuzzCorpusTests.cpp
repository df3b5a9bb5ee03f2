// Replays the fuzzers' corpora through their entry points.
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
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
    // TARVIK_SOURCE_DIR gives the source root. Without it the path is taken relative to the
    // working directory.
    char const* sourceDir = std::getenv("TARVIK_SOURCE_DIR");
    std::filesystem::path const root = sourceDir ? sourceDir : "../..";
    auto const folder = root / "fuzz" / "corpus" / GetParam().name;
    // A missing corpus folder stops this case at once, with the path it looked for.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int count = 0;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        // Subfolders and other non-regular entries are skipped, and they don't count.
        if (!entry.is_regular_file())
            continue;
        auto const bytes = ReadFileBytes(entry.path().string());
        // Each input must return 0. EXPECT lets the loop go on, so every failing file is listed by
        // its path.
        EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0) << entry.path();
        ++count;
    }
    // An empty folder fails, so a replay that ran nothing cannot pass.
    EXPECT_GT(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Rtzy, FuzzCorpus,
    testing::Values(Corpus { "rtzy_model", RtzyFuzzModel }, Corpus { "rtzy_record", RtzyFuzzRecord },
        Corpus { "rtzy_index", RtzyFuzzIndex }, Corpus { "rtzy_dib", RtzyFuzzDib },
        Corpus { "rtzy_wave", RtzyFuzzWave }),
    [](auto const& info) { return std::string(info.param.name); });

}

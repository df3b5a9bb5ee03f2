// Replays the shortcut readers' fuzz corpus: every input that once mattered still reads without harm.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined in shell_lnk.cpp, which is linked into this test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, ShortcutInputsReplay)
{
    // Without TARVIK_SOURCE_DIR the corpus is looked for three levels above the working directory.
    const char* source = std::getenv("TARVIK_SOURCE_DIR");
    const auto corpus = std::filesystem::path(source ? source : "../../..") / "fuzz/corpus/shell_lnk";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        // Subfolders and other non-file entries are skipped.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
        ++replayed;
    }
    // Requires at least one file, so an empty corpus folder cannot pass.
    EXPECT_GT(replayed, 0);
}

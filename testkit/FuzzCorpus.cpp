/*
 * Finds a fuzz target's corpus folder from an environment variable or the compiled-in source root.
 * It lists the folder's regular files sorted by path and feeds each one to the target's entry
 * point under GoogleTest expectations.
 */
#include "testkit/FuzzCorpus.h"

#include "testkit/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace testkit {

std::filesystem::path FuzzCorpusFolder(std::string_view name)
{
    const char* source = std::getenv("TARVIK_SOURCE_DIR");
    return std::filesystem::path(source ? source : TARVIK_SOURCE_ROOT) / "fuzz" / "corpus" / std::string(name);
}

std::vector<std::filesystem::path> FuzzCorpusFiles(std::string_view name)
{
    const auto folder = FuzzCorpusFolder(name);
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code form turns a missing folder into an empty list instead of throwing, and
    // ExpectCorpusReplays then fails on that empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void ExpectCorpusReplays(std::string_view name, FuzzEntry entry)
{
    const auto files = FuzzCorpusFiles(name);
    EXPECT_FALSE(files.empty()) << "no corpus fuzz/corpus/" << name;
    for (const auto& file : files) {
        const auto bytes = ReadFileBytes(file);
        ASSERT_TRUE(bytes) << file;
        EXPECT_EQ(entry(bytes->data(), bytes->size()), 0) << file;
    }
}

} // namespace testkit
